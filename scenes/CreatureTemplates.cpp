/*
 * Builds the templates that fill a new map tile: scenery, pickups and the spawner that chooses
 * among them. Each builder makes its materials once and returns a Prefab holding a function;
 * objects come into being only when that function runs, and the copies share the captured
 * materials. Pickups start from one common root and then hand one of their parts to its
 * TouchExtras. The spawner's template gathers the pools of the other builders, so it is the one
 * entry that needs them all.
 */
#include "scenes/CreatureTemplates.h"

#include <memory>
#include <string>

#include "controllers/TouchExtras.h"
#include "creatures/SpawnMapEnemy.h"
#include "creatures/SpawnMapParts.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

namespace {

std::shared_ptr<Material> material(const std::string& name, Color c) {
    auto m = std::make_shared<Material>("Standard", name);
    m->color = c;
    return m;
}

// A drawn part without a collider: rays pass through decoration.
GameObject* shape(const std::string& name, PrimitiveType type, const std::shared_ptr<Material>& m,
                  Transform* parent, Vector3 at, Vector3 scale) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddComponent<MeshFilter>()->sharedMesh = Primitives::CreateMesh(type);
    o->AddComponent<MeshRenderer>()->setSharedMaterial(m);
    o->transform()->localPosition = at;
    o->transform()->localScale = scale;
    return o;
}

// A pickup root: tag "Touch", its TouchExtras, and a box the tap ray finds.
GameObject* pickupRoot(const std::string& name, Vector3 boxCentre, Vector3 boxSize) {
    GameObject* root = GameObject::Create(name);
    root->tag = "Touch";
    // The box, the tag and the TouchExtras sit on the same object, so what a ray hits is also what
    // carries the pickup's data. The drawn parts added later have no collider that could be hit in
    // its place.
    auto* box = root->AddComponent<BoxCollider>();
    box->center = boxCentre;
    box->size = boxSize;
    root->AddComponent<TouchExtras>();
    return root;
}

// The offset at stands the shape on the ground. A cube is 1 high, so it is raised by half its y
// scale (the crate: 0.25 for 0.5); a cylinder is 2 high, so it is raised by its full y scale (the
// cone: 0.3 for 0.3). Change the two values together.
Prefab decoration(const std::string& name, PrimitiveType type, Color c, Vector3 at, Vector3 scale) {
    auto m = material(name, c);
    // Captured by value, because the function outlives this call and references to the parameters
    // would dangle. Copying m copies only the pointer, so the material stays shared.
    return Prefab{name, [=] {
                      GameObject* root = GameObject::Create(name);
                      shape("mesh", type, m, root->transform(), at, scale);
                      return root;
                  }};
}

// The stem reaches 0.6 and the leaves begin at 0.75 - 0.175 = 0.575, so the two overlap and no gap
// shows. The tap box is slightly wider than the leaves and runs from the ground to height 1.
Prefab medicinePlant(const std::string& name, Color leaves) {
    auto stem = material(name + " stem", Color::FromBytes(70, 120, 40));
    auto top = material(name + " leaves", leaves);
    return Prefab{name, [=] {
                      GameObject* root = pickupRoot(name, Vector3(0, 0.5f, 0), Vector3(0.8f, 1, 0.8f));
                      shape("stem", PrimitiveType::Cylinder, stem, root->transform(), Vector3(0, 0.3f, 0),
                            Vector3(0.12f, 0.3f, 0.12f));
                      shape("leaves", PrimitiveType::Sphere, top, root->transform(), Vector3(0, 0.75f, 0),
                            Vector3(0.7f, 0.35f, 0.7f));
                      return root;
                  }};
}

Prefab radarDish(const std::string& name) {
    auto mast = material(name + " mast", Color::FromBytes(150, 150, 160));
    auto dish = material(name + " dish", Color::FromBytes(210, 215, 230));
    return Prefab{name, [=] {
                      GameObject* root = pickupRoot(name, Vector3(0, 0.9f, 0), Vector3(1, 1.8f, 1));
                      shape("mast", PrimitiveType::Cylinder, mast, root->transform(), Vector3(0, 0.6f, 0),
                            Vector3(0.15f, 0.6f, 0.15f));
                      // The head turns once the dish is taken.
                      GameObject* head = GameObject::Create("head", root->transform());
                      // The pivot for the turn, just above the mast's top at 1.2. The dish sits
                      // 0.2 in front of it, so turning the head carries the dish round the mast.
                      head->transform()->localPosition = Vector3(0, 1.3f, 0);
                      shape("dish", PrimitiveType::Sphere, dish, head->transform(), Vector3(0, 0.1f, 0.2f),
                            Vector3(0.9f, 0.9f, 0.2f));
                      // pickupRoot has already added the TouchExtras, so it is looked up here, not
                      // added again. It gets the head and not the dish mesh, which would turn
                      // about its own centre.
                      root->GetComponent<TouchExtras>()->obj1 = head;
                      return root;
                  }};
}

