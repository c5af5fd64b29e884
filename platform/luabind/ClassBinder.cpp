/*
 * Turns reflected types into Lua tables and metatables, and wraps C++ objects, values and
 * container views in userdata that use them. Exposing a type indexes the extension methods, builds
 * its class or enum table once and stores that table in a global or in its outer class's table.
 * Instance metatables are built later, when PushObject or PushValue first needs one for a type.
 * The index functions then serve scripts from tables in which a method is a function and a
 * property is a light userdata. Those closures and light userdata hold raw pointers to bindings
 * owned by the ClassBinder, so it must outlive their use.
 */
#include "platform/luabind/ClassBinder.h"

#include <new>
#include <string>

#include <lua.hpp>

#include "platform/luabind/BindingError.h"
#include "platform/luabind/Guard.h"
#include "platform/luabind/LuaStack.h"
#include "platform/luabind/LuaUserdata.h"
#include "platform/luabind/MethodCall.h"
#include "platform/luabind/Operators.h"
#include "platform/luabind/ViewBinding.h"

namespace vornel::lua {

namespace {

// Returns a registry reference to the table. Mode "v" makes the values weak, so a cache entry does
// not keep its userdata from being collected.
int NewWeakTable(lua_State* L) {
    lua_newtable(L);
    lua_createtable(L, 0, 1);
    lua_pushstring(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

// Constructs the userdata in Lua's own block and leaves it on the stack. It has no metatable yet,
// so until the caller sets one its __gc does not run and what it holds is not released.
LuaUserdata* NewUserdata(lua_State* L) {
    void* mem = lua_newuserdatauv(L, sizeof(LuaUserdata), 0);
    return new (mem) LuaUserdata;
}

// The last segment of a nested type's name ("Outer.Inner" -> "Inner").
std::string ShortName(const TypeInfo& t) {
    const std::string& n = t.Name();
    auto dot = n.rfind('.');
    return dot == std::string::npos ? n : n.substr(dot + 1);
}

// Tests for a real string because lua_tostring would turn a number on the stack into a string in
// place. Other keys are shown by type: the key 5 gives "(number)".
std::string KeyText(lua_State* L, int idx) {
    if (lua_type(L, idx) == LUA_TSTRING) return lua_tostring(L, idx);
    return std::string("(") + luaL_typename(L, idx) + ")";
}

// The type can be null for an object whose class is not registered and that was pushed without a
// static type.
const char* TypeName(const TypeInfo* t) { return t ? t->Name().c_str() : "Object"; }

// Rethrows conversion and type errors as BindingError with the property's qualified name in front.
// Static properties pass a null self.
Any ReadProperty(const PropertyBinding& pb, void* self) {
    try {
        return pb.property->get(self);
    } catch (const AnyError& e) {
        throw BindingError(pb.qualified + ": " + e.what());
    } catch (const TypeError& e) {
        throw BindingError(pb.qualified + ": " + e.what());
    }
}

void WriteProperty(lua_State* L, const PropertyBinding& pb, void* self, int valueIdx) {
    // Checked before the fast path, so a property without a setter is refused whichever path it
    // would take.
    if (!pb.property->set)
        throw BindingError("attempt to write read-only property '" + pb.property->name + "' of '" + pb.owner->Name() +
                           "'");
    // The binding may be absent, or may have a fast getter and no fast setter; both cases go on to
    // the generic path below.
    if (auto* fast = static_cast<const FastPropertyPath*>(pb.property->binding.get()); fast && fast->set) {
        fast->set(L, self, valueIdx, pb);
        return;
    }
    // Outside the try block, so an error from the argument check keeps its own wording. What is
    // caught below comes from the setter.
    Any v = CheckArg(L, valueIdx, pb.property->value, ArgSite{pb.qualified, 0});
    try {
        pb.property->set(self, v);
    } catch (const AnyError& e) {
        throw BindingError("bad value for '" + pb.qualified + "' (" + e.what() + ")");
    } catch (const TypeError& e) {
        throw BindingError(pb.qualified + ": " + e.what());
    }
}

// Instance __index: upvalue 1 the member table, upvalue 2 the type. Methods, the common case,
// return before the instance is looked at: the method checks its self itself.
int InstanceIndex(lua_State* L) {
    lua_pushvalue(L, 2);
    int t = lua_rawget(L, lua_upvalueindex(1));
    if (t == LUA_TFUNCTION) return 1;
    auto* ud = LuaUserdata::At(L, 1);
    auto* type = static_cast<const TypeInfo*>(lua_touserdata(L, lua_upvalueindex(2)));
    // A member that is neither a function nor a light userdata is nil, meaning the name is
    // unknown. This is checked before the instance because the messages that follow need the
    // property's name.
    if (t != LUA_TLIGHTUSERDATA)
        throw BindingError("attempt to access unknown member '" + KeyText(L, 2) + "' of '" + TypeName(type) + "'");
    auto* pb = static_cast<const PropertyBinding*>(lua_touserdata(L, -1));
    // Gc leaves a finalized userdata Opaque, so a late access from another finalizer stops here
    // and does not reach the released object.
    if (!ud || ud->kind == LuaUserdata::Kind::Opaque) throw BindingError("'" + pb->qualified + "': no instance");
    if (ud->IsDestroyed()) throw BindingError("attempt to read '" + pb->qualified + "' of a destroyed " + ud->Name());
    // The flattened member table also holds inherited properties, so self is requested as the type
    // that declares the property, which may be a base of the userdata's type.
    void* self = SelfAs(*ud, pb->owner);
    // The fast getter pushes its own result and returns the number of results; the generic path
    // goes through an Any.
    if (auto* fast = static_cast<const FastPropertyPath*>(pb->property->binding.get())) return fast->get(L, self, *pb);
    PushAny(L, ReadProperty(*pb, self));
    return 1;
}

int InstanceNewIndex(lua_State* L) {
    auto* ud = LuaUserdata::At(L, 1);
    auto* type = static_cast<const TypeInfo*>(lua_touserdata(L, lua_upvalueindex(2)));
    lua_pushvalue(L, 2);
    int t = lua_rawget(L, lua_upvalueindex(1));
    if (t == LUA_TFUNCTION)
        throw BindingError("attempt to overwrite method '" + KeyText(L, 2) + "' of '" + TypeName(type) + "'");
    if (t != LUA_TLIGHTUSERDATA)
        throw BindingError("attempt to set unknown member '" + KeyText(L, 2) + "' of '" + TypeName(type) + "'");
    auto* pb = static_cast<const PropertyBinding*>(lua_touserdata(L, -1));
    // The binding pointer is already read, so the stack returns to table, key and value, with the
    // value at index 3.
    lua_pop(L, 1);
    if (!ud || ud->kind == LuaUserdata::Kind::Opaque) throw BindingError("'" + pb->qualified + "': no instance");
    if (ud->IsDestroyed()) throw BindingError("attempt to write '" + pb->qualified + "' of a destroyed " + ud->Name());
    // A Value userdata whose Self() is null can be read but not written. The test is limited to
    // that kind and comes before SelfAs is asked for a pointer.
    if (ud->kind == LuaUserdata::Kind::Value && !ud->Self())
        throw BindingError("attempt to write '" + pb->qualified + "' of a read-only value");
    WriteProperty(L, *pb, SelfAs(*ud, pb->owner), 3);
    return 0;
}

// Class __index / __newindex: upvalue 1 the static member table, upvalue 2 the type.
int ClassIndex(lua_State* L) {
    auto* type = static_cast<const TypeInfo*>(lua_touserdata(L, lua_upvalueindex(2)));
    lua_pushvalue(L, 2);
    // Methods sit directly in the class table, so Lua finds them without calling this function.
    // What arrives here is a static property or an unknown name.
    if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TLIGHTUSERDATA)
        throw BindingError("attempt to access unknown member '" + KeyText(L, 2) + "' of '" + type->Name() + "'");
    auto* pb = static_cast<const PropertyBinding*>(lua_touserdata(L, -1));
    if (auto* fast = static_cast<const FastPropertyPath*>(pb->property->binding.get())) return fast->get(L, nullptr, *pb);
    PushAny(L, ReadProperty(*pb, nullptr));
    return 1;
}

int ClassNewIndex(lua_State* L) {
    auto* type = static_cast<const TypeInfo*>(lua_touserdata(L, lua_upvalueindex(2)));
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TLIGHTUSERDATA)
        throw BindingError("attempt to set unknown member '" + KeyText(L, 2) + "' of '" + type->Name() + "'");
    auto* pb = static_cast<const PropertyBinding*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    WriteProperty(L, *pb, nullptr, 3);
    return 0;
}

// Enum tables are read-only proxies: upvalue 1 the names and values, upvalue 2 the type.
int EnumIndex(lua_State* L) {
    lua_pushvalue(L, 2);
    // The proxy itself is empty, so ordinary reads arrive here, and a name missing from the values
    // table is an error and not nil.
    if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TNIL) return 1;
    auto* type = static_cast<const TypeInfo*>(lua_touserdata(L, lua_upvalueindex(2)));
    throw BindingError("attempt to access unknown member '" + KeyText(L, 2) + "' of '" + type->Name() + "'");
}

// Returns next, the values table and nil, the triple a generic for loop expects. Walking the proxy
// itself would yield nothing.
int EnumPairs(lua_State* L) {
    lua_getglobal(L, "next");
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_pushnil(L);
    return 3;
}

// Has the type as its single upvalue, unlike EnumIndex. Because the proxy holds no keys, assigning
// to an existing enum name also lands here.
int EnumNewIndex(lua_State* L) {
    auto* type = static_cast<const TypeInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
    throw BindingError("attempt to set '" + KeyText(L, 2) + "' of the enum '" + type->Name() + "'");
}

// Releases what the userdata holds; the block stays valid (and empty) for later finalizers.
int Gc(lua_State* L) {
    if (auto* ud = LuaUserdata::At(L, 1)) {
        ud->object.reset();
        ud->view.reset();
        ud->value = Any();
        ud->type = nullptr;
        // Opaque is the kind that the index functions reject with "no instance", and it fails the
        // kind checks of the object and view caches.
        ud->kind = LuaUserdata::Kind::Opaque;
    }
    return 0;
}

// Expects the target table on top of the stack; after the push it sits at -2.
void SetField(lua_State* L, const char* name, lua_CFunction fn) {
    lua_pushcfunction(L, fn);
    lua_setfield(L, -2, name);
}

}  // namespace

