/*
 * Keeps one collision library object per registered collider and answers ray, overlap, trigger and
 * pointer questions from them. Transforms and shapes flow in through Sync, either for all entries
 * or just for those marked changed, and queries then read the copies held in each Entry. The
 * library supplies the bounding-volume tree and the overlap contacts, while rays are solved here
 * against the exact shape. Trigger and pointer passes compare this pass's result with the stored
 * one and turn the difference into messages. A sync has to come before trigger stepping, which
 * does not do one itself.
 */
#include "platform/engine/physics/CollisionWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <tuple>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PointerListener.h"
#include "platform/engine/physics/TriggerListener.h"
#include "platform/engine/render/ComponentMessage.h"
#include "platform/engine/render/EngineLocal.h"

namespace vornel {

// The world's record of one collider. Each is held by unique_ptr, so its address stays fixed while
// entries_ grows or is reordered; the collider's entry_, the object's user pointer and changed_
// all rely on that.
struct CollisionWorld::Entry {
    // Compared by Remove and the single-collider queries, so that a collider of one world is not
    // handled by another.
    CollisionWorld* world = nullptr;
    Collider* collider = nullptr;
    // Results take their shared pointer from here, so the record does not keep the collider alive.
    std::weak_ptr<Collider> weak;
    SceneObject* owner = nullptr;
    // Rises with each Add and is not reused, which makes it a stable join order for sorting and
    // for breaking ties.
    std::int64_t id = 0;
    // The place in entries_, which lets Remove work without a search.
    std::size_t index = 0;
    btCollisionObject object;
    // Owned here; the object above holds just a plain pointer to it.
    std::unique_ptr<btCollisionShape> shape;
    Collider::Shape kind = Collider::Shape::Box;
    // The values of Collider::ScaledSize as last synced; their meaning depends on kind.
    Vector3 size;
    // The world position of the shape's centre, not of the scene object.
    Vector3 position;
    Quaternion rotation;
    // True while the entry waits in changed_, so that it is queued once however often it is
    // marked.
    bool changed = false;
};

namespace {

btVector3 Bt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 Vec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// Exact comparison: the smallest change counts as a move, and a NaN component differs even from
// itself.
bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(const Quaternion& a, const Quaternion& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// Box half extents; sphere radius in x; capsule radius, half distance between cap centres and axis.
std::unique_ptr<btCollisionShape> MakeShape(Collider::Shape kind, const Vector3& size) {
    // The size must already be scaled and non-negative, as no scale is set on the library's shape.
    switch (kind) {
        case Collider::Shape::Box: {
            auto box = std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z));
            // Without a margin the box keeps sharp edges: rays and contacts see exactly its faces.
            box->setMargin(0);
            return box;
        }
        case Collider::Shape::Sphere:
            return std::make_unique<btSphereShape>(size.x);
        case Collider::Shape::Capsule: {
            // With no distance between the cap centres the two caps coincide, so a sphere is the
            // same shape.
            if (size.y <= 0) return std::make_unique<btSphereShape>(size.x);
            // The library's height is the distance between cap centres, not the full length. A
            // radius of 0.5 and a half distance of 0.5 give height 1 and a capsule 2 long.
            const float height = size.y * 2.0f;
            if (size.z == 0) return std::make_unique<btCapsuleShapeX>(size.x, height);
            if (size.z == 2) return std::make_unique<btCapsuleShapeZ>(size.x, height);
            return std::make_unique<btCapsuleShape>(size.x, height);
        }
    }
    return nullptr;
}

// Whether a world point lies inside the shape of a collision object.
bool Inside(const CollisionWorld::Entry& e, const btVector3& point) {
    // In the shape's own space the centre is the origin and the axes line up, so the tests below
    // need no rotation. Points exactly on the surface count as inside.
    const btVector3 p = e.object.getWorldTransform().invXform(point);
    switch (e.kind) {
        case Collider::Shape::Box:
            return std::fabs(p.x()) <= e.size.x && std::fabs(p.y()) <= e.size.y && std::fabs(p.z()) <= e.size.z;
        case Collider::Shape::Sphere:
            return p.length2() <= e.size.x * e.size.x;
        case Collider::Shape::Capsule: {
            float axis[3] = {p.x(), p.y(), p.z()};
            // Taking the half distance off the axis coordinate folds the capsule into a sphere
            // test. With half distance 1 and radius 0.5, a point 1.4 along the axis leaves 0.4,
            // and 0.16 <= 0.25 puts it inside.
            const int a = static_cast<int>(e.size.z);
            axis[a] = std::max(0.0f, std::fabs(axis[a]) - e.size.y);
            return axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2] <= e.size.x * e.size.x;
        }
    }
    return false;
}

