/*
 * Builds one prefab template per species from simple shapes, coloured by a table and named, sized
 * and animated from the species' AnimalStats row. Templates creates the meshes and materials once,
 * and each template's build function captures them, so the animals it spawns share them. A build
 * assembles the body, head, height anchor and animation clips under one root and hands the first
 * three to the root's PlayerModel. Species numbers start at 1, both in the colour lookups and in
 * the returned list.
 */
#include "scenes/AnimalModels.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "creatures/AnimalStats.h"
#include "creatures/PlayerModel.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animation.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace {

// Colours as bytes from 0 to 255. Rows of the table stand in species order, row n - 1 for species
// n, so a new species needs its row at the matching place; a row missing at the end would compile
// and come out black.
struct Look {
    unsigned char coat[3];
    unsigned char markings[3];
};

// clang-format off
constexpr Look kLooks[AnimalStats::kSpeciesCount] = {
    {{140, 140, 150}, {200, 200, 190}},  // Elephant
    {{150, 120, 140}, {220, 170, 180}},  // Hippo
    {{120, 115, 110}, {170, 165, 155}},  // Rhino
    {{240, 240, 240}, {20, 20, 20}},     // Zebra
    {{210, 160, 80}, {140, 80, 30}},     // Lion
    {{220, 175, 100}, {245, 225, 180}},  // Lioness
    {{70, 100, 50}, {160, 170, 90}},     // Croc
    {{250, 245, 235}, {220, 40, 30}},    // Chicken
    {{250, 250, 250}, {30, 30, 30}},     // Cow
    {{200, 190, 170}, {110, 90, 70}},    // Goat
    {{245, 180, 180}, {230, 140, 150}},  // Pig
    {{240, 235, 220}, {60, 55, 50}},     // Sheep
    {{190, 170, 150}, {250, 250, 250}},  // Rabbit
    {{220, 110, 40}, {250, 250, 250}},   // Fox
    {{100, 75, 55}, {60, 45, 35}},       // Boar
    {{130, 130, 135}, {210, 210, 215}},  // Wolf
    {{150, 100, 60}, {230, 210, 180}},   // Stag
    {{100, 65, 40}, {60, 40, 25}},       // Bear
    {{245, 245, 245}, {25, 25, 25}},     // Panda
    {{170, 150, 60}, {60, 50, 30}},      // Cobra
    {{230, 210, 180}, {150, 110, 80}},   // Bulldog
    {{150, 80, 40}, {90, 45, 20}},       // Dachshund
    {{190, 180, 170}, {240, 235, 230}},  // Greyhound
    {{40, 30, 25}, {170, 100, 50}},      // Doberman
    {{250, 250, 250}, {20, 20, 20}},     // Dalmatian
    {{170, 120, 60}, {40, 30, 25}},      // GermanShepherd
    {{160, 165, 175}, {250, 250, 250}},  // Husky
    {{230, 200, 140}, {200, 160, 100}},  // Labrador
    {{60, 50, 45}, {120, 100, 80}},      // Buffalo
    {{230, 180, 90}, {40, 30, 20}},      // Cheetah
    {{210, 170, 110}, {180, 140, 90}},   // Camel
    {{200, 150, 90}, {250, 245, 235}},   // Gazelle
    {{235, 190, 110}, {140, 90, 40}},    // Giraffe
    {{50, 50, 55}, {120, 120, 125}},     // Gorilla
    {{170, 140, 100}, {70, 55, 40}},     // Hyena
    {{225, 175, 80}, {50, 35, 20}},      // Leopard
    {{30, 30, 35}, {80, 80, 90}},        // Crow
    {{120, 90, 60}, {30, 110, 60}},      // Duck
    {{110, 75, 45}, {250, 250, 250}},    // Eagle
    {{150, 120, 85}, {230, 210, 170}},   // Owl
    {{140, 145, 160}, {90, 140, 120}},   // Pigeon
    {{245, 245, 245}, {150, 155, 165}},  // Seagull
    {{150, 110, 70}, {210, 190, 160}},   // Sparrow
    {{110, 130, 70}, {200, 180, 90}},    // Raptor
    {{90, 100, 60}, {160, 150, 110}},    // Tyrannosaurus
    {{130, 110, 80}, {90, 70, 50}},      // Ankylosaurus
    {{160, 70, 50}, {220, 190, 150}},    // Carnotaurus
    {{100, 110, 90}, {200, 90, 60}},     // Spinosaurus
    {{160, 30, 40}, {240, 190, 60}},     // Dragon
};
// clang-format on

