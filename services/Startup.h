#pragma once
// The start scene's controller: greets the player, shows the rules (and loads the save), runs the
// server check, shows its outcome and the news, offers offline play when the server cannot be
// reached, then loads the next scene. Pages: 1 greeting, 3 rules, 4 server check, 5 news, 6 leave,
// 10 offline offer. Drawn on the virtual 480 x 320 screen scaled by heightScale.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class GameObject;
class GUISkin;
class SaveLoad;
class Scores;
class VCSIP;

class Startup : public Behaviour {
  public:
    std::shared_ptr<GUISkin> skin;
    float widthScale = 1;
    float heightScale = 1;
    bool waited = true;  // input gate: false for a moment after each press
    std::string text = "Loading..";
    bool shownTerms = false;
    bool waitedLongTime = false;
    bool startedVCSIP = false;
    ObjectRef<VCSIP> vcsip;
    ObjectRef<SaveLoad> sl;
    int page = 1;
    int pageMax = 6;
    ObjectRef<GameObject> adm;
    ObjectRef<Scores> scores;
    std::vector<ObjectRef<GameObject>> soundObjs;  // [0] the click of every page button

    static constexpr const char* kRules =
        "- No cheating or glitch abuse\n- Do not edit game files\n\nThe game has strict terms\nBreaking "
        "these may result in a ban from all the Developers games.";
    static constexpr const char* kOffline =
        "play offline?\n\n- restricted map area\n- no events or news\n- decreased spawns\n - gps "
        "limited\n- highscores and bot pvp disabled";

    void Start() override;
    virtual void setVolume();
    virtual Routine Wait(float time);
    void Update() override;
    void OnGUI() override;
    virtual void setText();
    virtual void eventTypeSet(int status);

    // The scene page 6 opens, from what the save holds.
    static std::string NextScene();
    // The credit line and the maker's site (deployment settings); defines them when missing.
    static void DefineSettings();
    static std::string CreditText();
    static std::string WebsiteAddress();

  private:
    void playClick();
    // The page's arrow, right of the page box; true when pressed.
    bool arrowButton() const;
};
