/*
 * Applies the picked tip or shape to the nail being edited, redraws it and, when the setter
 * reports a change, scores one point under the subtask name built in OnStart.
 */
#include "activities/nails/NailsActivityNailBank.h"

#include "character/nails/CharacterNails.h"

namespace game {

NailsActivityChangeNailItem::NailsActivityChangeNailItem(INailsActivityHost& in_host, NailsActivityType in_type, const char* in_subTask)
    : m_host(in_host), m_type(in_type), m_subTaskPrefix(in_subTask) {}

void NailsActivityChangeNailItem::OnStart() { m_subTask = std::string(m_subTaskPrefix) + NailRewardSuffix(m_host.GetNails()); }

void NailsActivityChangeNailItem::OnItemSelected(const std::string& in_id, LockBank::LockType) {
    CharacterNails* nails = m_host.GetNails();
    if (nails == nullptr) return;
    bool changed = false;
    if (m_type == NailsActivityType::NAIL_TIPS) {
        // The tip is the pattern under the paint: a new one starts the nail's colour afresh.
        nails->ClearFullEditingColourRegion();
        changed = nails->SetEditingTip(in_id);
    } else {
        changed = nails->SetEditingShape(in_id);
    }
    // Runs even when the setter reports no change, because the tip branch has already cleared the
    // colour and that has to show.
    nails->Composite();
    if (changed) m_host.AddScoreToSubTask(1.0f, m_subTask, glm::vec3(0.0f));
}

} // namespace game
