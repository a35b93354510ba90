// Every sound object of the scenes gets a clip of the installed sound theme (or the made music loop),
// and a theme that is not there leaves the game silent, not broken.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Settings.h"
#include "scenes/MusicLoop.h"
#include "scenes/ScenePieces.h"
#include "scenes/SoundTable.h"

namespace {

namespace fs = std::filesystem;

class SoundTableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallEngineModules();
        Engine::reset();
        Debug::SetMuted(true);
        Debug::ClearCaptured();
        Settings::Reset();
    }
    void TearDown() override {
        Engine::reset();
        Settings::Reset();
    }
};

TEST_F(SoundTableTest, EveryControllerSoundHasAClipOfTheTheme) {
    ASSERT_TRUE(fs::is_directory(SoundTable::Folder())) << "is sound-theme-freedesktop installed?";
    auto sounds = ScenePieces::Sounds(SoundTable::kControllerSounds);
    ASSERT_EQ(sounds.size(), 28u);
    for (int i = 0; i < 28; ++i) {
        GameObject* o = sounds[i].get();
        ASSERT_NE(o, nullptr) << i;
        EXPECT_EQ(o->name, "sound " + std::to_string(i) + " " + SoundTable::At(i).use);
        const AudioSource* a = o->GetComponent<AudioSource>();
        ASSERT_TRUE(a && a->clip) << i;
        EXPECT_FALSE(a->clip->silent()) << o->name;
        EXPECT_GT(a->clip->length, 0) << o->name;
        EXPECT_LT(a->clip->length, i == 10 ? 30 : 3) << o->name;  // a sound of an event is short
        EXPECT_EQ(a->playOnAwake, i == 10) << o->name;
        EXPECT_EQ(a->loop, i == 10) << o->name;
        EXPECT_EQ(o->activeSelf(), i != 10) << o->name;
    }
    EXPECT_TRUE(sounds[10]->GetComponent<AudioSource>()->clip->file.empty());
    // The other scenes' sounds come from the same table.
    for (int row = 28; row < SoundTable::Rows(); ++row)
        EXPECT_FALSE(SoundTable::Clip(SoundTable::At(row).use)->silent()) << SoundTable::At(row).use;
    EXPECT_EQ(SoundTable::Clip("no such use"), nullptr);
    EXPECT_FALSE(Debug::CapturedContains("silent"));
}

TEST_F(SoundTableTest, TheMusicLoopsWithoutASeamAndStaysQuiet) {
    auto music = MusicLoop::Make("BG");
    const auto& s = music->samples;
    ASSERT_GT(s.size(), 1000u);
    EXPECT_FLOAT_EQ(music->length, s.size() / static_cast<float>(MusicLoop::kFrequency));
    int inside = 0, peak = 0;
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        inside = std::max(inside, std::abs(s[i + 1] - s[i]));
        peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    }
    // From the last sample to the first the wave goes on as it does between any two.
    EXPECT_LE(std::abs(s.front() - s.back()), inside);
    EXPECT_GT(peak, 0.3 * 32767);
    EXPECT_LE(peak, 0.4 * 32767 + 1);
}

TEST_F(SoundTableTest, AMissingThemeLeavesTheSoundsSilentWithALogLine) {
    std::string tmpl = (fs::temp_directory_path() / "fenwisp-sounds-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    SoundTable::DefineSettings();
    ASSERT_TRUE(Settings::Set("sound.folder", tmpl));
    auto click = SoundTable::Clip("click");
    ASSERT_NE(click, nullptr);
    EXPECT_TRUE(click->silent());
    EXPECT_FLOAT_EQ(click->length, 0.5f);
    EXPECT_TRUE(Debug::CapturedContains("audio-volume-change.oga: no such file"));
    EXPECT_FALSE(SoundTable::Clip("BG")->silent());

    // No folder at all is one line, not one a file.
    Debug::ClearCaptured();
    ASSERT_TRUE(Settings::Set("sound.folder", tmpl + "/gone"));
    EXPECT_TRUE(SoundTable::Clip("click")->silent());
    EXPECT_EQ(Debug::Captured().size(), 1u);
    EXPECT_TRUE(Debug::CapturedContains("No sound folder"));

    // The game plays on with silent clips.
    auto sounds = ScenePieces::Sounds(SoundTable::kControllerSounds);
    AudioSource* refused = sounds[8]->GetComponent<AudioSource>();
    refused->Play();
    Engine::instance().tick(0.1);
    EXPECT_TRUE(refused->isPlaying());
    for (int i = 0; i < 5; ++i) Engine::instance().tick(0.1);
    EXPECT_FALSE(refused->isPlaying());

    // The installed theme again once the setting is back.
    Settings::Reset();
    EXPECT_FALSE(SoundTable::Clip("click")->silent());
    fs::remove_all(tmpl);
}

}  // namespace
