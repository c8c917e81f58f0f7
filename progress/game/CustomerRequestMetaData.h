#pragma once
// The salon's script: which character comes as the n-th customer and which activities the
// n-th visit asks for. Past its end each list loops over its own tail. Loaded once from the
// packaged bank "Metadata/Customers" on first use; lives for the whole run. Main thread only.

#include "progress/game/Characters.h"
#include "progress/game/GameTypes.h"

#include "engine/serial/FieldsFwd.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace game {

class CustomerRequestMetaData {
public:
    static constexpr const char* k_customerRequestFilePath = "Metadata/Customers";

    // The ordered activity requests of one visit.
    struct RequestInfo {
        std::vector<ActivityType> Activities;
    };

    // The packaged record.
    struct Data {
        struct RequestData {
            std::vector<ActivityType> Activities;
            static void DescribeFields(engine::FieldList<RequestData>& out_fields);
        };
        std::vector<Characters> Customers;
        int32_t CustomerLoopStart = 0;
        std::vector<RequestData> Requests;
        int32_t RequestLoopStart = 0;
        static void DescribeFields(engine::FieldList<Data>& out_fields);
    };

    static CustomerRequestMetaData& GetInstance();
    // Drops the instance so that the next GetInstance loads afresh (tests, restarts).
    static void ResetInstance();

    // Reads the packaged script. False (and an empty script, logged) when it is missing or
    // breaks the invariants: non-empty lists, 0 <= loop start < length, real characters.
    bool Load();
    // Builds the script from a record; false (script left empty) when the record is invalid.
    bool Load(const Data& in_data);

    // The character of visit n (counted from 0); NONE while the script is empty.
    Characters GetCustomer(int in_visit) const;
    // The request list of visit n; empty while the script is empty.
    RequestInfo GetRequestInfo(int in_visit) const;

    // Index of visit n in a list of in_length entries whose tail repeats from in_loopStart.
    static int LoopIndex(int in_visit, int in_length, int in_loopStart);

private:
    std::vector<Characters> m_customers;
    int32_t m_customerLoopStart = 0;
    std::vector<RequestInfo> m_requests;
    int32_t m_requestLoopStart = 0;
};

} // namespace game
