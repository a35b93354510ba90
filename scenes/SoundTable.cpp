#include "scenes/SoundTable.h"

#include <map>

#include "engine/core/Debug.h"
#include "engine/platform/Settings.h"
#include "scenes/MusicLoop.h"

namespace {

constexpr const char* kFolderKey = "sound.folder";
constexpr const char* kThemeFolder = "/usr/share/sounds/freedesktop/stereo";
// A silent clip keeps a short length, so that a game waiting for its end goes on.
constexpr float kSilentLength = 0.5f;

// Chosen by what each sound means to the player, among the files whose author and licence the
// package's copyright file names.
const SoundTable::Row kRows[] = {
    {"click", "audio-volume-change.oga"},             // 0 every button
    {"close", "device-removed.oga"},                  // 1 close and deny buttons
    {"re-roll", "camera-shutter.oga"},                // 2 turn, retry, re-roll
    {"form switch", "device-added.oga"},              // 3 animal or spirit look
    {"energy", "service-login.oga"},                  // 4 spirit energy restored
    {"step 1", "dialog-information.oga"},             // 5-7 the avatar sent walking
    {"step 2", "audio-volume-change.oga"},            //
    {"step 3", "bell.oga"},                           //
    {"refused", "suspend-error.oga"},                 // 8 a refused tap, abandon
    {"confirm", "complete.oga"},                      // 9 confirm, success, reward
    {"BG", nullptr},                                  // 10 the background music
    {"medicine", "message.oga"},                      // 11 a medicine plant taken
    {"insight", "message-new-instant.oga"},           // 12 a radar dish taken
    {"counter", "camera-shutter.oga"},                // 13 counter-attack
    {"block", "power-unplug.oga"},                    // 14 a blocked strike
    {"critical", "trash-empty.oga"},                  // 15 critical strike
    {"attack 1", "screen-capture.oga"},               // 16-18 the player attacks
    {"attack 2", "trash-empty.oga"},                  //
    {"attack 3", "bell.oga"},                         //
    {"hit taken", "suspend-error.oga"},               // 19 the alpha is hit
    {"heal", "service-login.oga"},                    // 20 healing
    {"escape", "service-logout.oga"},                 // 21 an animal escapes, run
    {"miss", "network-connectivity-lost.oga"},        // 22 a throw misses
    {"last miss", "phone-outgoing-busy.oga"},         // 23 the last throw misses
    {"ball hit", "bell.oga"},                         // 24 the ball hits
    {"throw 1", "device-added.oga"},                  // 25-26 a throw
    {"throw 2", "audio-volume-change.oga"},           //
    {"gps", "network-connectivity-established.oga"},  // 27 the GPS button
    {"stop", "bell.oga"},                             // the first choice's row stops
    {"curve charged", "power-plug.oga"},              // a curve throw is charged
};
static_assert(sizeof kRows / sizeof kRows[0] > SoundTable::kControllerSounds);

struct Loaded {
    std::string folder;
    std::map<std::string, std::shared_ptr<AudioClip>> clips;
};

Loaded& loaded() {
    static Loaded l;
    return l;
}

}  // namespace

int SoundTable::Rows() {
    return static_cast<int>(sizeof kRows / sizeof kRows[0]);
}

const SoundTable::Row& SoundTable::At(int row) {
    return kRows[row];
}

void SoundTable::DefineSettings() {
    if (!Settings::IsDefined(kFolderKey)) Settings::Define(kFolderKey, kThemeFolder, "FENWISP_SOUND_FOLDER");
}

std::string SoundTable::Folder() {
    DefineSettings();
    return Settings::Get(kFolderKey);
}

std::shared_ptr<AudioClip> SoundTable::Clip(const std::string& use) {
    const std::string folder = Folder();
    Loaded& l = loaded();
    if (l.clips.empty() || l.folder != folder) {
        // Every file at once, so a missing theme shows in the log at start and not mid-game.
        l.clips.clear();
        l.folder = folder;
        std::error_code ec;
        const bool there = std::filesystem::is_directory(folder, ec);
        if (!there) Debug::LogWarning("No sound folder " + folder + ": the game's sounds are silent");
        std::map<std::string, std::shared_ptr<AudioClip>> byFile;
        for (const Row& r : kRows) {
            if (!r.file) {
                l.clips[r.use] = MusicLoop::Make(r.use);
                continue;
            }
            if (!there) {
                l.clips[r.use] = std::make_shared<AudioClip>(r.use, kSilentLength);
                continue;
            }
            auto& file = byFile[r.file];
            if (!file)
                file = AudioClip::FromFile(r.file, std::filesystem::path(folder) / r.file, kSilentLength);
            auto clip = std::make_shared<AudioClip>(*file);
            clip->name = r.use;
            l.clips[r.use] = clip;
        }
    }
    auto it = l.clips.find(use);
    return it == l.clips.end() ? nullptr : it->second;
}
