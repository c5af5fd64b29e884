/*
 * Writes templates and small image, sound and byte files to disk, then checks that asset
 * references inside a template are loaded into the members of its components. Relative references
 * resolve against the folder of the template's name, whether it was loaded from the content root,
 * from the resources folder or parsed from text. Each form goes through the same helper, which
 * compares loaded values and the sharing between instances. The remaining tests replace the
 * reader, feed bad references and check the exact error context, and try the places where
 * references are refused.
 */
#include <gmock/gmock.h>

#include "platform/engine/AudioClip.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/ObjectTemplate.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TextAsset.h"
#include "platform/engine/Texture2D.h"
#include "platform/luabind/ContainerConvert.h"
#include "tests/engine/EngineTestSupport.h"

namespace vornel::test {
namespace {

using ::testing::HasSubstr;

// A component with every kind of member an asset reference can fill.
class AssetHolder : public Component {
public:
    // Looks the type up at each call, so the result depends on SetUp having registered AssetHolder
    // first.
    const TypeInfo* Type() const override { return TypeRegistry::Instance().Find<AssetHolder>(); }
    std::shared_ptr<Object> asset;
    std::shared_ptr<TextAsset> text;
    std::vector<std::shared_ptr<Object>> depends;
    Any anything;
    std::int32_t count = 0;
};

// Appends v as four bytes, highest first when big is set and lowest first otherwise. For 8000,
// which is 0x1F40, the big form is 00 00 1F 40 and the little form is 40 1F 00 00. PNG needs the
// first, WAV the second.
void Put32(Bytes& b, std::uint32_t v, bool big) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (big ? 24 - 8 * i : 8 * i)));
}

// The signature and header chunk of a PNG image of the given size (all a texture reads).
std::string Png(std::uint32_t width, std::uint32_t height) {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The chunk length counts its data alone: 4 bytes of width, 4 of height and 5 more make 13.
    Put32(b, 13, true);
    for (char c : std::string("IHDR")) b.push_back(static_cast<std::uint8_t>(c));
    Put32(b, width, true);
    Put32(b, height, true);
    // The first five values complete the 13 data bytes; the last four fill the place of the
    // chunk's checksum with zeros.
    for (std::uint8_t v : {8, 6, 0, 0, 0, 0, 0, 0, 0}) b.push_back(v);
    return std::string(b.begin(), b.end());
}

// One second of 8 kHz mono 8-bit PCM.
std::string Wav() {
    Bytes b;
    // Copies exactly four characters without the terminating zero, so a tag must be four long;
    // that is why "fmt " carries its trailing space.
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    tag("RIFF");
    // The size of everything after this field: 4 for WAVE, 8 + 16 for the format chunk, 8 for the
    // data chunk's header, and then 8000 samples.
    Put32(b, 36 + 8000, false);
    tag("WAVE");
    tag("fmt ");
    Put32(b, 16, false);
    for (std::uint8_t v : {1, 0, 1, 0}) b.push_back(v);  // PCM, one channel
    Put32(b, 8000, false);                               // rate
    Put32(b, 8000, false);                               // bytes per second
    for (std::uint8_t v : {1, 0, 8, 0}) b.push_back(v);  // block size 1, 8 bits
    tag("data");
    Put32(b, 8000, false);
    // 128 is the middle of unsigned 8-bit samples, so this is silence. 8000 samples at 8000 per
    // second give the length of 1.0 that ExpectForm checks.
    b.resize(b.size() + 8000, 128);
    return std::string(b.begin(), b.end());
}

// Tries each concrete asset type in turn, as the list holds plain Object pointers. A null pointer
// fails all three casts and also gives "?".
std::string NameOf(const std::shared_ptr<Object>& o) {
    if (auto t = std::dynamic_pointer_cast<TextAsset>(o)) return t->Name();
    if (auto t = std::dynamic_pointer_cast<Texture2D>(o)) return t->Name();
    if (auto t = std::dynamic_pointer_cast<AudioClip>(o)) return t->Name();
    return "?";
}

// Each of the three files is named twice, once for a single member and once in the list, so that
// sharing can be tested. The null in the list checks that an empty entry keeps its place.
constexpr const char* kForm = R"({"name": "Form", "components": [{"type": "TestAssetHolder", "fields": {
    "asset": {"asset": "art/bg.png"},
    "text": {"asset": "Form_fui.bytes"},
    "anything": {"asset": "click.wav"},
    "depends": [{"asset": "Form_fui.bytes"}, null, {"asset": "art/bg.png"}, {"asset": "click.wav"}]}}]})";

class TemplateAssetsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // SetUp runs before each test but the registry outlives the fixture, so the type is
        // registered only when it is not there yet. The count member is included to have a target
        // that cannot hold an asset.
        if (!TypeRegistry::Instance().Find<AssetHolder>())
            TypeBuilder<AssetHolder>("TestAssetHolder")
                .Base<Component>()
                .Constructor<>()
                .Field("asset", &AssetHolder::asset)
                .Field("text", &AssetHolder::text)
                .Field("depends", &AssetHolder::depends)
                .Field("anything", &AssetHolder::anything)
                .Field("count", &AssetHolder::count);
    }

    // The form's files below `folder` of the disk.
    void WriteForm(const std::string& folderPath) {
        WriteFile(folderPath + "/Form.tpl", kForm);
        WriteFile(folderPath + "/Form_fui.bytes", "package bytes");
        WriteFile(folderPath + "/art/bg.png", Png(720, 1600));
        WriteFile(folderPath + "/click.wav", Wav());
    }

    // Returns void because the ASSERT macros need it. A failed ASSERT leaves only this helper, and
    // the calling test goes on.
    static void ExpectForm(const std::shared_ptr<ObjectTemplate>& tpl) {
        ASSERT_TRUE(tpl);
        auto holder = tpl->Instantiate()->GetComponent<AssetHolder>();
        ASSERT_TRUE(holder);
        auto image = std::dynamic_pointer_cast<Texture2D>(holder->asset);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->Name(), "bg");
        EXPECT_EQ(image->Width(), 720);
        EXPECT_EQ(image->Height(), 1600);
        ASSERT_TRUE(holder->text);
        EXPECT_EQ(holder->text->Name(), "Form_fui");
        EXPECT_EQ(holder->text->Text(), "package bytes");
        // The Any member has no declared asset type, so the clip's type can come only from the
        // file that was loaded.
        auto clip = holder->anything.As<AudioClip>();
        ASSERT_TRUE(clip);
        EXPECT_FLOAT_EQ(clip->Length(), 1.0f);
        ASSERT_EQ(holder->depends.size(), 4u);
        EXPECT_EQ(NameOf(holder->depends[0]), "Form_fui");
        EXPECT_EQ(holder->depends[1], nullptr);
        EXPECT_EQ(NameOf(holder->depends[2]), "bg");
        EXPECT_EQ(NameOf(holder->depends[3]), "click");
        // A file named twice is loaded once, and every instance shares what the template loaded.
        EXPECT_EQ(holder->depends[0], holder->text);
        EXPECT_EQ(holder->depends[2], holder->asset);
        // Two instances of one template must hold the very same asset objects; comparing the
        // vectors compares their pointers, the null entry included.
        auto second = tpl->Instantiate()->GetComponent<AssetHolder>();
        EXPECT_EQ(second->text, holder->text);
        EXPECT_EQ(second->depends, holder->depends);
    }
};

TEST_F(TemplateAssetsTest, ContentTemplatesReadAssetsBesideThemInTheContentRoot) {
    // The files must exist before the load, since the template and the assets it names are both
    // read from disk.
    WriteForm(Application::ContentFile("Assets/UI"));
    ExpectForm(ObjectTemplate::Load("Assets/UI/Form.tpl"));
    // Parsed from its text under its asset name (as the resource manager does): the same folder.
    auto text = FileUtil::ReadAllText(Application::ContentFile("Assets/UI/Form.tpl"));
    ExpectForm(ObjectTemplate::Parse(*text, "Assets/UI/Form.tpl"));
}

TEST_F(TemplateAssetsTest, BuiltInTemplatesReadAssetsBesideThemInTheResourcesFolder) {
    WriteForm(Application::ResourcesPath() + "/UI/Prefabs");
    // Asked for without an extension, the form is found as Form.tpl, and its references still
    // resolve in UI/Prefabs.
    ExpectForm(BuiltinResources::Load<ObjectTemplate>("UI/Prefabs/Form"));
}

TEST_F(TemplateAssetsTest, AScopedReaderServesParsedTemplatesOfItsThread) {
    std::vector<std::string> asked;
    // The callback replaces the disk for as long as scope lives. It keeps a reference to asked,
    // which is declared earlier and so outlives it.
    ObjectTemplate::ScopedAssetReader scope([&](const std::string& name) -> Bytes {
        asked.push_back(name);
        if (name == "Pack/UI/Form_fui.bytes") return Bytes{'p', 'k'};
        throw ContentError("asset '" + name + "' is not in the version list");
    });
    auto tpl = ObjectTemplate::Parse(
        R"({"name": "Form", "components": [{"type": "TestAssetHolder", "fields": {"text": {"asset": "Form_fui.bytes"}}}]})",
        "Pack/UI/Form.tpl");
    EXPECT_EQ(tpl->Instantiate()->GetComponent<AssetHolder>()->text->Text(), "pk");
    // The reader gets the full name, built from the folder of "Pack/UI/Form.tpl" and the relative
    // path. It is asked once, although the asset is used only after Instantiate.
    EXPECT_EQ(asked, std::vector<std::string>{"Pack/UI/Form_fui.bytes"});
    try {
        ObjectTemplate::Parse(R"({"name": "Form", "components": [{"type": "TestAssetHolder", "fields": {
            "asset": {"asset": "other.bytes"}}}]})",
                              "Pack/UI/Form.tpl");
        ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
        // An error thrown by the reader passes through with context put in front: template,
        // object, member, and the reference as written. The reader's own text follows with the
        // resolved name.
        EXPECT_THAT(e.what(),
                    HasSubstr(R"(Pack/UI/Form.tpl: object "Form": TestAssetHolder.asset: asset "other.bytes": )"
                              R"(asset 'Pack/UI/other.bytes' is not in the version list)"));
    }
}

