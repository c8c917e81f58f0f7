/*
 * Turns a confirmed picture into a stored feed post and moves the flow on. StorePicturePost takes
 * a name, converts the pixels to RGB, encodes, writes and then registers the post, so the feed
 * gets the path of a file that is already written. Each failed step returns an empty optional, and
 * the failures from the encoding onwards remove the picture file first. ShowFailure and
 * ReplaceByFeed act on the flow of the state passed in and do nothing without one.
 */
#include "camera/feed/RadadazadurPosting.h"

#include "camera/feed/FSRadadazadur.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/render/Png.h"
#include "engine/render/Texture.h"
#include "flow/FlowService.h"
#include "flow/states/FSDialogs.h"
#include "framework/core/GlobalDirector.h"
#include "framework/data/LocalisationService.h"
#include "progress/GameService.h"
#include "progress/game/Game.h"

#include <filesystem>
#include <span>
#include <vector>

namespace game {

namespace {

// The RGB bytes of a picture, bottom row first.
std::vector<uint8_t> RgbPixels(const engine::Texture& in_picture) {
    const std::span<const uint8_t> raw = in_picture.GetRawData();
    // Three channels are copied as they are; anything else is read as four bytes a pixel with the
    // fourth dropped, so 16 raw bytes become 12.
    if (in_picture.GetChannels() == 3) return {raw.begin(), raw.end()};
    std::vector<uint8_t> rgb(raw.size() / 4 * 3);
    // The i + 3 bound skips an incomplete last pixel, which keeps both indices inside their
    // buffers.
    for (std::size_t i = 0, o = 0; i + 3 < raw.size(); i += 4, o += 3) {
        rgb[o] = raw[i];
        rgb[o + 1] = raw[i + 1];
        rgb[o + 2] = raw[i + 2];
    }
    return rgb;
}

} // namespace

int RadadazadurPosting::ActiveCustomer() {
    GameService* games = GlobalDirector::Service<GameService>();
    const Game* game = games != nullptr ? games->GetGame() : nullptr;
    return game != nullptr ? static_cast<int>(game->GetActiveCustomerType()) : -1;
}

std::optional<Radadazadur::PostData> RadadazadurPosting::StorePicturePost(const engine::Texture& in_picture,
                                                                          std::optional<std::string> in_videoPath, const char* in_where) {
    if (!in_picture.IsReadable()) {
        engine::Log::Warning(in_where, "the picture is not readable; nothing is posted and the screen stays");
        return std::nullopt;
    }
    const std::optional<std::string> path = Radadazadur::GenerateFilePath(".png");
    if (!path) {
        engine::Log::Warning(in_where, "Failed to create unique file name; nothing is posted and the screen stays");
        return std::nullopt;
    }
    const std::vector<uint8_t> png = engine::EncodePng(in_picture.GetWidth(), in_picture.GetHeight(), 3, RgbPixels(in_picture), k_pngLevel);
    std::error_code ignored;
    if (png.empty() || !engine::Files::WriteAtomic(*path, std::span<const uint8_t>(png))) {
        // The error code overload is used so that a failing removal does not throw.
        std::filesystem::remove(*path, ignored);
        engine::Log::Warning(in_where, "the picture could not be written; nothing is posted and the screen stays");
        return std::nullopt;
    }
    // CreatePost returns a post in either case, so success is read from this flag, which starts
    // false.
    bool stored = false;
    Radadazadur::PostData post = Radadazadur::GetInstance().CreatePost(ActiveCustomer(), *path, std::move(in_videoPath), &stored);
    if (!stored) {
        std::filesystem::remove(*path, ignored);
        engine::Log::Warning(in_where, "the feed did not keep the post; nothing is posted and the screen stays");
        return std::nullopt;
    }
    return post;
}

void RadadazadurPosting::ShowFailure(FlowState* in_state) {
    FlowService* flow = in_state != nullptr ? in_state->GetFlowService() : nullptr;
    if (flow == nullptr) return;
    LocalisationService* texts = GlobalDirector::Service<LocalisationService>();
    // Without the localisation service the alert shows the raw text key.
    flow->PushState(std::make_shared<FSShriekAlertBox>(texts != nullptr ? texts->GetLocalisedText(k_failedText) : std::string(k_failedText)));
}

void RadadazadurPosting::ReplaceByFeed(FlowState* in_state) {
    FlowService* flow = in_state != nullptr ? in_state->GetFlowService() : nullptr;
    if (flow != nullptr) flow->ChangeState(std::make_shared<FSRadadazadur>(FSRadadazadur::LaunchPath::FROM_STANDARD));
}

} // namespace game
