/*
 * Builds one bank per run from a texture and a JSON record, then serves gradients and palettes by
 * name. Load fetches the texture first, because each gradient read from the record immediately
 * cuts its region out of it. Saving runs the other way: gradients push their colours into the
 * texture, then SaveTexture uploads it and writes the file.
 */
#include "character/texture/ColourGradientBank.h"

#include "character/texture/CustomisableTexture.h"
#include "character/texture/CustomisableTextureService.h"
#include "engine/serial/Fields.h"

#include "engine/core/Log.h"
#include "framework/core/RunInstance.h"
#include "framework/core/GlobalDirector.h"
#include "framework/data/JsonUtils.h"

namespace game {

void ColourGradientBank::GradientJson::DescribeFields(engine::FieldList<GradientJson>& out_fields) {
    out_fields.Add("Palettes", &GradientJson::Palettes).Add("Gradients", &GradientJson::Gradients);
}

ColourGradientBank& ColourGradientBank::GetInstance() {
    if (ColourGradientBank* existing = FindRunInstance<ColourGradientBank>()) return *existing;
    ColourGradientBank& bank = CreateRunInstance<ColourGradientBank>();
    // Load runs only on the path that creates the bank, so later calls return the same gradients
    // with their edited colours.
    bank.Load();
    return bank;
}

bool ColourGradientBank::Load() {
    CustomisableTextureService* service = GlobalDirector::Service<CustomisableTextureService>();
    if (service == nullptr) {
        engine::Log::Error("ColourGradientBank::Load", "no texture service is running; the bank stays empty");
        return true;
    }
    // The label is never released: the texture lives for the whole run.
    m_texture = service->CreateOrLoadCustomisableTexture(std::string(k_textureOwner), std::string(k_textureCacheId),
                                                         std::string(k_gradientSourceFilePath),
                                                         std::string(k_gradientPersistenceFilePath),
                                                         CustomisableTexture::AccessType::READ_WRITE);
    std::optional<GradientJson> json = JsonUtils::ParseJsonFileFromAsset<GradientJson>(k_gradientDataFilePath);
    if (!json) {
        engine::Log::Error("ColourGradientBank::Load", "'{}' is missing or unreadable; no gradients", k_gradientDataFilePath);
        return true;
    }
    for (ColourGradient& gradient : json->Gradients) {
        if (m_gradientInfo.contains(gradient.Name)) {
            engine::Log::Error("ColourGradientBank::Load", "gradient '{}' is named twice in '{}'; the first one is kept",
                               gradient.Name, k_gradientDataFilePath);
            continue;
        }
        // The key is copied out first because the emplace moves the whole gradient, Name included.
        const std::string name = gradient.Name;
        // The region is made on the stored element, not on the parsed one. Map nodes stay put as
        // more are added, so pointers handed out by GetGradient remain valid.
        ColourGradient& stored = m_gradientInfo.emplace(name, std::move(gradient)).first->second;
        stored.CreateTextureRegion(*m_texture);
    }
    m_palettes = std::move(json->Palettes);
    return true;
}

ColourGradient* ColourGradientBank::GetGradient(const std::string& in_name) {
    const auto found = m_gradientInfo.find(in_name);
    return found != m_gradientInfo.end() ? &found->second : nullptr;
}

std::vector<std::string> ColourGradientBank::GetPalette(const std::string& in_name) const {
    const auto found = m_palettes.find(in_name);
    return found != m_palettes.end() ? found->second : std::vector<std::string>();
}

void ColourGradientBank::SaveTexture() {
    if (m_texture == nullptr) return;
    m_texture->ApplyModifications();
    m_texture->SavePersistentTexture();
}

bool ColourGradientBank::SaveGradient(ColourGradient& in_gradient) {
    // The push must come before SaveTexture, or the image would be written with the old colours.
    in_gradient.Save();
    SaveTexture();
    return true;
}

void ColourGradientBank::SaveAllGradients() {
    // All gradients are pushed before the single SaveTexture, so the image is uploaded and encoded
    // once rather than once per gradient.
    for (auto& [name, gradient] : m_gradientInfo) gradient.Save();
    SaveTexture();
}

} // namespace game