TEST_F(TemplateAssetsTest, BadReferencesFailTheTemplateNamingFileObjectAndMember) {
    WriteContent("Assets/UI/Form_fui.bytes", "x");
    WriteContent("Assets/UI/bad.png", "not an image");
    WriteContent("Assets/UI/bg.png", Png(4, 4));
    // This file really exists one folder above the template, so a reference to it must be refused
    // for leaving the folder and cannot pass as merely missing.
    WriteContent("Assets/secret.bytes", "outside");
    struct Case {
        const char* fields;
        const char* message;
    };
    // Each case pairs the fields of one component with the part of the message that is particular
    // to it. The strings are raw, so JSON sees the double backslash and reads it as one. List
    // entries are reported by index from zero, so depends[1] is the second.
    const Case cases[] = {
        {R"("asset": {"asset": "../secret.bytes"})",
         R"(TestAssetHolder.asset: asset "../secret.bytes": the path must not leave)"},
        {R"("asset": {"asset": "/etc/passwd"})", R"(asset "/etc/passwd": the path must be relative)"},
        {R"("asset": {"asset": "art\\bg.png"})", "the path must not contain backslashes"},
        {R"("asset": {"asset": ""})", "the path is empty"},
        {R"("asset": {"asset": "./bg.png"})", R"(the path has an empty or "." step)"},
        {R"("asset": {"asset": "missing.bytes"})", R"(TestAssetHolder.asset: asset "missing.bytes": file not found)"},
        {R"("asset": {"asset": "bad.png"})", R"(asset "bad.png": Assets/UI/bad.png: not a PNG image)"},
        {R"("text": {"asset": "bg.png"})",
         R"(TestAssetHolder.text: asset "bg.png": expects a TextAsset, the asset is a Texture2D)"},
        {R"("count": {"asset": "bg.png"})",
         "TestAssetHolder.count: only object members and lists of objects take an asset reference"},
        {R"("asset": {"asset": 3})", R"(TestAssetHolder.asset: an asset reference is {"asset": path})"},
        {R"("asset": {"asset": "bg.png", "kind": "image"})", R"(an asset reference is {"asset": path})"},
        {R"("depends": {"asset": "bg.png"})", "TestAssetHolder.depends: expects an array of asset references"},
        {R"("depends": [{"asset": "bg.png"}, 4])", R"(TestAssetHolder.depends[1]: expects null or an asset reference)"},
        {R"("depends": [{"asset": "../secret.bytes"}])", R"(TestAssetHolder.depends[0]: asset "../secret.bytes")"},
    };
    for (const auto& c : cases) {
        // Puts the fields on a child named Panel, so the message has to give the path "Form/Panel"
        // and not just the object's name. The closing text ends, in order, the fields, component,
        // component list, Panel, child list and Form.
        std::string json = std::string(R"({"name": "Form", "children": [{"name": "Panel", "components": [)"
                                       R"({"type": "TestAssetHolder", "fields": {)") +
                           c.fields + "}}]}]}";
        try {
            ObjectTemplate::Parse(json, "Assets/UI/Form.tpl");
            // Reached only when Parse did not throw; the loop then goes on, so one run reports all
            // the cases that fail.
            ADD_FAILURE() << "no error for " << c.fields;
        } catch (const ContentError& e) {
            EXPECT_THAT(e.what(), HasSubstr(R"(Assets/UI/Form.tpl: object "Form/Panel": )")) << c.fields;
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.fields;
        }
    }
}

TEST_F(TemplateAssetsTest, ScenesRefuseAssetReferences) {
    // The asset is written beside the scene, so the refusal cannot be due to a missing file.
    WriteContent("Assets/Scenes/Form_fui.bytes", "x");
    try {
        ObjectDescription::ReadList(R"({"objects": [{"name": "root", "components": [{"type": "TestAssetHolder",
            "fields": {"text": {"asset": "Form_fui.bytes"}}}]}]})",
                                    "Assets/Scenes/Main.scn");
        ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
        EXPECT_THAT(e.what(), HasSubstr(R"(Assets/Scenes/Main.scn: object "root": TestAssetHolder.text: asset )"
                                        R"("Form_fui.bytes": asset references are only allowed in object templates)"));
    }
}

// An empty array and null both leave the list empty, and with no references in it the template
// needs no files at all.
TEST_F(TemplateAssetsTest, ListsTakeNullAndEmptyArrays) {
    auto tpl = ObjectTemplate::Parse(
        R"({"name": "A", "children": [
            {"name": "B", "components": [{"type": "TestAssetHolder", "fields": {"depends": []}}]},
            {"name": "C", "components": [{"type": "TestAssetHolder", "fields": {"depends": null}}]}]})",
        "t.tpl");
    auto a = tpl->Instantiate();
    EXPECT_TRUE(a->FindChild("B")->GetComponent<AssetHolder>()->depends.empty());
    EXPECT_TRUE(a->FindChild("C")->GetComponent<AssetHolder>()->depends.empty());
}

}  // namespace
}  // namespace vornel::test
