#pragma once
// The saved game: one preference-store key per value, stored the moment the game changes it and
// loaded once per run by the start scene. Numbers are kept as their decimal text with every digit
// written as a letter group, the herd text with its field separator "|" written as "{}", and the herd
// name and player name as plain text. The store is saved after every single value.
//
// Saved value indices: 1 herdsString, 2 herdMax, 3 spiritEnergy, 4 spiritEnergyMax, 5 spiritXP,
// 6 spiritLevel, 7 insightXP, 8 insightLevel, 9 combatXP, 10 combatLevel, 11 medicineXP,
// 12 medicineLevel, 13 volumeStatus, 15 bloom, 16 ssao, 17 dof, 18 aa, 19 tutorialStatus (no 14).
// The key texts and letter groups below are part of the save format (docs/saved-game.md): never
// change them, or saves written by earlier builds can no longer be read.
#include <array>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class Censor;

class SaveLoad : public Behaviour {
  public:
    std::string encryptString;  // working text of the last store or load
    ObjectRef<Censor> censor;   // filters the two names after a load

    // Loads the whole saved game: the herd first; with no herd nothing else is loaded.
    virtual void loadGame();
    // Loads the value of saved value index `status` into its field of staticV, held to the value's
    // range (a value outside it is loaded as the nearest end, with a warning; the stored text stays
    // until the game next stores that value).
    //   2 herd maximum 10 to 70        3 spirit energy 0 to 20       4 its maximum 10 to 20
    //   5 spirit experience 0 to 1000  6 spirit level 1 to 100
    //   7, 9, 11 experience 0 to 500   8, 10, 12 levels 1 to 50
    //   13 volume 0 to 3               15 to 18 graphics switches 1 to 2   19 tutorial 0 to 1
    virtual void encrypt(int status);
    // Stores the value of saved value index `status` and saves the store.
    virtual void crypt(int status);
    // After a whole load: each skill's experience within its level's need, spirit energy and the
    // herd maximum within what the spirit level gives (Brain's bonus table).
    void clampToLevels();
    // Reads the herd name and the player name (a missing key reads as "").
    virtual void loadOther();
    // Writes the herd name and the player name and saves the store.
    virtual void saveOther();

    // The save format.
    static constexpr std::array<const char*, 10> kDigitGroups = {"zo",  "qui", "ve",  "xar", "ju",
                                                                 "fen", "wi",  "kol", "ya",  "har"};
    static constexpr const char* kHerdNameKey = "fenwispherdname";
    static constexpr const char* kPlayerNameKey = "fenwispplayer";
    // The key of a saved value index; empty for an index that is not saved.
    static std::string keyOf(int index);
    // Digits to letter groups; any other character (the minus sign) is kept.
    static std::string scramble(const std::string& decimal);
    // Letter groups back to digits, groups replaced in the order of their digits 0 to 9.
    static std::string unscramble(const std::string& text);
    // The number a decoded text denotes; empty unless it is an optional minus sign followed by
    // decimal digits whose value fits 32 bits.
    static std::optional<int> parseInt32(const std::string& decimal);
};
