#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vornel::tools {

// Reads the value after the option at args[i] into out and moves i onto it; false with "<option> needs a
// value" when there is none.
bool TakeValue(const std::vector<std::string>& args, std::size_t& i, std::string& out, std::string& error);
// Reads the KEY=VALUE after a --set option and appends it to settings; false with a message when it is
// missing or not of that shape (the key and value themselves are checked with the configuration).
bool TakeSetting(const std::vector<std::string>& args, std::size_t& i, std::vector<std::string>& settings,
                 std::string& error);

}  // namespace vornel::tools
