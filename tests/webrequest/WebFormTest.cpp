/*
 * Checks the form encoding of WebForm, for single texts through Encode and for whole bodies
 * through Data, and its access to fields by index.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/framework/webrequest/WebForm.h"

namespace vornel::fw {
namespace {

std::string Body(const WebForm& form) {
    Bytes b = form.Data();
    return std::string(b.begin(), b.end());
}

// Encoding works byte by byte with upper-case hex digits, so the two bytes C3 A9 of one character
// become %C3%A9.
TEST(WebFormTest, EncodesEveryByteThatIsNotPlain) {
    struct Case {
        const char* text;
        const char* encoded;
    };
    const Case cases[] = {
        {"", ""},
        {"AZaz09*-._", "AZaz09*-._"},
        {"two words", "two+words"},
        {"a&b=c+d", "a%26b%3Dc%2Bd"},
        {"100%", "100%25"},
        {"~!/?#[]@", "%7E%21%2F%3F%23%5B%5D%40"},
        {"h\xC3\xA9llo \xE2\x9C\x93", "h%C3%A9llo+%E2%9C%93"},
        {"line\r\nend\t", "line%0D%0Aend%09"},
    };
    for (const auto& c : cases) EXPECT_EQ(WebForm::Encode(c.text), c.encoded) << c.text;
    // Needs a string with a length, as a char pointer in the table would end at the zero byte.
    EXPECT_EQ(WebForm::Encode(std::string("a\0b", 3)), "a%00b");
}

TEST(WebFormTest, KeepsFieldsInInsertionOrderIncludingRepeatedNames) {
    WebForm form;
    EXPECT_EQ(Body(form), "");
    form.AddField("version", "1.0.3");
    form.AddField("mac", "a b&c");
    form.AddField("version", "");
    ASSERT_EQ(form.Count(), 3);
    EXPECT_EQ(form.GetFieldName(1), "mac");
    EXPECT_EQ(form.GetFieldValue(1), "a b&c");
    EXPECT_EQ(form.GetFieldName(2), "version");
    EXPECT_EQ(Body(form), "version=1.0.3&mac=a+b%26c&version=");

    // With three fields the valid indices are 0 to 2.
    EXPECT_THROW(form.GetFieldName(3), std::out_of_range);
    EXPECT_THROW(form.GetFieldValue(-1), std::out_of_range);
}

}  // namespace
}  // namespace vornel::fw
