/*
 * Paints the World's chosen gradient along touched strands and keeps track of how far each one has
 * been painted. The static functions write and read one shared HairColourSelection, and
 * UpdateInput asks for the colour afresh each frame, so a newly tapped bottle takes effect even
 * within a stroke. Each update goes through the input ranges in a fixed order: advance them, add
 * the hits, paint what has changed, then validate it. EndInput clears the ranges, so two strokes
 * are never joined into one band.
 */
#include "hair/tools/ColorTool.h"

#include "hair/head/HairRoot.h"
#include "hair/stubble/HairStubble.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <cmath>

namespace game {
namespace {

HairColourSelection* Selection() {
    engine::World* world = engine::World::Current();
    return world != nullptr ? &world->GetContext().Get<HairColourSelection>() : nullptr;
}

} // namespace

// --- The chosen colour

void ColorTool::SetColor(const Colours& in_colours, int in_layers) {
    if (HairColourSelection* selection = Selection()) {
        selection->m_colour = in_colours;
        selection->m_layers = in_layers;
    }
}

// Only the first offer is kept; later ones return early.
void ColorTool::OfferPickerColor(const Colours& in_colours, int in_layers) {
    HairColourSelection* selection = Selection();
    if (selection == nullptr || selection->m_firstPicker) return;
    selection->m_firstPicker = in_colours;
    // A bottle tapped earlier keeps its own layer count.
    if (!selection->m_colour) selection->m_layers = in_layers;
}

// The pointer leads into the World's selection itself, so it is for immediate use and must not be
// kept past ResetSelection.
const ColorTool::Colours* ColorTool::GetColor() {
    const HairColourSelection* selection = engine::World::FindCurrent<HairColourSelection>();
    if (selection == nullptr) return nullptr;
    if (selection->m_colour) return &*selection->m_colour;
    return selection->m_firstPicker ? &*selection->m_firstPicker : nullptr;
}

int ColorTool::GetLayers() {
    const HairColourSelection* selection = engine::World::FindCurrent<HairColourSelection>();
    return selection != nullptr ? selection->m_layers : 0;
}

void ColorTool::ResetSelection() {
    if (engine::World* world = engine::World::Current()) world->GetContext().Reset<HairColourSelection>();
}

// --- Strokes

void ColorTool::Activate() {
    if (const HairColourSelection* selection = engine::World::FindCurrent<HairColourSelection>()) {
        // Tested first, because calling an empty std::function throws.
        if (selection->m_showSelection) selection->m_showSelection();
    }
    engine::World* world = engine::World::Current();
    m_hairStubble = world != nullptr ? world->FindComponent<HairStubble>() : nullptr;
    HairTool::Activate();
}

void ColorTool::Deactivate() {
    if (const HairColourSelection* selection = engine::World::FindCurrent<HairColourSelection>()) {
        if (selection->m_hideSelection) selection->m_hideSelection();
    }
    m_hairStubble = nullptr;
    HairTool::Deactivate();
}

void ColorTool::BeginInput() {
    m_strokeScore = 0.0f;
    PlayAudio();
    HairTool::BeginInput();
}

void ColorTool::EndInput() {
    ClearInputRanges();
    EndAudio();
}

void ColorTool::UpdateInput(glm::vec2 in_point, std::span<const HairToolHit> in_hits) {
    const Colours* colour = GetColor();
    if (colour == nullptr) {
        // The flag is never cleared, so each tool warns once and not on every frame.
        if (!m_warnedNoColour) {
            engine::Log::Warning("ColorTool::UpdateInput", "no colour bottle has been built; the brush paints nothing");
            m_warnedNoColour = true;
        }
        return;
    }
    NextInputRanges();
    AddInputRanges(in_hits);
    for (auto& [ref, range] : GetInputRanges()) {
        HairRoot* root = ref.Get();
        if (root == nullptr) continue;
        if (!range.m_touched) {
            range.Reset();  // the finger left this root: its next touch starts afresh
            continue;
        }
        // Moves smaller than the brush's step (0.01 small, 0.05 large) are left unpainted and not
        // validated.
        if (!range.HasChanged(m_minimumStep)) continue;
        const float from = range.ContinuousMin();
        const float to = range.ContinuousMax();
        // Comes before the strand check, so a root with no strand is dyed as well. A band starting
        // at 0.3 dyes the root, one starting at 0.6 does not.
        if (m_largeBrush && from < k_rootDistance) root->SetRootColours(*colour);
        if (HairStrand* strand = root->GetStrand()) strand->Color(from, to, *colour, !m_largeBrush);
        m_rewardSource = glm::vec3(in_point, 0.0f);
        AddScore(std::abs(to - from));
        m_strokeScore += std::abs(to - from);
        // Marks the range as painted, so it has to follow every use of from and to.
        range.Validate();
    }
    HairStubble* stubble = m_hairStubble.Get();
    glm::vec2 uv(0.0f);
    // Outside the loop over the ranges, so stubble takes colour even where the finger touches no
    // strand.
    if (m_largeBrush && stubble != nullptr && stubble->CalculateInput(in_point, uv)) stubble->Color(*colour, uv);
}

} // namespace game
