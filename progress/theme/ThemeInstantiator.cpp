/*
 * Makes a conditional template depend on the theme calendar, looking the serialised theme name up
 * afresh each time the condition is evaluated.
 */
#include "progress/theme/ThemeInstantiator.h"

#include "engine/serial/Fields.h"
#include "progress/theme/ThemeBank.h"

namespace game {

void ThemeInstantiator::DescribeFields(engine::FieldList<ThemeInstantiator>& out_fields) {
    out_fields.Inherit<ConditionalTemplateInstantiatorMono>().Add("Theme", &ThemeInstantiator::Theme);
}

bool ThemeInstantiator::InstantiatorCondition() { return ThemeBank::GetInstance().IsThemeActive(Theme); }

} // namespace game
