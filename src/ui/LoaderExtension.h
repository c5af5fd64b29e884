#pragma once

#include <memory>
#include <string>

#include "platform/uikit/UiLoader.h"

namespace vornel {
class Texture2D;
}

namespace vornel::game {

// The loader kind packages make (Install): an address starting with "tex" shows `texture2D`, a texture made at
// run time (a render target, a downloaded picture); other addresses load the toolkit's way.
class LoaderExtension : public ui::UiLoader {
public:
    using ui::UiLoader::UiLoader;
    const TypeInfo* Type() const override;

    std::shared_ptr<Texture2D> texture2D;

    // Makes LoaderExtension the loader kind the toolkit creates for package content.
    static void Install();

protected:
    void LoadExternal() override;
};

}  // namespace vornel::game
