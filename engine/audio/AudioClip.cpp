/*
 * Reads an Ogg Vorbis file's length from its page headers without decoding sound, and builds clips
 * from files or from samples in memory. FromFile checks the size, reads the bytes and passes them
 * to OggVorbisLength; only when the whole chain succeeds does the clip receive its path and real
 * length. Any failure on the way ends in one warning and a silent clip with the fallback length,
 * so callers get a clip in every case.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>

#include "engine/core/Debug.h"
#include "engine/platform/Files.h"

namespace {

uint32_t le32(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
    return v;
}

int64_t le64(const std::string& b, size_t at) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
    return static_cast<int64_t>(v);
}

// Sound files of a sound theme are small; anything far larger is not one.
constexpr uintmax_t kMaxSoundFileBytes = 32u << 20;

}  // namespace

double AudioClip::OggVorbisLength(const std::string& b, std::string* why) {
    auto fail = [&](const char* what) {
        if (why) *why = what;
        return -1.0;
    };
    constexpr size_t kPageHeader = 27;
    size_t at = 0;
    uint32_t serial = 0;
    uint32_t rate = 0;
    int64_t lastGranule = -1;
    bool first = true;
    // Walks the stream page by page. A page with segment sizes 255, 255 and 10 has a 520-byte body
    // that starts 30 bytes in (27 + 3), so the next page is 550 bytes on. Each size is checked
    // against the buffer before it is used to read; fewer than 27 bytes left over at the end are
    // ignored.
    while (at + kPageHeader <= b.size()) {
        if (std::memcmp(b.data() + at, "OggS", 4) != 0 || b[at + 4] != 0) return fail("not an Ogg stream");
        const size_t segments = static_cast<uint8_t>(b[at + 26]);
        if (at + kPageHeader + segments > b.size()) return fail("cut off in a page header");
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i) body += static_cast<uint8_t>(b[at + kPageHeader + i]);
        const size_t data = at + kPageHeader + segments;
        if (data + body > b.size()) return fail("cut off in a page");
        if (first) {
            // The identification packet: type 1, "vorbis", version, channels, rate.
            if (body < 16 || std::memcmp(b.data() + data, "\x01vorbis", 7) != 0)
                return fail("not an Ogg Vorbis stream");
            serial = le32(b, at + 14);
            // The rate follows 7 bytes of type and name, 4 of version and 1 of channels. The
            // 16-byte minimum above keeps this read inside the body.
            rate = le32(b, data + 12);
            if (rate == 0) return fail("a sample rate of 0");
            first = false;
        } else if (le32(b, at + 14) == serial) {
            const int64_t granule = le64(b, at + 6);
            if (granule >= 0) lastGranule = granule;  // -1: no packet ends on this page
        }
        at = data + body;
    }
    if (first) return fail("empty");
    if (lastGranule < 0) return fail("no audio pages");
    // A granule position counts samples per channel from the start, so the last one gives the
    // length: 88200 at a rate of 44100 is 2 s.
    return static_cast<double>(lastGranule) / rate;
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::string& name, const std::filesystem::path& path,
                                               float fallbackLength) {
    auto clip = std::make_shared<AudioClip>(name, fallbackLength);
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    std::string bytes, why;
    if (ec) {
        why = "no such file";
    } else if (size > kMaxSoundFileBytes) {
        why = "too large for a sound";
    } else if (FileResult r = Files::ReadText(path, bytes); !r) {
        why = r.error;
    } else if (double seconds = OggVorbisLength(bytes, &why); seconds >= 0) {
        clip->length = static_cast<float>(seconds);
        clip->file = path;
        return clip;
    }
    Debug::LogWarning("Sound '" + name + "' is silent: " + path.string() + ": " + why);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(const std::string& name, std::vector<int16_t> samples,
                                                  int frequency, int channels) {
    // Anything but 2 counts as mono. 44100 stereo samples are 22050 frames, which last 1 s at
    // 22050 per second.
    channels = channels == 2 ? 2 : 1;
    const size_t frames = samples.size() / channels;
    auto clip = std::make_shared<AudioClip>(name, frequency > 0 ? static_cast<float>(frames) / frequency : 0);
    if (frequency <= 0) return clip;
    clip->samples = std::move(samples);
    clip->frequency = frequency;
    clip->channels = channels;
    return clip;
}
