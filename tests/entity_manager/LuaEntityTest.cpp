/*
 * Drives the entity manager from Lua and checks that methods, properties and event records work
 * there as they do in C++. The scripts assert on what they read through the binding, while the C++
 * side compares the journal and the events afterwards. Loads finish in engine steps and not inside
 * a script, so the work is split into several scripts with stepping between them.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/luabind/LuaError.h"
#include "platform/luabind/LuaState.h"
#include "tests/entity_manager/EntityFixture.h"

namespace vornel::fw::test {
namespace {

class LuaEntityTest : public EntityFixture {
protected:
    void SetUp() override {
        EntityFixture::SetUp();
        // Comes after the base SetUp, which registers the test logics and creates the manager that
        // is stored in the global Entity below.
        lua.ExposeTypes();
        lua.SetGlobal("Entity", Any(manager));
        lua.SetGlobal("Hero", Any(std::string(kHero)));
        lua.SetGlobal("Fx", Any(std::string(kFx)));
    }
    void Run(const std::string& code) { lua.DoString(code, "test"); }

    lua::LuaState lua;
};

TEST_F(LuaEntityTest, ScriptsDriveTheManagerWithMethodCalls) {
    // The lists the manager returns are indexed from 0 and have a Count, unlike Lua tables. Entity
    // 8 passes a 0 before its nil user data, and the journal's "8:Init(none)" shows that the 0 is
    // not taken for the user data. With pcall the method is fetched with a dot, so Entity must be
    // passed again as self. The true given to find turns patterns off and searches for plain text.
    Run(R"(
        assert(Entity:AddEntityGroup("Actor", 60, 5, 60, 100))
        assert(Entity:AddEntityGroup("Effect", 60, 150, 60, 100))
        assert(not Entity:AddEntityGroup("Actor", 60, 5, 60, 100))
        local groups = Entity:GetAllEntityGroups()
        assert(groups.Count == 2 and groups[0].Name == "Actor" and groups[1].Name == "Effect")
        local g = Entity:GetEntityGroup("Effect")
        assert(g.InstanceAutoReleaseInterval == 60 and g.InstanceCapacity == 150 and g.InstanceExpireTime == 60)
        assert(g.InstancePriority == 100)
        g.InstancePriority = 7
        assert(g.InstancePriority == 7 and Entity:HasEntityGroup("Effect") and not Entity:HasEntityGroup("UI"))
        assert(g.Holder.name == "Entity Group - Effect")

        Entity:ShowEntity(7, "TestJournalLogic", Hero, "Actor", "hello")
        Entity:ShowEntity(8, "TestJournalLogic", Fx, "Effect", 0, nil)
        assert(Entity:IsLoadingEntity(7) and not Entity:HasEntity(7))
        local ok, err = pcall(Entity.ShowEntity, Entity, 7, "TestJournalLogic", Fx, "Effect", nil)
        assert(not ok and err:find("entity 7", 1, true), err)
        ok, err = pcall(Entity.ShowEntity, Entity, 9, "TestJournalLogic", Fx, "Nope", nil)
        assert(not ok and err:find("'Nope'", 1, true), err)
    )");
    // The next script reads both entities, so neither may still be loading.
    ASSERT_TRUE(StepUntil([&] { return manager->HasEntity(7) && manager->HasEntity(8); }));
    Deliver();
    // The second AttachEntity names no node, so entity 8 lands on the root and the journal says
    // "Hero" instead of "Body". It is still attached when entity 7 is hidden, which is why that
    // one call removes both ids.
    Run(R"(
        local e = Entity:GetEntity(7)
        assert(e.Id == 7 and e.EntityAssetName == Hero and e.EntityGroup == Entity:GetEntityGroup("Actor"))
        assert(e.Logic.Available and e.Logic.Visible and e.Logic.Entity == e and e.Logic.Name == "Hero")
        assert(e.Handle.activeSelf and e.Logic.CachedTransform == e.Handle.transform)
        e.Logic.Visible = false
        assert(not e.Handle.activeSelf and not e.Logic.Visible)
        e.Logic.Visible = true
        assert(Entity:HasEntity(Hero) and Entity:GetEntities(Fx).Count == 1 and Entity.EntityCount == 2)
        assert(Entity:GetAllLoadedEntities().Count == 2 and Entity:IsValidEntity(e))
        local g = e.EntityGroup
        assert(g.EntityCount == 1 and g:HasEntity(7) and g:HasEntity(Hero) and g:GetEntity(7) == e)
        assert(g:GetEntity(Hero) == e and g:GetEntities(Hero).Count == 1 and g:GetAllEntities()[0] == e)

        Entity:AttachEntity(8, 7, "Body", "up")
        local fx = Entity:GetEntity(8)
        assert(Entity:GetParentEntity(8) == e and Entity:GetChildEntities(7)[0] == fx)
        assert(fx.Handle.transform.parent.name == "Body")
        Entity:DetachEntity(8)
        assert(Entity:GetParentEntity(8) == nil)
        Entity:AttachEntity(8, 7)
        Entity:HideEntity(e, "bye")
        assert(not Entity:HasEntity(7) and not Entity:HasEntity(8) and not Entity:IsValidEntity(e))
        local ok, err = pcall(Entity.HideEntity, Entity, 99)
        assert(not ok and err:find("entity 99", 1, true), err)
        assert(ShowEntitySuccessEventArgs.EventId ~= HideEntityCompleteEventArgs.EventId)
    )");
    // The two templates load in either order.
    ASSERT_EQ(Journal().size(), 14u);
    // The 14 entries are 4 from the two shows and 10 from the script: 2 for the attach, 2 for the
    // detach, 2 for the second attach and 4 for the hide. Only the first 4 may come in varying
    // order, so they are compared without it.
    std::vector<std::string> shows(Journal().begin(), Journal().begin() + 4);
    EXPECT_THAT(shows, ::testing::UnorderedElementsAre("7:Init(hello)", "7:Show(hello)", "8:Init(none)", "8:Show(none)"));
    EXPECT_EQ(std::vector<std::string>(Journal().begin() + 4, Journal().end()),
              (std::vector<std::string>{"8:AttachTo(7,Body,up)", "7:Attached(8,Body,up)", "8:DetachFrom(7,none)",
                                        "7:Detached(8,none)", "8:AttachTo(7,Hero,none)", "7:Attached(8,Hero,none)",
                                        "8:DetachFrom(7,bye)", "7:Detached(8,bye)", "8:Hide(bye)", "7:Hide(bye)"}));
    Deliver();
    ASSERT_EQ(hidden.size(), 2u);
    // The child 8 was hidden first, so index 1 is entity 7, the one the script named.
    EXPECT_EQ(hidden[1].userData, Any("bye"));
    EXPECT_EQ(lua.DoString("return ShowEntitySuccessEventArgs.EventId")[0], Any(ShowEntitySuccessEventArgs::EventId()));
}

TEST_F(LuaEntityTest, EventRecordsReadFromLua) {
    AddGroup("Actor");
    auto e = ShowNow(1, kHero, "Actor");
    ASSERT_TRUE(e);
    // Fills the records by hand, so no event is raised and the values are known. The duration 0.5
    // has an exact binary form, which lets the script compare it with ==.
    auto success = ReferencePool::Acquire<ShowEntitySuccessEventArgs>()->Fill(e, 0.5f, Any("u"));
    auto failure = ReferencePool::Acquire<ShowEntityFailureEventArgs>()->Fill(2, kFx, "Actor", "why", Any(3));
    auto hide = ReferencePool::Acquire<HideEntityCompleteEventArgs>()->Fill(1, kHero, e->GetEntityGroup(), Any());
    lua.SetGlobal("s", Any(success));
    lua.SetGlobal("f", Any(failure));
    lua.SetGlobal("h", Any(hide));
    Run(R"(
        assert(s.Entity.Id == 1 and s.Duration == 0.5 and s.UserData == "u")
        assert(s:Id() == ShowEntitySuccessEventArgs.EventId)
        assert(f.EntityId == 2 and f.EntityAssetName == Fx and f.EntityGroupName == "Actor")
        assert(f.ErrorMessage == "why" and f.UserData == 3 and f:Id() == ShowEntityFailureEventArgs.EventId)
        assert(h.EntityId == 1 and h.EntityAssetName == Hero and h.EntityGroup.Name == "Actor" and h.UserData == nil)
    )");
    // Clearing must drop the pointers to the entity and the group, or a record that is still held,
    // here by Lua too, would keep them alive.
    success->Clear();
    hide->Clear();
    EXPECT_EQ(success->Entity, nullptr);
    EXPECT_EQ(hide->EntityGroup, nullptr);
}

}  // namespace
}  // namespace vornel::fw::test
