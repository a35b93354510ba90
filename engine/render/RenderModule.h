#pragma once
// Frame step 9: while a view is attached, draws the frame into it: the scene through every camera,
// then this frame's GUI pass on top. The image has the screen's size. Nothing is drawn while no view
// is attached, so headless runs cost nothing here.
#include "engine/core/Engine.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneRenderer.h"

class RenderModule : public EngineModule {
  public:
    void render() override;
    // Resets the scene-wide render and quality settings (a new run's defaults) and detaches the view.
    void reset() override;

    void attachView() { attached_ = true; }
    void detachView() { attached_ = false; }
    bool viewAttached() const { return attached_; }
    // The last frame drawn.
    const RenderTarget& image() const { return image_; }
    // Frames drawn since the start (or the last reset).
    long framesDrawn() const { return frames_; }
    const SceneRenderer::Stats& stats() const { return renderer_.stats(); }

    // Draws the current scene and the last GUI pass into the target, at its size, now.
    void drawFrame(RenderTarget& target);

    // The installed module, or null.
    static RenderModule* Get();

  private:
    bool attached_ = false;
    long frames_ = 0;
    RenderTarget image_;
    SceneRenderer renderer_;
};
