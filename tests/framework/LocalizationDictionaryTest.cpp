/*
 * Exercises LocalizationDictionary on its own, without a component around it. Adding, removing and
 * reading by key are checked first, then the parsing of a whole text, which the dictionary hands
 * to a callback set by its user.
 */
#include <gtest/gtest.h>

#include "platform/framework/LocalizationDictionary.h"
#include "tests/framework/LogCapture.h"

namespace vornel::fw {
namespace {

// Gives the parser test an object whose identity can be compared after it has passed through as
// shared_ptr<Object>.
class Marker : public Object {};

TEST(LocalizationDictionaryTest, FirstValueOfAKeyWins) {
    LocalizationDictionary dictionary;
    EXPECT_TRUE(dictionary.AddRawString("1000", "first"));
    EXPECT_FALSE(dictionary.AddRawString("1000", "second"));
    EXPECT_EQ(dictionary.GetRawString("1000"), "first");
    EXPECT_EQ(dictionary.Count(), 1);
}

TEST(LocalizationDictionaryTest, MissingKeysShowAMarker) {
    LocalizationDictionary dictionary;
    EXPECT_FALSE(dictionary.HasRawString("title"));
    // A lookup that finds nothing returns the key behind a prefix, so the gap shows up on screen
    // instead of as blank text.
    EXPECT_EQ(dictionary.GetRawString("title"), "<NoKey>title");
    // An empty key is refused, and the count below confirms that nothing was stored.
    EXPECT_FALSE(dictionary.AddRawString("", "no key"));
    EXPECT_EQ(dictionary.Count(), 0);
}

TEST(LocalizationDictionaryTest, RemovedKeysCanBeAddedAgain) {
    LocalizationDictionary dictionary;
    dictionary.AddRawString("k", "a");
    EXPECT_TRUE(dictionary.RemoveRawString("k"));
    EXPECT_FALSE(dictionary.RemoveRawString("k"));
    EXPECT_TRUE(dictionary.AddRawString("k", "b"));
    EXPECT_EQ(dictionary.GetRawString("k"), "b");
}

TEST(LocalizationDictionaryTest, ParseDictionaryHandsTextAndUserDataToTheParser) {
    LocalizationDictionary dictionary;
    auto userData = std::make_shared<Marker>();
    std::shared_ptr<Object> seen;
    // The callback fills the dictionary itself and returns the result of AddRawString. The first
    // parse adds "parsed" and yields true; the second meets the same key, is refused and yields
    // false.
    dictionary.SetDictionaryParser([&](const std::string& text, std::shared_ptr<Object> data) {
        seen = data;
        return dictionary.AddRawString("parsed", text);
    });

    EXPECT_TRUE(dictionary.ParseDictionary("hello", userData));
    EXPECT_EQ(seen, userData);
    EXPECT_EQ(dictionary.GetRawString("parsed"), "hello");
    EXPECT_FALSE(dictionary.ParseDictionary("again"));  // the parser's own answer comes back
}

TEST(LocalizationDictionaryTest, ParseWithoutParserFailsWithAWarning) {
    test::LogCapture log;
    LocalizationDictionary dictionary;
    EXPECT_FALSE(dictionary.ParseDictionary("<xml/>"));
    EXPECT_EQ(log.CountAt(LogLevel::Warning), 1);
}

}  // namespace
}  // namespace vornel::fw
