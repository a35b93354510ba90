/*
 * Puts finished frames on the screen through SDL and translates SDL events into InputInjector
 * calls. A frame goes through pollEvents, which hands each event to handle, then present, then
 * endFrame, which only counts down a wheel pinch. Touches 0 and 1 are shared by two gestures, the
 * Ctrl-drag and the wheel pinch, and the flags twoFingers_, pinching_ and mouseHeld_ decide which
 * one may use them. Positions are turned from SDL's top-left origin to a bottom-left one, using
 * the window size that open and the resize events keep current. open must succeed before the other
 * calls are of use.
 */
#include "app/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/gui/Screen.h"
#include "engine/input/InputInjector.h"

namespace {

// The range cases need the keys to be consecutive and in the same order in both enumerations:
// SDLK_c is 2 past SDLK_a, so it gives the KeyCode 2 past A. Keypad 0 is handled in the switch
// because SDL places it after keypad 9, not before 1. Unmapped keys give None, which handle drops.
KeyCode keyFor(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (k - SDLK_KP_1));
    switch (k) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_KP_0:
            return KeyCode::Keypad0;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_KP_PLUS:
            return KeyCode::KeypadPlus;
        case SDLK_KP_MINUS:
            return KeyCode::KeypadMinus;
        case SDLK_KP_MULTIPLY:
            return KeyCode::KeypadMultiply;
        case SDLK_KP_DIVIDE:
            return KeyCode::KeypadDivide;
        case SDLK_KP_PERIOD:
            return KeyCode::KeypadPeriod;
        case SDLK_COMMA:
            return KeyCode::Comma;
        case SDLK_PERIOD:
            return KeyCode::Period;
        case SDLK_MINUS:
            return KeyCode::Minus;
        case SDLK_EQUALS:
            return KeyCode::Equals;
        case SDLK_SLASH:
            return KeyCode::Slash;
        case SDLK_BACKSLASH:
            return KeyCode::Backslash;
        case SDLK_SEMICOLON:
            return KeyCode::Semicolon;
        case SDLK_QUOTE:
            return KeyCode::Quote;
        case SDLK_BACKQUOTE:
            return KeyCode::BackQuote;
        case SDLK_LEFTBRACKET:
            return KeyCode::LeftBracket;
        case SDLK_RIGHTBRACKET:
            return KeyCode::RightBracket;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_LGUI:
            return KeyCode::LeftCommand;
        case SDLK_RGUI:
            return KeyCode::RightCommand;
        case SDLK_CAPSLOCK:
            return KeyCode::CapsLock;
        default:
            return KeyCode::None;
    }
}

// SDL numbers the buttons left, middle, right, while the input has right as 1 and middle as 2, so
// the value cannot be had by subtracting one. Unknown buttons give -1, which handle ignores.
int mouseButtonFor(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        default:
            return -1;
    }
}

// Pixels of finger spread per wheel step, and how long a quiet wheel keeps the fingers down.
constexpr float kPinchPerStep = 24;
constexpr double kPinchRelease = 0.25;

}  // namespace

// Reads environment variables only and opens nothing, so open can still fail after a true result.
// A variable that is set but empty counts as unset.
bool Window::DisplayAvailable() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver) return true;
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// Frees in the reverse order of creation, since the texture belongs to the renderer and the
// renderer to the window. The tests let it clean up after an open that stopped halfway.
Window::~Window() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// On failure the parts already made stay in the members for the destructor to free. error may be
// null when the caller does not want the reason.
bool Window::open(int width, int height, const std::string& title, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + SDL_GetError();
        return false;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("no video");
    // Set straight after the start, so that the destructor balances it even when a later step
    // fails. SDL counts subsystem starts, and a quit without one would upset that count.
    sdlStarted_ = true;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return fail("no window");
    // The game draws every pixel itself and only hands a finished frame over, which SDL's own
    // software path shows as well as OpenGL would; on a machine without a graphics card OpenGL is
    // emulated, at the cost of a compiler in memory (some 60 MB) and threads that take the CPU from
    // the game. SDL_RENDER_DRIVER still chooses another.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    // The software renderer draws into the window's surface, which SDL may itself show through a
    // 3D texture; "0" keeps it from doing so. The default priority leaves both hints open to
    // override from the environment.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    // Second attempt, without vsync, for when no renderer can be had with the first flags.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return fail("no renderer");
    // The size is read back because the desktop may grant another than the one asked for. It is in
    // the same units as mouse positions, which toInput depends on.
    SDL_GetWindowSize(window_, &width_, &height_);
    Screen::SetResolution(width_, height_);
    SDL_StartTextInput();
    return true;
}

