/*
 * Checks what Lua scripts can see and do through the bindings of the host's classes. A table of
 * classes feeds two parameterized tests that work in opposite directions: one reads every listed
 * member from Lua, the other compares the list with the type registry, so both a missing and an
 * extra member fail. The Bindings tests then run scripts against live components and check values,
 * timers and the path of an error into the log. The last table runs wrong calls and compares the
 * error text, which has to name the class, the member and the argument.
 */
#include <algorithm>
#include <set>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Type.h"
#include "tests/lua/LuaHostFixture.h"

namespace vornel::game::test {
namespace {

using ::testing::HasSubstr;

// A class as scripts must see it: its own members (bases aside), split into those read on the class table and
// those read on an instance, and the Lua expression that gives an instance.
struct VisibleClass {
    // Serves as the Lua global, as the key in TypeRegistry and as the last part of the test's
    // name, so it must be a plain identifier and unique in the table.
    const char* name;
    std::vector<const char*> statics;
    std::vector<const char*> members;
    // Null means that the table gives no way to an instance. The class must then list no members,
    // which the generated script asserts.
    const char* instance = nullptr;
};

// The list is built on the first call, so it does not depend on the order of static
// initialisation. Names are spelled as the bindings register them, for example "tiemrCount" and
// "Memroy"; changing a spelling here alone fails both tests. Inherited members belong to the
// base's entry: UseNative stands under ProcedureBase and not under ProcedureLua. ProcedureBase
// cannot be constructed from Lua, so its entry borrows a ProcedureLua instance.
const std::vector<VisibleClass>& VisibleClasses() {
    static const std::vector<VisibleClass> classes{
        {"ClientApp",
         {"Base", "DataNode", "DataTable", "Debugger", "Download", "Entity", "Event", "Fsm", "Localization",
          "Network", "ObjectPool", "Procedure", "Resource", "Scene", "Setting", "Sound", "UI", "WebRequest", "Lua",
          "UINative", "Timer", "UIPackage", "PreLoad", "QualitySetting", "BehaviorAsset", "SDK", "Ping", "Fps",
          "BattleSimulator", "SafeArea", "touchTarget", "LoadingModel", "runPlatform", "resourceVersionInfo",
          "CheckVersionUrl", "Version", "systemLanguage", "baseLanguage", "GenericVersion", "setDesignContentScale",
          "Quit"},
         {}},
        {"AssetUtility",
         {"GetModelsPath", "GetQModelsPath", "GetSkeletalPath", "GetEffectPath", "GetLuaScriptsPath", "GetUIPath",
          "GetScenePath", "GetNativeUIPath", "GetDictionaryPath", "GetSoundPath", "GetCameraPath", "GetLightPath",
          "GetBehaviorPath", "GetPreloadFileListPath", "GetVideoPath", "GetDeVideoPath", "GetTexturePath",
          "GetLive2DPath", "CleanUTF8Bom", "SaveFile", "CalcAngle", "GetSurpluslList"},
         {}},
        {"TimerComponent",
         {},
         {"Add", "AddUnscaled", "Delete", "DeleteUnscaled", "helper", "unscaledTimeHelper", "tiemrCount"},
         "ClientApp.Timer"},
        {"TimerHelper", {}, {"init", "del", "release", "Count"}, "ClientApp.Timer.helper"},
        {"YieldHelper",
         {"Enable", "useCount", "EndOfFrame", "FixUpdate", "GetWaitForSeconds", "ClearWaitForSeconds"},
         {}},
        {"LogHelper", {"Log"}, {}},
        {"QualitySettingComponent", {}, {"quality", "SetQuality", "TestScore"}, "ClientApp.QualitySetting"},
        {"FpsComponent", {}, {"IsShowFPS"}, "ClientApp.Fps"},
        {"SafeArea", {}, {"renderSafeArea", "TestSafeArea", "height"}, "ClientApp.SafeArea"},
        {"BattleSimulateComponet", {}, {"open", "pauseOnStart"}, "ClientApp.BattleSimulator"},
        {"SerialNumber", {}, {"ID"}, "SerialNumber()"},
        {"UserData", {}, {"id", "value"}, "UserData()"},
        {"QualityChangeEventArgs", {"EventId"}, {}},
        {"LuaComponent",
         {},
         {"Env", "InitLua", "AddScripts", "HasScripts", "GetScripts", "StartLua", "NewClassObj", "Subscribe",
          "UnSubscribe", "Fire", "ArrayToTable", "m_LastOperationElapse", "m_UnloadUnusedAssetsInterval", "Memroy"},
         "ClientApp.Lua"},
        {"LuaEventArgs", {"EventId"}, {"LuaEventID", "UserData", "Fill", "Clear"}, "LuaEventArgs()"},
        {"LuaInitCompleteEventArgs", {"EventId"}, {"Clear"}, "LuaInitCompleteEventArgs()"},
        {"LuaInitProgressEventArgs", {"EventId"}, {"Progress", "Fill", "Clear"}, "LuaInitProgressEventArgs()"},
        {"LuaLoadScriptsCompleteEventArgs",
         {"EventId"},
         {"Progress", "MaxProgress", "Fill", "Clear"},
         "LuaLoadScriptsCompleteEventArgs()"},
        {"LuaLoadScriptsAllCompleteEventArgs",
         {"EventId"},
         {"Progress", "Fill", "Clear"},
         "LuaLoadScriptsAllCompleteEventArgs()"},
        {"Lang", {"GetInstance", "Load", "GetLang"}, {}},
        {"LocalizationData", {"dictionaryPath", "GetData"}, {}},
        {"LocalizationHelper", {"ParseDictionary"}, {}},
        {"StringInfos", {}, {"key", "value"}, "StringInfos()"},
        {"StringItem", {}, {"ID", "text"}, "StringItem()"},
        {"ProcedureBase", {}, {"UseNative"}, "ProcedureLua()"},
        {"ProcedureLua", {}, {"isDone", "luaOnUpdate"}, "ProcedureLua()"},
        {"ProcedurePCLua", {}, {"isDone"}, "ProcedurePCLua()"},
    };
    return classes;
}

// googletest finds this overload by argument-dependent lookup. Without it, a failing case would
// print the struct as raw bytes.
void PrintTo(const VisibleClass& c, std::ostream* os) { *os << c.name; }

// Turns the names into a Lua table constructor: one name "Log" gives {"Log",}, where Lua accepts
// the trailing comma, and no names give {}. Nothing is escaped, so names must not contain quotes
// or backslashes.
std::string LuaList(const std::vector<const char*>& names) {
    std::string out = "{";
    for (const char* n : names) out += std::string("\"") + n + "\",";
    return out + "}";
}

// Uses WithParamInterface because the host fixture already brings the googletest base class, which
// TestWithParam would add a second time.
class ScriptVisibleClasses : public LuaHostFixture, public ::testing::WithParamInterface<VisibleClass> {};

TEST_P(ScriptVisibleClasses, ScriptsReadEveryMemberOfTheClass) {
    const VisibleClass& c = GetParam();
    // For LogHelper the script sets cls to the class table and obj to nil, reads cls["Log"] and
    // has no members to loop over. The values read are thrown away: reading an unknown member
    // raises an error, so the read alone is the check, and a member that is nil at the moment
    // still passes.
    std::string code = std::string("local cls = ") + c.name + "\nlocal obj = " + (c.instance ? c.instance : "nil") +
                       "\nassert(type(cls) == 'table', 'no class table')\n"
                       "for _, n in ipairs(" + LuaList(c.statics) + ") do local _ = cls[n] end\n"
                       "assert(obj ~= nil or #" + LuaList(c.members) + " == 0, 'no instance')\n"
                       "for _, n in ipairs(" + LuaList(c.members) + ") do local _ = obj[n] end\n";
    EXPECT_EQ(ErrorOf(code), "<no error>");
}

TEST_P(ScriptVisibleClasses, TheClassDescribesNoOtherMembers) {
    const VisibleClass& c = GetParam();
    const TypeInfo* type = TypeRegistry::Instance().Find(c.name);
    // Fatal on purpose, since type is dereferenced right below.
    ASSERT_NE(type, nullptr);
    // Properties and methods go into one set, so overloads count once. Statics and instance
    // members are merged too, which leaves the test above to prove on which side a member can be
    // read.
    std::set<std::string> described;
    for (const auto& p : type->Properties()) described.insert(p.name);
    for (const auto& m : type->Methods()) described.insert(m.name);
    std::set<std::string> expected(c.statics.begin(), c.statics.end());
    expected.insert(c.members.begin(), c.members.end());
    EXPECT_EQ(described, expected);
}

// The generator names each case after its class, giving for example
// ScriptsReadEveryMemberOfTheClass/ClientApp instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Classes, ScriptVisibleClasses, ::testing::ValuesIn(VisibleClasses()),
                         [](const auto& info) { return std::string(info.param.name); });

class Bindings : public LuaHostFixture {};

TEST_F(Bindings, ClientAppEntriesAreTheRegisteredComponentsAndMissingOnesAreNil) {
    // rawequal ignores any __eq metamethod, so both reads of ClientApp.Lua must give the same Lua
    // value and not two wrappers for one component. UI is expected to be nil because no such
    // component is registered here.
    auto r = Run(R"(
        return rawequal(ClientApp.Lua, ClientApp.Lua), ClientApp.Timer ~= nil, ClientApp.UI == nil,
               ClientApp.baseLanguage, ClientApp.GenericVersion
    )");
    EXPECT_TRUE(r[0].AsBool());
    EXPECT_TRUE(r[1].AsBool());
    EXPECT_TRUE(r[2].AsBool());
    EXPECT_EQ(r[3].AsString(), "ChineseSimplified");
    EXPECT_EQ(r[4].AsString(), "7b9dacd0");
    // Writes from a script must land in the C++ statics themselves, which the next two checks read
    // directly.
    Run("ClientApp.systemLanguage = 'English' ClientApp.Version = '1_2_3'");
    EXPECT_EQ(ClientApp::systemLanguage, "English");
    EXPECT_EQ(ClientApp::Version, "1_2_3");
}

TEST_F(Bindings, ClientAppTextsWithoutAValueAreNilUntilSetAndCanBeClearedAgain) {
    // Each slot is taken through three states: nil before it is set, an empty string that stays
    // distinct from nil, and nil again after clearing. The first state needs a slot that holds no
    // value from another test.
    for (const char* name : {"runPlatform", "Version", "systemLanguage"}) {
        SCOPED_TRACE(name);
        const std::string field = std::string("ClientApp.") + name;
        auto r = Run("local before = " + field + "; " + field + " = ''; local empty = " + field + "; " + field +
                     " = nil; return before == nil, empty, " + field + " == nil");
        // Stops before the indexing below if the script returned fewer values than expected.
        ASSERT_EQ(r.size(), 3u);
        EXPECT_TRUE(r[0].AsBool());
        EXPECT_EQ(r[1], Any(""));
        EXPECT_TRUE(r[2].AsBool());
    }
    Run("ClientApp.Version = '1_2_3'");
    EXPECT_EQ(ClientApp::Version, "1_2_3");
    Run("ClientApp.Version = nil");
    EXPECT_EQ(ClientApp::Version, std::nullopt);
    // A slot whose start value is the empty string reads as one.
    EXPECT_EQ(Run("return ClientApp.CheckVersionUrl")[0], Any(""));
}

TEST_F(Bindings, NestedEnumsAndMathTypesAreVisible) {
    auto r = Run(R"(
        local q = ClientApp.QualitySetting
        q:SetQuality(QualitySettingComponent.Quality.LOW)
        local v = Vector3.__add(Vector3(1, 2, 3), Vector3(1, 1, 1))
        return QualitySettingComponent.Quality.LOW, QualitySettingComponent.Quality.MIDDLE, q.quality, v.y,
               Quaternion ~= nil, Color ~= nil, Vector2 ~= nil
    )");
    EXPECT_EQ(r[0].AsInt(), 100);
    EXPECT_EQ(r[1].AsInt(), 200);
    EXPECT_EQ(r[2].AsInt(), 100);
    EXPECT_EQ(r[3].AsFloat(), 3.0);
    EXPECT_TRUE(r[4].AsBool() && r[5].AsBool() && r[6].AsBool());
}

TEST_F(Bindings, ALuaTimerHandlerGetsItsSerialNumberAndRepeatsWhileItReturnsTrue) {
    Run(R"(
        fired = {}
        once = ClientApp.Timer:Add(100, 0, function(sn) fired[#fired + 1] = "once " .. sn return false end)
        ticks = 0
        repeating = ClientApp.Timer:Add(40, 40, function(sn)
            ticks = ticks + 1
            return ticks < 3
        end)
    )");
    // Serial numbers count up from 1 in the order of the Add calls, and the handler receives its
    // own number, hence the text "once 1" below.
    EXPECT_EQ(Global("once").AsInt(), 1);
    EXPECT_EQ(Global("repeating").AsInt(), 2);
    Step(5);  // 100 ms
    // With 20 ms a step, the 100 ms timer has not fired at exactly 100 ms. Two more steps bring it
    // to 140 ms and it has run once.
    EXPECT_EQ(Run("return #fired")[0].AsInt(), 0);
    Step(2);
    EXPECT_EQ(Run("return fired[1]")[0].AsString(), "once 1");
    // Another 400 ms leaves room for far more than three ticks at 40 ms. The count stays at 3
    // because the third call returns false, and the helper then holds no timers at all.
    Step(20);
    EXPECT_EQ(Global("ticks").AsInt(), 3);
    EXPECT_EQ(ClientApp::Timer.Lock()->helper->Count(), 0);
}

TEST_F(Bindings, ATimerHandlerErrorReachesTheFrameWithItsTraceback) {
    Run("ClientApp.Timer:Add(0, 0, function() error('timer failed') end)");
    // Adding the timer raises nothing, as the handler fails later inside a frame. Clearing the log
    // here makes that exception the first entry.
    logs.clear();
    Step(2);
    ASSERT_FALSE(logs.empty());
    EXPECT_EQ(logs[0].type, LogType::Exception);
    EXPECT_THAT(logs[0].message, HasSubstr("timer failed"));
    EXPECT_THAT(logs[0].message, HasSubstr("stack traceback"));
}

struct Misuse {
    // Becomes the last part of the test's name, so it may hold only letters and digits.
    const char* name;
    const char* code;
    // A part of the expected error, not the whole text, so a script position or traceback around
    // it does not matter.
    const char* message;
};

void PrintTo(const Misuse& m, std::ostream* os) { *os << m.code; }

class BindingMisuse : public LuaHostFixture, public ::testing::WithParamInterface<Misuse> {};

TEST_P(BindingMisuse, NamesTheClassTheMemberAndTheArgument) {
    EXPECT_THAT(ErrorOf(GetParam().code), HasSubstr(GetParam().message));
}

// Arguments are counted without self: in Timer:Add('soon', ...) the text is argument 1. Calling
// with a dot makes 100 the self value, so the error is about self instead. A fractional id such as
// 1.5 is rejected, not cut to 1. The hidden members are names absent from the class list above,
// and reading them must fail instead of giving nil.
INSTANTIATE_TEST_SUITE_P(
    Cases, BindingMisuse,
    ::testing::Values(
        Misuse{"TimerDelay", "ClientApp.Timer:Add('soon', 0, function() return false end)",
               "bad argument #1 to 'TimerComponent.Add' (number expected, got string)"},
        Misuse{"TimerHandler", "ClientApp.Timer:Add(100, 0, 5)", "bad argument #3 to 'TimerComponent.Add'"},
        Misuse{"TimerDot", "ClientApp.Timer.Add(100, 0, print)", "bad self to 'TimerComponent.Add'"},
        Misuse{"SubscribeId", "ClientApp.Lua:Subscribe(1.5, print)",
               "bad argument #1 to 'LuaComponent.Subscribe' (number has no integer representation)"},
        Misuse{"FieldValue", "ClientApp.Lua.Memroy = 'lots'", "bad value for 'LuaComponent.Memroy'"},
        Misuse{"ReadOnlyEntry", "ClientApp.Timer = nil", "attempt to write read-only property 'Timer' of 'ClientApp'"},
        Misuse{"HiddenStatic", "return ClientApp.scaleWidth", "unknown member 'scaleWidth' of 'ClientApp'"},
        Misuse{"HiddenField", "return ClientApp.QualitySetting.QualityRegion",
               "unknown member 'QualityRegion' of 'QualitySettingComponent'"},
        Misuse{"EnumValue", "return QualitySettingComponent.Quality.ULTRA", "unknown member 'ULTRA'"},
        Misuse{"LogLevel", "LogHelper.Log('loud', 'x')", "bad argument #1 to 'LogHelper.Log'"},
        Misuse{"TooFew", "ClientApp.Lua:Fire()", "too few arguments to 'LuaComponent.Fire'"},
        Misuse{"Procedure", "return ProcedureBase()", "'ProcedureBase' has no constructor"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vornel::game::test
