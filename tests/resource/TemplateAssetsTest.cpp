/*
 * Loads a template whose component field refers to a text asset and checks that the text arrives,
 * or that the load fails with a precise message. SetUp registers the component type and writes
 * both files to the content folder. Each test then loads the template through LoadNow, and the
 * successful ones read the text back through PackageText. Tests in package mode must call Pack
 * before InitPackage, and the content must exist before Pack.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/TypeBuilder.h"
#include "platform/engine/ObjectTemplate.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TextAsset.h"
#include "tests/resource/ResourceFixture.h"

namespace vornel::fw::test {
namespace {

constexpr const char* kForm = "Assets/Game/BuildResources/UI/Prefabs/Form.tpl";
constexpr const char* kPackage = "Assets/Game/BuildResources/UI/Prefabs/Form_fui.bytes";

class PackedHolder : public Component {
public:
    const TypeInfo* Type() const override { return TypeRegistry::Instance().Find<PackedHolder>(); }
    std::shared_ptr<TextAsset> text;
};

// Templates loaded through the resource manager read the assets they reference the way the manager reads
// the template itself: from the content folder in editor mode, verified against the version list in a package.
class TemplateAssetsTest : public ResourceFixture {
protected:
    void SetUp() override {
        ResourceFixture::SetUp();
        // The registry is a process-wide instance, so a type registered by an earlier test is
        // found here and is not registered a second time.
        if (!TypeRegistry::Instance().Find<PackedHolder>())
            TypeBuilder<PackedHolder>("TestPackedHolder")
                .Base<Component>()
                .Constructor<>()
                .Field("text", &PackedHolder::text);
        // The reference holds only a file name, which is resolved against the template's own
        // folder: "Form_fui.bytes" beside Form.tpl is the file at kPackage.
        Write(kForm, R"({"name": "Form", "components": [{"type": "TestPackedHolder", "fields": {
            "text": {"asset": "Form_fui.bytes"}}}]})");
        Write(kPackage, "package");
    }

    // Instantiates the template and reads the field of the new object. The bracketed results tell
    // a wrong asset type from a field that was not filled when a comparison fails.
    static std::string PackageText(const Outcome& o) {
        auto tpl = std::dynamic_pointer_cast<ObjectTemplate>(o.asset);
        if (!tpl) return "(no template)";
        auto holder = tpl->Instantiate()->GetComponent<PackedHolder>();
        return holder && holder->text ? holder->text->Text() : "(no text)";
    }
};

TEST_F(TemplateAssetsTest, EditorModeReadsTheContentFolder) {
    Outcome o = LoadNow(kForm);
    ASSERT_TRUE(o.success) << o.message;
    EXPECT_EQ(PackageText(o), "package");
}

TEST_F(TemplateAssetsTest, PackageModeReadsListedFilesAndVerifiesThem) {
    Pack({kForm, kPackage});
    InitPackage();
    Outcome o = LoadNow(kForm);
    ASSERT_TRUE(o.success) << o.message;
    EXPECT_EQ(PackageText(o), "package");
}

TEST_F(TemplateAssetsTest, PackageModeRefusesAReferencedFileThatIsChangedOrNotListed) {
    struct Case {
        const char* name;
        bool listed;
        const char* part;
    };
    for (const Case& c :
         {Case{"changed", true, "is damaged: its hash code"}, Case{"unlisted", false, "is not in the version list"}}) {
        // Puts back the original bytes, since the previous round left "packagX" behind and Pack
        // must see the unchanged file.
        Write(kPackage, "package");
        Pack(c.listed ? std::vector<std::string>{kForm, kPackage} : std::vector<std::string>{kForm});
        // Written after Pack, so the list still describes "package". Both texts are 7 bytes long,
        // so the length agrees and only the hash code can reveal the change.
        Write(kPackage, "packagX");
        InitPackage();
        Outcome o = LoadNow(kForm);
        EXPECT_FALSE(o.success) << c.name;
        EXPECT_EQ(o.status, LoadResourceStatus::AssetError) << c.name;
        // The message must lead from the template through the object and the component field to
        // the asset that could not be read.
        EXPECT_NE(
            o.message.find(std::string(kForm) + R"(: object "Form": TestPackedHolder.text: asset "Form_fui.bytes")"),
            std::string::npos)
            << o.message;
        EXPECT_NE(o.message.find(c.part), std::string::npos) << o.message;
    }
}

}  // namespace
}  // namespace vornel::fw::test
