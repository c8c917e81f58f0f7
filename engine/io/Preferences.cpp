/*
 * Keeps typed values by key in a JSON object in memory, loaded once in the constructor and written
 * back by Save. Setters and deletes touch only memory and mark it dirty; getters look up the
 * entry, then the kind inside it, and fall back to the default. The save folder is told when the
 * file could not be read and is asked before a write.
 */
#include "engine/io/Preferences.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/SaveFolder.h"

namespace engine {

// Each value is stored with its kind, {"key": {"int": 3}}, so that a key read as the wrong
// kind answers the default rather than a converted value.
Preferences::Preferences(std::filesystem::path in_file, SaveFolder& in_folder)
    : m_file(std::move(in_file)), m_folder(in_folder) {
    const Files::ReadResult read = Files::Read(m_file);
    if (read.m_status == Files::ReadStatus::MISSING) return;
    if (read.m_status != Files::ReadStatus::OK) {
        m_folder.Refuse(m_file, fmt::format("cannot be read ({}); stored preferences start empty", read.m_error));
        return;
    }
    // With false as the last argument a syntax error yields a discarded value instead of an
    // exception. A valid document that is not an object, such as [1], is turned away too, because
    // the setters index m_values by key.
    nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(read.m_bytes, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Log::Warning("Preferences::Preferences", "'{}' does not parse; starting with no stored preferences",
                     m_file.string());
        m_folder.KeepAside(m_file);
        return;
    }
    m_values = std::move(parsed);
}

namespace {

// Points into in_values, so the result holds only until the values change. After SetInt("a", 3),
// asking for "a" as "float" finds the entry but not the kind, and gives null.
const nlohmann::ordered_json* Value(const nlohmann::ordered_json& in_values, std::string_view in_key,
                                    const char* in_kind) {
    auto entry = in_values.find(in_key);
    if (entry == in_values.end() || !entry->is_object()) return nullptr;
    auto value = entry->find(in_kind);
    return value == entry->end() ? nullptr : &*value;
}

} // namespace

int Preferences::GetInt(std::string_view in_key, int in_default) const {
    const nlohmann::ordered_json* value = Value(m_values, in_key, "int");
    return value != nullptr && value->is_number_integer() ? value->get<int>() : in_default;
}

float Preferences::GetFloat(std::string_view in_key, float in_default) const {
    const nlohmann::ordered_json* value = Value(m_values, in_key, "float");
    return value != nullptr && value->is_number() ? value->get<float>() : in_default;
}

std::string Preferences::GetString(std::string_view in_key, std::string_view in_default) const {
    const nlohmann::ordered_json* value = Value(m_values, in_key, "string");
    return value != nullptr && value->is_string() ? value->get<std::string>() : std::string(in_default);
}

void Preferences::SetInt(std::string_view in_key, int in_value) {
    // Replaces the whole entry, so a value of another kind under this key is gone.
    m_values[std::string(in_key)] = {{"int", in_value}};
    m_dirty = true;
}

void Preferences::SetFloat(std::string_view in_key, float in_value) {
    m_values[std::string(in_key)] = {{"float", in_value}};
    m_dirty = true;
}

void Preferences::SetString(std::string_view in_key, std::string_view in_value) {
    m_values[std::string(in_key)] = {{"string", in_value}};
    m_dirty = true;
}

bool Preferences::HasKey(std::string_view in_key) const { return m_values.contains(in_key); }

void Preferences::DeleteKey(std::string_view in_key) {
    // Deleting a key that is not there leaves the state clean, so it causes no write.
    if (m_values.erase(std::string(in_key)) > 0) m_dirty = true;
}

void Preferences::DeleteAll() {
    m_values = nlohmann::ordered_json::object();
    m_dirty = true;
}

bool Preferences::Save() {
    if (!m_dirty) return true;
    if (!m_folder.MayChange(m_file)) return false;
    if (!Files::WriteAtomic(m_file, m_values.dump(2))) return false;
    // Cleared only after the write succeeded, so a later Save tries again after a failed or
    // forbidden one.
    m_dirty = false;
    return true;
}

} // namespace engine
