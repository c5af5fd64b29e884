#pragma once

#include <cstdint>

namespace vornel::ui {

// How the root's content scale follows the screen (UiRoot::SetContentScaleFactor). Numbers are part of the
// script contract, as for every enum below.
enum class ScreenMatchMode : std::int32_t {
    MatchWidthOrHeight = 0,  // the smaller of screen width / design width and screen height / design height
    MatchWidth = 1,          // screen width / design width
    MatchHeight = 2,         // screen height / design height
};

enum class UiAlign : std::int32_t { Left = 0, Center = 1, Right = 2 };
enum class UiVerticalAlign : std::int32_t { Top = 0, Middle = 1, Bottom = 2 };

// How a text field follows its text: not at all, both sides, the height only (width fixed, lines wrap), or
// a fixed box the text shrinks into.
enum class UiAutoSize : std::int32_t { None = 0, Both = 1, Height = 2, Shrink = 3 };

// What a progress bar's title shows: "37%", "37/100", "37" or "100".
enum class ProgressTitleType : std::int32_t { Percent = 0, ValueAndMax = 1, Value = 2, Max = 3 };

// How a loader fits its content into its box.
enum class LoaderFillType : std::int32_t {
    None = 0,              // the content's own size
    Scale = 1,             // uniform scale to fit inside the box
    ScaleMatchHeight = 2,  // uniform scale to the box's height
    ScaleMatchWidth = 3,   // uniform scale to the box's width
    ScaleFree = 4,         // stretched to the box
    ScaleNoBorder = 5,     // uniform scale to cover the box
};

// Common: a click only; Check: a click toggles `selected`; Radio: a click selects.
enum class ButtonMode : std::int32_t { Common = 0, Check = 1, Radio = 2 };

enum class PackageItemType : std::int32_t { Image = 0, MovieClip = 1, Sound = 2, Component = 3 };

// The class a package component item is created as.
enum class ComponentExtension : std::int32_t { None = 0, Label = 1, Button = 2, ProgressBar = 3 };

// The kinds of object a package description can place.
enum class UiObjectKind : std::int32_t {
    Component = 0, Label = 1, Button = 2, ProgressBar = 3, Text = 4, Image = 5, MovieClip = 6, Loader = 7,
    Graph = 8, List = 9,
};

// How a list places its items: one below another, or one beside another.
enum class ListLayoutType : std::int32_t { SingleColumn = 0, SingleRow = 1 };

enum class UiShape : std::int32_t { None = 0, Rect = 1, Ellipse = 2 };

// What the toolkit may do with an asset a package's resource loader gave it, when the package is removed:
// None: only forget it (the asset belongs to whoever loaded it); Destroy: destroy it when the engine can (a scene
// object or component), else forget it.
enum class DestroyMethod : std::int32_t { None = 0, Destroy = 1 };

// The values a transition animates.
enum class TransitionProperty : std::int32_t { Alpha = 0, X = 1, Y = 2, ScaleX = 3, ScaleY = 4 };

}  // namespace vornel::ui
