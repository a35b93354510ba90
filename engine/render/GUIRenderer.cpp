/*
 * Paints a GUI draw list into a RenderTarget's pixel array on the CPU. Draw orders the items by
 * depth and hands each to DrawItem, which fills the background, blends images and passes text on
 * to Font. FillRect and DrawImage get their pixel ranges from span, which clips to the target, so
 * their loops index rows without further checks. Borders live in one process-wide map behind a
 * mutex; DrawImage looks its border up once per call, so SetBorder has to come before the draw
 * that needs it.
 */
#include "engine/render/GUIRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <vector>

#include "engine/render/Font.h"

namespace {

struct BorderEntry {
    // Weak, so an entry does not keep its texture alive. It also shows when the key is stale: a
    // new texture allocated at a dead one's address does not inherit the old border.
    std::weak_ptr<Texture2D> texture;
    RectOffset border;
};

std::mutex& bordersMutex() {
    static std::mutex m;
    return m;
}
std::map<const Texture2D*, BorderEntry>& borders() {
    // Allocated once and not deleted, so no destructor runs on the map at exit.
    static auto* b = new std::map<const Texture2D*, BorderEntry>();
    return *b;
}

// Pixels whose centres fall in [a, b).
void span(float a, float b, int limit, int& from, int& to) {
    // Pixel x has its centre at x + 0.5, so [1.5, 3.5) gives from = 1 and to = 3, which is pixels
    // 1 and 2. Rects that share an edge neither overlap nor leave a gap. For a rect outside the
    // target, from can exceed to; callers must treat that as empty.
    from = std::max(0, static_cast<int>(std::ceil(a - 0.5f)));
    to = std::min(limit, static_cast<int>(std::ceil(b - 0.5f)));
}

// Destination offset within the rect to source texel coordinate, keeping the border at texture size.
float sliceMap(float d, float destLen, float texLen, int lo, int hi) {
    float L = static_cast<float>(lo), H = static_cast<float>(hi);
    if (L + H <= 0) return d / destLen * texLen;
    // A rect too small for both borders shrinks them by the same factor. With a 32-texel texture,
    // borders of 8 and a length of 100, offset 4 maps to 4, 50 to 8 + 42 / 84 * 16 = 16, and 96 to
    // 28. With a length of 8, k is 0.5 and offset 2 maps to 4.
    float k = L + H > destLen ? destLen / (L + H) : 1.0f;
    float l = L * k, h = H * k;
    if (d < l) return d / k;
    if (d >= destLen - h) return texLen - (destLen - d) / k;
    float mid = destLen - l - h;
    return L + (d - l) / std::max(mid, 1e-6f) * (texLen - L - H);
}

Color sample(const Texture2D& t, float u, float v, bool bilinear) {
    // u, v in texels from the lower left.
    if (!bilinear) {
        return t.GetPixel32(static_cast<int>(std::floor(u)), static_cast<int>(std::floor(v)));
    }
    // Texel centres lie at half coordinates, hence the shift: u = 2.25 gives fu = 1.75, so texel 1
    // weighs 0.25 and texel 2 weighs 0.75. At the edges x0 can be -1 and x0 + 1 can equal the
    // width, so this relies on GetPixel32 taking such coordinates.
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
    if (acc[3] <= 1e-6f) return Color(0, 0, 0, 0);
    // Dividing by the summed alpha restores straight colour: opaque red mixed half and half with a
    // clear texel gives red at alpha 0.5, not dark red. The test above keeps the divisor away from
    // zero.
    return Color(acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], acc[3]);
}

int fontSizeOf(const GUIDrawItem& item) {
    return item.fontSize > 0 ? item.fontSize : GUIRenderer::kDefaultFontSize;
}

// Negative sizes are turned into a normal rect first, so padding is applied to the same visual
// sides either way. Padding larger than the rect leaves a size of zero, not a negative one.
Rect contentRect(const GUIDrawItem& item) {
    float x = std::min(item.rect.x, item.rect.x + item.rect.width);
    float y = std::min(item.rect.y, item.rect.y + item.rect.height);
    float w = std::fabs(item.rect.width), h = std::fabs(item.rect.height);
    const RectOffset& p = item.padding;
    return Rect(x + p.left, y + p.top, std::max(0.0f, w - p.horizontal()), std::max(0.0f, h - p.vertical()));
}

}  // namespace

