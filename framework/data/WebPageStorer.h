#pragma once
// Keeps a local copy of one web page (or any file a server serves) in the persistent-data
// folder: the first Update installs the copy packaged with the game (under
// Application::streamingAssetsPath), and every Update asks the platform downloader for the
// current version at "<remoteURL>/<pageName>". A finished download replaces the local copy
// atomically, and only when it succeeded: a failed one leaves the copy as it was. A plain
// object owned by its user; a completion arriving after it is gone does nothing (it holds only
// a weak token). Main thread only.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace game {

class WebPageStorer {
public:
    WebPageStorer(std::string in_pageName, std::string in_remoteURL, std::string in_saveFileName);

    void Update() { CopyDefaultPage(); }
    void CopyDefaultPage();
    void LoadInitialFile(const std::filesystem::path& in_path);
    void RefreshPage();

    const std::filesystem::path& GetLocalPath() const { return m_localPath; }
    // The address RefreshPage asks for.
    std::string GetPageAddress() const;
    // An absolute http(s) address with a host, or a relative one; never blanks or controls.
    static bool IsWellFormedAddress(std::string_view in_address);

private:
    void DownloadFileCompleted(bool in_ok, const std::string& in_bytes);

    std::string m_pageName;
    std::string m_remoteURL;
    std::string m_fileName;
    std::filesystem::path m_localPath;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);  // completions check it
};

} // namespace game
