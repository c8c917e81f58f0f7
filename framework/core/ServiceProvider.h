#pragma once
// A director's registry of services, keyed by exact type and kept in registration order; every
// fan-out walks that order. Owns its services; owned by its director. Main thread only.

#include "framework/core/Service.h"

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace game {

namespace detail {
// One address per type (an inline variable has a single definition in the program): the
// registry's key, cheaper to hash than a type_info.
template <class T> inline constexpr char k_serviceKey = 0;
} // namespace detail

class ServiceProvider {
public:
    ServiceProvider(std::string in_name, bool in_debugPrint);
    ~ServiceProvider();
    ServiceProvider(const ServiceProvider&) = delete;
    ServiceProvider& operator=(const ServiceProvider&) = delete;

    // Constructs and appends a T unless one is registered; answers the registered T either way.
    template <class T> T* RegisterService() {
        return RegisterService<T>([] { return std::make_unique<T>(); });
    }
    // The same with the instance from in_creator (not called when T is already registered).
    template <class T, class F> T* RegisterService(F&& in_creator) {
        static_assert(std::is_base_of_v<Service, T>);
        if (T* existing = GetService<T>()) return existing;
        std::unique_ptr<T> created = in_creator();
        if (created == nullptr) return nullptr;
        T* service = created.get();
        Add(&detail::k_serviceKey<T>, typeid(T), std::move(created));
        return service;
    }

    // The service registered under exactly T (no base or interface lookup), or null.
    template <class T> T* GetService() const {
        auto found = m_servicesDict.find(&detail::k_serviceKey<T>);
        return found != m_servicesDict.end() ? static_cast<T*>(found->second) : nullptr;
    }

    // In order: set each service's owner and run its OnCompleteInitialisation.
    void InitialiseAllServices(Director& in_director);
    // Asks every service (all of them, even after a false); true for an empty registry.
    bool AllServicesReady();
    void FixedUpdateAll();
    void UpdateAll();
    void LateUpdateAll();
    void PauseAll();
    void ResumeAll();
    // OnUnregister of each service, last registered first, then empties the registry.
    void Dispose();

    std::size_t GetServiceCount() const { return m_servicesList.size(); }
    const std::string& GetName() const { return m_name; }
    // "Name, Name, ..." in registration order, for log lines.
    std::string DescribeServices() const;

private:
    void Add(const void* in_key, std::type_index in_type, std::unique_ptr<Service> in_service);
    // Calls in_hook on each service in order; services disposed meanwhile are freed after.
    template <class Hook> void FanOut(Hook in_hook);
    void FreeRetired();

    std::string m_name;
    bool m_debugPrint;
    std::unordered_map<const void*, Service*> m_servicesDict;  // keyed by exact type
    std::vector<std::unique_ptr<Service>> m_servicesList;
    std::vector<std::type_index> m_types;  // beside m_servicesList, for DescribeServices
    // A hook may dispose the registry that is calling it (a quit from a service's update): the
    // services then wait here until the outermost fan-out has returned.
    std::vector<std::unique_ptr<Service>> m_retired;
    int m_fanOutDepth = 0;
};

} // namespace game
