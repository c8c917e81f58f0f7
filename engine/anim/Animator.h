#pragma once
// The animator of a scene object, so far its named bool parameters: game code sets them (a
// button's "isPressed", say) and the state machine that plays clips from them reads them. Its
// states, transitions and clips are not built yet. A scene component; main thread only.

#include "engine/core/Component.h"
#include "engine/serial/FieldsFwd.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Animator final : public Component {
public:
    static void DescribeFields(FieldList<Animator>&) {}

    // True once the component has been created with its object.
    bool IsInitialized() const { return m_initialized; }
    // A name not set before is added (that allocates once); unknown names read false.
    void SetBool(std::string_view in_name, bool in_value);
    bool GetBool(std::string_view in_name) const;

protected:
    void OnCreate() override { m_initialized = true; }

private:
    bool m_initialized = false;
    std::vector<std::pair<std::string, bool>> m_bools;
};

} // namespace engine
