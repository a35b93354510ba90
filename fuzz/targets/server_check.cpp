// The check script's reply, as the start scene takes it: parsed, applied to the game state, and the
// pages that show it drawn.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/GameWorld.h"
#include "services/ServerCheckReply.h"
#include "services/Startup.h"
#include "services/VCSIP.h"

FUZZ_TARGET(server_check) {
    Fuzz::GameWorld world(1);
    const std::string text = Fuzz::Text(data, size);
    const auto reply = ServerCheckReply::Parse(text);
    if (reply) {
        FUZZ_CHECK(reply->fields.size() >= static_cast<size_t>(ServerCheckReply::kMinFields));
        FUZZ_CHECK(ServerCheckReply::Split(text).size() == reply->fields.size());
    }

    GameObject* go = GameObject::Create("Startup");
    Startup* su = go->AddComponent<Startup>();
    VCSIP* check = go->AddComponent<VCSIP>();
    su->vcsip = check;
    check->su = su;
    FUZZ_CHECK(check->applyReply(text) == reply.has_value());
    for (int page : {4, 5}) {
        su->page = page;
        su->setText();
        Engine::instance().tick(0.02);
    }
}
