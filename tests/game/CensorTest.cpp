/*
 * Feeds names to the censor and compares what comes back. A text is lowered, has its runs of three
 * collapsed, loses control and markup characters and has its accents folded, in that order; the
 * result is what a clean name returns. A further copy, with digits and symbols read as letters, is
 * matched against the word lists, and a match replaces the whole text by a word drawn for that
 * call. Status 1 is the stricter name mode with the reserved words, and the tests use status 0 as
 * the other mode.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "creatures/AnimalStats.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/platform/AppPaths.h"
#include "services/Censor.h"

namespace {

namespace fs = std::filesystem;

struct Case {
    const char* input;
    const char* expected;  // nullptr: replaced by the drawn replacement word
};

class CensorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::reset();
        // The fixed seed makes the drawn words repeatable, and clearing the script keeps draws
        // queued by an earlier test out of this one.
        Random::InitState(7);
        Random::ClearScript();
        // Deliberately not started: the lists must be usable straight after creation.
        censor = GameObject::Create("censor")->AddComponent<Censor>();
    }
    // checkWords takes its text from inputField, not from an argument, so the field must be set
    // before each call.
    std::string filter(const std::string& text, int status = 1) {
        censor->inputField = text;
        return censor->checkWords(status);
    }
    void expectCases(const std::vector<Case>& cases, int status = 1) {
        for (const Case& c : cases) {
            std::string out = filter(c.input, status);
            // The replacement differs from call to call, so it can only be compared with
            // censorWord as this same call left it; filtering again in between would draw a new
            // one.
            if (c.expected)
                EXPECT_EQ(out, c.expected) << "input: " << c.input;
            else
                EXPECT_EQ(out, censor->censorWord) << "input: " << c.input;
            // The result is also written back to the field, for replaced and clean texts alike.
            EXPECT_EQ(censor->inputField, out);
        }
    }
    Censor* censor = nullptr;
};

TEST_F(CensorTest, LowersOnlyAToZ) {
    expectCases({
        {"HerdOfFoxes", "herdoffoxes"},
        {"B00ts", "b00ts"},    // the zero is only folded in the copy
        {"ÉCLAIR", "Éclair"},  // upper-case accented letters are neither lowered nor folded
        {"ÇA VA", "Ça va"},
        {"Ñandu", "Ñandu"},
    });
}

TEST_F(CensorTest, CollapsesRepeatsInOnePass) {
    // Each run of three becomes one and the scan goes on behind it, without looking at the result
    // again: five a's give 1 + 2 = 3, and six give 1 + 1 = 2.
    expectCases({
        {"Baaaad", "baad"},  // four become two, not one
        {"aaa", "a"},         {"aaaaa", "aaa"}, {"aaaaaa", "aa"},   {"Hoooot", "hoot"},
        {"wwwwolf", "wwolf"}, {"hmmm", "hm"},   {"eeek", "ek"},     {"fiiine", "fine"},
        {"uuuyyy", "uy"},     {"a   b", "a b"}, {"a____b", "a__b"}, {"cool---cat", "cool-cat"},
        {"why???", "why?"},   {"ab***", "ab*"}, {"$$$$", "$$"},     {"```", "`"},
        {"x...y", "xy"},  // "..." -> "." and the dot is deleted later
        {"a//b", "ab"},       {"a===b", "ab"},
    });
}

TEST_F(CensorTest, DeletesControlAndMarkupCharacters) {
    // Only the characters go, not what they enclose, and the text on both sides closes up: the
    // tags around "bold" leave their two b's behind.
    expectCases({
        {"a\\b", "ab"},
        {"a\nb\rc", "abc"},
        {"a\tb\bc\ad", "abcd"},
        {"<b>bold</b>", "bboldb"},
        {"[x]{y}|z", "xyz"},
        {"a\u2022b", "ab"},
        {"a\u5350b\u534Dc", "abc"},
        {"ab.c,d/e=f'g;h", "abcdefgh"},
        {"a|b/c{d}e", "abcde"},  // nothing that could break a herd record survives
    });
}

TEST_F(CensorTest, FoldsAccentsToPlainLetters) {
    expectCases({
        {"\u00AA\u00E5\u00E0\u00E1\u00E2\u00E3\u00E4\u0101", "aaaaaaaa"},  // folds come after the collapse
        {"\u00DF", "b"},
        {"\u00E7\u00A9\u00A2", "ccc"},
        {"d\u0308", "d"},
        {"\u00E8\u00E9\u00EA\u00EB\u0113\u0117\u0119", "eeeeeee"},
        {"\u0192", "f"},
        {"\u00EC\u00ED\u00EE\u00EF\u012B", "iiiii"},
        {"\u00BA\u00F2\u00F3\u00F4\u00F5\u00F6\u014D", "ooooooo"},
        {"\u00AE\u2020", "rt"},
        {"\u00F9\u00FA\u00FB\u00FC\u016B", "uuuuu"},
        {"\u00A5\u00FD\u00FF\u0233", "yyyy"},
        {"Crème Brûlée", "creme brulee"},
    });
}

TEST_F(CensorTest, ReservedWordsAndTheirFragments) {
    // The beginnings "dev" and "mod" alone are let through, as DevGuy and modest show, while
    // devperson and Modern Era already hold enough of a reserved word. Widening a fragment would
    // start to replace harmless names.
    expectCases({
        {"Admin", nullptr},
        {"A.D.M.I.N", nullptr},  // the dots go before matching
        {"m o d e r a t o r", nullptr},
        {"Developer", nullptr},
        {"d3v3l0p3r", nullptr},
        {"Adm1n1strat0r", nullptr},
        {"QuenNick", nullptr},
        {"quennik", nullptr},
        {"devperson", nullptr},  // fragments alone are enough
        {"developing", nullptr},
        {"Modern Era", nullptr},
        {"administ", nullptr},
        {"DevGuy", "devguy"},
        {"modest", "modest"},
        {"queen", "queen"},
    });
}

TEST_F(CensorTest, WordListsMatchTheFoldedCopy) {
    // In the copy 3 reads as e, 0 as o, @ as a and $ as s. A clean text is returned without these
    // changes, so "bum bag" keeps its space and "fox & hound" its sign.
    expectCases({
        {"Cheater", nullptr},
        {"ch3at", nullptr},
        {"h@ck", nullptr},
        {"sp00f", nullptr},
        {"W-a-l-l-h-a-c-k", nullptr},  // "-" only goes in the copy
        {"(idiot)", nullptr},
        {"i d i o t", nullptr},
        {"$exy", nullptr},
        {"*x*", nullptr},        // "*" reads as "x" in the copy
        {"***", "*"},            // collapsed before the fold: a lone "x" matches nothing
        {"bum bag", "bum bag"},  // edge-space entries never match in name mode
        {"the stud", "the stud"},
        {"Fox & Hound", "fox & hound"},
    });
}

TEST_F(CensorTest, MarkersKeepAddressesOut) {
    // Entries match anywhere inside the text, so "http" alone covers HTTPS and a full address.
    expectCases({
        {"me@gmail.com", nullptr},
        {"Hotmail", nullptr},
        {"http://x", nullptr},
        {"HTTPS", nullptr},
    });
}

TEST_F(CensorTest, OtherStatusKeepsSpacesForListOneAndSkipsReservedWords) {
    // The same texts fare differently in name mode: "bum bag" passes there and is replaced here,
    // while "Admin" is replaced there and only lowered here.
    expectCases(
        {
            {"bum bag", nullptr},
            {"the stud", nullptr},
            {"Admin", "admin"},
            {"idiot", nullptr},
        },
        0);
}

TEST_F(CensorTest, EmptyInputGivesEmpty) {
    expectCases({{"", ""}});
}

TEST_F(CensorTest, EveryReplacementWordFiltersToItself) {
    ASSERT_EQ(censor->censorReplace.size(), 20u);
    // A name already replaced may be filtered again. A replacement word that matched a list, or
    // held a run of three letters, would then change once more.
    for (const std::string& word : censor->censorReplace) EXPECT_EQ(filter(word), word);
}

TEST_F(CensorTest, EveryListEntryIsReachable) {
    // A list entry that normalisation can never produce would guard nothing. Of the packaged words
    // those that hold a digit or a symbol are folded away in the copy; every other one must match.
    for (const std::string& word : censor->censor1) {
        // An entry with a space at one end can match only while the spaces are kept, hence status
        // 0 for those. The x and y around each entry show that it is found in the middle of a
        // longer text.
        bool edge = word.front() == ' ' || word.back() == ' ';
        EXPECT_EQ(filter("x" + word + "y", edge ? 0 : 1), censor->censorWord) << "'" << word << "'";
    }
    for (const std::string& word : censor->censor2) {
        if (word.find_first_of("0123456789-&") == std::string::npos) {
            EXPECT_EQ(filter(word), censor->censorWord) << word;
        }
    }
    for (const std::string& word : censor->censor3) EXPECT_EQ(filter(word), censor->censorWord) << word;
}

TEST_F(CensorTest, StrongSwearWordsAndSlursAreReplacedAndAnimalNamesAreNot) {
    expectCases({
        {"Fuck", nullptr},
        {"MotherFucker", nullptr},
        {"sh1thead", nullptr},
        {"Big Cunt", nullptr},
        {"n i g g e r", nullptr},
        {"Faggot99", nullptr},
        {"w.h.o.r.e", nullptr},
        {"Rex", "rex"},
        {"Fluffy", "fluffy"},
    });
    // A member renamed after its species keeps the name.
    for (int n = 1; n <= AnimalStats::kSpeciesCount; ++n) {
        AnimalStats row;
        row.setupAnimal(n);
        std::string lower = row.animalString;
        // tolower is undefined for negative values, which a plain char can hold, so the cast to
        // unsigned char comes first.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(filter(row.animalString), lower);
    }
}

TEST_F(CensorTest, ThePackagedWordListIsReadAtStartWithoutItsSpaces) {
    // The process id keeps test processes running at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("fenwisp-censor-" + std::to_string(::getpid()));
    fs::create_directories(dir / "names");
    {
        std::ofstream f(dir / "names" / "naughty-words-en.txt");
        // The lines hold a space, a carriage return and an empty line; the expected list shows
        // that the first two are dropped and the empty line adds no entry.
        f << "zonk word\r\n\nblarg\n";
    }
    // Must come before AddComponent, because the lists are filled on creation. The fixture's own
    // censor was made earlier and doesn't see this file.
    AppPaths::SetStreamingAssetsPath(dir);
    Censor* fromFile = GameObject::Create("c2")->AddComponent<Censor>();
    // The built-in entries take the first 53 places and the file's words follow, so adding a
    // built-in word means changing this number throughout the file.
    const std::vector<std::string> builtIn(fromFile->censor2.begin(), fromFile->censor2.begin() + 53);
    EXPECT_EQ(std::vector<std::string>(fromFile->censor2.begin() + 53, fromFile->censor2.end()),
              (std::vector<std::string>{"zonkword", "blarg"}));
    fromFile->inputField = "The Zonk Worders";
    EXPECT_EQ(fromFile->checkWords(1), fromFile->censorWord);

    // Without the file: one warning, and the built-in lists alone.
    fs::remove(dir / "names" / "naughty-words-en.txt");
    Debug::SetMuted(true);
    Debug::ClearCaptured();
    Censor* without = GameObject::Create("c3")->AddComponent<Censor>();
    without->wordListFile = "names/none.txt";
    // Creation has already filled the lists once. That this second run gives exactly the built-in
    // entries shows that it starts the list anew instead of appending.
    without->censor();
    EXPECT_EQ(without->censor2, builtIn);
    EXPECT_TRUE(Debug::CapturedContains("no word list"));
    // The path is shared by the whole process, so it is put back for the tests that need the
    // packaged list.
    AppPaths::Reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
}

TEST_F(CensorTest, WordListsHaveTheirShape) {
    ASSERT_EQ(censor->censor1.size(), 24u);
    // List 2: its own 53 entries, then the packaged words.
    ASSERT_GT(censor->censor2.size(), 53u + 300u);
    // Cuts off the packaged words, so that the limits on length and letters below apply to the
    // built-in entries alone.
    censor->censor2.resize(53);
    ASSERT_EQ(censor->censor3.size(), 5u);
    int edgeSpaced = 0;
    for (const std::string& w : censor->censor1) {
        EXPECT_GE(w.size(), 3u) << w;
        EXPECT_LE(w.size(), 8u) << w;
        // The comparison is true only for a space at exactly one end; an entry with spaces at both
        // ends would not be counted.
        edgeSpaced += (w.front() == ' ') != (w.back() == ' ');
    }
    EXPECT_EQ(edgeSpaced, 4);
    std::set<std::string> one(censor->censor1.begin(), censor->censor1.end()), both;
    for (const std::string& w : censor->censor2) {
        EXPECT_GE(w.size(), 3u) << w;
        EXPECT_LE(w.size(), 9u) << w;
        EXPECT_EQ(w.find_first_not_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << w;
        if (one.count(w)) both.insert(w);
    }
    EXPECT_EQ(both.size(), 2u);
    for (const char* marker : {"gmail", "hotmail", "http"})
        EXPECT_NE(std::find(censor->censor2.begin(), censor->censor2.end(), marker), censor->censor2.end());
    // Listed twice among the 20, this word is drawn twice as often as one listed once.
    EXPECT_EQ(std::count(censor->censorReplace.begin(), censor->censorReplace.end(), "hiss"), 2);
}

TEST_F(CensorTest, OneDrawPerCallAndTheWordComesFromTheDraw) {
    for (const char* name : {"clean", "admin", ""}) {
        // Clean, replaced and empty texts each use exactly one draw, so the random sequence after
        // a call doesn't depend on what was typed.
        uint64_t before = Random::DrawCount();
        filter(name);
        EXPECT_EQ(Random::DrawCount(), before + 1) << name;
    }
    // The draw is the index into the replacement list: 19 picks the last of the 20 words and 0 the
    // first.
    Random::ScriptNext({19});
    EXPECT_EQ(filter("admin"), "cluck");
    EXPECT_EQ(censor->replaceNo, 19);
    Random::ScriptNext({0});
    EXPECT_EQ(filter("hello"), "hello");
    EXPECT_EQ(censor->censorWord, "meow") << "a word is drawn even for a clean name";
}

TEST_F(CensorTest, RepeatedCallsMayGiveDifferentWords) {
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) seen.insert(filter("admin"));
    EXPECT_GT(seen.size(), 1u);
    for (const std::string& w : seen)
        EXPECT_NE(std::find(censor->censorReplace.begin(), censor->censorReplace.end(), w),
                  censor->censorReplace.end());
}

TEST_F(CensorTest, StartSplitsTheTextsTheSceneSet) {
    censor->replacementWords = "moo";
    censor->censor3String = "owner";
    // The first tick runs the component's start, which splits the two texts again. With "moo" as
    // the only word, the draw no longer matters.
    Engine::instance().tick(0.02);
    ASSERT_TRUE(censor->started);
    EXPECT_EQ(filter("TheOwner"), "moo");
}

}  // namespace
