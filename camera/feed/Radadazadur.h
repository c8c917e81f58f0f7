#pragma once
// The photo feed's store: the player's picture and video posts with the packaged posts merged
// in, newest first, saved after every change to "Radadazadur.json" in the save folder, and the
// names of the media files (pictures, videos, sound tracks) under <persistent>/Radadazadur.
// One store per run (the running World's context). Main thread only.

#include "engine/serial/FieldsFwd.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine { class Texture; }

namespace game {

class Radadazadur {
public:
    // A post's record, copied wherever it goes; also the feed file's JSON record.
    struct PostData {
        bool isUserGenerated = false;
        // Packed date: 100 ns ticks since 0001-01-01 in bits 0–61, the kind (01 UTC) in 62–63.
        int64_t timestamp = 0;
        // Player post: its PNG (absolute while loaded, "/<file>" in the feed file); packaged
        // post: a packaged texture path.
        std::string imagePath;
        std::optional<std::string> videoPath;  // a video post's MP4; none or empty otherwise
        int32_t character = 0;                 // Characters; -1 (NONE) when nobody is pictured

        // Newest first: the larger key sorts first.
        struct Comparer {
            bool operator()(int64_t in_a, int64_t in_b) const { return in_b < in_a; }
        };
        static void DescribeFields(engine::FieldList<PostData>& out_fields);
    };

    // One post as the screens see it; made afresh by every GetPosts.
    class Post {
    public:
        Post(int in_number, PostData in_data);

        int Number = 0;  // the newest of n posts is n, the oldest 1
        PostData Data;
        bool IsVideo = false;
        std::chrono::system_clock::time_point Timestamp;  // shown in the device's local time

        // Whole minutes since the post was made (cut toward zero) plus 3.
        int GetLikes() const;
        // The picture, loaded on first use; null when its file has gone.
        std::shared_ptr<engine::Texture> GetImage();
        // Destroys a player post's picture; packaged textures stay with the resources.
        void Unload();

    private:
        std::shared_ptr<engine::Texture> m_image;
    };

    static constexpr int k_postOffsetAttempts = 5;
    static constexpr std::string_view k_initialFilePath = "Metadata/Radadazadur";
    static constexpr std::string_view k_persistentFilePath = "Radadazadur";
    static constexpr std::string_view k_mediaFolderName = "Radadazadur";

    // The run's store, loaded (and on the first run written) when first asked for.
    static Radadazadur& GetInstance();

    // Adds a player post and saves. An empty image path stores nothing and answers a default
    // record. When the post could not be kept (five keys taken, or the feed file not written)
    // out_stored is false, the feed is as it was, and the record answered is the one refused.
    PostData CreatePost(int in_character, std::string_view in_imagePath,
                        std::optional<std::string> in_videoPath = std::nullopt, bool* out_stored = nullptr);
    // Removes a player post with its files and saves; false for a packaged or unknown post.
    bool DeletePost(int64_t in_timestamp);
    std::vector<Post> GetPosts() const;

    // A free media file path "<folder>/<file time><extension>", created empty and exclusively
    // so that no later call (or other writer) gets it; none when five tries are taken.
    static std::optional<std::string> GenerateFilePath(std::string_view in_extension);
    static std::filesystem::path GetMediaFolder();

    bool LoadPersistentData();
    bool LoadInitialData();
    bool SavePersistentData() const;

    // The packed date of a wall-clock time, and back.
    static int64_t ToPackedDate(std::chrono::system_clock::time_point in_utc);
    static std::chrono::system_clock::time_point FromPackedDate(int64_t in_packed);

private:
    using PostMap = std::map<int64_t, PostData, PostData::Comparer>;

    // The first free key of in_key .. in_key + k_postOffsetAttempts - 1 (from in_first on).
    std::optional<int64_t> FindFreeKey(int64_t in_key, int in_first) const;

    PostMap m_posts;
};

} // namespace game
