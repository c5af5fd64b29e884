#pragma once

#include <functional>
#include <string>

namespace vornel::game {

class LoadingUILogic;

// A box a hot-update step shows on the loading screen. It opens at once when the loading screen is there;
// otherwise it is kept (with one warning) and opened by the first Poll that finds a loading screen, so a step
// never loses its question. A later Open replaces a box still waiting.
class LoadingDialog {
public:
    using Show = std::function<void(LoadingUILogic& loading)>;

    // `what` names the box in the warning.
    void Open(const std::string& what, Show show);
    // Opens the waiting box once a loading screen exists; call every frame.
    void Poll();
    void Clear() { pending_ = nullptr; }
    bool Waiting() const { return static_cast<bool>(pending_); }

private:
    Show pending_;
};

}  // namespace vornel::game