void GUIRenderer::SetBorder(const std::shared_ptr<Texture2D>& texture, RectOffset border) {
    if (!texture) return;
    std::lock_guard<std::mutex> lock(bordersMutex());
    auto& b = borders();
    // Each call also sweeps out entries of destroyed textures, so the map does not grow with them.
    // erase returns the next valid iterator, which is why the loop header does not advance.
    for (auto it = b.begin(); it != b.end();) it = it->second.texture.expired() ? b.erase(it) : std::next(it);
    b[texture.get()] = BorderEntry{texture, border};
}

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
    uint32_t c = RenderTarget::Pack(Color{color.r, color.g, color.b, 1});
    // The colour is packed opaque and alpha travels separately as a rounded 0 to 255 weight, so
    // 0.5 becomes 128. At 255 the loop overwrites pixels instead of blending.
    int a = static_cast<int>(std::clamp(color.a, 0.0f, 1.0f) * 255 + 0.5f);
    uint32_t* px = target.pixels();
    for (int y = y0; y < y1; ++y) {
        uint32_t* row = px + static_cast<size_t>(y) * target.width();
        for (int x = x0; x < x1; ++x) row[x] = a >= 255 ? c : RenderTarget::Blend(row[x], c, a);
    }
}

void GUIRenderer::DrawImage(RenderTarget& target, const Texture2D& texture, const Rect& rect, Color tint) {
    if (texture.width() <= 0 || texture.height() <= 0 || tint.a <= 0) return;
    float left = rect.xMin(), top = rect.yMin();
    float w = std::fabs(rect.width), h = std::fabs(rect.height);
    if (w <= 0 || h <= 0) return;
    bool mirrorX = rect.width < 0, mirrorY = rect.height < 0;
    int x0, x1, y0, y1;
    span(left, left + w, target.width(), x0, x1);
    span(top, top + h, target.height(), y0, y1);
    RectOffset b = Border(&texture);
    const float tw = static_cast<float>(texture.width()), th = static_cast<float>(texture.height());
    bool bilinear = texture.filterMode != FilterMode::Point;
    uint32_t* px = target.pixels();
    // The horizontal mapping is the same for each row, so it is worked out once per column. The
    // clamp matters for a rect outside the target, where x1 - x0 can be negative and would convert
    // to a huge size.
    std::vector<float> us(std::max(0, x1 - x0));
    for (int x = x0; x < x1; ++x) {
        float d = x + 0.5f - left;
        // Mirroring happens before the border mapping, so the borders swap sides together with the
        // picture: in a width of 10, offset 0.5 reads as 9.5.
        if (mirrorX) d = w - d;
        us[x - x0] = sliceMap(d, w, tw, b.left, b.right);
    }
    for (int y = y0; y < y1; ++y) {
        float d = y + 0.5f - top;
        if (mirrorY) d = h - d;
        // Distance from the top in texels, then flipped to rows from the bottom.
        float fromTop = sliceMap(d, h, th, b.top, b.bottom);
        float v = th - fromTop;
        uint32_t* row = px + static_cast<size_t>(y) * target.width();
        for (int x = x0; x < x1; ++x) {
            Color c = sample(texture, us[x - x0], v, bilinear) * tint;
            if (c.a <= 0) continue;
            int a = static_cast<int>(std::clamp(c.a, 0.0f, 1.0f) * 255 + 0.5f);
            row[x] = RenderTarget::Blend(row[x], RenderTarget::Pack(Color{c.r, c.g, c.b, 1}), a);
        }
    }
}

void GUIRenderer::DrawItem(RenderTarget& target, const GUIDrawItem& item) {
    if (item.kind == GUIDrawKind::Texture) {
        if (item.texture) DrawImage(target, *item.texture, item.rect, item.color);
        return;
    }
    FillRect(target, item.rect, item.backgroundColor * item.color);
    if (item.background) DrawImage(target, *item.background, item.rect, item.color);
    std::string text = item.text;
    // The caret goes onto a local copy, before the empty test, so a focused field without text
    // still shows it.
    if (item.kind == GUIDrawKind::TextField && item.focused) text += "|";
    if (text.empty()) return;
    const Font& font = item.fontStyle == FontStyle::Bold || item.fontStyle == FontStyle::BoldAndItalic
                           ? Font::Bold()
                           : Font::Regular();
    Font::DrawOptions opt;
    opt.clip = Rect(0, 0, static_cast<float>(target.width()), static_cast<float>(target.height()));
    TextAnchor anchor = item.alignment;
    font.drawText(target, contentRect(item), text, fontSizeOf(item), item.drawnTextColor(), anchor,
                  item.wordWrap, opt);
}

void GUIRenderer::Draw(RenderTarget& target, const GUIDrawList& list) {
    std::vector<const GUIDrawItem*> items;
    items.reserve(list.size());
    for (const GUIDrawItem& i : list) items.push_back(&i);
    // Pointers are sorted, which leaves the list untouched and copies no items. The sort must be
    // stable: depths 0, 5, 0 draw as second, first, third.
    std::stable_sort(items.begin(), items.end(),
                     [](const GUIDrawItem* a, const GUIDrawItem* b) { return a->depth > b->depth; });
    for (const GUIDrawItem* i : items) DrawItem(target, *i);
}
