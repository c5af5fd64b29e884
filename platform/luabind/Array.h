#pragma once

#include <utility>
#include <vector>

namespace vornel::lua {

// A fixed-size sequence: scripts see it as an array (Length, no resizing), where a plain
// std::vector is a list.
template <class T>
class Array : public std::vector<T> {
public:
    using std::vector<T>::vector;
    Array() = default;
    Array(std::vector<T> items) : std::vector<T>(std::move(items)) {}
};

}  // namespace vornel::lua
