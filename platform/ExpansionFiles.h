#pragma once
// What the boot scene asks of an Android device: whether it runs on Android at all, the store's
// expansion-file downloader and the locale query plug-in. A desktop is not Android and has
// neither; tests put fakes in the World's AndroidBootSlot. Main thread only.

#include "platform/Locale.h"

#include <memory>
#include <optional>
#include <string>

namespace platform {

class IExpansionFileDownloader {
public:
    virtual ~IExpansionFileDownloader() = default;
    // Nothing while the expansion folder is not available.
    virtual std::optional<std::string> GetExpansionFilePath() = 0;
    // Nothing while the main expansion file is absent.
    virtual std::optional<std::string> GetMainOBBPath() = 0;
    // Starts the store's download of the file.
    virtual void FetchOBB() = 0;
};

class ILocaleQuery {
public:
    virtual ~ILocaleQuery() = default;
    virtual LocaleCodes GetDeviceLocale() = 0;
};

// A World context entry; empty on a desktop.
struct AndroidBootSlot {
    bool m_isAndroid = false;
    std::unique_ptr<IExpansionFileDownloader> m_downloader;  // may be missing on Android too
    std::unique_ptr<ILocaleQuery> m_locale;                  // missing: the process locale
};

} // namespace platform
