#include "services/Censor.h"

#include <initializer_list>
#include <map>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/platform/AppPaths.h"
#include "engine/platform/Files.h"

namespace {

// Replaces every non-overlapping occurrence, scanning left to right once; the inserted text is not
// scanned again, so "aaaa" with "aaa" -> "a" gives "aa".
void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    // An empty `from` would be found at every position without moving `pos` on, so the loop below
    // would never end.
    if (from.empty() || s.size() < from.size()) return;
    std::string out;
    out.reserve(s.size());
    size_t pos = 0;
    for (size_t hit = s.find(from); hit != std::string::npos; hit = s.find(from, pos)) {
        out.append(s, pos, hit - pos);
        out += to;
        pos = hit + from.size();
    }
    // Each hit moves `pos` past a non-empty `from`, so 0 means there was no hit and the text can
    // stay as it is.
    if (pos == 0) return;
    out.append(s, pos, std::string::npos);
    s = std::move(out);
}

void replaceEach(std::string& s, std::initializer_list<const char*> from, const std::string& to) {
    for (const char* f : from) replaceAll(s, f, to);
}

bool contains(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

bool containsAny(const std::string& s, std::initializer_list<const char*> parts) {
    for (const char* p : parts)
        if (contains(s, p)) return true;
    return false;
}

// Empty parts are kept: "a,,b" gives three entries, and a text without a comma gives one. The
// result therefore has at least one entry, even for an empty text.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

// Staff titles and the developer's handle, spelled in pieces, also count as the reserved word.
bool looksLikeStaff(const std::string& s) {
    return (contains(s, "dev") && containsAny(s, {"elo", "per"})) ||
           (contains(s, "adm") && containsAny(s, {"inist", "rator"})) ||
           (contains(s, "mod") && containsAny(s, {"era", "tor"})) ||
           (contains(s, "quen") && containsAny(s, {"nni", "nic", "nik"}));
}

}  // namespace

// The lists are split here as well as at start, so a call made before the scene starts still filters.
Censor::Censor() {
    censor();
}

void Censor::Start() {
    censor();
}

const std::vector<std::string>& Censor::PackagedWords(const std::string& file) {
    // The map outlives every Censor, and std::map keeps its elements in place when others are
    // added, so the returned references stay valid.
    static std::map<std::string, std::vector<std::string>> read;
    const std::string path = (AppPaths::StreamingAssetsPath() / file).string();
    auto known = read.find(path);
    if (known != read.end()) return known->second;
    // The entry is made before the file is read, so a failed read is remembered as an empty list
    // and the warning comes once per path.
    std::vector<std::string>& words = read[path];
    std::string text;
    if (const FileResult r = Files::ReadText(path, text); !r) {
        Debug::LogWarning("name filter: no word list " + path + " (" + (r.notFound ? "not found" : r.error) +
                          "); only the built-in lists are used");
        return words;
    }
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string word;
        for (size_t i = start; i < end; ++i)
            if (text[i] != ' ' && text[i] != '\r') word += text[i];
        // Blank lines must not become entries: an empty string is found in every text, so every
        // name would be replaced.
        if (!word.empty()) words.push_back(std::move(word));
        start = end + 1;
    }
    return words;
}

void Censor::censor() {
    // Each list is assigned anew before the packaged words are appended, so the second run from
    // Start doesn't double them.
    censor1 = split(censor1String);
    censor2 = split(censor2String);
    const std::vector<std::string>& packaged = PackagedWords(wordListFile);
    censor2.insert(censor2.end(), packaged.begin(), packaged.end());
    censor3 = split(censor3String);
    censorReplace = split(replacementWords);
}