// Creates the registry entries shared by the whole state: two weak caches, one metatable for views
// and one for opaque values. The opaque metatable has no __index, so indexing such a value in a
// script is a Lua error.
ClassBinder::ClassBinder(lua_State* L) {
    objectCache_ = NewWeakTable(L);
    viewCache_ = NewWeakTable(L);
    PushViewMetatable(L);
    viewMetatable_ = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_createtable(L, 0, 3);
    SetField(L, "__gc", Gc);
    SetField(L, "__tostring", DefaultToString);
    lua_pushstring(L, "value");
    lua_setfield(L, -2, "__name");
    opaqueMetatable_ = luaL_ref(L, LUA_REGISTRYINDEX);
}

// The static type is a last resort for naming the object and matters on the first push alone; a
// cached userdata keeps the type it was given.
void ClassBinder::PushObject(lua_State* L, const std::shared_ptr<Object>& o, const TypeInfo* staticType) {
    if (IsNull(o)) {
        lua_pushnil(L);
        return;
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, objectCache_);
    if (lua_rawgetp(L, -1, o.get()) == LUA_TUSERDATA) {
        auto* ud = LuaUserdata::At(L, -1);
        // The address alone does not prove a match. The entry counts when its userdata still holds
        // this very object; a finalized one has been reset and fails the test.
        if (ud && ud->kind == LuaUserdata::Kind::Object && ud->object == o) {
            lua_remove(L, -2);
            return;
        }
    }
    // Drops the nil or stale entry and keeps the cache table on the stack, where the new userdata
    // is stored further down.
    lua_pop(L, 1);
    const TypeInfo* type = o->Type();
    if (!type) {
        const Object& object = *o;
        // typeid of a reference to a polymorphic class gives the dynamic type, so a registered
        // derived class is found even through an Object pointer.
        type = TypeRegistry::Instance().Find(typeid(object));
    }
    if (!type) type = staticType;
    LuaUserdata* ud = NewUserdata(L);
    ud->kind = LuaUserdata::Kind::Object;
    ud->type = type;
    ud->object = o;
    PushMetatable(L, type);
    lua_setmetatable(L, -2);
    // The stack is now cache, userdata, copy. The copy goes into the cache at -3, then the cache
    // is removed and the userdata is left on top.
    lua_pushvalue(L, -1);
    lua_rawsetp(L, -3, o.get());
    lua_remove(L, -2);
}

