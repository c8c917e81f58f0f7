#pragma once
// A texture the game reads and writes on the CPU: a character's atlas page, a make-up or nail
// paint layer, the hair atlas, the gradient texture. It owns one engine texture (RGBA8), the
// table of its named regions, and knows where its pixels came from: made blank, loaded from a
// packaged source image, or loaded from the PNG the player's progress saved. It saves itself
// back to that PNG, resizes itself with an area box filter, can be halved and frozen to save
// memory, and records that its pixels changed so that CustomisableTextureService uploads them
// once at the end of the frame.
//
// Only CustomisableTextureService creates them; it caches them by Name and keeps them alive by
// owner label. Every block read and write clips to the texture and logs; reads of a missing or
// unreadable texture answer empty. Main thread only.

#include "character/texture/Colour.h"
#include "character/texture/TextureRegion.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine { class Texture; }

namespace game {

class CustomisableTexture {
public:
    enum class InstantiationType { BLANK = 0, SOURCE = 1, PERSISTENCE = 2 };
    // Ordered: callers compare access levels.
    enum class AccessType { DISPLAY_ONLY = 0, READ_ONLY = 1, READ_WRITE = 2 };

    // Compression level of saved PNGs: a painted 1024 x 1024 page encodes in about 23 ms at 1
    // (about 210 ms at the default 6, for files two thirds the size); saves happen mid-game.
    static constexpr int k_persistentPngLevel = 1;
    // Smallest overlap weight of a source row or column that resampling counts.
    static constexpr double k_resampleContributionThreshold = 0.00390625;

    // Blank: in_w x in_h, filled with the colour when one is given; then the saved PNG at
    // in_persistencePath (relative to the persistent folder, may be empty) replaces it if present.
    // With in_loadNow false nothing is made yet: TryLoadPersistentTextures loads the saved PNG
    // or, failing that, makes the blank.
    CustomisableTexture(std::string in_name, int in_w, int in_h, std::string in_persistencePath,
                        std::optional<Colour32> in_initialColour, bool in_loadNow = true);
    // Loaded: the saved PNG when present, else the packaged source ("Dir/Name.bytes" holding an
    // encoded image, or "Dir/Name.png" a packaged texture). With in_loadNow false nothing is
    // loaded yet: TryLoadPersistentTextures, then TryLoadTexture for those it did not load.
    CustomisableTexture(std::string in_name, std::string in_sourcePath, std::string in_persistencePath,
                        AccessType in_access, bool in_loadNow = true);
    ~CustomisableTexture();
    CustomisableTexture(const CustomisableTexture&) = delete;
    CustomisableTexture& operator=(const CustomisableTexture&) = delete;

    const std::string& GetName() const { return m_name; }
    InstantiationType GetInstantiation() const { return m_instantiation; }
    AccessType GetAccess() const { return m_access; }
    // 0.5 after ConvertToHalfSizeReadOnly; regions keep full-size coordinates.
    float GetScale() const { return m_scale; }
    // Recorded size: set at creation, loading and resampling; halving leaves it.
    int w() const { return m_width; }
    int h() const { return m_height; }
    // The engine texture's current pixel size (0 without a texture).
    int GetPixelWidth() const;
    int GetPixelHeight() const;
    // The engine texture shown (materials and sprites share it); null after DestroyTexture.
    const std::shared_ptr<engine::Texture>& texture() const { return m_texture; }
    const std::string& GetSourcePath() const { return m_sourcePath; }
    const std::string& GetPersistencePath() const { return m_persistencePath; }

    // ---- Loading and saving ---------------------------------------------------------------
    bool TryLoadPersistentTexture();
    bool TryLoadSourceTexture();
    bool TryLoadTexture();
    bool ReloadSourceTexture();
    bool DoesPersistentTextureExist() const;
    // The saved PNGs of several textures at once, each as TryLoadPersistentTexture would load it:
    // the files are read here, decoded on worker threads (one a texture), and taken over and
    // uploaded on the calling thread. Deferred blank textures whose image did not load are made
    // blank; deferred loaded ones are left for TryLoadTexture. Answers how many loaded.
    static int TryLoadPersistentTextures(std::span<CustomisableTexture* const> in_textures);
    // Writes the current pixels (uploaded or not) as PNG through an atomic file write. Not for
    // display-only textures. False when nothing was written (logged).
    bool SavePersistentTexture();

