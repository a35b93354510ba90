#pragma once
// The high-score screen of the map scene (the controller's screen 6): downloads the table of the best
// players from the score script, shows it ten rows a page next to the player's own four skill levels,
// publishes the player's levels and alpha under a name, and offers to summon another player's alpha
// as a pvp bot for 5 spirit energy. Its routines run on the controller's object.
//
// The table comes from outside: rows that do not parse are dropped and every shown name has been
// through the name filter. The device id goes out with a submit and is never logged.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "services/HighScoreRow.h"

class Brain;
class Censor;
class GUISkin;

class Scores : public Behaviour {
  public:
    Scores();

    float notchMargin = 0;
    std::shared_ptr<GUISkin> skin;
    ObjectRef<Brain> brain;
    float widthScale = 1;
    float heightScale = 1;
    bool waited = true;
    int getLimitScore = 50;
    int scoresPositions = 0;
    int pageNumber = 0;
    int pageNumberMax = 0;
    std::string Score = "Loading..";
    std::string ScoreUrl;
    std::string ScoreUrlBU;
    std::string inputField;
    int forLoopAmount = 0;
    int nameSelected = 0;
    std::string submitName;
    std::string submitStatus = "( please wait )";
    int replaceNo = 0;
    int submitWaiting = 0;
    int tempSpiritLevel = 0, tempInsightLevel = 0, tempCombatLevel = 0, tempMedicineLevel = 0;
    std::vector<std::string> scoresArray;  // the list reply split at ","
    std::vector<HighScoreRow> rows;        // its rows that parsed, names filtered
    ObjectRef<Censor> censor;
    bool showPVPGUI = false;
    int pvpMaxLength = 61;
    int pvpMinLength = 24;
    std::string pvpOwner;     // the filtered name of the row whose bot the dialog offers
    int alphaFieldCount = 0;  // fields of the alpha record at the last check

    static constexpr const char* kScriptPath = "/highScores/scoresKORU.php?";
    static constexpr double kBackupAfterSeconds = 5.0;
    static constexpr int kSummonCost = 5;

    void Start() override;

    virtual Routine startScores();
    virtual void scoresGUI();
    virtual void pvpGUI();
    virtual Routine GetScore(int server);
    virtual Routine PostScore(int status);
    virtual void getName();
    virtual void setPositions();
    virtual Routine submitWait();
    virtual void savePlayerName();
    virtual void checkAlpha();

    // Not "", " " or "  ", no "your " or " name" in it, and not "herd" or "nickname" (the prompts the
    // name fields show).
    static bool acceptableName(const std::string& name);
    // Takes a list reply: the split, the parsed and filtered rows, the first page.
    void applyList(const std::string& reply);
    // The name filter's verdict on a text (the text itself without a filter).
    std::string filtered(const std::string& text);
    // Runs a routine on the controller's object, or on this one without a controller.
    void run(Routine r);

  private:
    bool levelsChanged() const;
};
