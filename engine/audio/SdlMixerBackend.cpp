/*
 * Plays clips through SDL_mixer, with one table entry per mixer channel and voice ids that stay
 * valid only while their entry holds them. Chunks are decoded at first use and kept until close.
 * Since a voice's loop setting can change while it sounds, the code tracks when each pass began
 * and whether the mixer itself is repeating; endFrame then frees the finished channels or starts
 * them again. Until open succeeds, play returns 0.
 */
#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"

namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 32;
constexpr int kBufferFrames = 1024;

// Maps 0..1 to the mixer's whole steps of 0..128, so 0.5 becomes 64.
int mixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// WAV fields are little-endian: the low byte goes first on every platform.
void put16(std::string& b, uint16_t v) {
    b.push_back(static_cast<char>(v & 0xff));
    b.push_back(static_cast<char>(v >> 8));
}

void put32(std::string& b, uint32_t v) {
    put16(b, static_cast<uint16_t>(v & 0xffff));
    put16(b, static_cast<uint16_t>(v >> 16));
}

// Samples made in memory as a WAV image, so that SDL_mixer converts them to the device's format.
std::string wavImage(const AudioClip& clip) {
    const uint32_t data = static_cast<uint32_t>(clip.samples.size() * 2);
    const uint16_t ch = static_cast<uint16_t>(clip.channels);
    std::string b = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36. With 100 samples the data is 200 bytes, this field 236
    // and the whole image 244.
    put32(b, 36 + data);
    b += "WAVEfmt ";
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, ch);
    put32(b, static_cast<uint32_t>(clip.frequency));
    put32(b, static_cast<uint32_t>(clip.frequency) * ch * 2);
    put16(b, static_cast<uint16_t>(ch * 2));
    put16(b, 16);
    b += "data";
    put32(b, data);
    b.reserve(b.size() + data);
    for (int16_t s : clip.samples) put16(b, static_cast<uint16_t>(s));
    return b;
}

uint64_t nowMs() {
    return SDL_GetTicks64();
}

}  // namespace

SdlMixerBackend::~SdlMixerBackend() {
    close();
}

bool SdlMixerBackend::open(std::string* error) {
    if (open_) return true;
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + SDL_GetError();
        return false;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail("no audio");
    // SDL_mixer keeps a channel's pause as the tick it began, 0 meaning "not paused"; a pause in the
    // first millisecond of SDL's clock would not hold.
    while (SDL_GetTicks64() == 0) SDL_Delay(1);
    // Only a warning, because clips made from samples in memory need no Ogg decoder.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        Debug::LogWarning(std::string("Sound files cannot be decoded: ") + Mix_GetError());
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        // The message is copied before the shutdown calls, which could replace the library's last
        // error.
        std::string why = std::string("no sound device: ") + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (error) *error = why;
        return false;
    }
    int channels = 0;
    Uint16 format = 0;
    // The device may have opened with other values than those requested, and chunkMs needs the
    // real ones. Stereo with 16 bits gives 4 bytes per frame.
    Mix_QuerySpec(&frequency_, &format, &channels);
    bytesPerFrame_ = std::max(1, channels * static_cast<int>(SDL_AUDIO_BITSIZE(format)) / 8);
    channels_.assign(static_cast<size_t>(Mix_AllocateChannels(kChannels)), Channel{});
    open_ = true;
    return true;
}

void SdlMixerBackend::close() {
    if (!open_) return;
    // Playing channels read from the chunks, so they are halted before the chunks are freed.
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : files_)
        if (chunk) Mix_FreeChunk(chunk);
    for (auto& [id, chunk] : made_)
        if (chunk) Mix_FreeChunk(chunk);
    files_.clear();
    made_.clear();
    channels_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

std::string SdlMixerBackend::driver() const {
    const char* d = open_ ? SDL_GetCurrentAudioDriver() : nullptr;
    return d ? d : "";
}

Mix_Chunk* SdlMixerBackend::chunkFor(const AudioClip& clip) {
    if (!clip.file.empty()) {
        const std::string path = clip.file.string();
        auto it = files_.find(path);
        if (it != files_.end()) return it->second;
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) Debug::LogWarning("Sound '" + clip.name + "' is silent: " + path + ": " + Mix_GetError());
        // A failed load is stored as null too, so a broken file is tried and reported once. Clips
        // with the same path share one chunk.
        files_[path] = chunk;
        return chunk;
    }
    if (clip.samples.empty() || clip.frequency <= 0) return nullptr;
    auto it = made_.find(clip.id);
    if (it != made_.end()) return it->second;
    const std::string wav = wavImage(clip);
    // SDL reads straight from wav without copying it. The chunk is fully converted when the call
    // returns, so wav may go after that; the 1 has the loader close the stream.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!chunk) Debug::LogWarning("Sound '" + clip.name + "' is silent: " + Mix_GetError());
    made_[clip.id] = chunk;
    return chunk;
}

