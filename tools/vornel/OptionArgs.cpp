/*
 * Takes option values from an argument list by index, leaving i on the value so that a caller's
 * loop increment reaches the next option.
 */
#include "tools/vornel/OptionArgs.h"

namespace vornel::tools {

bool TakeValue(const std::vector<std::string>& args, std::size_t& i, std::string& out, std::string& error) {
    if (i + 1 >= args.size()) {
        error = args[i] + " needs a value";
        return false;
    }
    out = args[++i];
    return true;
}

bool TakeSetting(const std::vector<std::string>& args, std::size_t& i, std::vector<std::string>& settings,
                 std::string& error) {
    std::string v;
    if (!TakeValue(args, i, v, error)) return false;
    // "KEY=" passes with an empty value, while "=x" is refused. Empty text already fails the find,
    // so front() is never called on it.
    if (v.find('=') == std::string::npos || v.front() == '=') {
        error = "--set takes KEY=VALUE, for example --set versionServiceUrl=http://127.0.0.1:8090/vmgmt/api/version";
        return false;
    }
    settings.push_back(v);
    return true;
}

}  // namespace vornel::tools
