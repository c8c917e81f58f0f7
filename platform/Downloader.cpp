/*
 * Accepts download requests and answers each as failed, without touching a network. Download
 * queues the completion and posts one message to the native queue; when that message reaches the
 * receiver, the oldest waiting completion is called. Completions therefore run in request order,
 * one per message. GetDownloader supplies the object and keeps whatever the World's slot already
 * holds.
 */
#include "platform/Downloader.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "platform/sdk/NativeMessageQueue.h"

#include <utility>

namespace platform {

namespace {

// Download posts to this name and the constructor registers under it; the two must match or
// completions would wait for good.
constexpr std::string_view k_receiver = "PlatformDownloader";

// No network here: every request fails, reported in a later frame as a device would.
class DesktopDownloader final : public IDownloader {
public:
    explicit DesktopDownloader(engine::World& io_world) : m_queue(io_world.GetContext().Get<NativeMessageQueue>()) {
        m_queue.SetReceiver(k_receiver, [this](std::string_view, std::string_view) {
            if (m_pending.empty()) return;
            // Moved out and erased before the call, so a completion may itself call Download and
            // grow m_pending.
            Completion done = std::move(m_pending.front());
            m_pending.erase(m_pending.begin());
            if (done) done(false, {});
        });
    }
    // The receiver captures this; clearing it keeps a later drain from calling into a destroyed
    // object.
    ~DesktopDownloader() override { m_queue.SetReceiver(k_receiver, {}); }

    void Download(std::string_view in_url, Completion in_done) override {
        engine::Log::Info("DesktopDownloader::Download", "'{}' not fetched: this build has no network; the local copy stays",
                          in_url);
        m_pending.push_back(std::move(in_done));
        m_queue.Post(k_receiver, "OnDownloadFailed");
    }

private:
    NativeMessageQueue& m_queue;
    std::vector<Completion> m_pending;
};

} // namespace

IDownloader& GetDownloader(engine::World& io_world) {
    DownloaderSlot& slot = io_world.GetContext().Get<DownloaderSlot>();
    if (!slot.m_downloader) slot.m_downloader = std::make_unique<DesktopDownloader>(io_world);
    return *slot.m_downloader;
}

} // namespace platform
