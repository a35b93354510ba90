// Herd records: parse the herd text, build one model per member on the herd stage, select a member,
// rebuild and store the text, promote a member to alpha, drop a member, derive the alpha's stats.
#include <algorithm>
#include <utility>

#include "controllers/Brain.h"
#include "controllers/HerdMemberRecord.h"
#include "creatures/AnimalStats.h"
#include "creatures/PlayerModel.h"
#include "creatures/StatFormulas.h"
#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "services/SaveLoad.h"
#include "services/staticV.h"

using R = HerdMemberRecord;

namespace {

TextMesh* labelText(GameObject* label) {
    return label ? label->GetComponentInChildren<TextMesh>(true) : nullptr;
}

}  // namespace

// Reads from the working record herdStringArray, so the result belongs to whichever member
// getHerdStringArraySelected loaded last.
int Brain::herdField(int field) const {
    return R::Int(herdStringArray, field);
}

// Status 0 leaves the stages alone, and status 4 then switches from the map to the herd stage.
// endHerd does the same on the way back.
void Brain::startHerd() {
    setGuiStatus(0);
    setGuiStatus(4);
}

void Brain::endHerd() {
    setGuiStatus(0);
    setGuiStatus(2);
}

void Brain::getHerdFromString() {
    herdStringArrayAll = R::SplitHerd(staticV::herdsString);
    // Record 0 is the alpha, so a herd is never empty.
    if (herdStringArrayAll.empty()) herdStringArrayAll.push_back(R::DefaultRecord());
    // herdNoSelected counts from 1, while the record list counts from 0. With four records, a
    // selection of 9 is pulled back to 4.
    herdSize = static_cast<int>(herdStringArrayAll.size());
    herdNoSelected = Mathf::Clamp(herdNoSelected, 1, herdSize);
}

// Splits one record into herdStringArray as a working copy. Changes there reach the list only
// through setHerdStringArrayAll, and loading another record discards them. An index out of range
// is moved to the nearest member.
void Brain::getHerdStringArraySelected(int selected) {
    if (herdStringArrayAll.empty()) getHerdFromString();
    selected = Mathf::Clamp(selected, 0, static_cast<int>(herdStringArrayAll.size()) - 1);
    herdStringArray = R::SplitFields(herdStringArrayAll[selected]);
}

// Destroys the old models and builds one per record, then selects the chosen member again. It must
// run after the record list changes, because models and records are matched by index.
void Brain::setupHerdCharacters() {
    for (auto& m : herdPlayerModels)
        if (GameObject* old = m.get()) Destroy(old);
    herdNumberIncrement = 0;
    herdPositionsIncrement = 0;
    if (herdStringArrayAll.empty()) getHerdFromString();
    // The list gets a slot for each record up front, so a member whose model can't be built leaves
    // an empty slot and the later ones keep their index.
    herdPlayerModels.assign(herdStringArrayAll.size(), ObjectRef<GameObject>());

    GameObject* stage = herdObjects.empty() ? nullptr : herdObjects[0].get();
    AnimalStats* master = animalStats.get();
    for (size_t i = 0; i < herdStringArrayAll.size(); ++i) {
        herdNumberIncrement = static_cast<int>(i);
        // Members stand 5 units apart along both x and z, so the member at index 3 is placed at
        // 15, 0, 15.
        herdPositionsIncrement = 5 * static_cast<int>(i);
        getHerdStringArraySelected(static_cast<int>(i));
        const int species = herdField(R::Species);
        if (!master || species >= static_cast<int>(master->animalAni.size()) || !master->animalAni[species])
            continue;

        GameObject* model = Instantiate(master->animalAni[species], stage ? stage->transform() : nullptr);
        if (!model) continue;
        Transform* t = model->transform();
        t->localPosition = Vector3(static_cast<float>(herdPositionsIncrement), 0,
                                   static_cast<float>(herdPositionsIncrement));
        t->localRotation = Quaternion::Euler(0, -130, 0);
        // Each model gets its own AnimalStats, and setupAnimal runs before yHeight, size or
        // animalLives are read from it.
        AnimalStats* stats = model->AddComponent<AnimalStats>();
        stats->animalNo = species;
        stats->setupAnimal(species);
        if (stats->yHeight > 0) t->localPosition.y += stats->yHeight;
        model->SetActive(true);
        herdPlayerModels[i] = model;

        PlayerModel* pm = model->GetComponent<PlayerModel>();
        if (!pm) continue;
        const std::string name = nicknameShown();
        inputFieldName = name;
        if (GameObject* anchor = pm->heightObj.get(); anchor && EnemyIDName) {
            GameObject* label = Instantiate(EnemyIDName, anchor->transform());
            label->transform()->localRotation = Quaternion::Euler(0, 180, 0);
            label->transform()->localPosition = Vector3(0, 1.5f, 0);
            if (TextMesh* text = labelText(label)) text->text = name;
            label->SetActive(true);
            pm->textObj = label;
        }
        // The materials are kept before becomeSpiritHerd runs, so that setHerdSelected can hand
        // them back when this member is selected.
        if (SkinnedMeshRenderer* r = pm->skinMesh.get()) pm->CurMaterialOrigHerd = r->materials();
        CurMaterialOrigHerd = pm->CurMaterialOrigHerd;
        // becomeSpiritHerd is not told which member to work on, so the selection fields and
        // herdPlayerModel are pointed at this one first.
        selectedStickerType = herdField(R::Sticker);
        selectedStickerColour = herdField(R::StickerColour);
        selectedSpiritColour = herdField(selectingSpiritForm ? R::SpiritColour : R::AnimalColour);
        herdPlayerModel = pm;
        becomeSpiritHerd(selectingSpiritForm ? 1 : 0);
    }

    // The loop leaves the working record and selection fields on the last member it handled, so
    // the chosen member is loaded again.
    getHerdStringArraySelected(herdNoSelected - 1);
    setHerdSelected(herdNoSelected - 1);
    showHerdName();
}

