#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/Trace.h"

namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallEngineModules();
        Engine::reset();
        AudioListener::Reset();
        Debug::SetMuted(true);
        Debug::ClearCaptured();
        Trace::Clear();
    }
    void TearDown() override { AudioListener::Reset(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) Engine::instance().tick(0.1);
    }
    // A source whose object is built inactive, so that playOnAwake does not fire before the test
    // has set it up.
    static AudioSource* source(const char* name, float length, bool playOnAwake = false) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        auto* s = go->AddComponent<AudioSource>();
        s->clip = std::make_shared<AudioClip>(std::string(name) + "-clip", length);
        s->playOnAwake = playOnAwake;
        go->SetActive(true);
        return s;
    }
};

TEST_F(AudioSourceTest, ClipsPlayForTheirLengthOnTheGameClock) {
    frames(1);
    AudioSource* once = source("click", 0.25f);
    AudioSource* looped = source("music", 0.25f);
    looped->loop = true;
    once->Play();
    looped->Play();
    EXPECT_TRUE(once->isPlaying());
    frames(2);
    EXPECT_TRUE(once->isPlaying());
    frames(1);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_NEAR(looped->time(), 0.05f, 1e-4f);

    // Pause holds, Stop ends; a clip of unknown length plays until stopped.
    looped->Pause();
    EXPECT_FALSE(looped->isPlaying());
    frames(3);
    looped->UnPause();
    EXPECT_NEAR(looped->time(), 0.05f, 1e-4f);
    looped->Stop();
    EXPECT_FALSE(looped->isPlaying());
    AudioSource* endless = source("wind", 0);
    endless->Play();
    frames(50);
    EXPECT_TRUE(endless->isPlaying());

    // A higher pitch plays faster.
    once->pitch = 2;
    once->Play();
    frames(2);
    EXPECT_FALSE(once->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipAndAreCountedAndTraced) {
    frames(1);
    AudioSource* s = source("sound 0", 0.5f);
    auto hit = std::make_shared<AudioClip>("hit", 0.15f);
    s->PlayOneShot(hit);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->clip->name, "sound 0-clip");
    frames(2);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    s->PlayOneShot(hit);
    s->PlayOneShot(nullptr);
    EXPECT_EQ(s->timesPlayed(), 3);
    auto events = Trace::EventsOf("sound");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].details, "sound 0 hit");
    EXPECT_EQ(events[1].details, "sound 0 sound 0-clip");
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeAndDisabledSources) {
    AudioSource* bg = source("sound 10 BG", 30, true);
    EXPECT_TRUE(bg->isPlaying());
    EXPECT_EQ(bg->timesPlayed(), 1);

    // Disabling stops it; a disabled source or one on an inactive object refuses to start.
    bg->enabled = false;
    EXPECT_FALSE(bg->isPlaying());
    bg->Play();
    EXPECT_FALSE(bg->isPlaying());
    EXPECT_TRUE(Debug::CapturedContains("disabled audio source"));
    bg->enabled = true;
    EXPECT_TRUE(bg->isPlaying());  // playOnAwake again on enabling
    bg->gameObject()->SetActive(false);
    bg->PlayOneShot(bg->clip);
    EXPECT_FALSE(bg->isPlaying());

    // The listener's pause holds every source.
    bg->gameObject()->SetActive(true);
    float t = bg->time();
    AudioListener::pause = true;
    frames(3);
    EXPECT_EQ(bg->time(), t);
}

}  // namespace
