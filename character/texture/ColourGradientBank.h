#pragma once
// Every named colour gradient of the game and the palettes (menu groups) of gradient names.
// The gradients are rows of one image, "CustomisableTexture/gradients_tex.bytes", named by the
// record "CustomisableTexture/gradients"; a saved "gradients_tex.png" in the save folder
// overrides the packaged colours. Created on first use once the global texture service exists,
// and lives for the rest of the run (a new World makes a new bank). Main thread only.

#include "character/texture/ColourGradient.h"

#include "engine/serial/FieldsFwd.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class CustomisableTexture;

class ColourGradientBank {
public:
    static constexpr std::string_view k_gradientSourceFilePath = "CustomisableTexture/gradients_tex.bytes";
    static constexpr std::string_view k_gradientDataFilePath = "CustomisableTexture/gradients";
    static constexpr std::string_view k_gradientPersistenceFilePath = "gradients_tex.png";
    static constexpr std::string_view k_textureOwner = "ColourGradientBank";
    static constexpr std::string_view k_textureCacheId = "GradientTex";

    // The record of "CustomisableTexture/gradients".
    struct GradientJson {
        std::map<std::string, std::vector<std::string>> Palettes;
        std::vector<ColourGradient> Gradients;
        static void DescribeFields(engine::FieldList<GradientJson>& out_fields);
    };

    // The bank of the running World; the first call creates it and loads it.
    static ColourGradientBank& GetInstance();

    // Loads the texture and the record. Problems are logged; the bank keeps what it could read.
    bool Load();
    // The gradient of that name, or null. Valid for the bank's lifetime.
    ColourGradient* GetGradient(const std::string& in_name);
    // The palette's gradient names in order; empty for an unknown palette.
    std::vector<std::string> GetPalette(const std::string& in_name) const;
    // Writes one gradient's (or every gradient's) colours back, uploads and saves the image.
    bool SaveGradient(ColourGradient& in_gradient);
    void SaveAllGradients();
    CustomisableTexture* GetTexture() const { return m_texture; }

private:
    void SaveTexture();

    CustomisableTexture* m_texture = nullptr;  // held by the texture service under k_textureOwner
    std::map<std::string, ColourGradient> m_gradientInfo;
    std::map<std::string, std::vector<std::string>> m_palettes;
};

} // namespace game
