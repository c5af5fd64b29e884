#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace vornel {

// UTF-8 and UTF-16 text helpers. Decoding never fails: each ill-formed UTF-8 sequence (a stray
// byte, an overlong, surrogate or out-of-range form, a sequence cut short) reads as one U+FFFD,
// and so does each unpaired UTF-16 surrogate.
class Utf {
public:
    static constexpr char32_t kReplacement = 0xFFFD;

    static std::u16string ToUtf16(std::string_view utf8);
    static std::string ToUtf8(std::u16string_view utf16);
    static void AppendUtf8(std::string& out, char32_t codePoint);

    static bool IsValid(std::string_view utf8);
    // The number of UTF-16 units the text has once decoded.
    static std::size_t Utf16Length(std::string_view utf8);
    // The UTF-16 unit at index; nullopt past the end.
    static std::optional<char16_t> Utf16UnitAt(std::string_view utf8, std::size_t index);
    // The text of the UTF-16 units [start, start + length), both clamped to the text. A cut
    // through a surrogate pair keeps the cut half as U+FFFD.
    static std::string Utf16Substring(std::string_view utf8, std::size_t start, std::size_t length);

    // Decodes the code point at offset and moves offset past it; offset must be before the end.
    static char32_t DecodeNext(std::string_view utf8, std::size_t& offset);

    // The code points of a text, for range-for; it views the text, which must outlive it.
    class CodePointRange {
    public:
        class Iterator {
        public:
            using iterator_category = std::input_iterator_tag;
            using value_type = char32_t;
            using difference_type = std::ptrdiff_t;
            using pointer = const char32_t*;
            using reference = char32_t;

            Iterator() = default;
            Iterator(std::string_view text, std::size_t offset) : text_(text), offset_(offset), next_(offset) {
                Decode();
            }
            char32_t operator*() const { return current_; }
            // Byte offset of the current code point.
            std::size_t Offset() const { return offset_; }
            Iterator& operator++() {
                offset_ = next_;
                Decode();
                return *this;
            }
            Iterator operator++(int) {
                Iterator old = *this;
                ++*this;
                return old;
            }
            friend bool operator==(const Iterator& a, const Iterator& b) { return a.offset_ == b.offset_; }

        private:
            void Decode() {
                if (offset_ < text_.size()) current_ = DecodeNext(text_, next_);
            }
            std::string_view text_;
            std::size_t offset_ = 0;
            std::size_t next_ = 0;
            char32_t current_ = 0;
        };

        explicit CodePointRange(std::string_view text) : text_(text) {}
        Iterator begin() const { return Iterator(text_, 0); }
        Iterator end() const { return Iterator(text_, text_.size()); }

    private:
        std::string_view text_;
    };

    static CodePointRange CodePoints(std::string_view utf8) { return CodePointRange(utf8); }
};

}  // namespace vornel
