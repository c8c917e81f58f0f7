/*
 * Takes the boot scene through permission, expansion file and scene load. OnCreate chooses
 * language and font, then calls TryToFetch if the permission is held or shows the button if not.
 * Neither the permission answer nor the download calls back into this component, so OnFrame polls
 * for them according to m_state. Every path that finishes goes through LoadMain, whose m_done flag
 * stops the polling.
 */
#include "publisher/OBBDownloaderSceneController.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/serial/Fields.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "framework/data/LocalisationLanguages.h"
#include "platform/DeviceMedia.h"
#include "platform/ExpansionFiles.h"

#include <array>
#include <utility>

namespace game {

namespace {

// One row of a text table. Both views point at string literals, so the texts handed out stay valid
// for the whole run.
struct Entry {
    std::string_view m_key;
    std::string_view m_text;
};
// Exact, case-sensitive match over a few rows. An unknown key such as "Dutch" gets the first row,
// so a table must not be empty and must start with English.
template <std::size_t N> std::string_view Lookup(const std::array<Entry, N>& in_table, std::string_view in_key) {
    for (const Entry& entry : in_table) {
        if (entry.m_key == in_key) return entry.m_text;
    }
    return in_table.front().m_text;  // English first
}

// Keys have to be spelled as LocalisationLanguages::BuildLanguageKey returns them; a mismatch
// shows English without any error. The array size follows from the rows, so a new language only
// needs a row here and in the two tables below.
constexpr std::array k_noPermissionText{
    Entry{"English", "We need access to external storage to save your photos and to download more cool stuff"},
    Entry{"French", "Il nous faut un accès à un stockage extérieur pour télécharger des trucs sympas"},
    Entry{"German", "Wir brauchen Zugriff auf den externen Speicher, um weitere coole Sachen herunterladen zu können"},
    Entry{"Italian", "Dobbiamo accedere alla memoria esterna per scaricare altre cose interessanti"},
    Entry{"Spanish", "Necesitamos acceder al almacenamiento externo para descargar más cosas chulas"},
    Entry{"Portuguese", "Precisamos de ter acesso a armazenamento externo para transferir mais itens giros"},
    Entry{"BrPortuguese", "Precisamos de acesso a armazenamento externo para baixar mais coisas legais"},
    Entry{"Russian", "Требуется доступ к внешнему хранилищу для загрузки разных классных штуковин."},
};
constexpr std::array k_authButtonText{
    Entry{"English", "Allow Access"},        Entry{"French", "Autoriser l'accès"},     Entry{"German", "Zugriff erlauben"},
    Entry{"Italian", "Consenti accesso"},    Entry{"Spanish", "Dar acceso"},           Entry{"Portuguese", "Permitir Acesso"},
    Entry{"BrPortuguese", "Permitir acesso"}, Entry{"Russian", "Разрешить доступ"},
};
constexpr std::array k_downloadingText{
    Entry{"English", "Downloading more ravtastic items from Google Play Store"},
    Entry{"French", "Téléchargement d'autres articles géniaux depuis le Google Play Store"},
    Entry{"German", "Weitere tolle Sachen werden aus dem Google Play Store geladen"},
    Entry{"Italian", "Scaricamento di altri oggetti fantastici dal Google Play Store"},
    Entry{"Spanish", "Descargando más cosas geniales de Google Play Store"},
    Entry{"Portuguese", "A transferir mais itens fantásticos da Google Play Store"},
    Entry{"BrPortuguese", "Baixando mais itens incríveis da Google Play Store"},
    Entry{"Russian", "Загружаем новые классные штуки из Google Play Store"},
};

// A reference that is unset or whose object is gone is skipped, so the scene may leave out the
// button or the wheel.
void Show(const engine::Ref<engine::SceneObject>& in_object, bool in_shown) {
    if (engine::SceneObject* object = in_object.Get()) object->SetActive(in_shown);
}

} // namespace

std::string_view OBBDownloaderSceneController::NoPermissionText(std::string_view in_key) { return Lookup(k_noPermissionText, in_key); }
std::string_view OBBDownloaderSceneController::AuthoriseButtonText(std::string_view in_key) { return Lookup(k_authButtonText, in_key); }
std::string_view OBBDownloaderSceneController::DownloadingText(std::string_view in_key) { return Lookup(k_downloadingText, in_key); }

// The quoted names tie the serialised scene data to the members; renaming one means changing the
// scene data as well.
void OBBDownloaderSceneController::DescribeFields(engine::FieldList<OBBDownloaderSceneController>& out_fields) {
    out_fields.Add("m_text", &OBBDownloaderSceneController::m_text)
        .Add("m_authoriseButton", &OBBDownloaderSceneController::m_authoriseButton)
        .Add("m_downloadingWheel", &OBBDownloaderSceneController::m_downloadingWheel)
        .Add("m_generalFont", &OBBDownloaderSceneController::m_generalFont)
        .Add("m_russianFont", &OBBDownloaderSceneController::m_russianFont);
}

// Null when the button is unset or has no text below it; callers check before use.
engine::Text* OBBDownloaderSceneController::ButtonLabel() const {
    engine::SceneObject* button = m_authoriseButton.Get();
    return button != nullptr ? button->GetComponentInChildren<engine::Text>(true) : nullptr;
}

void OBBDownloaderSceneController::OnCreate() {
    platform::AndroidBootSlot& slot = GetWorld().GetContext().Get<platform::AndroidBootSlot>();
    m_android = slot.m_isAndroid;
    if (!m_android) return;  // loads "Main" in the first frame
    // A locale provided in the boot slot takes precedence over the platform's own query.
    const platform::LocaleCodes locale = slot.m_locale ? slot.m_locale->GetDeviceLocale() : platform::Locale::GetDeviceLocale();
    // The region counts as well as the language, since the tables keep "Portuguese" and
    // "BrPortuguese" apart.
    m_currentLanaguage = std::string(LocalisationLanguages::BuildLanguageKey(locale.m_language, locale.m_region));
    const std::string& fontPath = m_currentLanaguage == "Russian" ? m_russianFont : m_generalFont;
    // With an empty path or a font that fails to load, the labels keep the font they have in the
    // scene.
    const std::shared_ptr<engine::Font> font = fontPath.empty() ? nullptr : GetWorld().GetResources().Load<engine::Font>(fontPath);
    if (font != nullptr) {
        if (engine::Text* text = m_text.Get()) text->m_font = font;
        if (engine::Text* label = ButtonLabel()) label->m_font = font;
    }
    // Blank message, no button, no wheel: whatever the scene was saved with stays hidden until a
    // step below turns it on.
    SetMessage({});
    Show(m_authoriseButton, false);
    Show(m_downloadingWheel, false);
    if (platform::DeviceMedia::HasExternalStoragePermission(GetWorld())) {
        TryToFetch();
        return;
    }
    SetMessage(NoPermissionText(m_currentLanaguage));
    if (engine::Text* label = ButtonLabel()) label->SetText(std::string(AuthoriseButtonText(m_currentLanaguage)));
    Show(m_authoriseButton, true);
}

// The answer is not read here; state 1 makes OnFrame look for it. The button stays visible until
// TryToFetch hides it, so after a refusal the player can press it again.
void OBBDownloaderSceneController::OnAuthorisePressed() {
    platform::DeviceMedia::TryRequestExternalStoragePermission(GetWorld());
    m_state = 1;
}

// Reached from OnCreate when the permission is already held, or from OnFrame once it is granted.
// Without a downloader there is nothing to wait for and the next scene loads directly.
void OBBDownloaderSceneController::TryToFetch() {
    platform::IExpansionFileDownloader* downloader = GetWorld().GetContext().Get<platform::AndroidBootSlot>().m_downloader.get();
    if (downloader == nullptr) {
        LoadMain();
        return;
    }
    Show(m_authoriseButton, false);
    Show(m_downloadingWheel, true);
    // Set before the path checks, so that OnFrame takes over the waiting whichever return is taken
    // below.
    m_state = 2;
    if (!downloader->GetExpansionFilePath()) return;  // the frame check keeps waiting
    SetMessage(DownloadingText(m_currentLanaguage));
    // A missing main file starts the fetch, and OnFrame loads the next scene once its path
    // appears. A file already on the device skips the download.
    if (!downloader->GetMainOBBPath()) {
        downloader->FetchOBB();
        return;
    }
    LoadMain();
}

void OBBDownloaderSceneController::OnFrame() {
    // LoadMain can leave this scene running when "Main" is not packaged; without this check it
    // would be tried and logged again on every frame.
    if (m_done) return;
    if (!m_android) {
        LoadMain();
        return;
    }
    // State 0 matches neither branch: nothing happens until the permission button is pressed.
    if (m_state == 2) {
        platform::IExpansionFileDownloader* downloader = GetWorld().GetContext().Get<platform::AndroidBootSlot>().m_downloader.get();
        if (downloader != nullptr && downloader->GetExpansionFilePath() && downloader->GetMainOBBPath()) LoadMain();
    } else if (m_state == 1 && platform::DeviceMedia::HasExternalStoragePermission(GetWorld())) {
        TryToFetch();
    }
}

void OBBDownloaderSceneController::LoadMain() {
    m_done = true;
    // Checks for the scene's asset, "Scenes/Main", before leaving, because the boot scene has to
    // stay when there is nothing to load.
    if (!GetWorld().GetResources().Exists<engine::JsonAsset>(std::string("Scenes/") + k_nextScene)) {
        // Until the splash scene is packaged the boot scene is the game's start page.
        engine::Log::Info("OBBDownloaderSceneController::LoadMain", "no scene '{}' packaged; the boot scene stays", k_nextScene);
        return;
    }
    GetWorld().LoadScene(k_nextScene);
}

// An empty view clears the label, as OnCreate does at the start.
void OBBDownloaderSceneController::SetMessage(std::string_view in_text) {
    if (engine::Text* text = m_text.Get()) text->SetText(std::string(in_text));
}

} // namespace game