Color fromBytes(const unsigned char c[3]) {
    return Color::FromBytes(c[0], c[1], c[2]);
}

// Body scale by species size (1 small to 3 large).
float scaleOf(int size) {
    // Sizes outside 1 to 3 fall to the nearest end: 0 gives 0.5 and 4 gives 1.5.
    return size <= 1 ? 0.5f : (size == 2 ? 0.9f : 1.5f);
}

// The body: a capsule along y (the model lies it along z, local +z turning down) in three sub-meshes,
// the material slots the looks address: 0 the coat, 1 the markings on the belly, 2 a sticker patch
// standing just off the back, drawn only when the spirit look adds the sticker slot.
std::shared_ptr<Mesh> bodyMesh() {
    auto m = Primitives::CapsuleMesh();
    m->name = "Body";
    std::vector<int> coat, markings, patch;
    // Testing t + 2 against the size keeps all three reads inside the list and also copes with an
    // empty one, where size() - 2 would wrap around.
    for (size_t t = 0; t + 2 < m->triangles.size(); t += 3) {
        const int a = m->triangles[t], b = m->triangles[t + 1], c = m->triangles[t + 2];
        // A triangle goes whole to one side by the mean z of its corners: 0.1, 0.3 and 0.3 average
        // 0.23 and join the markings, while 0, 0.2 and 0.3 average 0.17 and stay coat.
        const float z = (m->vertices[a].z + m->vertices[b].z + m->vertices[c].z) / 3;
        std::vector<int>& part = z > 0.2f ? markings : coat;
        part.insert(part.end(), {a, b, c});
    }
    // A strip of the cylinder wall, a little outside it, around the direction -z (the back).
    constexpr int kAcross = 6, kAlong = 3;
    // The strip spans 0.6 radians to each side of the back and 0.6 units along the body. Its
    // larger radius keeps it from flickering against the coat underneath.
    constexpr float kRadius = 0.51f, kHalfAngle = 0.6f, kHalfLength = 0.3f;
    // Read before the strip's vertices are appended, so that its indices start right after the
    // capsule's own.
    const int base = m->vertexCount();
    for (int i = 0; i <= kAlong; ++i)
        for (int j = 0; j <= kAcross; ++j) {
            // Runs from -0.6 at j = 0 through 0 at j = 3, where out is (0, 0, -1), to 0.6 at j =
            // 6.
            const float a = -kHalfAngle + 2 * kHalfAngle * static_cast<float>(j) / kAcross;
            const Vector3 out(std::sin(a), 0, -std::cos(a));
            const float y = -kHalfLength + 2 * kHalfLength * static_cast<float>(i) / kAlong;
            m->vertices.push_back(out * kRadius + Vector3(0, y, 0));
            // out has length 1, since its parts are a sine and a cosine of one angle, and serves
            // as the normal unchanged. Position, normal and uv are appended together so that the
            // three lists stay in step.
            m->normals.push_back(out);
            m->uv.push_back({static_cast<float>(j) / kAcross, static_cast<float>(i) / kAlong});
        }
    for (int i = 0; i < kAlong; ++i)
        for (int j = 0; j < kAcross; ++j) {
            // Rows are kAcross + 1 = 7 vertices long, so the first cell has the corners base, base
            // + 1, base + 7 and base + 8. Its two triangles share the edge from b to c.
            const int a = base + i * (kAcross + 1) + j, b = a + 1, c = a + kAcross + 1, d = c + 1;
            for (std::array<int, 3> tri : {std::array<int, 3>{a, b, c}, std::array<int, 3>{b, d, c}}) {
                // Wound to face outward, along Cross(b - a, c - a).
                const Vector3& p0 = m->vertices[tri[0]];
                const Vector3 f = Vector3::Cross(m->vertices[tri[1]] - p0, m->vertices[tri[2]] - p0);
                // For the first cell b - a points mainly to +x and c - a to +y, so the cross
                // product points into the body; the swap turns a, b, c into a, c, b.
                if (Vector3::Dot(f, m->normals[tri[0]]) < 0) std::swap(tri[1], tri[2]);
                patch.insert(patch.end(), tri.begin(), tri.end());
            }
        }
    m->SetSubMeshes({coat, markings, patch});
    m->Apply();
    return m;
}

// A drawn part without a collider: taps and rays go to the map, not to the animals' stand-in parts.
GameObject* part(const std::string& name, Transform* parent, std::shared_ptr<Mesh> mesh,
                 std::shared_ptr<Material> m) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
    o->AddComponent<MeshRenderer>()->setSharedMaterial(std::move(m));
    return o;
}

