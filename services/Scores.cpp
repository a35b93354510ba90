/*
 * Fetches, shows and pages the high-score table, submits the player's levels, and lets the player
 * summon a bot from another player's alpha record. startScores asks the first server and falls
 * back to the second; GetScore hands a good reply to applyList, which fills `rows` and sets the
 * page that scoresGUI draws. The submit button starts submitWait for the pause and PostScore for
 * the request, which runs checkAlpha before it sends record 0. A row's bot button passes the
 * record to PVP and opens pvpGUI over the table. Names go through the Censor taken from Brain in
 * startScores.
 */
#include "services/Scores.h"

#include <algorithm>

#include "controllers/Brain.h"
#include "controllers/HerdMemberRecord.h"
#include "creatures/AnimalStats.h"
#include "creatures/PVP.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GUISkin.h"
#include "engine/gui/Screen.h"
#include "engine/platform/Http.h"
#include "engine/platform/Settings.h"
#include "engine/platform/SystemInfo.h"
#include "services/Censor.h"
#include "services/SaveLoad.h"
#include "services/staticV.h"

Scores::Scores()
    : ScoreUrl(Settings::Get("server.scoresPrimary") + kScriptPath),
      ScoreUrlBU(Settings::Get("server.scoresBackup") + kScriptPath) {}

void Scores::Start() {
    // The left inset is read once, and the layout uses it on both sides.
    notchMargin = Screen::safeArea.x;
}

void Scores::run(Routine r) {
    // Brain is preferred as the owner, so a routine may go on after this component is gone. That
    // is why the routines hold an ObjectRef to it and test it after every wait before they touch a
    // member.
    if (Brain* b = brain.get())
        b->StartCoroutine(std::move(r));
    else
        StartCoroutine(std::move(r));
}

bool Scores::acceptableName(const std::string& name) {
    if (name.empty() || name == " " || name == "  ") return false;
    // "your name" is the placeholder that getName puts in the field, so it must not count as a
    // name. The test is broad: "my name" is refused as well.
    if (name.find("your ") != std::string::npos || name.find(" name") != std::string::npos) return false;
    return name != "herd" && name != "nickname";
}

std::string Scores::filtered(const std::string& text) {
    Censor* c = censor.get();
    if (!c) return text;
    // This overwrites the filter's working field. Without a filter the text comes back unchanged.
    c->inputField = text;
    return c->checkWords(1);
}

bool Scores::levelsChanged() const {
    // The temp values are the levels at the last submit, recorded by submitWait when it starts.
    // The button thus returns only after at least one level has changed, whatever became of the
    // request.
    return staticV::spiritLevel != tempSpiritLevel || staticV::insightLevel != tempInsightLevel ||
           staticV::combatLevel != tempCombatLevel || staticV::medicineLevel != tempMedicineLevel;
}

// ---- Opening and the list.

Routine Scores::startScores() {
    ObjectRef<Scores> self(this);
    // The filter has to be set before a reply arrives, since applyList filters every row's name.
    if (Brain* b = brain.get()) censor = b->censor;
    getName();
    // A list that is already in is shown again without a new request.
    if (!scoresArray.empty()) co_return;
    run(GetScore(1));
    co_await WaitForSeconds(kBackupAfterSeconds);
    if (!self) co_return;
    // An empty scoresArray means that no reply has come, so a slow first server leads to the
    // second just as a failed one does. If both answer in the end, the later reply replaces the
    // earlier.
    if (scoresArray.empty() || Score.find("Error") != std::string::npos) run(GetScore(2));
}