uint64_t SdlMixerBackend::chunkMs(const Mix_Chunk* chunk) const {
    if (!chunk || frequency_ <= 0) return 0;
    // With 4 bytes per frame at 44100, 176400 bytes are 44100 frames, or 1000 ms. The 64-bit cast
    // keeps the multiplication from overflowing on long sounds.
    return static_cast<uint64_t>(chunk->alen) / bytesPerFrame_ * 1000 / frequency_;
}

int SdlMixerBackend::channelOf(int voice) const {
    // Free entries carry voice 0, so a search for 0 would find one of them.
    if (voice <= 0) return -1;
    for (size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].voice == voice) return static_cast<int>(i);
    return -1;
}

void SdlMixerBackend::start(int ch, bool repeat) {
    Channel& c = channels_[ch];
    c.passLooping = repeat;
    c.startedMs = nowMs();
    Mix_PlayChannel(ch, c.chunk, repeat ? -1 : 0);
}

int SdlMixerBackend::play(const AudioClip& clip, float volume, bool loop) {
    if (!open_) return 0;
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return 0;
    for (size_t i = 0; i < channels_.size(); ++i) {
        const int ch = static_cast<int>(i);
        // Both tests are needed: a voice whose pass has just ended keeps its entry until endFrame
        // decides whether it repeats.
        if (channels_[i].voice != 0 || Mix_Playing(ch)) continue;
        Channel& c = channels_[i];
        c = Channel{};
        c.voice = nextVoice_++;
        c.chunk = chunk;
        c.loop = loop;
        c.lengthMs = chunkMs(chunk);
        // The volume goes first, so that no sample is mixed at the channel's previous volume.
        Mix_Volume(ch, mixVolume(volume));
        start(ch, loop);
        return c.voice;
    }
    if (!warnedFull_) Debug::LogWarning("Every sound channel is busy: sounds are dropped");
    warnedFull_ = true;
    return 0;
}

void SdlMixerBackend::stop(int voice) {
    int ch = channelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    channels_[ch] = Channel{};
}

void SdlMixerBackend::pause(int voice) {
    int ch = channelOf(voice);
    // A second pause must not move pausedMs, or resume would count the pause too short.
    if (ch < 0 || channels_[ch].paused) return;
    channels_[ch].paused = true;
    channels_[ch].pausedMs = nowMs();
    Mix_Pause(ch);
}

void SdlMixerBackend::resume(int voice) {
    int ch = channelOf(voice);
    if (ch < 0 || !channels_[ch].paused) return;
    Channel& c = channels_[ch];
    c.paused = false;
    // Moves the start forward by the time spent paused. Started at 1000, paused at 1500 and
    // resumed at 4500, it becomes 4000, so the pass is still 500 ms in.
    c.startedMs += nowMs() - c.pausedMs;
    Mix_Resume(ch);
}

void SdlMixerBackend::setVolume(int voice, float volume) {
    int ch = channelOf(voice);
    if (ch >= 0) Mix_Volume(ch, mixVolume(volume));
}

void SdlMixerBackend::setLoop(int voice, bool loop) {
    int ch = channelOf(voice);
    if (ch < 0 || channels_[ch].loop == loop) return;
    Channel& c = channels_[ch];
    c.loop = loop;
    if (!c.passLooping) return;  // a single pass: endFrame starts it again when it should loop
    if (loop) {
        // Cancels the halt that an earlier change to not looping may have scheduled; the channel
        // is still repeating by itself.
        Mix_ExpireChannel(ch, -1);
        return;
    }
    // A repeating channel cannot be told to stop repeating: it is halted where its pass ends.
    const uint64_t now = c.paused ? c.pausedMs : nowMs();
    const uint64_t into = c.lengthMs > 0 ? (now - c.startedMs) % c.lengthMs : 0;
    // For a 1000 ms sound started at 5000, a call at 7300 is 300 ms into its third pass, so the
    // channel halts 700 ms later. The minimum of 1 matters for a length of 0, as an expiry of 0
    // would mean no limit.
    Mix_ExpireChannel(ch, static_cast<int>(std::max<uint64_t>(1, c.lengthMs - into)));
}

void SdlMixerBackend::endFrame() {
    for (size_t i = 0; i < channels_.size(); ++i) {
        Channel& c = channels_[i];
        const int ch = static_cast<int>(i);
        // The mixer counts a paused channel as playing, so a held voice keeps its entry.
        if (c.voice == 0 || Mix_Playing(ch)) continue;
        // Reached when looping was turned on during a single pass. The voice keeps its id and
        // chunk, and from here on the mixer repeats it.
        if (c.loop && !c.paused)
            start(ch, true);
        else
            c = Channel{};
    }
}

bool SdlMixerBackend::sounding(int voice) const {
    int ch = channelOf(voice);
    return ch >= 0 && Mix_Playing(ch) != 0;
}