// The Any must hold a boxed value, as Boxed() is dereferenced at once. An unregistered C++ type
// falls back to an opaque userdata. Nothing is cached, so two pushes of one value give two
// userdata.
void ClassBinder::PushValue(lua_State* L, const Any& boxed) {
    const TypeInfo* type = TypeRegistry::Instance().Find(boxed.Boxed()->CppType());
    if (!type) {
        PushOpaque(L, boxed);
        return;
    }
    LuaUserdata* ud = NewUserdata(L);
    ud->kind = LuaUserdata::Kind::Value;
    ud->type = type;
    // The type's box function makes a fresh box from the data; a type without one stores the given
    // Any as it is.
    ud->value = type->box ? type->box(boxed.Boxed()->Data()) : boxed;
    PushMetatable(L, type);
    lua_setmetatable(L, -2);
}

// Views are cached by the identity of the container, not by the view object. A second view of the
// same container therefore yields the first userdata, and the new view is not stored.
void ClassBinder::PushView(lua_State* L, const std::shared_ptr<ContainerView>& view) {
    const void* id = view->Identity();
    lua_rawgeti(L, LUA_REGISTRYINDEX, viewCache_);
    if (lua_rawgetp(L, -1, id) == LUA_TUSERDATA) {
        auto* ud = LuaUserdata::At(L, -1);
        // The kind is tested before the view is dereferenced, since a finalized userdata has an
        // empty view pointer.
        if (ud && ud->kind == LuaUserdata::Kind::View && ud->view->Identity() == id) {
            lua_remove(L, -2);
            return;
        }
    }
    lua_pop(L, 1);
    LuaUserdata* ud = NewUserdata(L);
    ud->kind = LuaUserdata::Kind::View;
    ud->view = view;
    lua_rawgeti(L, LUA_REGISTRYINDEX, viewMetatable_);
    lua_setmetatable(L, -2);
    lua_pushvalue(L, -1);
    lua_rawsetp(L, -3, id);
    lua_remove(L, -2);
}

