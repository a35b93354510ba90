/*
 * Paints a list of GUI items into a RenderTarget on the CPU: flat fills, stretched or turned
 * pictures, then text through Font. Draw sorts the items by depth and hands them to DrawItem,
 * which picks the painters for each kind. Unturned pictures are first rendered into a Stretched
 * buffer held in a shared cache and then blended, so a repeat with the same key skips the
 * sampling. Border sizes live in a side table keyed by texture address, under a mutex of its own.
 * Large fills and unturned pictures are split into bands of rows that run on the pool Draw was
 * given, or on the shared one.
 */
#include "engine/render/GUIRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/RasterizerPool.h"

namespace {

// The weak pointer does not keep the texture alive. It tells whether the address used as the map
// key still belongs to the texture the border was set for, so a later texture at the same address
// does not inherit it.
struct BorderEntry {
    std::weak_ptr<Texture2D> texture;
    RectOffset border;
};

std::mutex& bordersMutex() {
    static std::mutex m;
    return m;
}
// Callers hold bordersMutex() for as long as they use the returned reference. The map is never
// destroyed, so calls made while the program shuts down still find it.
std::map<const Texture2D*, BorderEntry>& borders() {
    static auto* b = new std::map<const Texture2D*, BorderEntry>();
    return *b;
}

// Pixels whose centres fall in [a, b).
void span(float a, float b, int limit, int& from, int& to) {
    // Rects that share an edge neither overlap nor leave a gap: 2.5 to 5.5 gives pixels 2, 3 and
    // 4, and a rect starting at 5.5 begins with pixel 5. Off the target, from can end up at or
    // beyond to, which callers must treat as empty.
    from = std::max(0, static_cast<int>(std::ceil(a - 0.5f)));
    to = std::min(limit, static_cast<int>(std::ceil(b - 0.5f)));
}

// Destination offset within the rect to source texel coordinate, keeping the border at texture size.
float sliceMap(float d, float destLen, float texLen, int lo, int hi) {
    float L = static_cast<float>(lo), H = static_cast<float>(hi);
    // Without a border the whole length stretches evenly.
    if (L + H <= 0) return d / destLen * texLen;
    // A rect too short for both borders shrinks them in proportion. With borders of 10 and 10 in a
    // length of 10, k is 0.5 and each border takes 5 pixels, so offset 2.5 reads texel 5.
    float k = L + H > destLen ? destLen / (L + H) : 1.0f;
    float l = L * k, h = H * k;
    if (d < l) return d / k;
    if (d >= destLen - h) return texLen - (destLen - d) / k;
    float mid = destLen - l - h;
    // The middle takes up the rest. With borders of 10, a texture of 30 and a rect of 100, offset
    // 55 gives 10 + 45 / 80 * 10 = 15.625. The lower limit on mid prevents a division by zero when
    // the borders fill the rect.
    return L + (d - l) / std::max(mid, 1e-6f) * (texLen - L - H);
}

// Reads one point of a texture for DrawImageTurned. DrawImage does the same arithmetic inline with
// precomputed weights, so a change to the filtering here has to be made there too.
Color sample(const Texture2D& t, float u, float v, bool bilinear) {
    // u, v in texels from the lower left.
    if (!bilinear) {
        return t.GetPixel32(static_cast<int>(std::floor(u)), static_cast<int>(std::floor(v)));
    }
    // Texel centres lie at half coordinates: u = 2.5 is exactly texel 2, while u = 3.0 mixes
    // texels 2 and 3 equally.
    float fu = u - 0.5f, fv = v - 0.5f;
    int x0 = static_cast<int>(std::floor(fu)), y0 = static_cast<int>(std::floor(fv));
    float ax = fu - x0, ay = fv - y0;
    Color32 c00 = t.GetPixel32(x0, y0), c10 = t.GetPixel32(x0 + 1, y0);
    Color32 c01 = t.GetPixel32(x0, y0 + 1), c11 = t.GetPixel32(x0 + 1, y0 + 1);
    // Premultiplied, so transparent texels do not darken the edges.
    auto pm = [](Color32 c, float w, float* acc) {
        float a = c.a / 255.0f * w;
        acc[0] += c.r / 255.0f * a;
        acc[1] += c.g / 255.0f * a;
        acc[2] += c.b / 255.0f * a;
        acc[3] += a;
    };
    float acc[4] = {0, 0, 0, 0};
    pm(c00, (1 - ax) * (1 - ay), acc);
    pm(c10, ax * (1 - ay), acc);
    pm(c01, (1 - ax) * ay, acc);
    pm(c11, ax * ay, acc);
    // With almost no alpha there is no colour to recover, and the division below would blow up.
    if (acc[3] <= 1e-6f) return Color(0, 0, 0, 0);
    // Dividing by the summed alpha turns the colour back to straight alpha, which the tint
    // multiplication expects.
    return Color(acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], acc[3]);
}

