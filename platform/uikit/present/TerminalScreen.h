#pragma once

#include <string>
#include <vector>

#include "platform/uikit/present/ScreenModel.h"

namespace vornel::ui {

// Lays a screen model out as console lines: the title, the progress bar with its percentage, the text lines,
// the waiting indicator, loose buttons and the open box with its buttons and their keys.
class TerminalScreen {
public:
    struct Layout {
        int columns = 80;
        int rows = 24;
        bool unicode = true;
        int spinnerPhase = 0;
    };

    // The key of each button, in order: the button's own key, else the first letter of its answer word, else the
    // first letter of its caption, else a digit; 0 when none is free. Keys are lower case.
    static std::vector<char> Keys(const std::vector<ScreenButton>& buttons);
    // "[Y]es" when the caption starts with the key's letter, else "[Y] caption".
    static std::string Label(const ScreenButton& button, char key);
    // The button a pressed key stands for (Enter: the first button); -1 for none.
    static int ButtonForKey(const std::vector<ScreenButton>& buttons, char key);

    // At most rows - 1 lines, none wider than columns - 1 (the last column stays free so no line wraps); the
    // lines at the top give way first when the model does not fit.
    static std::vector<std::string> Render(const ScreenModel& model, const Layout& layout);

    static std::string Spinner(int phase, bool unicode);
};

}  // namespace vornel::ui
