#pragma once
// The game's sounds: what each one is for and the file of the freedesktop sound theme that plays it.
// The first 28 rows are the controllers' sound list by index (0 click ... 27 GPS button); the rows
// after them are other scenes' sounds. The files are read from the theme's install folder (setting
// sound.folder) the first time a clip is asked for, never copied; a missing file is a log line and a
// silent clip. The background music (row 10) is a short tune made in memory (MusicLoop).
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

class SoundTable {
  public:
    struct Row {
        const char* use;   // also the clip's name
        const char* file;  // in the theme folder; null: the made tune
    };
    static constexpr int kControllerSounds = 28;

    static int Rows();
    static const Row& At(int row);
    // The clip for a use ("click", "stop", "curve charged"): the same object for the whole process,
    // as long as the folder setting stays; null for a use the table does not hold.
    static std::shared_ptr<AudioClip> Clip(const std::string& use);

    static void DefineSettings();
    static std::string Folder();
};
