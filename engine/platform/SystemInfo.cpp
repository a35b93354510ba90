/*
 * Answers what the game asks about the device. The model and SDK level pass straight through from
 * the settings, while the identifier comes from a small text file, or is made and written there
 * when that file is absent or malformed. The identifier is cached with the path it belongs to,
 * under one mutex, so later calls skip the disk until the path changes or the cache is cleared.
 */
#include "engine/platform/SystemInfo.h"

#include <cctype>
#include <mutex>
#include <random>

#include "engine/core/Debug.h"
#include "engine/platform/AppPaths.h"
#include "engine/platform/Files.h"
#include "engine/platform/Settings.h"

namespace fs = std::filesystem;

namespace {
std::mutex g_mutex;
std::string g_id;
fs::path g_idFile;  // the file g_id belongs to

// Accepts just the form newId() writes: 32 lowercase hex digits. Capitals are refused too, so a
// file changed to upper case counts as corrupt.
bool isId(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// From the system's entropy source, not the game's seeded random source.
std::string newId() {
    std::random_device rd;
    static const char* hex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 4; ++i) {  // 128 bits
        unsigned v = rd();
        // Lowest byte first, high digit before low: a draw of 0x12345678 adds "78563412".
        for (int k = 0; k < 4; ++k) id += hex[(v >> (k * 8 + 4)) & 15], id += hex[(v >> (k * 8)) & 15];
    }
    return id;
}

void setAside(const fs::path& file) {
    for (int n = 1; n < 1000; ++n) {
        fs::path aside = file;
        aside += ".corrupt-" + std::to_string(n);
        if (Files::Exists(aside)) continue;
        if (Files::MoveNoReplace(file, aside))
            Debug::LogError("kept the unreadable device id as " + aside.string());
        return;
    }
}
}  // namespace

std::string SystemInfo::deviceModel() {
    return Settings::Get("device.model");
}

int SystemInfo::androidSdkLevel() {
    return Settings::GetInt("android.sdkLevel");
}

fs::path SystemInfo::DeviceIdFile() {
    return AppPaths::PersistentDataPath() / "device-id";
}

std::string SystemInfo::deviceUniqueIdentifier() {
    fs::path file = DeviceIdFile();
    std::lock_guard<std::mutex> lock(g_mutex);
    // The path is compared too, because the data folder is a setting and can change between calls.
    if (!g_id.empty() && g_idFile == file) return g_id;
    std::string text;
    FileResult read = Files::ReadText(file, text);
    if (read.ok) {
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
        if (isId(text)) {
            g_id = text, g_idFile = file;
            return g_id;
        }
        Debug::LogError("the device id file " + file.string() + " is corrupt; making a new id");
    }
    if (!read.ok && !read.notFound) Debug::LogError("making a new device id");
    if (Files::Exists(file)) setAside(file);
    std::string id = newId();
    if (!Files::CreateDirectories(file.parent_path()) || !Files::WriteText(file, id + "\n"))
        Debug::LogError("the device id could not be stored; it holds for this run only");
    // Cached even when the write failed, so the id stays the same for the rest of the run.
    g_id = id, g_idFile = file;
    return g_id;
}

void SystemInfo::Reset() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_id.clear();
    g_idFile.clear();
}
