/*
 * Joins a fixed folder, a file prefix and the bank's short name into a path without extension.
 */
#include "framework/media/AudioUtils.h"

#include <fmt/format.h>

namespace game {

std::string AudioUtils::BuildAudioBankPath(std::string_view in_identifier) {
    return fmt::format("{0}{1}_{2}", "Audio/Banks/", "AudioBank", in_identifier);
}

} // namespace game
