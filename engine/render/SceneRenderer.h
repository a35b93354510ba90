#pragma once
// Draws what the scene holds through each enabled camera, in increasing camera depth: the camera's
// clear (sky colour, background colour or nothing), every active renderer's mesh on the camera's
// layers with its material colours (lit by the scene's directional lights, unlit shaders and scenes
// without a directional light flat), fog, then the text meshes. Opaque materials first, in scene
// order; materials with alpha below 1 after them, farthest first, blended. A material's float
// "_DepthOffset" pulls its surfaces that many small depth steps toward the camera (a polygon offset:
// of two coplanar surfaces the one with the larger offset shows).
#include <memory>
#include <utility>
#include <vector>

#include "engine/math/Color.h"

#include "engine/math/Matrix4x4.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RenderTarget.h"

class Camera;
class Component;
class GameObject;
class Mesh;
class Renderer;
class TextMesh;
class Transform;
class RasterizerPool;

class SceneRenderer {
  public:
    struct Stats {
        int cameras = 0;
        int renderers = 0;            // renderers whose bounds reached a camera's view
        long trianglesSubmitted = 0;  // triangles of those renderers
        long trianglesDrawn = 0;      // screen triangles that reached the rasterizer after culling
        int textMeshes = 0;
    };

    SceneRenderer();
    explicit SceneRenderer(RasterizerPool& pool);

    // Every camera; the target should have the screen's size.
    void render(RenderTarget& target);
    void renderCamera(Camera& camera, RenderTarget& target);
    const Stats& stats() const { return stats_; }

    // Local to world of a transform (parents' scale and rotation included, so skewed children work).
    static Matrix4x4 LocalToWorld(const Transform* t);

  private:
    struct Draw;
    struct SceneItem {
        GameObject* object;
        Renderer* renderer;
        TextMesh* text;
        std::shared_ptr<Mesh> mesh;  // a mesh renderer's mesh, read in the same pass
        bool meshKnown;
        Matrix4x4 world;
    };
    struct GatherOut {
        std::vector<SceneItem> items;
        std::vector<std::pair<Vector3, Color>> lights;
    };
    // Active objects' renderers, text meshes and directional lights with their world matrices, in
    // hierarchy order, gathered over the pool.
    void gatherScene();
    static void gatherOwn(GameObject* go, const Matrix4x4& world, void* kindCache, GatherOut& out);
    static void gatherTree(GameObject* go, const Matrix4x4& parentWorld, void* kindCache, GatherOut& out);

    RasterizerPool& pool_;
    Stats stats_;
    std::vector<GatherOut> gatherOut_;
    std::vector<ClipVertex> clipArena_;
    std::vector<ScreenVertex> screenArena_;
    std::vector<uint8_t> codeArena_;
    std::vector<Vector3> worldArena_;
    std::vector<SceneItem> items_;
    std::vector<std::pair<Vector3, Color>> lights_;  // towards the light, colour × intensity
    bool gathered_ = false;
};