// A stretched picture as it lands on a target: for each pixel of its clipped rect, the source colour
// (alpha 255) and how much of it covers the pixel (0: nothing drawn). A popup's picture is drawn
// again every frame at the same place, so what it becomes is kept while nothing it depends on changes.
struct Stretched {
    // The top left pixel on the target and the clipped size. Both arrays hold w * h values row by
    // row, starting with the top row.
    int x0 = 0, y0 = 0, w = 0, h = 0;
    std::vector<uint32_t> color;
    std::vector<uint8_t> cover;
};

// Everything a Stretched is computed from. A new input to the picture must be added here and to
// operator==, or stale pictures will be drawn. The border needs its own field because SetBorder
// changes it without touching the texture's version. Floats compare exactly, so a tint that fades
// misses the cache at each step.
struct StretchKey {
    // Only compared, never followed, so the cache does not need the texture to be alive.
    const Texture2D* texture;
    uint64_t version;
    float x, y, w, h;  // the rect as given
    int targetWidth, targetHeight;
    float tint[4];
    int border[4];
    bool bilinear;
    bool operator==(const StretchKey& o) const {
        return texture == o.texture && version == o.version && x == o.x && y == o.y && w == o.w && h == o.h &&
               targetWidth == o.targetWidth && targetHeight == o.targetHeight && tint[0] == o.tint[0] &&
               tint[1] == o.tint[1] && tint[2] == o.tint[2] && tint[3] == o.tint[3] &&
               border[0] == o.border[0] && border[1] == o.border[1] && border[2] == o.border[2] &&
               border[3] == o.border[3] && bilinear == o.bilinear;
    }
};

// A few recent pictures, within a memory budget; the least recently drawn goes first.
class StretchCache {
  public:
    static StretchCache& shared() {
        static auto* c = new StretchCache();
        return *c;
    }
    // The kept picture for `key`, or null.
    std::shared_ptr<const Stretched> find(const StretchKey& key) {
        // The result is a shared pointer, so a picture dropped by another thread's keep() stays
        // valid while it is being drawn.
        std::lock_guard<std::mutex> lock(mutex_);
        for (Entry& e : entries_)
            if (e.key == key) {
                e.used = ++uses_;
                return e.picture;
            }
        return nullptr;
    }
    void keep(const StretchKey& key, std::shared_ptr<const Stretched> picture) {
        // Five bytes a pixel: four of colour and one of cover.
        const size_t bytes = picture->color.size() * 5;
        // A picture above half the budget would push out too much else, so it is made anew on each
        // draw. At 1920 x 1080 a picture takes about 10.4 million bytes and is kept; at 2560 x
        // 1440 it takes 18.4 million, over the limit of about 12.6 million.
        if (bytes > kBudget / 2) return;
        std::lock_guard<std::mutex> lock(mutex_);
        // Pictures of a texture's older contents never come back.
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                      [&](const Entry& e) {
                                          return e.key.texture == key.texture && e.key.version != key.version;
                                      }),
                       entries_.end());
        size_t total = bytes;
        for (const Entry& e : entries_) total += e.picture->color.size() * 5;
        // The total already counts the new picture, and the entry test uses >= to leave room for
        // it. The loop stops at the latest when the list is empty, since the new picture alone
        // fits the budget.
        while (!entries_.empty() && (total > kBudget || entries_.size() >= kEntries)) {
            auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                           [](const Entry& a, const Entry& b) { return a.used < b.used; });
            total -= oldest->picture->color.size() * 5;
            entries_.erase(oldest);
        }
        entries_.push_back({key, std::move(picture), ++uses_});
    }

  private:
    static constexpr size_t kBudget = size_t(24) << 20;
    static constexpr size_t kEntries = 64;
    struct Entry {
        StretchKey key;
        std::shared_ptr<const Stretched> picture;
        // The value of uses_ at the last find or keep; the smallest is the least recently drawn. A
        // counter gives a strict order without reading a clock.
        uint64_t used;
    };
    std::mutex mutex_;
    std::vector<Entry> entries_;
    uint64_t uses_ = 0;
};

