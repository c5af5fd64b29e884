/*
 * Exercises the runtime type registry with a small family of reflected classes. The fixture types
 * are described once through TypeBuilder, and each test then looks up their TypeInfo and reaches
 * constructors, fields, properties and methods by name. Values travel in and out as Any, while
 * instances are passed as untyped pointers. The tests rely on the order of registration, both for
 * picking constructors and overloads by index and for the expected order of enum values and nested
 * types.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/TypeBuilder.h"

using namespace vornel;

namespace {

// A reference type covering the member kinds the tests need: plain fields, a property with and
// without setter, overloads, an out argument and statics. Members added here are invisible to the
// registry until RegisterFixture describes them.
class Animal : public Object {
public:
    // The gap between 0 and 5 makes sure that the declared value is used and not the position in
    // the list.
    enum class Mood { Calm = 0, Angry = 5 };

    // Does not derive from Object and is marked by the IsValueType alias. The defaulted comparison
    // lets two boxed tags with the same id compare equal.
    struct Tag {
        using IsValueType = void;
        int id = 0;
        friend bool operator==(const Tag&, const Tag&) = default;
    };

    Animal() = default;
    explicit Animal(std::string n) : name(std::move(n)) {}
    Animal(std::string n, int l) : name(std::move(n)), legs(l) {}

    // Looks itself up by C++ type, so the result is null until the type has been registered. Each
    // derived class needs its own override to report itself.
    const TypeInfo* Type() const override { return TypeRegistry::Instance().Find<Animal>(); }

    std::string Speak() const { return name + " speaks"; }
    int Legs() const { return legs; }
    void SetLegs(int v) { legs = v; }
    // Registered without a setter, which makes the property read-only.
    int Serial() const { return 7; }
    // Writes to out only for key 1; on a miss the caller's string stays as it was.
    bool TryName(int key, std::string& out) const {
        if (key != 1) return false;
        out = name;
        return true;
    }
    int Add(int a, int b) { return a + b; }
    double Add(double a, double b, double c) { return a + b + c; }
    // Makes MarkDestroyed callable from a test, so that an object can be marked while shared
    // pointers still hold it.
    void Destroy() { MarkDestroyed(); }

    static int Count() { return count; }

    std::string name = "animal";
    int legs = 4;
    Mood mood = Mood::Calm;
    Tag tag;
    std::shared_ptr<Animal> friendOf;
    // Shared by the whole process and not reset between tests, so a test that reads it has to set
    // it first.
    static int count;
};
int Animal::count = 0;

// Registers only its own constructor and Fetch; everything else must be found through the base
// type.
class Dog : public Animal {
public:
    using Animal::Animal;
    const TypeInfo* Type() const override { return TypeRegistry::Instance().Find<Dog>(); }
    std::string Fetch(const std::string& what) const { return name + " fetches " + what; }
};

// Holds a static function whose first parameter plays the role of the receiver, the shape that
// Extension registers.
struct AnimalExtension {
    static std::string Describe(const std::shared_ptr<Animal>& a, int times) {
        std::string s;
        for (int i = 0; i < times; ++i) s += a->name;
        return s;
    }
};

// Must never be given a TypeBuilder: the tests need a type whose lookup is null and which is
// refused as a base or outer type.
struct Unregistered {};

// The registry is process-wide: describe the fixture once, whatever order the tests run in.
void RegisterFixture() {
    static bool done = false;
    if (done) return;
    done = true;
    // A member's type is looked up when the member is described, so the nested enum comes first.
    TypeBuilder<Animal> builder("TestAnimal");
    // The values are listed in declaration order, which the enum test checks. Setting the outer
    // type is what makes it appear in Nested() of TestAnimal instead of in All().
    ReflectEnum<Animal::Mood>("Mood", {{"Calm", 0}, {"Angry", 5}}).SetOuter(&builder.Info());
    // The order of this chain is part of the tests: the constructor taking a string and an int is
    // index 2, and the int version of Add is overload 0. The casts are needed because the name Add
    // alone does not say which overload is meant. The names legs and Legs differ only in case and
    // must remain separate members.
    builder.Constructor<>()
        .Constructor<std::string>()
        .Constructor<std::string, int>()
        .Field("name", &Animal::name)
        .Field("legs", &Animal::legs)
        .Field("mood", &Animal::mood)
        .Field("tag", &Animal::tag)
        .Field("friendOf", &Animal::friendOf)
        .Property("Legs", &Animal::Legs, &Animal::SetLegs)
        .Property("Serial", &Animal::Serial)
        .Method("Speak", &Animal::Speak)
        .Method("TryName", &Animal::TryName)
        .Method("Add", static_cast<int (Animal::*)(int, int)>(&Animal::Add))
        .Method("Add", static_cast<double (Animal::*)(double, double, double)>(&Animal::Add))
        .StaticField("count", &Animal::count)
        .Static("Count", &Animal::Count);
    TypeBuilder<Animal::Tag>("Tag").NestedIn<Animal>().Constructor<>().Field("id", &Animal::Tag::id);
    // Animal has to be registered before this line, because Base throws a TypeError for an unknown
    // type.
    TypeBuilder<Dog>("TestDog").Base<Animal>().Constructor<std::string>().Method("Fetch", &Dog::Fetch);
    TypeBuilder<AnimalExtension>("TestAnimalExtension").Extension("Describe", &AnimalExtension::Describe);
}

class TypeRegistryTest : public testing::Test {
protected:
    // Runs before each test. A failed ASSERT here keeps the test body from running, so the bodies
    // can use both pointers without checking them.
    void SetUp() override {
        RegisterFixture();
        animal = TypeRegistry::Instance().Find("TestAnimal");
        dog = TypeRegistry::Instance().Find("TestDog");
        ASSERT_NE(nullptr, animal);
        ASSERT_NE(nullptr, dog);
    }
    // Members take reference types as Object*.
    static void* Self(const std::shared_ptr<Animal>& a) { return static_cast<Object*>(a.get()); }

    // Type identity is pointer identity: the tests compare these addresses directly with what
    // other lookups return.
    const TypeInfo* animal = nullptr;
    const TypeInfo* dog = nullptr;
};

}  // namespace

TEST_F(TypeRegistryTest, LooksUpByNameAndCppType) {
    EXPECT_EQ(animal, TypeRegistry::Instance().Find<Animal>());
    EXPECT_EQ("TestAnimal", animal->Name());
    EXPECT_FALSE(animal->IsValueType());
    EXPECT_TRUE(TypeRegistry::Instance().Find<Animal::Tag>()->IsValueType());
    EXPECT_EQ(nullptr, TypeRegistry::Instance().Find("NoSuchType"));
    EXPECT_EQ(nullptr, TypeRegistry::Instance().Find<Unregistered>());
    auto rex = std::make_shared<Dog>("rex");
    // Type() is virtual, so the object reports its own class.
    EXPECT_EQ(dog, rex->Type());
}

TEST_F(TypeRegistryTest, ConstructorsBuildObjects) {
    ASSERT_EQ(3u, animal->Constructors().size());
    std::vector<Any> args = {"cat", 3};
    // The caller chooses the constructor by index; create only converts the arguments, here to a
    // name and a number of legs.
    Any made = animal->Constructors()[2].create(args);
    auto cat = made.As<Animal>();
    ASSERT_NE(nullptr, cat);
    EXPECT_EQ("cat", cat->name);
    EXPECT_EQ(3, cat->legs);
    EXPECT_EQ("animal", animal->Constructors()[0].create({}).As<Animal>()->name);
    Any tag = TypeRegistry::Instance().Find<Animal::Tag>()->Constructors()[0].create({});
    // A value type arrives boxed inside the Any and is reached with Unbox, whereas reference types
    // come out as shared pointers through As.
    EXPECT_NE(nullptr, tag.Unbox<Animal::Tag>());
}

TEST_F(TypeRegistryTest, FieldsAndPropertiesReadAndWrite) {
    auto a = std::make_shared<Animal>("cat");
    // Self converts to Object* before the type is lost in void*. Passing the Animal pointer
    // directly would skip that conversion, and the accessors expect exactly that form.
    EXPECT_EQ(Any("cat"), animal->Get(Self(a), "name"));
    animal->Set(Self(a), "name", Any("lynx"));
    EXPECT_EQ("lynx", a->name);
    animal->Set(Self(a), "legs", Any(3.0));  // an integral float is an integer
    EXPECT_EQ(3, a->legs);
    // Goes through SetLegs, unlike the lowercase name above, which writes the field itself.
    animal->Set(Self(a), "Legs", Any(6));
    EXPECT_EQ(Any(6), animal->Get(Self(a), "Legs"));
    EXPECT_EQ(Any(7), animal->Get(Self(a), "Serial"));

    // Enums cross the boundary as their integer value, in both directions: 5 goes in as Angry and
    // 5 is read back.
    animal->Set(Self(a), "mood", Any(5));
    EXPECT_EQ(Animal::Mood::Angry, a->mood);
    EXPECT_EQ(Any(5), animal->Get(Self(a), "mood"));

    animal->Set(Self(a), "tag", Any::Box(Animal::Tag{9}));
    EXPECT_EQ(9, a->tag.id);
    EXPECT_EQ(Any::Box(Animal::Tag{9}), animal->Get(Self(a), "tag"));

    auto other = std::make_shared<Animal>("dog");
    animal->Set(Self(a), "friendOf", Any(other));
    EXPECT_EQ(other, a->friendOf);
    // An empty Any is how a reference is cleared.
    animal->Set(Self(a), "friendOf", Any());
    EXPECT_EQ(nullptr, a->friendOf);

    const PropertyInfo* legs = animal->FindProperty("legs");
    ASSERT_NE(nullptr, legs);
    EXPECT_TRUE(legs->isField);
    EXPECT_EQ(ValueType::Int32, legs->value.kind);
    EXPECT_EQ(ValueType::Enum, animal->FindProperty("mood")->value.kind);
    EXPECT_EQ(ValueType::Value, animal->FindProperty("tag")->value.kind);
    EXPECT_EQ(ValueType::Object, animal->FindProperty("friendOf")->value.kind);
    // A reference field records the type it points to, here the class it belongs to.
    EXPECT_EQ(animal, animal->FindProperty("friendOf")->value.type);
}

TEST_F(TypeRegistryTest, MemberErrors) {
    auto a = std::make_shared<Animal>();
    struct Case {
        std::function<void()> action;
        const char* message;
    };
    // The actions capture the locals by reference and run in the loop below. The value 1 << 40 is
    // an integer but does not fit in 32 bits, and 2.5 is refused although 3.0 is accepted
    // elsewhere.
    const Case cases[] = {
        {[&] { animal->Get(Self(a), "wings"); }, "TestAnimal has no member 'wings'"},
        {[&] { animal->Set(Self(a), "wings", Any(2)); }, "TestAnimal has no member 'wings'"},
        {[&] { animal->Set(Self(a), "Serial", Any(8)); }, "TestAnimal.Serial is read-only"},
        {[&] { animal->Set(Self(a), "legs", Any("four")); }, "TestAnimal.legs: expected integer, got string"},
        {[&] { animal->Set(Self(a), "legs", Any(2.5)); }, "TestAnimal.legs: number has no integer representation"},
        {[&] { animal->Set(Self(a), "legs", Any(std::int64_t{1} << 40)); }, "TestAnimal.legs: integer out of range"},
        {[&] { animal->Set(Self(a), "friendOf", Any(7)); }, "TestAnimal.friendOf: object is not of the expected type"},
        {[&] { animal->Set(Self(a), "tag", Any(7)); }, "TestAnimal.tag: value is not of the expected type"},
    };
    for (const Case& c : cases) {
        // Catching by hand lets the test compare the message text; the failure after the action
        // covers the case that nothing was thrown.
        try {
            c.action();
            ADD_FAILURE() << "no error, expected: " << c.message;
        } catch (const TypeError& e) {
            EXPECT_STREQ(c.message, e.what());
        }
    }
    // Looking up an unknown method gives null, whereas reading or writing an unknown member
    // throws.
    EXPECT_EQ(nullptr, animal->FindMethod("Fly"));
}

TEST_F(TypeRegistryTest, MethodsOverloadsAndOutArguments) {
    auto a = std::make_shared<Animal>("cat");
    const MethodInfo* speak = animal->FindMethod("Speak");
    ASSERT_NE(nullptr, speak);
    EXPECT_FALSE(speak->isStatic);
    EXPECT_EQ(Any("cat speaks"), speak->overloads[0].invoke(Self(a), {}));
    EXPECT_EQ(ValueType::String, speak->overloads[0].result.kind);

    const MethodInfo* add = animal->FindMethod("Add");
    ASSERT_EQ(2u, add->overloads.size());
    std::vector<Any> two = {2, 3};
    // invoke runs the chosen overload as it is. Picking the one that suits the arguments is the
    // caller's job.
    EXPECT_EQ(Any(5), add->overloads[0].invoke(Self(a), two));
    // The integer 1 is widened to double: 0.5 + 0.25 + 1 = 1.75.
    std::vector<Any> three = {0.5, 0.25, 1};
    EXPECT_EQ(Any(1.75), add->overloads[1].invoke(Self(a), three));
    EXPECT_EQ(ValueType::Double, add->overloads[1].params[0].kind);

    const MethodInfo* tryName = animal->FindMethod("TryName");
    ASSERT_EQ(2u, tryName->overloads[0].params.size());
    EXPECT_FALSE(tryName->overloads[0].params[0].out);
    // The non-const reference parameter of TryName is what appears as an out argument; the key,
    // taken by value, does not.
    EXPECT_TRUE(tryName->overloads[0].params[1].out);
    std::vector<Any> args = {1, Any()};
    EXPECT_EQ(Any(true), tryName->overloads[0].invoke(Self(a), args));
    // The string written by the method is copied back into the argument list, so the list must be
    // a named variable that can be read afterwards.
    EXPECT_EQ(Any("cat"), args[1]);
    std::vector<Any> miss = {2, Any()};
    EXPECT_EQ(Any(false), tryName->overloads[0].invoke(Self(a), miss));
    // TryName wrote nothing, yet the slot no longer holds none: it gets the string the call
    // started with.
    EXPECT_EQ(Any(""), miss[1]);
    // The out slot may be left off entirely.
    std::vector<Any> short_ = {1};
    EXPECT_EQ(Any(true), tryName->overloads[0].invoke(Self(a), short_));

    std::vector<Any> wrong = {"two", 3};
    // Unusable arguments raise AnyError, while the failed member writes in MemberErrors are caught
    // as TypeError.
    EXPECT_THROW(add->overloads[0].invoke(Self(a), wrong), AnyError);
    std::vector<Any> tooFew = {2};
    EXPECT_THROW(add->overloads[0].invoke(Self(a), tooFew), AnyError);
}

TEST_F(TypeRegistryTest, StaticsAndExtensions) {
    Animal::count = 3;
    const PropertyInfo* count = animal->FindProperty("count");
    ASSERT_NE(nullptr, count);
    EXPECT_TRUE(count->isStatic);
    // Statics have no instance, so null takes the place of the object pointer.
    EXPECT_EQ(Any(3), count->get(nullptr));
    count->set(nullptr, Any(11));
    EXPECT_EQ(11, Animal::count);
    const MethodInfo* countFn = animal->FindMethod("Count");
    EXPECT_TRUE(countFn->isStatic);
    EXPECT_EQ(Any(11), countFn->overloads[0].invoke(nullptr, {}));

    const TypeInfo* ext = TypeRegistry::Instance().Find("TestAnimalExtension");
    const MethodInfo* describe = ext->FindMethod("Describe");
    ASSERT_NE(nullptr, describe);
    EXPECT_TRUE(describe->isStatic);
    EXPECT_TRUE(describe->isExtension);
    EXPECT_EQ(animal, describe->overloads[0].params[0].type);
    // The parameter is declared as Animal, and a Dog is accepted in its place.
    std::vector<Any> args = {Any(std::make_shared<Dog>("rex")), 2};
    EXPECT_EQ(Any("rexrex"), describe->overloads[0].invoke(nullptr, args));
}

TEST_F(TypeRegistryTest, BasesAndIsA) {
    EXPECT_EQ(animal, dog->Base());
    EXPECT_TRUE(dog->IsA(*animal));
    EXPECT_TRUE(dog->IsA(*dog));
    EXPECT_FALSE(animal->IsA(*dog));

    auto rex = std::make_shared<Dog>("rex");
    // Inherited members are found through the derived type and work on it.
    EXPECT_EQ(Any("rex"), dog->Get(Self(rex), "name"));
    EXPECT_EQ(Any("rex speaks"), dog->FindMethod("Speak")->overloads[0].invoke(Self(rex), {}));
    std::vector<Any> ball = {"ball"};
    EXPECT_EQ(Any("rex fetches ball"), dog->FindMethod("Fetch")->overloads[0].invoke(Self(rex), ball));
    EXPECT_EQ(nullptr, animal->FindMethod("Fetch"));

    // A derived member on a plain base instance is refused, not reinterpreted.
    auto cat = std::make_shared<Animal>("cat");
    EXPECT_THROW(dog->FindMethod("Fetch")->overloads[0].invoke(Self(cat), ball), TypeError);

    // The registry will not link to a base it does not know, so base types must be registered
    // first.
    EXPECT_THROW(TypeBuilder<Dog>("TestDog").Base<Unregistered>(), TypeError);
}

TEST_F(TypeRegistryTest, EnumsAndNestedTypes) {
    const TypeInfo* mood = TypeRegistry::Instance().Find<Animal::Mood>();
    ASSERT_NE(nullptr, mood);
    ASSERT_NE(nullptr, mood->Enum());
    // Find returns a pointer because 0 is a legitimate value: Calm yields a pointer to 0, while an
    // unknown name yields null.
    EXPECT_EQ(5, *mood->Enum()->Find("Angry"));
    EXPECT_EQ(0, *mood->Enum()->Find("Calm"));
    EXPECT_EQ(nullptr, mood->Enum()->Find("Sleepy"));
    EXPECT_EQ("Calm", mood->Enum()->values.front().first);  // declaration order
    EXPECT_EQ(mood, animal->FindProperty("mood")->value.type);

    const TypeInfo* tag = TypeRegistry::Instance().Find<Animal::Tag>();
    EXPECT_EQ(animal, mood->Outer());
    EXPECT_EQ(animal, tag->Outer());
    // Nested types are listed in the order they were attached, first the enum and then Tag.
    EXPECT_EQ((std::vector<const TypeInfo*>{mood, tag}), animal->Nested());

    auto all = TypeRegistry::Instance().All();
    EXPECT_NE(all.end(), std::find(all.begin(), all.end(), animal));
    // All() contains top-level types only; nested ones are reached through their outer type.
    EXPECT_EQ(all.end(), std::find(all.begin(), all.end(), mood));
    EXPECT_EQ(all.end(), std::find(all.begin(), all.end(), tag));

    EXPECT_THROW(TypeBuilder<Animal::Tag>("Tag").NestedIn<Unregistered>(), TypeError);
}

TEST_F(TypeRegistryTest, ValueTypeMembersWorkOnTheValueItself) {
    const TypeInfo* tag = TypeRegistry::Instance().Find<Animal::Tag>();
    Animal::Tag t{4};
    // For a value type the pointer is the address of the value itself, without the conversion to
    // Object* that reference types need.
    EXPECT_EQ(Any(4), tag->Get(&t, "id"));
    tag->Set(&t, "id", Any(12));
    EXPECT_EQ(12, t.id);
}

TEST_F(TypeRegistryTest, DestroyedObjectsReadAsNoneThroughFields) {
    auto a = std::make_shared<Animal>("cat");
    auto other = std::make_shared<Animal>("dog");
    a->friendOf = other;
    other->Destroy();
    // The shared pointer in the field still keeps the object alive, so a null check would not
    // notice; the read has to look at the destroyed mark.
    EXPECT_TRUE(animal->Get(Self(a), "friendOf").IsNone());
}
