/*
 * Keeps the feed's posts in a map keyed by their packed UTC timestamp, mirrors that map in a JSON
 * file, and names and deletes the media files behind it. GetInstance builds the store once per
 * run: saved records first, then the packaged ones laid over them. CreatePost and DeletePost
 * change the map and rewrite the whole file, while GetPosts hands out copies that load their
 * pictures on demand. Paths are absolute in memory and relative to the media folder in the file,
 * so loading and saving must convert them in opposite directions.
 */
#include "camera/feed/Radadazadur.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/render/Texture.h"
#include "engine/serial/Fields.h"
#include "framework/core/RunInstance.h"
#include "framework/data/Application.h"
#include "framework/data/FileStore.h"
#include "framework/data/JsonUtils.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <system_error>
#include <utility>

namespace game {

namespace {

using std::chrono::system_clock;

// The low 62 bits of a packed date hold the tick count and bit 62 marks UTC. 1970-01-01 packs to
// 621355968000000000 + 4611686018427387904 = 5233041986427387904.
constexpr int64_t k_tickMask = (int64_t{1} << 62) - 1;
constexpr int64_t k_utcKind = int64_t{1} << 62;
// 100 ns ticks from 0001-01-01 to 1970-01-01, and from 1601-01-01 to 1970-01-01.
constexpr int64_t k_unixEpochTicks = 621355968000000000;
constexpr int64_t k_fileTimeUnixEpoch = 116444736000000000;

using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;

// The run's set of media names handed out, so that no name is issued twice even after its file
// went (the recorder deletes its sound track once the video is muxed).
struct IssuedMediaNames {
    std::set<std::string> m_names;
};

// The world's clock comes first, so post stamps, file names and like counts follow the same time;
// the system clock serves only when no world exists.
system_clock::time_point UtcNow() {
    engine::World* world = engine::World::Current();
    return world != nullptr ? world->GetClock().GetUtcNow() : system_clock::now();
}

int64_t UnixTicks(system_clock::time_point in_time) {
    return std::chrono::duration_cast<Ticks>(in_time.time_since_epoch()).count();
}

// A name of the media folder as the feed file stores it: one plain file name, nothing that
// could lead out of the folder.
bool IsBareFileName(std::string_view in_name) {
    return !in_name.empty() && in_name != "." && in_name != ".." && in_name.find_first_of("/\\") == std::string_view::npos;
}

// Compares the path as written, without resolving it: a file reached through a subfolder or a
// \"..\" step has a different parent and is refused.
bool IsInMediaFolder(const std::filesystem::path& in_path) {
    return in_path.parent_path() == Radadazadur::GetMediaFolder() && IsBareFileName(in_path.filename().string());
}

// A stored path made absolute; a player's path that is not "/<file name>" reads as missing.
void Absolutise(std::string& io_path, bool in_checked, std::string_view in_what) {
    // An empty path means no media and must stay empty; with the folder put in front it would look
    // like a file.
    if (io_path.empty()) return;
    const std::string folder = Radadazadur::GetMediaFolder().string();
    // For a player's post \"/12.png\" passes and becomes the folder followed by \"/12.png\", while
    // \"/../12.png\" fails because a separator remains after the first character.
    if (in_checked && (io_path.front() != '/' || !IsBareFileName(std::string_view(io_path).substr(1)))) {
        engine::Log::Warning("Radadazadur::LoadPersistentData", "the {} path '{}' is not a media file name; the post shows none",
                             in_what, io_path);
        io_path.clear();
        return;
    }
    io_path = folder + io_path;
}

// Undoes Absolutise: the folder is cut off and the leading slash stays, which the check on the
// next load requires. A path that does not start with the folder is left as it is.
void Relativise(std::string& io_path, const std::string& in_folder) {
    if (io_path.size() > in_folder.size() && io_path.compare(0, in_folder.size(), in_folder) == 0) {
        io_path.erase(0, in_folder.size());
    }
}

void RemoveMediaFile(const std::string& in_path) {
    if (in_path.empty()) return;
    if (!IsInMediaFolder(in_path)) {
        engine::Log::Warning("Radadazadur::DeletePost", "'{}' is outside the media folder; it stays", in_path);
        return;
    }
    // A file that is already gone is not an error for remove, so only a real failure is logged.
    std::error_code error;
    std::filesystem::remove(in_path, error);
    if (error) engine::Log::Warning("Radadazadur::DeletePost", "could not delete '{}': {}", in_path, error.message());
}

} // namespace

void Radadazadur::PostData::DescribeFields(engine::FieldList<PostData>& out_fields) {
    out_fields.Add("isUserGenerated", &PostData::isUserGenerated)
        .Add("timestamp", &PostData::timestamp)
        .Add("imagePath", &PostData::imagePath)
        .Add("videoPath", &PostData::videoPath)
        .Add("character", &PostData::character);
}

// --- Post

Radadazadur::Post::Post(int in_number, PostData in_data)
    : Number(in_number), Data(std::move(in_data)), IsVideo(Data.videoPath && !Data.videoPath->empty()),
      Timestamp(FromPackedDate(Data.timestamp)) {}

// Likes are not stored but grow with age, one per full minute on top of 3: a post 10 minutes old
// shows 13.
int Radadazadur::Post::GetLikes() const {
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(UtcNow() - Timestamp).count();
    return static_cast<int>(minutes) + 3;
}

// The first successful load is kept in m_image. A failure is not remembered, so the next call
// reads the file again.
std::shared_ptr<engine::Texture> Radadazadur::Post::GetImage() {
    if (m_image) return m_image;
    if (!Data.isUserGenerated) {
        if (engine::World* world = engine::World::Current()) m_image = world->GetResources().Load<engine::Texture>(Data.imagePath);
        return m_image;
    }
    std::vector<uint8_t> bytes;
    if (Data.imagePath.empty() ||
        FileStore::ReadBytes(Data.imagePath, FileLocation::ABSOLUTE, bytes) != FileStore::FileState::READ) {
        engine::Log::Warning("Radadazadur::Post::GetImage", "'{}' cannot be read; the post shows an empty frame", Data.imagePath);
        return nullptr;
    }
    // The 1 by 1 size is only a placeholder until LoadImage decodes the bytes.
    auto texture = std::make_shared<engine::Texture>(1, 1);
    if (!texture->LoadImage(bytes, true)) {
        engine::Log::Warning("Radadazadur::Post::GetImage", "'{}' is not a picture; the post shows none", Data.imagePath);
        return nullptr;
    }
    m_image = std::move(texture);
    return m_image;
}

void Radadazadur::Post::Unload() {
    // Only a player's picture is destroyed, since GetImage created that texture itself; a packaged
    // one came from the resources, and just this reference to it is dropped.
    if (m_image && Data.isUserGenerated) m_image->Destroy();
    m_image.reset();
}

// --- The store

Radadazadur& Radadazadur::GetInstance() {
    if (Radadazadur* existing = FindRunInstance<Radadazadur>()) return *existing;
    Radadazadur& store = CreateRunInstance<Radadazadur>();
    // The order matters: LoadInitialData settles key clashes against the posts already loaded. The
    // file is written here only if there was none, so a damaged one is not overwritten at once.
    const bool hadFile = store.LoadPersistentData();
    store.LoadInitialData();
    if (!hadFile) store.SavePersistentData();
    return store;
}

std::filesystem::path Radadazadur::GetMediaFolder() {
    return Application::persistentDataPath() / k_mediaFolderName;
}

int64_t Radadazadur::ToPackedDate(system_clock::time_point in_utc) {
    return ((UnixTicks(in_utc) + k_unixEpochTicks) & k_tickMask) | k_utcKind;
}

system_clock::time_point Radadazadur::FromPackedDate(int64_t in_packed) {
    // A damaged stamp far from today is clamped to what the wall clock can hold.
    constexpr Ticks k_earliest = std::chrono::duration_cast<Ticks>(system_clock::duration::min()) + Ticks(1);
    // One tick is taken off each end so that converting back to the clock's own unit stays within
    // its range.
    constexpr Ticks k_latest = std::chrono::duration_cast<Ticks>(system_clock::duration::max()) - Ticks(1);
    const Ticks ticks = std::clamp(Ticks((in_packed & k_tickMask) - k_unixEpochTicks), k_earliest, k_latest);
    return system_clock::time_point(std::chrono::duration_cast<system_clock::duration>(ticks));
}

// Returns whether a file exists, not whether it could be read; GetInstance relies on this to tell
// a first run from a damaged file.
bool Radadazadur::LoadPersistentData() {
    const std::string fileName = std::string(k_persistentFilePath) + ".json";
    if (!std::filesystem::exists(FileStore::FullPath(FileLocation::PERSISTENT, fileName))) return false;
    // A damaged file is kept aside by the reader and yields no posts; the next save replaces it.
    const auto records = JsonUtils::ParseJsonFileFromLocation<std::vector<PostData>>(k_persistentFilePath, FileLocation::PERSISTENT);
    if (!records) return true;
    for (PostData record : *records) {
        Absolutise(record.imagePath, record.isUserGenerated, "picture");
        if (record.videoPath) Absolutise(*record.videoPath, record.isUserGenerated, "video");
        // If two records share a timestamp, the later one in the file wins.
        m_posts.insert_or_assign(record.timestamp, std::move(record));
    }
    return true;
}

bool Radadazadur::LoadInitialData() {
    const auto records = JsonUtils::ParseJsonFileFromAsset<std::vector<PostData>>(k_initialFilePath);
    if (!records) return true;
    for (const PostData& packaged : *records) {
        const int64_t key = packaged.timestamp;
        auto existing = m_posts.find(key);
        if (existing != m_posts.end() && existing->second.isUserGenerated) {
            // The player's post gives way to the packaged one, to the next free key.
            if (const std::optional<int64_t> moved = FindFreeKey(key, 1)) {
                PostData player = std::move(existing->second);
                player.timestamp = *moved;
                m_posts.emplace(*moved, std::move(player));
            } else {
                engine::Log::Warning("Radadazadur::LoadInitialData", "no key left for the player's post at {}; it is dropped", key);
            }
        }
        // Replaces a packaged post read back from the save file too. Loading put the media folder
        // in front of that copy's path, while GetImage needs the plain resource path that the
        // packaged record brings.
        m_posts.erase(key);
        m_posts.emplace(key, packaged);
    }
    return true;
}

bool Radadazadur::SavePersistentData() const {
    const std::string folder = GetMediaFolder().string();
    std::vector<PostData> records;
    records.reserve(m_posts.size());
    for (const auto& [key, post] : m_posts) {
        // Works on a copy, so the posts in memory keep their absolute paths.
        PostData& copy = records.emplace_back(post);
        Relativise(copy.imagePath, folder);
        if (copy.videoPath) Relativise(*copy.videoPath, folder);
    }
    return FileStore::WriteText(JsonUtils::SerialiseDataToJson(records), std::string(k_persistentFilePath) + ".json",
                                FileLocation::PERSISTENT, false);
}

// Tries offsets from in_first up to, but not including, k_postOffsetAttempts. From offset 0 with
// the key itself taken, the next candidate is key + 1, one tick or 100 ns later.
std::optional<int64_t> Radadazadur::FindFreeKey(int64_t in_key, int in_first) const {
    for (int i = in_first; i < k_postOffsetAttempts; ++i) {
        if (!m_posts.contains(in_key + i)) return in_key + i;
    }
    return std::nullopt;
}

Radadazadur::PostData Radadazadur::CreatePost(int in_character, std::string_view in_imagePath,
                                              std::optional<std::string> in_videoPath, bool* out_stored) {
    // Starts as false so that each early return reports failure. The caller must check it, because
    // a post that was not kept can still come back filled in.
    if (out_stored != nullptr) *out_stored = false;
    if (in_imagePath.empty()) return PostData{};
    const int64_t wanted = ToPackedDate(UtcNow());
    PostData post{true, wanted, std::string(in_imagePath), std::move(in_videoPath), in_character};
    const std::optional<int64_t> key = FindFreeKey(wanted, 0);
    if (!key) {
        engine::Log::Warning("Radadazadur::CreatePost", "every key from {} is taken; the post is not kept", wanted);
        return post;
    }
    // The stamp takes the key actually found, which is later than the wanted one if another post
    // holds that tick.
    post.timestamp = *key;
    m_posts.emplace(*key, post);
    if (!SavePersistentData()) {
        // The feed stays as its file has it: a post that was not saved is not shown either.
        m_posts.erase(*key);
        return post;
    }
    if (out_stored != nullptr) *out_stored = true;
    return post;
}

bool Radadazadur::DeletePost(int64_t in_timestamp) {
    auto found = m_posts.find(in_timestamp);
    // Packaged posts cannot be deleted; an unknown key and a packaged post both give false.
    if (found == m_posts.end() || !found->second.isUserGenerated) return false;
    // The files go before the entry, because their paths are read from the entry that erase
    // destroys.
    RemoveMediaFile(found->second.imagePath);
    if (found->second.videoPath) RemoveMediaFile(*found->second.videoPath);
    m_posts.erase(found);
    SavePersistentData();
    return true;
}

std::vector<Radadazadur::Post> Radadazadur::GetPosts() const {
    std::vector<Post> posts;
    posts.reserve(m_posts.size());
    // Numbers count down to 1 in the map's iteration order: three posts get 3, 2 and 1.
    int number = static_cast<int>(m_posts.size());
    for (const auto& [key, post] : m_posts) posts.emplace_back(number--, post);
    return posts;
}

// On success an empty file already exists at the returned path, ready for the caller to fill.
std::optional<std::string> Radadazadur::GenerateFilePath(std::string_view in_extension) {
    const std::filesystem::path folder = GetMediaFolder();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        engine::Log::Error("Radadazadur::GenerateFilePath", "cannot create '{}': {}", folder.string(), error.message());
        return std::nullopt;
    }
    IssuedMediaNames* issued = FindRunInstance<IssuedMediaNames>();
    if (issued == nullptr) issued = &CreateRunInstance<IssuedMediaNames>();
    // One second after the start of 1970 gives 116444736000000000 + 10000000 = 116444736010000000
    // as the file's name.
    const int64_t fileTime = UnixTicks(UtcNow()) + k_fileTimeUnixEpoch;
    for (int i = 0; i < k_postOffsetAttempts; ++i) {
        const std::string candidate = (folder / (std::to_string(fileTime + i) + std::string(in_extension))).string();
        if (issued->m_names.contains(candidate)) continue;
        // Created here, exclusively: the name is ours even if another writer races for it.
        std::FILE* file = std::fopen(candidate.c_str(), "wbx");
        // A null result covers an existing file as well as any other failure to create one; either
        // way the next number is tried.
        if (file == nullptr) continue;
        std::fclose(file);
        issued->m_names.insert(candidate);
        return candidate;
    }
    engine::Log::Warning("Radadazadur::GenerateFilePath", "no free name for a new '{}' file", in_extension);
    return std::nullopt;
}

} // namespace game