// The prompt is for display only: the record keeps its empty nickname.
std::string Brain::nicknameShown() const {
    const std::string nickname = R::Text(herdStringArray, R::Nickname);
    return nickname.empty() ? kNicknamePrompt : nickname;
}

std::string Brain::herdNameShown() const {
    return staticV::herdName.empty() ? kHerdPrompt : staticV::herdName;
}

void Brain::showHerdName() {
    inputFieldHerd = herdNameShown();
    if (herdObjects.size() > 2)
        if (TextMesh* text = labelText(herdObjects[2].get())) text->text = inputFieldHerd;
}

// Expects the same member's record in herdStringArray, since only the model is looked up by index
// here. A member without a model still gets its values, with base lives of 0 and no name label.
void Brain::setHerdSelected(int selected) {
    if (selected < 0 || selected >= static_cast<int>(herdPlayerModels.size())) return;
    GameObject* model = herdPlayerModels[selected].get();
    PlayerModel* pm = model ? model->GetComponent<PlayerModel>() : nullptr;
    AnimalStats* stats = model ? model->GetComponent<AnimalStats>() : nullptr;
    herdPlayerModel = pm;
    herdAnimalStats = stats;
    herdAnimalString = stats ? stats->animalString : std::string();
    herdNameText = pm ? labelText(pm->textObj.get()) : nullptr;

    const int level = herdField(R::Level), stars = herdField(R::Stars);
    healthBarHerd = R::HealthValue(herdStringArray);
    healthBarHerdMax =
        static_cast<float>(StatFormulas::maxHealth(stats ? stats->animalLives : 0, level, stars));
    // The stored health can exceed the maximum worked out from species, level and stars, so it is
    // cut down to fit the bar.
    if (healthBarHerd > healthBarHerdMax) healthBarHerd = healthBarHerdMax;

    inputFieldName = nicknameShown();
    if (pm) CurMaterialOrigHerd = pm->CurMaterialOrigHerd;

    // One field serves both forms: it holds the spirit colour in spirit form and the animal colour
    // otherwise. saveHerdCharacter makes the same choice when writing it back.
    selectedSpiritColour = herdField(selectingSpiritForm ? R::SpiritColour : R::AnimalColour);
    selectedStickerType = herdField(R::Sticker);
    selectedStickerColour = herdField(R::StickerColour);

    if (stats) {
        // Larger animals move the camera further back. A size above 3 matches no branch and keeps
        // the distance used before.
        if (stats->size <= 1)
            camZDistance = -3;
        else if (stats->size == 2)
            camZDistance = -4;
        else if (stats->size == 3)
            camZDistance = -5;
    }
    if (herdObjects.size() > 1)
        if (GameObject* cam = herdObjects[1].get()) cam->transform()->localPosition.z = camZDistance;

    // Level 48 gives 48 / 4 + 1 = 13 before the stars are applied. The limit of 15 is the same as
    // the cap on a normal strike in setCombatAttack.
    herdAttackStat = Mathf::Clamp(StatFormulas::starScaled(Mathf::Div(level, 4) + 1, stars), 1, 15);
}

void Brain::getHerdAlpha() {
    alphaValuesFromRecord();
    becomeSpirit(0);
}