// Gives null for an object without a user pointer, such as the temporary probe in Overlap.
CollisionWorld::Entry* EntryOf(const btCollisionObject* o) {
    return o ? static_cast<CollisionWorld::Entry*>(o->getUserPointer()) : nullptr;
}

struct RaySegment {
    btVector3 from;
    btVector3 to;
    float length = 0;
};

// Checks a ray and turns it into the end points the library wants. A NaN, zero or negative
// distance, or a zero direction, gives false and leaves out untouched. An infinite distance is cut
// to 1.0e6, so the end point stays finite for ordinary origins.
bool Segment(const Ray& ray, float maxDistance, RaySegment& out) {
    if (std::isnan(maxDistance) || maxDistance <= 0 || ray.direction.sqrMagnitude() == 0) return false;
    out.length = std::min(maxDistance, 1.0e6f);
    out.from = Bt(ray.origin);
    out.to = Bt(ray.origin + ray.direction * out.length);
    return true;
}

// The distance is counted in multiples of the ray's direction, as RayShape returns it.
RaycastHit MakeHit(const CollisionWorld::Entry& e, const Ray& ray, float distance, const Vector3& normal) {
    RaycastHit hit;
    hit.collider = e.weak.lock();
    hit.point = ray.GetPoint(distance);
    hit.normal = normal;
    hit.distance = distance;
    return hit;
}

}  // namespace

// Members are built in the order the class declares them, and world_ is given pointers to the
// dispatcher, broadphase and configuration, so those must stay declared before it. Without a
// current engine no hooks are added, and poses are then taken just by queries and direct SyncAll
// calls.
CollisionWorld::CollisionWorld()
    : dispatcher_(&configuration_), broadphase_(&pairCache_), world_(&dispatcher_, &broadphase_, &configuration_) {
    if (Engine* engine = Engine::Current()) {
        // Contacts are computed from the synced poses, so the order of these two calls matters.
        engine->AddFixedStepHook([this](float) {
            SyncAll();
            StepTriggers();
        });
        engine->AddFrameHook([this](float, float) {
            SyncAll();
            PointerPass();
        });
    }
}

// Objects leave the library's world before their entries are freed, and each collider's entry_ is
// cleared so that it does not point at a freed record.
CollisionWorld::~CollisionWorld() {
    for (auto& e : entries_) {
        world_.removeCollisionObject(&e->object);
        e->collider->entry_ = nullptr;
    }
    entries_.clear();
}

// The holder is created once and not deleted, so it stays usable while static objects are
// destroyed at exit.
CollisionWorld& CollisionWorld::Current() {
    static auto* local = new EngineLocal<CollisionWorld>;
    return local->Get();
}

CollisionWorld* CollisionWorld::Of(const Collider& collider) {
    const auto* e = static_cast<const Entry*>(collider.entry_);
    return e ? e->world : nullptr;
}

