#include "scenes/MusicLoop.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kBeat = 0.625;  // 96 beats a minute
constexpr int kBeatsPerChord = 4;

double pitch(int midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

// A soft plucked note added into the loop; its tail wraps to the loop's start. Sines and the decay
// are stepped by recurrence, which keeps the tune quick to make at start.
void pluck(std::vector<double>& out, double at, int note, double gain, double decay) {
    const int rate = MusicLoop::kFrequency;
    const size_t n = out.size();
    const double w = 2 * kPi * pitch(note) / rate;
    const size_t start = static_cast<size_t>(at * rate);
    const size_t len = static_cast<size_t>(decay * 6 * rate);
    const size_t attack = static_cast<size_t>(0.012 * rate);
    const double fade = std::exp(-1.0 / (decay * rate));
    // s_k[i] = sin(k w i) from s_k[i+1] = 2 cos(k w) s_k[i] - s_k[i-1].
    double c[3], prev[3], cur[3];
    for (int k = 0; k < 3; ++k) {
        c[k] = 2 * std::cos((k + 1) * w);
        prev[k] = -std::sin((k + 1) * w);
        cur[k] = 0;
    }
    double env = 1;
    for (size_t i = 0; i < len; ++i) {
        const double rise = i < attack ? static_cast<double>(i) / attack : 1.0;
        out[(start + i) % n] += gain * rise * env * (cur[0] + 0.3 * cur[1] + 0.08 * cur[2]);
        env *= fade;
        for (int k = 0; k < 3; ++k) {
            const double next = c[k] * cur[k] - prev[k];
            prev[k] = cur[k];
            cur[k] = next;
        }
    }
}

}  // namespace

std::shared_ptr<AudioClip> MusicLoop::Make(const std::string& name) {
    // A minor, F, C, G: chord tones as note numbers, lowest first.
    static const int chords[4][4] = {{57, 60, 64, 69}, {53, 57, 60, 65}, {60, 64, 67, 72}, {55, 59, 62, 67}};
    static const int arpeggio[8] = {0, 1, 2, 3, 2, 1, 2, 1};
    const double seconds = 4 * kBeatsPerChord * kBeat;
    std::vector<double> mix(static_cast<size_t>(seconds * kFrequency), 0.0);
    for (int c = 0; c < 4; ++c) {
        const double chordAt = c * kBeatsPerChord * kBeat;
        pluck(mix, chordAt, chords[c][0] - 12, 0.5, 1.1);
        for (int k = 0; k < 8; ++k) pluck(mix, chordAt + k * kBeat / 2, chords[c][arpeggio[k]], 0.35, 0.32);
    }
    double peak = 0;
    for (double s : mix) peak = std::max(peak, std::fabs(s));
    // Quiet under the game's other sounds.
    const double scale = peak > 0 ? 0.4 * 32767 / peak : 0;
    std::vector<int16_t> samples(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) samples[i] = static_cast<int16_t>(std::lround(mix[i] * scale));
    return AudioClip::FromSamples(name, std::move(samples), kFrequency);
}
