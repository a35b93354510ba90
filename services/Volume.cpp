/*
 * Copies the loudness of the saved step into the listener on each call; a later step change needs
 * another call.
 */
#include "services/Volume.h"

#include "engine/audio/AudioListener.h"
#include "services/staticV.h"

float Volume::ForStep(int step) {
    switch (step) {
        case 1: return 0.2f;
        case 2: return 0.6f;
        case 3: return 1.0f;
        default: return 0;
    }
}

void Volume::ApplySaved() {
    AudioListener::volume = ForStep(staticV::volumeStatus);
}