// Texel byte to 0..1, as c / 255.0f.
const float* unitBytes() {
    static const auto table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) t[i] = static_cast<float>(i) / 255.0f;
        return t;
    }();
    return table.data();
}

// The pool of the Draw under way; the renderer's when none was given.
thread_local RasterizerPool* drawingPool = nullptr;

// Runs work(from, to) over rows y0..y1 (each row `width` pixels wide): a large area is shared out
// over the render threads in bands of rows, which touch no common pixel.
template <class Work>
void inRows(int y0, int y1, int width, Work&& work) {
    // Rounds up, so 40 rows make three pieces: 0 to 16, 16 to 32 and 32 to 40.
    constexpr int kRowsPerPiece = 16;
    const int pieces = (y1 - y0 + kRowsPerPiece - 1) / kRowsPerPiece;
    // Small areas run on the calling thread, where handing out work would cost more than it saves:
    // 40 rows of 200 pixels are 8000, below the limit. An empty range also ends here and calls
    // work with nothing to do.
    if (static_cast<long>(y1 - y0) * width < 32768 || pieces < 2) {
        work(y0, y1);
        return;
    }
    (drawingPool ? *drawingPool : RasterizerPool::shared()).run(pieces, [&](int piece) {
        // Pieces may run at the same time, so work must write only to its own rows. It is captured
        // by reference along with the caller's locals, so this relies on run() returning only once
        // the pieces are done.
        const int from = y0 + piece * kRowsPerPiece;
        work(from, std::min(y1, from + kRowsPerPiece));
    });
}

int fontSizeOf(const GUIDrawItem& item) {
    return item.fontSize > 0 ? item.fontSize : GUIRenderer::kDefaultFontSize;
}

// The text area: the rect with negative sizes turned positive, less the padding. x = 100 with
// width -40 becomes x = 60, width 40. Padding larger than the rect leaves a size of zero, not a
// negative one.
Rect contentRect(const GUIDrawItem& item) {
    float x = std::min(item.rect.x, item.rect.x + item.rect.width);
    float y = std::min(item.rect.y, item.rect.y + item.rect.height);
    float w = std::fabs(item.rect.width), h = std::fabs(item.rect.height);
    const RectOffset& p = item.padding;
    return Rect(x + p.left, y + p.top, std::max(0.0f, w - p.horizontal()), std::max(0.0f, h - p.vertical()));
}

}  // namespace

// Setting a border again replaces the earlier one. A null texture is ignored.
void GUIRenderer::SetBorder(const std::shared_ptr<Texture2D>& texture, RectOffset border) {
    if (!texture) return;
    std::lock_guard<std::mutex> lock(bordersMutex());
    auto& b = borders();
    // Each call also sweeps out entries of destroyed textures, which keeps the map from growing as
    // textures come and go.
    for (auto it = b.begin(); it != b.end();) it = it->second.texture.expired() ? b.erase(it) : std::next(it);
    b[texture.get()] = BorderEntry{texture, border};
}

// Gives a default RectOffset when no border was set or when the entry belongs to a texture that is
// gone.
RectOffset GUIRenderer::Border(const Texture2D* texture) {
    std::lock_guard<std::mutex> lock(bordersMutex());
    auto it = borders().find(texture);
    if (it == borders().end() || it->second.texture.expired()) return {};
    return it->second.border;
}

