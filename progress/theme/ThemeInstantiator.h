#pragma once
// Shows its object template (seasonal decorations) while its theme is active. A scene component
// refreshed when the scene starts, as every conditional object is. Main thread only.

#include "framework/core/ConditionalTemplateInstantiatorMono.h"

#include <string>

namespace game {

class ThemeInstantiator final : public ConditionalTemplateInstantiatorMono {
public:
    std::string Theme;  // serialised: the theme name

    static void DescribeFields(engine::FieldList<ThemeInstantiator>& out_fields);

protected:
    bool InstantiatorCondition() override;
};

} // namespace game
