/*
 * Checks how Any stores, reads, converts and compares values, and how Ref and IsNull treat objects
 * that are destroyed or freed. Small local types stand for the kinds of content: an Object that
 * can be destroyed at will, two look-alike value types and a foreign value compared by key. Larger
 * cases are tables whose rows pair a value with its expected outcome, walked by one loop that
 * names the failing row. The object tests keep a shared_ptr beside the Any or Ref, so that being
 * marked destroyed and being freed can be tested apart.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/core/Any.h"

using namespace vornel;

namespace {

// Makes MarkDestroyed callable from a test, so an object can enter the destroyed state while a
// shared_ptr still keeps its memory alive.
class Thing : public Object {
public:
    void Destroy() { MarkDestroyed(); }
};

// Adds nothing but a more derived type, which lets a cast to it fail on a plain Thing and lets a
// Ref to the base be made from a derived pointer.
class SpecialThing : public Thing {};

// Has the same members as OtherPoint, so a test that tells the two apart can only be going by
// type, not by content.
struct Point {
    using IsValueType = void;
    int x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct OtherPoint {
    using IsValueType = void;
    int x = 0, y = 0;
    friend bool operator==(const OtherPoint&, const OtherPoint&) = default;
};

// A foreign value that compares by a key, as a reference into another runtime would.
class Handle : public ForeignValue {
public:
    explicit Handle(int key) : key_(key) {}
    // The pointer form of dynamic_cast gives null for another kind of foreign value, so a mismatch
    // compares unequal instead of throwing.
    bool Equals(const ForeignValue& other) const override {
        auto* h = dynamic_cast<const Handle*>(&other);
        return h && h->key_ == key_;
    }
    std::string Describe() const override { return "handle " + std::to_string(key_); }

private:
    int key_;
};

}  // namespace

// Null pointers of each sort shown become None rather than an empty Object or Foreign. Integers of
// several widths share Int, and float and double share Float, so the original C++ width cannot be
// told from the kind.
TEST(AnyTest, KindsOfConstructedValues) {
    struct Case {
        Any value;
        Any::Kind kind;
    };
    const Case cases[] = {
        {Any(), Any::Kind::None},
        {Any(nullptr), Any::Kind::None},
        {Any(std::shared_ptr<Thing>()), Any::Kind::None},
        {Any(std::shared_ptr<ForeignValue>()), Any::Kind::None},
        {Any(true), Any::Kind::Bool},
        {Any(std::int8_t{-3}), Any::Kind::Int},
        {Any(std::uint16_t{7}), Any::Kind::Int},
        {Any(42), Any::Kind::Int},
        {Any(std::int64_t{1} << 40), Any::Kind::Int},
        {Any(1.5f), Any::Kind::Float},
        {Any(2.5), Any::Kind::Float},
        {Any("text"), Any::Kind::String},
        {Any(std::string("text")), Any::Kind::String},
        {Any(std::string_view("text")), Any::Kind::String},
        {Any(Bytes{1, 2}), Any::Kind::Bytes},
        {Any(std::make_shared<Thing>()), Any::Kind::Object},
        {Any::Box(Point{1, 2}), Any::Kind::Value},
        {Any(std::shared_ptr<ForeignValue>(std::make_shared<Handle>(1))), Any::Kind::Foreign},
    };
    for (const Case& c : cases) EXPECT_EQ(c.kind, c.value.GetKind()) << Any::KindName(c.kind);
}

TEST(AnyTest, ReadsItsOwnKind) {
    EXPECT_TRUE(Any(true).AsBool());
    EXPECT_EQ(-3, Any(std::int8_t{-3}).AsInt());
    EXPECT_DOUBLE_EQ(2.5, Any(2.5).AsFloat());
    EXPECT_EQ("text", Any("text").AsString());
    EXPECT_EQ((Bytes{1, 2}), Any(Bytes{1, 2}).AsBytes());
    auto thing = std::make_shared<Thing>();
    EXPECT_EQ(thing, Any(thing).AsObject());
    EXPECT_EQ(thing, Any(thing).As<Thing>());
    EXPECT_TRUE(Any(thing).Is<Thing>());
    // The stored object is a plain Thing, so asking for the derived type must say no even though
    // the two classes are related.
    EXPECT_FALSE(Any(thing).Is<SpecialThing>());
    // Unbox gives a pointer, and null when the type is not the boxed one or nothing is boxed. The
    // temporary Any lives until the end of the full expression, so the pointer may be dereferenced
    // within it but not kept.
    EXPECT_EQ((Point{1, 2}), *Any::Box(Point{1, 2}).Unbox<Point>());
    EXPECT_EQ(nullptr, Any::Box(Point{1, 2}).Unbox<OtherPoint>());
    EXPECT_EQ(nullptr, Any(3).Unbox<Point>());
    EXPECT_EQ("handle 4", Any(std::shared_ptr<ForeignValue>(std::make_shared<Handle>(4))).AsForeign()->Describe());
}

// AsInt takes a float that is whole and within the 64-bit range, and AsFloat takes an integer.
// Text does not count as a number even when it holds digits.
TEST(AnyTest, NumberConversions) {
    EXPECT_EQ(3, Any(3.0).AsInt());
    EXPECT_EQ(-7, Any(-7.0f).AsInt());
    EXPECT_DOUBLE_EQ(5.0, Any(5).AsFloat());
    EXPECT_TRUE(Any(1).IsNumber());
    EXPECT_TRUE(Any(1.5).IsNumber());
    EXPECT_FALSE(Any("1").IsNumber());

    // The last value is 2 to the 63rd, one more than the largest int64. That largest integer
    // itself rounds up to the same double, so a range check written as "greater than max" would
    // let this value through.
    for (double bad : {2.5, 1e19, -1e19, std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity(), 9.2233720368547758e18}) {
        EXPECT_THROW(Any(bad).AsInt(), AnyError) << bad;
    }
    // The lower bound is exact as a double and belongs to the range: -2^63 converts, while +2^63
    // above must throw.
    EXPECT_EQ(std::numeric_limits<std::int64_t>::min(), Any(-9.2233720368547758e18).AsInt());
}

TEST(AnyTest, WrongKindReadsThrowWithBothKindsNamed) {
    struct Case {
        Any value;
        // Wraps the accessor under test so that rows calling different methods fit one table; the
        // result of the read is dropped.
        std::function<void(const Any&)> read;
        const char* message;
    };
    const Case cases[] = {
        {Any(1), [](const Any& a) { a.AsBool(); }, "expected bool, got integer"},
        {Any("1"), [](const Any& a) { a.AsInt(); }, "expected integer, got string"},
        {Any(), [](const Any& a) { a.AsFloat(); }, "expected number, got none"},
        {Any(true), [](const Any& a) { a.AsString(); }, "expected string, got bool"},
        {Any("x"), [](const Any& a) { a.AsBytes(); }, "expected byte array, got string"},
        {Any(2.0), [](const Any& a) { a.AsForeign(); }, "expected foreign value, got float"},
    };
    // Reaching ADD_FAILURE means the read returned without an error. The whole message is
    // compared, so rewording it breaks these rows. AsFloat asks for a "number" because it also
    // takes integers.
    for (const Case& c : cases) {
        try {
            c.read(c.value);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const AnyError& e) {
            EXPECT_STREQ(c.message, e.what());
        }
    }
    // Reading an object from something else gives null rather than throwing.
    EXPECT_EQ(nullptr, Any(5).AsObject());
}

// Destroying the object changes what the slot reports without anyone writing to it. The kind stays
// Object while IsNone turns true, so code that switches on GetKind must not take Object to mean a
// usable pointer.
TEST(AnyTest, DestroyedObjectsReadAsNone) {
    auto thing = std::make_shared<Thing>();
    Any slot(thing);
    EXPECT_FALSE(slot.IsNone());
    thing->Destroy();
    EXPECT_TRUE(slot.IsNone());
    EXPECT_EQ(Any::Kind::Object, slot.GetKind());
    EXPECT_EQ(nullptr, slot.AsObject());
    EXPECT_EQ(nullptr, slot.As<Thing>());
    EXPECT_FALSE(slot.Is<Thing>());
    EXPECT_EQ(Any(), slot);
    EXPECT_EQ("none", slot.ToString());
}

TEST(AnyTest, Equality) {
    auto a = std::make_shared<Thing>();
    auto b = std::make_shared<Thing>();
    auto handle = [](int k) { return Any(std::shared_ptr<ForeignValue>(std::make_shared<Handle>(k))); };
    struct Case {
        Any left, right;
        bool equal;
    };
    // Int and Float compare by numeric value, but a bool never equals a number here, and 0 and
    // empty text differ from None. Bytes{1} and the text "\x01" hold the same single byte and
    // still differ by kind. Objects compare by identity, boxed values by type and content, foreign
    // values through their own Equals.
    const Case cases[] = {
        {Any(), Any(nullptr), true},
        {Any(1), Any(1.0), true},
        {Any(1), Any(1.5), false},
        {Any(1), Any(true), false},
        {Any(0), Any(), false},
        {Any(""), Any(), false},
        {Any("a"), Any(std::string("a")), true},
        {Any("a"), Any("b"), false},
        {Any(Bytes{1}), Any(Bytes{1}), true},
        {Any(Bytes{1}), Any("\x01"), false},
        {Any(a), Any(a), true},
        {Any(a), Any(b), false},
        {Any::Box(Point{1, 2}), Any::Box(Point{1, 2}), true},
        {Any::Box(Point{1, 2}), Any::Box(Point{2, 1}), false},
        {Any::Box(Point{1, 2}), Any::Box(OtherPoint{1, 2}), false},
        {handle(3), handle(3), true},
        {handle(3), handle(4), false},
    };
    // Each pair is compared both ways round, since a comparison that looks only at the left kind
    // could pass one way and fail the other.
    for (const Case& c : cases) {
        EXPECT_EQ(c.equal, c.left == c.right) << c.left.ToString() << " vs " << c.right.ToString();
        EXPECT_EQ(c.equal, c.right == c.left) << c.right.ToString() << " vs " << c.left.ToString();
    }
}

TEST(RefTest, FollowsTheObjectUntilItIsGoneOrDestroyed) {
    auto thing = std::make_shared<Thing>();
    Ref<Thing> ref(thing);
    EXPECT_FALSE(ref.IsNull());
    EXPECT_TRUE(static_cast<bool>(ref));
    EXPECT_EQ(thing.get(), ref.Get());
    EXPECT_EQ(thing, ref.Lock());

    // The local shared_ptr still owns the object here, so the Ref turns null because of the
    // destroyed mark alone.
    thing->Destroy();
    EXPECT_TRUE(ref.IsNull());
    EXPECT_EQ(nullptr, ref.Get());
    EXPECT_TRUE(IsNull(thing));

    auto other = std::make_shared<Thing>();
    // The Ref must not own its target: other is the only owner, so resetting it frees the object
    // and Lock has nothing to return.
    Ref<Thing> released(other);
    other.reset();
    EXPECT_TRUE(released.IsNull());
    EXPECT_EQ(nullptr, released.Lock());
}

TEST(RefTest, ConversionsAndIdentity) {
    auto special = std::make_shared<SpecialThing>();
    Ref<Thing> base(special);
    EXPECT_EQ(special.get(), base.Get());
    EXPECT_TRUE(base == Ref<Thing>(special));
    // The temporary object lives until the comparison is done, so this compares two live objects
    // and not a live one with a null.
    EXPECT_FALSE(base == Ref<Thing>(std::make_shared<Thing>()));
    EXPECT_TRUE(Ref<Thing>() == Ref<Thing>(nullptr));
    EXPECT_TRUE(Ref<Thing>().IsNull());
    base.Reset();
    EXPECT_TRUE(base.IsNull());
    // IsNull also takes pointers to types that are not Objects, here int, where an empty pointer
    // is null and a set one is not.
    EXPECT_TRUE(IsNull(std::shared_ptr<int>()));
    EXPECT_FALSE(IsNull(std::make_shared<int>(1)));
}
