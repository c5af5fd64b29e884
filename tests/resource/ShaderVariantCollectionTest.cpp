/*
 * Checks how shader variant collections are parsed from JSON and how warmed-up ones are counted.
 * Parse takes the text and a source path; the path supplies the collection's name on success and
 * the start of the message when a ContentError is thrown. The warmed-up count is static and so
 * shared by the whole test process, which is why the test using it resets it at both ends.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/ShaderVariantCollection.h"

namespace vornel::test {
namespace {

constexpr const char* kSource = "Assets/Shaders/Main.shadervariants";

TEST(ShaderVariantCollectionTest, ParsesShadersAndTheirKeywordSets) {
    auto c = ShaderVariantCollection::Parse(R"({"shaders": [
        {"name": "Vornel/Lit", "variants": [[], ["FOG_ON"], ["FOG_ON", "SHADOWS"]]},
        {"name": "Vornel/Unlit"}
    ]})",
                                            kSource);
    // The name is the source path without its folder and extension, so
    // "Assets/Shaders/Main.shadervariants" gives "Main".
    EXPECT_EQ(c->Name(), "Main");
    EXPECT_EQ(c->ShaderCount(), 2);
    // The empty keyword set counts as a variant: three sets for Vornel/Lit and none for
    // Vornel/Unlit make 3.
    EXPECT_EQ(c->VariantCount(), 3);
    EXPECT_EQ(c->Shaders()[0].variants[2], (std::vector<std::string>{"FOG_ON", "SHADOWS"}));
    EXPECT_TRUE(c->Shaders()[1].variants.empty());
    EXPECT_EQ(ShaderVariantCollection::Parse("{}", kSource)->ShaderCount(), 0);
}

TEST(ShaderVariantCollectionTest, WarmingUpCountsEachCollectionOnce) {
    ShaderVariantCollection::ResetWarmedUpCount();
    auto a = ShaderVariantCollection::Parse("{}", "a.shadervariants");
    auto b = ShaderVariantCollection::Parse("{}", "b.shadervariants");
    EXPECT_FALSE(a->IsWarmedUp());
    a->WarmUp();
    // The repeated call must leave the count at 1; only warming up b raises it to 2.
    a->WarmUp();
    EXPECT_TRUE(a->IsWarmedUp());
    EXPECT_EQ(ShaderVariantCollection::WarmedUpCount(), 1);
    b->WarmUp();
    EXPECT_EQ(ShaderVariantCollection::WarmedUpCount(), 2);
    ShaderVariantCollection::ResetWarmedUpCount();
}

TEST(ShaderVariantCollectionTest, MalformedCollectionsNameTheSourceAndTheEntry) {
    struct Case {
        const char* json;
        const char* part;
    };
    const Case cases[] = {
        {"{", "invalid JSON"},
        {"[]", "is a JSON object"},
        {R"({"shader": []})", "unknown key \"shader\""},
        {R"({"shaders": {}})", "\"shaders\" must be an array"},
        {R"({"shaders": [3]})", "shaders[0]: a shader is an object"},
        {R"({"shaders": [{"variants": []}]})", "shaders[0]: missing \"name\""},
        {R"({"shaders": [{"name": ""}]})", "\"name\" must be a non-empty string"},
        {R"({"shaders": [{"name": "A", "variants": ["FOG"]}]})", "shaders[0].variants[0]: a variant is an array"},
        {R"({"shaders": [{"name": "A", "variants": [[1]]}]})", "keywords must be non-empty strings"},
        {R"({"shaders": [{"name": "A"}, {"name": "A"}]})", "shaders[1]: duplicate shader \"A\""},
        {R"({"shaders": [{"name": "A", "pass": 1}]})", "unknown key \"pass\""},
    };
    for (const auto& c : cases) {
        try {
            ShaderVariantCollection::Parse(c.json, kSource);
            ADD_FAILURE() << c.json << ": accepted";
        } catch (const ContentError& e) {
            std::string message = e.what();
            // Searching backwards from position 0 can match only at the start, so a result of 0
            // means the message begins with the source path.
            EXPECT_EQ(message.rfind(std::string(kSource) + ": ", 0), 0u) << message;
            EXPECT_NE(message.find(c.part), std::string::npos) << c.json << ": " << message;
        }
    }
}

}  // namespace
}  // namespace vornel::test
