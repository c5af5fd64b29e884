/*
 * Holds a file's bytes under a name, both fixed at construction.
 */
#pragma once

#include <string>

#include "platform/core/Any.h"
#include "platform/core/Object.h"

namespace vornel {

// The content of a text or data file.
class TextAsset final : public Object {
public:
    TextAsset(std::string name, Bytes bytes) : name_(std::move(name)), bytes_(std::move(bytes)) {}
    const TypeInfo* Type() const override;

    const std::string& Name() const { return name_; }
    const Bytes& GetBytes() const { return bytes_; }
    // Copies the bytes one to one into a new string on each call, with no change of encoding or
    // line endings.
    std::string Text() const { return std::string(bytes_.begin(), bytes_.end()); }

private:
    std::string name_;
    Bytes bytes_;
};

}  // namespace vornel
