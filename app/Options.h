#pragma once
// The command line of the fenwisp executable.
#include <string>
#include <vector>

struct Screenshot {
    std::string file;
    double at = 0;  // game seconds
};

struct Options {
    bool help = false;
    bool headless = false;       // no window even when a display is present
    double seconds = -1;         // run length in game seconds (headless)
    long frames = -1;            // run length in frames (headless)
    double frameTime = 1.0 / 60; // fixed frame time of a headless run
    std::string scene;           // start scene; empty: the game's default
    std::string traceFile;
    std::string inputFile;
    std::string dataDir;
    std::string dumpSceneFile;
    std::vector<Screenshot> screenshots;
    bool printSettings = false;
    std::string searchPlace;
    unsigned seed = 0;
    bool seedSet = false;
    int width = 960, height = 640;
    std::vector<std::string> settings;  // --set key=value
    std::string error;                  // set when the command line is wrong
};

Options ParseOptions(int argc, char** argv);
const char* UsageText();