// The -1 maps the rows 0 to height-1 onto themselves: in a window 640 high, y 0 becomes 639 and y
// 639 becomes 0.
Vector2 Window::toInput(int x, int y) const {
    return {static_cast<float>(x), static_cast<float>(height_ - 1 - y)};
}

// Plays two touches level with each other, 6 units above the bottom edge and evenly spaced about
// the middle. In a window 960 wide they go down 384 apart; one step away from the user makes that
// 408, so they move to x 276 and 684. Further steps continue from the stored distance, up to 864.
void Window::wheelPinch(float steps) {
    const float cx = width_ * 0.5f, y = 6.0f;
    // In a very narrow window 0.9 of the width falls below minD, and std::clamp is undefined when
    // its bounds are reversed. The lower limit of minD + 1 prevents that.
    const float minD = 40, maxD = std::max(minD + 1, width_ * 0.9f);
    if (!pinching_) {
        pinching_ = true;
        pinchDistance_ = std::clamp(width_ * 0.4f, minD, maxD);
        // The fingers go down at the starting distance before they are moved, so that even the
        // first step appears as a change of distance.
        InputInjector::press({cx - pinchDistance_ / 2, y}, 0);
        InputInjector::press({cx + pinchDistance_ / 2, y}, 1);
    }
    // Wheel away from the user zooms in: the fingers spread.
    pinchDistance_ = std::clamp(pinchDistance_ + steps * kPinchPerStep, minD, maxD);
    InputInjector::move({cx - pinchDistance_ / 2, y}, 0);
    InputInjector::move({cx + pinchDistance_ / 2, y}, 1);
    // Each step restarts the quiet time that endFrame adds up, so steady scrolling remains one
    // pinch.
    pinchIdle_ = 0;
}

// Adds up time since the last wheel step and lifts both fingers where they were last placed. With
// frames of 0.1 s the sum reaches 0.25 on the third quiet frame. Without this call the pinch would
// never end, and left presses would remain blocked.
void Window::endFrame(double dt) {
    if (!pinching_) return;
    pinchIdle_ += dt;
    if (pinchIdle_ < kPinchRelease) return;
    const float cx = width_ * 0.5f, y = 6.0f;
    InputInjector::release({cx - pinchDistance_ / 2, y}, 0);
    InputInjector::release({cx + pinchDistance_ / 2, y}, 1);
    pinching_ = false;
}