Routine Scores::GetScore(int server) {
    ObjectRef<Scores> self(this);
    // The change is lasting: from here on PostScore and later GetScore(1) calls also use the
    // backup address.
    if (server == 2) ScoreUrl = ScoreUrlBU;
    HttpRequest request = Http::PostForm(ScoreUrl, {{"limit", std::to_string(getLimitScore)}}, nullptr,
                                         static_cast<size_t>(Settings::GetInt("http.maxScoresReplyBytes")));
    // Replaces an old "Error", which startScores would otherwise take for a failure of this
    // request.
    Score = "Loading....";
    co_await request;
    if (!self) co_return;
    if (!request.ok()) {
        Debug::Log("high scores: list request failed: " + request.error());
        // scoresArray and rows are left alone, so a list fetched earlier stays on the screen.
        Score = "Error";
        co_return;
    }
    applyList(request.text());
}

void Scores::applyList(const std::string& reply) {
    Score = reply;
    scoresArray = HighScoreRow::Split(reply, ',');
    rows = HighScoreRow::ParseList(reply);
    // Names are filtered once per reply rather than at each draw. The nickname inside an alpha
    // record is filtered only when its bot button is pressed.
    for (HighScoreRow& r : rows) r.name = filtered(r.name);
    setPositions();
}

void Scores::setPositions() {
    const int count = static_cast<int>(rows.size());
    // The last page that holds rows (page 0 when there are none).
    pageNumberMax = count > 0 ? (count - 1) / 10 : 0;
    // The current page is kept if it still exists. With 23 rows the last page is 2, which starts
    // at row 20 and shows 3 rows; with 20 rows the last page is 1.
    pageNumber = std::clamp(pageNumber, 0, pageNumberMax);
    scoresPositions = pageNumber * 10;
    forLoopAmount = std::clamp(count - scoresPositions, 0, 10);
}

// ---- The name.

void Scores::getName() {
    // The first name that isn't empty wins, and it also becomes the player name, so a herd or
    // alpha name can take that place. This changes memory only; savePlayerName does the storing.
    for (const std::string* n : {&staticV::playerName, &staticV::herdName, &staticV::alphaName}) {
        if (!n->empty()) {
            inputField = *n;
            staticV::playerName = *n;
            return;
        }
    }
    inputField = "your name";
}

void Scores::savePlayerName() {
    inputField = filtered(inputField);
    // Checked after filtering, because the filter can shorten the text: three spaces pass the
    // check in scoresGUI, shrink to one here and are refused. The field still shows the filtered
    // text then.
    if (!acceptableName(inputField)) return;
    staticV::playerName = inputField;
    if (Brain* b = brain.get())
        if (SaveLoad* sl = b->sl.get()) sl->saveOther();
}

// ---- Submit.

Routine Scores::submitWait() {
    ObjectRef<Scores> self(this);
    submitStatus = "( sending )";
    // Recording the levels makes levelsChanged() false, and the countdown of about 30 seconds
    // blocks the button even if a level rises in the meantime.
    tempSpiritLevel = staticV::spiritLevel;
    tempInsightLevel = staticV::insightLevel;
    tempCombatLevel = staticV::combatLevel;
    tempMedicineLevel = staticV::medicineLevel;
    submitWaiting = 30;
    while (submitWaiting > 0) {
        co_await WaitForSeconds(1);
        if (!self) co_return;
        --submitWaiting;
    }
}

