/*
 * Checks how a web page is kept as a local file, first from the packaged copy and then from a
 * download. The fixture places a fake downloader in the world's context, so requests queue up and
 * the test decides when and how each one ends. Reading the local file after each step shows which
 * copy is held. The last test uses the downloader that the platform installs instead.
 */
#include "framework/data/WebPageStorer.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/testing/TestWorld.h"
#include "platform/Downloader.h"
#include "platform/PlatformInstall.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

// Keeps the requests; the test finishes them.
class FakeDownloader final : public platform::IDownloader {
public:
    void Download(std::string_view in_url, Completion in_done) override {
        m_urls.emplace_back(in_url);
        m_pending.push_back(std::move(in_done));
    }
    void Finish(bool in_ok, std::string in_bytes) {
        // Requests finish oldest first, and at least one must be pending. The completion is moved
        // out and erased before it runs, so one that starts another download cannot disturb the
        // list being edited.
        Completion done = std::move(m_pending.front());
        m_pending.erase(m_pending.begin());
        done(in_ok, std::move(in_bytes));
    }
    std::vector<std::string> m_urls;
    std::vector<Completion> m_pending;
};

struct WebPageStorerTest : ::testing::Test {
    engine::testing::TestWorld m_world;
    engine::ScopedLogCapture m_log;
    FakeDownloader* m_downloader = nullptr;

    WebPageStorerTest() {
        auto downloader = std::make_unique<FakeDownloader>();
        // The raw pointer is taken before ownership moves into the world's slot, and stays valid
        // only while the slot keeps this downloader.
        m_downloader = downloader.get();
        m_world->GetContext().Get<platform::DownloaderSlot>().m_downloader = std::move(downloader);
    }
    std::optional<std::string> Local(const WebPageStorer& in_storer) { return engine::Files::ReadText(in_storer.GetLocalPath()); }
};

TEST_F(WebPageStorerTest, FirstUpdateInstallsThePackagedCopyAndOnlyASuccessReplacesIt) {
    m_world.WriteData("policy.html", "packaged");  // the packaged read-only data
    WebPageStorer storer("policy.html", "https://example.org/pages/", "policy.html");
    storer.Update();
    EXPECT_EQ(Local(storer), "packaged");
    storer.Update();  // the copy exists: only a download
    // Each Update asks for its own download, even while the earlier one is still pending.
    ASSERT_EQ(m_downloader->m_urls.size(), 2u);
    EXPECT_EQ(m_downloader->m_urls[0], "https://example.org/pages//policy.html");  // the trailing "/" kept
    // This ends the first request with a failure, which must leave the packaged text in place; the
    // second request then succeeds and replaces it.
    m_downloader->Finish(false, {});
    EXPECT_EQ(Local(storer), "packaged");
    m_downloader->Finish(true, "fresh");
    EXPECT_EQ(Local(storer), "fresh");
}

TEST_F(WebPageStorerTest, NoPackagedCopyStillDownloadsAndBadAddressesFetchNothing) {
    WebPageStorer storer("page.html", "https://example.org", "page.html");
    storer.Update();
    EXPECT_FALSE(Local(storer).has_value());
    EXPECT_EQ(m_downloader->m_urls, (std::vector<std::string>{"https://example.org/page.html"}));
    struct Case { const char* m_address; bool m_ok; };
    // A relative address passes. An empty host, a scheme such as ftp, a space in the host and an
    // empty string are rejected.
    const Case k_cases[] = {{"https://example.org/a", true}, {"pages/a", true}, {"https:///a", false},
                            {"ftp://example.org/a", false}, {"https://exa mple.org/a", false}, {"", false}};
    for (const Case& c : k_cases) EXPECT_EQ(WebPageStorer::IsWellFormedAddress(c.m_address), c.m_ok) << c.m_address;
}

TEST(DesktopDownloaderTest, FetchesNothingAndAnswersInALaterFrame) {
    engine::testing::TestWorld world;
    engine::ScopedLogCapture log;
    platform::InstallPlatform(world.GetWorld());
    int failed = 0;
    platform::GetDownloader(world.GetWorld()).Download("https://example.org/a", [&](bool in_ok, std::string) { failed += in_ok ? 0 : 1; });
    // Zero here shows that the callback does not run inside Download; the step below delivers it.
    EXPECT_EQ(failed, 0);
    world.Step();
    EXPECT_EQ(failed, 1);
}

} // namespace
} // namespace game
