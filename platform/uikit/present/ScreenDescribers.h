#pragma once

#include <functional>
#include <memory>

#include "platform/uikit/present/ScreenModel.h"

namespace vornel::ui {

// Turns the UI toolkit's visible tree into the screen model presenters show.
//
// Code that knows a screen (the loading screen) registers a describer for it; each frame the describers are
// asked, the most recently added first, and the first that answers true has described the model. When none
// does, the generic describer reads the root's visible tree: its visible texts as lines, its first visible
// progress bar as the progress, its visible buttons as loose buttons. Main thread only.
class ScreenDescribers {
public:
    using Describer = std::function<bool(ScreenModel& model)>;

    // Returns a positive id, never reused.
    static int Add(Describer describer);
    // False when the id names no describer.
    static bool Remove(int id);
    static void Clear();

    // The model of the current frame. A describer that throws is logged once and counts as answering false.
    static ScreenModel Describe();
    // The generic description of `root`'s visible tree, appended to `model`.
    static void DescribeGeneric(const std::shared_ptr<UiObject>& root, ScreenModel& model);
};

}  // namespace vornel::ui
