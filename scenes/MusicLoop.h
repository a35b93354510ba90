#pragma once
// The background music: a gentle arpeggio over four chords, made in memory. Notes that ring past the
// end are folded back onto the start, so the clip loops without a seam.
#include <memory>

#include "engine/audio/AudioClip.h"

class MusicLoop {
  public:
    static constexpr int kFrequency = 22050;
    static std::shared_ptr<AudioClip> Make(const std::string& name);
};