// Copies record 0 into the alpha's values in staticV and derives its maximum health and attack.
// The alpha's record stays loaded as the working record afterwards.
void Brain::alphaValuesFromRecord() {
    getHerdStringArraySelected(0);
    staticV::alphaAnimalNo = herdField(R::Species);
    staticV::alphaLevel = herdField(R::Level);
    staticV::alphaCaptures = herdField(R::Captures);
    staticV::alphaVictories = herdField(R::Victories);
    staticV::alphaName = R::Text(herdStringArray, R::Nickname);
    staticV::alphaIV = herdField(R::Stars);
    staticV::alphaDistance = herdField(R::Distance);
    staticV::alphaHealth = R::HealthValue(herdStringArray);
    staticV::alphaAnimalColour = herdField(R::AnimalColour);
    staticV::alphaSpiritColour = herdField(R::SpiritColour);
    staticV::alphaSpiritSticker = herdField(R::Sticker);
    staticV::alphaSpiritStickerColour = herdField(R::StickerColour);

    // The alpha was spawned first, so the master species record holds its species.
    const int base = animalStats ? animalStats->animalLives : 0;
    staticV::alphaHealthMax =
        static_cast<float>(StatFormulas::maxHealth(base, staticV::alphaLevel, staticV::alphaIV));
    if (staticV::alphaHealth > staticV::alphaHealthMax) staticV::alphaHealth = staticV::alphaHealthMax;
    staticV::alphaCombatAttackMax =
        StatFormulas::starScaled(Mathf::Div(staticV::alphaLevel, 4) + 1, staticV::alphaIV);
    // Keeps the upper bound of the attack roll at 1 or more.
    if (staticV::alphaCombatAttackMax <= 0) staticV::alphaCombatAttackMax = 1;
}

void Brain::setNewAlpha() {
    const int sel = herdNoSelected - 1;
    // The old alpha takes the promoted member's place in the list, so nobody is lost. If the alpha
    // itself is selected, nothing is swapped.
    if (sel > 0 && sel < static_cast<int>(herdStringArrayAll.size()))
        std::swap(herdStringArrayAll[sel], herdStringArrayAll[0]);
    herdNoSelected = 1;
    setupHerdCharacters();
    // The alpha is spawned before getHerdAlpha, which takes the base lives for the maximum health
    // from animalStats.
    spawnAlpha(0);
    spawnAlpha(1);
    getHerdAlpha();
    setHerdsString();
}

void Brain::abandonHerdCharacter() {
    const int sel = herdNoSelected - 1;
    // The alpha is never abandoned.
    if (sel <= 0 || sel >= static_cast<int>(herdStringArrayAll.size())) return;
    herdStringArrayAll.erase(herdStringArrayAll.begin() + sel);
    herdSize = static_cast<int>(herdStringArrayAll.size());
    // Selects the member before the one removed. The selection was at least 2 here, so it can't
    // fall below 1.
    herdNoSelected -= 1;
    setupHerdCharacters();
    setHerdsString();
}

void Brain::updateHerdStringArrayLength() {
    // A record that is already longer than the old format is left untouched, so its level-up count
    // is kept.
    if (static_cast<int>(herdStringArray.size()) > R::kOldFieldCount) return;
    // A 12-field record only lacks the level-up count; fields a damaged record lacks get their fallback.
    for (int i = static_cast<int>(herdStringArray.size()); i < R::kFieldCount - 1; ++i)
        R::Set(herdStringArray, i, i == R::Nickname ? std::string() : std::to_string(R::Fallback(i)));
    R::Set(herdStringArray, R::LevelUps, "1");
}

// Writes the working record into the given slot, which must be the slot it was loaded from, or
// another member is overwritten. An index out of range changes no record, but the herd text is
// still rebuilt.
void Brain::setHerdStringArrayAll(int selected) {
    updateHerdStringArrayLength();
    if (selected >= 0 && selected < static_cast<int>(herdStringArrayAll.size()))
        herdStringArrayAll[selected] = R::JoinFields(herdStringArray);
    setHerdsString();
}

void Brain::setHerdsString() {
    // The text is rebuilt before crypt is called. Without a SaveLoad object only the text in
    // staticV changes.
    staticV::herdsString = R::JoinHerd(herdStringArrayAll);
    if (SaveLoad* save = sl.get()) save->crypt(1);
}