std::string Censor::checkWords(int status) {
    if (censorReplace.empty()) {
        replaceNo = 0;
        censorWord.clear();
    } else {
        replaceNo = Random::Range(0, static_cast<int>(censorReplace.size()) - 1);
        censorWord = censorReplace[replaceNo];
    }

    std::string& s = inputField;
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');

    static const std::pair<const char*, const char*> kRepeats[] = {
        {"```", "`"}, {"***", "*"}, {"$$$", "$"}, {"www", "w"}, {"mmm", "m"}, {"aaa", "a"},
        {"eee", "e"}, {"iii", "i"}, {"ooo", "o"}, {"uuu", "u"}, {"yyy", "y"}, {"   ", " "},
        {"...", "."}, {"___", "_"}, {"---", "-"}, {"???", "?"}, {"===", "="}, {"//", "/"},
    };
    // Only runs of three shrink, so ordinary doubles survive: "moon" stays, while "mooon" becomes
    // "mon".
    for (auto& [from, to] : kRepeats) replaceAll(s, from, to);

    // Taking out "|", "{" and "}" here, and "," and "/" further down, keeps the separators of herd
    // records, saved text and score rows out of a filtered name.
    replaceEach(
        s,
        {"\\", "\n", "\b", "\t", "\a", "\r", "<", ">", "[", "]", "{", "}", "\u2022", "|", "\u5350", "\u534D"},
        "");

    replaceEach(s, {"\u00AA", "\u00E5", "\u00E0", "\u00E1", "\u00E2", "\u00E3", "\u00E4", "\u0101"}, "a");
    replaceEach(s, {"\u00DF"}, "b");
    replaceEach(s, {"\u00E7", "\u00A9", "\u00A2"}, "c");
    replaceEach(s, {"d\u0308"}, "d");
    replaceEach(s, {"\u00E8", "\u00E9", "\u00EA", "\u00EB", "\u0113", "\u0117", "\u0119"}, "e");
    replaceEach(s, {"\u0192"}, "f");
    replaceEach(s, {"\u00EC", "\u00ED", "\u00EE", "\u00EF", "\u012B"}, "i");
    replaceEach(s, {"\u00BA", "\u00F2", "\u00F3", "\u00F4", "\u00F5", "\u00F6", "\u014D"}, "o");
    replaceEach(s, {"\u00AE"}, "r");
    replaceEach(s, {"\u2020"}, "t");
    replaceEach(s, {"\u00F9", "\u00FA", "\u00FB", "\u00FC", "\u016B"}, "u");
    replaceEach(s, {"\u00A5", "\u00FD", "\u00FF", "\u0233"}, "y");

    replaceEach(s, {".", ",", "/", "=", "'", ";"}, "");

    std::string& t = inputFieldTemp;
    // The copy is taken only now, so the folding below never reaches the returned name: "w0lf5"
    // keeps its digits while the copy reads "wolfs".
    t = s;
    replaceAll(t, "0", "o");
    replaceAll(t, "1", "i");
    replaceAll(t, "3", "e");
    replaceAll(t, "8", "b");
    replaceAll(t, "5", "s");
    replaceEach(t, {"-", ":", "(", ")"}, "");
    replaceAll(t, "\u00A3", "e");
    replaceAll(t, "&", "a");
    replaceAll(t, "@", "a");
    replaceEach(t, {"?", "!", "#", "%", "^"}, "");
    replaceAll(t, "*", "x");
    replaceEach(t, {"+", "_", "~"}, "");
    replaceAll(t, "\u20AC", "e");
    replaceAll(t, "$", "s");

    if (status == 1) {
        for (const std::string& reserved : censor3) {
            // Spaces go first, so a reserved word that is spaced out still matches: "adm 1n" has
            // become "admin" by now. The removal has its effect in the first round and changes
            // nothing in later ones.
            replaceAll(t, " ", "");
            if (looksLikeStaff(t)) s = censorWord;
            if (contains(t, reserved)) s = censorWord;
        }
    }
    for (const std::string& word : censor1) {
        replaceAll(t, "  ", "");
        if (contains(t, word)) s = censorWord;
    }
    for (const std::string& word : censor2) {
        // The packaged entries have no spaces either, so both sides are compared in the same form.
        replaceAll(t, " ", "");
        if (contains(t, word)) s = censorWord;
    }
    return s;
}
