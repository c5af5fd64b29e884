/*
 * Keeps released records by concrete type and hands them out again. Acquire comes in through Take,
 * Add through Keep, and Remove and RemoveAll through Drop, while Release puts records back. They
 * share one mutex-guarded map of collections. Constructors and Clear run outside the lock because
 * the mutex is not recursive and they may use the pool themselves.
 */
#include "platform/framework/ReferencePool.h"

#include <mutex>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

#include "platform/framework/FrameworkException.h"

namespace vornel::fw {

namespace {

// The vector is the stack records are taken from, and the set holds the same pointers for a quick
// double-release check. Both must change together under the lock.
struct Collection {
    std::vector<std::shared_ptr<IReference>> unused;
    std::unordered_set<const IReference*> unusedSet;
    int acquireCount = 0;
    int releaseCount = 0;
    int addCount = 0;
    int removeCount = 0;
};

struct Pool {
    std::mutex mutex;
    std::unordered_map<std::type_index, Collection> collections;
};

// Built at first use, so other static initializers can already call the pool.
Pool& ThePool() {
    static Pool pool;
    return pool;
}

ReferencePool::Info MakeInfo(std::type_index type, const Collection& c) {
    ReferencePool::Info info{type};
    info.unusedCount = static_cast<int>(c.unused.size());
    // With 5 acquired and 3 released, 2 are in use. Records made by Add do not count until they
    // are acquired.
    info.usingCount = c.acquireCount - c.releaseCount;
    info.acquireCount = c.acquireCount;
    info.releaseCount = c.releaseCount;
    info.addCount = c.addCount;
    info.removeCount = c.removeCount;
    return info;
}

}  // namespace

std::shared_ptr<IReference> ReferencePool::Take(std::type_index type,
                                                const std::function<std::shared_ptr<IReference>()>& make) {
    Pool& pool = ThePool();
    {
        std::lock_guard lock(pool.mutex);
        // The index operator creates an empty collection the first time a type is seen.
        Collection& c = pool.collections[type];
        ++c.acquireCount;
        if (!c.unused.empty()) {
            // The record released last goes out first.
            auto r = std::move(c.unused.back());
            c.unused.pop_back();
            c.unusedSet.erase(r.get());
            return r;
        }
        ++c.addCount;
    }
    // Made outside the lock: a record's constructor may itself acquire records.
    return make();
}

void ReferencePool::Release(const std::shared_ptr<IReference>& reference) {
    if (!reference) throw FrameworkException("Reference is invalid.");
    const IReference& r = *reference;
    // typeid on the reference gives the dynamic type, so a record held as IReference lands in its
    // concrete type's collection.
    std::type_index type(typeid(r));
    {
        Pool& pool = ThePool();
        std::lock_guard lock(pool.mutex);
        auto it = pool.collections.find(type);
        // Checked before Clear, so a record already in the pool is not cleared again.
        if (it != pool.collections.end() && it->second.unusedSet.count(reference.get()))
            throw FrameworkException(std::string("Reference '") + type.name() + "' has been released already.");
    }
    // Cleared outside the lock: Clear may release records it holds.
    reference->Clear();
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    Collection& c = pool.collections[type];
    // Checked again because another thread may have released the same record while the lock was
    // open for Clear.
    if (!c.unusedSet.insert(reference.get()).second)
        throw FrameworkException(std::string("Reference '") + type.name() + "' has been released already.");
    c.unused.push_back(reference);
    ++c.releaseCount;
}

void ReferencePool::Keep(std::type_index type, std::shared_ptr<IReference> reference) {
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    Collection& c = pool.collections[type];
    c.unusedSet.insert(reference.get());
    c.unused.push_back(std::move(reference));
    ++c.addCount;
}

// Drops up to count records: with 3 kept and a count of 2, one remains. A negative count is not
// decremented and so empties the collection.
void ReferencePool::Drop(std::type_index type, int count) {
    // Declared before the lock, so it is destroyed after it and a record's destructor can call the
    // pool without deadlock.
    std::vector<std::shared_ptr<IReference>> dropped;  // destroyed after the lock is let go
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    auto it = pool.collections.find(type);
    if (it == pool.collections.end()) return;
    Collection& c = it->second;
    while (!c.unused.empty() && count != 0) {
        c.unusedSet.erase(c.unused.back().get());
        dropped.push_back(std::move(c.unused.back()));
        c.unused.pop_back();
        ++c.removeCount;
        if (count > 0) --count;
    }
}

void ReferencePool::ClearAll() {
    // Declared before the lock for the same reason as in Drop. Records in use belong to their
    // holders and are unaffected.
    std::unordered_map<std::type_index, Collection> dropped;
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    dropped.swap(pool.collections);
}

ReferencePool::Info ReferencePool::GetInfo(std::type_index type) {
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    auto it = pool.collections.find(type);
    // A type not seen yet reports zero counts, and asking does not create a collection for it.
    if (it == pool.collections.end()) return Info{type};
    return MakeInfo(type, it->second);
}

std::vector<ReferencePool::Info> ReferencePool::GetAllInfos() {
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    std::vector<Info> out;
    out.reserve(pool.collections.size());
    // The map is unordered, so the order of the results is unspecified.
    for (const auto& [type, c] : pool.collections) out.push_back(MakeInfo(type, c));
    return out;
}

}  // namespace vornel::fw
