/*
 * Saves a RenderTarget as a PNG through stb_image_write, working on a copy of the pixels so that
 * the target keeps its own alpha.
 */
#include "engine/render/ImageWriter.h"

#include <stb_image_write.h>

#include <filesystem>
#include <vector>

bool ImageWriter::WritePng(const RenderTarget& image, const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (image.width() <= 0 || image.height() <= 0) return fail("the image is empty");
    std::error_code ec;
    std::filesystem::path p(path);
    // A failure goes into ec instead of throwing; a folder that is still missing then makes the
    // write below fail.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    std::vector<uint32_t> opaque(image.pixels(),
                                 image.pixels() + static_cast<size_t>(image.width()) * image.height());
    for (uint32_t& px : opaque) px |= 0xff000000u;
    int ok = stbi_write_png(path.c_str(), image.width(), image.height(), 4, opaque.data(), image.width() * 4);
    if (!ok) return fail("cannot write " + path);
    return true;
}
