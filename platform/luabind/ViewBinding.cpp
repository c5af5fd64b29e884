/*
 * Lets Lua scripts use a C++ container view as if it were a list, array or map. The script-facing
 * functions fetch the view from stack slot 1 with CheckView, turn the other arguments into Any and
 * call the view's virtual methods, so the element type stays the view's own concern. Sequence
 * indices are 0-based throughout. PushViewMetatable ties the functions together and gives Index
 * one method table per shape as upvalues; iteration started by Pairs continues in SequenceNext or
 * MapNext.
 */
#include "platform/luabind/ViewBinding.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/luabind/BindingError.h"
#include "platform/luabind/Guard.h"
#include "platform/luabind/LuaStack.h"
#include "platform/luabind/LuaUserdata.h"

namespace vornel::lua {

namespace {

using Shape = ContainerView::Shape;

std::string Qualified(const ContainerView& v, const char* member) { return std::string(v.ShapeName()) + "." + member; }

// The kind is tested before the view is dereferenced. That also rejects a userdata whose view Gc
// has released, since Gc marks it Opaque. Writing `list.Add(x)` with a dot puts x in slot 1, hence
// the hint about ':' in the message.
ContainerView& CheckView(lua_State* L, const char* member) {
    auto* ud = LuaUserdata::At(L, 1);
    if (!ud || ud->kind != LuaUserdata::Kind::View)
        throw BindingError(std::string("bad self to '") + member + "' (view expected, got " + DescribeSlot(L, 1) +
                           "; call methods with ':')");
    return *ud->view;
}

// Runs a view operation, naming the member and the argument in conversion errors.
template <class F>
auto Convert(const ContainerView& v, const char* member, int pos, F&& f) {
    // Returning f() works for operations with a result, such as Find, and for void ones, such as
    // Put. pos counts arguments after self, so position 1 is stack slot 2.
    try {
        return f();
    } catch (const AnyError& e) {
        std::string name = Qualified(v, member);
        ThrowArgError(ArgSite{name, pos}, e.what());
    }
}

// Returns an index that fits the view at the time of the call. With Count 3, access allows 0 to 2,
// and insert also allows 3, which appends. CheckInteger gets the whole 64-bit range so that a
// negative or too large index is reported here, together with the count, before the cast to an
// unsigned type.
std::size_t CheckIndex(lua_State* L, int idx, const ContainerView& v, const char* member, int pos, bool insert) {
    std::string name = Qualified(v, member);
    std::int64_t i = CheckInteger(L, idx, ArgSite{name, pos}, INT64_MIN, INT64_MAX);
    auto count = static_cast<std::int64_t>(v.Count());
    if (i < 0 || i > count || (i == count && !insert))
        throw BindingError("index " + std::to_string(i) + " out of range for " + v.ShapeName() + " of " +
                           (v.GetShape() == Shape::Array ? "Length " : "Count ") + std::to_string(count));
    return static_cast<std::size_t>(i);
}

void CheckArgCount(lua_State* L, const ContainerView& v, const char* member, int expected) {
    // Self is not counted: `list:Insert(0, x)` has three stack slots and passes two arguments.
    int n = lua_gettop(L) - 1;
    if (n == expected) return;
    throw BindingError(std::string(n < expected ? "too few" : "too many") + " arguments to '" + Qualified(v, member) +
                       "' (expected " + std::to_string(expected) + ", got " + std::to_string(n) + ")");
}

int Add(lua_State* L) {
    ContainerView& v = CheckView(L, "Add");
    if (v.GetShape() == Shape::Map) {
        CheckArgCount(L, v, "Add", 2);
        Any key = ToAny(L, 2);
        Any found;
        // Add refuses a key that is already there, whereas `m[key] = value` goes to Put without
        // this test. Find needs somewhere to store the value, but found is not used further.
        if (Convert(v, "Add", 1, [&] { return v.Find(key, found); }))
            throw BindingError("'Map.Add': the key '" + key.ToString() + "' is already present");
        Convert(v, "Add", 2, [&] { v.Put(key, ToAny(L, 3)); });
        return 0;
    }
    CheckArgCount(L, v, "Add", 1);
    // Appending is an insertion at Count, one past the last element.
    Convert(v, "Add", 1, [&] { v.Insert(v.Count(), ToAny(L, 2)); });
    return 0;
}

int Insert(lua_State* L) {
    ContainerView& v = CheckView(L, "Insert");
    CheckArgCount(L, v, "Insert", 2);
    std::size_t i = CheckIndex(L, 2, v, "Insert", 1, true);
    Convert(v, "Insert", 2, [&] { v.Insert(i, ToAny(L, 3)); });
    return 0;
}

int Remove(lua_State* L) {
    ContainerView& v = CheckView(L, "Remove");
    CheckArgCount(L, v, "Remove", 1);
    Any arg = ToAny(L, 2);
    if (v.GetShape() == Shape::Map) {
        lua_pushboolean(L, Convert(v, "Remove", 1, [&] { return v.Erase(arg); }));
        return 1;
    }
    // Removes at most one element, the one IndexOf reports. SequenceView reports the first match,
    // so removing "a" from a, b, a leaves b, a. The script gets true if something was removed.
    std::ptrdiff_t i = v.IndexOf(arg);
    if (i >= 0) v.RemoveAt(static_cast<std::size_t>(i));
    lua_pushboolean(L, i >= 0);
    return 1;
}

int RemoveAt(lua_State* L) {
    ContainerView& v = CheckView(L, "RemoveAt");
    CheckArgCount(L, v, "RemoveAt", 1);
    v.RemoveAt(CheckIndex(L, 2, v, "RemoveAt", 1, false));
    return 0;
}

int Clear(lua_State* L) {
    CheckView(L, "Clear").Clear();
    return 0;
}

int Contains(lua_State* L) {
    ContainerView& v = CheckView(L, "Contains");
    CheckArgCount(L, v, "Contains", 1);
    lua_pushboolean(L, v.IndexOf(ToAny(L, 2)) >= 0);
    return 1;
}

int IndexOf(lua_State* L) {
    ContainerView& v = CheckView(L, "IndexOf");
    CheckArgCount(L, v, "IndexOf", 1);
    // The position goes to the script unchanged: 0-based, or -1 when SequenceView finds no equal
    // element.
    lua_pushinteger(L, v.IndexOf(ToAny(L, 2)));
    return 1;
}

int ContainsKey(lua_State* L) {
    ContainerView& v = CheckView(L, "ContainsKey");
    CheckArgCount(L, v, "ContainsKey", 1);
    Any key = ToAny(L, 2);
    Any found;
    lua_pushboolean(L, Convert(v, "ContainsKey", 1, [&] { return v.Find(key, found); }));
    return 1;
}

// Looks up map entries only, so it also reaches an entry whose key is the name of a member, such
// as "Count" or "Add", for which `m[key]` gives the member instead.
int Get(lua_State* L) {
    ContainerView& v = CheckView(L, "Get");
    CheckArgCount(L, v, "Get", 1);
    Any key = ToAny(L, 2);
    Any found;
    if (Convert(v, "Get", 1, [&] { return v.Find(key, found); }))
        PushAny(L, found);
    else
        lua_pushnil(L);
    return 1;
}

int Index(lua_State* L) {
    ContainerView& v = CheckView(L, "[]");
    Shape shape = v.GetShape();
    // Members come before map entries. The test is for a real string because lua_isstring also
    // accepts numbers, and lua_tostring would turn a numeric key into a string in its stack slot.
    if (lua_type(L, 2) == LUA_TSTRING) {
        std::string key = lua_tostring(L, 2);
        if ((key == "Count" && shape != Shape::Array) || (key == "Length" && shape == Shape::Array)) {
            lua_pushinteger(L, static_cast<lua_Integer>(v.Count()));
            return 1;
        }
        lua_pushvalue(L, 2);
        // The shape's numeric value plus one selects the upvalue, so the order in which
        // PushViewMetatable pushes the method tables must match the Shape enumerators. For a map,
        // a name that is no method falls through to the key lookup below.
        if (lua_rawget(L, lua_upvalueindex(static_cast<int>(shape) + 1)) != LUA_TNIL) return 1;
        lua_pop(L, 1);
        if (shape != Shape::Map)
            throw BindingError("attempt to access unknown member '" + key + "' of '" + v.ShapeName() + "'");
    }
    if (shape == Shape::Map) {
        Any key = ToAny(L, 2);
        Any found;
        if (Convert(v, "[]", 1, [&] { return v.Find(key, found); }))
            PushAny(L, found);
        else
            lua_pushnil(L);
        return 1;
    }
    PushAny(L, v.At(CheckIndex(L, 2, v, "[]", 1, false)));
    return 1;
}

int NewIndex(lua_State* L) {
    ContainerView& v = CheckView(L, "[]");
    if (v.GetShape() == Shape::Map) {
        Any key = ToAny(L, 2);
        // Assigning nil erases the key, as in a plain Lua table. The result of Erase is dropped
        // here, while Remove returns it.
        if (lua_isnil(L, 3))
            Convert(v, "[]", 1, [&] { return v.Erase(key); });
        else
            Convert(v, "[]", 2, [&] { v.Put(key, ToAny(L, 3)); });
        return 0;
    }
    // Assignment replaces an existing element and cannot grow the sequence: an index equal to
    // Count is refused.
    std::size_t i = CheckIndex(L, 2, v, "[]", 1, false);
    Convert(v, "[]", 2, [&] { v.SetAt(i, ToAny(L, 3)); });
    return 0;
}

int Len(lua_State* L) {
    lua_pushinteger(L, static_cast<lua_Integer>(CheckView(L, "#").Count()));
    return 1;
}

// Sequence iteration: the control value is the previous 0-based index.
int SequenceNext(lua_State* L) {
    ContainerView& v = CheckView(L, "[]");
    // A nil control value starts at 0. With Count 2 the steps are nil to 0, 0 to 1, and then 2,
    // which returns nothing and ends the loop. Count is read again at each step, so a sequence
    // that shrinks in the loop body ends the loop sooner.
    lua_Integer i = lua_isnil(L, 2) ? 0 : lua_tointeger(L, 2) + 1;
    if (i >= static_cast<lua_Integer>(v.Count())) return 0;
    lua_pushinteger(L, i);
    PushAny(L, v.At(static_cast<std::size_t>(i)));
    return 2;
}

// Map iteration over the keys taken when pairs() started (upvalue 1), position in upvalue 2.
int MapNext(lua_State* L) {
    ContainerView& v = CheckView(L, "[]");
    lua_Integer pos = lua_tointeger(L, lua_upvalueindex(2));
    for (;;) {
        // The position is stored before the lookup, so the next call continues after this key. If
        // the keys were a, b, c and b is erased during a's turn, position 2 finds nothing and
        // position 3 yields c. The nil after the last key ends the loop.
        ++pos;
        lua_pushinteger(L, pos);
        lua_replace(L, lua_upvalueindex(2));
        if (lua_rawgeti(L, lua_upvalueindex(1), pos) == LUA_TNIL) return 1;
        Any found;
        if (v.Find(ToAny(L, -1), found)) {
            // The key read by lua_rawgeti is still just below the value, so the two together are
            // the loop's results.
            PushAny(L, found);
            return 2;
        }
        lua_pop(L, 1);  // removed while iterating
    }
}

int Pairs(lua_State* L) {
    ContainerView& v = CheckView(L, "[]");
    if (v.GetShape() == Shape::Map) {
        // Copying the keys lets the loop body add or erase entries without upsetting the
        // iteration. Keys added later are not visited, and values are read from the live map.
        std::vector<Any> keys = v.Keys();
        lua_createtable(L, static_cast<int>(keys.size()), 0);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            PushAny(L, keys[i]);
            lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
        }
        lua_pushinteger(L, 0);
        lua_pushcclosure(L, Guarded<MapNext>, 2);
    } else {
        lua_pushcfunction(L, Guarded<SequenceNext>);
    }
    // The generic for gets the iterator, the view as its state and nil as the first control value.
    // MapNext ignores the control value and uses its own upvalues, so each pairs() call has a
    // separate position.
    lua_pushvalue(L, 1);
    lua_pushnil(L);
    return 3;
}

int ToString(lua_State* L) {
    ContainerView& v = CheckView(L, "[]");
    lua_pushfstring(L, "%s: %p", v.ShapeName(), lua_touserdata(L, 1));
    return 1;
}

int Gc(lua_State* L) {
    auto* ud = LuaUserdata::At(L, 1);
    ud->view.reset();
    // Marks the userdata as no longer a view, so that a later use, for example from another
    // object's finalizer, fails in CheckView instead of dereferencing an empty pointer.
    ud->kind = LuaUserdata::Kind::Opaque;
    return 0;
}

void PushMembers(lua_State* L, std::initializer_list<std::pair<const char*, lua_CFunction>> members) {
    lua_createtable(L, 0, static_cast<int>(members.size()));
    for (const auto& [name, fn] : members) {
        lua_pushcfunction(L, fn);
        lua_setfield(L, -2, name);
    }
}

}  // namespace

