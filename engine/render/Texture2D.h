#pragma once
// An RGBA image held in memory, rows bottom to top (pixel (0, 0) is the lower left, as texture
// coordinates run). Shared between materials by std::shared_ptr.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture2D {
public:
    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    Texture2D() = default;
    // Negative sizes count as 0; the pixels start transparent black.
    Texture2D(int width, int height, std::string textureName = "");

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<Color32>& pixels() const { return pixels_; }

    // Out-of-range reads clamp to the edge (an empty texture reads as transparent black); writes out of
    // range are ignored.
    Color32 GetPixel32(int x, int y) const;
    Color GetPixel(int x, int y) const { return GetPixel32(x, y); }
    void SetPixel(int x, int y, Color c);
    void SetPixel32(int x, int y, Color32 c);
    // Replaces every pixel; false (nothing changed) when the count is not width * height.
    bool SetPixels32(std::vector<Color32> p);
    void Fill(Color c);
    // New size; the pixels are cleared.
    void Reinitialize(int width, int height);

    // Changes with every edit of the pixels; never the same for two textures, so that what is drawn
    // from one can be kept while it stays.
    uint64_t version() const { return version_; }

  private:
    void changed();

    int width_ = 0;
    int height_ = 0;
    std::vector<Color32> pixels_;
    uint64_t version_ = 0;
};
