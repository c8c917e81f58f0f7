/*
 * Collects pointer positions between frames and turns them into paint, score and sound once per
 * frame. The input methods go through TrackPointer, which updates the current point and the
 * painting flag; OnUpdate consumes the segment and moves the previous point up. OnStart has to
 * come before painting because it builds the brush, and OnItemSelected supplies the colours. A
 * usage span opens at the first touch on the nail with a tool and closes when another item is
 * chosen or the activity stops.
 */
#include "activities/nails/NailsActivityColourPainting.h"

#include "character/nails/CharacterNails.h"
#include "character/texture/Colour.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace game {

NailsActivityColourPainting::BrushSize NailsActivityColourPainting::ComputeBrushSize(float in_normalisedWidth, float in_normalisedFeather,
                                                                                     int in_regionWidth) {
    const float r = static_cast<float>(in_regionWidth);
    BrushSize size;
    size.m_width = static_cast<int>(std::floor(in_normalisedWidth * r));
    // With width 0.2, feather 0.05 and a region of 128, the diameter is floor(25.6) = 25 and the
    // core is 12 - 6 = 6. A wide feather can take the core below zero.
    size.m_coreRadius = size.m_width / 2 - static_cast<int>(std::floor(in_normalisedFeather * r));
    return size;
}

NailsActivityColourPainting::NailsActivityColourPainting(INailsActivityHost& in_host, NailsActivityType in_type,
                                                         float in_normalisedBrushWidth, float in_normalisedBrushFeather, float in_brushStep)
    : m_host(in_host),
      m_supportedActivity(in_type),
      m_normalisedBrushWidth(in_normalisedBrushWidth),
      m_normalisedBrushFeather(in_normalisedBrushFeather),
      m_brushStep(in_brushStep) {}

void NailsActivityColourPainting::OnStart() {
    CharacterNails* nails = m_host.GetNails();
    m_rewardSuffix = NailRewardSuffix(nails);
    m_subTask = std::string(k_subTask) + m_rewardSuffix;
    // Every nail's colour region has the same width, so the first start's brush fits them all.
    if (!m_brush && nails != nullptr && nails->GetActiveEditingColourRegion() != nullptr) {
        const BrushSize size = ComputeBrushSize(m_normalisedBrushWidth, m_normalisedBrushFeather, nails->GetActiveEditingColourRegion()->w);
        // A negative core leaves the brush without a full-strength centre.
        m_brush = TextureRegion::GenerateRoundBrush(size.m_width, size.m_width, static_cast<float>(size.m_coreRadius),
                                                    static_cast<float>(size.m_width / 2), 1.0f, 1.0f, false);
    }
}

void NailsActivityColourPainting::OnItemSelected(const std::string& in_id, LockBank::LockType in_lockedByType) {
    // Must come before the fields below change, so that the completed event carries the lock type
    // and name of the tool that was in use.
    CloseUsageSpan();
    m_erase = in_id == k_eraserId;
    // The eraser is not a gradient, so the host is not asked for one; the empty span is also what
    // Paint receives when erasing.
    m_colours = m_erase ? std::span<const Colour>() : m_host.GetGradientColours(in_id);
    m_selectedColourGradientName = in_id;
    m_lockedByType = in_lockedByType;
    m_toolName = std::string(NailsActivityTypeName(m_supportedActivity)) + "_" + in_id;
}

bool NailsActivityColourPainting::TrackPointer(glm::vec2 in_screen) {
    glm::vec2 uv;
    if (!m_host.ConvertScreenPositionToUV(in_screen, uv)) {
        // Ending the stroke here makes the next point on the nail reset m_prevUV, so no line is
        // drawn across the gap.
        m_painting = false;
        return false;
    }
    if (!m_painting) m_prevUV = uv;  // a new stroke starts where the finger is, without a jump
    m_painting = true;
    m_currentUV = uv;
    m_currentWorldPos = m_host.ScreenToWorld(in_screen);
    return true;
}

void NailsActivityColourPainting::OnInputDown(glm::vec2 in_screen) {
    if (!TrackPointer(in_screen)) return;
    // Lifting the finger does not clear this flag, so several strokes with one tool log a single
    // start.
    if (!m_trackingUsageForMetrics) {
        m_trackingUsageForMetrics = true;
        m_host.LogToolUsage(false, LockBank::GetLockTypeMetricsFormat(m_lockedByType), m_toolName);
    }
    m_host.SendTutorialMessage(k_dragStartMessage);
}

void NailsActivityColourPainting::OnInputDragged(glm::vec2 in_screen) { TrackPointer(in_screen); }

void NailsActivityColourPainting::OnInputUp() {
    if (!m_painting) return;
    m_host.SendTutorialMessage(k_dragEndMessage);
    m_painting = false;
}

void NailsActivityColourPainting::OnUpdate() {
    CharacterNails* nails = m_host.GetNails();
    if (m_painting && nails != nullptr && m_brush) {
        // Several drags within one frame become one straight segment, since only the latest point
        // is kept.
        nails->Paint(m_erase ? std::span<const Colour>() : m_colours, *m_brush, m_prevUV, m_currentUV, m_brushStep);
        const float length = glm::distance(m_currentUV, m_prevUV);
        // Moving from (0.2, 0.5) to (0.5, 0.9) scores 0.5; a finger at rest scores nothing.
        if (length > 0.0f) m_host.AddScoreToSubTask(length, m_subTask, glm::vec3(m_currentWorldPos.x, m_currentWorldPos.y, 0.0f));
        // Starts the sound again once its instance has ended, so it lasts as long as the stroke; a
        // sound that could not play is tried again next frame.
        if (m_audioInstanceID == INailsActivityHost::k_noSound || !m_host.IsSoundPlaying(m_audioInstanceID)) {
            m_audioInstanceID = m_host.PlaySound(k_paintSound);
        }
    } else if (!m_painting && m_audioInstanceID != INailsActivityHost::k_noSound) {
        if (m_host.IsSoundPlaying(m_audioInstanceID)) m_host.StopSound(m_audioInstanceID);
        m_audioInstanceID = INailsActivityHost::k_noSound;
    }
    // Runs on idle frames too, so the next segment begins where this one ended and no length is
    // scored twice.
    m_prevUV = m_currentUV;
}

void NailsActivityColourPainting::OnStop() {
    // Ends an open stroke first, while m_painting is still set, so that its drag-end message is
    // sent.
    OnInputUp();
    CloseUsageSpan();
    // Stops the sound here rather than leaving it to a further OnUpdate.
    if (m_audioInstanceID != INailsActivityHost::k_noSound) {
        if (m_host.IsSoundPlaying(m_audioInstanceID)) m_host.StopSound(m_audioInstanceID);
        m_audioInstanceID = INailsActivityHost::k_noSound;
    }
}

void NailsActivityColourPainting::CloseUsageSpan() {
    if (!m_trackingUsageForMetrics) return;
    // Clearing the flag makes a second close do nothing, so each logged start gets at most one
    // completed event.
    m_trackingUsageForMetrics = false;
    m_host.LogToolUsage(true, LockBank::GetLockTypeMetricsFormat(m_lockedByType), m_toolName);
}

} // namespace game
