// The real sound device, opened through SDL's dummy audio driver (it mixes and consumes the sound in
// real time without a sound card): clips from a file and from memory play, pause, loop and stop.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/Debug.h"

namespace {

class SdlMixerBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Debug::SetMuted(true);
        Debug::ClearCaptured();
        const char* was = std::getenv("SDL_AUDIODRIVER");
        driverWas = was ? was : "";
        hadDriver = was != nullptr;
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string why;
        ASSERT_TRUE(device.open(&why)) << why;
    }
    void TearDown() override {
        device.close();
        if (hadDriver)
            setenv("SDL_AUDIODRIVER", driverWas.c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }

    // Runs the device's frame step until `pred` holds; false when it still does not after 5 s of
    // real time (the dummy driver plays at the real pace).
    bool within5s(const std::function<bool()>& pred) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end) {
            device.endFrame();
            if (pred()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return pred();
    }
    static std::shared_ptr<AudioClip> tone(float seconds) {
        std::vector<int16_t> s(static_cast<size_t>(seconds * 22050));
        for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(8000 * std::sin(i * 0.1));
        return AudioClip::FromSamples("tone", std::move(s), 22050);
    }

    SdlMixerBackend device;
    std::string driverWas;
    bool hadDriver = false;
};

TEST_F(SdlMixerBackendTest, OpensTheDeviceAndPlaysAThemeClipToItsEnd) {
    EXPECT_EQ(device.driver(), "dummy");
    auto click = AudioClip::FromFile("click", "/usr/share/sounds/freedesktop/stereo/bell.oga", 0.5f);
    ASSERT_FALSE(click->silent()) << "is sound-theme-freedesktop installed?";
    const int voice = device.play(*click, 0.6f, false);
    ASSERT_GT(voice, 0) << (Debug::Captured().empty() ? "" : Debug::Captured().back());
    EXPECT_TRUE(device.sounding(voice));
    EXPECT_TRUE(within5s([&] { return !device.sounding(voice); }));
    // An ended voice is ignored.
    device.stop(voice);
    device.setVolume(voice, 1);
    EXPECT_FALSE(device.sounding(voice));
}

TEST_F(SdlMixerBackendTest, VoicesPauseLoopAndStop) {
    auto shortTone = tone(0.25f);
    const int voice = device.play(*shortTone, 1, false);
    ASSERT_GT(voice, 0);

    // Paused, it holds past its length.
    device.pause(voice);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    device.endFrame();
    EXPECT_TRUE(device.sounding(voice));
    device.resume(voice);

    // Told to loop after it began a single pass, it goes on past its end; told not to, it ends.
    device.setLoop(voice, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    device.endFrame();
    EXPECT_TRUE(device.sounding(voice));
    device.setLoop(voice, false);
    EXPECT_TRUE(within5s([&] { return !device.sounding(voice); }));

    // A voice started looping stops where asked; the next voice takes a new id.
    const int looped = device.play(*shortTone, 0.5f, true);
    ASSERT_GT(looped, voice);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    device.endFrame();
    EXPECT_TRUE(device.sounding(looped));
    device.stop(looped);
    EXPECT_FALSE(device.sounding(looped));
}

TEST_F(SdlMixerBackendTest, ASilentClipOrAFileThatCannotBeDecodedPlaysNothing) {
    AudioClip silent("nothing", 0.5f);
    EXPECT_EQ(device.play(silent, 1, false), 0);
    AudioClip broken("broken", 0.5f);
    broken.file = "/nonexistent/broken.oga";
    EXPECT_EQ(device.play(broken, 1, false), 0);
    EXPECT_TRUE(Debug::CapturedContains("Sound 'broken' is silent"));
    // Asked again, it does not try (nor log) a second time.
    Debug::ClearCaptured();
    EXPECT_EQ(device.play(broken, 1, false), 0);
    EXPECT_TRUE(Debug::Captured().empty());
}

}  // namespace
