#pragma once
// The game clock. The engine sets these at step 1 of every frame; tests drive a simulated clock with
// a fixed frame time, the app a real one. Game code never reads the wall clock.
struct Time {
    static inline float time = 0;               // seconds since the start of the run, this frame
    static inline double timeAsDouble = 0;      // the same, unrounded (waits compare against it)
    static inline float deltaTime = 0;          // seconds since the last frame
    static inline float smoothDeltaTime = 0;    // deltaTime smoothed over recent frames
    static inline float unscaledDeltaTime = 0;  // as deltaTime (the game never scales time)
    static inline float realtimeSinceStartup = 0;
    static inline int frameCount = 0;           // frames begun so far; 1 in the first frame
    static inline float fixedDeltaTime = 0.02f; // the physics step
    static inline float timeScale = 1.0f;
};