void ClassBinder::PushOpaque(lua_State* L, const Any& v) {
    LuaUserdata* ud = NewUserdata(L);
    ud->kind = LuaUserdata::Kind::Opaque;
    ud->value = v;
    lua_rawgeti(L, LUA_REGISTRYINDEX, opaqueMetatable_);
    lua_setmetatable(L, -2);
}

// Builds the metatable on first use. A null type is a valid key too: it gets a metatable without
// reflected members, named "Object".
void ClassBinder::PushMetatable(lua_State* L, const TypeInfo* type) {
    auto it = metatables_.find(type);
    int ref = it != metatables_.end() ? it->second : BuildMetatable(L, type);
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
}

// Pushes a closure whose upvalue is the MethodBinding. Bindings are keyed by the MethodInfo, so a
// method inherited by several types shares one, and the MethodInfo must keep its address.
void ClassBinder::PushMethod(lua_State* L, const TypeInfo& owner, const MethodInfo& m) {
    auto& mb = methods_[&m];
    if (!mb) {
        mb = std::make_unique<MethodBinding>(MethodBinding{&owner, &m, owner.Name() + "." + m.name, !m.isStatic, {}});
        // Shapes are stored in the order of the overloads, so one index serves both.
        for (const auto& o : m.overloads) mb->shapes.push_back(CallShape::Of(o));
    }
    lua_CFunction fn = Guarded<MethodCallImpl>;
    // A single overload with its own binding is called directly. With two or more overloads the
    // general call path is used, even when one of them has a binding.
    if (m.overloads.size() == 1 && m.overloads[0].binding)
        fn = static_cast<const FastMethodPath*>(m.overloads[0].binding.get())->call;
    lua_pushlightuserdata(L, mb.get());
    lua_pushcclosure(L, fn, 1);
}

