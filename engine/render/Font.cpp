/*
 * Turns UTF-8 text into blended pixels with stb_truetype. A loaded face supplies scaled metrics,
 * and glyphs are rasterised on first use into a cache that measuring and drawing share. Text
 * passes through drawText to layout, which breaks it into lines by measured width, and then to
 * drawLine, which blends each glyph's coverage into the target. A face must load successfully
 * first: measuring, bounds and drawing return early while ok_ is false. Characters the face lacks
 * are looked up in the fallback faces.
 */
#include "engine/render/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/Debug.h"

// Vertical metrics are in unscaled font units. stb's info keeps a pointer into the font bytes, so
// data_ must stay alive and unmoved as long as info is used.
struct Font::Impl {
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0, capHeight = 0;
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
// Defined here because the unique_ptr needs the complete Impl to destroy it.
Font::~Font() = default;

namespace {
// Tries the paths in order with one Font object, since a later load replaces what a failed one
// left. The caller owns the result; null means that no path loaded.
template <size_t N>
Font* firstLoaded(const char* const (&paths)[N]) {
    auto* font = new Font();
    for (const char* p : paths)
        if (font->load(p)) return font;
    delete font;
    return nullptr;
}

// Built once, on first call, and never freed, because fonts keep these pointers. The list order is
// the lookup order, so the first face that has a character supplies it.
const std::vector<const Font*>& fallbackFaces() {
    static const std::vector<const Font*> faces = [] {
        std::vector<const Font*> out;
        for (const char* p : Font::kFallbackPaths) {
            auto* f = new Font();
            if (f->load(p))
                out.push_back(f);
            else
                delete f;
        }
        return out;
    }();
    return faces;
}
}  // namespace

// The initialiser runs once, so the paths are tried and the warning logged a single time. When
// nothing loads, the caller still gets a valid reference, to a Font without a face.
Font& Font::Regular() {
    static Font* f = [] {
        Font* font = firstLoaded(kRegularPaths);
        if (!font) {
            Debug::LogWarning(std::string("no font at ") + kRegularPaths[0] + ": text is not drawn");
            return new Font();
        }
        font->setFallbacks(fallbackFaces());
        return font;
    }();
    return *f;
}

Font& Font::Bold() {
    static Font* f = [] {
        Font* font = firstLoaded(kBoldPaths);
        // Without a bold file both names refer to the same object, and so share one glyph cache.
        if (!font) return &Regular();
        font->setFallbacks(fallbackFaces());
        return font;
    }();
    return *f;
}

bool Font::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    // The bytes move into the member before stb sees them, because stbtt_InitFont stores the
    // pointer it is given.
    data_ = std::move(bytes);
    int offset = stbtt_GetFontOffsetForIndex(data_.data(), 0);
    ok_ = offset >= 0 && stbtt_InitFont(&impl_->info, data_.data(), offset) != 0;
    if (ok_) {
        stbtt_GetFontVMetrics(&impl_->info, &impl_->ascent, &impl_->descent, &impl_->lineGap);
        int x0, y0, x1, y1;
        // The cap height is the top of the "H" box; a face without that glyph gets 70% of the
        // ascent, so 2000 units give 1400.
        impl_->capHeight =
            stbtt_GetCodepointBox(&impl_->info, 'H', &x0, &y0, &x1, &y1) ? y1 : impl_->ascent * 7 / 10;
    }
    // Cached bitmaps belong to the previous bytes. Clearing them ends the life of every reference
    // glyph() has returned, even when the new load fails.
    glyphs_.clear();
    return ok_;
}

int Font::clampSize(int size) {
    return std::clamp(size, 1, 512);
}

// The size is in pixels per em: at size 16, a face with 2048 units per em gets 16 / 2048 =
// 0.0078125.
float Font::scale(int size) const {
    return stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(clampSize(size)));
}

// stb gives the descent as a negative number below the baseline; here it becomes a positive
// distance. With ascent 1500, descent -500, line gap 100 and scale 0.01, the descent is 5 and the
// line height 21 pixels.
Font::Metrics Font::metrics(int size) const {
    Metrics m;
    if (!ok_) return m;
    float s = scale(size);
    m.ascent = impl_->ascent * s;
    m.descent = -impl_->descent * s;
    m.lineHeight = (impl_->ascent - impl_->descent + impl_->lineGap) * s;
    m.capHeight = impl_->capHeight * s;
    return m;
}

