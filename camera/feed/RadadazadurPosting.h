#pragma once
// The steps both post screens take on confirmation: the picture written as an RGB PNG under a
// fresh media name and stored as a post of the active customer (nothing left behind when either
// fails), the friendly alert of a failed post, and the feed in place of the post screen.
// Main thread only.

#include "camera/feed/Radadazadur.h"

#include <optional>
#include <string>

namespace engine {
class Texture;
}

namespace game {

class FlowState;

struct RadadazadurPosting {
    static constexpr const char* k_failedText = "RADADAZADUR_POST_FAILED";
    static constexpr const char* k_uploadEvent = "Selfie_Uploading_Photo_Video";
    static constexpr int k_pngLevel = 3;

    // The game's active customer; -1 when there is none.
    static int ActiveCustomer();
    // Writes the picture and stores the post; none (logged with in_where, the files removed)
    // when no name is free, the PNG cannot be encoded or written, or the store refuses it.
    static std::optional<Radadazadur::PostData> StorePicturePost(const engine::Texture& in_picture,
                                                                 std::optional<std::string> in_videoPath, const char* in_where);
    // The alert over in_state's flow.
    static void ShowFailure(FlowState* in_state);
    // The feed in place of in_state.
    static void ReplaceByFeed(FlowState* in_state);
};

} // namespace game
