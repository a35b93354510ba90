/*
 * Keeps string values in one in-memory store and moves it to and from a checksummed file. Each
 * accessor first calls ensureOpen, which loads the default file unless Open has already chosen
 * one. Loading runs the file through Decode; a text that fails is renamed aside and the map starts
 * empty. Save encodes the whole map again, and refuses to write while a damaged file that could
 * not be renamed still stands at the path. The state is one unlocked global, so calls must not
 * overlap between threads.
 */
#include "engine/platform/PlayerPrefs.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Debug.h"
#include "engine/core/Trace.h"
#include "engine/platform/AppPaths.h"
#include "engine/platform/Files.h"

namespace fs = std::filesystem;

// File form (any bytes allowed in keys and values):
//   FENWISP-PREFS 1\n
//   COUNT <n>\n
//   n times: <key bytes> <value bytes>\n<key><value>\n
//   END <crc32 of everything before this line, 8 hex digits>\n
// The count, the lengths and the end line let a cut-off or damaged file be told from a whole one.

namespace {

const char* const kMagic = "FENWISP-PREFS";
const int kVersion = 1;

struct Store {
    bool open = false;
    fs::path file;
    std::map<std::string, std::string> values;
    int saves = 0;
    bool blocked = false;  // an unreadable store file could not be set aside
};

Store g;

// The table is filled on the first call and kept. Encode and Decode both depend on this function,
// so a change here makes existing store files fail their checksum.
uint32_t crc32(const std::string& data) {
    static uint32_t table[256];
    static bool made = false;
    if (!made) {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        made = true;
    }
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : data) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Reads "<text up to the newline>" at pos.
bool readLine(const std::string& s, size_t& pos, std::string& line) {
    // On failure pos and line stay as they were; on success pos stands just past the newline, at
    // most at s.size().
    size_t nl = s.find('\n', pos);
    if (nl == std::string::npos) return false;
    line = s.substr(pos, nl - pos);
    pos = nl + 1;
    return true;
}

bool parseSize(const std::string& s, size_t& out) {
    // Twelve digits at most keep strtoull far from overflow. Signs, spaces and an empty text are
    // refused, which strtoull alone would let through.
    if (s.empty() || s.size() > 12) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    out = static_cast<size_t>(std::strtoull(s.c_str(), nullptr, 10));
    return true;
}

// Moves a damaged store out of the way, keeping it for inspection.
bool setAside(const fs::path& file) {
    // Takes the first free number, so earlier damaged copies survive. A failed move ends the
    // search at once, since another name is not tried after it.
    for (int n = 1; n < 10000; ++n) {
        fs::path aside = file;
        aside += ".corrupt-" + std::to_string(n);
        if (Files::Exists(aside)) continue;
        if (!Files::MoveNoReplace(file, aside)) return false;
        Debug::LogError("kept the damaged preference store as " + aside.string());
        return true;
    }
    return false;
}

void load() {
    g.values.clear();
    g.blocked = false;
    std::string text;
    FileResult r = Files::ReadText(g.file, text);
    if (r.notFound) return;  // first run
    std::string error;
    if (r.ok && PlayerPrefs::Decode(text, g.values, error)) return;
    // Decode clears the map itself when it fails, but a failed read never reaches Decode.
    g.values.clear();
    Debug::LogError("the preference store " + g.file.string() + " " +
                    (r.ok ? "is corrupt: " + error : "cannot be read") + "; starting with an empty store");
    if (!setAside(g.file)) {
        // Save looks at this flag and tries the move again before it writes.
        g.blocked = true;
        Debug::LogError("the damaged preference store could not be set aside; it will not be overwritten");
    }
}

void ensureOpen() {
    if (!g.open) PlayerPrefs::Open(AppPaths::PersistentDataPath() / "prefs.store");
}

}  // namespace

// The map is sorted by key, so equal contents give equal text and an equal checksum. Key "a" with
// value "xy" becomes the line "1 2" followed by the line "axy".
std::string PlayerPrefs::Encode(const std::map<std::string, std::string>& values) {
    std::string out = std::string(kMagic) + " " + std::to_string(kVersion) + "\n";
    out += "COUNT " + std::to_string(values.size()) + "\n";
    for (const auto& [k, v] : values) {
        out += std::to_string(k.size()) + " " + std::to_string(v.size()) + "\n";
        out += k;
        out += v;
        out += '\n';
    }
    char end[32];
    std::snprintf(end, sizeof end, "END %08x\n", static_cast<unsigned>(crc32(out)));
    return out + end;
}

