/*
 * Turns argv into an Options record in one left-to-right pass and holds the matching help text.
 * Nothing is printed or acted on here: a wrong argument puts a message in Options::error, which
 * ends the pass and leaves the reaction to the caller. Arguments that Settings recognises as its
 * own are let through untouched, because Settings reads the same argv later. The number helpers
 * accept an argument only when the whole of it is a number.
 */
#include "app/Options.h"

#include "engine/platform/Settings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// Finite numbers only: a NaN passes every range check and would become the clock.
bool parseDouble(const char* s, double& out) {
    char* end = nullptr;
    out = std::strtod(s, &end);
    // end != s refuses an empty argument, and the '\0' test refuses trailing text such as "2s".
    // "inf" parses as a number, and "1e999" overflows to infinity, so both are refused by
    // isfinite. out has been written even when the result is false.
    return end && *end == '\0' && end != s && std::isfinite(out);
}
// Base 10 is fixed, so "010" is ten, while "0x10" stops at the x and is refused. As with
// parseDouble, out is overwritten on failure too, so callers must test the result before they use
// the value.
bool parseLong(const char* s, long& out) {
    char* end = nullptr;
    out = std::strtol(s, &end, 10);
    return end && *end == '\0' && end != s;
}
}  // namespace

// One literal with static lifetime, so callers never free it. The defaults quoted in it (960x640,
// 1/60 s) repeat the initialisers in Options and must be changed together with them.
const char* UsageText() {
    return "usage: fenwisp [options]\n"
           "  --headless            run without a window (the default when no display is present)\n"
           "  --seconds S           run S game seconds, then stop (headless)\n"
           "  --frames N            run N frames, then stop (headless)\n"
           "  --frame-time DT       fixed frame time of a headless run (0.001 to 1 s, default 1/60 s)\n"
           "  --scene NAME          start in scene NAME: SceneStartup (default), SceneSpirit,\n"
           "                        SceneTutorial, SceneMap, or a test stage: StageCamera (the strategy\n"
           "                        camera and display scripts), StageFlickCatch (the flick catcher),\n"
           "                        StageTemplateThrow (the catch template's thrower)\n"
           "  --data DIR            persistent-data folder for this run\n"
           "  --trace FILE          write one line per notable event to FILE\n"
           "  --input FILE          replay timed taps, drags and keys from FILE\n"
           "  --dump-scene FILE     write the live object tree to FILE at the end of the run\n"
           "  --screenshot FILE.png write what the player sees (with --at SECONDS; repeatable)\n"
           "  --at SECONDS          the game time of the preceding --screenshot\n"
           "  --size WxH            screen size in pixels (default 960x640)\n"
           "  --seed N              seed of the random source\n"
           "  --set KEY=VALUE       a deployment setting (see --print-settings); also --KEY-NAME=VALUE\n"
           "  --print-settings      print the effective settings and exit\n"
           "  --search-place TEXT   look a place up with the autocomplete service and print the results\n"
           "  --help                this text\n";
}

// Later options overwrite earlier ones, except --screenshot and --set, which add to a list. When
// error is set, the fields may hold a refused value, so the caller must look at error before using
// them.
Options ParseOptions(int argc, char** argv) {
    Options o;
    // Takes the next argument as the value and moves the loop's own index past it, so that the
    // value is not read as an option. Whatever follows is taken, even if it starts with dashes: in
    // "--scene --headless" the scene is named "--headless". At the end of the line it sets error
    // and returns null, which each caller tests before use.
    auto need = [&](int& i) -> const char* {
        if (i + 1 >= argc) {
            o.error = std::string(argv[i]) + " needs a value";
            return nullptr;
        }
        return argv[++i];
    };
    // Stopping at the first error keeps its message from being overwritten, and also means that a
    // --help after a wrong option is not seen.
    for (int i = 1; i < argc && o.error.empty(); ++i) {
        std::string a = argv[i];
        const char* v = nullptr;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--print-settings") {
            o.printSettings = true;
        } else if (a == "--seconds") {
            // Negative lengths are refused because -1 in the field means that no length was given.
            // Zero is accepted.
            if ((v = need(i)) && (!parseDouble(v, o.seconds) || o.seconds < 0)) o.error = "bad --seconds " + std::string(v);
        } else if (a == "--frames") {
            if ((v = need(i)) && (!parseLong(v, o.frames) || o.frames < 0)) o.error = "bad --frames " + std::string(v);
        } else if (a == "--frame-time") {
            // Below a millisecond a run of any length takes millions of frames.
            if ((v = need(i)) && (!parseDouble(v, o.frameTime) || o.frameTime < 0.001 || o.frameTime > 1))
                o.error = "bad --frame-time " + std::string(v);
        } else if (a == "--scene") {
            if ((v = need(i))) o.scene = v;
        } else if (a == "--data") {
            // Two cases fail here: an empty value gets its own message, while a missing one has
            // already set error in need, so the second test keeps null out of dataDir.
            if ((v = need(i)) && !*v)
                o.error = "--data needs a folder";
            else if (v)
                o.dataDir = v;
        } else if (a == "--trace") {
            if ((v = need(i))) o.traceFile = v;
        } else if (a == "--input") {
            if ((v = need(i))) o.inputFile = v;
        } else if (a == "--dump-scene") {
            if ((v = need(i))) o.dumpSceneFile = v;
        } else if (a == "--screenshot") {
            // The time starts at 0 and a following --at replaces it. With "--screenshot a.png --at
            // 3 --screenshot b.png", a.png is due at 3 s and b.png at 0 s.
            if ((v = need(i))) o.screenshots.push_back({v, 0});
        } else if (a == "--at") {
            double t = 0;
            if ((v = need(i))) {
                if (o.screenshots.empty() || !parseDouble(v, t) || t < 0)
                    o.error = "--at needs a preceding --screenshot and a time in seconds";
                else
                    o.screenshots.back().at = t;
            }
        } else if (a == "--size") {
            if ((v = need(i))) {
                int w = 0, h = 0;
                // The width of five characters per number keeps the value within an int however
                // many digits are typed. A longer number leaves a digit where the x is expected,
                // so the count is not 2 and the size is refused.
                if (std::sscanf(v, "%5dx%5d", &w, &h) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192)
                    o.error = "bad --size " + std::string(v);
                else
                    o.width = w, o.height = h;
            }
        } else if (a == "--seed") {
            long s = 0;
            if ((v = need(i))) {
                if (!parseLong(v, s) || s < 0 || s > 0xFFFFFFFFL)
                    o.error = "bad --seed " + std::string(v);
                else
                    o.seed = static_cast<unsigned>(s), o.seedSet = true;
            }
        } else if (a == "--set") {
            if ((v = need(i))) {
                // Only the presence of '=' is checked at this point, not whether the key exists.
                if (!std::strchr(v, '='))
                    o.error = "--set needs KEY=VALUE";
                else
                    o.settings.push_back(v);
            }
        } else if (a == "--search-place") {
            if ((v = need(i))) o.searchPlace = v;
        } else if (Settings::IsSettingOption(a)) {
            // a deployment setting (--tile-api-key=...), read by Settings::LoadFromArgs
        } else {
            // Reached when neither the names above nor Settings accept the argument, so a mistyped
            // option stops the run instead of being ignored.
            o.error = "unknown option " + a;
        }
    }
    return o;
}