void GUIRenderer::FillRect(RenderTarget& target, const Rect& rect, Color color) {
    if (color.a <= 0) return;
    int x0, x1, y0, y1;
    span(rect.xMin(), rect.xMax(), target.width(), x0, x1);
    span(rect.yMin(), rect.yMax(), target.height(), y0, y1);
    if (x1 <= x0 || y1 <= y0) return;
    // Packed opaque, because the alpha goes to Blend separately as a cover value.
    uint32_t c = RenderTarget::Pack(Color{color.r, color.g, color.b, 1});
    // Rounds to the nearest byte: alpha 0.5 becomes 128, and 0.001 becomes 0, which draws nothing.
    int a = static_cast<int>(std::clamp(color.a, 0.0f, 1.0f) * 255 + 0.5f);
    if (a <= 0) return;  // Blend leaves every pixel as it is
    // One colour over many pixels: Blend's result for each byte value, looked up.
    std::array<std::array<uint8_t, 256>, 4> blend{};
    if (a < 255)
        for (int d = 0; d < 256; ++d) {
            // Repeating the byte d in all four channels lets one Blend call give the result for
            // each channel at that value, so 256 calls serve the whole rect. This relies on Blend
            // computing each output byte from the same byte of the destination alone.
            const uint32_t out = RenderTarget::Blend(static_cast<uint32_t>(d) * 0x01010101u, c, a);
            for (int k = 0; k < 4; ++k) blend[k][d] = static_cast<uint8_t>(out >> (8 * k));
        }
    uint32_t* px = target.pixels();
    const int width = target.width();
    auto fillRows = [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            uint32_t* row = px + static_cast<size_t>(y) * width;
            if (a >= 255) {
                std::fill(row + x0, row + x1, c);
                continue;
            }
            for (int x = x0; x < x1; ++x) {
                const uint32_t d = row[x];
                // Takes the pixel apart, looks up each byte in its channel's table and puts the
                // results back in place.
                row[x] = blend[0][d & 255] | (static_cast<uint32_t>(blend[1][(d >> 8) & 255]) << 8) |
                         (static_cast<uint32_t>(blend[2][(d >> 16) & 255]) << 16) |
                         (static_cast<uint32_t>(blend[3][d >> 24]) << 24);
            }
        }
    };
    inRows(y0, y1, x1 - x0, fillRows);
}

