#pragma once
// Fetching a file from a web server, as the device would in the background. This build has no
// network code: the desktop downloader fetches nothing and answers every request as failed, in
// a later frame (through the native message queue). Tests put a fake in the World's
// DownloaderSlot. The completion runs on the main thread. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace platform {

class IDownloader {
public:
    // in_ok false: nothing was fetched (in_bytes empty).
    using Completion = std::function<void(bool in_ok, std::string in_bytes)>;
    virtual ~IDownloader() = default;
    virtual void Download(std::string_view in_url, Completion in_done) = 0;
};

// A World context entry; empty: the desktop downloader.
struct DownloaderSlot {
    std::unique_ptr<IDownloader> m_downloader;
};

// The running World's downloader (the desktop one made on first use).
IDownloader& GetDownloader(engine::World& io_world);

} // namespace platform
