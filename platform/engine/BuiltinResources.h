#pragma once

#include <memory>
#include <string>

#include "platform/core/Object.h"

namespace vornel {

// Assets shipped in the application's own Resources folder (Application::ResourcesPath()), by name without
// extension ("Splash/splash"): an object template "<name>.tpl", else a text asset from the first of
// "<name>.json", "<name>.txt", "<name>.bytes", "<name>.xml" that exists.
class BuiltinResources {
public:
    // Null when nothing of that name exists; a malformed template logs an error and gives null.
    static std::shared_ptr<Object> Load(const std::string& name);

    template <class T>
    static std::shared_ptr<T> Load(const std::string& name) {
        return std::dynamic_pointer_cast<T>(Load(name));
    }
};

}  // namespace vornel
