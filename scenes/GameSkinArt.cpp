/*
 * Paints the skin's pictures in code and hands them to the styles by name. Apply asks For, which
 * looks in a cache and calls make on the first request; make picks a small drawing function by
 * name, and icon or panel runs it on a new canvas and returns the texture. The helpers at the top
 * draw motifs that several pictures share. Later strokes cover earlier ones, so the order of calls
 * within a drawing matters. A name without a drawing gives null, and its style keeps its flat
 * colours.
 */
#include "scenes/GameSkinArt.h"

#include <cmath>
#include <functional>
#include <map>
#include <mutex>

#include "engine/render/GUIRenderer.h"
#include "scenes/GameSkinPainter.h"

namespace {

// The helpers below use the centre 32 and radii up to 29 as plain numbers, so changing this size
// alone would leave the drawings off centre.
constexpr int S = 64;  // icon size in texels
const Color kWhite = Color::white();
// Slightly see-through: as a disc it lets the screen behind show faintly, and as a detail on a
// coloured shape it takes on a little of that colour.
const Color kInk{0.08f, 0.11f, 0.17f, 0.88f};
const Color kEdge = Color::FromBytes(160, 205, 255);
const Color kGreen = Color::FromBytes(70, 190, 90);
const Color kRed = Color::FromBytes(215, 65, 60);
const Color kBlue = Color::FromBytes(60, 140, 230);
const Color kGold = Color::FromBytes(250, 200, 60);
const Color kCyan = Color::FromBytes(90, 220, 255);
const Color kOrange = Color::FromBytes(255, 150, 40);
const Color kPurple = Color::FromBytes(170, 110, 240);

using Paint = std::function<void(GameSkinPainter&)>;

// A round button: a dark disc with a light rim, or a coloured disc.
void disc(GameSkinPainter& p, Color fill = kInk, Color rim = kEdge) {
    // With radius 29 about 32 the disc spans 3 to 61, which leaves a free margin at the canvas
    // edge. Drawings that call this do so first, since it would cover their symbol.
    p.circle(32, 32, 29, fill);
    p.ring(32, 32, 29, 3, rim);
}

// k is half the width of the cross: 11 gives strokes from 21 to 43 in both directions.
void cross(GameSkinPainter& p, float k, Color c) {
    p.line(32 - k, 32 - k, 32 + k, 32 + k, 7, c);
    p.line(32 - k, 32 + k, 32 + k, 32 - k, 7, c);
}

// A filled arrow head pointing along (dx, dy) with its tip at (x, y).
void head(GameSkinPainter& p, float x, float y, float dx, float dy, float size, Color c) {
    // The direction turned by a quarter, used to spread the two base corners. Direction (1, 0),
    // tip (52, 32) and size 15 give the base corners (37, 44) and (37, 20). The direction is not
    // normalised here, so a longer vector also makes a larger head.
    float nx = -dy, ny = dx;
    p.polygon({{x, y},
               {x - dx * size + nx * size * 0.8f, y - dy * size + ny * size * 0.8f},
               {x - dx * size - nx * size * 0.8f, y - dy * size - ny * size * 0.8f}},
              c);
}

// The y axis points down, so an upward arrow passes dy = -1. For (1, 0) the shaft runs from x = 16
// to 38 and the head's base lies at 52 - 15 = 37, so they overlap by 1 and no seam shows.
void arrow(GameSkinPainter& p, float dx, float dy, Color c = kWhite) {
    disc(p);
    p.line(32 - dx * 16, 32 - dy * 16, 32 + dx * 6, 32 + dy * 6, 8, c);
    head(p, 32 + dx * 20, 32 + dy * 20, dx, dy, 15, c);
}

// The shaft is symmetric about the centre and the second head is the first one mirrored, so (1, 0)
// and (-1, 0) give the same picture.
void doubleArrow(GameSkinPainter& p, float dx, float dy, Color c) {
    disc(p);
    p.line(32 - dx * 8, 32 - dy * 8, 32 + dx * 8, 32 + dy * 8, 7, c);
    head(p, 32 + dx * 22, 32 + dy * 22, dx, dy, 13, c);
    head(p, 32 - dx * 22, 32 - dy * 22, -dx, -dy, 13, c);
}

// One pad below the centre and four toes above it, mirrored left and right. Offsets and radii are
// all multiplied by k, so the proportions hold at any size; at k = 1 the paw reaches 15.5 to each
// side.
void paw(GameSkinPainter& p, float cx, float cy, float k, Color c) {
    p.ellipse(cx, cy + 6 * k, 10 * k, 8 * k, c);
    p.ellipse(cx - 11 * k, cy - 4 * k, 4.5f * k, 5.5f * k, c);
    p.ellipse(cx - 4 * k, cy - 11 * k, 4.5f * k, 5.5f * k, c);
    p.ellipse(cx + 4 * k, cy - 11 * k, 4.5f * k, 5.5f * k, c);
    p.ellipse(cx + 11 * k, cy - 4 * k, 4.5f * k, 5.5f * k, c);
}

void pin(GameSkinPainter& p, Color body, Color hole) {
    p.circle(32, 26, 13, body);
    // The triangle starts inside the disc: at y = 32 the disc is about 11.5 wide on each side and
    // the triangle 11, so the outline runs on without a step. The hole is drawn last, over both.
    p.polygon({{21, 32}, {43, 32}, {32, 52}}, body);
    p.circle(32, 26, 5.5f, hole);
}

// The lobes have radius 9k with centres 8k to each side, so they overlap in the middle. At the
// triangle's top edge the lobes reach out to about 16.49k, which is why its corners lie at 16.5k:
// a smaller value would leave a notch at the sides.
void heart(GameSkinPainter& p, float cx, float cy, float k, Color c) {
    p.circle(cx - 8 * k, cy - 4 * k, 9 * k, c);
    p.circle(cx + 8 * k, cy - 4 * k, 9 * k, c);
    p.polygon({{cx - 16.5f * k, cy - 1 * k}, {cx + 16.5f * k, cy - 1 * k}, {cx, cy + 18 * k}}, c);
}

// Walks once round the centre with two vertices per point, alternating the outer radius 29 and the
// inner 16. With 8 points that is 16 vertices, 22.5 degrees apart.
void burst(GameSkinPainter& p, Color c, int points) {
    std::vector<Vector2> pts;
    for (int i = 0; i < points * 2; ++i) {
        float a = i * Mathf::PI / points;
        float r = i % 2 == 0 ? 29.0f : 16.0f;
        pts.push_back({32 + r * std::cos(a), 32 + r * std::sin(a)});
    }
    p.polygon(pts, c);
}

void questionMark(GameSkinPainter& p, Color c) {
    std::vector<Vector2> hook;
    for (int i = 0; i <= 12; ++i) {
        // Sweeps from PI to 2.25 PI. With y pointing down, that starts at the left (22, 24),
        // passes over the top (32, 14) and ends at the lower right, near (39, 31). The extra point
        // after the loop brings the stroke back to the middle, above the dot.
        float a = Mathf::PI * (1.0f + 1.25f * i / 12.0f);
        hook.push_back({32 + 10 * std::cos(a), 24 + 10 * std::sin(a)});
    }
    hook.push_back({32, 38});
    p.polyline(hook, 7, c);
    p.circle(32, 48, 4.5f, c);
}

// Frames: a dark rounded panel with a light rim; the border stays fixed when stretched.
std::shared_ptr<Texture2D> panel(const std::string& name, float radius, Color fill, Color rim,
                                 float rimWidth) {
    // The canvas of 48 less two borders of 16 leaves a middle of 16 that stretches. The rounded
    // corners must fit inside the border: radius 12 ends at texel 13, while one above 15 would be
    // distorted when stretched.
    GameSkinPainter p(48, 48);
    p.roundRect(1, 1, 47, 47, radius, fill);
    // The rim lies 1.5 further in than the fill, so its radius is 1.5 smaller and the two corners
    // stay concentric. The radius must therefore not be below 1.5.
    p.roundRectOutline(2.5f, 2.5f, 45.5f, 45.5f, radius - 1.5f, rimWidth, rim);
    auto t = p.texture(name);
    GUIRenderer::SetBorder(t, RectOffset(16, 16, 16, 16));
    return t;
}

// The canvas starts at 0, 0 and the drawing uses texels directly. A caller that passes its own w
// and h must also draw for that size; nothing is scaled.
std::shared_ptr<Texture2D> icon(const std::string& name, const Paint& paint, int w = S, int h = S) {
    GameSkinPainter p(w, h);
    paint(p);
    return p.texture(name);
}

// Compares names from top to bottom and returns at the first match. The frame test is a prefix
// test, so a new name starting with "frame" gets a panel before any later line is reached.
std::shared_ptr<Texture2D> make(const std::string& n) {
    if (n.rfind("frame", 0) == 0) return panel(n, 12, kInk, kEdge, 2.5f);
    if (n == "pixelFrame") return panel(n, 3, Color(0.05f, 0.07f, 0.1f, 0.8f), kWhite, 2);
    if (n == "close") return icon(n, [](GameSkinPainter& p) { disc(p), cross(p, 11, kWhite); });
    if (n == "deny") return icon(n, [](GameSkinPainter& p) { disc(p, kRed, kWhite), cross(p, 11, kWhite); });
    if (n == "accept")
        return icon(n, [](GameSkinPainter& p) {
            disc(p, kGreen, kWhite);
            p.polyline({{19, 33}, {28, 42}, {45, 23}}, 7.5f, kWhite);
        });
    if (n == "retry")
        return icon(n, [](GameSkinPainter& p) {
            disc(p, kBlue, kWhite);
            std::vector<Vector2> arc;
            for (int i = 0; i <= 16; ++i) {
                // An open circle: 1.6 PI of the full 2 PI, starting at -0.35 PI, so a gap of 72
                // degrees remains at the top. The 17 points include both ends.
                float a = -Mathf::PI * 0.35f + Mathf::PI * 1.6f * i / 16.0f;
                arc.push_back({32 + 13 * std::cos(a), 32 + 13 * std::sin(a)});
            }
            p.polyline(arc, 6, kWhite);
            // Placed relative to the arc's first point, about (38, 20), so the head follows if the
            // arc's radius or start changes.
            head(p, arc.front().x + 6, arc.front().y - 9, 0.3f, -1, 9, kWhite);
        });
    if (n == "arrowR") return icon(n, [](GameSkinPainter& p) { arrow(p, 1, 0); });
    if (n == "arrowL") return icon(n, [](GameSkinPainter& p) { arrow(p, -1, 0); });
    if (n == "arrowU") return icon(n, [](GameSkinPainter& p) { arrow(p, 0, -1); });
    if (n == "arrowD") return icon(n, [](GameSkinPainter& p) { arrow(p, 0, 1); });
    if (n == "arrowUD") return icon(n, [](GameSkinPainter& p) { doubleArrow(p, 0, 1, kWhite); });
    if (n == "arrowLR") return icon(n, [](GameSkinPainter& p) { doubleArrow(p, 1, 0, kWhite); });
    if (n == "arrowLRsticker") return icon(n, [](GameSkinPainter& p) { doubleArrow(p, 1, 0, kGold); });
    if (n == "twoFingers")
        return icon(n, [](GameSkinPainter& p) {
            disc(p);
            p.circle(22, 36, 7, kWhite);
            p.circle(42, 28, 7, kWhite);
            // 0.7 stands for the diagonal's 0.707, close enough to unit length that the head keeps
            // its size.
            head(p, 10, 44, -0.7f, 0.7f, 8, kCyan);
            head(p, 54, 20, 0.7f, -0.7f, 8, kCyan);
        });
    if (n == "doodleHappy")
        return icon(n, [](GameSkinPainter& p) {
            p.circle(32, 32, 28, kGold);
            p.ring(32, 32, 28, 3, Color::FromBytes(150, 100, 20));
            p.ellipse(23, 25, 3.5f, 5, kInk);
            p.ellipse(41, 25, 3.5f, 5, kInk);
            std::vector<Vector2> smile;
            for (int i = 0; i <= 12; ++i) {
                // From 0.15 PI to 0.85 PI the sine is positive, which is downward here: the ends
                // lie near y = 37 and the middle at 44, which makes the curve a smile.
                float a = Mathf::PI * (0.15f + 0.7f * i / 12.0f);
                smile.push_back({32 + 15 * std::cos(a), 31 + 13 * std::sin(a)});
            }
            p.polyline(smile, 4.5f, kInk);
        });
    if (n == "pool")
        return icon(n, [](GameSkinPainter& p) {
            p.ellipse(32, 40, 28, 14, Color::FromBytes(40, 110, 200));
            p.ellipse(32, 40, 20, 9, kCyan);
            p.ring(32, 40, 6, 2, kWhite);
            p.circle(32, 16, 8, kCyan);
            p.polygon({{25, 13}, {39, 13}, {32, 2}}, kCyan);
        });
    if (n == "abandon")
        return icon(n, [](GameSkinPainter& p) {
            disc(p, kRed, kWhite);
            paw(p, 32, 32, 0.9f, Color(1, 1, 1, 0.85f));
            // Drawn after the paw so that the stroke crosses it out.
            p.line(14, 50, 50, 14, 6, kInk);
        });
    if (n == "catcherIcon")
        return icon(n, [](GameSkinPainter& p) {
            p.circle(32, 32, 27, kWhite);
            std::vector<Vector2> top;
            for (int i = 0; i <= 16; ++i) {
                // From PI to 2 PI the sine is not positive, so the points follow the upper half of
                // the disc. The polygon's closing edge is the horizontal diameter, and the dark
                // line drawn next covers that seam.
                float a = Mathf::PI * (1.0f + i / 16.0f);
                top.push_back({32 + 27 * std::cos(a), 32 + 27 * std::sin(a)});
            }
            p.polygon(top, kRed);
            p.line(6, 32, 58, 32, 5, kInk);
            p.ring(32, 32, 27, 3, kInk);
            p.circle(32, 32, 8, kWhite);
            p.ring(32, 32, 8, 3, kInk);
        });
    if (n == "healthBarZag")
        return icon(
            n,
            [](GameSkinPainter& p) {
                // Drawn for the flat canvas of 64 by 20 given below: the peaks at 4 and 16 leave
                // room for the stroke's width of 4.
                p.polyline({{2, 16}, {14, 4}, {26, 16}, {38, 4}, {50, 16}, {62, 4}}, 4, Color(1, 1, 1, 0.9f));
            },
            64, 20);
    if (n == "gps0")
        return icon(n, [](GameSkinPainter& p) { disc(p), pin(p, Color(0.75f, 0.78f, 0.82f, 1), kInk); });
    if (n == "gps1")
        return icon(n, [](GameSkinPainter& p) {
            disc(p, kInk, kGreen);
            p.ring(32, 30, 22, 2, Color(0.3f, 0.9f, 0.4f, 0.6f));
            pin(p, kGreen, kWhite);
        });
    if (n == "menu")
        return icon(n, [](GameSkinPainter& p) {
            disc(p);
            for (float y : {21.0f, 32.0f, 43.0f}) p.line(19, y, 45, y, 6, kWhite);
        });
    if (n == "herd" || n == "animalForm")
        return icon(n, [](GameSkinPainter& p) { disc(p), paw(p, 32, 33, 1.0f, kWhite); });
    if (n == "scores")
        return icon(n, [](GameSkinPainter& p) {
            disc(p);
            p.polygon({{19, 16}, {45, 16}, {43, 30}, {32, 37}, {21, 30}}, kGold);
            p.ring(18, 22, 6, 3, kGold);
            p.ring(46, 22, 6, 3, kGold);
            p.line(32, 36, 32, 44, 5, kGold);
            p.roundRect(22, 44, 42, 50, 2, kGold);
        });
    if (n == "pvp")
        return icon(n, [](GameSkinPainter& p) {
            disc(p);
            p.line(18, 46, 46, 18, 5, kWhite);
            p.line(18, 18, 46, 46, 5, kWhite);
            p.line(14, 40, 24, 50, 5, kGold);
            p.line(40, 50, 50, 40, 5, kGold);
        });
    if (n == "spiritEnergy")
        return icon(
            n,
            [](GameSkinPainter& p) {
                p.roundRect(2, 2, 14, 30, 5, kCyan), p.roundRect(5, 5, 9, 16, 2, kWhite);
            },
            16, 32);
    if (n == "spiritEnergyEmpty")
        return icon(
            n,
            [](GameSkinPainter& p) {
                // The same outer shape as the full cell above, so swapping one picture for the
                // other does not shift the edge.
                p.roundRect(2, 2, 14, 30, 5, Color(0, 0, 0, 0.45f));
                p.roundRectOutline(3, 3, 13, 29, 4, 2, Color(0.55f, 0.85f, 1, 0.8f));
            },
            16, 32);
    if (n == "criticalGUI")
        return icon(n, [](GameSkinPainter& p) { burst(p, kOrange, 8), p.star(32, 32, 12, 5, kWhite); });
    if (n == "attackingGUI")
        return icon(n, [](GameSkinPainter& p) {
            disc(p, kRed, kWhite);
            // Three parallel slashes, 9 apart: their upper ends lie at x = 13, 22 and 31, and each
            // leans 12 to the right on its way down.
            for (int i = -1; i <= 1; ++i) p.line(22 + i * 9, 16, 34 + i * 9, 48, 4.5f, kWhite);
        });
    if (n == "defendGUI")
        return icon(n, [](GameSkinPainter& p) {
            p.polygon({{32, 5}, {56, 14}, {52, 38}, {32, 59}, {12, 38}, {8, 14}}, kBlue);
            // Covers only the right half, from x = 32 outward, and its translucent white lightens
            // the blue beneath it.
            p.polygon({{32, 12}, {49, 18}, {46, 36}, {32, 51}, {32, 12}}, Color(1, 1, 1, 0.35f));
        });
    if (n == "attackedGUI")
        return icon(n, [](GameSkinPainter& p) { burst(p, kRed, 7), p.circle(32, 32, 8, kWhite); });
    if (n == "counterGUI")
        return icon(n, [](GameSkinPainter& p) {
            disc(p, kGold, kWhite);
            p.line(18, 26, 42, 26, 5, kInk);
            head(p, 48, 26, 1, 0, 9, kInk);
            p.line(22, 40, 46, 40, 5, kInk);
            head(p, 16, 40, -1, 0, 9, kInk);
        });
    if (n == "moveTutorial")
        return icon(n, [](GameSkinPainter& p) {
            disc(p);
            p.ring(40, 40, 9, 3, kCyan);
            p.circle(40, 40, 3.5f, kCyan);
            paw(p, 22, 24, 0.55f, kWhite);
            p.polyline({{27, 29}, {35, 35}}, 3, kWhite);
        });
    if (n == "combatTutorial")
        return icon(n, [](GameSkinPainter& p) {
            disc(p);
            for (int i = -1; i <= 1; ++i) p.line(24 + i * 8, 16, 36 + i * 8, 48, 4, kRed);
        });
    if (n == "otherTutorial" || n == "help")
        return icon(n, [](GameSkinPainter& p) { disc(p), questionMark(p, kWhite); });
    if (n == "catchTutorial")
        return icon(n, [](GameSkinPainter& p) {
            disc(p);
            p.circle(24, 42, 9, kWhite);
            p.ellipse(24, 38, 9, 5, kRed);
            // The shaft ends at (46, 20), inside the head that points up and to the right, so the
            // two read as one arrow.
            p.line(32, 34, 46, 20, 4, kCyan);
            head(p, 50, 16, 0.7f, -0.7f, 9, kCyan);
        });
    if (n == "heartLife") return icon(n, [](GameSkinPainter& p) { heart(p, 32, 30, 1.4f, kRed); });
    if (n == "goldStar")
        return icon(n, [](GameSkinPainter& p) {
            // The larger dark star goes first; what the gold star leaves uncovered becomes the
            // outline.
            p.star(32, 34, 29, 12, Color::FromBytes(190, 130, 20));
            p.star(32, 34, 24, 10, kGold);
        });
    if (n == "waterWalk")
        return icon(n, [](GameSkinPainter& p) {
            disc(p);
            for (float y : {24.0f, 34.0f, 44.0f}) {
                std::vector<Vector2> wave;
                // Thirteen points from x = 14 to 50. The phase grows by one radian per point, so a
                // row shows almost two full waves, each 3 texels up and down.
                for (int i = 0; i <= 12; ++i) wave.push_back({14 + i * 3.0f, y + 3 * std::sin(i * 1.0f)});
                p.polyline(wave, 3.5f, kCyan);
            }
        });
    if (n == "sticker")
        return icon(n, [](GameSkinPainter& p) {
            p.circle(32, 32, 28, kWhite);
            p.star(32, 33, 21, 9, kPurple);
        });
    if (n == "spiritForm")
        return icon(n, [](GameSkinPainter& p) {
            // The discs get smaller and more opaque, and each lies over the one before, so the
            // glow brightens towards a solid white centre.
            p.circle(32, 32, 28, Color(0.35f, 0.8f, 1, 0.35f));
            p.circle(32, 32, 19, Color(0.6f, 0.9f, 1, 0.7f));
            p.circle(32, 32, 10, kWhite);
        });
    if (n == "alpha")
        return icon(n, [](GameSkinPainter& p) {
            p.polygon({{8, 48}, {8, 18}, {21, 32}, {32, 12}, {43, 32}, {56, 18}, {56, 48}}, kGold);
            p.roundRect(8, 46, 56, 54, 2, Color::FromBytes(200, 150, 30));
        });
    if (n == "levelUp")
        return icon(n, [](GameSkinPainter& p) {
            disc(p, kGreen, kWhite);
            p.line(32, 48, 32, 28, 8, kWhite);
            // The head's base is at 12 + 16 = 28, exactly where the shaft ends. Move both
            // together.
            head(p, 32, 12, 0, -1, 16, kWhite);
        });
    if (n == "run")
        return icon(n, [](GameSkinPainter& p) {
            disc(p);
            p.roundRectOutline(16, 16, 34, 48, 2, 4, kWhite);
            p.line(30, 32, 46, 32, 5, kOrange);
            head(p, 54, 32, 1, 0, 10, kOrange);
        });
    if (n == "catchReward")
        return icon(n, [](GameSkinPainter& p) {
            p.roundRect(10, 26, 54, 56, 4, kPurple);
            p.roundRect(6, 18, 58, 28, 3, Color::FromBytes(200, 150, 255));
            p.line(32, 18, 32, 56, 6, kGold);
            p.ring(25, 13, 6, 3, kGold);
            p.ring(39, 13, 6, 3, kGold);
        });
    if (n == "camBG0" || n == "camBG1")
        return icon(n, [n](GameSkinPainter& p) {
            // One drawing serves both states, so the camera keeps its shape and place when the
            // picture is swapped. Only the colours change, and the off state adds a red stroke at
            // the end, over everything else.
            bool on = n == "camBG1";
            disc(p, kInk, on ? kGreen : kEdge);
            Color c = on ? kWhite : Color(0.7f, 0.72f, 0.76f, 1);
            p.roundRect(14, 22, 50, 46, 5, c);
            p.roundRect(24, 17, 38, 24, 2, c);
            p.circle(32, 34, 8, kInk);
            p.circle(32, 34, 4.5f, on ? kGreen : c);
            if (!on) p.line(14, 50, 50, 16, 4, kRed);
        });
    // Not an error: styles such as "blank", the faders, the outlines and the plain bars have no
    // drawing and rely on this result.
    return nullptr;
}

}  // namespace

// The lock is held while painting, so two threads asking for the same name get one texture,
// painted once. make must not call back into this method, since the mutex cannot be locked twice
// by one thread. The texture is shared by all the skins that use the name, so changing it changes
// them all.
std::shared_ptr<Texture2D> GameSkinArt::For(const std::string& styleName) {
    static std::mutex m;
    // Allocated once and not deleted, so the map is not torn down at program exit while other
    // static objects may still use it.
    static auto* cache = new std::map<std::string, std::shared_ptr<Texture2D>>();
    std::lock_guard<std::mutex> lock(m);
    auto it = cache->find(styleName);
    if (it != cache->end()) return it->second;
    auto t = make(styleName);
    // A null result is stored too, so a name without a drawing runs through the comparisons only
    // once.
    cache->emplace(styleName, t);
    return t;
}

void GameSkinArt::Apply(GUIStyle& style) {
    auto t = For(style.name);
    // Leaves the style untouched, so the flat colour chosen for it stays visible.
    if (!t) return;
    style.normal.background = t;
    // Without this the flat colour chosen earlier would remain set beside the picture, whose
    // corners and surroundings are transparent. Only the normal state is changed.
    style.normal.backgroundColor = Color::clear();
}
