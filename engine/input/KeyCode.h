#pragma once
// Keys and mouse buttons, named as the game's scripts name them ("Space", "UpArrow", "A", "Alpha1",
// "LeftShift", "Mouse0"). Names parse without regard to case and with a few aliases ("Up", "Enter",
// "Esc", "1", "a").
#include <string>

// clang-format off
#define FENWISP_KEYCODES(X)                                                                               \
    X(None) X(Backspace) X(Tab) X(Return) X(Escape) X(Space) X(Delete) X(Insert) X(Home) X(End) X(PageUp) \
    X(PageDown) X(UpArrow) X(DownArrow) X(RightArrow) X(LeftArrow) X(Alpha0) X(Alpha1) X(Alpha2)       \
    X(Alpha3) X(Alpha4) X(Alpha5) X(Alpha6) X(Alpha7) X(Alpha8) X(Alpha9) X(A) X(B) X(C) X(D) X(E) X(F)  \
    X(G) X(H) X(I) X(J) X(K) X(L) X(M) X(N) X(O) X(P) X(Q) X(R) X(S) X(T) X(U) X(V) X(W) X(X) X(Y) X(Z)  \
    X(F1) X(F2) X(F3) X(F4) X(F5) X(F6) X(F7) X(F8) X(F9) X(F10) X(F11) X(F12) X(Keypad0) X(Keypad1)   \
    X(Keypad2) X(Keypad3) X(Keypad4) X(Keypad5) X(Keypad6) X(Keypad7) X(Keypad8) X(Keypad9)            \
    X(KeypadEnter) X(KeypadPlus) X(KeypadMinus) X(KeypadMultiply) X(KeypadDivide) X(KeypadPeriod)      \
    X(Comma) X(Period) X(Minus) X(Equals) X(Slash) X(Backslash) X(Semicolon) X(Quote) X(BackQuote)     \
    X(LeftBracket) X(RightBracket) X(LeftShift) X(RightShift) X(LeftControl) X(RightControl) X(LeftAlt) \
    X(RightAlt) X(LeftCommand) X(RightCommand) X(CapsLock) X(Mouse0) X(Mouse1) X(Mouse2) X(Mouse3)     \
    X(Mouse4) X(Mouse5) X(Mouse6)

enum class KeyCode {
#define FENWISP_KEY_ENUM(k) k,
    FENWISP_KEYCODES(FENWISP_KEY_ENUM)
#undef FENWISP_KEY_ENUM
    Count
};
// clang-format on

const char* KeyCodeName(KeyCode k);
// KeyCode::None when the name is unknown.
KeyCode KeyCodeFromName(const std::string& name);
// The mouse button a KeyCode stands for (0 for Mouse0), or -1.
int KeyCodeMouseButton(KeyCode k);
