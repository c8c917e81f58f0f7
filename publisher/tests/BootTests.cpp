// The boot scene's controller: straight to "Main" off Android; on Android through the storage
// permission and the expansion-file download, in the player's language.

#include "publisher/OBBDownloaderSceneController.h"

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Text.h"
#include "platform/DeviceMedia.h"
#include "platform/ExpansionFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace game {
namespace {

// By default the folder is there and the file is not, which is the state that calls for a
// download. Tests change the flags while the controller runs.
class FakeDownloader final : public platform::IExpansionFileDownloader {
public:
    std::optional<std::string> GetExpansionFilePath() override { return m_folder ? std::optional<std::string>("/obb") : std::nullopt; }
    std::optional<std::string> GetMainOBBPath() override { return m_file ? std::optional<std::string>("/obb/main.obb") : std::nullopt; }
    // Only counts. The file "arrives" when a test sets m_file, so the test decides how long the
    // download lasts.
    void FetchOBB() override { ++m_fetches; }
    bool m_folder = true;
    bool m_file = false;
    int m_fetches = 0;
};

class FakeLocale final : public platform::ILocaleQuery {
public:
    explicit FakeLocale(platform::LocaleCodes in_codes) : m_codes(std::move(in_codes)) {}
    platform::LocaleCodes GetDeviceLocale() override { return m_codes; }
    platform::LocaleCodes m_codes;
};

// Asking does not grant anything: the player's answer is given by setting m_granted, which lets a
// test hold the controller in its waiting state.
class FakePermission final : public platform::IStoragePermission {
public:
    bool HasExternalStoragePermission() override { return m_granted; }
    void TryRequestExternalStoragePermission() override { ++m_asked; }
    bool m_granted = false;
    int m_asked = 0;
};

struct BootTest : ::testing::Test {
    engine::testing::TestWorld m_world;
    engine::ScopedLogCapture m_log;
    // Borrowed pointers: the fakes belong to the slots filled by Android() and the texts to the
    // objects built by Boot(), so each is null until that call and has to be set again after a
    // Restart.
    FakeDownloader* m_downloader = nullptr;
    FakePermission* m_permission = nullptr;
    engine::Text* m_text = nullptr;
    engine::Text* m_buttonLabel = nullptr;

    BootTest() {
        m_world->GetComponentRegistry().Register<OBBDownloaderSceneController>("OBBDownloaderSceneController");
        // "Splash" exists only in this scene, which is how InMain tells that Main was loaded.
        m_world.WriteData("Scenes/Main.json", R"({"objects": [{"name": "Splash"}]})");
    }
    // An Android device with the given locale and permission.
    void Android(platform::LocaleCodes in_locale, bool in_permission) {
        platform::AndroidBootSlot& slot = m_world->GetContext().Get<platform::AndroidBootSlot>();
        slot.m_isAndroid = true;
        auto downloader = std::make_unique<FakeDownloader>();
        // The raw pointer is taken before the move, since the local unique_ptr is empty
        // afterwards.
        m_downloader = downloader.get();
        slot.m_downloader = std::move(downloader);
        slot.m_locale = std::make_unique<FakeLocale>(std::move(in_locale));
        auto permission = std::make_unique<FakePermission>();
        m_permission = permission.get();
        m_permission->m_granted = in_permission;
        m_world->GetContext().Get<platform::StoragePermissionSlot>().m_permission = std::move(permission);
    }
    // The boot scene's object as its template builds it (references set before OnCreate).
    OBBDownloaderSceneController& Boot() {
        // Message and Button are named in the controller's fields and built as its children, so
        // the references resolve within this one piece of JSON.
        const nlohmann::ordered_json boot = nlohmann::ordered_json::parse(R"({"name": "Boot", "rect": true,
            "components": [{"type": "OBBDownloaderSceneController", "m_text": "Message", "m_authoriseButton": "Button"}],
            "children": [{"name": "Message", "rect": true, "components": [{"type": "Text"}]},
                         {"name": "Button", "rect": true, "children": [{"name": "Label", "rect": true, "components": [{"type": "Text"}]}]}]})");
        engine::SceneObject* object = m_world->InstantiateJson(boot, "boot");
        m_text = m_world->FindObject("Message")->GetComponent<engine::Text>();
        // The search has to include hidden objects, and back() relies on the label being the last
        // Text in the tree. Another Text placed after it would be picked instead.
        m_buttonLabel = m_world->FindComponents<engine::Text>(true).back();  // the button's, hidden or not
        return *object->GetComponent<OBBDownloaderSceneController>();
    }
    bool InMain() { return m_world->FindObject("Splash") != nullptr; }
};

