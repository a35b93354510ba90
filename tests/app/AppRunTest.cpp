// The fenwisp executable as a script or a player's machine runs it: files it cannot write or read make
// the exit code fail, and a run killed at any moment of its saves and tile downloads leaves a store
// that opens whole and a tile cache without partial files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/JsonDocument.h"
#include "engine/platform/PlayerPrefs.h"
#include "tests/support/FileText.h"
#include "tests/support/LocalHttpServer.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

class AppRun : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/fenwisp-app-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        server.stop();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Starts the app with its output in dir/out.txt; its process id.
    pid_t start(const std::vector<std::string>& args) {
        std::vector<std::string> all = {FENWISP_APP};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        const std::string out = (dir / "out.txt").string();
        posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        pid_t pid = -1;
        const int rc = posix_spawn(&pid, FENWISP_APP, &files, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        return rc == 0 ? pid : -1;
    }
    int exitCode(pid_t pid) {
        int status = 0;
        if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    int run(const std::vector<std::string>& args) { return exitCode(start(args)); }
    std::string output() const { return FileText(dir / "out.txt"); }
    static std::vector<std::string> lines(const fs::path& file) {
        std::vector<std::string> out;
        std::ifstream in(file);
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }

    fs::path dir;
    LocalHttpServer server;
};

TEST_F(AppRun, WritesThatFailAndFilesThatCannotBeReadFailTheRun) {
    fs::create_directories(dir / "data");
    const std::vector<std::string> quick = {
        "--headless", "--frames", "3", "--scene", "SceneStartup", "--data", (dir / "data").string()};
    struct Case {
        std::vector<std::string> extra;
        int code;
        const char* says;
    };
    // /dev/full takes the open and refuses every byte, as a full disk does.
    const std::vector<Case> cases = {
        {{}, 0, "ran 3 frames"},
        {{"--trace", "/dev/full"}, 1, "trace file /dev/full could not be written"},
        {{"--dump-scene", "/dev/full"}, 1, "cannot write /dev/full"},
        {{"--screenshot", "/dev/full", "--at", "0"}, 1, "screenshot /dev/full"},
        {{"--screenshot", (dir / "late.png").string(), "--at", "5"}, 1, "no screenshot"},
        {{"--input", dir.string()}, 2, "it is a folder"},
        {{"--input", "/dev/zero"}, 2, "larger than"},
        {{"--data="}, 2, "--data needs a folder"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = quick;
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        fs::remove(dir / "out.txt");
        EXPECT_EQ(run(args), c.code) << (c.extra.empty() ? "" : c.extra[0]) << "\n" << output();
        EXPECT_NE(output().find(c.says), std::string::npos) << output();
    }
}

// Every file a tile cache may hold is a whole tile: an atomic write leaves only hidden temporaries.
void expectWholeCache(const fs::path& cache, bool temporariesAllowed) {
    std::error_code ec;
    for (fs::directory_iterator it(cache, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name[0] == '.') {
            EXPECT_TRUE(temporariesAllowed) << "left behind: " << name;
            continue;
        }
        const auto doc = JsonDocument::Parse(FileText(it->path()));
        EXPECT_TRUE(doc->ok() && doc->count() > 0) << name << " is not a whole tile";
    }
}

TEST_F(AppRun, AKillAtAnyMomentOfSavesAndDownloadsLeavesWholeFiles) {
    // Tiles for every address, sent slowly in pieces, so that kills land inside downloads too.
    const std::string tile =
        FileText(fs::path(FENWISP_SOURCE_DIR) / "assets/16/buildings_roads_landuse_water_19295_24640");
    server.get(".*", [tile](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/json", [tile](size_t offset, httplib::DataSink& sink) {
            if (offset >= tile.size()) {
                sink.done();
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return sink.write(tile.data() + offset, std::min<size_t>(16384, tile.size() - offset));
        });
    });
    ASSERT_TRUE(server.start());
    const fs::path data = dir / "data", cache = dir / "CachedTileData" / "16";
    // The demo play-through (offline: the check script's host has no such page) into a map a few tiles
    // north of the packaged block, so that its square is downloaded.
    auto args = [&](const fs::path& trace) {
        return std::vector<std::string>{"--headless",
                                        "--seconds",
                                        "40",
                                        "--data",
                                        data.string(),
                                        "--trace",
                                        trace.string(),
                                        "--set",
                                        "server.checkPrimary=" + server.baseUrl(),
                                        "--set",
                                        "server.checkBackup=" + server.baseUrl(),
                                        "--set",
                                        "tile.baseUrl=" + server.baseUrl(),
                                        "--set",
                                        "location.latitude=40.7300",
                                        "--set",
                                        "start.latitude=40.7300"};
    };
    auto statesIn = [](const fs::path& trace, std::set<std::string>& states) {
        size_t n = 0;
        for (const std::string& l : lines(trace)) {
            ++n;
            const size_t at = l.find(" save prefs ");
            if (at != std::string::npos && l.size() >= 8 && l.find("failed") == std::string::npos)
                states.insert(l.substr(l.size() - 8));
        }
        return n;
    };

    // A whole run first: the states its saves go through, and how long its trace gets.
    std::set<std::string> states;
    ASSERT_EQ(run(args(dir / "whole.trace")), 0) << output();
    const size_t wholeLines = statesIn(dir / "whole.trace", states);
    ASSERT_GT(states.size(), 2u);
    ASSERT_GT(wholeLines, 50u);

    std::mt19937 random(20261226);
    const int rounds = 8;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::error_code ec;
        fs::remove_all(data, ec);
        fs::remove_all(dir / "CachedTileData", ec);
        const fs::path trace = dir / ("round-" + std::to_string(round) + ".trace");
        // The kill comes once the trace has reached a random line of the whole run's length.
        const size_t at = std::uniform_int_distribution<size_t>(1, wholeLines - 1)(random);
        const pid_t pid = start(args(trace));
        ASSERT_GT(pid, 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (lines(trace).size() < at && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ::kill(pid, SIGKILL);
        EXPECT_EQ(exitCode(pid), 128 + SIGKILL);

        statesIn(trace, states);
        if (fs::exists(data / "prefs.store")) {
            const std::string s = FileText(data / "prefs.store");
            std::map<std::string, std::string> values;
            std::string error;
            EXPECT_TRUE(PlayerPrefs::Decode(s, values, error)) << error;
            EXPECT_TRUE(s.size() >= 9 && states.count(s.substr(s.size() - 9, 8)))
                << "the store holds a state no save wrote";
        }
        for (fs::directory_iterator it(data, ec), end; !ec && it != end; it.increment(ec))
            EXPECT_EQ(it->path().filename().string().find(".corrupt"), std::string::npos);
        expectWholeCache(cache, true);
    }
    // The next start clears what the last kill left half-written.
    ASSERT_EQ(run({"--headless", "--frames", "30", "--scene", "SceneMap", "--data", data.string(), "--set",
                   "tile.baseUrl=" + server.baseUrl(), "--set", "location.latitude=40.7300", "--set",
                   "start.latitude=40.7300"}),
              0)
        << output();
    expectWholeCache(cache, false);
    std::error_code ec;
    for (fs::directory_iterator it(data, ec), end; !ec && it != end; it.increment(ec))
        EXPECT_EQ(it->path().filename().string().find(".tmp-"), std::string::npos) << it->path();
}

}  // namespace