// Creates the binding once per property. Each sits behind a unique_ptr, so the pointers already
// stored in Lua tables stay valid when the map grows.
PropertyBinding* ClassBinder::Bind(const TypeInfo& owner, const PropertyInfo& p) {
    auto& pb = properties_[&p];
    if (!pb) pb = std::make_unique<PropertyBinding>(PropertyBinding{&owner, &p, owner.Name() + "." + p.name});
    return pb.get();
}

// Adds extension methods under names that are still free, so real members win over extensions and
// a repeated run changes nothing. The index must be absolute, because values are pushed while it
// is in use.
void ClassBinder::AddExtensions(lua_State* L, const TypeInfo* type, int members) {
    // Goes from the type up to its bases, so an extension of the derived class is added before one
    // of the same name for a base.
    for (const TypeInfo* t = type; t; t = t->Base()) {
        auto it = extensions_.find(t);
        if (it == extensions_.end()) continue;
        for (const auto& [ext, m] : it->second) {
            lua_pushstring(L, m->name.c_str());
            if (lua_rawget(L, members) != LUA_TNIL) {
                lua_pop(L, 1);
                continue;
            }
            lua_pop(L, 1);
            PushMethod(L, *ext, *m);
            lua_setfield(L, members, m->name.c_str());
        }
    }
}

// Collects the members, builds the closures around them and returns the registry reference of the
// metatable. During the build the metatable sits at members - 1, directly below the member table.
int ClassBinder::BuildMetatable(lua_State* L, const TypeInfo* type) {
    lua_createtable(L, 0, 8);
    lua_newtable(L);  // members, flattened: own first, then the bases', then extensions
    int members = lua_gettop(L);
    for (const TypeInfo* t = type; t; t = t->Base()) {
        for (const auto& m : t->Methods()) {
            if (m.isStatic) continue;
            // The first entry for a name stays. As the walk starts at the most derived type, its
            // member hides a base member of the same name; within one type a method comes before a
            // property.
            if (lua_getfield(L, members, m.name.c_str()) == LUA_TNIL) {
                lua_pop(L, 1);
                PushMethod(L, *t, m);
                lua_setfield(L, members, m.name.c_str());
            } else {
                lua_pop(L, 1);
            }
        }
        for (const auto& p : t->Properties()) {
            if (p.isStatic) continue;
            if (lua_getfield(L, members, p.name.c_str()) == LUA_TNIL) {
                lua_pop(L, 1);
                // Stored as a light userdata, which is how InstanceIndex and InstanceNewIndex tell
                // a property from a method.
                lua_pushlightuserdata(L, Bind(*t, p));
                lua_setfield(L, members, p.name.c_str());
            } else {
                lua_pop(L, 1);
            }
        }
    }
    AddExtensions(L, type, members);
    lua_pushvalue(L, members);
    // Keeps a reference to the very table the closures use, so IndexExtensions can add methods
    // later without rebuilding the metatable.
    members_[type] = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_pushvalue(L, members);
    lua_pushlightuserdata(L, const_cast<TypeInfo*>(type));
    lua_pushcclosure(L, Guarded<InstanceIndex>, 2);
    lua_setfield(L, members - 1, "__index");
    lua_pushvalue(L, members);
    lua_pushlightuserdata(L, const_cast<TypeInfo*>(type));
    lua_pushcclosure(L, Guarded<InstanceNewIndex>, 2);
    lua_setfield(L, members - 1, "__newindex");
    lua_pop(L, 1);  // members
    SetField(L, "__gc", Gc);
    SetField(L, "__tostring", DefaultToString);
    SetField(L, "__eq", DefaultEq);
    // Runs after the defaults are set, so an operator the type supplies replaces a default of the
    // same name, while a null result leaves the default in place.
    for (const char* const* name = kOperatorNames; *name; ++name) {
        auto op = MakeOperator(type, *name);
        if (!op) continue;
        PushOperator(L, op.get());
        lua_setfield(L, -2, *name);
        // The pushed operator points to this object, so it is kept for as long as the binder
        // lives.
        operators_.push_back(std::move(op));
    }
    lua_pushstring(L, TypeName(type));
    lua_setfield(L, -2, "__name");
    int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    metatables_[type] = ref;
    return ref;
}