// A collider that already has an entry, in this world or another, is left as it is.
void CollisionWorld::Add(Collider& collider) {
    if (collider.entry_) return;
    auto entry = std::make_unique<Entry>();
    Entry& e = *entry;
    e.world = this;
    e.collider = &collider;
    e.weak = collider.SharedAs<Collider>();
    e.owner = collider.GetSceneObject().get();
    e.id = nextId_++;
    e.index = entries_.size();
    e.kind = collider.ShapeKind();
    // The way back from a library object to its entry, read by EntryOf in the query callbacks.
    e.object.setUserPointer(&e);
    e.object.setCollisionFlags(e.object.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // The library computes the object's box when it is added, so shape and pose have to be set
    // first. The object has no broadphase handle yet, so this call leaves the tree alone.
    Sync(e);
    world_.addCollisionObject(&e.object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    collider.entry_ = &e;
    entries_.push_back(std::move(entry));
}

// Takes a collider out in constant time, apart from the search in changed_, by moving the last
// entry into its place. Stored contacts are not touched, so the next StepTriggers finds the pair
// gone and reports its exit.
void CollisionWorld::Remove(Collider& collider) {
    auto* e = static_cast<Entry*>(collider.entry_);
    if (!e || e->world != this) return;
    // Otherwise a later SyncChanged would follow a pointer to the freed entry.
    std::erase(changed_, e);
    world_.removeCollisionObject(&e->object);
    collider.entry_ = nullptr;
    // Copied out first, because the assignment below frees the entry when it is not the last one.
    // Removing index 1 of four moves entry 3 to index 1 and renumbers it.
    const std::size_t index = e->index;
    entries_[index] = std::move(entries_.back());
    entries_[index]->index = index;
    entries_.pop_back();
}

// Only queues the entry; the work waits for the next query or full sync, so several changes in a
// row cost one rebuild.
void CollisionWorld::MarkChanged(Collider& collider) {
    auto* e = static_cast<Entry*>(collider.entry_);
    if (!e || e->changed) return;
    e->changed = true;
    changed_.push_back(e);
}

// Brings one entry up to date with its collider and transform, touching the library just where
// something differs.
void CollisionWorld::Sync(Entry& e) {
    e.changed = false;
    auto t = e.collider->GetTransform();
    if (!t) return;
    Vector3 lossy = t->LossyScale();
    // A mirrored object has negative scale, but sizes must be positive. The centre goes through
    // the transform itself, so it is not affected by this.
    lossy = {std::fabs(lossy.x), std::fabs(lossy.y), std::fabs(lossy.z)};
    const Vector3 size = e.collider->ScaledSize(lossy);
    const Collider::Shape kind = e.collider->ShapeKind();
    const Vector3 position = t->TransformPoint(e.collider->Center());
    const Quaternion rotation = t->Rotation();
    bool moved = false;
    if (!e.shape || kind != e.kind || !Same(size, e.size)) {
        e.kind = kind;
        e.size = size;
        // The assignment frees the old shape while the object still points at it, so the new one
        // must be set straight afterwards.
        e.shape = MakeShape(kind, size);
        e.object.setCollisionShape(e.shape.get());
        moved = true;
    }
    if (moved || !Same(position, e.position) || !Same(rotation, e.rotation)) {
        e.position = position;
        e.rotation = rotation;
        e.object.setWorldTransform(
            btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w), Bt(position)));
        moved = true;
    }
    // A new shape alters the box as much as a move does, so both refresh it. Entries still being
    // added have no handle and are skipped.
    if (moved && e.object.getBroadphaseHandle()) {
        world_.updateSingleAabb(&e.object);
        treeStale_ = true;
    }
}

bool CollisionWorld::SyncAll() {
    // Safe to drop the queue here, since the loop syncs each entry and resets its changed flag.
    changed_.clear();
    for (auto& e : entries_) Sync(*e);
    // Read before the flag is cleared. It also covers moves made by SyncChanged since the last
    // full sync, because that path leaves the flag set.
    const bool stale = treeStale_;
    if (treeStale_) {
        // Rebalances the tree after moves (no pairs are kept).
        broadphase_.calculateOverlappingPairs(&dispatcher_);
        treeStale_ = false;
    }
    return stale;
}

