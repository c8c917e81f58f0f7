/*
 * Keeps services in an owning list for order and in a map of plain pointers for lookup, and passes
 * the director's calls on to them. The calls go through FanOut, which counts its nesting depth.
 * Dispose unregisters in reverse, then moves the services to a retired list that is freed only at
 * depth zero, so a service whose hook is still running is not destroyed under it.
 */
#include "framework/core/ServiceProvider.h"

#include "engine/core/Log.h"
#include "framework/core/detail/TypeName.h"

namespace game {

using detail::ShortTypeName;

ServiceProvider::ServiceProvider(std::string in_name, bool in_debugPrint)
    : m_name(std::move(in_name)), m_debugPrint(in_debugPrint) {}

// Pops from the back one by one, so that a service is destroyed before those registered earlier.
// OnUnregister is not called here; only Dispose does that.
ServiceProvider::~ServiceProvider() {
    FreeRetired();
    while (!m_servicesList.empty()) m_servicesList.pop_back();
}

void ServiceProvider::Add(const void* in_key, std::type_index in_type, std::unique_ptr<Service> in_service) {
    if (m_debugPrint) engine::Log::Info("ServiceProvider::RegisterService", "{}: {}", m_name, ShortTypeName(in_type));
    // The pointer is taken before the move below. It stays valid when the list grows, because only
    // the unique_ptr moves, not the service.
    m_servicesDict.emplace(in_key, in_service.get());
    m_servicesList.push_back(std::move(in_service));
    m_types.push_back(in_type);
}

// Indices, not iterators: a hook may register a further service, or dispose the registry.
template <class Hook> void ServiceProvider::FanOut(Hook in_hook) {
    ++m_fanOutDepth;
    // The size is read again on each step: a service added by a hook is still reached in this
    // pass, and after a Dispose the size is zero and the loop ends.
    for (std::size_t i = 0; i < m_servicesList.size(); ++i) in_hook(*m_servicesList[i]);
    if (--m_fanOutDepth == 0) FreeRetired();
}

void ServiceProvider::InitialiseAllServices(Director& in_director) {
    FanOut([&in_director](Service& io_service) { io_service.CompleteInitialisation(in_director); });
}

bool ServiceProvider::AllServicesReady() {
    bool ready = true;
    // The service is asked before ready is tested; the other way round, && would skip every
    // service after the first false.
    FanOut([&ready](Service& io_service) { ready = io_service.IsServiceReady() && ready; });
    return ready;
}

void ServiceProvider::FixedUpdateAll() { FanOut([](Service& io_service) { io_service.ServiceFixedUpdate(); }); }
void ServiceProvider::UpdateAll() { FanOut([](Service& io_service) { io_service.ServiceUpdate(); }); }
void ServiceProvider::LateUpdateAll() { FanOut([](Service& io_service) { io_service.ServiceLateUpdate(); }); }
void ServiceProvider::PauseAll() { FanOut([](Service& io_service) { io_service.OnServicePause(); }); }
void ServiceProvider::ResumeAll() { FanOut([](Service& io_service) { io_service.OnServiceResume(); }); }

void ServiceProvider::Dispose() {
    // Every service stays reachable while the others unregister; the registry empties after.
    ++m_fanOutDepth;
    // The index is tested before it is lowered, so three services are visited as 2, 1, 0 and the
    // unsigned value never wraps inside the loop.
    for (std::size_t i = m_servicesList.size(); i-- > 0;) m_servicesList[i]->OnUnregister();
    --m_fanOutDepth;
    m_servicesDict.clear();
    m_types.clear();
    // Moved in registration order, which FreeRetired relies on when it pops from the back.
    for (std::unique_ptr<Service>& service : m_servicesList) m_retired.push_back(std::move(service));
    m_servicesList.clear();
    if (m_fanOutDepth == 0) FreeRetired();
}

void ServiceProvider::FreeRetired() {
    while (!m_retired.empty()) m_retired.pop_back();  // last registered destroyed first
}

std::string ServiceProvider::DescribeServices() const {
    std::string text;
    for (std::type_index type : m_types) {
        if (!text.empty()) text += ", ";
        text += ShortTypeName(type);
    }
    return text;
}

} // namespace game