// Starts from an empty index each time, so types registered since the last call are included.
// Nested types are searched as well as top-level ones.
void ClassBinder::IndexExtensions(lua_State* L) {
    extensions_.clear();
    std::vector<const TypeInfo*> pending = TypeRegistry::Instance().All();
    while (!pending.empty()) {
        const TypeInfo* t = pending.back();
        pending.pop_back();
        for (const TypeInfo* n : t->Nested()) pending.push_back(n);
        for (const auto& m : t->Methods()) {
            if (!m.isExtension) continue;
            for (const auto& o : m.overloads) {
                // The first parameter names the extended class; an overload without a typed first
                // parameter extends nothing.
                if (o.params.empty() || !o.params[0].type) continue;
                auto& list = extensions_[o.params[0].type];
                bool known = false;
                // Two overloads may extend the same class, and the method is then listed once.
                // Overloads for two different classes list it under both.
                for (const auto& e : list) known = known || e.second == &m;
                if (!known) list.emplace_back(t, &m);
            }
        }
    }
    // Member tables built before now gain the extensions too.
    for (const auto& [type, ref] : members_) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
        // AddExtensions may create method bindings but does not touch members_, so this loop's
        // iterators stay valid.
        AddExtensions(L, type, lua_gettop(L));
        lua_pop(L, 1);
    }
}

// Leaves the empty proxy on the stack for the caller to reference. The type must be an enum, which
// ExposeOne checks first.
void ClassBinder::BuildEnumTable(lua_State* L, const TypeInfo& type) {
    const EnumInfo* e = type.Enum();
    lua_newtable(L);  // the proxy scripts see
    lua_createtable(L, 0, 4);
    lua_createtable(L, 0, static_cast<int>(e->values.size()));
    for (const auto& [name, value] : e->values) {
        lua_pushinteger(L, value);
        lua_setfield(L, -2, name.c_str());
    }
    // From here the values table is at values and the metatable at values - 1, with the proxy
    // below them.
    int values = lua_gettop(L);
    lua_pushvalue(L, values);
    lua_pushlightuserdata(L, const_cast<TypeInfo*>(&type));
    lua_pushcclosure(L, Guarded<EnumIndex>, 2);
    lua_setfield(L, values - 1, "__index");
    lua_pushvalue(L, values);
    lua_pushcclosure(L, EnumPairs, 1);
    lua_setfield(L, values - 1, "__pairs");
    lua_pop(L, 1);  // values
    lua_pushlightuserdata(L, const_cast<TypeInfo*>(&type));
    lua_pushcclosure(L, Guarded<EnumNewIndex>, 1);
    lua_setfield(L, -2, "__newindex");
    lua_pushstring(L, type.Name().c_str());
    lua_setfield(L, -2, "__name");
    lua_setmetatable(L, -2);
}

