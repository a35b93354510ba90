#pragma once
// The saved volume step (`staticV::volumeStatus`) as the listener's master volume: 1 quiet, 2 medium,
// 3 full; any other step mutes.
class Volume {
  public:
    Volume() = delete;
    static float ForStep(int step);
    // Sets AudioListener::volume from the saved step.
    static void ApplySaved();
};