// Android() is not called, so the slot keeps its default and neither permission nor download plays
// a part.
TEST_F(BootTest, OffAndroidMainLoadsInTheFirstFrame) {
    Boot();
    m_world.Step(2);
    EXPECT_TRUE(InMain());
}

TEST_F(BootTest, WithPermissionAndTheFileThereMainLoadsWithoutAMessage) {
    Android({"de", "DE"}, true);
    m_world.Step();  // the controller's OnCreate reads the slot
    // Set before Boot, so the controller finds the file at its first look and has no reason to
    // show a message or fetch.
    m_downloader->m_file = true;
    Boot();
    m_world.Step(2);
    EXPECT_TRUE(InMain());
}

TEST_F(BootTest, MissingPermissionAsksThenFetchesAndWaitsForTheFile) {
    struct Case { const char* m_language; const char* m_region; const char* m_key; };
    const Case k_cases[] = {{"de", "DE", "German"}, {"nl", "NL", "Dutch"}};  // Dutch has no entry: English
    for (const Case& c : k_cases) {
        // Restart gives a fresh world, so the component is registered again. Main.json stays on
        // disk and is not written a second time.
        m_world.Restart();
        m_world->GetComponentRegistry().Register<OBBDownloaderSceneController>("OBBDownloaderSceneController");
        Android({c.m_language, c.m_region}, false);
        OBBDownloaderSceneController& controller = Boot();
        m_world.Step();
        EXPECT_EQ(controller.GetLanguageKey(), c.m_key);
        EXPECT_EQ(m_text->GetText(), OBBDownloaderSceneController::NoPermissionText(c.m_key));
        EXPECT_EQ(m_buttonLabel->GetText(), OBBDownloaderSceneController::AuthoriseButtonText(c.m_key));
        // The press asks exactly once. As the fake leaves the permission refused, the next three
        // steps show that the controller goes on waiting.
        controller.OnAuthorisePressed();
        EXPECT_EQ(m_permission->m_asked, 1);
        m_world.Step(3);
        EXPECT_EQ(controller.GetState(), 1);  // refused so far: waiting
        m_permission->m_granted = true;
        // The grant is not announced to the controller; it looks for it by itself, and one step is
        // enough to move on to state 2 and start the fetch.
        m_world.Step();
        EXPECT_EQ(controller.GetState(), 2);
        EXPECT_EQ(m_downloader->m_fetches, 1);
        EXPECT_EQ(m_text->GetText(), OBBDownloaderSceneController::DownloadingText(c.m_key));
        // Without the file the controller stays in the boot scene, however many frames pass after
        // the fetch.
        m_world.Step(3);
        EXPECT_FALSE(InMain());
        m_downloader->m_file = true;
        // Two steps leave room for noticing the file and for the scene load.
        m_world.Step(2);
        EXPECT_TRUE(InMain());
    }
    EXPECT_EQ(OBBDownloaderSceneController::NoPermissionText("Dutch"), OBBDownloaderSceneController::NoPermissionText("English"));
    // Guards the comparisons above: if every language returned the English text, the German case
    // would pass without testing anything.
    EXPECT_NE(OBBDownloaderSceneController::NoPermissionText("German"), OBBDownloaderSceneController::NoPermissionText("English"));
}

TEST_F(BootTest, WithoutAPackagedMainTheBootSceneStays) {
    // The constructor packaged Main.json, so it is deleted here; the rescan is needed for the
    // resources to forget a file they already know.
    std::filesystem::remove(m_world.GetBase() / "data" / "Scenes" / "Main.json");
    m_world->GetResources().Rescan();
    Boot();
    m_world.Step(2);
    EXPECT_TRUE(m_log.Contains("no scene 'Main' packaged; the boot scene stays"));
    // The missing scene is logged and the boot object survives, so a failed load does not leave an
    // empty world.
    EXPECT_NE(m_world->FindObject("Boot"), nullptr);
}

} // namespace
} // namespace game