    // ---- Regions --------------------------------------------------------------------------
    // The region of that name if it exists (the other arguments ignored), else a new one.
    // Regions live as long as the texture.
    TextureRegion* CreateRegion(int in_x, int in_y, int in_w, int in_h, const std::string& in_name, bool in_rotated);
    TextureRegion* CreateOrGetRegion(int in_x, int in_y, int in_w, int in_h, const std::string& in_name,
                                     bool in_rotated) {
        return CreateRegion(in_x, in_y, in_w, in_h, in_name, in_rotated);
    }
    TextureRegion* GetRegion(const std::string& in_name) const;
    std::vector<std::string> GetRegionNames() const;
    void FlushAllRegionWorkArrays();

    // ---- Uploads --------------------------------------------------------------------------
    void MarkTextureModified() { m_modified = true; }
    bool IsModified() const { return m_modified; }
    // Uploads when modified and clears the flag; true if it uploaded.
    bool ApplyModifications();

    // ---- Size changes and freezing --------------------------------------------------------
    // Area box filter from the recorded size to in_w x in_h. in_original (recorded size,
    // lowest row first) replaces the texture's own pixels as the source when given.
    void ResampleTextureWithSize(int in_w, int in_h, std::span<const Colour32> in_original = {});
    void ResampleTextureWithScale(float in_scaleX, float in_scaleY, std::span<const Colour32> in_original = {});
    bool ConvertToHalfSizeReadOnly();
    bool ConvertToDisplayOnly();
    bool CreatePreviewTexture(float in_scale);
    static Colour32 Color32Lerp(Colour32 in_c1, Colour32 in_c2, float in_t);
    // Frees the engine texture (releases it when it is a shared packaged asset). Service only.
    void DestroyTexture();

    // ---- Pixel blocks (regions and blits) -------------------------------------------------
    // Float colours of a block into out_block (resized to w x h); false and empty when the
    // texture is missing or not readable.
    bool ReadBlock(int in_x, int in_y, int in_w, int in_h, std::vector<Colour>& out_block) const;
    // The whole texture as 8-bit pixels; empty when missing or not readable.
    std::vector<Colour32> GetPixels32() const;
    // Writes the part of a block inside the texture; clamps floats to [0, 1], rounds to nearest.
    bool WriteBlock(int in_x, int in_y, int in_w, int in_h, std::span<const Colour> in_block);
    bool WriteBlock32(int in_x, int in_y, int in_w, int in_h, std::span<const Colour32> in_block);

private:
    void CreateTexture(std::optional<Colour32> in_colour);
    // Copies a packaged texture into an own texture (created or resized), uploaded and readable.
    void CreateOrApplyTexture(const engine::Texture& in_texture);
    // A packaged asset used in place is copied into an own texture before its pixels change,
    // so no other user of the asset sees the change.
    bool EnsureOwnTexture(const char* in_where);
    // The size a saved PNG is fitted to: the blank size or the source image's size.
    std::optional<glm::ivec2> LaidOutSize() const;
    bool ReplaceWithDecoded(std::span<const uint8_t> in_bytes, bool in_displayOnly, const char* in_where);
    // Takes over a decoded image: the texture itself when there is none of our own yet, else its
    // pixels (the texture shown stays the same object). False when the texture cannot change.
    bool ReplaceWithTexture(std::shared_ptr<engine::Texture> in_decoded, bool in_displayOnly, const char* in_where);
    // The saved PNG's bytes; none when there is none or it cannot be read (logged).
    std::optional<std::vector<uint8_t>> ReadPersistentBytes() const;
    // The second half of TryLoadPersistentTexture, on the decoded image (null: not decodable).
    bool ApplyPersistentImage(std::span<const uint8_t> in_bytes, std::shared_ptr<engine::Texture> in_decoded);
    void ReleaseTexture();

    std::string m_name;
    InstantiationType m_instantiation = InstantiationType::BLANK;
    std::shared_ptr<engine::Texture> m_texture;
    std::vector<std::unique_ptr<TextureRegion>> m_regions;  // insertion order
    float m_scale = 1.0f;
    AccessType m_access = AccessType::READ_WRITE;
    bool m_unloadDontDestroy = false;  // m_texture is the packaged asset itself
    bool m_modified = false;
    std::string m_sourcePath;
    std::string m_persistencePath;
    int m_width = 0;
    int m_height = 0;
    std::optional<Colour32> m_initialColour;
};

} // namespace game
