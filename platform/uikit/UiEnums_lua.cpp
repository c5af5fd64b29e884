/*
 * Registers the toolkit's enums by name and number, so that scripts can use them. The pairs are
 * written out by hand and are not derived from the C++ declarations, so a value added or
 * renumbered in UiEnums.h has to be changed here too; the compiler does not compare the two.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/uikit/UiEnums.h"

namespace vornel::ui {

void ReflectUiEnums() {
    // The first string is the type's script name, and each pair gives a value's script name and
    // its number.
    ReflectEnum<ScreenMatchMode>("ScreenMatchMode", {{"MatchWidthOrHeight", 0}, {"MatchWidth", 1}, {"MatchHeight", 2}});
    ReflectEnum<UiAlign>("UiAlign", {{"Left", 0}, {"Center", 1}, {"Right", 2}});
    ReflectEnum<UiVerticalAlign>("UiVerticalAlign", {{"Top", 0}, {"Middle", 1}, {"Bottom", 2}});
    ReflectEnum<UiAutoSize>("UiAutoSize", {{"None", 0}, {"Both", 1}, {"Height", 2}, {"Shrink", 3}});
    ReflectEnum<ProgressTitleType>("ProgressTitleType", {{"Percent", 0}, {"ValueAndMax", 1}, {"Value", 2}, {"Max", 3}});
    // Order in the list does not set the numbers; each is stated, so lines can move without
    // changing the script contract.
    ReflectEnum<LoaderFillType>("LoaderFillType", {{"None", 0},
                                                   {"Scale", 1},
                                                   {"ScaleMatchHeight", 2},
                                                   {"ScaleMatchWidth", 3},
                                                   {"ScaleFree", 4},
                                                   {"ScaleNoBorder", 5}});
    ReflectEnum<ButtonMode>("ButtonMode", {{"Common", 0}, {"Check", 1}, {"Radio", 2}});
    // Component is 3 here but 0 in UiObjectKind, so the numbers of the two enums are not
    // interchangeable.
    ReflectEnum<PackageItemType>("PackageItemType", {{"Image", 0}, {"MovieClip", 1}, {"Sound", 2}, {"Component", 3}});
    // Label, Button and ProgressBar have the same numbers as in UiObjectKind, but 0 means None
    // here and Component there.
    ReflectEnum<ComponentExtension>("ComponentExtension",
                                    {{"None", 0}, {"Label", 1}, {"Button", 2}, {"ProgressBar", 3}});
    ReflectEnum<UiObjectKind>("UiObjectKind", {{"Component", 0},
                                               {"Label", 1},
                                               {"Button", 2},
                                               {"ProgressBar", 3},
                                               {"Text", 4},
                                               {"Image", 5},
                                               {"MovieClip", 6},
                                               {"Loader", 7},
                                               {"Graph", 8},
                                               {"List", 9}});
    ReflectEnum<ListLayoutType>("ListLayoutType", {{"SingleColumn", 0}, {"SingleRow", 1}});
    ReflectEnum<UiShape>("UiShape", {{"None", 0}, {"Rect", 1}, {"Ellipse", 2}});
    ReflectEnum<DestroyMethod>("DestroyMethod", {{"None", 0}, {"Destroy", 1}});
    // These numbers must stay in step with the C++ enum, or a script would name one property and
    // animate another.
    ReflectEnum<TransitionProperty>("TransitionProperty",
                                    {{"Alpha", 0}, {"X", 1}, {"Y", 2}, {"ScaleX", 3}, {"ScaleY", 4}});
}

}  // namespace vornel::ui