// Works in two stages: find or build the picture at its final size, colours already tinted, then
// blend it onto the target. Only the second stage reads the target's pixels, which is why the
// picture can be reused over a changing background.
void GUIRenderer::DrawImage(RenderTarget& target, const Texture2D& texture, const Rect& rect, Color tint) {
    if (texture.width() <= 0 || texture.height() <= 0 || tint.a <= 0) return;
    float left = rect.xMin(), top = rect.yMin();
    float w = std::fabs(rect.width), h = std::fabs(rect.height);
    if (w <= 0 || h <= 0) return;
    // A negative width or height means the picture is mirrored along that axis.
    bool mirrorX = rect.width < 0, mirrorY = rect.height < 0;
    int x0, x1, y0, y1;
    span(left, left + w, target.width(), x0, x1);
    span(top, top + h, target.height(), y0, y1);
    if (x1 <= x0 || y1 <= y0) return;
    RectOffset b = Border(&texture);
    const bool bilinear = texture.filterMode != FilterMode::Point;
    const StretchKey key{&texture,
                         texture.version(),
                         rect.x,
                         rect.y,
                         rect.width,
                         rect.height,
                         target.width(),
                         target.height(),
                         {tint.r, tint.g, tint.b, tint.a},
                         {b.left, b.right, b.top, b.bottom},
                         bilinear};
    std::shared_ptr<const Stretched> picture = StretchCache::shared().find(key);
    if (!picture) {
        auto made = std::make_shared<Stretched>();
        made->x0 = x0;
        made->y0 = y0;
        made->w = x1 - x0;
        made->h = y1 - y0;
        // Pixels the row pass skips keep cover 0, which the blending stage leaves alone.
        made->color.assign(static_cast<size_t>(made->w) * made->h, 0);
        made->cover.assign(made->color.size(), 0);
        const int tw = texture.width(), th = texture.height();
        const float twf = static_cast<float>(tw), thf = static_cast<float>(th);
        const Color32* texels = texture.pixels().data();
        const float* unit = unitBytes();
        // Per column and per row: the texels either side and the weight of the far one, as sample()
        // finds them for each pixel (the values, and so the picture, are the same).
        struct Axis {
            int near, far;
            float t, rest;  // weight of the far texel, and 1 minus it
        };
        // Coordinate 3.0 in a size of 8 gives near 2, far 3 and t 0.5. Indices are clamped, so the
        // edge texel repeats: at 0.25 the pair would be -1 and 0, and both become 0. The clamp
        // also keeps the raw texel reads below inside the array.
        auto axis = [&](float coord, int size) {
            Axis a;
            if (!bilinear) {
                a.near = a.far = std::clamp(static_cast<int>(std::floor(coord)), 0, size - 1);
                a.t = 0;
                a.rest = 1;
                return a;
            }
            const float f = coord - 0.5f;
            const int i = static_cast<int>(std::floor(f));
            a.t = f - i;
            a.rest = 1 - a.t;
            a.near = std::clamp(i, 0, size - 1);
            a.far = std::clamp(i + 1, 0, size - 1);
            return a;
        };
        // The horizontal mapping is the same for each row, so it is worked out once per column
        // instead of once per pixel.
        std::vector<Axis> columns(static_cast<size_t>(made->w));
        for (int x = x0; x < x1; ++x) {
            // Measured from the pixel's centre, to agree with the centre rule in span().
            float d = x + 0.5f - left;
            if (mirrorX) d = w - d;
            columns[x - x0] = axis(sliceMap(d, w, twf, b.left, b.right), tw);
        }
        auto drawRow = [&](int y) {
            float d = y + 0.5f - top;
            if (mirrorY) d = h - d;
            // Distance from the top in texels, then flipped to rows from the bottom.
            const Axis r = axis(thf - sliceMap(d, h, thf, b.top, b.bottom), th);
            // near is the lower texel row and far the one above it, as rows count from the bottom.
            const Color32* lo = texels + static_cast<size_t>(r.near) * tw;
            const Color32* hi = texels + static_cast<size_t>(r.far) * tw;
            uint32_t* color = made->color.data() + static_cast<size_t>(y - y0) * made->w;
            uint8_t* cover = made->cover.data() + static_cast<size_t>(y - y0) * made->w;
            for (int i = 0; i < made->w; ++i) {
                const Axis& c = columns[static_cast<size_t>(i)];
                Color s;
                if (!bilinear) {
                    const Color32 t = lo[c.near];
                    s = Color(unit[t.r], unit[t.g], unit[t.b], unit[t.a]);
                } else {
                    // Premultiplied, so transparent texels do not darken the edges.
                    float acc[4] = {0, 0, 0, 0};
                    auto pm = [&](Color32 t, float weight) {
                        const float a = unit[t.a] * weight;
                        acc[0] += unit[t.r] * a;
                        acc[1] += unit[t.g] * a;
                        acc[2] += unit[t.b] * a;
                        acc[3] += a;
                    };
                    pm(lo[c.near], c.rest * r.rest);
                    pm(lo[c.far], c.t * r.rest);
                    pm(hi[c.near], c.rest * r.t);
                    pm(hi[c.far], c.t * r.t);
                    s = acc[3] <= 1e-6f ? Color(0, 0, 0, 0)
                                        : Color(acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], acc[3]);
                }
                const Color p = s * tint;
                // Leaves cover at 0 for this pixel.
                if (p.a <= 0) continue;
                // Alpha is kept apart from the colour: an opaque texel under a tint of alpha 0.5
                // stores cover 128 and an opaque packed colour.
                cover[i] = static_cast<uint8_t>(std::clamp(p.a, 0.0f, 1.0f) * 255 + 0.5f);
                color[i] = RenderTarget::Pack(Color{p.r, p.g, p.b, 1});
            }
        };
        // Bands can be built side by side because drawRow writes only its own row of color and
        // cover, and columns is only read.
        inRows(y0, y1, made->w, [&](int from, int to) {
            for (int y = from; y < to; ++y) drawRow(y);
        });
        picture = made;
        // Kept only after all rows are written. From here on the picture may be shared with other
        // threads and must not change.
        StretchCache::shared().keep(key, picture);
    }
    uint32_t* px = target.pixels();
    const int width = target.width();
    inRows(0, picture->h, picture->w, [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            // No clipping is needed: the picture was clipped to the target when built, and the
            // target's size is part of the key.
            uint32_t* row = px + static_cast<size_t>(picture->y0 + y) * width + picture->x0;
            const uint32_t* color = picture->color.data() + static_cast<size_t>(y) * picture->w;
            const uint8_t* cover = picture->cover.data() + static_cast<size_t>(y) * picture->w;
            for (int x = 0; x < picture->w; ++x) {
                const int a = cover[x];
                if (a == 255)
                    row[x] = color[x] | 0xff000000u;  // what Blend gives for full cover
                else if (a)
                    row[x] = RenderTarget::Blend(row[x], color[x], a);
            }
        }
    });
}

