#pragma once
// Two presses of the primary mouse button within 0.3 s of each other. Its owner steps it every frame
// and asks IsDoubleClick(), which answers once for the pair.
class DoubleClickDetector {
  public:
    int numberOfClicks = 0;
    float timer = 0;

    static constexpr float kWindow = 0.3f;

    // The clock moves on; a gap longer than the window forgets the presses; a press counts.
    void Update();
    // True when exactly two presses are counted, which are then forgotten.
    bool IsDoubleClick();
};
