#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "platform/framework/IReference.h"

namespace vornel::fw {

// Process-wide pool of reusable records, one collection per concrete record type.
// Safe to call from any thread. A released record is cleared and kept; Acquire hands
// out a kept record of exactly that type before it makes a new one.
class ReferencePool {
public:
    struct Info {
        std::type_index type;
        int unusedCount = 0;   // kept, ready to hand out
        int usingCount = 0;    // acquired minus released
        int acquireCount = 0;
        int releaseCount = 0;
        int addCount = 0;      // made by the pool
        int removeCount = 0;   // dropped from the pool
    };

    template <class T>
        requires std::derived_from<T, IReference> && std::default_initializable<T>
    static std::shared_ptr<T> Acquire() {
        auto r = Take(typeid(T), [] { return std::shared_ptr<IReference>(std::make_shared<T>()); });
        return std::static_pointer_cast<T>(std::move(r));
    }

    // Clears the record and keeps it under its dynamic type. Throws FrameworkException for a null
    // record or one that is already in the pool (a double release would hand it out twice).
    static void Release(const std::shared_ptr<IReference>& reference);

    // Makes count new records of T and keeps them.
    template <class T>
        requires std::derived_from<T, IReference> && std::default_initializable<T>
    static void Add(int count) {
        for (int i = 0; i < count; ++i) Keep(typeid(T), std::make_shared<T>());
    }

    // Drops up to count kept records of T.
    template <class T>
    static void Remove(int count) {
        Drop(typeid(T), count);
    }
    template <class T>
    static void RemoveAll() {
        Drop(typeid(T), -1);
    }
    // Forgets every collection and its counts.
    static void ClearAll();

    static Info GetInfo(std::type_index type);
    static std::vector<Info> GetAllInfos();

    template <class T>
    static int UnusedCount() {
        return GetInfo(typeid(T)).unusedCount;
    }
    template <class T>
    static int UsingCount() {
        return GetInfo(typeid(T)).usingCount;
    }
    template <class T>
    static int AcquireCount() {
        return GetInfo(typeid(T)).acquireCount;
    }
    template <class T>
    static int ReleaseCount() {
        return GetInfo(typeid(T)).releaseCount;
    }
    template <class T>
    static int AddCount() {
        return GetInfo(typeid(T)).addCount;
    }

private:
    static std::shared_ptr<IReference> Take(std::type_index type,
                                            const std::function<std::shared_ptr<IReference>()>& make);
    static void Keep(std::type_index type, std::shared_ptr<IReference> reference);
    static void Drop(std::type_index type, int count);
};

}  // namespace vornel::fw