// Draws a part of the texture, turned about the rect's centre, by walking the target pixels and
// mapping each one back into the rect. Borders set with SetBorder are not applied, nothing is
// cached and all rows run on the calling thread.
void GUIRenderer::DrawImageTurned(RenderTarget& target, const Texture2D& texture, const Rect& rect,
                                  const Rect& uv, float rotation, Color tint) {
    if (texture.width() <= 0 || texture.height() <= 0 || tint.a <= 0) return;
    const float left = rect.xMin(), top = rect.yMin();
    const float w = std::fabs(rect.width), h = std::fabs(rect.height);
    if (w <= 0 || h <= 0) return;
    const float cx = left + w / 2, cy = top + h / 2;
    // Counter-clockwise on screen is clockwise in GUI space, whose y runs down.
    const float a = rotation * 3.14159265f / 180.0f, c = std::cos(a), s = std::sin(a);
    // Half the size of the upright box around the turned rect. A 100 by 20 rect turned by 90
    // degrees gives ex = 10 and ey = 50.
    const float ex = (std::fabs(c) * w + std::fabs(s) * h) / 2,
                ey = (std::fabs(s) * w + std::fabs(c) * h) / 2;
    int x0, x1, y0, y1;
    span(cx - ex, cx + ex, target.width(), x0, x1);
    span(cy - ey, cy + ey, target.height(), y0, y1);
    const float tw = static_cast<float>(texture.width()), th = static_cast<float>(texture.height());
    const bool bilinear = texture.filterMode != FilterMode::Point;
    uint32_t* px = target.pixels();
    for (int y = y0; y < y1; ++y) {
        uint32_t* row = px + static_cast<size_t>(y) * target.width();
        const float dy = y + 0.5f - cy;
        for (int x = x0; x < x1; ++x) {
            // The next step undoes the turn. At 90 degrees with w = 100, a pixel 30 above the
            // centre (dx 0, dy -30) gives fx = 0.8 and fy = 0.5, so the right part of the picture
            // lands at the top.
            const float dx = x + 0.5f - cx;
            // The point of the unturned rect that lands here, as a fraction of the rect.
            float fx = (dx * c - dy * s) / w + 0.5f, fy = (dx * s + dy * c) / h + 0.5f;
            // Drops the corners of the box that lie outside the turned rect. This comes before
            // mirroring, so the half-open range applies to the rect as it lies on screen.
            if (fx < 0 || fx >= 1 || fy < 0 || fy >= 1) continue;
            if (rect.width < 0) fx = 1 - fx;
            if (rect.height < 0) fy = 1 - fy;
            const float u = std::clamp(uv.x + fx * uv.width, 0.0f, 1.0f);
            // fy runs down from the top while v runs up from the bottom. With uv.y = 0.5 and
            // uv.height = 0.5, the top edge (fy = 0) reads v = 1. The clamp repeats the edge for a
            // uv rect that reaches outside the texture.
            const float v = std::clamp(uv.y + (1 - fy) * uv.height, 0.0f, 1.0f);
            Color col = sample(texture, u * tw, v * th, bilinear) * tint;
            if (col.a <= 0) continue;
            int alpha = static_cast<int>(std::clamp(col.a, 0.0f, 1.0f) * 255 + 0.5f);
            row[x] = RenderTarget::Blend(row[x], RenderTarget::Pack(Color{col.r, col.g, col.b, 1}), alpha);
        }
    }
}