void Scores::checkAlpha() {
    Brain* b = brain.get();
    if (!b) return;
    using R = HerdMemberRecord;
    // Record 0 whatever member the herd screen parsed last; that member is parsed again at the end.
    b->getHerdStringArraySelected(0);
    // A reference, so the corrections below are made in Brain's own parsed record.
    std::vector<std::string>& f = b->herdStringArray;
    // PostScore reads this count to decide whether the record is complete enough to send.
    alphaFieldCount = static_cast<int>(f.size());
    const int species = b->animalStats ? static_cast<int>(b->animalStats->animalAni.size()) : 0;
    bool changed = false;
    for (const R::Limit& l : R::PublishedLimits(species, static_cast<int>(b->stickers.size()))) {
        // A short record is corrected only in the fields it has.
        if (l.field >= static_cast<int>(f.size())) continue;
        int v = 0;
        int becomes = 0;
        if (l.field == R::Health) {
            // Health is a whole number; a fraction is dropped.
            v = static_cast<int>(R::HealthValue(f));
            if (v > l.highest)
                becomes = l.above;
            else if (f[l.field] != std::to_string(v))
                becomes = v;
            else
                continue;
        } else if (!R::ParseInt(f[l.field], v)) {
            becomes = R::Fallback(l.field);
        } else if (v > l.highest) {
            // A value that is too high takes the limit's own replacement, `above`, which is a
            // separate entry from `highest`.
            becomes = l.above;
        } else if (v < l.lowest) {
            // Too low a value rises to the lowest one, except for the species, which has its own
            // fallback.
            becomes = l.field == R::Species ? R::kFallbackSpecies : l.lowest;
        } else {
            continue;
        }
        f[l.field] = std::to_string(becomes);
        changed = true;
    }
    if (changed) {
        // Puts the corrected fields back into record 0, from which PostScore takes the text it
        // sends.
        b->setHerdStringArrayAll(0);
        // The alpha's live values follow, so the next write of record 0 keeps what was published.
        b->alphaValuesFromRecord();
    }
    // herdNoSelected counts from 1 and records count from 0. Without this step the herd screen
    // would be left with the alpha's fields.
    b->getHerdStringArraySelected(b->herdNoSelected - 1);
}

Routine Scores::PostScore(int status) {
    ObjectRef<Scores> self(this);
    // All four levels must be at least 2; a single skill at level 1 is enough to stop the submit.
    if (staticV::spiritLevel < 2 || staticV::insightLevel < 2 || staticV::combatLevel < 2 ||
        staticV::medicineLevel < 2) {
        submitStatus = "( level too low )";
        co_return;
    }
    getName();
    if (acceptableName(staticV::playerName)) {
        submitName = staticV::playerName;
    } else if (Censor* c = censor.get(); c && !c->censorReplace.empty()) {
        // With no acceptable name the score is still sent, under a random word from the filter's
        // replacement list, or under "meow" if there is no list. The player name itself is not
        // changed.
        replaceNo = Random::Range(0, static_cast<int>(c->censorReplace.size()) - 1);
        submitName = c->censorReplace[replaceNo];
    } else {
        submitName = "meow";
    }
    // Must come before the record is copied below, since it corrects record 0 and sets
    // alphaFieldCount.
    checkAlpha();
    std::string pvpRecord;
    if (Brain* b = brain.get()) {
        const std::string alpha = b->herdStringArrayAll.empty() ? "" : b->herdStringArrayAll[0];
        const int len = static_cast<int>(alpha.size());
        // A record outside the length limits or with too few fields is left out, and the levels
        // are then sent with an empty "pvp" value.
        if (len >= pvpMinLength && len <= pvpMaxLength && alphaFieldCount >= HerdMemberRecord::kFieldCount)
            pvpRecord = alpha;
    }
    HttpRequest request =
        Http::PostForm(ScoreUrl,
                       {{"device", SystemInfo::deviceModel()},
                        {"uid", SystemInfo::deviceUniqueIdentifier()},
                        {"name", submitName},
                        {"spirit", std::to_string(staticV::spiritLevel)},
                        {"insight", std::to_string(staticV::insightLevel)},
                        {"combat", std::to_string(staticV::combatLevel)},
                        {"medicine", std::to_string(staticV::medicineLevel)},
                        {"pvp", pvpRecord}},
                       nullptr, static_cast<size_t>(Settings::GetInt("http.maxScoresReplyBytes")));
    co_await request;
    if (!self) co_return;
    // A successful transfer isn't enough: the script has to answer with "done" somewhere in its
    // text.
    if (!request.ok() || request.text().find("done") == std::string::npos) {
        Debug::Log("high scores: submit not confirmed");
        co_return;
    }
    submitStatus = "( done )";
    // Status 1 fetches the table again, so that it can show the new entry.
    if (status == 1) run(GetScore(1));
}

// ---- The screen.

