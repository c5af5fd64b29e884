/*
 * Follows a package from its description text to the objects built from it. A text is parsed and
 * registered under a name and an id, addresses then lead to its items, and an item gives either an
 * asset, fetched through the fixture's loader, or a tree of objects. Failures come back as null or
 * false, and most are checked together with the line they log, not as exceptions. The registry and
 * the branch are static state of UiPackage, so the order of calls within a test matters.
 */
#include <gmock/gmock.h>

#include "platform/uikit/UiButton.h"
#include "platform/uikit/UiController.h"
#include "platform/uikit/UiImage.h"
#include "platform/uikit/UiList.h"
#include "platform/uikit/UiLoader.h"
#include "platform/uikit/UiMovieClip.h"
#include "platform/uikit/UiPackageItem.h"
#include "platform/uikit/UiProgressBar.h"
#include "platform/uikit/UiTextField.h"
#include "platform/uikit/UiTexture.h"
#include "platform/uikit/UiTransition.h"
#include "tests/uikit/UiKitTestSupport.h"

namespace vornel::ui::test {
namespace {

using ::testing::ElementsAre;

class PackageTest : public UiKitTest {};

// The message is compared as a whole, so a change to its wording or to the way lines are counted
// shows up here.
struct ParseErrorCase {
    const char* text;
    const char* message;
};

TEST_F(PackageTest, DescriptionsThatDoNotParseNameThePackageAndTheLineAndRegisterNothing) {
    const ParseErrorCase cases[] = {
        {"package demo\ncomponent A\n\n  child n1 buton", "demo: line 4: unknown kind \"buton\""},
        {"package demo\nwidget x", "demo: line 2: unknown keyword \"widget\""},
        {"# comment\nimage a file=a.png", "demo: line 2: \"package NAME\" expected first"},
        {"", "demo: line 1: \"package NAME\" expected first"},
        {"package other", "demo: line 1: the description names package \"other\", not \"demo\""},
        {"package demo\npackage demo", "demo: line 2: a second package line"},
        {"package demo\ncomponent A\n  child t text colr=#ffffff", "demo: line 3: unknown property \"colr\" for text"},
        {"package demo\ncomponent A\n  child t text fontSize=big",
         "demo: line 3: bad value \"big\" for fontSize (a whole number expected)"},
        {"package demo\ncomponent A\n  child t text color=#ff00",
         "demo: line 3: bad value \"#ff00\" for color (a colour "
         "#rrggbb or #rrggbbaa expected)"},
        {"package demo\ncomponent A\n  child t text align=middle",
         "demo: line 3: bad value \"middle\" for align (one of left, center, right)"},
        {"package demo\ncomponent A\n  child t text text=\"open", "demo: line 3: unterminated quoted text"},
        {"package demo\nimage a file=a.png\n  child t text", "demo: line 3: child outside a component"},
        {"package demo\ncomponent A\n  child t text pages=c9:1",
         "demo: line 3: no controller \"c9\" in component \"A\""},
        {"package demo\ncomponent A\n  controller c1 pages=a,b\n  child t text pages=c1:0,2",
         "demo: line 4: controller \"c1\" has no page 2"},
        {"package demo\ncomponent A\n  child x component item=Nope",
         "demo: line 3: no item \"Nope\" in package \"demo\""},
        {"package demo\ncomponent A\n  child x component", "demo: line 3: child \"x\" needs item="},
        {"package demo\ncomponent A\n  child x component item=B\ncomponent B\n  child y component item=A",
         "demo: line 5: component \"A\" contains itself"},
        {"package demo\ncomponent A\n  child x image item=A", "demo: line 3: item \"A\" is a component, not an image"},
        {"package demo\nimage a file=a.png\nsound a file=a.wav", "demo: line 3: duplicate item \"a\""},
        {"package demo\nimage a size=1,1", "demo: line 2: item \"a\" needs file="},
        {"package demo\ncomponent A\n  tween property=alpha to=1", "demo: line 3: tween outside a transition"},
        {"package demo\ncomponent A\n  child l list items=20000", "demo: line 3: items must be 0 to 10000"},
        {"package demo\ncomponent A\n  transition t\n  tween property=alpha to=1 target=n9",
         "demo: line 4: no child \"n9\" in component \"A\""},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so that a line logged by an earlier one cannot satisfy the check.
        log.clear();
        EXPECT_EQ(Add(c.text, "demo"), nullptr) << c.text;
        // The same text goes two ways: LastError() has it bare, the log has it with "Error: " in
        // front.
        EXPECT_EQ(UiPackage::LastError(), c.message);
        EXPECT_TRUE(Logged(std::string("Error: ") + c.message)) << c.message;
        EXPECT_EQ(UiPackage::GetByName("demo"), nullptr);
    }
    // Checked over the whole registry, because the text that names package "other" could have
    // registered under that name and escaped the lookup of "demo".
    EXPECT_TRUE(UiPackage::GetPackages().empty());
}

TEST_F(PackageTest, PackagesRegisterByNameAndIdAndUnregisterById) {
    auto pkg = Add("package demo id=p01\nimage a file=a.png id=i01", "demo");
    ASSERT_NE(pkg, nullptr);
    EXPECT_EQ(UiPackage::GetById("p01"), pkg);
    EXPECT_EQ(UiPackage::GetByName("demo"), pkg);
    // An address may use names or ids; both forms lead to the same item object.
    EXPECT_EQ(UiPackage::GetItemByURL("ui://demo/a"), UiPackage::GetItemByURL("ui://p01/i01"));
    // The same package again is the registered one.
    EXPECT_EQ(Add("package demo\nimage other file=o.png", "demo"), pkg);
    EXPECT_TRUE(LoggedContaining("UI package \"demo\" is registered already"));
    EXPECT_FALSE(UiPackage::RemovePackage("nope"));
    EXPECT_TRUE(UiPackage::RemovePackage("p01"));
    // The pointer held here keeps the package object alive after its removal, so it can still be
    // asked and knows that it is out of the registry.
    EXPECT_FALSE(pkg->IsRegistered());
    EXPECT_EQ(UiPackage::GetByName("demo"), nullptr);
    // An empty name takes the description's.
    EXPECT_NE(Add("package named", ""), nullptr);
    EXPECT_NE(UiPackage::GetByName("named"), nullptr);
}

TEST_F(PackageTest, AddressesThatNameNothingGiveNoneAndAWarningNamingTheAddress) {
    ASSERT_NE(Add(kDemoPackage, "demo"), nullptr);
    const char* urls[] = {"ui://nopkg/bg", "ui://demo/nothing", "demo/bg", "ui://demo"};
    for (const char* url : urls) {
        log.clear();
        EXPECT_EQ(UiPackage::GetItemByURL(url), nullptr) << url;
        EXPECT_EQ(UiPackage::GetItemAssetByURL(url), nullptr) << url;
        EXPECT_EQ(UiPackage::CreateObjectFromURL(url), nullptr) << url;
        // Stops the test here if nothing was logged, since the next lines read the first entry.
        ASSERT_FALSE(log.empty()) << url;
        // Searching backwards from position 0 can only match at the very start, so this tests for
        // a prefix.
        EXPECT_EQ(log[0].rfind("Warning: ", 0), 0u) << log[0];
        EXPECT_NE(log[0].find(std::string("\"") + url + "\""), std::string::npos) << log[0];
    }
    log.clear();
    EXPECT_EQ(UiPackage::CreateObject("demo", "Missing"), nullptr);
    EXPECT_TRUE(LoggedContaining("has no item \"Missing\""));
    EXPECT_EQ(UiPackage::CreateObject("nopkg", "Main"), nullptr);
    EXPECT_TRUE(LoggedContaining("no UI package \"nopkg\""));
}

TEST_F(PackageTest, AssetsComeFromTheLoaderOnFirstUseByFileTypeAndBranch) {
    auto bg = Texture("bg", 100, 50);
    auto click = Clip("click");
    // The keys are file names without their extension, which is why the English variant of the
    // banner has an entry of its own.
    assets = {{"bg", bg}, {"click", click}, {"banner", Texture("banner", 1, 1)}, {"banner_en", Texture("en", 2, 2)}};
    ASSERT_NE(Add(kDemoPackage, "demo"), nullptr);
    // Registering a package loads nothing; the loader is first asked when an asset is wanted.
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(UiPackage::GetItemAssetByURL("ui://demo/bg"), bg);
    EXPECT_EQ(UiPackage::GetItemAssetByURL("ui://demo/bg"), bg);  // kept: asked once
    EXPECT_EQ(UiPackage::GetItemAssetByURL("ui://demo/click"), click);
    // Three lookups made two requests, because the first answer for "bg" was kept. The type asked
    // for goes with the file: Texture2D for .png, AudioClip for .wav.
    EXPECT_THAT(requests, ElementsAre("bg.png Texture2D", "click.wav AudioClip"));

    EXPECT_EQ(UiPackage::GetItemByURL("ui://demo/banner")->File(), "banner.png");
    // The branch is applied at lookup, so the package that is already registered answers with the
    // other file and need not be added again.
    UiPackage::SetBranch("English");
    EXPECT_EQ(UiPackage::GetItemByURL("ui://demo/banner")->File(), "banner_en.png");
    auto tex = UiPackage::GetItemByURL("ui://demo/banner")->GetTexture();
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->NativeTexture()->Name(), "en");
    // The native texture is only 2 wide; the size in the description is what counts for layout.
    EXPECT_EQ(tex->Width(), 200);  // the item's size
    // A loader without the asset, or with one of another type: none and a warning.
    assets["bg"] = click;
    // The texture for "bg" was kept from its first use, so changing the loader's assets alone
    // would have no effect. Registering the package anew makes it ask again, and now it gets a
    // sound where a texture is wanted.
    UiPackage::RemovePackage("demo");
    ASSERT_NE(Add(kDemoPackage, "demo"), nullptr);
    log.clear();
    EXPECT_EQ(UiPackage::GetItemAssetByURL("ui://demo/bg"), nullptr);
    EXPECT_TRUE(Logged("Warning: UI package \"demo\": no Texture2D for item \"bg\" (file \"bg.png\")"));
    EXPECT_EQ(UiPackage::GetItemAssetByURL("ui://demo/Main"), nullptr);  // components have no asset
}

TEST_F(PackageTest, ComponentsAreBuiltFromTheDescription) {
    assets = {{"bg", Texture("bg", 100, 50)}};
    ASSERT_NE(Add(kDemoPackage, "demo"), nullptr);
    auto main = std::dynamic_pointer_cast<UiComponent>(UiPackage::CreateObject("demo", "Main"));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->Name(), "Main");
    EXPECT_EQ(main->Size(), Vector2(720, 1280));
    EXPECT_EQ(main->ResourceURL(), "ui://demo/Main");
    EXPECT_TRUE(main->Opaque());

