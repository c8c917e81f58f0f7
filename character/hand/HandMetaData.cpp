/*
 * Turns two JSON banks into lookup maps: part name to skeleton slots, and character name to the
 * gradient of each part. GetInstance creates and loads the single instance, and the getters then
 * only search the maps. Damaged entries are skipped one by one rather than failing the whole bank.
 */
#include "character/hand/HandMetaData.h"

#include "framework/core/RunInstance.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"

#include "engine/serial/JsonFwd.h"

#include <nlohmann/json.hpp>

namespace game {

HandMetaData& HandMetaData::GetInstance() {
    // An existing instance is returned without another Load, so a bank that failed to load is not
    // retried here.
    if (HandMetaData* found = FindRunInstance<HandMetaData>()) return *found;
    HandMetaData& created = CreateRunInstance<HandMetaData>();
    created.Load();
    return created;
}

namespace {

// The bank's JSON object, or none (logged) when it is missing or no object.
std::optional<engine::Json> ReadObject(std::string_view in_path) {
    engine::World* world = engine::World::Current();
    const std::shared_ptr<engine::JsonAsset> asset = world != nullptr ? world->GetResources().Load<engine::JsonAsset>(in_path) : nullptr;
    if (asset == nullptr || !asset->m_json.is_object()) {
        engine::Log::Warning("HandMetaData::Load", "'{}' is missing or not an object; the hand keeps its packaged colours", in_path);
        return std::nullopt;
    }
    return asset->m_json;
}

} // namespace

void HandMetaData::Load() {
    // Cleared first because emplace keeps an existing key, so old entries would win on a reload.
    // Pointers handed out by the getters die here.
    m_parts.clear();
    m_partOrder.clear();
    m_characters.clear();
    if (std::optional<engine::Json> parts = ReadObject(k_partsFilePath)) {
        for (const auto& [name, value] : parts->items()) {
            Part part;
            // A part without a usable "Slots" array is still listed, with no slots, so the part
            // list and the map name the same parts.
            const auto slots = value.is_object() ? value.find("Slots") : value.end();
            if (slots != value.end() && slots->is_array()) {
                for (const engine::Json& slot : *slots) {
                    if (slot.is_string()) part.Slots.push_back(slot.get<std::string>());
                }
            }
            m_partOrder.push_back(name);
            m_parts.emplace(name, std::move(part));
        }
    }
    if (std::optional<engine::Json> characters = ReadObject(k_charactersFilePath)) {
        for (const auto& [name, value] : characters->items()) {
            // The entry is made before the type check: a character whose value is no object gets
            // an empty map, not null, from GetCharacterData.
            std::map<std::string, std::string>& map = m_characters[name];
            if (!value.is_object()) continue;
            for (const auto& [part, gradient] : value.items()) {
                if (gradient.is_string()) map.emplace(part, gradient.get<std::string>());
            }
        }
    }
}

const std::map<std::string, std::string>* HandMetaData::GetCharacterData(std::string_view in_character) const {
    const auto it = m_characters.find(in_character);
    return it != m_characters.end() ? &it->second : nullptr;
}

const HandMetaData::Part* HandMetaData::GetPartData(std::string_view in_part) const {
    const auto it = m_parts.find(in_part);
    return it != m_parts.end() ? &it->second : nullptr;
}

} // namespace game