namespace {

const Color kInsight = Color::FromBytes(0, 255, 255);
const Color kCombat = Color::FromBytes(255, 128, 0);
const Color kMedicine = Color::FromBytes(0, 255, 0);

}  // namespace

void Scores::scoresGUI() {
    GUISkin* s = skin.get();
    GUI::skin = s;
    const float W = static_cast<float>(Screen::width), H = static_cast<float>(Screen::height);
    // The layout is written for 480 by 320 units. Columns scale with the width, while rows,
    // buttons and icons mostly scale with the height so that they keep their shape.
    widthScale = W / 480.0f;
    heightScale = H / 320.0f;
    const float ws = widthScale, hs = heightScale, m = notchMargin;
    auto colour = [s](Color c) {
        // This alters the skin itself, so a colour lasts until the next call; each coloured part
        // below is therefore followed by a return to white. A missing skin or one with fewer than
        // six custom styles is left alone.
        if (s && s->customStyles.size() > 5) s->customStyles[5].normal.textColor = c;
    };
    colour(Color::white());
    const char* small = "defaultTextWhiteSmall";

    GUI::Label(Rect(0, 0, W, H), "", "blackFader");

    // While the bot dialog is open the table's own buttons are not drawn, so they can't take
    // presses meant for the dialog on top.
    if (!showPVPGUI) {
        if (scoresPositions > 0 &&
            GUI::Button(Rect(W - 30 * hs - m, 40 * hs, 30 * hs, 30 * hs), "", "arrowU")) {
            pageNumber = std::max(0, pageNumber - 1);
            setPositions();
            if (Brain* b = brain.get()) b->playSound(0);
        }
        if (rows.size() > 10 &&
            GUI::Button(Rect(W - 30 * hs - m, 210 * hs, 30 * hs, 30 * hs), "", "arrowD")) {
            // The down arrow wraps round: with 23 rows it goes from page 0 to 1, to 2 and back to
            // 0. The up arrow stops at page 0, where it isn't drawn.
            pageNumber = pageNumber >= pageNumberMax ? 0 : pageNumber + 1;
            setPositions();
            if (Brain* b = brain.get()) b->playSound(0);
        }
    }

    // Leaves room at the right for the arrow buttons, which are 30 height units wide, and for the
    // notch margin on both sides.
    const float bodyW = 460 * ws - 30 * hs - 2 * m;
    GUI::Label(Rect(20 * ws + m, 20 * hs - 4, bodyW, 20 * hs + 8), "", "pixelFrame");
    GUI::Label(Rect(m, 40 * hs, 20 * ws + 4, 200 * hs), "", "pixelFrame");
    GUI::Label(Rect(20 * ws + m, 40 * hs, bodyW, 200 * hs), "", "pixelFrame");
    GUI::Label(Rect(20 * ws + m, 240 * hs - 4, bodyW, 20 * hs + 8), "", "pixelFrame");

    struct Column {
        float left;
        const char* header;
        int level;
        Color colour;
    };
    // The same table serves the header, the player's own levels in the bottom line and the rows of
    // the list, so the three stay aligned. `left` is in the 480-unit width.
    const Column columns[4] = {{20, "spirit", staticV::spiritLevel, Color::white()},
                               {70, "insight", staticV::insightLevel, kInsight},
                               {120, "combat", staticV::combatLevel, kCombat},
                               {170, "medicine", staticV::medicineLevel, kMedicine}};
    for (const Column& c : columns) {
        colour(c.colour);
        GUI::Label(Rect(c.left * ws + m, 20 * hs, 50 * ws, 20 * hs), c.header, small);
        GUI::Label(Rect(c.left * ws + m, 240 * hs, 50 * ws, 20 * hs), std::to_string(c.level), small);
    }
    colour(Color::white());

    if (!showPVPGUI) {
        GUI::Label(Rect(220 * ws + m, 240 * hs, 260 * ws - 30 * hs, 20 * hs), inputField, small);
        GUI::Label(Rect(20 * ws + m, 265 * hs, 240 * ws, 50 * hs), "", "frame5by1");
        // The field gives back its text on every draw, so inputField follows the typing, up to 15
        // characters.
        inputField = GUI::TextField(Rect(20 * ws + m, 265 * hs, 240 * ws, 50 * hs), inputField, 15,
                                    "defaultTextWhite");
        GUI::Label(Rect(m + 325 * ws - 45 * hs, 295 * hs, 120 * hs, 16 * hs), submitStatus, small);
        if (!acceptableName(inputField)) {
            GUI::Label(Rect(m, 280 * hs, 20 * ws, 20 * ws), "", "deny");
            submitStatus = "( <-- enter name )";
        } else {
            GUI::Label(Rect(m, 280 * hs, 20 * ws, 20 * ws), "", "accept");
            if (submitWaiting < 1 && levelsChanged()) {
                submitStatus = "( submit scores) ";
                const bool pressed =
                    GUI::Button(Rect(m + 325 * ws - 5 * hs, 270 * hs, 40 * hs, 45 * hs), "", "blank");
                GUI::Label(Rect(325 * ws + m, 270 * hs, 30 * hs, 30 * hs), "", "arrowR");
                if (pressed) {
                    // The name is stored first, because PostScore calls getName, which puts the
                    // stored player name back into inputField.
                    savePlayerName();
                    // Started before PostScore, so that "( sending )" is written first and a "(
                    // level too low )" from PostScore replaces it.
                    run(submitWait());
                    run(PostScore(1));
                    if (Brain* b = brain.get()) b->playSound(0);
                }
            }
        }
    }

    // Tests scoresArray and not rows: a reply without a single valid row ends the loading notice
    // and shows an empty table.
    if (scoresArray.empty()) {
        GUI::Label(Rect(0, 0, W, H), "", "blackFader");
        GUI::Label(Rect(W / 2 - 60 * hs, H / 2 - 20 * hs, 120 * hs, 40 * hs), "loading..",
                   "defaultTextWhite");
    } else {
        for (int i = 0; i < forLoopAmount; ++i) {
            const size_t index = static_cast<size_t>(scoresPositions + i);
            if (index >= rows.size()) break;
            const HighScoreRow& row = rows[index];
            // Ten rows of 20 units fill the frame from 40 to 240; the row with i = 3 starts at
            // 100.
            const float y = 40 * hs + i * 20 * hs;
            colour(Color::white());
            // The rank counts on across pages, so the first row of page 2 is number 21.
            GUI::Label(Rect(m, y, 20 * ws, 20 * hs), std::to_string(scoresPositions + i + 1), small);
            const int levels[4] = {row.spirit, row.insight, row.combat, row.medicine};
            for (int c = 0; c < 4; ++c) {
                colour(columns[c].colour);
                GUI::Label(Rect(columns[c].left * ws + m, y, 50 * ws, 20 * hs), std::to_string(levels[c]),
                           small);
            }
            colour(Color::white());
            GUI::Label(Rect(220 * ws + m, y, 260 * ws - 50 * hs - 2 * m, 20 * hs), row.name, small);
            const int len = static_cast<int>(row.alpha.size());
            // The length limits are the ones PostScore applies before sending, so a row without a
            // record gets no button when pvpMinLength is above 0.
            if (len >= pvpMinLength && len <= pvpMaxLength && !showPVPGUI &&
                GUI::Button(Rect(480 * ws - 55 * hs - m, y, 20 * hs, 20 * hs), "", "pvp")) {
                std::vector<std::string> fields = HerdMemberRecord::SplitFields(row.alpha);
                // The bot's nickname shows on its label.
                if (fields.size() > HerdMemberRecord::Nickname)
                    fields[HerdMemberRecord::Nickname] = filtered(fields[HerdMemberRecord::Nickname]);
                if (Brain* b = brain.get()) {
                    if (PVP* p = b->pvp.get()) {
                        // PVP gets the record at the press, before the dialog asks for
                        // confirmation; spawnPVPEnemy is later called without arguments.
                        p->pvpArrayScores = fields;
                        p->scoresPVPOwner = row.name;
                    }
                }
                pvpOwner = row.name;
                // The dialog opens only for a record with exactly the expected number of fields.
                if (fields.size() == HerdMemberRecord::kFieldCount) showPVPGUI = true;
            }
        }
    }

    if (!showPVPGUI && GUI::Button(Rect(W - 30 * hs - m, 0, 30 * hs, 30 * hs), "", "close")) {
        // Leaving the screen also stores the typed name, if it is acceptable.
        savePlayerName();
        if (Brain* b = brain.get()) {
            b->setGuiStatus(2);
            b->playSound(1);
        }
    }

    colour(Color::white());
    // Drawn last so that it lies over the table. A press on a row's button opens it within the
    // same draw.
    if (showPVPGUI) pvpGUI();
}

