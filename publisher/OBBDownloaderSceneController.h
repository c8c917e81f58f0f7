#pragma once
// The one component of the boot scene: makes sure the expansion file is on an Android device
// (asking for storage permission when needed, then having the store fetch the file, with a
// short message in the player's language) and then loads "Main". On any other platform it loads
// "Main" in its first frame. A packaged game without "Main" keeps the boot scene (logged). A
// scene component that lives as long as the boot scene. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>
#include <string_view>

namespace engine {
class Text;
template <class T> class FieldList;
} // namespace engine

namespace game {

class OBBDownloaderSceneController final : public engine::Component {
public:
    static constexpr const char* k_nextScene = "Main";

    engine::Ref<engine::Text> m_text;                      // serialised: the message label
    engine::Ref<engine::SceneObject> m_authoriseButton;    // serialised: its child label shows the button text
    engine::Ref<engine::SceneObject> m_downloadingWheel;   // serialised
    std::string m_generalFont;                             // serialised: a font's resource path
    std::string m_russianFont;                             // serialised
    static void DescribeFields(engine::FieldList<OBBDownloaderSceneController>& out_fields);

    // The texts of a language key; a key without an entry answers the English ones.
    static std::string_view NoPermissionText(std::string_view in_languageKey);
    static std::string_view AuthoriseButtonText(std::string_view in_languageKey);
    static std::string_view DownloadingText(std::string_view in_languageKey);

    // Bound to the permission button.
    void OnAuthorisePressed();
    int GetState() const { return m_state; }
    const std::string& GetLanguageKey() const { return m_currentLanaguage; }

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void TryToFetch();
    void LoadMain();
    void SetMessage(std::string_view in_text);
    engine::Text* ButtonLabel() const;

    std::string m_currentLanaguage;
    int m_state = 0;  // 0 idle, 1 waiting for the permission answer, 2 fetching
    bool m_android = false;
    bool m_done = false;
};

} // namespace game
