#include "services/VCSIP.h"

#include "engine/core/Debug.h"
#include "engine/platform/Http.h"
#include "engine/platform/Settings.h"
#include "engine/platform/SystemInfo.h"
#include "services/ServerCheckReply.h"
#include "services/Startup.h"
#include "services/staticV.h"

// The settings are read once, here, so the server addresses must be defined before this object is
// built.
VCSIP::VCSIP()
    : url(Settings::Get("server.checkPrimary") + kScriptPath),
      urlBU(Settings::Get("server.checkBackup") + kScriptPath) {}

void VCSIP::setup() {
    game = kGameId;
    uid = SystemInfo::deviceUniqueIdentifier();
    deviceModel = SystemInfo::deviceModel();
    buid = staticV::buid;
    // An id with "000" anywhere in it, such as "a1000b", is sent as empty; staticV keeps it
    // unchanged.
    if (buid.empty() || buid.find("000") != std::string::npos) buid = "";
}

void VCSIP::socialSettingUp(std::string id) {
    if (!id.empty()) staticV::buid = id;
}

// State 0 is no outcome yet and 1 a failed request; apply sets 3 or 4.
bool VCSIP::awaitingReply() const {
    return doneVCSIP == 0 || doneVCSIP == 1 || text.find("Connecting") != std::string::npos;
}

void VCSIP::runOnStartup(Routine r) {
    if (Startup* s = su.get())
        s->StartCoroutine(std::move(r));
    else
        StartCoroutine(std::move(r));
}

Routine VCSIP::StartVCSIP() {
    // The routine runs on the start scene's object, which may outlive this component.
    ObjectRef<VCSIP> self(this);
    // Started without being awaited, so the waits below run alongside the request. A later attempt
    // does not cancel an earlier one, whose reply is still applied if it comes late.
    runOnStartup(getVCSIP(1));
    co_await WaitForSeconds(kRetrySeconds);
    if (!self) co_return;
    if (awaitingReply()) runOnStartup(getVCSIP(2));
    co_await WaitForSeconds(kRetrySeconds);
    if (!self) co_return;
    if (awaitingReply()) runOnStartup(getVCSIP(1));
    co_await WaitForSeconds(kRetrySeconds);
    if (!self) co_return;
    if (awaitingReply()) {
        Debug::Log("server check: no usable reply, offering offline play");
        staticV::playOffline = true;
        if (Startup* s = su.get()) {
            s->page = 10;
            s->setText();
        }
    }
}

Routine VCSIP::getVCSIP(int server) {
    ObjectRef<VCSIP> self(this);
    setup();
    if (server == 2) url = urlBU;
    HttpRequest request = Http::PostForm(
        url, {{"game", game}, {"deviceModel", deviceModel}, {"uniqueID", uid}, {"BuniqueID", buid}}, nullptr,
        static_cast<size_t>(Settings::GetInt("http.maxCheckReplyBytes")));
    text = kConnecting;
    co_await request;
    if (!self) co_return;
    if (!request.ok() || request.text().empty()) {
        // An earlier outcome stands; only the first failure is shown.
        if (doneVCSIP == 0) {
            doneVCSIP = 1;
            text = kError;
        }
        co_return;
    }
    applyReply(request.text());
}

bool VCSIP::applyReply(const std::string& replyText) {
    std::string why;
    std::optional<ServerCheckReply> reply = ServerCheckReply::Parse(replyText, &why);
    // doneVCSIP is left alone here, so after an unusable first reply the retries continue.
    if (!reply) {
        Debug::Log("server check: reply not usable, nothing taken from it: " + why);
        return false;
    }
    apply(*reply);
    return true;
}

void VCSIP::apply(const ServerCheckReply& reply) {
    vcsipArray = reply.fields;
    if (reply.version) staticV::remoteVersion = *reply.version;
    if (reply.news) serverNews_ = *reply.news;
    if (reply.eventType) staticV::eventType = *reply.eventType;
    // After the event kind, which decides where the setting goes.
    if (reply.eventSetting)
        if (Startup* s = su.get()) s->eventTypeSet(*reply.eventSetting);
    if (reply.enemyToSpawn) staticV::enemyToSpawn = *reply.enemyToSpawn;
    if (reply.partsToSpawn) staticV::partsToSpawn = *reply.partsToSpawn;

    // The placeholder is for the news page only; the game's news stays empty without server news.
    staticV::news = serverNews_;
    news = serverNews_.empty() ? std::string(kNoNews) : serverNews_;

    // Without a version in the reply, the remoteVersion already stored is compared. With this
    // version at 12, a remote 13 gives state 3, while 12 or 11 gives state 4.
    if (staticV::thisVersion < staticV::remoteVersion) {
        text = kOutOfDate;
        doneVCSIP = 3;
    } else if (staticV::thisVersion == staticV::remoteVersion) {
        text = kLatest;
        doneVCSIP = 4;
    } else {
        text = kNewer;
        doneVCSIP = 4;
    }
}
