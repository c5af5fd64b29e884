/*
 * Describes the text anchors, the style types and the label calls to the reflection registry. The
 * order matters: field descriptions look up their value types as they are made, so TextAnchor
 * precedes GuiStyle, and GuiStyle precedes GuiSkin.
 */
#include "platform/engine/ImmediateGui.h"
#include "platform/engine/ReflectionHelpers.h"

namespace vornel {

void ReflectImmediateGui() {
    // The numbers repeat the C++ enum, which counts up from UpperLeft at 0 to LowerRight at 8;
    // change both together.
    ReflectEnum<TextAnchor>("TextAnchor", {{"UpperLeft", 0},
                                           {"UpperCenter", 1},
                                           {"UpperRight", 2},
                                           {"MiddleLeft", 3},
                                           {"MiddleCenter", 4},
                                           {"MiddleRight", 5},
                                           {"LowerLeft", 6},
                                           {"LowerCenter", 7},
                                           {"LowerRight", 8}});
    TypeBuilder<GuiStyle>("GuiStyle")
        .Constructor<>()
        .Field("fontSize", &GuiStyle::fontSize)
        .Field("textColor", &GuiStyle::textColor)
        .Field("alignment", &GuiStyle::alignment)
        .Field("richText", &GuiStyle::richText);
    TypeBuilder<GuiSkin>("GuiSkin").Constructor<>().Field("label", &GuiSkin::label);
    TypeInfo& info = reflection::StaticClass<ImmediateGui>("ImmediateGui").Info();
    // Both overloads share the name Label and differ in their parameter lists; the lambdas select
    // the matching C++ overload.
    reflection::Static<void, Rect, std::string>(info, "Label",
                                                [](const Rect& r, const std::string& t) { ImmediateGui::Label(r, t); });
    reflection::Static<void, Rect, std::string, GuiStyle>(
        info, "Label", [](const Rect& r, const std::string& t, const GuiStyle& s) { ImmediateGui::Label(r, t, s); });
}

}  // namespace vornel
