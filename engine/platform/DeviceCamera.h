#pragma once
// The device camera as a picture source, on the game clock. A provider is plugged in:
//   simulated: a test picture of the size camera.width x camera.height (640 x 480): colour bars, a
//              dark band at the top with a white arrow pointing up at its left, and a white square that
//              crosses the bars every 2 s. Like a phone's camera it reports the angle its pictures must
//              be turned by to stand upright (camera.rotation, counter-clockwise) and whether they are
//              mirrored vertically (camera.mirrored), and its pixels are turned and mirrored so: shown
//              turned back by that angle, and a mirrored one flipped back, the arrow points up.
//              Pictures come camera.startSeconds (0.3 s) of game time after Play();
//   none:      no camera; Play() does nothing.
// Until the first picture width and height read 16, as the platform's do. The requested size is only a
// wish: the picture comes in the camera's own size. The settings choose the provider at the first
// Play() unless a test has chosen one (until Reset).
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Texture2D.h"

class DeviceCamera {
  public:
    struct Simulated {
        int width = 640;
        int height = 480;
        int rotation = 0;  // 0, 90, 180 or 270
        bool mirrored = false;
        double startSeconds = 0.3;
    };

    DeviceCamera(int requestedWidth = 0, int requestedHeight = 0);

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    int width() const;
    int height() const;
    int videoRotationAngle() const;
    bool videoVerticallyMirrored() const;
    int requestedWidth() const { return requestedWidth_; }
    int requestedHeight() const { return requestedHeight_; }
    // The picture; while playing its pixels follow the clock.
    std::shared_ptr<Texture2D> texture() const;

    static void UseSimulated(const Simulated& s);
    static void UseNone();
    static void Reset();

  private:
    // Takes the picture of this moment when one is due.
    void advance() const;
    void drawPicture() const;
    void drawSquare(double time, bool on) const;

    int requestedWidth_, requestedHeight_;
    bool playing_ = false;
    double firstPictureAt_ = 0;
    Simulated spec_;  // the camera as it was at Play()
    mutable bool delivered_ = false;
    mutable int drawnFrame_ = -1;
    mutable double squareTime_ = -1;      // the square's time in the picture, -1 before any
    mutable std::vector<Color32> plain_;  // the picture without the square
    std::shared_ptr<Texture2D> texture_;
};
