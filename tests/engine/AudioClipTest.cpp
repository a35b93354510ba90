// Clips know their length before any sound device sees them: from an Ogg Vorbis file's pages, or from
// samples made in memory; a file that cannot be read gives a silent clip and a log line.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"

namespace {

namespace fs = std::filesystem;

// One Ogg page: capture pattern, version, header type, granule, serial, sequence, CRC (not checked
// here), one segment holding `body`.
std::string page(int64_t granule, uint32_t serial, const std::string& body) {
    std::string p = "OggS";
    p.push_back(0);
    p.push_back(0);
    for (int i = 0; i < 8; ++i)
        p.push_back(static_cast<char>((static_cast<uint64_t>(granule) >> (8 * i)) & 0xff));
    for (int i = 0; i < 4; ++i) p.push_back(static_cast<char>((serial >> (8 * i)) & 0xff));
    p.append(8, '\0');
    p.push_back(1);
    p.push_back(static_cast<char>(body.size()));
    return p + body;
}

std::string identification(uint32_t rate) {
    std::string b = "\x01vorbis";
    b.append(4, '\0');  // version
    b.push_back(2);     // channels
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((rate >> (8 * i)) & 0xff));
    b.append(16, '\0');
    return b;
}

const fs::path kTheme = "/usr/share/sounds/freedesktop/stereo";

TEST(AudioClip, OggVorbisLengthIsTheLastGranuleOverTheRate) {
    const std::string head = page(0, 7, identification(48000));
    struct Case {
        const char* name;
        std::string bytes;
        double seconds;  // < 0: refused
    };
    const Case cases[] = {
        {"whole stream", head + page(-1, 7, "x") + page(48000, 7, "y") + page(96000, 7, "z"), 2.0},
        {"a page of another stream is not counted", head + page(24000, 7, "y") + page(480000, 9, "z"), 0.5},
        {"no audio page", head + page(-1, 7, "x"), -1},
        {"cut off in a page", (head + page(48000, 7, "yyyy")).substr(0, head.size() + 30), -1},
        {"not vorbis", page(0, 7, std::string("\x01opus") + std::string(20, '\0')) + page(48000, 7, "y"), -1},
        {"not ogg", "RIFF....WAVEfmt ", -1},
        {"empty", "", -1},
    };
    for (const Case& c : cases) {
        std::string why;
        const double s = AudioClip::OggVorbisLength(c.bytes, &why);
        if (c.seconds < 0) {
            EXPECT_LT(s, 0) << c.name;
            EXPECT_FALSE(why.empty()) << c.name;
        } else {
            EXPECT_DOUBLE_EQ(s, c.seconds) << c.name;
        }
    }
}

TEST(AudioClip, FilesOfTheSoundThemeAndUnreadableFiles) {
    Debug::SetMuted(true);
    Debug::ClearCaptured();
    std::string tmpl = (fs::temp_directory_path() / "fenwisp-clip-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const fs::path dir = tmpl;

    auto bell = AudioClip::FromFile("bell", kTheme / "bell.oga", 0.5f);
    EXPECT_FALSE(bell->silent()) << "is sound-theme-freedesktop installed?";
    EXPECT_NEAR(bell->length, 0.139f, 0.001f);
    EXPECT_EQ(bell->file, kTheme / "bell.oga");

    // A missing file and a file cut in half are silent, keep the fallback length, and say why.
    auto missing = AudioClip::FromFile("gone", dir / "gone.oga", 0.5f);
    EXPECT_TRUE(missing->silent());
    EXPECT_FLOAT_EQ(missing->length, 0.5f);
    EXPECT_TRUE(Debug::CapturedContains("Sound 'gone' is silent"));
    std::string whole;
    {
        std::ifstream in(kTheme / "complete.oga", std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(whole.size(), 1000u);
    std::ofstream(dir / "half.oga", std::ios::binary) << whole.substr(0, whole.size() / 2);
    auto half = AudioClip::FromFile("half", dir / "half.oga", 0.5f);
    EXPECT_TRUE(half->silent());
    EXPECT_TRUE(Debug::CapturedContains("Sound 'half' is silent"));

    fs::remove_all(dir);
}

TEST(AudioClip, SamplesMadeInMemoryGiveTheirOwnLength) {
    auto mono = AudioClip::FromSamples("tone", std::vector<int16_t>(22050), 22050);
    EXPECT_FLOAT_EQ(mono->length, 1.0f);
    EXPECT_FALSE(mono->silent());
    auto stereo = AudioClip::FromSamples("tone", std::vector<int16_t>(22050), 22050, 2);
    EXPECT_FLOAT_EQ(stereo->length, 0.5f);
    EXPECT_NE(mono->id, stereo->id);
    auto bad = AudioClip::FromSamples("tone", std::vector<int16_t>(100), 0);
    EXPECT_TRUE(bad->silent());
}

}  // namespace