// Plain copies of what a template needs from the stats row, so the build function does not depend
// on the row staying alive.
struct Species {
    std::string name;
    int size = 2;
    std::string clips[4];  // idle, run, death, attack
};

}  // namespace

// Species 1 reads row 0; 0, negative numbers and numbers past the last species give grey instead
// of reading outside the table.
Color AnimalModels::CoatColour(int species) {
    return species >= 1 && species <= AnimalStats::kSpeciesCount ? fromBytes(kLooks[species - 1].coat)
                                                                 : Color::grey();
}

Color AnimalModels::MarkingsColour(int species) {
    return species >= 1 && species <= AnimalStats::kSpeciesCount ? fromBytes(kLooks[species - 1].markings)
                                                                 : Color::grey();
}

std::vector<Prefab> AnimalModels::Templates() {
    auto body = bodyMesh();
    auto head = Primitives::SphereMesh();
    // One slot more than there are species, so that a species number is its own index; slot 0
    // stays a default Prefab with no build function set here.
    std::vector<Prefab> out(AnimalStats::kSpeciesCount + 1);
    for (int n = 1; n <= AnimalStats::kSpeciesCount; ++n) {
        Species s;
        {
            AnimalStats row;
            row.setupAnimal(n);
            s.name = row.animalString;
            s.size = row.size;
            s.clips[0] = row.idleAni;
            s.clips[1] = row.runAni;
            s.clips[2] = row.deathAni;
            s.clips[3] = row.attackAni;
        }
        // Made once per species, outside the build function: changing the colour of this material
        // changes every animal that still uses it.
        auto coat = std::make_shared<Material>("Standard", s.name + " coat");
        coat->color = CoatColour(n);
        auto markings = std::make_shared<Material>("Standard", s.name + " markings");
        markings->color = MarkingsColour(n);

        out[n].name = s.name;
        // Everything is captured by value because the function runs after this loop has moved on;
        // the shared pointers keep meshes and materials alive as long as the template exists.
        out[n].build = [s, coat, markings, body, head]() {
            // All offsets below scale with k. Size 2 gives 0.9, which puts the body centre at
            // height 0.54, the head at 0.9 and the anchor at 1.44.
            const float k = scaleOf(s.size);
            GameObject* root = GameObject::Create(s.name);
            auto* pm = root->AddComponent<PlayerModel>();

            GameObject* b = GameObject::Create("Body", root->transform());
            b->transform()->localPosition = Vector3(0, 0.6f * k, 0);
            // Turns the capsule's y axis forward, the markings side down and the patch side up.
            // The scale applies before the turn, so its y component sets the body's length.
            b->transform()->localRotation = Quaternion::Euler(90, 0, 0);
            b->transform()->localScale = Vector3(0.8f * k, k, 0.8f * k);
            auto* skin = b->AddComponent<SkinnedMeshRenderer>();
            skin->sharedMesh = body;
            // Two materials for three sub-meshes: the patch has no material of its own until a
            // third slot is added.
            skin->setSharedMaterials({coat, markings});
            pm->skinMesh = skin;

            // Attached to the root, not to the body, whose quarter turn and uneven scale would
            // otherwise distort it.
            GameObject* h = part("Head", root->transform(), head, markings);
            h->transform()->localPosition = Vector3(0, 1.0f * k, 1.0f * k);
            h->transform()->localScale = Vector3(0.6f * k, 0.6f * k, 0.6f * k);
            pm->headObj = h->transform();

            GameObject* anchor = GameObject::Create("HeightObj", root->transform());
            anchor->transform()->localPosition = Vector3(0, 1.6f * k, 0);
            pm->heightObj = anchor;

            auto* anim = root->AddComponent<Animation>();
            // Same order as s.clips: idle and run repeat, death holds its last pose, attack plays
            // once.
            const WrapMode wraps[4] = {WrapMode::Loop, WrapMode::Loop, WrapMode::ClampForever,
                                       WrapMode::Once};
            // Empty names are skipped, and a name used twice is added once with the wrap mode of
            // its first use: an attack sharing the run clip's name would loop.
            for (int c = 0; c < 4; ++c)
                if (!s.clips[c].empty() && !anim->GetState(s.clips[c]))
                    anim->AddClip(std::make_shared<AnimationClip>(s.clips[c], 1.0f, wraps[c]), s.clips[c]);
            if (AnimationState* idle = anim->GetState(s.clips[0])) anim->clip = idle->clip;
            return root;
        };
    }
    return out;
}
