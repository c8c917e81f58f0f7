/*
 * Creates the flash and, with QuickFlash, kills it within the same call; a null from CreateFlash
 * still answers EXECUTED.
 */
#include "flow/actions/FAFlash.h"

#include "engine/serial/Fields.h"
#include "flow/effects/FlashEffect.h"

namespace game {

void FAFlash::DescribeFields(engine::FieldList<FAFlash>& out_fields) { out_fields.Add("QuickFlash", &FAFlash::QuickFlash); }

FlowActionResult FAFlash::Execute(FlowState&) {
    FlashEffect* flash = FlashEffect::CreateFlash();
    if (flash != nullptr && QuickFlash) flash->Kill();
    return FlowActionResult::EXECUTED;
}

} // namespace game
