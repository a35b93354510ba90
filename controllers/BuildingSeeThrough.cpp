/*
 * Each frame, finds which buildings cut the lines from the camera to the watched animals and
 * passes them to their merged object to be drawn see-through. LateUpdate collects the points that
 * must stay visible, passes over objects whose world box misses the region of the lines, and runs
 * the exact footprint test on the rest. The object list and the boxes are kept between frames, as
 * both cost more to build than to check.
 */
#include "controllers/BuildingSeeThrough.h"

#include <algorithm>
#include <cmath>
#include "controllers/Brain.h"
#include "creatures/EnemyMapAI.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Affine.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "map/models/BuildingFootprints.h"

using Kartovel::Models::BuildingFootprints;

namespace {
constexpr float kFindEvery = 0.5f;
}

// Builds a new list from the tagged objects but moves known entries across, so their cached boxes
// survive. Objects that are gone or have lost their tag drop out.
void BuildingSeeThrough::findBuildings() {
    std::vector<Found> found;
    for (GameObject* b : GameObject::FindGameObjectsWithTag("Buildings"))
        if (auto* f = b->GetComponent<BuildingFootprints>()) {
            auto kept = std::find_if(buildings_.begin(), buildings_.end(),
                                     [f](const Found& x) { return x.footprints.get() == f; });
            if (kept != buildings_.end()) {
                found.push_back(std::move(*kept));
            } else {
                found.emplace_back();
                found.back().footprints = ObjectRef<BuildingFootprints>(f);
            }
        }
    buildings_ = std::move(found);
    foundAt_ = Time::time;
}

// Needs a live footprints reference, which LateUpdate checks first. Null means there is no mesh to
// measure, and the caller then goes straight to the exact test.
const Bounds* BuildingSeeThrough::worldBox(Found& found) {
    BuildingFootprints* f = found.footprints.get();
    const auto* filter = f->GetComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->sharedMesh.get() : nullptr;
    if (!mesh) return nullptr;
    const Transform* t = f->transform();
    if (found.known && found.meshVersion == mesh->version() && found.pose.unchanged(t)) return &found.world;
    // Every footprint corner and height is a vertex of the mesh, so its box holds them all.
    const Bounds local = mesh->bounds();
    const Affine m = Affine::Of(t);
    const Vector3 h = local.extents;
    // Absolute matrix entries give the box around the turned box. Half sizes (4, 3, 1) turned 90
    // degrees about y become (1, 3, 4).
    const Vector3 e{std::fabs(m.c0.x) * h.x + std::fabs(m.c1.x) * h.y + std::fabs(m.c2.x) * h.z,
                    std::fabs(m.c0.y) * h.x + std::fabs(m.c1.y) * h.y + std::fabs(m.c2.y) * h.z,
                    std::fabs(m.c0.z) * h.x + std::fabs(m.c1.z) * h.y + std::fabs(m.c2.z) * h.z};
    found.world = Bounds(m.point(local.center), e * 2.0f);
    // Room for the rounding of the local points the exact test works on.
    found.world.Expand(1e-3f * (found.world.extents.magnitude() + found.world.center.magnitude()) + 1e-2f);
    found.meshVersion = mesh->version();
    found.pose.remember(t);
    found.known = true;
    return &found.world;
}

void BuildingSeeThrough::LateUpdate() {
    if (foundAt_ < 0 || Time::time - foundAt_ >= kFindEvery) findBuildings();

    std::vector<Vector3> feet;
    for (auto& t : targets)
        if (GameObject* g = t.get(); g && g->activeInHierarchy()) feet.push_back(g->transform()->position());
    // The opponent is measured from feet[0], so there must be at least one active target before it
    // is looked at.
    if (Brain* b = brain.get(); b && !feet.empty())
        if (EnemyMapAI* enemy = b->enemyMapAI.get())
            if (GameObject* g = enemy->gameObject(); g->activeInHierarchy()) {
                const Vector3 at = g->transform()->position();
                if ((at - feet[0]).magnitude() <= opponentRange) feet.push_back(at);
            }

    const Vector3 eye = transform()->position();
    const Vector3 side = transform()->right() * halfWidth;
    // Six points for each animal, two heights by three sideways offsets, so a building that hides
    // just part of it is noticed too.
    std::vector<Vector3> ends;
    for (const Vector3& f : feet)
        for (float h : {lowHeight, highHeight})
            for (float s : {-1.0f, 0.0f, 1.0f}) ends.push_back(f + Vector3(0, h, 0) + side * s);

    // Nothing moves while the buildings are looked at.
    const PoseScope reading;
    // A box around the camera and all end points also holds every line between them, so an object
    // whose box misses it cannot be crossed.
    Bounds sight(eye, Vector3{});
    for (const Vector3& e : ends) sight.Encapsulate(e);

    std::vector<BuildingFootprints::Segment> local;
    for (Found& found : buildings_) {
        BuildingFootprints* f = found.footprints.get();
        if (!f) continue;
        const bool active = f->gameObject()->activeInHierarchy();
        const Bounds* box = active ? worldBox(found) : nullptr;
        if (!active || (box && !box->Intersects(sight))) {
            // The empty set clears what an earlier frame made see-through; skipping the call would
            // leave those buildings that way.
            f->SetSeeThrough({});
            continue;
        }
        const Transform* t = f->transform();
        // The lines are moved into the object's local space, where the footprints are, instead of
        // moving every footprint into the world.
        const Vector3 from = t->InverseTransformPoint(eye);
        local.clear();
        for (const Vector3& e : ends) local.push_back({from, t->InverseTransformPoint(e)});
        f->SetSeeThrough(f->CrossedBy(local));
    }
}
