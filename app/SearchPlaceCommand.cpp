#include "app/SearchPlaceCommand.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "map/helpers/Search/SearchPlace.h"

using Kartovel::Helpers::Search::SearchPlace;
using Kartovel::Helpers::Search::StructSearchData;

int RunSearchPlace(const std::string& text) {
    if (text.empty()) {
        std::fprintf(stderr, "fenwisp: --search-place needs a place name\n");
        return 2;
    }
    GameObject* tool = GameObject::Create("SearchPlace");
    auto* search = tool->AddComponent<SearchPlace>();
    search->DataStructure = std::make_shared<StructSearchData>();
    search->namePlace = text;
    search->SearchPlaces();

    // The reply is handed over by the engine loop; run it in real time until it has come (the HTTP
    // client's time-outs bound the wait).
    auto last = std::chrono::steady_clock::now();
    while (search->Searching()) {
        if (MainThread::pending() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto now = std::chrono::steady_clock::now();
        Engine::instance().tick(std::chrono::duration<double>(now - last).count());
        last = now;
    }

    if (search->namePlaceСache != text) {
        std::fprintf(stderr, "fenwisp: place search for \"%s\" failed: %s\n", Debug::Printable(text).c_str(),
                     Debug::Printable(search->LastError()).c_str());
        return 1;
    }
    const auto& found = search->DataStructure->dataChache;
    if (found.empty()) {
        std::printf("No places found for \"%s\".\n", Debug::Printable(text).c_str());
        return 0;
    }
    // Labels come from the service: a control character in one must not reach the terminal.
    for (const auto& match : found)
        std::printf("%s\tlatitude %.6f\tlongitude %.6f\n", Debug::Printable(match.label).c_str(),
                    match.coordinates.y, match.coordinates.x);
    return 0;
}
