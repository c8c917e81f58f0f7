/*
 * Fills the photo frames, crops raw images and wires the sticker picker to the flow. LoadBank
 * supplies the sticker records; a picker button's SetSticker passes one to its add action, its
 * lock parts and its tutorial tracker, and the action's Execute hands it to the open image post. A
 * placed sticker has its own SetSticker for artwork and scale limits. The flow actions find their
 * screen by dynamic_cast, so on any other state they report NOT_EXECUTED.
 */
#include "camera/feed/RadadazadurWidgets.h"

#include "camera/feed/FSRadadazadurCreateImagePost.h"
#include "character/model/CharacterUtils.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Texture.h"
#include "engine/serial/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/FlowState.h"
#include "framework/data/JsonUtils.h"
#include "framework/data/UISpriteSetter.h"
#include "progress/locks/FALockedButtonController.h"
#include "progress/locks/UILockedButtonStatusController.h"
#include "progress/tutorial/TutorialTrackerMono.h"

#include <algorithm>

namespace game {

// --- Frames

void UIPhotoFrame::DescribeFields(engine::FieldList<UIPhotoFrame>& out_fields) { out_fields.Add("m_image", &UIPhotoFrame::m_image); }

std::shared_ptr<engine::Texture> UIPhotoFrame::GetTexture() const {
    const engine::RawImage* image = m_image.Get();
    return image != nullptr ? image->m_texture : nullptr;
}

void UIPhotoFrame::SetTexture(std::shared_ptr<engine::Texture> in_texture) {
    if (engine::RawImage* image = m_image.Get()) image->SetTexture(std::move(in_texture));
}

void UIRadadazadurFrame::DescribeFields(engine::FieldList<UIRadadazadurFrame>& out_fields) {
    out_fields.Add("m_image", &UIRadadazadurFrame::m_image)
        .Add("m_characterIcon", &UIRadadazadurFrame::m_characterIcon)
        .Add("m_characterName", &UIRadadazadurFrame::m_characterName);
}

void UIRadadazadurFrame::SetCharacter(int in_character) {
    UISpriteSetter* icon = m_characterIcon.Get();
    const bool pictured = in_character >= 0 && in_character < static_cast<int>(Characters::COUNT);
    if (icon != nullptr) {
        // The parent is switched rather than the icon, so whatever else sits under that parent
        // hides with it.
        if (engine::Transform* parent = icon->GetObject().GetTransform().GetParent()) parent->GetObject().SetActive(pictured);
    }
    if (!pictured) return;
    const auto character = static_cast<Characters>(in_character);
    if (icon != nullptr) {
        icon->m_atlas = k_iconAtlas;
        icon->SetSprite("Icon_" + CharacterUtils::CharacterToName(character));
    }
    if (engine::Text* name = m_characterName.Get()) name->SetText(CharacterUtils::CharacterToDisplayName(character));
}

// --- UV aspect

void UIRawImageUVAspectMode::DescribeFields(engine::FieldList<UIRawImageUVAspectMode>& out_fields) {
    out_fields.Add("m_mode", &UIRawImageUVAspectMode::m_mode).Add("m_UVOrigin", &UIRawImageUVAspectMode::m_UVOrigin);
}

// Scales by the larger ratio for Fill and the smaller for Fit, then measures the element in units
// of the scaled texture. A 200x100 element with a 100x100 texture has ratios 2 and 1: Fill gives
// the size (1, 0.5), which around (0.5, 0.5) is the rectangle (0, 0.25, 1, 0.5); Fit gives (2, 1),
// which runs past the texture from x = -0.5 to 1.5. A side of zero or less returns the whole
// texture and avoids a division by zero.
glm::vec4 UIRawImageUVAspectMode::ComputeUVRect(Mode in_mode, glm::vec2 in_origin, glm::vec2 in_element, glm::vec2 in_texture) {
    if (in_texture.x <= 0.0f || in_texture.y <= 0.0f || in_element.x <= 0.0f || in_element.y <= 0.0f) return {0.0f, 0.0f, 1.0f, 1.0f};
    const float sx = in_element.x / in_texture.x;
    const float sy = in_element.y / in_texture.y;
    const float s = in_mode == Mode::Fill ? std::max(sx, sy) : std::min(sx, sy);
    const glm::vec2 size(in_element.x / (s * in_texture.x), in_element.y / (s * in_texture.y));
    return {in_origin - size * 0.5f, size};
}

// The image is looked up once, on this same object; without one OnFrame does nothing.
void UIRawImageUVAspectMode::OnCreate() { m_image = GetObject().GetComponent<engine::RawImage>(); }

void UIRawImageUVAspectMode::OnFrame() {
    engine::RawImage* image = m_image.Get();
    if (image == nullptr) return;
    const engine::Texture* texture = image->m_texture.get();
    const auto* rect = dynamic_cast<const engine::RectTransform*>(&GetObject().GetTransform());
    // An object without a RectTransform counts as size zero, for which ComputeUVRect returns the
    // whole texture.
    const glm::vec2 element = rect != nullptr ? rect->GetRect().m_size : glm::vec2(0.0f);
    // Recomputes only after the texture pointer or the element size changes; the stored pointer is
    // compared and never dereferenced.
    if (texture == m_texture && element == m_elementSize) return;
    m_texture = texture;
    m_elementSize = element;
    // The null has been remembered above, so the next texture counts as a change.
    if (texture == nullptr) return;
    image->m_uvRect = ComputeUVRect(m_mode, m_UVOrigin, element,
                                    glm::vec2(static_cast<float>(texture->GetWidth()), static_cast<float>(texture->GetHeight())));
}

// --- Stickers

void RadadazadurSticker::Data::DescribeFields(engine::FieldList<Data>& out_fields) {
    out_fields.Add("sprite", &Data::sprite).Add("scaleLimits", &Data::scaleLimits);
}

std::vector<RadadazadurSticker::Data> RadadazadurSticker::LoadBank() {
    std::optional<std::vector<Data>> records = JsonUtils::ParseJsonFileFromAsset<std::vector<Data>>(k_bankPath);
    if (!records) {
        engine::Log::Warning("RadadazadurSticker::LoadBank", "no sticker bank '{}'; the picker stays empty", k_bankPath);
        return {};
    }
    // A record needs a sprite name, because the picker button also uses it as lock name and
    // tracker suffix.
    std::erase_if(*records, [](const Data& in_data) { return in_data.sprite.empty(); });
    for (Data& data : *records) {
        // Puts the smaller limit in x: (2, 0.5) becomes (0.5, 2).
        if (data.scaleLimits.x > data.scaleLimits.y) std::swap(data.scaleLimits.x, data.scaleLimits.y);
    }
    // The vector sits inside the optional, so without std::move it would be copied.
    return std::move(*records);
}

void RadadazadurSticker::SetSticker(const Data& in_data) {
    m_sprite = in_data.sprite;
    ScaleLimits = in_data.scaleLimits;
    GetObject().SetName("Sticker-" + in_data.sprite);
    UISpriteSetter* setter = GetObject().GetComponentInChildren<UISpriteSetter>(true);
    if (setter == nullptr) return;
    setter->m_atlas = k_atlas;
    setter->SetSprite(in_data.sprite);
    // Runs after SetSprite, because the native size comes from the sprite; when there is no sprite
    // the size stays as it was.
    if (auto* image = setter->GetObject().GetComponent<engine::Image>(); image != nullptr && image->GetSprite() != nullptr) {
        image->SetNativeSize();
    }
}

FlowActionResult FARadadazadurAddSticker::Execute(FlowState& in_state) {
    auto* post = dynamic_cast<FSRadadazadurCreateImagePost*>(&in_state);
    // The flag keeps a button that SetSticker has not filled from adding an empty record.
    if (post == nullptr || !m_hasSticker) return FlowActionResult::NOT_EXECUTED;
    post->AddSticker(Sticker);
    return FlowActionResult::EXECUTED;
}

void UIRadadazadurSticker::SetSticker(const RadadazadurSticker::Data& in_data) {
    GetObject().SetName("Picker-" + in_data.sprite);
    if (auto* action = GetObject().GetComponent<FARadadazadurAddSticker>()) {
        action->Sticker = in_data;
        action->m_hasSticker = true;
    }
    if (auto* setter = GetObject().GetComponentInChildren<UISpriteSetter>(true)) {
        setter->m_atlas = RadadazadurSticker::k_atlas;
        setter->SetSprite(in_data.sprite);
    }
    if (auto* status = GetObject().GetComponentInChildren<UILockedButtonStatusController>(true)) {
        // The status display and the button controller below get the same name and category, so
        // both refer to one lock.
        status->SetLockName(in_data.sprite, k_itemCategory);
    }
    if (auto* locked = GetObject().GetComponent<FALockedButtonController>()) {
        locked->m_lockName = in_data.sprite;
        locked->m_itemCategory = k_itemCategory;
    }
    if (auto* tracker = GetObject().GetComponent<TutorialTrackerMono>()) tracker->RenameTracker(k_TutorialTrackerPrefix + in_data.sprite);
}

FlowActionResult FARadadazadurConfirmPost::Execute(FlowState& in_state) {
    // Casts across to the interface, so one confirm action works for every screen that implements
    // it.
    auto* post = dynamic_cast<IFSRadadazadurCreatePost*>(&in_state);
    if (post == nullptr) return FlowActionResult::NOT_EXECUTED;
    post->ConfirmPost();
    return FlowActionResult::EXECUTED_EXCLUSIVE;
}

} // namespace game