// The list is moved out first, so the member is empty while the entries are synced.
void CollisionWorld::SyncChanged() {
    auto changed = std::move(changed_);
    changed_.clear();
    for (Entry* e : changed) Sync(*e);
}

// Without autoSync a moved transform stays unseen until the next SyncAll, while changes to a
// collider's own members are still taken in.
void CollisionWorld::BeforeQuery() {
    if (autoSync)
        SyncAll();
    else
        SyncChanged();
}

// Include and Default are resolved to a plain flag here, so later changes to
// queriesIncludeTriggers do not affect a filter already made.
CollisionWorld::Filter CollisionWorld::MakeFilter(std::int32_t layerMask, TriggerQuery triggers) const {
    Filter f;
    f.layerMask = layerMask;
    f.triggers = triggers == TriggerQuery::Include || (triggers == TriggerQuery::Default && queriesIncludeTriggers);
    return f;
}

bool CollisionWorld::Accepts(const Entry& e, const Filter& filter) const {
    // The shift binds tighter than the mask: a layerMask of 4 leaves bit 1 set for layer 2 alone.
    // An entry without an owner has no layer and is refused.
    if (!e.owner || !(filter.layerMask >> e.owner->Layer() & 1)) return false;
    return filter.triggers || !e.collider->IsTrigger();
}

