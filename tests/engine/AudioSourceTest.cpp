#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "tests/support/RecordingAudioBackend.h"

namespace {

using Kind = AudioCall::Kind;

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

// The same sources with a recording sound device: what reaches it at the end of each frame (starts
// with their volume and looping, pauses, stops) across object destruction and scene loads.
class AudioDeviceTest : public AudioSourceTest {
  protected:
    void SetUp() override {
        AudioSourceTest::SetUp();
        device = RecordingAudioBackend::Install();
        frames(1);
    }
    void TearDown() override {
        RecordingAudioBackend::Remove();
        AudioSourceTest::TearDown();
    }
    // The kinds of the calls since `from`.
    std::vector<Kind> kindsSince(size_t from) const {
        std::vector<Kind> out;
        for (const AudioCall& c : device->since(from)) out.push_back(c.kind);
        return out;
    }

    RecordingAudioBackend* device = nullptr;
};

TEST_F(AudioDeviceTest, TheDeviceStartsWhatTheFrameEndedWith) {
    // Started, then quietened and set looping in the same frame: one start with the final values.
    AudioSource* music = source("music", 10);
    music->Play();
    music->volume = 0.5f;
    music->loop = true;
    music->Play();  // a second Play in the frame is still one start
    const int frame = Time::frameCount + 1;
    frames(1);
    auto plays = device->of(Kind::Play);
    ASSERT_EQ(plays.size(), 1u) << device->describe();
    EXPECT_EQ(plays[0].clip, "music-clip");
    EXPECT_EQ(plays[0].frame, frame);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
    EXPECT_TRUE(plays[0].loop);

    // Pause, unpause, a restart and a stop each reach the device once, in order.
    size_t from = device->calls().size();
    music->Pause();
    frames(2);
    music->UnPause();
    frames(1);
    music->Play();
    frames(1);
    music->Stop();
    frames(2);
    EXPECT_EQ(kindsSince(from),
              (std::vector<Kind>{Kind::Pause, Kind::Resume, Kind::Stop, Kind::Play, Kind::Stop}))
        << device->describe();

    // A clip that does not loop is stopped on the device when the game clock reaches its end: 0.25 s
    // is reached in the third 0.1 s frame of its playing.
    AudioSource* click = source("click", 0.25f);
    click->Play();
    frames(1);
    const int started = device->calls().back().frame;
    from = device->calls().size();
    frames(3);
    auto stops = device->since(from);
    ASSERT_EQ(stops.size(), 1u) << device->describe();
    EXPECT_EQ(stops[0].kind, Kind::Stop);
    EXPECT_EQ(stops[0].clip, "click-clip");
    EXPECT_EQ(stops[0].frame, started + 2);
}

struct VolumeCase {
    const char* name;
    float sourceVolume;
    bool mute;
    float master;
    float oneShotScale;
    float expected;  // the one-shot's: the clip's own is expected / oneShotScale
};

class AudioVolumes : public AudioDeviceTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(AudioVolumes, AreTheSourcesTimesTheListenersAndFollowChanges) {
    const VolumeCase& c = GetParam();
    AudioListener::volume = c.master;
    AudioSource* s = source("sound", 5);
    s->volume = c.sourceVolume;
    s->mute = c.mute;
    s->Play();
    s->PlayOneShot(std::make_shared<AudioClip>("hit", 5), c.oneShotScale);
    frames(1);
    auto plays = device->of(Kind::Play);
    ASSERT_EQ(plays.size(), 2u) << device->describe();
    EXPECT_NEAR(plays[0].volume, c.expected / c.oneShotScale, 1e-6f) << "clip";
    EXPECT_NEAR(plays[1].volume, c.expected, 1e-6f) << "one-shot";

