#pragma once
// The ear of the scene, normally on the main camera; `volume` is the master volume (0..1) applied to
// every source, `pause` holds all sources.
#include "engine/core/Component.h"

class AudioListener : public Behaviour {
public:
    static inline float volume = 1;
    static inline bool pause = false;

    static void Reset() {
        volume = 1;
        pause = false;
    }
};
