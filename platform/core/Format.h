#pragma once

#include <concepts>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/Any.h"

namespace vornel {

class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Composite formatting of localized texts and labels: "{index[,alignment][:format]}" takes
// args[index]; "{{" and "}}" are literal braces. A positive alignment right-aligns in that many
// UTF-16 units, a negative one left-aligns. Number formats (n is an optional count of digits):
//   F/f[n]  fixed, n decimals (2)              N/n[n]  fixed with "," group separators (2)
//   E/e[n]  n decimals (6), 3-digit exponent   P/p[n]  x 100 with groups, then " %" (2)
//   D/d[n]  integer, at least n digits         X/x[n]  hexadecimal, at least n digits; a negative
//           value is its 32-bit two's complement when it fits in 32 bits, else its 64-bit one
//   G/g[n], R/r or none: the shortest text that reads back the same value (n significant digits)
//   custom patterns of "0", "#", ".", "," (groups, or / 1000 right before the point or the end)
//           and "%" (x 100); other characters are copied.
// D and X take integers and floats with an integral value. F, N, P, E and custom patterns round
// half away from zero on the decimal value; a result that rounds to zero has no minus sign.
// Formats are ignored for arguments that are not numbers; none prints as "", bools as
// "True"/"False". Malformed formats, out-of-range indexes and unusable number formats throw
// FormatError.
std::string FormatComposite(std::string_view format, std::span<const Any> args);

// One value as a "{0:format}" placeholder would show it.
std::string FormatValue(const Any& value, std::string_view format = {});

// A float argument as the double nearest its shortest decimal text (1.1f formats as 1.1).
double WidenFloat(float value);

namespace detail {
template <class T>
Any FormatArgument(const T& value) {
    if constexpr (std::same_as<T, float>) {
        return Any(WidenFloat(value));
    } else {
        return Any(value);
    }
}
}  // namespace detail

template <class... A>
    requires(std::constructible_from<Any, const A&> && ...)
std::string FormatComposite(std::string_view format, const A&... args) {
    const Any values[sizeof...(A) + 1] = {detail::FormatArgument(args)..., Any()};
    return FormatComposite(format, std::span<const Any>(values, sizeof...(A)));
}

}  // namespace vornel
