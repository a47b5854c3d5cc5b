// AtsBehaviourRegistry: the concrete behaviour classes the environment creates at Load, in the
// order they were added (the order that decides between equal priorities), each with a factory and
// the class's priority when it declares one.
//
// Shipped() is the library's own list (ats_shipped_behaviours.cpp). Tests build registries of their
// own and install one with OverrideForTesting; Current() is what the next Load uses.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "runtime/ats_behaviour.h"

class AtsBehaviourRegistry {
  public:
    struct Entry {
        std::string Name;
        std::function<std::unique_ptr<IAtsBehaviour>()> Factory;
        std::optional<AtsBehaviourPriority> Priority;
    };

    // Adds class T (default-constructible) under `name`, with T::BehaviourPriority if it has one.
    template <class T>
    void Add(std::string name) {
        static_assert(std::is_base_of_v<IAtsBehaviour, T>, "behaviours implement IAtsBehaviour");
        _entries.push_back(
            Entry{std::move(name), [] { return std::make_unique<T>(); }, PriorityOf<T>(0)});
    }

    const std::vector<Entry>& Entries() const { return _entries; }

    static const AtsBehaviourRegistry& Shipped();
    static const AtsBehaviourRegistry& Current();
    // Makes Current() answer `registry` (nothing: Shipped() again). The registry must outlive its
    // use.
    static void OverrideForTesting(const AtsBehaviourRegistry* registry);

  private:
    template <class T>
    static auto PriorityOf(int)
        -> decltype(T::BehaviourPriority, std::optional<AtsBehaviourPriority>()) {
        return T::BehaviourPriority;
    }
    template <class T>
    static std::optional<AtsBehaviourPriority> PriorityOf(long) {
        return std::nullopt;
    }

    std::vector<Entry> _entries;
};
