/*
 * Describes key codes, touches and the input queries to the reflection registry. The key names are
 * generated in step with the KeyCode enum, and the enums come before Touch because its phase field
 * looks up its type when described. The Inject functions are not described here, so this gives
 * scripts reading access.
 */
#include <string>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/engine/ReflectionHelpers.h"

namespace vornel {
namespace {

// Pairs key names with their numbers. The loops rely on the order of the enum, so a key inserted
// there must be inserted at the same place here.
std::vector<std::pair<std::string, std::int64_t>> KeyCodeNames() {
    std::vector<std::pair<std::string, std::int64_t>> v = {
        {"None", 0}, {"Backspace", 8}, {"Tab", 9}, {"Return", 13}, {"Escape", 27}, {"Space", 32}};
    for (int i = 0; i < 10; ++i) v.emplace_back("Digit" + std::to_string(i), 48 + i);
    // Names are upper case but the codes are lower-case ASCII: "C" gives 97 + 2 = 99.
    for (char c = 'A'; c <= 'Z'; ++c) v.emplace_back(std::string(1, c), 97 + (c - 'A'));
    v.emplace_back("Delete", 127);
    const char* named[] = {"UpArrow", "DownArrow", "RightArrow", "LeftArrow", "Insert", "Home", "End", "PageUp",
                           "PageDown"};
    // One counter runs through three groups: UpArrow to PageDown take 256 to 264, F1 to F12 take
    // 265 to 276, and LeftShift to RightAlt take 277 to 282.
    std::int64_t code = static_cast<std::int64_t>(KeyCode::UpArrow);
    for (const char* n : named) v.emplace_back(n, code++);
    for (int i = 1; i <= 12; ++i) v.emplace_back("F" + std::to_string(i), code++);
    for (const char* n : {"LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt"})
        v.emplace_back(n, code++);
    for (int i = 0; i <= 6; ++i) v.emplace_back("Mouse" + std::to_string(i), static_cast<int>(KeyCode::Mouse0) + i);
    return v;
}

}  // namespace

void ReflectInput() {
    ReflectEnum<KeyCode>("KeyCode", KeyCodeNames());
    ReflectEnum<TouchPhase>("TouchPhase",
                            {{"Began", 0}, {"Moved", 1}, {"Stationary", 2}, {"Ended", 3}, {"Canceled", 4}});
    TypeBuilder<Touch>("Touch")
        .Constructor<>()
        .Field("fingerId", &Touch::fingerId)
        .Field("position", &Touch::position)
        .Field("deltaPosition", &Touch::deltaPosition)
        .Field("phase", &Touch::phase);
    // Properties given just a getter have no setter, so scripts can read them but not assign them.
    reflection::StaticClass<Input>("Input")
        .StaticProperty("anyKey", &Input::AnyKey)
        .StaticProperty("anyKeyDown", &Input::AnyKeyDown)
        .StaticProperty("mousePosition", &Input::MousePosition)
        .StaticProperty("mouseScrollDelta", &Input::MouseScrollDelta)
        .StaticProperty("touchCount", &Input::TouchCount)
        .Static("GetKey", &Input::GetKey)
        .Static("GetKeyDown", &Input::GetKeyDown)
        .Static("GetKeyUp", &Input::GetKeyUp)
        .Static("GetMouseButton", &Input::GetMouseButton)
        .Static("GetMouseButtonDown", &Input::GetMouseButtonDown)
        .Static("GetMouseButtonUp", &Input::GetMouseButtonUp)
        .Static("GetTouch", &Input::GetTouch);
}

}  // namespace vornel