namespace {

// The exact meeting of a ray (from outside the shape) with a collider's shape: the distance and the world normal.
bool RayShape(const CollisionWorld::Entry& e, const Vector3& origin, const Vector3& direction, float maxLength,
              float& t, Vector3& normal) {
    // The ray is moved into the shape's space instead of the shape into the world. Rotation keeps
    // lengths, so distances found there hold in world space too.
    const Quaternion inverse = Quaternion::Inverse(e.rotation);
    const Vector3 o = inverse * (origin - e.position);
    const Vector3 d = inverse * direction;
    const float none = std::numeric_limits<float>::infinity();
    float best = none;
    Vector3 local;
    // A sphere about c of radius r, by the nearest approach (no cancellation far from the sphere).
    auto sphere = [&](const Vector3& c, float r) {
        // Expects a direction of unit length. From (0, 0, -5) along +z to a sphere of radius 1 at
        // the origin, along is 5, gap is 0 and hit is 4, with the normal (0, 0, -1).
        const Vector3 m = o - c;
        const float along = -Vector3::Dot(m, d);
        const Vector3 closest = m + d * along;
        const float gap = closest.sqrMagnitude();
        if (gap > r * r) return;
        const float hit = along - std::sqrt(r * r - gap);
        if (hit >= 0 && hit < best) {
            best = hit;
            // A radius of zero would divide by zero, so it is replaced by 1.
            local = (m + d * hit) / (r > 0 ? r : 1.0f);
        }
    };
    switch (e.kind) {
        case Collider::Shape::Box: {
            const float origin3[3] = {o.x, o.y, o.z};
            const float dir3[3] = {d.x, d.y, d.z};
            const float half[3] = {e.size.x, e.size.y, e.size.z};
            // lo is the latest entry into a pair of faces and hi the earliest exit; the ray is
            // inside the box between them. With half extent 1, origin -3 and direction 1 on x,
            // that axis gives 2 and 4.
            float lo = -none;
            float hi = none;
            int axis = -1;
            for (int k = 0; k < 3; ++k) {
                // A ray parallel to these faces would divide by zero; it either stays between them
                // throughout or misses the box.
                if (dir3[k] == 0) {
                    if (origin3[k] < -half[k] || origin3[k] > half[k]) return false;
                    continue;
                }
                float t0 = (-half[k] - origin3[k]) / dir3[k];
                float t1 = (half[k] - origin3[k]) / dir3[k];
                if (t0 > t1) std::swap(t0, t1);
                // The axis entered last owns the face that is hit. On an exact tie at an edge the
                // earlier axis keeps it.
                if (t0 > lo) {
                    lo = t0;
                    axis = k;
                }
                hi = std::min(hi, t1);
                if (lo > hi) return false;
            }
            // A negative lo means the ray starts inside the box or has it behind.
            if (axis < 0 || lo < 0) return false;
            best = lo;
            float n[3] = {0, 0, 0};
            // The face hit looks against the ray along that axis.
            n[axis] = dir3[axis] > 0 ? -1.0f : 1.0f;
            local = {n[0], n[1], n[2]};
            break;
        }
        case Collider::Shape::Sphere:
            sphere(Vector3::zero, e.size.x);
            break;
        case Collider::Shape::Capsule: {
            const float r = e.size.x;
            const float a = e.size.y;
            const int k = static_cast<int>(e.size.z);
            // The side: the cylinder about the axis, between the cap centres.
            const float o3[3] = {o.x, o.y, o.z};
            const float d3[3] = {d.x, d.y, d.z};
            // The two axes across the capsule's own; for axis 1 they are 2 and 0.
            const int u = (k + 1) % 3;
            const int v = (k + 2) % 3;
            const float qa = d3[u] * d3[u] + d3[v] * d3[v];
            // A ray practically parallel to the axis cannot enter through the side, so just the
            // caps are tried.
            if (qa > 1e-12f) {
                // Divided by qa because the direction's part across the axis is shorter than 1.
                // With 0.6 across, origin -3 and radius 1, along is 5 and hit is 5 - 1.667 =
                // 3.333, where the ray is at -1, on the side.
                const float along = -(o3[u] * d3[u] + o3[v] * d3[v]) / qa;
                const float cu = o3[u] + d3[u] * along;
                const float cv = o3[v] + d3[v] * along;
                const float gap = cu * cu + cv * cv;
                if (gap <= r * r) {
                    const float hit = along - std::sqrt((r * r - gap) / qa);
                    const float at = o3[k] + d3[k] * hit;
                    // Beyond the cap centres the endless cylinder is not part of the capsule; the
                    // spheres below decide there.
                    if (hit >= 0 && at >= -a && at <= a && hit < best) {
                        best = hit;
                        float n[3] = {0, 0, 0};
                        n[u] = (o3[u] + d3[u] * hit) / r;
                        n[v] = (o3[v] + d3[v] * hit) / r;
                        local = {n[0], n[1], n[2]};
                    }
                }
            }
            // Both cap spheres are tried in full. Where one lies within the cylinder its hit comes
            // later than the side's, and best keeps the nearest.
            float end[3] = {0, 0, 0};
            end[k] = a;
            sphere({end[0], end[1], end[2]}, r);
            end[k] = -a;
            sphere({end[0], end[1], end[2]}, r);
            break;
        }
    }
    // A hit exactly at maxLength still counts.
    if (best == none || best > maxLength) return false;
    t = best;
    // Rotation alone is enough, since scale is already part of the size and does not bend the
    // normal.
    normal = (e.rotation * local).normalized();
    return true;
}

// Collects the colliders a ray meets. The broadphase offers every collider whose box the ray crosses; the exact
// test runs here, so the collision library's own ray test is not asked.
struct RayProbe : btCollisionWorld::RayResultCallback {
    // Held by reference, so the function passed in must be a named object that outlives the probe.
    const std::function<bool(const CollisionWorld::Entry&)>& accepts;
    Vector3 origin;
    Vector3 direction;
    float length;
    bool all;
    // Mutable because needsCollision is const yet has to record what it finds.
    mutable std::vector<std::tuple<const CollisionWorld::Entry*, float, Vector3>> hits;

    RayProbe(const std::function<bool(const CollisionWorld::Entry&)>& a, const Vector3& o, const Vector3& d, float l,
             bool everyHit)
        : accepts(a), origin(o), direction(d), length(l), all(everyHit) {}

