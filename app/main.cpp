#include <cstdio>

#include "engine/core/Engine.h"

int main() {
    Engine::instance().tick(0.02);
    std::printf("fenwisp: engine ran one frame\n");
    return 0;
}
