#pragma once
// Where the audio sources' sounds go: a sound device in a window, a recorder in tests, nowhere in a
// headless run (no backend at all). The audio module (AudioModule.h) talks to it once per frame, at
// the end of the frame, with what changed; every call comes from the main thread.
//
// A voice is one playing clip, named by the id that play() returns (> 0). Volumes are final: the
// source's volume times the listener's master volume (0 when muted), in 0..1.
class AudioClip;

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    // Starts the clip from its beginning; 0 when it cannot sound (a silent clip, no free channel).
    virtual int play(const AudioClip& clip, float volume, bool loop) = 0;
    // A voice that has already ended, or id 0, is ignored by every call below.
    virtual void stop(int voice) = 0;
    virtual void pause(int voice) = 0;
    virtual void resume(int voice) = 0;
    virtual void setVolume(int voice, float volume) = 0;
    // Turned off while playing, the clip ends at the end of its current pass.
    virtual void setLoop(int voice, bool loop) = 0;
    // After each frame's calls.
    virtual void endFrame() {}
};
