#pragma once
// The desktop window: shows each drawn frame and turns the mouse, wheel and keys into the game's
// input. The left button is one touch; with Ctrl held at the press a second finger mirrors the mouse
// about the window's centre, so dragging in or out pinches; the wheel pinches too (two fingers along
// the bottom edge, which the map's screens leave free). Resizing changes the screen size.
#include <string>

#include "engine/math/Vector.h"
#include "engine/render/RenderTarget.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

class Window {
  public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False (with the reason) when there is no display or the window cannot be made.
    bool open(int width, int height, const std::string& title, std::string* error);
    // Hands the events since the last call to the input; false once the window was closed.
    bool pollEvents();
    // Shows the image, stretched to the window when the sizes differ.
    void present(const RenderTarget& image);
    // Ends a wheel pinch that has gone quiet; called once per frame with the game clock's frame time.
    void endFrame(double dt);

    // Whether a display is there to open a window on (an X or Wayland session, or SDL told otherwise).
    static bool DisplayAvailable();

  private:
    void handle(const SDL_Event& e);
    Vector2 toInput(int x, int y) const;
    void wheelPinch(float steps);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int texW_ = 0, texH_ = 0;
    int width_ = 0, height_ = 0;
    bool sdlStarted_ = false;
    bool closed_ = false;
    // Ctrl-drag: fingers 0 and 1 instead of the mouse.
    bool twoFingers_ = false;
    bool mouseHeld_ = false;
    // Wheel pinch.
    bool pinching_ = false;
    float pinchDistance_ = 0;
    double pinchIdle_ = 0;
};