    // The menu's volume step reaches the voices already playing.
    AudioListener::volume = c.master / 2;
    frames(1);
    auto changes = device->of(Kind::Volume);
    if (c.expected == 0) {
        EXPECT_TRUE(changes.empty()) << device->describe();
    } else {
        ASSERT_EQ(changes.size(), 2u) << device->describe();
        EXPECT_NEAR(changes[0].volume, c.expected / c.oneShotScale / 2, 1e-6f);
        EXPECT_NEAR(changes[1].volume, c.expected / 2, 1e-6f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioVolumes,
                         ::testing::Values(VolumeCase{"Full", 1, false, 1, 1, 1},
                                           VolumeCase{"QuietStep", 0.5f, false, 0.2f, 1, 0.1f},
                                           VolumeCase{"ScaledOneShot", 0.8f, false, 0.6f, 0.5f, 0.24f},
                                           VolumeCase{"LoudSourceCountsAsFull", 1.5f, false, 0.6f, 1, 0.6f},
                                           VolumeCase{"Muted", 1, true, 1, 1, 0},
                                           VolumeCase{"MuteStep", 1, false, 0, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioDeviceTest, LoopSwitchesAndTheListenersPauseReachLiveVoices) {
    AudioSource* music = source("music", 10);
    music->loop = true;
    music->Play();
    music->PlayOneShot(std::make_shared<AudioClip>("hit", 5));
    frames(1);
    const size_t from = device->calls().size();
    music->loop = false;
    frames(1);
    AudioListener::pause = true;
    frames(2);
    AudioListener::pause = false;
    frames(1);
    auto calls = device->since(from);
    ASSERT_EQ(calls.size(), 5u) << device->describe();
    EXPECT_EQ(calls[0].kind, Kind::Loop);
    EXPECT_FALSE(calls[0].loop);
    EXPECT_EQ(calls[1].kind, Kind::Pause);
    EXPECT_EQ(calls[2].kind, Kind::Pause);
    EXPECT_EQ(calls[2].clip, "hit");
    EXPECT_EQ(calls[3].kind, Kind::Resume);
    EXPECT_EQ(calls[4].kind, Kind::Resume);
}

TEST_F(AudioDeviceTest, ASceneLoadSilencesWhatItRemovesAndKeepsTheKeptMusicPlaying) {
    AudioSource* sceneMusic = nullptr;
    AudioSource* button = nullptr;
    AudioSource* kept = nullptr;
    Engine::instance().registerScene("A", [&] {
        sceneMusic = source("scene music", 5, true);
        sceneMusic->loop = true;
        button = source("button", 0.5f);
    });
    Engine::instance().registerScene("B", [] {});
    ASSERT_TRUE(Engine::instance().loadSceneNow("A"));
    kept = source("sound 10 BG", 10, true);
    DontDestroyOnLoad(kept->gameObject());
    frames(1);
    ASSERT_EQ(device->of(Kind::Play).size(), 2u) << device->describe();
    const size_t from = device->calls().size();

    // The button's click is asked for in the frame that loads the next scene: it is still heard, and
    // plays to its end; the removed scene's looping music stops.
    button->Play();
    ASSERT_TRUE(Engine::instance().loadSceneNow("B"));
    frames(2);
    auto calls = device->since(from);
    ASSERT_EQ(calls.size(), 2u) << device->describe();
    EXPECT_EQ(calls[0].kind, Kind::Stop);
    EXPECT_EQ(calls[0].clip, "scene music-clip");
    EXPECT_EQ(calls[1].kind, Kind::Play);
    EXPECT_EQ(calls[1].clip, "button-clip");
    EXPECT_FALSE(calls[1].loop);
    EXPECT_TRUE(kept->isPlaying());

    // A device attached later (the window opens after the first scene is built) starts what is
    // playing; the one it replaces is told to stop first.
    auto old = device->record;
    device = RecordingAudioBackend::Install();
    ASSERT_EQ(old->back().kind, Kind::Stop);
    EXPECT_EQ(old->back().clip, "sound 10 BG-clip");
    frames(1);
    auto plays = device->of(Kind::Play);
    ASSERT_EQ(plays.size(), 1u) << device->describe();
    EXPECT_EQ(plays[0].clip, "sound 10 BG-clip");
    (void)sceneMusic;
}

// A source keeps playing after its clip is taken away (its length is then unknown); whatever the
// frame brings, the device is asked to start no sound for it.
enum class ClipGoneThen { FrameEnds, ObjectGoes, NewDevice };

class AudioClipTakenAway : public AudioDeviceTest, public ::testing::WithParamInterface<ClipGoneThen> {};

TEST_P(AudioClipTakenAway, AfterPlayStartsNothingOnTheDevice) {
    AudioSource* music = source("music", 10);
    music->Play();
    if (GetParam() == ClipGoneThen::NewDevice) frames(1);
    music->clip = nullptr;
    if (GetParam() == ClipGoneThen::ObjectGoes) Destroy(music->gameObject());
    if (GetParam() == ClipGoneThen::NewDevice) device = RecordingAudioBackend::Install();
    const size_t from = device->calls().size();
    frames(2);
    for (const AudioCall& c : device->since(from)) {
        EXPECT_NE(c.kind, Kind::Play) << device->describe();
    }
    if (GetParam() != ClipGoneThen::ObjectGoes) {
        EXPECT_TRUE(music->isPlaying());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioClipTakenAway,
                         ::testing::Values(ClipGoneThen::FrameEnds, ClipGoneThen::ObjectGoes,
                                           ClipGoneThen::NewDevice));

}  // namespace