void Brain::setAlphaStringArray() {
    // Record 0 is loaded afresh because species, level and level-up count are not written below
    // and must survive. This replaces the working record, so a caller busy with another member has
    // to load that one again.
    getHerdStringArraySelected(0);
    updateHerdStringArrayLength();
    R::Set(herdStringArray, R::Captures, std::to_string(staticV::alphaCaptures));
    R::Set(herdStringArray, R::Victories, std::to_string(staticV::alphaVictories));
    R::Set(herdStringArray, R::Stars, std::to_string(staticV::alphaIV));
    R::Set(herdStringArray, R::Distance, std::to_string(staticV::alphaDistance));
    R::Set(herdStringArray, R::AnimalColour, std::to_string(staticV::alphaAnimalColour));
    R::Set(herdStringArray, R::SpiritColour, std::to_string(staticV::alphaSpiritColour));
    R::Set(herdStringArray, R::Sticker, std::to_string(staticV::alphaSpiritSticker));
    R::Set(herdStringArray, R::StickerColour, std::to_string(staticV::alphaSpiritStickerColour));
    R::Set(herdStringArray, R::Nickname, staticV::alphaName);
    R::Set(herdStringArray, R::Health, R::HealthText(staticV::alphaHealth));
    setHerdStringArrayAll(0);
}

// Saves the selected member's health and the colours of the form on show; the other form's colours
// stay as they were.
void Brain::saveHerdCharacter() {
    updateHerdStringArrayLength();
    if (healthBarHerd > healthBarHerdMax) healthBarHerd = healthBarHerdMax;
    R::Set(herdStringArray, R::Health, R::HealthText(healthBarHerd));
    if (selectingSpiritForm) {
        R::Set(herdStringArray, R::SpiritColour, std::to_string(selectedSpiritColour));
        R::Set(herdStringArray, R::StickerColour, std::to_string(selectedStickerColour));
        R::Set(herdStringArray, R::Sticker, std::to_string(selectedStickerType));
    } else {
        R::Set(herdStringArray, R::AnimalColour, std::to_string(selectedSpiritColour));
    }
    // A nickname cleared by a rename shows the prompt again.
    if (TextMesh* text = herdNameText.get()) text->text = nicknameShown();
    setHerdStringArrayAll(herdNoSelected - 1);
    // The alpha also has copies in staticV. Without this refresh, the next setAlphaStringArray
    // would write the old colours and health over the edit.
    if (herdNoSelected == 1) getHerdAlpha();
}

void Brain::randomAutoHerd() {
    staticV::herdsString.clear();
    // Without a species table the count is taken as 2, which makes both bounds of the species draw
    // below 1.
    const int templates = animalStats ? static_cast<int>(animalStats->animalAni.size()) : 2;
    const int stickerCount = static_cast<int>(stickers.size());
    std::vector<std::string> records;
    for (int i = 0; i < staticV::herdMax; ++i) {
        std::vector<std::string> f(R::kFieldCount);
        f[R::Species] = std::to_string(Random::Range(1, Mathf::Max(templates - 1, 1)));
        f[R::Level] = std::to_string(Random::Range(1, 100));
        f[R::Captures] = std::to_string(Random::Range(0, 100));
        f[R::Victories] = std::to_string(Random::Range(0, 100));
        f[R::Nickname] = "name" + std::to_string(Random::Range(0, 998));
        f[R::Stars] = std::to_string(Random::Range(1, 5));
        f[R::Distance] = std::to_string(Random::Range(0, 100));
        // This health is drawn without regard to species or level, so it may exceed the member's
        // maximum; it is cut down when the member is selected or read as alpha.
        f[R::Health] = std::to_string(Random::Range(1, 199));
        f[R::AnimalColour] = "1";
        f[R::SpiritColour] = std::to_string(Random::Range(1, 23));
        f[R::Sticker] = std::to_string(Random::Range(0, Mathf::Max(stickerCount - 1, 0)));
        f[R::StickerColour] = std::to_string(Random::Range(1, 23));
        f[R::LevelUps] = "1";
        records.push_back(R::JoinFields(f));
    }
    staticV::herdsString = R::JoinHerd(records);
    // The new text goes through the normal parser, which also supplies a default record if herdMax
    // is 0.
    getHerdFromString();
    herdNoSelected = 1;
    getHerdStringArraySelected(0);
    setupHerdCharacters();
    spawnAlpha(0);
    spawnAlpha(1);
    getHerdAlpha();
}

// Leaves canLevelUp at 0 or sets it to the points needed. A level-up count of 3 needs 15 points,
// so 9 captures and 6 victories are just enough.
void Brain::checkLevelUp() {
    canLevelUp = 0;
    updateHerdStringArrayLength();
    // The product is formed as a double, so a huge stored count can't overflow an int before it is
    // limited.
    levelUpXPNeeded = Mathf::SaturatingInt(static_cast<double>(herdField(R::LevelUps)) * 5);
    if (herdField(R::Captures) + herdField(R::Victories) >= levelUpXPNeeded) canLevelUp = levelUpXPNeeded;
}