    // Does the whole test as a side effect and returns false on each path, which keeps the library
    // from running its own ray test. The closest fraction is therefore never shortened, and the
    // tree goes on offering colliders behind a hit already found.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* e = EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!e || !accepts(*e) || Inside(*e, Bt(origin))) return false;
        float t = 0;
        Vector3 normal;
        if (!RayShape(*e, origin, direction, length, t, normal)) return false;
        if (all) {
            // In single mode hits holds at most one element, the nearest; equal distances go to
            // the collider that joined first, whatever order the tree offers them in.
            hits.emplace_back(e, t, normal);
        } else if (hits.empty() || t < std::get<1>(hits[0]) ||
                   (t == std::get<1>(hits[0]) && e->id < std::get<0>(hits[0])->id)) {
            hits.assign(1, {e, t, normal});
        }
        return false;
    }

    // The interface demands this, but needsCollision lets no object get this far.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult&, bool) override { return m_closestHitFraction; }
};

// Gathers the entries that touch one object. Like RayProbe, it refers to the filter function
// without owning it.
struct Touching : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    const std::function<bool(const CollisionWorld::Entry&)>& accepts;
    std::vector<const CollisionWorld::Entry*> found;

    Touching(const btCollisionObject* s, const std::function<bool(const CollisionWorld::Entry&)>& a)
        : self(s), accepts(a) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // A trigger is itself in the world and would otherwise be offered to itself.
        if (o == self) return false;
        const auto* e = EntryOf(o);
        return e && accepts(*e);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Contact points can be reported with a gap still between the surfaces. A distance of 0 is
        // touching, a negative one is penetration.
        if (point.getDistance() > 0) return 0;
        // The tested object can be on either side of the pair.
        const btCollisionObject* other =
            a->getCollisionObject() == self ? b->getCollisionObject() : a->getCollisionObject();
        // One pair can yield several contact points, but the entry is listed once.
        if (const auto* e = EntryOf(other); e && std::find(found.begin(), found.end(), e) == found.end())
            found.push_back(e);
        return 0;
    }
};

}  // namespace

bool CollisionWorld::Raycast(const Ray& ray, float maxDistance, const Filter& filter, RaycastHit* hit) {
    RaySegment s;
    // A rejected ray returns before the sync, so it costs no update.
    if (!Segment(ray, maxDistance, s)) return false;
    BeforeQuery();
    // Kept in a named variable because the probe stores a reference to it.
    const std::function<bool(const Entry&)> accepts = [&](const Entry& e) { return Accepts(e, filter); };
    RayProbe probe(accepts, ray.origin, ray.direction, s.length, false);
    world_.rayTest(s.from, s.to, probe);
    if (probe.hits.empty()) return false;
    const auto& [e, t, normal] = probe.hits[0];
    // Passing null for hit asks just whether something is there.
    if (hit) *hit = MakeHit(*e, ray, t, normal);
    return true;
}

// Each collider appears at most once, at the point where the ray enters it, nearest first.
std::vector<RaycastHit> CollisionWorld::RaycastAll(const Ray& ray, float maxDistance, const Filter& filter) {
    std::vector<RaycastHit> out;
    RaySegment s;
    if (!Segment(ray, maxDistance, s)) return out;
    BeforeQuery();
    const std::function<bool(const Entry&)> accepts = [&](const Entry& e) { return Accepts(e, filter); };
    RayProbe probe(accepts, ray.origin, ray.direction, s.length, true);
    world_.rayTest(s.from, s.to, probe);
    // The tree's order is unspecified; ids are unique, so the tie-break makes the result
    // repeatable.
    std::sort(probe.hits.begin(), probe.hits.end(), [](const auto& a, const auto& b) {
        return std::get<1>(a) < std::get<1>(b) ||
               (std::get<1>(a) == std::get<1>(b) && std::get<0>(a)->id < std::get<0>(b)->id);
    });
    for (const auto& [e, t, normal] : probe.hits) out.push_back(MakeHit(*e, ray, t, normal));
    return out;
}

