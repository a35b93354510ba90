/*
 * Checks that renderers hand out private copies of their materials, that a material's named
 * parameters and its plain fields are two views of the same values, and that a renderer's bounds
 * follow its transform. The copy tests hinge on one rule: reading material() or materials()
 * replaces a foreign material in the slot with a copy the renderer owns, while reading the shared
 * accessors copies nothing. Edits to a copy therefore must not reach the original or another
 * renderer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace {

class RenderMaterialTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallEngineModules();
        Engine::reset();
        Debug::SetMuted(true);
        Debug::ClearCaptured();
    }
    // Builds a new material on each call, so pointer comparisons between the results are
    // meaningful.
    static std::shared_ptr<Material> mat(const std::string& name, Color c = Color::white()) {
        auto m = std::make_shared<Material>("Standard", name);
        m->color = c;
        return m;
    }
};

TEST_F(RenderMaterialTest, RendererMaterialIsItsOwnCopyOfTheSharedOne) {
    auto shared = mat("fur");
    shared->SetFloat("_Glossiness", 0.25f);
    auto* r1 = GameObject::Create("a")->AddComponent<MeshRenderer>();
    auto* r2 = GameObject::Create("b")->AddComponent<MeshRenderer>();
    r1->setSharedMaterial(shared);
    r2->setSharedMaterial(shared);

    // This read makes the copy and also puts it in r1's slot, which is why sharedMaterial()
    // returns own further down.
    auto own = r1->material();
    ASSERT_NE(own, nullptr);
    ASSERT_NE(own, shared);
    EXPECT_EQ(own->name, "fur (Instance)");
    EXPECT_EQ(own->GetFloat("_Glossiness"), 0.25f);  // a full copy
    own->color = Color::red();
    own->SetFloat("_Glossiness", 1);

    EXPECT_EQ(shared->color, Color::white());
    EXPECT_EQ(shared->GetFloat("_Glossiness"), 0.25f);
    EXPECT_EQ(r2->sharedMaterial(), shared);
    EXPECT_EQ(r1->sharedMaterial(), own);
    EXPECT_EQ(r1->material(), own);  // copied once, then reused
    EXPECT_TRUE(r1->ownsMaterial(own));
    EXPECT_FALSE(r2->ownsMaterial(own));

    // Another renderer given this copy as its shared material copies it again for itself.
    r2->setSharedMaterial(own);
    auto own2 = r2->material();
    EXPECT_NE(own2, own);
    EXPECT_EQ(own2->color, Color::red());

    // No slot: no material.
    auto* r3 = GameObject::Create("c")->AddComponent<MeshRenderer>();
    EXPECT_EQ(r3->material(), nullptr);
    EXPECT_TRUE(r3->materials().empty());
}

// The look switch of a model: assign the model's own list, take the renderer's copies, tint them,
// assign them back. The originals never change, and re-reading does not copy again.
TEST_F(RenderMaterialTest, SkinnedMaterialArraysTintOnlyTheRenderersCopies) {
    auto body = mat("body"), eyes = mat("eyes"), sticker = mat("sticker");
    std::vector<std::shared_ptr<Material>> orig{body, eyes};
    auto* skin = GameObject::Create("model")->AddComponent<SkinnedMeshRenderer>();
    auto* other = GameObject::Create("other")->AddComponent<SkinnedMeshRenderer>();
    // This renderer only ever goes through the shared accessors, so its slots must still hold the
    // originals at the end.
    other->setSharedMaterials(orig);

    std::vector<std::shared_ptr<Material>> withSticker = orig;
    withSticker.push_back(sticker);
    // Assigning does not copy. The copies appear with the materials() call that follows.
    skin->setMaterials(withSticker);
    auto cur = skin->materials();
    ASSERT_EQ(cur.size(), 3u);
    for (size_t i = 0; i < cur.size(); ++i) EXPECT_NE(cur[i], withSticker[i]);
    cur[0]->color = Color::green();
    cur[2]->color = Color::blue();
    // These materials already belong to skin, so handing them back must keep them as they are.
    // Copying again here would make a new set of materials at each look switch.
    skin->setMaterials(cur);

    auto again = skin->materials();
    // Vectors of shared_ptr compare by pointer, so this demands the same objects, not merely equal
    // ones.
    EXPECT_EQ(again, cur);
    EXPECT_EQ(again[0]->color, Color::green());
    EXPECT_EQ(body->color, Color::white());
    EXPECT_EQ(sticker->color, Color::white());
    EXPECT_EQ(other->sharedMaterials()[0], body);

    // Null slots stay null.
    skin->setMaterials({nullptr, body});
    auto mixed = skin->materials();
    EXPECT_EQ(mixed[0], nullptr);
    // The earlier copy of body is gone from the slots, and the original was assigned again, so it
    // is copied afresh.
    EXPECT_NE(mixed[1], body);
}

TEST_F(RenderMaterialTest, NamedParametersAndTheirBuiltInAliases) {
    Material m("Skybox/Panoramic", "sky");
    // _Color and _MainTex exist from the start because they stand for the color and mainTexture
    // fields. Other names exist once they are set, and reading one before that gives a default: 0
    // for a float, clear for a colour, null for a texture and (1, 1) for a texture scale.
    EXPECT_TRUE(m.HasProperty("_Color"));
    EXPECT_TRUE(m.HasProperty("_MainTex"));
    EXPECT_FALSE(m.HasProperty("_Rotation"));
    EXPECT_EQ(m.GetFloat("_Rotation"), 0.0f);
    m.SetFloat("_Rotation", -12.5f);
    EXPECT_TRUE(m.HasProperty("_Rotation"));
    EXPECT_EQ(m.GetFloat("_Rotation"), -12.5f);

    m.SetColor("_Color", Color::yellow());
    EXPECT_EQ(m.color, Color::yellow());
    m.color = Color::cyan();
    EXPECT_EQ(m.GetColor("_Color"), Color::cyan());
    EXPECT_EQ(m.GetColor("_Tint"), Color::clear());
    m.SetColor("_Tint", Color::red());
    EXPECT_EQ(m.GetColor("_Tint"), Color::red());

    auto tex = std::make_shared<Texture2D>(2, 2, "tiles");
    m.SetTexture("_MainTex", tex);
    EXPECT_EQ(m.mainTexture, tex);
    // Offset is written by name and read as a field, scale the other way round, so both directions
    // of the alias are covered.
    m.SetTextureOffset("_MainTex", {0.5f, 0.25f});
    m.mainTextureScale = {2, 3};
    EXPECT_EQ(m.mainTextureOffset, Vector2(0.5f, 0.25f));
    EXPECT_EQ(m.GetTextureScale("_MainTex"), Vector2(2, 3));
    EXPECT_EQ(m.GetTexture("_BumpMap"), nullptr);
    EXPECT_EQ(m.GetTextureScale("_BumpMap"), Vector2(1, 1));
}

TEST_F(RenderMaterialTest, RendererBoundsAreTheMeshBoxInTheWorld) {
    GameObject* go = GameObject::Create("box");
    auto mesh = std::make_shared<Mesh>("m");
    mesh->vertices = {{-1, 0, -1}, {1, 2, 1}};
    // The vertices were filled in directly, so Apply has to run for the mesh to take them into its
    // box.
    mesh->Apply();
    go->AddComponent<MeshFilter>()->sharedMesh = mesh;
    auto* r = go->AddComponent<MeshRenderer>();
    go->transform()->localPosition = {10, 0, 0};
    go->transform()->localScale = {2, 1, 1};
    // In x the mesh spans -1 to 1; scaling by 2 gives -2 to 2 and moving by 10 gives 8 to 12. y
    // and z keep the mesh's own range.
    Bounds b = r->bounds();
    EXPECT_EQ(b.min(), Vector3(8, 0, -1));
    EXPECT_EQ(b.max(), Vector3(12, 2, 1));
}

}  // namespace
