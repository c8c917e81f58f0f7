#pragma once
// The hand's colouring banks: the parts of the hand skeleton coloured together ("Nails/HandParts")
// and, per character name, the gradient of each part or "Unchanged" ("Characters/CharacterHands").
// A run instance, read on first use. Main thread only.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class HandMetaData {
public:
    static constexpr std::string_view k_partsFilePath = "Nails/HandParts";
    static constexpr std::string_view k_charactersFilePath = "Characters/CharacterHands";
    static constexpr std::string_view k_unchanged = "Unchanged";

    struct Part {
        std::vector<std::string> Slots;
    };

    static HandMetaData& GetInstance();
    // Reads both banks; a missing or damaged bank leaves its map empty (logged).
    void Load();
    // The character's part → gradient map, or null.
    const std::map<std::string, std::string>* GetCharacterData(std::string_view in_character) const;
    // Every part name in the bank's order.
    const std::vector<std::string>& GetPartList() const { return m_partOrder; }
    const Part* GetPartData(std::string_view in_part) const;

private:
    std::map<std::string, Part, std::less<>> m_parts;
    std::vector<std::string> m_partOrder;
    std::map<std::string, std::map<std::string, std::string>, std::less<>> m_characters;
};

} // namespace game
