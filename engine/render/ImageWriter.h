#pragma once
// Writes an image as a PNG file. Failures come back as false with a reason; nothing is thrown.
#include <string>

#include "engine/render/RenderTarget.h"

class ImageWriter {
  public:
    // Opaque: the alpha channel is written as fully opaque, as a screen shows it.
    static bool WritePng(const RenderTarget& image, const std::string& path, std::string* error = nullptr);
};
