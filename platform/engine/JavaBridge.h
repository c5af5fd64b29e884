#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Any.h"
#include "platform/core/Object.h"

namespace vornel {

// A handle to an object on the Java side. Bridges may subclass it to keep their own reference.
class JavaObject : public Object {
public:
    explicit JavaObject(std::string className) : className_(std::move(className)) {}
    const TypeInfo* Type() const override;
    const std::string& ClassName() const { return className_; }

    // Shortcuts through the current bridge.
    Any Call(const std::string& method, std::vector<Any> args = {});
    std::shared_ptr<JavaObject> CallObject(const std::string& method, std::vector<Any> args = {});
    float GetFloat(const std::string& field);
    void SetFloat(const std::string& field, float value);

private:
    std::string className_;
};

// Calls into the Android Java side. The default (desktop) bridge does nothing: it returns none and null
// handles and drops posted work.
class JavaBridge {
public:
    virtual ~JavaBridge() = default;

    virtual std::shared_ptr<JavaObject> GetStaticObject(const std::string& className, const std::string& field);
    virtual Any CallStatic(const std::string& className, const std::string& method, std::vector<Any> args);
    virtual Any Call(const std::shared_ptr<JavaObject>& target, const std::string& method, std::vector<Any> args);
    virtual float GetFloatField(const std::shared_ptr<JavaObject>& target, const std::string& field);
    virtual void SetFloatField(const std::shared_ptr<JavaObject>& target, const std::string& field, float value);
    // Posts work to the UI thread of an activity ("runOnUiThread") and returns at once.
    virtual void RunOnUiThread(const std::shared_ptr<JavaObject>& activity, std::function<void()> work);

    // The installed bridge (the desktop one unless one was installed); null restores the desktop bridge.
    static std::shared_ptr<JavaBridge> Current();
    static void SetCurrent(std::shared_ptr<JavaBridge> bridge);
};

}  // namespace vornel
