#pragma once
// A TrueType font for drawing text into a RenderTarget: UTF-8 text, glyphs rendered once per size and
// kept. Sizes are the font's em in pixels, the way the engine's font sizes read (a size-20 label is
// as tall as a 20-point label there). Without the font file text is measured as empty and not drawn
// (logged once).
//
// The shared faces are Liberation Sans, whose widths are Arial's, the original engine's default font
// (so texts sized for it fit their boxes), else DejaVu Sans. A character the face lacks comes from the
// first fallback face that has it (DejaVu Sans, then Symbola for symbols and emoji); one that none
// has is left out rather than drawn as an empty box.
//
// A block of lines is placed by its ink band: from the cap height of its first line to the descent
// of its last, lines a line height apart.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/TextAnchor.h"

class Font {
  public:
    static constexpr const char* kRegularPaths[] = {
        "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    static constexpr const char* kBoldPaths[] = {
        "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
    static constexpr const char* kFallbackPaths[] = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf"};

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The shared regular and bold faces (bold falls back to regular).
    static Font& Regular();
    static Font& Bold();

    bool load(const std::string& path);
    bool ok() const { return ok_; }
    // Faces asked, in order, for characters this one lacks (not owned).
    void setFallbacks(std::vector<const Font*> fonts) { fallbacks_ = std::move(fonts); }
    // Whether this face or a fallback draws the character.
    bool has(uint32_t codepoint) const;

    struct Metrics {
        float ascent = 0;      // above the baseline
        float descent = 0;     // below it (positive)
        float lineHeight = 0;  // baseline to baseline
        float capHeight = 0;   // top of a capital above the baseline
    };
    Metrics metrics(int size) const;
    // Width of one line, in pixels.
    float measure(const std::string& text, int size) const;
    // Splits at newlines and, when wrapWidth > 0, between words so that lines fit (a word longer than
    // the width gets a line of its own and is cut between characters).
    std::vector<std::string> layout(const std::string& text, int size, float wrapWidth) const;

    // Pixels drawn only inside `clip` (image pixels); depth >= 0 hides the text behind nearer pixels.
    struct DrawOptions {
        Rect clip{0, 0, 1e9f, 1e9f};
        float depth = -1;
    };
    // One line with its baseline at (x, baseline).
    void drawLine(RenderTarget& target, const std::string& line, float x, float baseline, int size,
                  Color color, const DrawOptions& opt) const;
    // A block of text placed in the rect by the anchor (lines aligned the same way).
    void drawText(RenderTarget& target, const Rect& rect, const std::string& text, int size, Color color,
                  TextAnchor anchor, bool wordWrap, const DrawOptions& opt) const;
    // The box the block would take, placed as drawText places it: its widest line across, its ink
    // band down.
    Rect textBounds(const Rect& rect, const std::string& text, int size, TextAnchor anchor,
                    bool wordWrap) const;

    // Decodes UTF-8; bad bytes read as U+FFFD.
    static std::vector<uint32_t> Decode(const std::string& text);

  private:
    struct Glyph {
        int index = 0;
        const Font* face = nullptr;  // the face it comes from; none when no face has it
        float advance = 0;
        int x0 = 0, y0 = 0, w = 0, h = 0;  // bitmap box relative to the pen at the baseline
        std::vector<uint8_t> alpha;
    };
    static int clampSize(int size);
    const Glyph& glyph(uint32_t codepoint, int size) const;
    float kern(int leftIndex, int rightIndex, int size) const;
    float scale(int size) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<const Font*> fallbacks_;
    std::vector<uint8_t> data_;
    bool ok_ = false;
    mutable std::mutex mutex_;
    mutable std::map<uint64_t, std::unique_ptr<Glyph>> glyphs_;
};
