/*
 * Walks the scene depth first and builds one text line per object. DumpScene() starts at the
 * objects without a parent, and dumpObject() recurses through the transforms, so children follow
 * their parent with two more spaces of indent.
 */
#include "engine/core/SceneDump.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/Engine.h"

std::string ComponentTypeName(const Component& c) {
    int status = 0;
    const char* mangled = typeid(c).name();
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter. If it fails, the
    // mangled name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

namespace {
void dumpObject(const GameObject* g, int depth, std::string& out) {
    Vector3 p = g->transform()->position();
    char pos[96];
    std::snprintf(pos, sizeof pos, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += g->name;
    out += " [tag=" + g->tag + (g->activeSelf() ? "" : ", inactive") + "] " + pos;
    bool first = true;
    for (auto& c : g->components()) {
        // The transform is left out because its position is already on the line.
        if (dynamic_cast<const Transform*>(c.get())) continue;
        out += first ? " : " : ", ";
        first = false;
        out += ComponentTypeName(*c);
        std::string d = c->describe();
        if (!d.empty()) out += "(" + d + ")";
    }
    out += '\n';
    for (Transform* ch : g->transform()->children()) dumpObject(ch->gameObject(), depth + 1, out);
}
}  // namespace

std::string DumpScene() {
    std::string out;
    // Null slots are skipped, and parented objects are left to the recursion.
    for (auto& o : Engine::instance().objects())
        if (o && !o->transform()->parent()) dumpObject(o.get(), 0, out);
    return out;
}
