#pragma once
// A texture handle: a name (what tests and the scene dump show) and, optionally, RGBA pixels that the
// renderer draws. Copies share the pixels, so a draw list entry keeps its texture alive after the pass.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Texture {
public:
    Texture() = default;
    explicit Texture(std::string name) : name(std::move(name)) {}
    // Pixels are RGBA, 4 bytes each, rows from the top; a size that does not match width × height × 4
    // leaves the texture without pixels.
    Texture(std::string name, int width, int height, std::vector<uint8_t> rgba) : name(std::move(name)) {
        if (width > 0 && height > 0 && rgba.size() == static_cast<size_t>(width) * height * 4) {
            width_ = width;
            height_ = height;
            pixels_ = std::make_shared<const std::vector<uint8_t>>(std::move(rgba));
        }
    }

    std::string name;

    bool valid() const { return !name.empty() || pixels_; }
    bool hasPixels() const { return pixels_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Empty when the texture has no pixels.
    const std::vector<uint8_t>& pixels() const {
        static const std::vector<uint8_t> none;
        return pixels_ ? *pixels_ : none;
    }
    // Two handles are the same texture when they share pixels, or (without pixels) carry the same name.
    bool operator==(const Texture& o) const {
        return pixels_ == o.pixels_ && (pixels_ || name == o.name);
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::shared_ptr<const std::vector<uint8_t>> pixels_;
};