Prefab totem(const std::string& name) {
    auto wood = material(name + " wood", Color::FromBytes(150, 100, 60));
    auto eye = material(name + " eye", Color::FromBytes(120, 220, 255));
    return Prefab{name, [=] {
                      GameObject* root = pickupRoot(name, Vector3(0, 0.9f, 0), Vector3(0.8f, 1.8f, 0.8f));
                      shape("pole", PrimitiveType::Cube, wood, root->transform(), Vector3(0, 0.8f, 0),
                            Vector3(0.5f, 1.6f, 0.5f));
                      // Hidden until the totem is taken.
                      GameObject* glow = shape("eye", PrimitiveType::Sphere, eye, root->transform(),
                                               Vector3(0, 1.9f, 0), Vector3(0.5f, 0.5f, 0.5f));
                      // Only this child is switched off; the root stays active and can be tapped.
                      // The pointer stored next is how the TouchExtras reaches the hidden part.
                      glow->SetActive(false);
                      root->GetComponent<TouchExtras>()->obj1 = glow;
                      return root;
                  }};
}

// Has two separate volumes: the box on the root, 0.5 high, takes taps, and a trigger sphere on a
// child notices who walks in.
Prefab spiritPool(const std::string& name) {
    auto water = material(name + " water", Color::FromBytes(90, 170, 255));
    auto glowColour = material(name + " glow", Color(0.7f, 0.9f, 1, 0.7f));
    return Prefab{name, [=] {
                      GameObject* root = pickupRoot(name, Vector3(0, 0.25f, 0), Vector3(1.6f, 0.5f, 1.6f));
                      shape("pool", PrimitiveType::Cylinder, water, root->transform(), Vector3(0, 0.02f, 0),
                            Vector3(1.8f, 0.02f, 1.8f));
                      GameObject* glow = shape("glow", PrimitiveType::Sphere, glowColour, root->transform(),
                                               Vector3(0, 0.6f, 0), Vector3(0.6f, 0.6f, 0.6f));
                      // Unlike the totem's eye, this part starts visible.
                      root->GetComponent<TouchExtras>()->obj1 = glow;
                      // The pool itself: out of the rays' way, so taps and spawn probes go past it.
                      GameObject* pond = GameObject::Create("TriggerPond", root->transform());
                      // A layer belongs to a whole object, so the trigger needs a child of its
                      // own. On the root, this layer would take the tap box out of the rays' way
                      // too.
                      pond->layer = 2;
                      auto* volume = pond->AddComponent<SphereCollider>();
                      volume->isTrigger = true;
                      // Wider than the drawn water, whose radius is 1.8 / 2 = 0.9, so the trigger
                      // starts about 0.3 before its edge.
                      volume->radius = 1.2f;
                      return root;
                  }};
}

}  // namespace

std::vector<Prefab> CreatureTemplates::RoadPieces() {
    return {decoration("Road Cone", PrimitiveType::Cylinder, Color::FromBytes(255, 120, 20),
                       Vector3(0, 0.3f, 0), Vector3(0.25f, 0.3f, 0.25f)),
            decoration("Road Crate", PrimitiveType::Cube, Color::FromBytes(160, 120, 70),
                       Vector3(0, 0.25f, 0), Vector3(0.5f, 0.5f, 0.5f))};
}

std::vector<Prefab> CreatureTemplates::LandPieces() {
    return {decoration("Land Rock", PrimitiveType::Sphere, Color::FromBytes(130, 130, 125),
                       Vector3(0, 0.2f, 0), Vector3(0.8f, 0.4f, 0.6f)),
            decoration("Land Bush", PrimitiveType::Sphere, Color::FromBytes(60, 140, 60),
                       Vector3(0, 0.35f, 0), Vector3(0.9f, 0.7f, 0.9f)),
            decoration("Land Stump", PrimitiveType::Cylinder, Color::FromBytes(110, 80, 50),
                       Vector3(0, 0.2f, 0), Vector3(0.4f, 0.2f, 0.4f))};
}

std::vector<Prefab> CreatureTemplates::MedicinePlants() {
    return {medicinePlant("1 Medicine Herb", Color::FromBytes(120, 220, 90)),
            medicinePlant("2 Medicine Flower", Color::FromBytes(240, 120, 200))};
}

std::vector<Prefab> CreatureTemplates::InsightPickups() {
    return {radarDish("2 Insight Radar"), totem("3 Insight Totem")};
}

std::vector<Prefab> CreatureTemplates::EnergyPickups() {
    return {spiritPool("1 Energy Spirit Pool")};
}

// The pools are built here, once per call, and not once per tile: spawners made from one template
// draw on the same materials, while a second call to this method makes a new set.
Prefab CreatureTemplates::MapSpawner() {
    auto roads = RoadPieces();
    auto land = LandPieces();
    auto medicine = MedicinePlants();
    auto insight = InsightPickups();
    auto energy = EnergyPickups();
    return Prefab{"Map Spawner", [=] {
                      GameObject* spawner = GameObject::Create("Map Spawner");
                      spawner->AddComponent<SpawnMapEnemy>();
                      auto* parts = spawner->AddComponent<SpawnMapParts>();
                      // The captured pools are const inside the function, so the assignments below
                      // copy them and each spawner holds lists of its own.
                      parts->roadsToUse = roads;
                      parts->landToUse = land;
                      parts->medicineToUse = medicine;
                      parts->insightToUse = insight;
                      parts->energyToUse = energy;
                      return spawner;
                  }};
}
