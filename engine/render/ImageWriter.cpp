/*
 * Encodes a copy of the image as PNG in memory, then writes those bytes to the path, so that an
 * encoding failure leaves an existing file untouched.
 */
#include "engine/render/ImageWriter.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

bool ImageWriter::WritePng(const RenderTarget& image, const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (image.width() <= 0 || image.height() <= 0) return fail("the image is empty");
    std::error_code ec;
    std::filesystem::path p(path);
    // The error code keeps this from throwing; a folder that could not be made shows up as a
    // failed fopen below.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    std::vector<uint32_t> opaque(image.pixels(),
                                 image.pixels() + static_cast<size_t>(image.width()) * image.height());
    // Alpha is the top byte: 0x40112233 becomes 0xff112233.
    for (uint32_t& px : opaque) px |= 0xff000000u;
    // Encoded in memory and written here, so that a short write (a full disk) is seen: the library's own
    // file writer does not check it.
    std::string png;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, image.width(), image.height(), 4, opaque.data(),
                                image.width() * 4))
        return fail("cannot encode " + path);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return fail("cannot write " + path + ": " + std::strerror(errno));
    const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // Taken before fclose, which may change errno. The test below calls fclose first, so the file
    // is closed even after a short write.
    const int e = errno;
    if (std::fclose(f) != 0 || !written)
        return fail("cannot write " + path + ": " + std::strerror(written ? errno : e));
    return true;
}