// The shape is borrowed for the call, and the probe object carrying it is not added to the world.
std::vector<std::shared_ptr<Collider>> CollisionWorld::Overlap(btCollisionShape& shape, const btTransform& pose,
                                                               const Filter& filter) {
    BeforeQuery();
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    const std::function<bool(const Entry&)> accepts = [&](const Entry& e) { return Accepts(e, filter); };
    Touching callback(&probe, accepts);
    world_.contactTest(&probe, callback);
    // Ids rise with joining, so this gives the order in which colliders were added.
    std::sort(callback.found.begin(), callback.found.end(),
              [](const Entry* a, const Entry* b) { return a->id < b->id; });
    std::vector<std::shared_ptr<Collider>> out;
    for (const Entry* e : callback.found)
        if (auto c = e->weak.lock()) out.push_back(std::move(c));
    return out;
}

// Needs no tree and applies no filter, so layers and the trigger setting play no part. The entry
// pointer stays valid across BeforeQuery, since syncing changes entries without replacing them.
bool CollisionWorld::RaycastOne(const Collider& collider, const Ray& ray, float maxDistance, RaycastHit* hit) {
    auto* e = static_cast<Entry*>(collider.entry_);
    if (!e || e->world != this) return false;
    RaySegment s;
    if (!Segment(ray, maxDistance, s)) return false;
    BeforeQuery();
    float t = 0;
    Vector3 normal;
    if (Inside(*e, s.from) || !RayShape(*e, ray.origin, ray.direction, s.length, t, normal)) return false;
    if (hit) *hit = MakeHit(*e, ray, t, normal);
    return true;
}

// Reads the pose of the last sync and does not start one itself, so a later transform change is
// not in the box.
bool CollisionWorld::WorldBox(const Collider& collider, Vector3& min, Vector3& max) const {
    const auto* e = static_cast<const Entry*>(collider.entry_);
    if (!e || e->world != this || !e->shape) return false;
    btVector3 lo, hi;
    e->shape->getAabb(e->object.getWorldTransform(), lo, hi);
    min = Vec(lo);
    max = Vec(hi);
    return true;
}

// Finds the touching pairs that involve a trigger, compares them with the previous step's and
// sends the messages. Everything is collected before the first message goes out, so listeners may
// add or remove colliders without disturbing the loops over entries_.
void CollisionWorld::StepTriggers() {
    std::map<std::pair<std::int64_t, std::int64_t>, Contact> current;
    const std::vector<Entry*> triggers = [this] {
        std::vector<Entry*> out;
        for (auto& e : entries_)
            if (e->collider->IsTrigger()) out.push_back(e.get());
        return out;
    }();
    for (Entry* t : triggers) {
        const int layer = t->owner ? t->owner->Layer() : 0;
        const std::function<bool(const Entry&)> accepts = [&](const Entry& other) {
            // Colliders of the same scene object do not trigger each other.
            if (&other == t || other.owner == t->owner || !other.owner) return false;
            return !(ignoredLayers[static_cast<std::size_t>(layer)] >> other.owner->Layer() & 1);
        };
        Touching callback(&t->object, accepts);
        world_.contactTest(&t->object, callback);
        for (const Entry* o : callback.found) {
            // Ordering the ids gives a pair one key from both sides: triggers 7 and 3 find each
            // other in turn, but both make (3, 7) and one contact.
            const auto key = std::minmax(t->id, o->id);
            if (current.count(key)) continue;
            const Entry* first = t->id < o->id ? t : o;
            const Entry* second = t->id < o->id ? o : t;
            current.emplace(key, Contact{first->weak.lock(), second->weak.lock()});
        }
    }

    enum class Phase { Enter, Stay, Exit };
    struct Event {
        // Holds shared pointers, so both colliders outlive the messages even when a listener lets
        // go of them.
        Phase phase;
        Contact contact;
    };
    // Exits go out before enters and stays, each group in the order of the id pairs.
    std::vector<Event> events;
    for (const auto& [key, contact] : contacts_)
        if (!current.count(key)) events.push_back({Phase::Exit, contact});
    for (const auto& [key, contact] : current)
        events.push_back({contacts_.count(key) ? Phase::Stay : Phase::Enter, contact});
    // Stored before the messages, since the events no longer need either map.
    contacts_ = std::move(current);

    // Informs one side of a pair. A side whose scene object is gone is skipped, while the other
    // side still gets its message.
    auto tell = [](const std::shared_ptr<Collider>& to, const std::shared_ptr<Collider>& other, Phase phase) {
        auto owner = to ? to->GetSceneObject() : nullptr;
        if (!owner || IsNull(owner)) return;
        const char* name = phase == Phase::Enter  ? "OnTriggerEnter"
                           : phase == Phase::Stay ? "OnTriggerStay"
                                                  : "OnTriggerExit";
        // A destroyed partner reaches this argument list as an empty value.
        const Any args[] = {IsNull(other) ? Any() : Any(other)};
        SendComponentMessage(*owner, name, args, [&](Component& c) {
            auto* listener = dynamic_cast<TriggerListener*>(&c);
            if (!listener) return false;
            if (phase == Phase::Enter)
                listener->OnTriggerEnter(other);
            else if (phase == Phase::Stay)
                listener->OnTriggerStay(other);
            else
                listener->OnTriggerExit(other);
            return true;
        });
    };
    // Both sides hear of each contact, whichever of them is the trigger.
    for (const auto& ev : events) {
        tell(ev.contact.a, ev.contact.b, ev.phase);
        tell(ev.contact.b, ev.contact.a, ev.phase);
    }
}

