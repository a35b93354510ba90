#pragma once
// The live object tree as indented text: one line per object with its name, tag, active flag, world
// position and components (with what each component's describe() adds, e.g. mesh sizes).
#include <string>

std::string DumpScene();
// Type name of a component without namespaces' noise, e.g. "TileManagerKel".
std::string ComponentTypeName(const class Component& c);
