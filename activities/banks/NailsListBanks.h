#pragma once
// The lists of the nail and hand screens: nail stickers ("Nails/NailsStickerBank"), nail
// accessories ("Nails/NailsAccessoryBank") and rings ("Nails/HandRingBank", ring ids). Each is
// read afresh when its screen initialises and is not kept. Static; main thread only.

#include "activities/banks/MakeUpStickerBank.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

class NailsStickerBank {
public:
    static constexpr std::string_view k_bankFilePath = "Nails/NailsStickerBank";
    // In file order; empty (logged) when the file is missing or damaged.
    static std::vector<StickerMetaData> Read();
};

class NailsAccessoryBank {
public:
    static constexpr std::string_view k_bankFilePath = "Nails/NailsAccessoryBank";
    // In file order; empty (logged) when the file is missing or damaged.
    static std::vector<StickerMetaData> Read();
};

class HandRingBank {
public:
    static constexpr std::string_view k_bankFilePath = "Nails/HandRingBank";
    // Ring ids (lock name and sprite key in "NailAccessories") in file order; empty (logged)
    // when the file is missing or damaged.
    static std::vector<std::string> Read();
};

} // namespace game
