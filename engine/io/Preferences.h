#pragma once
// Stored preferences: integer, float and text values by key, kept in one JSON file
// ("prefs.json" under the persistent root). Changes stay in memory until Save, which the
// engine also calls when the application pauses or quits. A file that does not parse is kept
// aside; one that cannot be read is left alone and not written this run. Owned by the World.
// Main thread only.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class SaveFolder;

class Preferences {
public:
    // in_folder decides whether the file may be written; it outlives the preferences.
    Preferences(std::filesystem::path in_file, SaveFolder& in_folder);

    int GetInt(std::string_view in_key, int in_default = 0) const;
    float GetFloat(std::string_view in_key, float in_default = 0.0f) const;
    std::string GetString(std::string_view in_key, std::string_view in_default = {}) const;
    void SetInt(std::string_view in_key, int in_value);
    void SetFloat(std::string_view in_key, float in_value);
    void SetString(std::string_view in_key, std::string_view in_value);
    bool HasKey(std::string_view in_key) const;
    void DeleteKey(std::string_view in_key);
    void DeleteAll();
    // Writes the file if anything changed. False when the write failed (logged) or the file may
    // not be written this run.
    bool Save();

private:
    std::filesystem::path m_file;
    SaveFolder& m_folder;
    nlohmann::ordered_json m_values = nlohmann::ordered_json::object();
    bool m_dirty = false;
};

} // namespace engine