void Scores::pvpGUI() {
    const float W = static_cast<float>(Screen::width), H = static_cast<float>(Screen::height);
    const float hs = heightScale;
    const char* small = "defaultTextWhiteSmall";
    Brain* b = brain.get();
    GUI::Label(Rect(0, 0, W, H), "", "blackFader");
    GUI::Label(Rect(W / 2 - 25 * hs, H / 2 - 120 * hs, 50 * hs, 50 * hs), "", "herd");
    GUI::Box(Rect(W / 2 - 110 * hs, H / 2 - 60 * hs, 220 * hs, 100 * hs), "", "frame2by1");
    if (GUI::Button(Rect(W / 2 - 60 * hs, H / 2 + 50 * hs, 40 * hs, 40 * hs), "", "deny")) {
        // Refusing costs nothing and leads back to the table, whereas accepting leaves the score
        // screen altogether.
        showPVPGUI = false;
        if (b) b->playSound(1);
        return;
    }
    const Rect text(W / 2 - 100 * hs, H / 2 - 50 * hs, 200 * hs, 80 * hs);
    const Rect accept(W / 2 + 20 * hs, H / 2 + 50 * hs, 40 * hs, 40 * hs);
    if (staticV::spiritEnergy >= kSummonCost) {
        const bool pressed = GUI::Button(accept, "", "accept");
        // The cost in this text is written out by hand, so a change to kSummonCost has to be made
        // here too.
        GUI::Label(text,
                   "Summon spirit pvp bot!\n\n- requires 5 spirit energy\n\n- " + pvpOwner +
                       "'s alpha spirit will appear to battle and catch!",
                   small);
        if (pressed) {
            // Paid only for a bot that appears: without ground near the player, or with a record
            // that summons nothing, the energy stays.
            PVP* p = b ? b->pvp.get() : nullptr;
            if (p && p->spawnPVPEnemy())
                b->spiritEnergyUp(-kSummonCost);
            else
                Debug::Log("pvp bot: none summoned, no spirit energy taken");
            // The dialog closes and the screen is left whether or not a bot appeared; only the
            // energy depends on the outcome.
            showPVPGUI = false;
            savePlayerName();
            if (b) {
                b->setGuiStatus(2);
                b->playSound(9);
            }
        }
    } else {
        GUI::Label(text,
                   "Summon spirit pvp bot!\n\n- not enough spirit energy\n\n- supporting will recover your "
                   "spirit energy, allowing for more pvp bot battles and spirit walking.",
                   small);
        const bool pressed = GUI::Button(accept, "", "accept");
        GUI::Label(Rect(W / 2 + 10 * hs, H / 2 + 90 * hs, 60 * hs, 15 * hs), "(support)", small);
        if (pressed) {
            if (b) {
                b->playSound(0);
                // The dialog stays open after this request. Energy is compared again at each draw,
                // so the summon text takes over as soon as there is enough.
                b->requestAdvert(1);
            }
        }
    }
}