// Bytes C3 A9 decode as 0x03 from the lead byte, then (0x03 << 6) | 0x29 = 0xE9. Malformed input
// yields U+FFFD and decoding resumes one byte later, so a bad byte never swallows the text after
// it.
std::vector<uint32_t> Font::Decode(const std::string& text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size(), i = 0;
    while (i < n) {
        unsigned c = s[i];
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // The length test also stops a sequence cut off by the end of the text from being read
        // past it: a final E2 82 gives two U+FFFD.
        if (len == 0 || i + len > n) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool bad = false;
        for (int k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) bad = true;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Skipping the lead byte alone keeps a valid follower: C3 41 gives U+FFFD and then "A".
        if (bad) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

// Returned references survive later insertions, since the cache holds each Glyph through a
// pointer; measure and drawLine rely on this when they keep the previous glyph. This face's info
// is read without testing ok_, so callers check it first.
const Font::Glyph& Font::glyph(uint32_t codepoint, int size) const {
    size = clampSize(size);
    // Size goes in the high half, codepoint in the low: "A" at 16 is 0x1000000041. Clamping first
    // lets sizes 600 and 512 share an entry.
    uint64_t key = (static_cast<uint64_t>(size) << 32) | codepoint;
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return *it->second;
    auto g = std::make_unique<Glyph>();
    const int cp = static_cast<int>(codepoint);
    g->index = stbtt_FindGlyphIndex(&impl_->info, cp);
    g->face = this;
    // Index 0 means the face lacks the character. If no fallback has it either, face stays null
    // and the empty glyph is cached, so the search is not repeated.
    if (g->index == 0) {
        g->face = nullptr;
        for (const Font* f : fallbacks_)
            if (f->ok_ && (g->index = stbtt_FindGlyphIndex(&f->impl_->info, cp)) != 0) {
                g->face = f;
                break;
            }
    }
    if (g->face) {
        const stbtt_fontinfo& info = g->face->impl_->info;
        // The scale comes from the face that supplied the glyph, as units per em can differ
        // between faces.
        float s = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(size));
        int advance = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&info, g->index, &advance, &lsb);
        g->advance = advance * s;
        int x0, y0, x1, y1;
        stbtt_GetGlyphBitmapBox(&info, g->index, s, s, &x0, &y0, &x1, &y1);
        g->x0 = x0;
        g->y0 = y0;
        g->w = std::max(0, x1 - x0);
        g->h = std::max(0, y1 - y0);
        // A space has an advance but no box, so it gets no bitmap.
        if (g->w > 0 && g->h > 0) {
            g->alpha.assign(static_cast<size_t>(g->w) * g->h, 0);
            stbtt_MakeGlyphBitmap(&info, g->alpha.data(), g->w, g->h, g->w, s, s, g->index);
        }
    }
    return *glyphs_.emplace(key, std::move(g)).first->second;
}

float Font::kern(int leftIndex, int rightIndex, int size) const {
    return stbtt_GetGlyphKernAdvance(&impl_->info, leftIndex, rightIndex) * scale(size);
}

bool Font::has(uint32_t codepoint) const {
    if (ok_ && stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint)) != 0) return true;
    for (const Font* f : fallbacks_)
        if (f->has(codepoint)) return true;
    return false;
}

// Sums advances, not inked width, and leaves the sum unrounded. drawLine must step its pen by the
// same rules, including a tab as four spaces, or aligned text would drift from its measured place.
float Font::measure(const std::string& text, int size) const {
    if (!ok_) return 0;
    float x = 0;
    const Glyph* prev = nullptr;
    for (uint32_t cp : Decode(text)) {
        if (cp == '\n' || cp == '\r') continue;
        const Glyph& g = glyph(cp == '\t' ? ' ' : cp, size);
        // Pairs are kerned within this face only.
        if (prev && prev->face == this && g.face == this) x += kern(prev->index, g.index, size);
        x += cp == '\t' ? g.advance * 4 : g.advance;
        prev = &g;
    }
    return x;
}

