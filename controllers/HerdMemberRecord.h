#pragma once
// One herd member as text: 13 fields joined by "|" (species, level, captures, victories, nickname, gold
// stars, distance, health, animal colour, spirit colour, sticker, sticker colour, level-up count). A herd
// is its records joined by "/", record 0 the alpha. Older saves carry 12 fields (no level-up count).
//
// Saved text may be damaged or edited, so every reader goes through Int/Health, which never fail: a
// field that is missing or not a whole number reads as its fallback, and a number outside its range
// reads as the nearest end of the range (a species outside 1 to 49 reads as the fallback species), so
// no later step or sum on a read value can overflow. The text itself is never rewritten by reading;
// only the writers of the herd change it.
//
//   field            range         fallback
//   0 species        1..49         8
//   1 level          1..100        1
//   2 captures       0..9999       0
//   3 victories      0..9999       0
//   5 gold stars     1..5          1
//   6 distance       0..9999       0
//   7 health         0..1e9        1   (a decimal number reads as its whole part)
//   8, 9 colours     0..23         1   (0 and 23, like any number outside the table, draw black)
//   10 sticker       0..9999       0   (past the sticker list: no sticker)
//   11 sticker col.  0..23         1
//   12 level-ups     0..100        1
#include <string>
#include <vector>

class HerdMemberRecord {
  public:
    enum Field {
        Species = 0,
        Level = 1,
        Captures = 2,
        Victories = 3,
        Nickname = 4,
        Stars = 5,
        Distance = 6,
        Health = 7,
        AnimalColour = 8,
        SpiritColour = 9,
        Sticker = 10,
        StickerColour = 11,
        LevelUps = 12,
    };
    static constexpr int kFieldCount = 13;
    static constexpr int kOldFieldCount = 12;
    static constexpr int kFallbackSpecies = 8;

    // The records of a herd text in order; empty records (an empty text, a trailing or doubled "/")
    // are left out.
    static std::vector<std::string> SplitHerd(const std::string& herdText);
    static std::string JoinHerd(const std::vector<std::string>& records);
    // The fields of one record, split at every "|".
    static std::vector<std::string> SplitFields(const std::string& record);
    // Fields 0 to 12 joined by "|" (missing ones written empty).
    static std::string JoinFields(const std::vector<std::string>& fields);

    // The field as a whole number, by the rules above.
    static int Int(const std::vector<std::string>& fields, int field);
    // The health field as a number, by the rules above.
    static float HealthValue(const std::vector<std::string>& fields);
    // The field's text; "" when missing.
    static std::string Text(const std::vector<std::string>& fields, int field);
    // Grows `fields` to at least `field` + 1 entries (new ones empty) and sets that field.
    static void Set(std::vector<std::string>& fields, int field, const std::string& text);

    // A number as the herd text writes it: whole numbers without a decimal part ("9"), others in the
    // shortest form that reads back the same ("9.5").
    static std::string NumberText(float value);
    // Health as the herd text keeps it: a whole number, the fraction dropped ("9.5" is written "9").
    static std::string HealthText(float value);
    // An optional sign and decimal digits (surrounding spaces allowed) that fit 32 bits.
    static bool ParseInt(const std::string& text, int& out);
    static int Fallback(int field);

    // The record of the animal a new player starts with when there is no herd at all.
    static std::string DefaultRecord();

    // The limits of a record other players see (the alpha published with a high score, the pvp bot
    // built from one), every field but the nickname: a value from `lowest` to `highest` stands, a
    // higher one becomes `above`. `speciesTemplates` and `stickers` are the lengths of the species
    // template list (entry 0 holds none) and of the sticker list.
    struct Limit {
        int field;
        int lowest;
        int highest;
        int above;
    };
    static std::vector<Limit> PublishedLimits(int speciesTemplates, int stickers);
};