void Window::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            // Only noted here; pollEvents reports it after the rest of the queue has been handled.
            closed_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                SDL_GetWindowSize(window_, &width_, &height_);
                // Screen is given at least 1 by 1, even if the window reports a size of zero.
                Screen::SetResolution(std::max(1, width_), std::max(1, height_));
            }
            break;
        case SDL_MOUSEBUTTONDOWN: {
            int b = mouseButtonFor(e.button.button);
            Vector2 p = toInput(e.button.x, e.button.y);
            // Ctrl counts only at the moment of the press; twoFingers_ then holds the gesture
            // until the button comes up, even if Ctrl is let go earlier. It cannot start during a
            // wheel pinch, which already has touches 0 and 1 down.
            if (b == 0 && (SDL_GetModState() & KMOD_CTRL) && !pinching_) {
                twoFingers_ = true;
                InputInjector::press(p, 0);
                // Point reflection about the centre: in a 960x640 window a press at (100, 50) puts
                // the second finger at (859, 589).
                InputInjector::press(Vector2(width_ - 1.0f, height_ - 1.0f) - p, 1);
            } else if (b >= 0 && !(b == 0 && pinching_)) {
                InputInjector::mouseDown(b, p);
            }
            // Set even when the press was dropped, because it records the real button and keeps
            // the wheel from starting a pinch while that is down.
            if (b == 0) mouseHeld_ = true;
            break;
        }
        case SDL_MOUSEBUTTONUP: {
            int b = mouseButtonFor(e.button.button);
            Vector2 p = toInput(e.button.x, e.button.y);
            // Tests the flag, not Ctrl, so that a gesture begun with two touches also ends with
            // two releases.
            if (b == 0 && twoFingers_) {
                twoFingers_ = false;
                InputInjector::release(p, 0);
                InputInjector::release(Vector2(width_ - 1.0f, height_ - 1.0f) - p, 1);
            } else if (b >= 0) {
                InputInjector::mouseUp(b, p);
            }
            if (b == 0) mouseHeld_ = false;
            break;
        }
        case SDL_MOUSEMOTION: {
            Vector2 p = toInput(e.motion.x, e.motion.y);
            if (twoFingers_) {
                InputInjector::move(p, 0);
                InputInjector::move(Vector2(width_ - 1.0f, height_ - 1.0f) - p, 1);
            } else {
                InputInjector::mouseMove(p);
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            // The precise value carries fractions of a step from smooth wheels and touchpads; the
            // whole-step value is used when it is zero.
            float dy = e.wheel.preciseY != 0 ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
            float dx = e.wheel.preciseX != 0 ? e.wheel.preciseX : static_cast<float>(e.wheel.x);
            // With a flipped (natural) direction SDL reports opposite signs. Turning them back
            // makes positive dy mean away from the user in both modes, as wheelPinch expects.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy, dx = -dx;
            InputInjector::scroll({dx, dy});
            // The scroll is sent in either case. The pinch is added only for vertical movement
            // with the left button up, since a held button may already be using the touches.
            if (!mouseHeld_ && dy != 0) wheelPinch(dy);
            break;
        }
        case SDL_KEYDOWN:
            // Auto-repeat is dropped, so a held key gives a single keyDown until it is released.
            // Repeated characters still arrive as text events.
            if (!e.key.repeat) {
                KeyCode k = keyFor(e.key.keysym.sym);
                if (k != KeyCode::None) InputInjector::keyDown(k);
            }
            break;
        case SDL_KEYUP: {
            KeyCode k = keyFor(e.key.keysym.sym);
            if (k != KeyCode::None) InputInjector::keyUp(k);
            break;
        }
        case SDL_TEXTINPUT:
            // SDL delivers UTF-8 with layout and shift already applied, which is why text is not
            // derived from the key codes.
            InputInjector::typeText(e.text.text);
            break;
        default:
            break;
    }
}

// Empties the whole queue even after a close request, so releases queued behind it still reach the
// input.
bool Window::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    return !closed_;
}

// An empty image is skipped and leaves the window as it was.
void Window::present(const RenderTarget& image) {
    if (!renderer_ || image.width() <= 0 || image.height() <= 0) return;
    // The texture is kept between frames and remade only when the image size changes. If creation
    // fails, texture_ is null and the next frame tries again.
    if (!texture_ || texW_ != image.width() || texH_ != image.height()) {
        if (texture_) SDL_DestroyTexture(texture_);
        // Bytes R, G, B, A in memory.
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                     image.width(), image.height());
        texW_ = image.width();
        texH_ = image.height();
        if (!texture_) return;
    }
    void* dst = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &dst, &pitch) == 0) {
        const uint8_t* src = image.bytes();
        const size_t row = static_cast<size_t>(image.width()) * 4;
        // Copied row by row because the texture's pitch may be larger than the image's own row,
        // which is 3840 bytes at a width of 960.
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(static_cast<uint8_t*>(dst) + static_cast<size_t>(y) * pitch, src + y * row, row);
        SDL_UnlockTexture(texture_);
    }
    SDL_RenderClear(renderer_);
    // Null rectangles mean the whole texture onto the whole window, which does the stretching.
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}