// A width of zero or less breaks at newlines only. There is always at least one line: empty text
// gives one empty line, and "a\n" gives "a" and "".
std::vector<std::string> Font::layout(const std::string& text, int size, float wrapWidth) const {
    // A line within half a pixel of the width fits: it shows no wider once drawn on whole pixels.
    if (wrapWidth > 0) wrapWidth += 0.5f;
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.pop_back();
        if (wrapWidth <= 0 || measure(para, size) <= wrapWidth) {
            lines.push_back(para);
        } else {
            // Greedy: words while they fit; a single word too wide is cut between characters.
            std::string line;
            size_t i = 0;
            // The loop admits i equal to the size so that a trailing space still yields its last,
            // empty word.
            while (i <= para.size()) {
                size_t sp = para.find(' ', i);
                std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
                std::string candidate = line.empty() ? word : line + " " + word;
                if (measure(candidate, size) <= wrapWidth) {
                    line = candidate;
                } else {
                    // The space at the break is dropped and the word starts the next line.
                    if (!line.empty()) lines.push_back(line);
                    line.clear();
                    while (!word.empty() && measure(word, size) > wrapWidth) {
                        size_t bytes = 0;
                        for (size_t k = 0; k < word.size();) {
                            unsigned char c = static_cast<unsigned char>(word[k]);
                            size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
                            // The first character is accepted whatever its width; otherwise a
                            // character wider than the line would leave word unchanged and the
                            // loop would never end.
                            if (bytes > 0 && measure(word.substr(0, k + len), size) > wrapWidth) break;
                            k += len;
                            // Steps follow the lead byte, so a cut does not split a character; the
                            // minimum handles a sequence truncated by the word's end.
                            bytes = std::min(k, word.size());
                        }
                        lines.push_back(word.substr(0, bytes));
                        word = word.substr(bytes);
                    }
                    // The uncut remainder stays open for more words: with 10-pixel characters and
                    // width 30, "abcdefgh" emits "abc" and "def" and goes on from "gh".
                    line = word;
                }
                if (sp == std::string::npos) break;
                i = sp + 1;
            }
            lines.push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

void Font::drawLine(RenderTarget& target, const std::string& line, float x, float baseline, int size,
                    Color color, const DrawOptions& opt) const {
    if (!ok_ || color.a <= 0) return;
    const int W = target.width(), H = target.height();
    // The clip grows outward to whole pixels and is then limited to the target, which keeps the
    // pixel index below inside the buffers.
    int cx0 = std::max(0, static_cast<int>(std::floor(opt.clip.xMin())));
    int cy0 = std::max(0, static_cast<int>(std::floor(opt.clip.yMin())));
    int cx1 = std::min(W, static_cast<int>(std::ceil(opt.clip.xMax())));
    int cy1 = std::min(H, static_cast<int>(std::ceil(opt.clip.yMax())));
    // Packed opaque because the colour's alpha is applied per pixel, together with the glyph's
    // coverage.
    uint32_t packed = RenderTarget::Pack(Color{color.r, color.g, color.b, 1});
    int alpha = static_cast<int>(std::clamp(color.a, 0.0f, 1.0f) * 255 + 0.5f);
    uint32_t* px = target.pixels();
    const float* depth = target.depth();
    float pen = x;
    const Glyph* prev = nullptr;
    int by = static_cast<int>(std::lround(baseline));
    for (uint32_t cp : Decode(line)) {
        if (cp == '\n' || cp == '\r') continue;
        const Glyph& g = glyph(cp == '\t' ? ' ' : cp, size);
        if (prev && prev->face == this && g.face == this) pen += kern(prev->index, g.index, size);
        prev = &g;
        // The pen keeps its fraction and only the glyph position is rounded, so rounding errors do
        // not add up along the line.
        int gx = static_cast<int>(std::lround(pen)) + g.x0, gy = by + g.y0;
        for (int row = 0; row < g.h; ++row) {
            int y = gy + row;
            if (y < cy0 || y >= cy1) continue;
            for (int col = 0; col < g.w; ++col) {
                int xx = gx + col;
                if (xx < cx0 || xx >= cx1) continue;
                int cover = g.alpha[static_cast<size_t>(row) * g.w + col];
                if (!cover) continue;
                size_t i = static_cast<size_t>(y) * W + xx;
                // A negative opt.depth turns the test off. Otherwise pixels whose stored depth is
                // smaller keep their colour; text writes no depth itself.
                if (opt.depth >= 0 && depth[i] < opt.depth) continue;
                // Adding 127 rounds to nearest: coverage 128 at alpha 128 gives 16511 / 255 = 64.
                int a = (cover * alpha + 127) / 255;
                px[i] = RenderTarget::Blend(px[i], packed, a);
            }
        }
        pen += cp == '\t' ? g.advance * 4 : g.advance;
    }
}

namespace {
// From the first line's cap height to the last line's descent.
float blockHeight(const Font::Metrics& m, size_t lines) {
    // Three lines with line height 20, cap height 12 and descent 5 take 2 * 20 + 12 + 5 = 57.
    return lines == 0 ? 0 : m.lineHeight * static_cast<float>(lines - 1) + m.capHeight + m.descent;
}

// 0 is left, 1 centre, 2 right; the default covers the right-hand anchors.
int column(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft:
            return 0;
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            return 1;
        default:
            return 2;
    }
}
int rowOf(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::UpperCenter:
        case TextAnchor::UpperRight:
            return 0;
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            return 1;
        default:
            return 2;
    }
}
}  // namespace

