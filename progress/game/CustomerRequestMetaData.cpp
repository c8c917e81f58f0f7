#include "progress/game/CustomerRequestMetaData.h"

#include "engine/serial/Fields.h"
#include "progress/detail/SaveFile.h"

#include "engine/core/Log.h"
#include "framework/core/RunInstance.h"

#include <algorithm>

namespace game {

namespace {

bool IsValidLoop(std::size_t in_length, int in_loopStart) {
    return in_length > 0 && in_loopStart >= 0 && static_cast<std::size_t>(in_loopStart) < in_length;
}
} // namespace

void CustomerRequestMetaData::Data::RequestData::DescribeFields(engine::FieldList<RequestData>& out_fields) {
    out_fields.Add("Activities", &RequestData::Activities);
}

void CustomerRequestMetaData::Data::DescribeFields(engine::FieldList<Data>& out_fields) {
    out_fields.Add("Customers", &Data::Customers)
        .Add("CustomerLoopStart", &Data::CustomerLoopStart)
        .Add("Requests", &Data::Requests)
        .Add("RequestLoopStart", &Data::RequestLoopStart);
}

CustomerRequestMetaData& CustomerRequestMetaData::GetInstance() {
    if (CustomerRequestMetaData* existing = FindRunInstance<CustomerRequestMetaData>()) return *existing;
    CustomerRequestMetaData& bank = CreateRunInstance<CustomerRequestMetaData>();
    bank.Load();
    return bank;
}

void CustomerRequestMetaData::ResetInstance() { ResetRunInstance<CustomerRequestMetaData>(); }

bool CustomerRequestMetaData::Load() {
    std::optional<Data> data = detail::LoadPackaged<Data>(k_customerRequestFilePath);
    return data && Load(*data);
}

bool CustomerRequestMetaData::Load(const Data& in_data) {
    const bool realCharacters = std::all_of(in_data.Customers.begin(), in_data.Customers.end(), [](Characters in_char) {
        return in_char > Characters::NONE && in_char < Characters::COUNT;
    });
    const bool realActivities = std::all_of(in_data.Requests.begin(), in_data.Requests.end(), [](const Data::RequestData& in_request) {
        return std::find(in_request.Activities.begin(), in_request.Activities.end(), ActivityType::COUNT) == in_request.Activities.end();
    });
    if (!realCharacters || !realActivities || !IsValidLoop(in_data.Customers.size(), in_data.CustomerLoopStart) ||
        !IsValidLoop(in_data.Requests.size(), in_data.RequestLoopStart)) {
        engine::Log::Error("CustomerRequestMetaData::Load",
                           "'{}' needs non-empty lists of real characters and activities with loop starts inside them; "
                           "no customer script",
                           k_customerRequestFilePath);
        return false;
    }
    m_customers = in_data.Customers;
    m_customerLoopStart = in_data.CustomerLoopStart;
    m_requests.clear();
    for (const Data::RequestData& request : in_data.Requests) m_requests.push_back({request.Activities});
    m_requestLoopStart = in_data.RequestLoopStart;
    return true;
}

int CustomerRequestMetaData::LoopIndex(int in_visit, int in_length, int in_loopStart) {
    if (in_visit < in_length) return std::max(in_visit, 0);
    return in_loopStart + (in_visit - in_loopStart) % (in_length - in_loopStart);
}

Characters CustomerRequestMetaData::GetCustomer(int in_visit) const {
    if (m_customers.empty()) return Characters::NONE;
    return m_customers[LoopIndex(in_visit, static_cast<int>(m_customers.size()), m_customerLoopStart)];
}

CustomerRequestMetaData::RequestInfo CustomerRequestMetaData::GetRequestInfo(int in_visit) const {
    if (m_requests.empty()) return {};
    return m_requests[LoopIndex(in_visit, static_cast<int>(m_requests.size()), m_requestLoopStart)];
}

} // namespace game
