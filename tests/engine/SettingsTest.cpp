/*
 * Checks how a setting gets its value from four layers (command line, environment, file and
 * built-in default), which values are refused and what is logged about them. Settings, AppPaths
 * and Debug keep their state for the whole process, so the fixture gives each test a temporary
 * data folder and clears that state before and after. The tests write to a layer through the small
 * helpers or Settings::Set, then read the outcome back with Get and SourceOf. Messages are checked
 * through the lines Debug captured, so a test clears those first when it needs to know which step
 * logged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/platform/AppPaths.h"
#include "engine/platform/Settings.h"

namespace fs = std::filesystem;

namespace {

class SettingsTest : public ::testing::Test {
  protected:
    fs::path dir;
    // Settings::Reset leaves the environment alone, so the names set by env() are kept here for
    // TearDown to remove.
    std::vector<std::string> envSet;
    void SetUp() override {
        // mkdtemp writes the folder's real name over the six X characters, so this has to be a
        // writable array and not a pointer to a literal.
        char tmpl[] = "/tmp/fenwisp-settings-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
        AppPaths::SetPersistentDataPath(dir);
        Settings::Reset();
        Debug::SetMuted(true);
        Debug::ClearCaptured();
    }
    void TearDown() override {
        for (auto& n : envSet) ::unsetenv(n.c_str());
        Settings::Reset();
        AppPaths::Reset();
        fs::remove_all(dir);
        Debug::SetMuted(false);
    }
    // Changing the process environment is not enough: the store takes the new value when
    // ReloadEnvironment runs. A second call with the same name replaces the value, as the test of
    // defined settings does with 7 and then 70.
    void env(const std::string& name, const std::string& value) {
        ::setenv(name.c_str(), value.c_str(), 1);
        envSet.push_back(name);
        Settings::ReloadEnvironment();
    }
    fs::path file(const std::string& text, const fs::path& where = {}) {
        fs::path f = where.empty() ? dir / "settings.ini" : where;
        fs::create_directories(f.parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a caller passes the path to LoadFile. Opening it also empties the file, so each call
        // replaces the earlier content.
        std::ofstream(f) << text;
        return f;
    }
    bool args(std::vector<std::string> a) {
        a.insert(a.begin(), "fenwisp");
        std::vector<char*> argv;
        // The pointers are taken after the program name went in, because an insertion can move the
        // strings. They point into the local copy a, which lives until LoadFromArgs returns.
        for (auto& s : a) argv.push_back(s.data());
        return Settings::LoadFromArgs(static_cast<int>(argv.size()), argv.data());
    }
    bool logged(const std::string& fragment) { return Debug::CapturedContains(fragment); }
};

TEST_F(SettingsTest, BuiltInDefaults) {
    EXPECT_EQ(Settings::Get("tile.apiKey"), "Hp3Zw_Lk0Tn9Rq2Vx5Mb7J");
    EXPECT_EQ(Settings::Get("legacyTile.apiKey"), "legacy-Vd4Gx9N");
    EXPECT_EQ(Settings::GetInt("android.sdkLevel"), 30);
    EXPECT_EQ(Settings::Get("device.model"), "Desktop");
    EXPECT_NE(Settings::Get("server.checkPrimary"), Settings::Get("server.checkBackup"));
    EXPECT_NE(Settings::Get("server.scoresPrimary"), Settings::Get("server.scoresBackup"));
    for (const char* k :
         {"server.checkPrimary", "server.checkBackup", "server.scoresPrimary", "server.scoresBackup"})
        EXPECT_EQ(Settings::Get(k).rfind("http://", 0), 0u) << k;
    EXPECT_EQ(Settings::SourceOf("tile.apiKey"), "default");
}

TEST_F(SettingsTest, TheStartPointLiesInThePackagedCentreTile) {
    // Web-mercator tile numbers at zoom 16, in single precision as the map holds the start point.
    double lat = Settings::GetFloat("start.latitude"), lon = Settings::GetFloat("start.longitude");
    // At zoom 16 the map is 2^16 = 65536 tiles wide and high, so a tile spans 360 / 65536 = 0.0055
    // degrees of longitude.
    double n = 65536;
    double x = (lon + 180) / 360 * n;
    // Rows count from the north: latitude 0 gives (1 - 0) / 2 * 65536 = 32768, and the expected
    // 24640 lies above that, north of the equator.
    double y = (1 - std::asinh(std::tan(lat * M_PI / 180)) / M_PI) / 2 * n;
    EXPECT_EQ(static_cast<int>(x), 19295);
    EXPECT_EQ(static_cast<int>(y), 24640);
}

TEST_F(SettingsTest, CommandLineBeatsEnvironmentBeatsFileBeatsDefault) {
    const std::string key = "device.model";
    EXPECT_EQ(Settings::Get(key), "Desktop");
    ASSERT_TRUE(Settings::LoadFile(file("device.model = FromFile\n")));
    EXPECT_EQ(Settings::Get(key), "FromFile");
    EXPECT_EQ(Settings::SourceOf(key), "file");
    env("FENWISP_DEVICE_MODEL", "FromEnv");
    EXPECT_EQ(Settings::Get(key), "FromEnv");
    EXPECT_EQ(Settings::SourceOf(key), "environment");
    // Set writes to the command line layer, which is why SourceOf names that layer although no
    // arguments were parsed.
    ASSERT_TRUE(Settings::Set(key, "FromArgs"));
    EXPECT_EQ(Settings::Get(key), "FromArgs");
    EXPECT_EQ(Settings::SourceOf(key), "command line");
    Settings::Reset();  // forgets the command line and the file, keeps the environment
    EXPECT_EQ(Settings::Get(key), "FromEnv");
}

TEST_F(SettingsTest, BadValuesAreRefusedAndTheNextLayerDecides) {
    struct Case {
        std::string key, value;
    } cases[] = {
        {"server.checkPrimary", "ftp://check.example.com"},
        {"server.checkPrimary", "javascript:alert(1)"},
        {"server.checkPrimary", "http://"},
        {"link.website", "https://example.com/a b"},
        {"android.sdkLevel", "thirty"},
        {"android.sdkLevel", "0"},
        {"start.latitude", "91"},
        {"start.longitude", "nan"},
        {"http.connectTimeout", "-1"},
        {"location.enabled", "maybe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key + " = " + c.value);
        // A refused value must leave the setting as it was, so the value in force is noted first
        // and compared after both attempts, Set and the file.
        std::string before = Settings::Get(c.key);
        // Cleared for each case, so the word "refused" has to come from this one.
        Debug::ClearCaptured();
        EXPECT_FALSE(Settings::Set(c.key, c.value));
        EXPECT_TRUE(logged("refused"));
        EXPECT_EQ(Settings::Get(c.key), before);
        EXPECT_FALSE(Settings::LoadFile(file(c.key + " = " + c.value + "\n")));
        EXPECT_EQ(Settings::Get(c.key), before);
    }
    // Good values are normalised.
    ASSERT_TRUE(Settings::Set("server.scoresPrimary", "HTTPS://127.0.0.1:8080/"));
    // The closing slash is dropped, while the upper case of the scheme stays.
    EXPECT_EQ(Settings::Get("server.scoresPrimary"), "HTTPS://127.0.0.1:8080");
    ASSERT_TRUE(Settings::Set("location.enabled", "off"));
    EXPECT_FALSE(Settings::GetBool("location.enabled"));
    // A switch is stored in one spelling: "off" reads back as "false".
    EXPECT_EQ(Settings::Get("location.enabled"), "false");
}

// A text setting may hold any word; read as a number it is a number or 0, never NaN or infinite.
TEST_F(SettingsTest, TextReadAsANumberIsFiniteOrZero) {
    // The number parser of the C library accepts nan and inf, and 1e999 overflows to infinity, so
    // these must be caught after parsing. 7.5 shows that an ordinary number still gets through.
    for (const char* text : {"nan", "inf", "-infinity", "1e999", "7.5"}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(Settings::Set("tile.apiKey", text));
        const bool number = std::string(text) == "7.5";
        EXPECT_DOUBLE_EQ(Settings::GetDouble("tile.apiKey"), number ? 7.5 : 0.0);
        EXPECT_FLOAT_EQ(Settings::GetFloat("tile.apiKey"), number ? 7.5f : 0.0f);
    }
}

TEST_F(SettingsTest, SecretsNeverReachTheLogOrTheDescription) {
    ASSERT_TRUE(Settings::Set("tile.apiKey", "TopSecretKey123"));
    EXPECT_EQ(Settings::Get("tile.apiKey"), "TopSecretKey123");
    // The control character makes the value unacceptable. A hex escape ends at the first character
    // that is no hex digit, here S, so it stands for the single character 1.
    EXPECT_FALSE(Settings::Set("tile.apiKey", "Leaky\x01Secret"));
    EXPECT_EQ(Settings::Get("tile.apiKey"), "TopSecretKey123");  // a refused value changes nothing
    env("FENWISP_LEGACY_TILE_API_KEY", "legacy\x02Hidden");
    std::string d = Settings::Describe();
    EXPECT_EQ(d.find("TopSecretKey123"), std::string::npos);
    EXPECT_EQ(d.find("Hp3Zw_Lk0Tn9Rq2Vx5Mb7J"), std::string::npos);
    EXPECT_EQ(d.find("legacy-Vd4Gx9N"), std::string::npos);
    EXPECT_NE(d.find("tile.apiKey = ********  # command line"), std::string::npos) << d;
    EXPECT_NE(d.find("device.model = Desktop  # default"), std::string::npos) << d;
    // A refusal has to name the key without quoting the value. The check at the end for the
    // refused line shows that there was something logged to search.
    for (const auto& line : Debug::Captured()) {
        EXPECT_EQ(line.find("Secret"), std::string::npos) << line;
        EXPECT_EQ(line.find("Hidden"), std::string::npos) << line;
    }
    EXPECT_TRUE(logged("tile.apiKey: refused"));
}

TEST_F(SettingsTest, TheSettingsFileFormat) {
    // The good lines cover spaces around key and value, a Windows line end, a # inside a value,
    // which does not start a comment, and quotes, which keep the outer spaces.
    fs::path f = file(
        "# deployment\n"
        "\n"
        "  server.checkPrimary = http://127.0.0.1:9000/   \r\n"
        "link.website=https://example.com/#top\n"
        "device.model = \"  Spaced Model  \"\n"
        "this line has no equals sign\n"
        "data.path = /elsewhere\n"
        "some.futureSetting = 5\n");
    EXPECT_FALSE(Settings::LoadFile(f));  // two wrong lines, both logged; the rest is used
    EXPECT_EQ(Settings::Get("server.checkPrimary"), "http://127.0.0.1:9000");
    EXPECT_EQ(Settings::Get("link.website"), "https://example.com/#top");
    EXPECT_EQ(Settings::Get("device.model"), "  Spaced Model  ");
    // Lines are counted from 1 with comments and blank lines included, which makes the one without
    // an equals sign number 6.
    EXPECT_TRUE(logged("settings.ini:6: not a \"key = value\" line"));
    EXPECT_TRUE(logged("data.path cannot be set in the settings file"));
    EXPECT_EQ(Settings::Get("data.path"), "");
    // A key no setting knows yet is kept for a setting defined later.
    EXPECT_TRUE(logged("\"some.futureSetting\" is not a known setting"));
    // The kept 5 wins over the default 1 as soon as the key is defined.
    Settings::Define("some.futureSetting", "1", "FENWISP_SOME_FUTURE");
    EXPECT_EQ(Settings::Get("some.futureSetting"), "5");
    // A missing file empties the file layer and is no error.
    EXPECT_TRUE(Settings::LoadFile(dir / "gone.ini"));
    EXPECT_EQ(Settings::Get("device.model"), "Desktop");
}

TEST_F(SettingsTest, LoadFromArgsTakesSettingOptionsAndTheDataFolder) {
    fs::path other = dir / "other";
    file("device.model = FileModel\nandroid.sdkLevel = 31\n", other / "settings.ini");
    AppPaths::Reset();  // the folder comes from the command line alone
    // Covers a value as the next argument and after an equals sign, both for --set and for named
    // options. The options --headless and --seconds belong to no setting and must be passed over
    // without an error.
    ASSERT_TRUE(args({"--headless", "--data", other.string(), "--set", "link.youtube=https://v.example.com/x",
                      "--tile-api-key=CliKey", "--set=http.totalTimeout=5", "--seconds", "3"}))
        << Settings::Error();
    EXPECT_EQ(Settings::Get("data.path"), other.string());
    EXPECT_EQ(AppPaths::PersistentDataPath(), other);
    EXPECT_EQ(Settings::Get("device.model"), "FileModel");  // the file of that folder was read
    EXPECT_EQ(Settings::GetInt("android.sdkLevel"), 31);
    EXPECT_EQ(Settings::Get("link.youtube"), "https://v.example.com/x");
    EXPECT_EQ(Settings::Get("tile.apiKey"), "CliKey");
    EXPECT_DOUBLE_EQ(Settings::GetDouble("http.totalTimeout"), 5);
}

TEST_F(SettingsTest, WrongSettingOptionsFailWithAReason) {
    EXPECT_FALSE(args({"--set", "no.such.setting=1"}));
    EXPECT_NE(Settings::Error().find("no setting named"), std::string::npos);
    EXPECT_FALSE(args({"--set", "missing-equals"}));
    EXPECT_FALSE(args({"--android-sdk-level=abc"}));
    // The option is the last argument, so there is no value to take.
    EXPECT_FALSE(args({"--set"}));
    EXPECT_NE(Settings::Error().find("needs a value"), std::string::npos);
    EXPECT_TRUE(args({"--unrelated", "--frames", "10"}));  // the app's own options are not ours
    EXPECT_TRUE(Settings::IsSettingOption("--tile-api-key=x"));
    // Only the form of the option is looked at; no setting named a has to exist.
    EXPECT_TRUE(Settings::IsSettingOption("--set=a=b"));
    EXPECT_FALSE(Settings::IsSettingOption("--headless"));
    // The dot and each capital inside the key become a hyphen followed by a small letter.
    EXPECT_EQ(Settings::OptionName("legacyTile.apiKey"), "legacy-tile-api-key");
}

TEST_F(SettingsTest, DefinedSettingsTakeTheirEnvironmentVariable) {
    env("FENWISP_TEST_SPEED", "7");
    SettingSpec s;
    s.key = "test.speed";
    s.defaultValue = "3";
    s.envName = "FENWISP_TEST_SPEED";
    s.kind = SettingKind::Int;
    s.min = 1;
    s.max = 10;
    // The variable was set before this key existed, so Define itself has to look the value up and
    // check it against the range 1 to 10.
    Settings::Define(s);
    EXPECT_EQ(Settings::GetInt("test.speed"), 7);
    env("FENWISP_TEST_SPEED", "70");  // out of range: refused, the default holds
    EXPECT_EQ(Settings::GetInt("test.speed"), 3);
    EXPECT_TRUE(logged("(FENWISP_TEST_SPEED) \"70\""));
    // An unknown key yields an empty string and a log line, not a failure.
    EXPECT_EQ(Settings::Get("never.defined"), "");
    EXPECT_TRUE(logged("no setting named \"never.defined\""));
}

}  // namespace
