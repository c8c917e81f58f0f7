/*
 * Installs a packaged file at a local path when none is there yet, then asks the downloader for
 * the current version and overwrites the file once the bytes arrive. Both branches of
 * CopyDefaultPage end in RefreshPage, so a download is attempted whether or not a local copy could
 * be installed. The result comes back through a callback that first checks the m_alive token.
 */
#include "framework/data/WebPageStorer.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "framework/data/Application.h"
#include "platform/Downloader.h"

#include <algorithm>

namespace game {

// The local path is built from m_fileName, not from the parameter, which has already been moved
// from; m_fileName must therefore stay declared before m_localPath.
WebPageStorer::WebPageStorer(std::string in_pageName, std::string in_remoteURL, std::string in_saveFileName)
    : m_pageName(std::move(in_pageName)), m_remoteURL(std::move(in_remoteURL)), m_fileName(std::move(in_saveFileName)),
      m_localPath(Application::persistentDataPath() / m_fileName) {}

void WebPageStorer::CopyDefaultPage() {
    // With an error code exists() does not throw; a failed check reads as "not there" and leads to
    // the packaged copy.
    std::error_code error;
    if (std::filesystem::exists(m_localPath, error)) {
        RefreshPage();
        return;
    }
    LoadInitialFile(Application::streamingAssetsPath() / m_fileName);
}

void WebPageStorer::LoadInitialFile(const std::filesystem::path& in_path) {
    if (const std::optional<std::vector<uint8_t>> bytes = engine::Files::ReadBytes(in_path)) {
        engine::Files::WriteAtomic(m_localPath, *bytes);  // a failed write is logged there; the download still runs
    } else {
        engine::Log::Warning("WebPageStorer::LoadInitialFile", "no packaged copy '{}'; waiting for the download", in_path.string());
    }
    RefreshPage();
}

std::string WebPageStorer::GetPageAddress() const { return m_remoteURL + "/" + m_pageName; }

bool WebPageStorer::IsWellFormedAddress(std::string_view in_address) {
    if (in_address.empty()) return false;
    // The cast keeps bytes above 0x7f, as in UTF-8 text, from turning negative and being taken for
    // control characters.
    const bool clean = std::none_of(in_address.begin(), in_address.end(),
                                    [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == '\x7f'; });
    if (!clean) return false;
    const std::size_t scheme = in_address.find("://");
    // Without "://" a colon is refused: "news/today.html" passes as relative, "mailto:someone"
    // does not.
    if (scheme == std::string_view::npos) return in_address.find(':') == std::string_view::npos;  // relative
    const std::string_view name = in_address.substr(0, scheme);
    if (name != "http" && name != "https") return false;
    const std::string_view rest = in_address.substr(scheme + 3);
    return !rest.empty() && rest.front() != '/';  // a host
}

void WebPageStorer::RefreshPage() {
    const std::string address = GetPageAddress();
    engine::World* world = engine::World::Current();
    if (world == nullptr || !IsWellFormedAddress(address)) {
        engine::Log::Warning("WebPageStorer::RefreshPage", "'{}' is not a usable address; the local copy stays", address);
        return;
    }
    // The callback captures a raw this, so the token has to be tested before any member is
    // touched.
    std::weak_ptr<int> alive = m_alive;
    platform::GetDownloader(*world).Download(address, [this, alive](bool in_ok, std::string in_bytes) {
        if (!alive.expired()) DownloadFileCompleted(in_ok, in_bytes);
    });
}

void WebPageStorer::DownloadFileCompleted(bool in_ok, const std::string& in_bytes) {
    // Only a finished download replaces the copy, and in one step: a reader never sees half a page.
    if (!in_ok) return;
    engine::Files::WriteAtomic(m_localPath, in_bytes);
}

} // namespace game