// Leaves the class table on the stack. Static properties go into a separate table: stored in the
// class table itself, they would reach scripts as bare light userdata and bypass their getters and
// setters.
void ClassBinder::BuildClassTable(lua_State* L, const TypeInfo& type) {
    lua_newtable(L);
    int cls = lua_gettop(L);
    lua_newtable(L);  // static properties
    int statics = lua_gettop(L);
    for (const TypeInfo* t = &type; t; t = t->Base()) {
        // Instance methods are included along with static ones, so a script can also take a method
        // from the class and pass the instance itself.
        for (const auto& m : t->Methods()) {
            if (lua_getfield(L, cls, m.name.c_str()) != LUA_TNIL) {
                lua_pop(L, 1);
                continue;
            }
            lua_pop(L, 1);
            PushMethod(L, *t, m);
            lua_setfield(L, cls, m.name.c_str());
        }
        for (const auto& p : t->Properties()) {
            if (!p.isStatic) continue;
            if (lua_getfield(L, statics, p.name.c_str()) != LUA_TNIL) {
                lua_pop(L, 1);
                continue;
            }
            lua_pop(L, 1);
            lua_pushlightuserdata(L, Bind(*t, p));
            lua_setfield(L, statics, p.name.c_str());
        }
    }
    lua_createtable(L, 0, 4);
    lua_pushlightuserdata(L, const_cast<TypeInfo*>(&type));
    lua_pushcclosure(L, Guarded<ConstructImpl>, 1);
    lua_setfield(L, -2, "__call");
    lua_pushvalue(L, statics);
    lua_pushlightuserdata(L, const_cast<TypeInfo*>(&type));
    lua_pushcclosure(L, Guarded<ClassIndex>, 2);
    lua_setfield(L, -2, "__index");
    lua_pushvalue(L, statics);
    lua_pushlightuserdata(L, const_cast<TypeInfo*>(&type));
    lua_pushcclosure(L, Guarded<ClassNewIndex>, 2);
    lua_setfield(L, -2, "__newindex");
    lua_pushstring(L, type.Name().c_str());
    lua_setfield(L, -2, "__name");
    // Set last on purpose: with the metatable already in place, the lookups above would call
    // ClassIndex, which throws for a name not yet present.
    lua_setmetatable(L, cls);
    lua_pop(L, 1);  // statics
}

void ClassBinder::PushClassTable(lua_State* L, const TypeInfo& type) {
    auto it = classTables_.find(&type);
    if (it == classTables_.end()) {
        lua_pushnil(L);
        return;
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, it->second);
}

void ClassBinder::Expose(lua_State* L, const TypeInfo& type) {
    // Instance metatables built on later pushes read this index, so it is refreshed before the
    // type becomes visible.
    IndexExtensions(L);
    ExposeOne(L, type);
}

// Builds the table at most once, but stores it under its name on each call. A nested type exposes
// its outer types first, since it needs their table to live in.
void ClassBinder::ExposeOne(lua_State* L, const TypeInfo& type) {
    if (!classTables_.count(&type)) {
        if (type.Enum())
            BuildEnumTable(L, type);
        else
            BuildClassTable(L, type);
        classTables_[&type] = luaL_ref(L, LUA_REGISTRYINDEX);
    }
    if (const TypeInfo* outer = type.Outer()) {
        ExposeOne(L, *outer);
        PushClassTable(L, *outer);
        lua_pushstring(L, ShortName(type).c_str());
        PushClassTable(L, type);
        // A raw set is required: the outer class table has a __newindex that rejects names other
        // than static properties. For "Outer.Inner" the key is "Inner".
        lua_rawset(L, -3);
        lua_pop(L, 1);
        return;
    }
    PushClassTable(L, type);
    lua_setglobal(L, type.Name().c_str());
}

void ClassBinder::ExposeAll(lua_State* L) {
    IndexExtensions(L);
    std::vector<const TypeInfo*> pending = TypeRegistry::Instance().All();
    // Walks by index because nested types are appended during the loop, which would invalidate
    // iterators. Exposing a type twice is harmless.
    for (std::size_t i = 0; i < pending.size(); ++i) {
        ExposeOne(L, *pending[i]);
        for (const TypeInfo* n : pending[i]->Nested()) pending.push_back(n);
    }
}

}  // namespace vornel::lua
