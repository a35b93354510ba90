#pragma once
// The preference store: text values by key, kept in one file in the persistent-data folder.
// Set/Delete change memory only; Save() writes the whole store atomically (temporary file, flush,
// rename), so a crash or a full disk never leaves a half-written store. A store file that cannot be
// read or is corrupt is logged and set aside (renamed, never deleted), and the store starts empty.
#include <filesystem>
#include <map>
#include <string>

class PlayerPrefs {
  public:
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the store; false (and a log line) when it could not be written. The old file stays intact.
    static bool Save();

    // Opens the store file (loading it); by default the file "prefs.store" of the persistent-data folder.
    static void Open(const std::filesystem::path& file);
    static const std::filesystem::path& File();

    // For tests: how many times Save() was called since Open, and the values as held in memory.
    static int SaveCount();
    static const std::map<std::string, std::string>& Values();

    // Forgets the open store without saving; the next use opens the default file again (tests).
    static void Reset();
    // The store file's text form and its reader (tests build damaged files with them).
    static std::string Encode(const std::map<std::string, std::string>& values);
    static bool Decode(const std::string& text, std::map<std::string, std::string>& values,
                       std::string& error);
};
