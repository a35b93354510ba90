// The simulated device camera on the game clock: the placeholder size before the first picture, the
// picture's size, turn and mirroring from the settings, the test picture's live square, and no camera.
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/platform/DeviceCamera.h"
#include "engine/platform/Settings.h"

namespace {

// Camera choice and settings are shared by the whole process, so both are cleared before and after
// each test. A frame is 0.05 s of game time, which lets the tests reach an exact camera time by
// counting frames.
class DeviceCameraTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallEngineModules();
        Engine::reset();
        Debug::SetMuted(true);
        DeviceCamera::Reset();
        Settings::Reset();
        tick();
    }
    void TearDown() override {
        DeviceCamera::Reset();
        Settings::Reset();
    }
    void tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::instance().tick(0.05);
    }
};

TEST_F(DeviceCameraTest, PicturesComeAfterItsStartTimeInTheSizeAndTurnTheSettingsGive) {
    ASSERT_TRUE(Settings::Set("camera.width", "320"));
    ASSERT_TRUE(Settings::Set("camera.height", "240"));
    ASSERT_TRUE(Settings::Set("camera.rotation", "270"));
    ASSERT_TRUE(Settings::Set("camera.mirrored", "yes"));
    ASSERT_TRUE(Settings::Set("camera.startSeconds", "0.5"));
    DeviceCamera cam(1280, 720);
    EXPECT_EQ(cam.width(), 16);
    cam.Play();
    EXPECT_TRUE(cam.isPlaying());
    // Nine frames make 0.45 s, just short of the 0.5 s start time, so the placeholder size and
    // angle still stand. The tenth frame reaches 0.5 s and brings the first picture.
    tick(9);
    EXPECT_EQ(cam.width(), 16);
    EXPECT_EQ(cam.height(), 16);
    EXPECT_EQ(cam.videoRotationAngle(), 0);
    tick();
    // The camera's own size, whatever was asked for.
    EXPECT_EQ(cam.width(), 320);
    EXPECT_EQ(cam.height(), 240);
    EXPECT_EQ(cam.requestedWidth(), 1280);
    EXPECT_EQ(cam.videoRotationAngle(), 270);
    EXPECT_TRUE(cam.videoVerticallyMirrored());
    EXPECT_EQ(cam.texture()->width(), 320);
    EXPECT_EQ(cam.texture()->height(), 240);
    cam.Stop();
    EXPECT_FALSE(cam.isPlaying());
}

TEST_F(DeviceCameraTest, TheSquareCrossesThePictureWhilePlayingAndStopsWithIt) {
    DeviceCamera::UseSimulated({200, 100, 0, false, 0});
    DeviceCamera cam;
    cam.Play();
    tick();
    // The pixels before are copied, because the frames that follow redraw the same texture and a
    // reference would compare it with itself. Alpha is left out of the count.
    auto changed = [&] {
        const std::vector<Color32> before = cam.texture()->pixels();
        tick(4);
        const std::vector<Color32>& after = cam.texture()->pixels();
        int n = 0;
        for (size_t i = 0; i < after.size(); ++i)
            if (after[i].r != before[i].r || after[i].g != before[i].g || after[i].b != before[i].b) ++n;
        return n;
    };
    EXPECT_GT(changed(), 0);
    cam.Stop();
    EXPECT_EQ(changed(), 0);
}

TEST_F(DeviceCameraTest, WithoutACameraNothingPlays) {
    // Both ways of having no camera must end alike. The resets inside the loop clear the setting
    // of the first pass, so the second one tests UseNone alone.
    for (bool bySetting : {true, false}) {
        SCOPED_TRACE(bySetting ? "camera.provider none" : "UseNone");
        DeviceCamera::Reset();
        Settings::Reset();
        if (bySetting)
            ASSERT_TRUE(Settings::Set("camera.provider", "none"));
        else
            DeviceCamera::UseNone();
        DeviceCamera cam(640, 480);
        cam.Play();
        // Twenty frames are a full second, so a picture that was merely late would show up here.
        tick(20);
        EXPECT_FALSE(cam.isPlaying());
        EXPECT_EQ(cam.width(), 16);
    }
}

}  // namespace
