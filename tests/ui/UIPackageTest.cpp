/*
 * Checks how packages are registered, counted and released, and how form assets find their
 * dependencies. Forms opened through the UI manager take a package reference when created and give
 * it back when destroyed, so closing a form does not by itself release the package. Other tests
 * call the package manager directly, some with loaders of their own. The toolkit's registration
 * and the manager's pool are checked separately because they can differ, as they do after
 * OnApplicationQuit.
 */
#include <gmock/gmock.h>

#include "platform/engine/AudioClip.h"
#include "platform/engine/ObjectTemplate.h"
#include "platform/engine/TextAsset.h"
#include "platform/engine/Texture2D.h"
#include "platform/framework/ui/UIForm.h"
#include "platform/uikit/UiComponent.h"
#include "platform/uikit/UiPackageItem.h"
#include "src/ui/UIAssets.h"
#include "src/ui/UIPackageLogic.h"
#include "tests/ui/UiFixture.h"

namespace vornel::game::test {
namespace {

constexpr const char* kShop = "Assets/Game/BuildResources/UI/Prefabs/Shop.tpl";

class UIPackageTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        WriteContent(kShop, FormTemplate("Shop", "UIPackageLogic"));
        // The package files go beside the template, since its Depends entries name them without a
        // folder.
        WritePackageFiles(Application::ContentFile("Assets/Game/BuildResources/UI/Prefabs"));
        uiManager->AddUIGroup("UI", 50);
    }

    // Asks the toolkit and not the manager's pool, so a test can tell the two apart.
    static bool Registered() { return ui::UiPackage::GetByName("common") != nullptr; }

    // Registers "common" directly, as a UIAssets does.
    std::shared_ptr<ui::UiPackage> AddCommon(ui::UiPackage::ResourceLoader loader = {}) {
        // The end pointer is the start plus the string length, which leaves out the literal's
        // closing zero byte.
        return packages->AddPackage(Bytes(kCommonPackage, kCommonPackage + std::string(kCommonPackage).size()),
                                    "common", std::move(loader));
    }
};

TEST_F(UIPackageTest, TwoFormsShareThePackageUntilTheLastIsDestroyed) {
    const std::int32_t first = uiManager->OpenUIForm(kShop, "UI");
    const std::int32_t second = uiManager->OpenUIForm(kShop, "UI");
    // Opening finishes in a later frame, so both forms are awaited before the references are
    // counted.
    ASSERT_TRUE(StepUntil([&] { return uiManager->HasUIForm(first) && uiManager->HasUIForm(second); }));
    EXPECT_EQ(packages->RefCount("common"), 2);
    auto package = ui::UiPackage::GetByName("common");
    ASSERT_TRUE(package);
    auto assets = uiManager->GetUIForm(first)->GetComponent<UIAssets>();
    EXPECT_EQ(assets->Package(), package);

    // A closed form waits in the UI manager's pool: its object, and so its reference, lives on.
    uiManager->CloseUIForm(first);
    Step(2);
    EXPECT_FALSE(uiManager->HasUIForm(first));
    EXPECT_EQ(packages->RefCount("common"), 2);
    // Releasing the pooled instance destroys it.
    uiManager->SetInstanceCapacity(1);
    Step();
    // The shared pointer itself is still set; IsNull tells that the engine object behind it has
    // been destroyed.
    EXPECT_TRUE(IsNull(assets)) << "the closed form was not destroyed";
    EXPECT_EQ(packages->RefCount("common"), 1);
    EXPECT_TRUE(Registered());
    // The package still answers from the dependency list of its first registration.
    auto picture = std::dynamic_pointer_cast<Texture2D>(ui::UiPackage::GetItemAssetByURL("ui://common/pic"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 4);

    uiManager->CloseUIForm(second);
    Step(2);
    EXPECT_TRUE(Registered());
    // The second form is closed by now, so a capacity of 0 destroys it too. That gives back the
    // last reference, and the package leaves both the toolkit and the pool.
    uiManager->SetInstanceCapacity(0);
    Step();
    EXPECT_EQ(packages->RefCount("common"), 0);
    EXPECT_FALSE(Registered());
    EXPECT_FALSE(package->IsRegistered());
    EXPECT_TRUE(packages->PackagePool.empty());
}

TEST_F(UIPackageTest, PoolCountsReferencesAndKeepsTheFirstRegistration) {
    int firstAsked = 0, secondAsked = 0;
    auto pic = std::make_shared<Texture2D>(8, 8);
    auto package = AddCommon([&](const std::string&, const std::string&, const std::string&) {
        ++firstAsked;
        return ui::LoadedResource{pic, ui::DestroyMethod::None};
    });
    ASSERT_TRUE(package);
    // The second call gets the same package back and raises the count to 2, but its loader is not
    // taken over: the picture request below moves firstAsked only.
    auto again = AddCommon([&](const std::string&, const std::string&, const std::string&) {
        ++secondAsked;
        return ui::LoadedResource{};
    });
    EXPECT_EQ(again, package);
    EXPECT_EQ(packages->RefCount("common"), 2);
    EXPECT_TRUE(ui::UiPackage::GetItemAssetByURL("ui://common/pic"));
    EXPECT_EQ(firstAsked, 1);
    EXPECT_EQ(secondAsked, 0);

    // An unknown name must not touch the count of "common". The two removals after it match the
    // two registrations: from 2 to 1 the package stays, from 1 to 0 it is unregistered. A third
    // leaves the count at 0 and does not push it below.
    packages->RemovePackage("nothing");
    packages->RemovePackage("common");
    EXPECT_TRUE(Registered());
    packages->RemovePackage("common");
    EXPECT_FALSE(Registered());
    packages->RemovePackage("common");
    EXPECT_EQ(packages->RefCount("common"), 0);
}

TEST_F(UIPackageTest, ADescriptionThatDoesNotParseRegistersAndPoolsNothing) {
    EXPECT_EQ(packages->AddPackage(Bytes{'x'}, "common", {}), nullptr);
    EXPECT_TRUE(packages->PackagePool.empty());
    EXPECT_TRUE(Logged("Error: common: line 1"));
}

TEST_F(UIPackageTest, AssetsWithoutADescriptionRegisterNothingAndReleaseNothing) {
    ASSERT_TRUE(AddCommon());
    // A second form names the same package but ships no description: it must not take or give back a
    // reference of the package another form holds.
    auto tpl = ObjectTemplate::Parse(R"({"name": "Bare", "components": [{"type": "UIAssets", "fields": {
        "PackageName": "common", "Depends": [null, {"asset": "pic.png"}]}}]})",
                                     "Assets/Game/BuildResources/UI/Prefabs/Bare.tpl");
    auto bare = tpl->Instantiate();
    auto assets = bare->GetComponent<UIAssets>();
    // Depends holds an empty slot and the picture but no "common_fui" entry, so the search has to
    // pass over the null and end without a package.
    EXPECT_EQ(assets->Package(), nullptr);
    EXPECT_TRUE(Logged(R"(no package description "common_fui" in Depends)"));
    EXPECT_EQ(packages->RefCount("common"), 1);
    // DestroyImmediate takes effect at once, so the count can be checked without a step.
    SceneObject::DestroyImmediate(bare);
    EXPECT_EQ(packages->RefCount("common"), 1);
    EXPECT_TRUE(Registered());
}

