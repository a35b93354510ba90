// Screenshots as files: a PNG of the image's size, and a clear failure where it cannot be written.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/render/ImageWriter.h"
#include "engine/render/RenderTarget.h"

namespace {

namespace fs = std::filesystem;

// PNG stores its integers with the most significant byte first. The casts come before the shifts
// because a byte of 0x80 or more shifted by 24 would overflow an int. The caller must make sure
// that at + 3 is within b.
uint32_t bigEndian(const std::vector<uint8_t>& b, size_t at) {
    return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}

class RendererPngTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's in this buffer, so dir is taken from it
        // after the call.
        std::string tmpl = (fs::temp_directory_path() / "fenwisp-png-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        // The error_code overload reports a failed removal there and does not throw out of
        // TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

TEST_F(RendererPngTest, WritesAPngOfTheImageSizeIntoNewFolders) {
    RenderTarget image(37, 21);
    image.clearColor(Color(1, 0, 0, 0.2f));
    // "shots" does not exist yet, so the writer has to create it.
    fs::path file = dir / "shots" / "a.png";
    std::string why;
    ASSERT_TRUE(ImageWriter::WritePng(image, file.string(), &why)) << why;
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 33 bytes are the 8-byte signature and the whole 25-byte IHDR chunk, which keeps the reads
    // below within the buffer.
    ASSERT_GT(bytes.size(), 33u);
    const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_TRUE(std::equal(signature, signature + 8, bytes.begin()));
    // The signature takes 8 bytes, the chunk's length and type 4 each, so the width begins at 16.
    EXPECT_EQ(bigEndian(bytes, 16), 37u);  // IHDR width
    EXPECT_EQ(bigEndian(bytes, 20), 21u);  // IHDR height
}

TEST_F(RendererPngTest, FailuresComeBackWithAReason) {
    RenderTarget image(4, 4);
    std::string why;
    // A folder stands where the file should go.
    fs::create_directories(dir / "taken.png");
    EXPECT_FALSE(ImageWriter::WritePng(image, (dir / "taken.png").string(), &why));
    EXPECT_NE(why.find("taken.png"), std::string::npos);
    RenderTarget empty;
    EXPECT_FALSE(ImageWriter::WritePng(empty, (dir / "empty.png").string(), &why));
    EXPECT_FALSE(why.empty());
}

}  // namespace
