/*
 * Checks the services that stand between the game and its device: device details, the stored
 * device id, permissions, opening web addresses and the data folders. These services keep static
 * state, so the fixture resets them before and after each test and points the data folder into a
 * fresh temporary directory. Tests inspect files, captured log text and recorded requests, and
 * tick the engine where an answer is delivered later.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/Random.h"
#include "engine/platform/AppPaths.h"
#include "engine/platform/Application.h"
#include "engine/platform/Permission.h"
#include "engine/platform/Settings.h"
#include "engine/platform/SystemInfo.h"

namespace fs = std::filesystem;

namespace {

class PlatformTest : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the template must be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/fenwisp-platform-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
        InstallEngineModules();
        Engine::reset();
        Settings::Reset();
        // Only the parent exists at this point; whoever stores something first has to create the
        // data folder.
        AppPaths::SetPersistentDataPath(dir / "data");
        SystemInfo::Reset();
        Permission::Reset();
        Application::Reset();
        Debug::SetMuted(true);
        Debug::ClearCaptured();
    }
    void TearDown() override {
        Application::Reset();
        Permission::Reset();
        SystemInfo::Reset();
        AppPaths::Reset();
        Settings::Reset();
        Engine::reset();
        fs::remove_all(dir);
        Debug::SetMuted(false);
    }
    // A file that cannot be opened reads as an empty string, so comparing with non-empty text also
    // proves that the file exists. Binary mode keeps the bytes as stored.
    static std::string read(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
};

// Accepts exactly 32 hex digits, that is 128 bits, in either letter case. The cast matters because
// isxdigit is undefined for negative char values.
bool isHexId(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

TEST_F(PlatformTest, DeviceModelAndSdkLevelAreSettings) {
    EXPECT_EQ(SystemInfo::deviceModel(), "Desktop");
    EXPECT_EQ(SystemInfo::androidSdkLevel(), 30);
    // No reset follows, so the new values must be picked up from the settings on the next query;
    // the SDK level is given as text and comes back as a number.
    ASSERT_TRUE(Settings::Set("device.model", "Pixel Test"));
    ASSERT_TRUE(Settings::Set("android.sdkLevel", "31"));
    EXPECT_EQ(SystemInfo::deviceModel(), "Pixel Test");
    EXPECT_EQ(SystemInfo::androidSdkLevel(), 31);
}

TEST_F(PlatformTest, TheDeviceIdIsMadeOncePerInstall) {
    // Seeding first gives a known starting point, so a draw count of 0 afterwards shows that the
    // id was made without the game's generator.
    Random::InitState(7);
    std::string id = SystemInfo::deviceUniqueIdentifier();
    EXPECT_TRUE(isHexId(id)) << id;
    EXPECT_EQ(Random::DrawCount(), 0u);  // the game's seeded draws are not disturbed
    EXPECT_EQ(read(dir / "data" / "device-id"), id + "\n");
    SystemInfo::Reset();  // a later run reads the same id back
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), id);

    AppPaths::SetPersistentDataPath(dir / "other-install");
    // The id changes although SystemInfo was not reset, so an id already in memory must not be
    // reused once the data folder is a different one.
    std::string other = SystemInfo::deviceUniqueIdentifier();
    EXPECT_TRUE(isHexId(other));
    EXPECT_NE(other, id);
}

TEST_F(PlatformTest, ACorruptDeviceIdFileIsSetAsideAndReplaced) {
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "device-id") << "not an id";
    std::string id = SystemInfo::deviceUniqueIdentifier();
    EXPECT_TRUE(isHexId(id));
    EXPECT_TRUE(Debug::CapturedContains("is corrupt"));
    // The damaged text survives unchanged under a new name, while the usual name now holds the
    // fresh id.
    EXPECT_EQ(read(dir / "data" / "device-id.corrupt-1"), "not an id");
    EXPECT_EQ(read(dir / "data" / "device-id"), id + "\n");
}

TEST_F(PlatformTest, AnUnstorableDeviceIdStillServesThisRun) {
    // A regular file sits where a parent folder would be needed, so the data folder cannot be
    // created and the id has nowhere to go.
    std::ofstream(dir / "blocker") << "a file";
    AppPaths::SetPersistentDataPath(dir / "blocker" / "data");
    std::string id = SystemInfo::deviceUniqueIdentifier();
    EXPECT_TRUE(isHexId(id));
    // With nothing on disk, the second call can only agree if the id is kept in memory.
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), id);
    EXPECT_TRUE(Debug::CapturedContains("holds for this run only"));
}

TEST_F(PlatformTest, PermissionsAreGrantedOffAndroidAndAnswersComeOnTheMainThread) {
    const std::string& fine = Permission::FineLocation;
    EXPECT_EQ(fine, "android.permission.ACCESS_FINE_LOCATION");
    EXPECT_TRUE(Permission::HasUserAuthorizedPermission(fine));

    std::vector<std::string> answers;
    PermissionCallbacks cb;
    // The callbacks capture the answers by reference and run during a later tick, so the vector
    // has to outlive those ticks.
    cb.PermissionGranted = [&](const std::string& n) { answers.push_back("granted " + n); };
    cb.PermissionDenied = [&](const std::string& n) { answers.push_back("denied " + n); };

    // Two separate switches: the first sets whether the permission is held now, the second what a
    // later request will be answered.
    Permission::SetGranted(fine, false);
    Permission::SetRequestAnswer(fine, false);
    EXPECT_FALSE(Permission::HasUserAuthorizedPermission(fine));
    Permission::RequestUserPermission(fine, cb);
    EXPECT_TRUE(answers.empty());  // not inside the request
    Engine::instance().tick(0.1);
    EXPECT_EQ(answers, (std::vector<std::string>{"denied " + fine}));
    EXPECT_FALSE(Permission::HasUserAuthorizedPermission(fine));

    Permission::SetRequestAnswer(fine, true);
    // A batch produces one callback per name, in the order given. No answer was set for the second
    // name, and it is granted by default.
    Permission::RequestUserPermissions({fine, "android.permission.INTERNET"}, cb);
    Engine::instance().tick(0.1);
    EXPECT_EQ(answers, (std::vector<std::string>{"denied " + fine, "granted " + fine,
                                                 "granted android.permission.INTERNET"}));
    EXPECT_TRUE(Permission::HasUserAuthorizedPermission(fine));
    // Names are counted, not calls: one from the single request and two from the batch.
    EXPECT_EQ(Permission::Requests().size(), 3u);
}

TEST_F(PlatformTest, OnlyWebAddressesAreOpened) {
    // Accepted addresses need an http or https scheme in any letter case, followed by a host.
    // Spaces and line breaks are refused anywhere, even in front, and so is text such as "--help"
    // that an opener program could take for an option.
    struct Case {
        std::string url;
        bool accepted;
    } cases[] = {
        {"https://www.example.com/fenwisp", true},
        {"http://127.0.0.1:8080/a?b=c#d", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"ftp://example.com/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"", false},
        {"http://", false},
        {"https:///path-only", false},
        {"https://example.com/a b", false},
        {"https://example.com/\nsecond line", false},
        {" https://example.com", false},
        {"--help", false},
    };
    for (const auto& c : cases) {
        // Cleared on each round, or a refusal logged for an earlier case would count for this one.
        Debug::ClearCaptured();
        EXPECT_EQ(Application::OpenURL(c.url), c.accepted) << c.url;
        EXPECT_EQ(Debug::CapturedContains("refused to open"), !c.accepted) << c.url;
    }
    EXPECT_EQ(Application::OpenedURLs(),
              (std::vector<std::string>{"https://www.example.com/fenwisp", "http://127.0.0.1:8080/a?b=c#d",
                                        "HTTPS://EXAMPLE.COM"}));
}

TEST_F(PlatformTest, TheOpenerGetsTheAddressAsOneArgumentWithoutAShell) {
    // A stand-in opener that writes its arguments, one per line.
    fs::path opener = dir / "opener";
    std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \""
                          << (dir / "args").string() << "\"\n";
    // The script can only be started as a program once it has the execute bit.
    fs::permissions(opener, fs::perms::owner_all);
    Application::SetExternalOpener({opener.string(), "--new-window"});
    // The address is full of shell syntax. If a shell ever parsed it, the part after the semicolon
    // would run touch and create the "pwned" file, which the test later checks is absent.
    std::string url = "https://example.com/x?q=1;touch${IFS}" + (dir / "pwned").string() + "&a=$(id)|`id`'\"";
    EXPECT_TRUE(Application::OpenURL(url));  // not enabled: recorded only
    Application::WaitForOpeners();
    EXPECT_FALSE(fs::exists(dir / "args"));

    Application::SetExternalOpenerEnabled(true);
    EXPECT_TRUE(Application::OpenURL(url));
    // The opener runs as a separate process, so its output may be read only after it has finished.
    Application::WaitForOpeners();
    EXPECT_EQ(read(dir / "args"), "--new-window\n" + url + "\n");
    EXPECT_FALSE(fs::exists(dir / "pwned"));

    Application::SetExternalOpener({(dir / "no-such-opener").string()});
    // A well-formed address still returns false when the program cannot be started, so the result
    // covers the launch as well as the address check.
    EXPECT_FALSE(Application::OpenURL("https://example.com"));
    EXPECT_TRUE(Debug::CapturedContains("cannot start"));
}

TEST_F(PlatformTest, FoldersDefaultToTheUserDataFolderAndTheSourceAssets) {
    // Drops the folder set by the fixture, so that the environment decides.
    AppPaths::Reset();
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied because the pointer from getenv may no longer be valid once setenv changes the
    // variable.
    std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    EXPECT_EQ(AppPaths::PersistentDataPath(), dir / "xdg" / "fenwisp" / "data");
    // The tile cache beside the data folder stays inside the game's own folder.
    EXPECT_EQ((AppPaths::PersistentDataPath() / "../CachedTileData/16/").lexically_normal(),
              dir / "xdg" / "fenwisp" / "CachedTileData" / "16" / "");
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    // A relative value is not used; the path falls back to the folder below the user's home.
    EXPECT_NE(AppPaths::PersistentDataPath().string().find("/.local/share/fenwisp/data"), std::string::npos);
    // The null check keeps "was unset" apart from "was set to empty", so the process environment
    // is put back as it was.
    if (old)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");

    ASSERT_TRUE(Settings::Set("data.path", (dir / "d").string()));
    // A configured path is taken as it is, without the folders appended to the default.
    EXPECT_EQ(AppPaths::PersistentDataPath(), dir / "d");
    EXPECT_EQ(Application::persistentDataPath(), (dir / "d").string());
    EXPECT_TRUE(fs::exists(AppPaths::StreamingAssetsPath() / "16"));
    AppPaths::SetStreamingAssetsPath(dir / "assets");
    EXPECT_EQ(AppPaths::StreamingAssetsPath(), dir / "assets");
}

}  // namespace