TEST_F(UIPackageTest, GetAssetFindsTheFirstDependencyOfTheNameWhateverTheType) {
    auto assets = std::make_shared<UIAssets>();
    auto first = std::make_shared<TextAsset>("pic", Bytes{'1'});
    auto second = std::make_shared<Texture2D>("pic", 2, 2, Bytes{});
    // The null has to be passed over. The text asset at index 1 is then returned although a
    // Texture2D is asked for and one follows at index 2, because the type argument does not
    // filter.
    assets->Depends = {nullptr, first, second};
    EXPECT_EQ(assets->GetAsset(Any(std::string("Texture2D")), "pic"), first);
    EXPECT_EQ(assets->GetAsset(Any(), "other"), nullptr);
}

TEST_F(UIPackageTest, ButtonSoundIsTheItemWhenItIsAnAudioClip) {
    const std::string description = "package sounds\nsound click file=click.wav\nimage pic file=pic.png size=4,4\n";
    auto clip = std::make_shared<AudioClip>("click", 1, 8000, 8000);
    auto pic = std::make_shared<Texture2D>("pic", 4, 4, Bytes{});
    // The loader answers by item name, so both items resolve to an asset and only the asset's type
    // decides whether it becomes the button sound.
    ASSERT_TRUE(packages->AddPackage(Bytes(description.begin(), description.end()), "sounds",
                                     [&](const std::string& name, const std::string&, const std::string&) {
                                         return ui::LoadedResource{name == "click" ? std::shared_ptr<Object>(clip)
                                                                                   : std::shared_ptr<Object>(pic),
                                                                   ui::DestroyMethod::None};
                                     }));
    packages->SetButtonSound("ui://sounds/click");
    EXPECT_EQ(ui::UiConfig::buttonSound, clip);
    packages->SetButtonSound("ui://sounds/pic");
    EXPECT_EQ(ui::UiConfig::buttonSound, nullptr);
    // The picture has just left the sound null, so it is set again first; otherwise the unknown
    // address could not be seen to clear it.
    packages->SetButtonSound("ui://sounds/click");
    packages->SetButtonSound("ui://nothing/here");
    EXPECT_EQ(ui::UiConfig::buttonSound, nullptr);
}

TEST_F(UIPackageTest, DestroyingTheManagerUnregistersEveryPackageAndQuitOnlyForgets) {
    ASSERT_TRUE(AddCommon());
    packages->OnApplicationQuit();
    EXPECT_TRUE(packages->PackagePool.empty());
    EXPECT_TRUE(Registered()) << "quitting unregistered the package";

    // The toolkit still has it: a new registration pools the registered package.
    ASSERT_EQ(AddCommon(), ui::UiPackage::GetByName("common"));
    // The count starts over at 1, because the reference taken before the quit went with the
    // emptied pool.
    EXPECT_EQ(packages->RefCount("common"), 1);
    // Only the manager component is destroyed here, not the framework object that carries it.
    SceneObject::DestroyImmediate(packages);
    EXPECT_FALSE(Registered());
}

}  // namespace
}  // namespace vornel::game::test
