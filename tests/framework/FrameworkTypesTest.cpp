/*
 * Checks the runtime type descriptions of the framework components, which are looked up by name in
 * TypeRegistry. A parameterized suite confirms that listed members exist, and a second group calls
 * some of them through their MethodInfo or sets them by name. The calls pass arguments as vectors
 * of Any and work on components added to the fixture's root object. Results are then compared with
 * what the component should hold, so both the description and its binding to the C++ member are
 * exercised.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Type.h"
#include "platform/framework/LocalizationComponent.h"
#include "platform/framework/SettingComponent.h"
#include "tests/framework/EngineFixture.h"

namespace vornel::fw {
namespace {

// One expected member of a described type. The method flag decides which lookup is used, so a
// property listed as a method fails even if the name is right.
struct Member {
    const char* type;
    const char* name;
    bool method;
};

class FrameworkTypesTest : public test::EngineFixture, public ::testing::WithParamInterface<Member> {};

TEST_P(FrameworkTypesTest, LuaVisibleMemberIsDescribed) {
    const Member& m = GetParam();
    const TypeInfo* type = TypeRegistry::Instance().Find(m.type);
    // Fatal, because the lookups below dereference type.
    ASSERT_NE(type, nullptr) << m.type;
    if (m.method) {
        EXPECT_NE(type->FindMethod(m.name), nullptr) << m.type << "." << m.name;
    } else {
        EXPECT_NE(type->FindProperty(m.name), nullptr) << m.type << "." << m.name;
    }
}

// To cover another member, add a row here. The generator at the end joins type and member, giving
// for example "BaseComponent_FrameRate". GoogleTest needs these names to be unique and made of
// letters, digits and underscores, so a repeated row would clash.
INSTANTIATE_TEST_SUITE_P(
    Members, FrameworkTypesTest,
    ::testing::Values(Member{"GameEventArgs", "Id", true}, Member{"EventComponent", "Fire", true},
                      Member{"BaseComponent", "EditorResourceMode", false}, Member{"BaseComponent", "FrameRate", false},
                      Member{"BaseComponent", "GameSpeed", false}, Member{"BaseComponent", "Shutdown", true},
                      Member{"SettingComponent", "HasSetting", true}, Member{"SettingComponent", "RemoveSetting", true},
                      Member{"SettingComponent", "GetBool", true}, Member{"SettingComponent", "SetBool", true},
                      Member{"SettingComponent", "GetInt", true}, Member{"SettingComponent", "SetInt", true},
                      Member{"SettingComponent", "GetFloat", true}, Member{"SettingComponent", "SetFloat", true},
                      Member{"SettingComponent", "GetString", true}, Member{"SettingComponent", "SetString", true},
                      Member{"SettingComponent", "Save", true}, Member{"LocalizationComponent", "Language", false},
                      Member{"LocalizationComponent", "HasRawString", true},
                      Member{"LocalizationComponent", "GetRawString", true},
                      Member{"LocalizationComponent", "AddRawString", true},
                      Member{"LocalizationComponent", "RemoveRawString", true},
                      Member{"LocalizationComponent", "ParseDictionary", true},
                      Member{"ProcedureComponent", "CurrentProcedure", false},
                      Member{"ProcedureComponent", "EntranceProcedureTypeName", false}),
    [](const ::testing::TestParamInfo<Member>& info) { return std::string(info.param.type) + "_" + info.param.name; });

using FrameworkTypesCallTest = test::EngineFixture;

TEST_F(FrameworkTypesCallTest, ComponentsAreMadeByNameAndDerivedFromComponent) {
    for (const char* name : {"BaseComponent", "EventComponent", "ProcedureComponent", "SettingComponent",
                             "LocalizationComponent"}) {
        // The name goes through the registry and later through AddComponent, so a type must be
        // both described and creatable by that name to pass.
        const TypeInfo* type = TypeRegistry::Instance().Find(name);
        ASSERT_NE(type, nullptr) << name;
        const TypeInfo* component = TypeRegistry::Instance().Find("Component");
        ASSERT_NE(component, nullptr);
        EXPECT_TRUE(type->IsA(*component)) << name;
        EXPECT_NE(root->AddComponent(name), nullptr) << name;
    }
    EXPECT_EQ(TypeRegistry::Instance().Find("ShutdownType")->Enum()->Find("Quit") != nullptr, true);
    // Enum lookup yields a pointer to the number, hence the dereference. Pinning Fatal to 4
    // catches a reordering of LogLevel that would change the values seen through the description.
    EXPECT_EQ(*TypeRegistry::Instance().Find("LogLevel")->Enum()->Find("Fatal"), 4);
}

// Overloads chosen by argument count reach the right member, with the default where given.
TEST_F(FrameworkTypesCallTest, SettingGettersWithAndWithoutDefault) {
    auto settings = root->AddComponent<SettingComponent>();
    const TypeInfo& type = *settings->Type();
    const MethodInfo* getInt = type.FindMethod("GetInt");
    ASSERT_NE(getInt, nullptr);
    // Two overloads are expected: name alone, and name with default. The loop tells them apart by
    // parameter count, so their order in the vector does not matter.
    ASSERT_EQ(getInt->overloads.size(), 2u);

    std::vector<Any> setArgs{Any("volume"), Any(7)};
    // Stores volume = 7 through the description, giving the loop below one name that exists and
    // one that does not.
    type.FindMethod("SetInt")->overloads[0].invoke(settings.get(), setArgs);
    for (const auto& overload : getInt->overloads) {
        std::vector<Any> args{Any("missing"), Any(5)};
        // Cuts the list to what the overload takes. With two parameters the default 5 stays and
        // comes back for the unknown name; with one it is dropped and the result is 0.
        args.resize(overload.params.size());
        Any missing = overload.invoke(settings.get(), args);
        EXPECT_EQ(missing.AsInt(), overload.params.size() == 2 ? 5 : 0);
        std::vector<Any> present{Any("volume"), Any(5)};
        present.resize(overload.params.size());
        // A stored value beats the default, so both overloads must return 7 and not 5.
        EXPECT_EQ(overload.invoke(settings.get(), present).AsInt(), 7);
    }
}

TEST_F(FrameworkTypesCallTest, LocalizationRawStringsThroughTheDescription) {
    auto localization = root->AddComponent<LocalizationComponent>();
    const TypeInfo& type = *localization->Type();
    std::vector<Any> add{Any("1000"), Any("first")};
    EXPECT_TRUE(type.FindMethod("AddRawString")->overloads[0].invoke(localization.get(), add).AsBool());
    std::vector<Any> again{Any("1000"), Any("second")};
    // The second add under "1000" must report false through Any, and the read below proves that
    // the first text was kept.
    EXPECT_FALSE(type.FindMethod("AddRawString")->overloads[0].invoke(localization.get(), again).AsBool());
    std::vector<Any> get{Any("1000")};
    EXPECT_EQ(type.FindMethod("GetRawString")->overloads[0].invoke(localization.get(), get).AsString(), "first");
    // Writes through the description and reads back through the C++ getter, which shows that the
    // property reaches the real member and not a copy.
    type.Set(localization.get(), "Language", Any("English"));
    EXPECT_EQ(localization->Language(), "English");
}

}  // namespace
}  // namespace vornel::fw