// Parses in step with Encode and accepts nothing looser: values holds the complete store on
// success and is empty after any failure.
bool PlayerPrefs::Decode(const std::string& text, std::map<std::string, std::string>& values,
                         std::string& error) {
    values.clear();
    size_t pos = 0;
    std::string line;
    auto fail = [&](const std::string& why) {
        error = why;
        values.clear();
        return false;
    };
    if (!readLine(text, pos, line) || line.rfind(std::string(kMagic) + " ", 0) != 0)
        return fail("no store header");
    if (line != std::string(kMagic) + " " + std::to_string(kVersion)) return fail("unsupported version");
    size_t count = 0;
    if (!readLine(text, pos, line) || line.rfind("COUNT ", 0) != 0 || !parseSize(line.substr(6), count))
        return fail("no value count");
    for (size_t i = 0; i < count; ++i) {
        size_t klen = 0, vlen = 0;
        if (!readLine(text, pos, line)) return fail("cut off");
        size_t sp = line.find(' ');
        if (sp == std::string::npos || !parseSize(line.substr(0, sp), klen) ||
            !parseSize(line.substr(sp + 1), vlen))
            return fail("bad value lengths");
        // Each test subtracts only what the tests before it proved to be there, so the unsigned
        // sizes cannot wrap. With 5 bytes left, klen 2 and vlen 3 fail, because no byte remains
        // for the closing newline.
        if (klen > text.size() - pos || vlen > text.size() - pos - klen ||
            text.size() - pos - klen - vlen < 1)
            return fail("cut off");
        std::string key = text.substr(pos, klen);
        std::string value = text.substr(pos + klen, vlen);
        pos += klen + vlen;
        if (text[pos] != '\n') return fail("bad value lengths");
        ++pos;
        if (!values.emplace(std::move(key), std::move(value)).second) return fail("a key stands twice");
    }
    // The checksum covers the text up to here, the same bytes Encode had in hand before it added
    // the end line.
    size_t bodyEnd = pos;
    if (!readLine(text, pos, line)) return fail("cut off");
    // "END " and 8 hex digits make 12 characters; the newline is already taken off by readLine.
    if (line.size() != 12 || line.rfind("END ", 0) != 0) return fail("no end line");
    char expected[16];
    std::snprintf(expected, sizeof expected, "%08x", static_cast<unsigned>(crc32(text.substr(0, bodyEnd))));
    if (line.substr(4) != expected) return fail("checksum mismatch");
    if (pos != text.size()) return fail("data after the end line");
    return true;
}

void PlayerPrefs::Open(const fs::path& file) {
    // Replacing the whole Store drops unsaved changes, the save counter and the blocked flag of
    // the file open before.
    g = Store{};
    g.open = true;
    g.file = file;
    // A run killed during a save leaves its temporary file; nothing else would ever remove it.
    Files::RemoveStaleTemporaries(file.has_parent_path() ? file.parent_path() : fs::path("."));
    load();
}

const fs::path& PlayerPrefs::File() {
    ensureOpen();
    return g.file;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    ensureOpen();
    auto it = g.values.find(key);
    return it == g.values.end() ? defaultValue : it->second;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    ensureOpen();
    g.values[key] = value;
}

bool PlayerPrefs::HasKey(const std::string& key) {
    ensureOpen();
    return g.values.count(key) > 0;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    ensureOpen();
    g.values.erase(key);
}

void PlayerPrefs::DeleteAll() {
    ensureOpen();
    g.values.clear();
}

bool PlayerPrefs::Save() {
    ensureOpen();
    // Counts attempts, so a save that fails below is included.
    ++g.saves;
    if (g.blocked) {
        // If the damaged file has meanwhile disappeared there is nothing left to protect, and
        // saving goes on without a move.
        if (Files::Exists(g.file) && !setAside(g.file)) {
            Debug::LogError("preferences not saved: the damaged store " + g.file.string() + " is in the way");
            Trace::Event("save", "prefs failed");
            return false;
        }
        g.blocked = false;
    }
    // The text ends in 8 hex digits and a newline, so the 8 characters that start 9 before its end
    // are the checksum used in the trace below.
    const std::string text = Encode(g.values);
    bool ok = Files::CreateDirectories(g.file.parent_path()).ok && Files::WriteText(g.file, text).ok;
    if (!ok) Debug::LogError("preferences not saved; the stored values are those of the last good save");
    // The checksum of the end line names the stored state, so a run's trace tells which states the
    // file went through.
    Trace::Event(
        "save", ok ? "prefs " + std::to_string(g.values.size()) + " values " + text.substr(text.size() - 9, 8)
                   : std::string("prefs failed"));
    return ok;
}

int PlayerPrefs::SaveCount() {
    // Does not open the store, so it reads 0 after Reset without touching a file.
    return g.saves;
}

const std::map<std::string, std::string>& PlayerPrefs::Values() {
    ensureOpen();
    // Refers to the live map: later Set, Delete, Open and Reset calls show through it.
    return g.values;
}

void PlayerPrefs::Reset() {
    g = Store{};
}