// A Texture item is a picture and nothing else. Other kinds are painted from back to front:
// background colour, background picture, then text, so this order must stay.
void GUIRenderer::DrawItem(RenderTarget& target, const GUIDrawItem& item) {
    if (item.kind == GUIDrawKind::Texture) {
        if (!item.texture) return;
        // Only an unturned item showing the whole texture takes the path with borders and the
        // cache.
        if (item.rotation == 0 && item.uvRect == Rect(0, 0, 1, 1))
            DrawImage(target, *item.texture, item.rect, item.color);
        else
            DrawImageTurned(target, *item.texture, item.rect, item.uvRect, item.rotation, item.color);
        return;
    }
    FillRect(target, item.rect, item.backgroundColor * item.color);
    if (item.background) DrawImage(target, *item.background, item.rect, item.color);
    std::string text = item.text;
    // The caret is part of the text, so a focused empty field still draws something and passes the
    // empty test below.
    if (item.kind == GUIDrawKind::TextField && item.focused) text += "|";
    if (text.empty()) return;
    const Font& font = item.fontStyle == FontStyle::Bold || item.fontStyle == FontStyle::BoldAndItalic
                           ? Font::Bold()
                           : Font::Regular();
    // Text is cut at its element's rect, as the original engine's labels and buttons are.
    Font::DrawOptions opt;
    // The clip is the item's rect cut to the target, with negative sizes put in order. When the
    // two do not meet, the width or height becomes zero.
    const float x0 = std::max(0.0f, std::min(item.rect.x, item.rect.x + item.rect.width));
    const float y0 = std::max(0.0f, std::min(item.rect.y, item.rect.y + item.rect.height));
    const float x1 =
        std::min(static_cast<float>(target.width()), std::max(item.rect.x, item.rect.x + item.rect.width));
    const float y1 =
        std::min(static_cast<float>(target.height()), std::max(item.rect.y, item.rect.y + item.rect.height));
    opt.clip = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    TextAnchor anchor = item.alignment;
    // Text is placed within the padded area but clipped at the full rect, so long text may run
    // into the padding.
    font.drawText(target, contentRect(item), text, fontSizeOf(item), item.drawnTextColor(), anchor,
                  item.wordWrap, opt);
}

void GUIRenderer::Draw(RenderTarget& target, const GUIDrawList& list, RasterizerPool* pool) {
    // Sets this thread's pool for the length of the call and puts the former one back on any exit,
    // exceptions included. A nested Draw therefore does not disturb the outer one, and a null pool
    // selects the shared one even inside a Draw that has its own.
    struct UsePool {
        RasterizerPool* before;
        explicit UsePool(RasterizerPool* p) : before(drawingPool) { drawingPool = p; }
        ~UsePool() { drawingPool = before; }
    } use(pool);
    // Sorting pointers leaves the caller's list in its order and avoids copying items.
    std::vector<const GUIDrawItem*> items;
    items.reserve(list.size());
    for (const GUIDrawItem& i : list) items.push_back(&i);
    // Higher depths are painted first, so lower ones end up on top. The sort must be stable, as
    // items of equal depth keep their list order: depths 1, 0, 1 for A, B, C paint as A, C, B.
    std::stable_sort(items.begin(), items.end(),
                     [](const GUIDrawItem* a, const GUIDrawItem* b) { return a->depth > b->depth; });
    for (const GUIDrawItem* i : items) DrawItem(target, *i);
}
