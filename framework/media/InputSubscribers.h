#pragma once
// The game's table of input subscribers: each entry names a subscriber and the priority level
// it registers at with InputService (level 0 is served first). Constants; any thread.

#include <cstdint>
#include <string>

namespace game {

class InputSubscribers {
public:
    // A subscriber's id and priority level (0 to InputService::k_minPriority - 1).
    class Desc {
    public:
        Desc(int32_t in_priority, std::string in_id) : m_priority(in_priority), m_id(std::move(in_id)) {}
        const std::string& GetId() const { return m_id; }
        int32_t GetPriority() const { return m_priority; }

    private:
        int32_t m_priority = 0;
        std::string m_id;
    };

    static inline const Desc k_makeUpControl{1, "MakeUpControl"};
    static inline const Desc k_nailsControl{1, "NailsControl"};
    static inline const Desc k_handControl{1, "HandControl"};
    static inline const Desc k_hairControl{1, "HairControl"};
    static inline const Desc k_gameControl{1, "GameControl"};
    static inline const Desc k_customiseControl{0, "Customise"};
};

} // namespace game