// Repeats drawText's layout without its rounding to whole pixels, so changes to placement belong
// in both. The result may exceed rect: a 140-pixel line centred in a width of 100 starts 20 pixels
// left of it.
Rect Font::textBounds(const Rect& rect, const std::string& text, int size, TextAnchor anchor,
                      bool wordWrap) const {
    if (!ok_) return Rect(rect.x, rect.y, 0, 0);
    float rw = std::fabs(rect.width), rh = std::fabs(rect.height);
    std::vector<std::string> lines = layout(text, size, wordWrap ? rw : 0);
    Metrics m = metrics(size);
    float blockH = blockHeight(m, lines.size());
    float widest = 0;
    for (auto& l : lines) widest = std::max(widest, measure(l, size));
    float left = rect.xMin(), top = rect.yMin();
    int col = column(anchor), row = rowOf(anchor);
    float x = col == 0 ? left : col == 1 ? left + (rw - widest) / 2 : left + rw - widest;
    float y = row == 0 ? top : row == 1 ? top + (rh - blockH) / 2 : top + rh - blockH;
    return Rect(x, y, widest, blockH);
}

// The block is placed vertically as a whole, but each line is aligned by its own width.
// Overflowing text is cut by opt.clip, not by rect.
void Font::drawText(RenderTarget& target, const Rect& rect, const std::string& text, int size, Color color,
                    TextAnchor anchor, bool wordWrap, const DrawOptions& opt) const {
    if (!ok_ || text.empty()) return;
    float rw = std::fabs(rect.width), rh = std::fabs(rect.height);
    std::vector<std::string> lines = layout(text, size, wordWrap ? rw : 0);
    Metrics m = metrics(size);
    float blockH = blockHeight(m, lines.size());
    float left = rect.xMin(), top = rect.yMin();
    int col = column(anchor), row = rowOf(anchor);
    // This is the top of the first line's capitals; adding the cap height makes it a baseline.
    // With top 0, height 60, a block of 57 and cap height 12, y is 1.5, rounds to 2 and gives
    // baseline 14.
    float y = row == 0 ? top : row == 1 ? top + (rh - blockH) / 2 : top + rh - blockH;
    // Centred blocks sit on whole pixels so that small text stays crisp.
    y = std::round(y) + m.capHeight;
    for (const std::string& line : lines) {
        float w = measure(line, size);
        float x = col == 0 ? left : col == 1 ? left + (rw - w) / 2 : left + rw - w;
        drawLine(target, line, std::round(x), y, size, color, opt);
        y += m.lineHeight;
    }
}
