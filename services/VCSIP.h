#pragma once
// The server check of the start scene: posts the game's identifier and the device identity to the
// maker's check script, reads back the server version, the news and the live event and spawn
// settings, and tells the start scene how it went through `doneVCSIP` and `text`. Three tries 3 s
// apart (primary host, then the backup host for good); 3 s after the third with no usable reply the
// game goes offline. The routines run on the start scene's object, which starts them.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class Startup;
struct ServerCheckReply;

class VCSIP : public Behaviour {
  public:
    VCSIP();

    std::string url;    // address of the next request; the backup's once the backup was used
    std::string urlBU;  // the backup address
    std::string game;
    int doneVCSIP = 0;  // 0 nothing yet, 1 a request failed, 3 this build is out of date, 4 latest or newer
    std::vector<std::string> vcsipArray;  // the last usable reply, split at "|"
    ObjectRef<Startup> su;
    std::string uid;
    std::string buid;
    std::string deviceModel;
    std::string news;
    std::string text = "Connecting..";
    std::string tempName;

    // The check script's path on both hosts.
    static constexpr const char* kScriptPath = "/gameScripts/checksKORU.php?";
    static constexpr const char* kGameId = "korua";
    static constexpr const char* kNoNews = "News and Events\n\nNone.";
    static constexpr const char* kOutOfDate = "Version : Out of date\n\nPlease update, check your store.";
    static constexpr const char* kLatest = "Version : Latest\n\nWelcome to Fenwisp! ^_^";
    static constexpr const char* kNewer = "Version : Newer\n\nWelcome to Fenwisp! ^_^";
    static constexpr const char* kConnecting = "Connecting....";
    static constexpr const char* kError = "Error\n\nCheck your connection\n\nRetrying..";
    static constexpr double kRetrySeconds = 3.0;

    // Fills the request fields from the platform and the saved secondary id.
    virtual void setup();
    // The whole check: started once, by the start scene, on its own object.
    virtual Routine StartVCSIP();
    // One request; server 2 switches to the backup address for the rest of the scene.
    virtual Routine getVCSIP(int server);
    virtual void socialSettingUp(std::string id);

    // No usable reply so far, or a request is still under way.
    bool awaitingReply() const;
    // Applies a reply's text as one request's outcome (false: not usable, nothing changed).
    bool applyReply(const std::string& replyText);

  private:
    void runOnStartup(Routine r);
    void apply(const ServerCheckReply& reply);

    std::string serverNews_;  // the news as the server sent it; "" until a reply brought some
};
