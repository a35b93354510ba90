#pragma once
// A sound by name and length (no samples are kept: nothing is played on a device).
#include <string>

class AudioClip {
public:
    std::string name;
    float length = 0;  // seconds; 0 or less: unknown, the sound plays until stopped

    AudioClip() = default;
    AudioClip(std::string clipName, float seconds) : name(std::move(clipName)), length(seconds) {}
};
