/*
 * Turns the active object tree into pixels, camera by camera. render() gathers renderers, text
 * meshes and directional lights once into items_ and lights_, then draws the cameras in depth
 * order from those lists. renderCamera() clears its area, culls whole meshes, transforms vertices,
 * builds screen triangles and passes them to Rasterizer, opaque before transparent, with text
 * last. The heavy steps run as pool jobs that write separate outputs, joined in scene order, so
 * the result does not depend on thread timing. The vertex arenas are shared by successive cameras,
 * so a renderer must draw one camera at a time.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RasterizerPool.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"

namespace {

// Work per pool job: small enough to spread a big mesh over the threads, large enough that taking
// a job costs little beside doing it.
constexpr int kVertexChunk = 8192;
constexpr int kTriangleChunk = 8192;
// World units per font unit of a text mesh at character size 1.
constexpr float kTextMeshUnit = 0.1f;
constexpr int kTextMeshDefaultSize = 13;
// A material's "_DepthOffset" draws it that many steps nearer the camera, so that coplanar surfaces
// (crossing road strips of two kinds) keep one order instead of taking turns pixel by pixel.
const std::string kDepthOffset = "_DepthOffset";
constexpr float kDepthStep = 2e-6f;
// The six plane bits that outcode() sets, 1 + 2 + 4 + 8 + 16 + 32. kNeedsClip is the next bit up,
// so both fit in one byte per vertex.
constexpr uint8_t kOutside = 63;
constexpr uint8_t kNeedsClip = 64;

// The light shared by all vertex and triangle jobs of one camera. It is filled before the jobs
// start and read without locks.
struct Lighting {
    bool lit = false;
    Color ambient;
    std::vector<std::pair<Vector3, Color>> directional;  // direction towards the light, colour × intensity
};

struct Fog {
    bool on = false;
    FogMode mode = FogMode::ExponentialSquared;
    float density = 0, start = 0, end = 1;
    Color color;
    // 1: no fog, 0: all fog.
    float factor(float dist) const {
        // With linear fog from 10 to 30, a distance of 15 gives (30 - 15) / 20 = 0.75. An end at
        // or before the start would divide by zero or run backwards, so it becomes a hard step at
        // the end distance.
        float f;
        switch (mode) {
            case FogMode::Linear:
                f = end > start ? (end - dist) / (end - start) : (dist < end ? 1.0f : 0.0f);
                break;
            case FogMode::Exponential:
                f = std::exp(-density * dist);
                break;
            default: {
                float d = density * dist;
                // Squared falloff: density 0.01 at distance 100 gives d = 1 and a factor of about
                // 0.37.
                f = std::exp(-d * d);
            }
        }
        // Linear fog leaves 0..1 before the start and past the end.
        return std::clamp(f, 0.0f, 1.0f);
    }
};

// Matches case-sensitive substrings anywhere in the shader name, so "UI/Default" and
// "Sprites/Default" both count as unlit.
bool unlitShader(const std::string& s) {
    for (const char* k : {"Unlit", "GUI", "Sprites", "UI/", "Skybox", "Particles"})
        if (s.find(k) != std::string::npos) return true;
    return false;
}
// A subset of the unlit names: "Unlit" and "Skybox" shaders still have their back faces culled.
bool twoSidedShader(const std::string& s) {
    for (const char* k : {"GUI", "Sprites", "UI/", "Particles"})
        if (s.find(k) != std::string::npos) return true;
    return false;
}

// Rows of the cofactor matrix of the upper 3x3: it takes normals to world space (up to scale), and its
// sign follows the determinant, which says whether the transform mirrors.
struct NormalMatrix {
    Vector3 r0, r1, r2;
    float det = 1;
    // Cross products of the columns give the cofactors without a division, so a flattened
    // transform (determinant 0) still works. With scale (2, 1, 1) they are (1, 2, 2) on the
    // diagonal, and normal (1, 1, 0) goes to (1, 2, 0), still perpendicular to the stretched
    // surface.
    explicit NormalMatrix(const Matrix4x4& m) {
        Vector3 c0{m(0, 0), m(1, 0), m(2, 0)}, c1{m(0, 1), m(1, 1), m(2, 1)}, c2{m(0, 2), m(1, 2), m(2, 2)};
        Vector3 x = Vector3::Cross(c1, c2), y = Vector3::Cross(c2, c0), z = Vector3::Cross(c0, c1);
        det = Vector3::Dot(c0, x);
        // cof(M) = [x y z] as columns; world normal = cof * n.
        r0 = {x.x, y.x, z.x};
        r1 = {x.y, y.y, z.y};
        r2 = {x.z, y.z, z.z};
    }
    Vector3 apply(Vector3 n) const {
        Vector3 v{Vector3::Dot(r0, n), Vector3::Dot(r1, n), Vector3::Dot(r2, n)};
        // The cofactor matrix is the inverse transpose times the determinant, so a mirroring
        // transform turns normals inside out. With scale (-1, 1, 1), up comes out as (0, -1, 0)
        // and this restores it.
        if (det < 0) v = v * -1.0f;
        float len = v.magnitude();
        // A zero normal or a collapsed transform has no direction to normalize; up stands in, so
        // no NaN reaches the colours.
        return len > 1e-12f ? v * (1.0f / len) : Vector3::up();
    }
};

// Ambient plus a cosine term per light facing the surface; n and the directions must be unit
// length. The sum may pass 1, and shadeColor clamps it after fog.
Color lightFor(const Lighting& l, Vector3 n) {
    Color c = l.ambient;
    for (auto& [dir, col] : l.directional) {
        float d = Vector3::Dot(n, dir);
        if (d > 0) {
            c.r += col.r * d;
            c.g += col.g * d;
            c.b += col.b * d;
        }
    }
    return c;
}

// Copies the global settings once per camera, so that the jobs read one constant value.
Fog currentFog() {
    Fog f;
    f.on = RenderSettings::fog;
    f.mode = RenderSettings::fogMode;
    f.density = RenderSettings::fogDensity;
    f.start = RenderSettings::fogStartDistance;
    f.end = RenderSettings::fogEndDistance;
    f.color = RenderSettings::fogColor;
    return f;
}

// The sky is one flat colour: the skybox material's tint, or its main colour without that
// property, or the camera's background when no skybox is set.
Color skyColor(const Camera& cam) {
    const auto& sky = RenderSettings::skybox;
    if (!sky) return cam.backgroundColor;
    return sky->HasProperty("_Tint") ? sky->GetColor("_Tint") : sky->color;
}

// Tests the clip-space planes before the divide by w. Each test is a linear half-space, so it also
// holds for points behind the camera, where dividing would flip the signs.
int outcode(Vector4 v) {
    int c = 0;
    if (v.x < -v.w) c |= 1;
    if (v.x > v.w) c |= 2;
    if (v.y < -v.w) c |= 4;
    if (v.y > v.w) c |= 8;
    if (v.z < -v.w) c |= 16;
    if (v.z > v.w) c |= 32;
    return c;
}

// Rejects a box only when all eight corners lie outside one same plane. Corner codes 1, 1 and 3
// share bit 1, while 1 and 2 share nothing, so a box spanning the view is kept. A box near a
// corner of the view may pass without being visible, which costs time but loses no geometry.
bool boundsVisible(const Bounds& b, const Matrix4x4& mvp) {
    Vector3 mn = b.min(), mx = b.max();
    int all = 63;
    for (int i = 0; i < 8; ++i) {
        Vector3 p{(i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z};
        all &= outcode(mvp * Vector4{p.x, p.y, p.z, 1});
        if (!all) return true;
    }
    return all == 0;
}

// Clears rows in bands over the pool: a full-screen clear is a good share of a frame.
void clearInBands(RasterizerPool& pool, RenderTarget& target, int x0, int y0, int x1, int y1, Color c,
                  bool colour, bool depth) {
    constexpr int kRows = 32;
    // Rounded up: 70 rows make (70 + 31) / 32 = 3 bands of 32, 32 and 6 rows. The bands share no
    // row, so the threads never write the same pixel.
    int bands = (y1 - y0 + kRows - 1) / kRows;
    pool.run(bands, [&](int b) {
        int from = y0 + b * kRows;
        target.clearRect(x0, from, x1, std::min(y1, from + kRows), c, colour, depth);
    });
}

// Removes the b, i, color and size tags, opening or closing, and keeps the text between them:
// "<color=red>Hi</color>" becomes "Hi". Other angle brackets, as in "a < b" or "<x>", are copied
// as they are.
std::string stripRichText(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        if (s[i] == '<') {
            size_t close = s.find('>', i);
            if (close != std::string::npos) {
                std::string tag = s.substr(i + 1, close - i - 1);
                if (!tag.empty() && tag[0] == '/') tag = tag.substr(1);
                // Without an '=' find() gives npos and the whole tag is the head.
                std::string head = tag.substr(0, tag.find('='));
                if (head == "b" || head == "i" || head == "color" || head == "size") {
                    i = close + 1;
                    continue;
                }
            }
        }
        out += s[i++];
    }
    return out;
}

}  // namespace

// One mesh to be drawn by one camera, with a slot per material. The pointers at the end are
// borrowed from the renderer's arenas and hold until an arena grows or the next camera reuses it.
struct SceneRenderer::Draw {
    struct Slot {
        Color albedo;
        bool unlit = false;
        bool transparent = false;
        int queue = 2000;
        CullMode cull = CullMode::Back;
        float depthOffset = 0;  // subtracted from the slot's depths
        int indexStart = 0, indexCount = 0;
    };
    std::shared_ptr<Mesh> mesh;
    Matrix4x4 mvp, mv;
    Matrix4x4 model;
    bool mirrored = false;
    bool faceLit = false;  // no normals: lit per triangle
    float distance = 0;
    long order = 0;
    std::vector<Slot> slots;
    // Per vertex, in the renderer's frame buffers (grown, never shrunk, so frames do not refill them):
    int vertexCount = 0;
    ClipVertex* clip = nullptr;      // colour: the light (r, g, b) and the fog factor (a)
    ScreenVertex* screen = nullptr;  // where Project() placed the vertex
    uint8_t* code = nullptr;         // outside which planes (kOutside bits), kNeedsClip
    Vector3* world = nullptr;        // world positions, for faceLit meshes
};

// The pool is held by reference and must outlive the renderer.
SceneRenderer::SceneRenderer() : pool_(RasterizerPool::shared()) {}
SceneRenderer::SceneRenderer(RasterizerPool& pool) : pool_(pool) {}

Matrix4x4 SceneRenderer::LocalToWorld(const Transform* t) {
    Matrix4x4 m = Matrix4x4::identity();
    // Walks up to the root, putting each parent's matrix on the left, so a child C under P gives P
    // * C. A null transform gives identity.
    for (; t; t = t->parent()) m = Matrix4x4::TRS(t->localPosition, t->localRotation, t->localScale) * m;
    return m;
}

void SceneRenderer::render(RenderTarget& target) {
    stats_ = Stats{};
    std::vector<Camera*> cams = Camera::allCameras();
    // Lower depths draw first, so higher ones land on top; equal depths keep the order of
    // allCameras().
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // Black where no camera clears; skipped when the first camera clears the whole screen anyway.
    bool covered = !cams.empty() &&
                   (cams[0]->clearFlags == CameraClearFlags::Skybox ||
                    cams[0]->clearFlags == CameraClearFlags::SolidColor) &&
                   cams[0]->rect.x <= 0 && cams[0]->rect.y <= 0 && cams[0]->rect.xMax() >= 1 &&
                   cams[0]->rect.yMax() >= 1;
    if (!covered)
        clearInBands(pool_, target, 0, 0, target.width(), target.height(), Color::black(), true, true);
    gatherScene();
    for (Camera* c : cams) renderCamera(*c, target);
    // items_ holds raw object pointers and references to meshes, so it is emptied as soon as the
    // cameras are done; the next frame gathers afresh.
    gathered_ = false;
    items_.clear();
}

namespace {

// What a component is to the renderer, found once per component type (by its type_info address).
enum Kind { kOther, kRenderer, kMeshRenderer, kText, kLight, kFilter };

// Saves repeating the chain of dynamic casts for each component. The map is not locked, so an
// instance must stay with one thread.
class KindCache {
  public:
    int of(const Component& c) {
        const void* key = &typeid(c);
        auto it = kinds_.find(key);
        if (it != kinds_.end()) return it->second;
        // The exact type test comes first: a class derived from MeshRenderer falls through to
        // kRenderer, so that its own renderMesh() is asked for the mesh.
        int kind = typeid(c) == typeid(MeshRenderer)     ? kMeshRenderer
                   : dynamic_cast<const Renderer*>(&c)   ? kRenderer
                   : dynamic_cast<const TextMesh*>(&c)   ? kText
                   : dynamic_cast<const Light*>(&c)      ? kLight
                   : dynamic_cast<const MeshFilter*>(&c) ? kFilter
                                                         : kOther;
        kinds_.emplace(key, kind);
        return kind;
    }

  private:
    std::unordered_map<const void*, int> kinds_;
};

// A piece of the scene gathered on one thread: an object's own components only, or its whole subtree.
struct GatherTask {
    GameObject* object;
    Matrix4x4 parentWorld;
    bool ownOnly;
};

}  // namespace

// Adds one object's components to out in component order, without checking whether the object is
// active; the callers have done that. kindCache must be the calling thread's KindCache.
void SceneRenderer::gatherOwn(GameObject* go, const Matrix4x4& world, void* kindCache, GatherOut& out) {
    KindCache& kinds = *static_cast<KindCache*>(kindCache);
    MeshFilter* filter = nullptr;
    // Remembers that the search was made even if it found nothing, so several renderers on one
    // object search once.
    bool filterLooked = false;
    for (auto& comp : go->components()) {
        switch (kinds.of(*comp)) {
            case kMeshRenderer: {
                // As MeshRenderer::renderMesh: the object's first mesh filter.
                if (!filterLooked) {
                    for (auto& other : go->components())
                        if (kinds.of(*other) == kFilter) {
                            filter = static_cast<MeshFilter*>(other.get());
                            break;
                        }
                    filterLooked = true;
                }
                // The mesh counts as known even when it is null: renderCamera then skips the item
                // instead of asking renderMesh() for the same answer.
                out.items.push_back({go, static_cast<Renderer*>(comp.get()), nullptr,
                                     filter ? filter->sharedMesh : nullptr, true, world});
                break;
            }
            case kRenderer:
                out.items.push_back({go, static_cast<Renderer*>(comp.get()), nullptr, nullptr, false, world});
                break;
            case kText:
                out.items.push_back({go, nullptr, static_cast<TextMesh*>(comp.get()), nullptr, false, world});
                break;
            case kLight: {
                auto* light = static_cast<Light*>(comp.get());
                if (light->enabled && light->type == LightType::Directional) {
                    // A light shines along its forward axis, while the shading needs the direction
                    // from the surface back to the light.
                    Vector3 toLight = (go->transform()->forward() * -1.0f).normalized();
                    out.lights.push_back({toLight, light->color * light->intensity});
                }
                break;
            }
            default:
                break;
        }
    }
}

void SceneRenderer::gatherTree(GameObject* go, const Matrix4x4& parentWorld, void* kindCache,
                               GatherOut& out) {
    // An inactive or dying object takes its whole subtree out of the frame.
    if (!go->activeSelf() || go->destroyPending()) return;
    const Transform* t = go->transform();
    // The parent's matrix is handed down, so each object costs one product instead of a walk up to
    // the root as in LocalToWorld().
    Matrix4x4 world = parentWorld * Matrix4x4::TRS(t->localPosition, t->localRotation, t->localScale);
    gatherOwn(go, world, kindCache, out);
    for (Transform* child : t->children()) gatherTree(child->gameObject(), world, kindCache, out);
}

void SceneRenderer::gatherScene() {
    items_.clear();  // keeps its room from the last frame
    lights_.clear();
    // The top levels are split into one piece per child (the map, its tiles, their features), so that
    // the pieces spread over the threads; the pieces keep hierarchy order.
    std::vector<GatherTask> tasks;
    std::function<void(GameObject*, const Matrix4x4&, int)> split = [&](GameObject* go,
                                                                        const Matrix4x4& parent, int depth) {
        if (!go->activeSelf() || go->destroyPending()) return;
        const auto& children = go->transform()->children();
        // Levels 0 to 2 are split where there are at least two children; anything else becomes one
        // subtree piece. A root with three childless children gives four pieces: the root's own
        // components, then one per child.
        if (depth >= 3 || children.size() < 2) {
            tasks.push_back({go, parent, false});
            return;
        }
        // Pushed before the children, so that the task list runs parent first, as gatherTree()
        // does within a piece.
        tasks.push_back({go, parent, true});
        const Transform* t = go->transform();
        Matrix4x4 world = parent * Matrix4x4::TRS(t->localPosition, t->localRotation, t->localScale);
        for (Transform* child : children) split(child->gameObject(), world, depth + 1);
    };
    const Matrix4x4 identity = Matrix4x4::identity();
    for (auto& o : Engine::instance().objects())
        if (!o->transform()->parent()) split(o.get(), identity, 0);
    // Never shrinks, so the lists inside keep their room between frames. It must be sized before
    // the run, since the jobs hold references to its elements.
    gatherOut_.resize(std::max(gatherOut_.size(), tasks.size()));
    pool_.run(static_cast<int>(tasks.size()), [&](int i) {
        GatherOut& out = gatherOut_[i];
        out.items.clear();
        out.lights.clear();
        // Per thread, kept across frames: component types do not change.
        thread_local KindCache kinds;
        const GatherTask& task = tasks[i];
        if (task.ownOnly) {
            const Transform* t = task.object->transform();
            gatherOwn(task.object,
                      task.parentWorld * Matrix4x4::TRS(t->localPosition, t->localRotation, t->localScale),
                      &kinds, out);
        } else {
            gatherTree(task.object, task.parentWorld, &kinds, out);
        }
    });
    // Joined in task order, whichever thread finished first. Scene order decides ties between
    // draws later, so a changing order here would make images flicker.
    for (size_t i = 0; i < tasks.size(); ++i) {
        for (auto& item : gatherOut_[i].items) items_.push_back(std::move(item));
        for (auto& l : gatherOut_[i].lights) lights_.push_back(l);
        gatherOut_[i].items.clear();
    }
    gathered_ = true;
}

void SceneRenderer::renderCamera(Camera& cam, RenderTarget& target) {
    if (!gathered_) gatherScene();
    ++stats_.cameras;
    const int W = target.width(), H = target.height();
    Rect pr = cam.pixelRect();
    RasterViewport vp;
    vp.x = pr.x;
    // The camera's rectangle counts up from the bottom and the image counts down from the top:
    // with H = 600, a rectangle at y = 0 of height 300 starts at row 300.
    vp.y = static_cast<float>(H) - (pr.y + pr.height);
    vp.width = static_cast<float>(cam.pixelWidth());
    vp.height = static_cast<float>(cam.pixelHeight());
    // The clip bounds are cut to the image, while vp.x, vp.y and the size stay uncut. A camera
    // partly off the image therefore keeps its projection and loses just the hidden pixels.
    vp.clipX0 = std::clamp(static_cast<int>(std::lround(vp.x)), 0, W);
    vp.clipY0 = std::clamp(static_cast<int>(std::lround(vp.y)), 0, H);
    vp.clipX1 = std::clamp(static_cast<int>(std::lround(vp.x + vp.width)), 0, W);
    vp.clipY1 = std::clamp(static_cast<int>(std::lround(vp.y + vp.height)), 0, H);
    if (vp.clipX0 >= vp.clipX1 || vp.clipY0 >= vp.clipY1) return;

    switch (cam.clearFlags) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor: {
            Color c = cam.clearFlags == CameraClearFlags::Skybox ? skyColor(cam) : cam.backgroundColor;
            // The image stays opaque whatever alpha the sky or background colour has.
            c.a = 1;
            clearInBands(pool_, target, vp.clipX0, vp.clipY0, vp.clipX1, vp.clipY1, c, true, true);
            break;
        }
        case CameraClearFlags::Depth:
            // Colour writing is off here, so the colour passed is not used.
            clearInBands(pool_, target, vp.clipX0, vp.clipY0, vp.clipX1, vp.clipY1, Color(), false, true);
            break;
        case CameraClearFlags::Nothing:
            break;
    }

    const Matrix4x4 view = cam.worldToCameraMatrix();
    const Matrix4x4 proj = cam.projectionMatrix();
    const Matrix4x4 viewProj = proj * view;
    const Vector3 eye = cam.transform()->position();
    Lighting lights;
    lights.ambient = RenderSettings::ambientLight * RenderSettings::ambientIntensity;
    lights.directional = lights_;
    // With no directional light, the slots below are all treated as unlit and show their plain
    // colour, without even the ambient term.
    lights.lit = !lights.directional.empty();
    const Fog fog = currentFog();
    const auto defaultMaterial = Primitives::DefaultMaterial();

    // Gather.
    std::vector<std::unique_ptr<Draw>> draws;
    std::vector<const SceneItem*> texts;
    long order = 0;
    for (const SceneItem& item : items_) {
        GameObject* go = item.object;
        // The mask keeps the shift within 0..31, so layer 33 tests bit 1.
        if (!(cam.cullingMask & (1 << (go->layer & 31)))) continue;
        {
            if (item.text) {
                if (!item.text->text.empty()) texts.push_back(&item);
                continue;
            }
            Renderer* r = item.renderer;
            if (!r || !r->enabled || r->shadowCastingMode == ShadowCastingMode::ShadowsOnly) continue;
            std::shared_ptr<Mesh> mesh = item.meshKnown ? item.mesh : r->renderMesh();
            if (!mesh || mesh->vertices.empty() || mesh->triangles.empty()) continue;
            const auto& mats = r->sharedMaterials();
            if (mats.empty()) continue;
            const Matrix4x4& model = item.world;
            Matrix4x4 mvp = viewProj * model;
            // The mesh's box is in local space, so the full mvp takes its corners straight to clip
            // space, before any vertex work is spent on the mesh.
            if (!boundsVisible(mesh->bounds(), mvp)) continue;
            auto d = std::make_unique<Draw>();
            d->mesh = mesh;
            d->model = model;
            d->mvp = mvp;
            d->mv = view * model;
            d->mirrored = NormalMatrix(model).det < 0;
            // Per-vertex lighting indexes normals by vertex number, so the two counts must match
            // exactly; otherwise the mesh is lit by face normals.
            d->faceLit = mesh->normals.size() != mesh->vertices.size();
            d->order = order++;
            Vector3 centre = model.MultiplyPoint3x4(mesh->bounds().center);
            // Measured to the centre of the box; it orders transparent meshes as a whole, not
            // their triangles.
            d->distance = (centre - eye).magnitude();
            const int subCount = mesh->subMeshCount();
            const int indexTotal = static_cast<int>(mesh->triangles.size());
            for (size_t s = 0; s < mats.size(); ++s) {
                const Material& m = mats[s] ? *mats[s] : *defaultMaterial;
                Draw::Slot slot;
                // Material s draws submesh s, and surplus materials draw the last one again: three
                // materials on two submeshes use 0, 1, 1. A mesh without submeshes is drawn whole
                // for each material.
                int sub = std::min(static_cast<int>(s), subCount - 1);
                if (mesh->subMeshes.empty()) {
                    slot.indexStart = 0;
                    slot.indexCount = indexTotal;
                } else {
                    // Keeps the range inside the index list: start 90 and count 30 in a list of
                    // 100 becomes count 10. The clamped start must come first because the count's
                    // limit depends on it.
                    slot.indexStart = std::clamp(mesh->subMeshes[sub].indexStart, 0, indexTotal);
                    slot.indexCount =
                        std::clamp(mesh->subMeshes[sub].indexCount, 0, indexTotal - slot.indexStart);
                }
                slot.albedo = m.color;
                slot.unlit = !lights.lit || unlitShader(m.shader);
                slot.transparent = m.color.a < 0.999f || m.renderQueue >= 2500;
                // A negative queue means the material sets none: an alpha of 0.5 then gives 3000,
                // an opaque colour 2000.
                slot.queue = m.renderQueue >= 0 ? m.renderQueue : (slot.transparent ? 3000 : 2000);
                slot.cull = twoSidedShader(m.shader) ? CullMode::Off : CullMode::Back;
                slot.depthOffset = m.GetFloat(kDepthOffset) * kDepthStep;
                // Mirroring reverses the winding on the screen, so the outer faces look like back
                // faces and the test is swapped.
                if (d->mirrored && slot.cull == CullMode::Back) slot.cull = CullMode::Front;
                if (slot.indexCount >= 3) d->slots.push_back(slot);
            }
            if (d->slots.empty()) continue;
            ++stats_.renderers;
            for (auto& s : d->slots) stats_.trianglesSubmitted += s.indexCount / 3;
            draws.push_back(std::move(d));
        }
    }

    // Vertices: clip position, light and fog factor.
    struct VJob {
        Draw* d;
        int from, to;
    };
    std::vector<VJob> vjobs;
    size_t total = 0, totalWorld = 0;
    for (auto& d : draws) {
        d->vertexCount = d->mesh->vertexCount();
        total += d->vertexCount;
        if (d->faceLit) totalWorld += d->vertexCount;
    }
    // All growth happens before any pointer is taken, because resize() may move the data. The
    // three arrays grow together, so one size check serves them all.
    if (clipArena_.size() < total) {
        clipArena_.resize(total);
        screenArena_.resize(total);
        codeArena_.resize(total);
    }
    if (worldArena_.size() < totalWorld) worldArena_.resize(totalWorld);
    size_t at = 0, atWorld = 0;
    for (auto& d : draws) {
        int n = d->vertexCount;
        // Each draw gets its own stretch of the arenas, and each job its own vertices within it,
        // so the jobs need no locks.
        d->clip = clipArena_.data() + at;
        d->screen = screenArena_.data() + at;
        d->code = codeArena_.data() + at;
        at += n;
        if (d->faceLit) {
            d->world = worldArena_.data() + atWorld;
            atWorld += n;
        }
        // A mesh of 20000 vertices gives the ranges 0..8192, 8192..16384 and 16384..20000, each
        // end exclusive.
        for (int i = 0; i < n; i += kVertexChunk)
            vjobs.push_back({d.get(), i, std::min(n, i + kVertexChunk)});
    }
    const bool perspective = !cam.orthographic;
    pool_.run(static_cast<int>(vjobs.size()), [&](int j) {
        const VJob& job = vjobs[j];
        Draw& d = *job.d;
        const Mesh& mesh = *d.mesh;
        NormalMatrix nm(d.model);
        bool anyLit = false;
        // Slots share the vertices, so light is computed when at least one slot wants it; unlit
        // slots ignore it in shadeColor.
        for (auto& s : d.slots) anyLit |= !s.unlit;
        for (int i = job.from; i < job.to; ++i) {
            const Vector3& p = mesh.vertices[i];
            Vector4 c = d.mvp * Vector4{p.x, p.y, p.z, 1};
            ClipVertex& v = d.clip[i];
            v.x = c.x;
            v.y = c.y;
            v.z = c.z;
            v.w = c.w;
            Color light{1, 1, 1, 1};
            if (anyLit && !d.faceLit) light = lightFor(lights, nm.apply(mesh.normals[i]));
            if (d.faceLit) d.world[i] = d.model.MultiplyPoint3x4(p);
            if (fog.on) {
                // In perspective, clip w is already the depth in front of the camera. In an
                // orthographic view w is constant, so the depth comes from view space, where the
                // camera looks along -z.
                float dist = perspective ? c.w : -d.mv.MultiplyPoint3x4(p).z;
                light.a = fog.factor(dist);
            } else {
                light.a = 1;
            }
            v.color = light;
            uint8_t code = static_cast<uint8_t>(outcode(c));
            // The clip vertex stays complete either way, because triangles with a flagged corner
            // go back to it in Rasterizer::setup().
            if (!Rasterizer::Project(v, vp, d.screen[i])) code |= kNeedsClip;
            d.code[i] = code;
        }
    });

    // Triangles: colour, culling, clipping, projection.
    struct TJob {
        Draw* d;
        int slot;
        int from, to;  // index positions
        std::vector<ScreenTriangle> out;
    };
    std::vector<TJob> tjobs;
    for (auto& d : draws)
        for (size_t s = 0; s < d->slots.size(); ++s) {
            const auto& slot = d->slots[s];
            // Drops a trailing partial triangle: 10 indices give 9. The step of three times
            // kTriangleChunk keeps each job starting on a triangle boundary.
            int end = slot.indexStart + slot.indexCount / 3 * 3;
            for (int i = slot.indexStart; i < end; i += kTriangleChunk * 3)
                tjobs.push_back({d.get(), static_cast<int>(s), i, std::min(end, i + kTriangleChunk * 3), {}});
        }
    pool_.run(static_cast<int>(tjobs.size()), [&](int j) {
        TJob& job = tjobs[j];
        Draw& d = *job.d;
        const Draw::Slot& slot = d.slots[job.slot];
        const auto& tri = d.mesh->triangles;
        const int n = d.vertexCount;
        const Color a = slot.albedo;
        // Fog blends in before the clamp, so very bright surfaces stay bright through it: red 0.8
        // under light 1.5 is 1.2, and half fogged towards 0.5 it is 0.85, where clamping first
        // would give 0.75.
        auto shadeColor = [&](Color light, float fogFactor) {
            float r = a.r, g = a.g, b = a.b;
            if (!slot.unlit) {
                r *= light.r;
                g *= light.g;
                b *= light.b;
            }
            if (fogFactor < 1) {
                r = fog.color.r + (r - fog.color.r) * fogFactor;
                g = fog.color.g + (g - fog.color.g) * fogFactor;
                b = fog.color.b + (b - fog.color.b) * fogFactor;
            }
            return Color(std::min(r, 1.0f), std::min(g, 1.0f), std::min(b, 1.0f), a.a);
        };
        // Room for half the job's triangles, a starting guess that the vector can outgrow.
        job.out.reserve((job.to - job.from) / 6);
        for (int i = job.from; i + 2 < job.to; i += 3) {
            int i0 = tri[i], i1 = tri[i + 1], i2 = tri[i + 2];
            // A bad index drops its triangle, since it would read outside this draw's part of the
            // arenas.
            if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= n || i1 >= n || i2 >= n) continue;
            const uint8_t k0 = d.code[i0], k1 = d.code[i1], k2 = d.code[i2];
            // All three corners lie beyond one same plane, so no part can be visible. Corners
            // beyond different planes may still span the view and go on.
            if (k0 & k1 & k2 & kOutside) continue;
            const bool projected = !((k0 | k1 | k2) & kNeedsClip);
            ScreenVertex s0, s1, s2;
            if (projected) {
                s0 = d.screen[i0], s1 = d.screen[i1], s2 = d.screen[i2];
                // Facing before colour: most of a far view is culled or too small to cover a pixel.
                int64_t area = Rasterizer::Area(s0, s1, s2);
                // Zero area covers nothing. With CullMode::Off both signs pass.
                if (area == 0 || (area < 0 && slot.cull == CullMode::Back) ||
                    (area > 0 && slot.cull == CullMode::Front))
                    continue;
                if (!Rasterizer::CoversPixel(s0, s1, s2, vp)) continue;
            }
            const ClipVertex &c0 = d.clip[i0], &c1 = d.clip[i1], &c2 = d.clip[i2];
            Color l0 = c0.color, l1 = c1.color, l2 = c2.color;
            if (d.faceLit) {
                Color light{1, 1, 1, 1};
                if (!slot.unlit) {
                    Vector3 nrm = Vector3::Cross(d.world[i1] - d.world[i0], d.world[i2] - d.world[i0]);
                    float len = nrm.magnitude();
                    light = lightFor(lights, len > 1e-12f ? nrm * (1.0f / len) : Vector3::up());
                }
                // This overwrites the alpha of l0 to l2 too, so the fog factor below is read from
                // the clip vertices, where it remains per corner.
                l0 = l1 = l2 = light;
            }
            Color col0 = shadeColor(l0, c0.color.a), col1 = shadeColor(l1, c1.color.a),
                  col2 = shadeColor(l2, c2.color.a);
            if (projected) {
                s0.color = col0, s1.color = col1, s2.color = col2;
                Rasterizer::SetupProjected(s0, s1, s2, vp, slot.cull, job.out);
            } else {
                // Works on copies: the arena vertices hold light rather than final colour, and
                // other triangles and jobs read them at the same time.
                ClipVertex v0 = c0, v1 = c1, v2 = c2;
                v0.color = col0, v1.color = col1, v2.color = col2;
                Rasterizer::setup(v0, v1, v2, vp, slot.cull, job.out);
            }
        }
        // Moving z0 shifts the whole depth plane and leaves its slopes alone, so the triangle
        // comes nearer without tilting.
        if (slot.depthOffset != 0)
            for (ScreenTriangle& t : job.out) t.z0 -= slot.depthOffset;
    });

    // Opaque in queue then scene order; transparent in queue order, farthest first.
    std::vector<TJob*> opaque, transparent;
    // Runs on the calling thread after the jobs are done, so the counter needs no lock. From here
    // on tjobs must not grow, as the lists hold pointers into it.
    for (auto& j : tjobs) {
        stats_.trianglesDrawn += static_cast<long>(j.out.size());
        if (j.out.empty()) continue;
        (j.d->slots[j.slot].transparent ? transparent : opaque).push_back(&j);
    }
    // The sort is stable and tjobs was built in scene order, so equal queues keep that order, and
    // with it the winner at equal depths stays the same each frame.
    std::stable_sort(opaque.begin(), opaque.end(), [](TJob* x, TJob* y) {
        return x->d->slots[x->slot].queue < y->d->slots[y->slot].queue;
    });
    std::stable_sort(transparent.begin(), transparent.end(), [](TJob* x, TJob* y) {
        int qx = x->d->slots[x->slot].queue, qy = y->d->slots[y->slot].queue;
        if (qx != qy) return qx < qy;
        // Jobs of one mesh have equal distances and stay in index order.
        return x->d->distance > y->d->distance;
    });
    std::vector<const std::vector<ScreenTriangle>*> batch;
    for (TJob* j : opaque) batch.push_back(&j->out);
    Rasterizer::draw(target, vp, batch, Rasterizer::DrawOptions{}, pool_);
    if (!transparent.empty()) {
        batch.clear();
        for (TJob* j : transparent) batch.push_back(&j->out);
        Rasterizer::DrawOptions blend;
        // Transparent triangles are still tested against the opaque depths but write none, so one
        // of them cannot hide another drawn after it.
        blend.depthWrite = false;
        blend.blend = true;
        Rasterizer::draw(target, vp, batch, blend, pool_);
    }

    // Text meshes: placed at their object, sized by distance, hidden behind nearer surfaces.
    const float tanHalf = std::tan(cam.fieldOfView * Mathf::Deg2Rad * 0.5f);
    for (const SceneItem* textItem : texts) {
        TextMesh* tm = textItem->text;
        Transform* t = tm->transform();
        Vector3 pos = textItem->world.MultiplyPoint3x4(Vector3::zero());
        Vector4 c = viewProj * Vector4{pos.x, pos.y, pos.z, 1};
        // At or behind the eye the division by w would blow up or mirror the position.
        if (c.w <= 1e-6f) continue;
        float depth = (c.z / c.w + 1) * 0.5f;
        if (depth < 0 || depth > 1) continue;
        float sx = vp.x + (c.x / c.w + 1) * 0.5f * vp.width;
        // Clip y points up and rows run down, hence 1 - y / w: y / w = 1 lands on the top row of
        // the viewport.
        float sy = vp.y + (1 - c.y / c.w) * 0.5f * vp.height;
        float scaleY = std::fabs(t->lossyScale().y);
        // A font size of 0 falls back to 13, so at character size 1 and scale 1 the text is 13 *
        // 0.1 = 1.3 world units high.
        float worldSize = tm->characterSize * (tm->fontSize > 0 ? tm->fontSize : kTextMeshDefaultSize) *
                          kTextMeshUnit * scaleY;
        // Pixels per world unit at the text's depth: a 600-pixel view with a 90 degree field of
        // view at w = 10 gives 600 / (2 * 10 * 1) = 30, so text 1.3 units high is 39 pixels.
        float perUnit =
            perspective ? vp.height / (2 * c.w * tanHalf) : vp.height / (2 * cam.orthographicSize);
        int px = static_cast<int>(std::lround(worldSize * perUnit));
        // Text under 4 pixels is skipped, and the cap at 300 bounds the glyph size when the camera
        // comes very close.
        if (px < 4) continue;
        px = std::min(px, 300);
        Font::DrawOptions opt;
        opt.clip = Rect(static_cast<float>(vp.clipX0), static_cast<float>(vp.clipY0),
                        static_cast<float>(vp.clipX1 - vp.clipX0), static_cast<float>(vp.clipY1 - vp.clipY0));
        // Pulled slightly nearer, so that text lying on a surface is not hidden by it.
        opt.depth = depth - 1e-4f;
        std::string text = tm->richText ? stripRichText(tm->text) : tm->text;
        Font::Regular().drawText(target, Rect(sx, sy, 0, 0), text, px, tm->color, tm->anchor, false, opt);
        ++stats_.textMeshes;
    }
}
