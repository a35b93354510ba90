#pragma once
// The collider of a Terrain: a mesh collider over the terrain's mesh, set by Terrain::Rebuild().
#include "engine/physics/MeshCollider.h"

class TerrainCollider : public MeshCollider {};