void CollisionWorld::PointerPass() {
    // A remembered collider keeps the pass running even in an empty world, so that its exit or
    // release can still be handled.
    if (entries_.empty() && !hovered_ && !pressed_) return;
    std::shared_ptr<Collider> over;
    if (auto camera = Camera::Main()) {
        const Ray ray = camera->ScreenPointToRay(Input::MousePosition());
        RaycastHit hit;
        // The camera's cullingMask limits the ray, so layers it leaves out do not catch the
        // pointer. Without a main camera over stays null, which counts as pointing at nothing.
        if (Raycast(ray, camera->farClipPlane, MakeFilter(camera->cullingMask, TriggerQuery::Default), &hit))
            over = hit.collider;
    }
    auto tell = [](const std::shared_ptr<Collider>& to, const char* name, void (PointerListener::*hook)()) {
        auto owner = IsNull(to) ? nullptr : to->GetSceneObject();
        if (!owner) return;
        SendComponentMessage(*owner, name, {}, [hook](Component& c) {
            auto* listener = dynamic_cast<PointerListener*>(&c);
            if (!listener) return false;
            (listener->*hook)();
            return true;
        });
    };
    // The stored pointer is replaced before the messages, and the old collider hears its exit
    // before the new one hears its enter.
    if (over != hovered_) {
        auto left = std::exchange(hovered_, over);
        tell(left, "OnPointerExit", &PointerListener::OnPointerExit);
        tell(over, "OnPointerEnter", &PointerListener::OnPointerEnter);
    }
    // The press binds the pointer to this collider: drags and the release go to it even after the
    // pointer has left it. The frame of the press sends no drag.
    if (Input::GetMouseButtonDown(0)) {
        pressed_ = over;
        tell(pressed_, "OnPointerDown", &PointerListener::OnPointerDown);
    } else if (Input::GetMouseButton(0)) {
        tell(pressed_, "OnPointerDrag", &PointerListener::OnPointerDrag);
    }
    // Not an else branch, so a press and release within one frame are both reported. A click needs
    // the release over the collider that was pressed; elsewhere just OnPointerUp is sent.
    if (Input::GetMouseButtonUp(0)) {
        auto released = std::exchange(pressed_, nullptr);
        tell(released, "OnPointerUp", &PointerListener::OnPointerUp);
        if (released && released == over) tell(released, "OnPointerClick", &PointerListener::OnPointerClick);
    }
    // Lets go of a collider that has been destroyed, so the shared pointer does not hold it any
    // longer.
    if (IsNull(hovered_)) hovered_ = nullptr;
}

}  // namespace vornel