void PushViewMetatable(lua_State* L) {
    lua_createtable(L, 0, 8);
    // These three tables must stay on the stack in this order until lua_pushcclosure takes them as
    // upvalues 1 to 3 of Index. The first has queries alone, so its shape offers no method that
    // changes the length.
    PushMembers(L, {{"Contains", Guarded<Contains>}, {"IndexOf", Guarded<IndexOf>}});
    PushMembers(L, {{"Add", Guarded<Add>},
                    {"Insert", Guarded<Insert>},
                    {"Remove", Guarded<Remove>},
                    {"RemoveAt", Guarded<RemoveAt>},
                    {"Clear", Guarded<Clear>},
                    {"Contains", Guarded<Contains>},
                    {"IndexOf", Guarded<IndexOf>}});
    PushMembers(L, {{"Add", Guarded<Add>},
                    {"Remove", Guarded<Remove>},
                    {"ContainsKey", Guarded<ContainsKey>},
                    {"Get", Guarded<Get>},
                    {"Clear", Guarded<Clear>}});
    lua_pushcclosure(L, Guarded<Index>, 3);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, Guarded<NewIndex>);
    lua_setfield(L, -2, "__newindex");
    lua_pushcfunction(L, Guarded<Len>);
    lua_setfield(L, -2, "__len");
    lua_pushcfunction(L, Guarded<Pairs>);
    lua_setfield(L, -2, "__pairs");
    lua_pushcfunction(L, ToString);
    lua_setfield(L, -2, "__tostring");
    lua_pushcfunction(L, Gc);
    lua_setfield(L, -2, "__gc");
    lua_pushstring(L, "View");
    lua_setfield(L, -2, "__name");
}

}  // namespace vornel::lua