    auto text = std::dynamic_pointer_cast<UiTextField>(main->GetChild("n6"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), "Loading");
    EXPECT_EQ(text->XY(), Vector2(10, 10));
    EXPECT_EQ(text->Size(), Vector2(300, 30));  // a size given: the box stands
    EXPECT_EQ(text->AutoSize(), UiAutoSize::None);
    auto item = std::dynamic_pointer_cast<UiComponent>(UiPackage::CreateObject("demo", "Item"));
    EXPECT_EQ(std::static_pointer_cast<UiTextField>(item->GetChild("title"))->AutoSize(), UiAutoSize::Both);
    // A new tree belongs to no stage. Adding its top object is enough to bring the children onto
    // it too, as the text shows below.
    EXPECT_FALSE(main->OnStage());
    root->AddChild(main);
    EXPECT_TRUE(text->OnStage());

    auto ok = std::dynamic_pointer_cast<UiButton>(main->GetChild("ok"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->Title(), "Yes");
    // The button passes its title on to the child named "title", so both have to read the same.
    EXPECT_EQ(ok->GetChild("title")->Text(), "Yes");
    EXPECT_EQ(ok->Size(), Vector2(100, 40));
    EXPECT_NE(ok->GetController("button"), nullptr);

    auto bar = std::dynamic_pointer_cast<UiProgressBar>(main->GetChild("bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetChild("title")->Text(), "37%");
    // The child named "bar" is as wide as the value's share of the full width: 37% of 200 is 74.
    EXPECT_FLOAT_EQ(bar->GetChild("bar")->Width(), 74);

    auto loader = std::dynamic_pointer_cast<UiLoader>(main->GetChild("img"));
    ASSERT_NE(loader, nullptr);
    ASSERT_NE(loader->Texture(), nullptr);
    EXPECT_EQ(loader->Texture()->NativeTexture()->Name(), "bg");
    // The content fills the same 720 x 1280 that Main has, although the texture is only 100 x 50,
    // so the picture is stretched to the loader.
    EXPECT_EQ(loader->ContentRect(), Rect(0, 0, 720, 1280));

    auto list = std::dynamic_pointer_cast<UiList>(main->GetChild("list"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->NumItems(), 3);
    // Items are stacked from y 0 without being placed one by one: the third, at index 2, starts at
    // 60, which makes 30 for each one above it.
    EXPECT_EQ(list->GetChildAt(2)->Y(), 60);

    auto clip = std::dynamic_pointer_cast<UiMovieClip>(main->GetChild("spinner"));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->FrameCount(), 8);
    EXPECT_EQ(clip->XY(), Vector2(5, 5));

    EXPECT_NE(main->GetTransition("t0"), nullptr);
    EXPECT_TRUE(main->GetTransition("blink")->Playing());  // plays by itself
    EXPECT_EQ(main->GetController("c1")->PageCount(), 3);
    // "blink" is still playing here; disposing the component ends its transitions, so that they do
    // not run on.
    main->Dispose();
}

TEST_F(PackageTest, TheBranchPicksVariantsOfObjectsMadeAfterIt) {
    ASSERT_NE(Add(kDemoPackage, "demo"), nullptr);
    auto before = std::dynamic_pointer_cast<UiComponent>(UiPackage::CreateObject("demo", "Main"));
    UiPackage::SetBranch("English");
    auto after = std::dynamic_pointer_cast<UiComponent>(UiPackage::CreateObject("demo", "Main"));
    UiPackage::SetBranch("French");  // no variant: the plain value
    auto other = std::dynamic_pointer_cast<UiComponent>(UiPackage::CreateObject("demo", "Main"));
    // The branch is read while an object is being built. This one keeps its text although the
    // branch has been switched twice since.
    EXPECT_EQ(before->GetChild("n6")->Text(), "Loading");
    EXPECT_EQ(after->GetChild("n6")->Text(), "Loading EN");
    EXPECT_EQ(other->GetChild("n6")->Text(), "Loading");
    EXPECT_EQ(UiPackage::Branch(), "French");
}

TEST_F(PackageTest, ComponentItemsCanBeMadeAsAnotherClass) {
    ASSERT_NE(Add(kDemoPackage, "demo"), nullptr);
    // Differs from its base by type alone, which is all that the casts below need to tell the two
    // apart.
    struct Special : UiComponent {};
    // The function makes only the bare object. Its children are filled in from the description
    // afterwards, which is why the title is there although Special adds nothing itself.
    UiObjectFactory::SetPackageItemExtension("ui://demo/Item", [] { return std::make_shared<Special>(); });
    auto item = UiPackage::CreateObjectFromURL("ui://demo/Item");
    EXPECT_NE(std::dynamic_pointer_cast<Special>(item), nullptr);
    EXPECT_EQ(std::static_pointer_cast<UiComponent>(item)->GetChild("title")->Text(), "item");
    // Null takes the extension out again, and the next object from the same address is of the
    // ordinary class.
    UiObjectFactory::SetPackageItemExtension("ui://demo/Item", nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<Special>(UiPackage::CreateObjectFromURL("ui://demo/Item")), nullptr);
}

}  // namespace
}  // namespace vornel::ui::test
