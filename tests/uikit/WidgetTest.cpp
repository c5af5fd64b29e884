/*
 * Checks the ready-made widgets: progress bars, buttons and labels, text fields, loaders, pooled
 * lists and windows. Skinned widgets are created from the demo package, others directly in code.
 * Values set on a widget are often read back from the child that displays them, which shows that
 * the skin was updated too. Loaders and windows are also subclassed to watch their hooks being
 * called.
 */
#include <gmock/gmock.h>

#include "platform/uikit/UiButton.h"
#include "platform/uikit/UiList.h"
#include "platform/uikit/UiLoader.h"
#include "platform/uikit/UiObjectPool.h"
#include "platform/uikit/UiPackageItem.h"
#include "platform/uikit/UiProgressBar.h"
#include "platform/uikit/UiTextField.h"
#include "platform/uikit/UiTexture.h"
#include "platform/uikit/UiWindow.h"
#include "tests/uikit/UiKitTestSupport.h"

namespace vornel::ui::test {
namespace {

// Adds nothing to the fixture; the class gives these tests a suite name of their own.
class WidgetTest : public UiKitTest {};

TEST_F(WidgetTest, AProgressBarsTitleFollowsItsTitleType) {
    struct Case {
        ProgressTitleType type;
        double value, max;
        const char* title;
    };
    // Percentages are cut to whole numbers and capped at 100, so 250 of 100 still reads 100%. In
    // binary floating point 0.57 * 100 comes out just below 57, so plain truncation would show
    // 56%. Whole numbers are written without decimals or exponent, even with eleven digits.
    const Case cases[] = {
        {ProgressTitleType::Percent, 37, 100, "37%"},
        {ProgressTitleType::Percent, 1, 3, "33%"},     // rounded down
        {ProgressTitleType::Percent, 0.57, 1, "57%"},  // not 56 by a rounding error
        {ProgressTitleType::Percent, 250, 100, "100%"},
        {ProgressTitleType::Percent, 5, 0, "0%"},  // no maximum: no share
        {ProgressTitleType::ValueAndMax, 37, 100, "37/100"},
        {ProgressTitleType::ValueAndMax, 1.5, 4, "1.5/4"},
        {ProgressTitleType::Value, 12345678901.0, 1, "12345678901"},
        {ProgressTitleType::Max, 3, 2048, "2048"},
    };
    ASSERT_NE(Add(kDemoPackage, "demo"), nullptr);
    auto bar = std::dynamic_pointer_cast<UiProgressBar>(UiPackage::CreateObject("demo", "Bar"));
    ASSERT_NE(bar, nullptr);
    for (const auto& c : cases) {
        bar->SetTitleType(c.type);
        // The new value meets the maximum of the previous row until SetMax runs. In the first
        // ValueAndMax row 37 is set while the maximum is still 0, and the title must still become
        // "37/100". The value therefore has to be stored as given, not cut to the maximum.
        bar->SetValue(c.value);
        bar->SetMax(c.max);
        EXPECT_EQ(bar->Title(), c.title) << c.value << "/" << c.max;
        EXPECT_EQ(bar->GetChild("title")->Text(), c.title);
    }
    bar->SetTitleType(ProgressTitleType::Percent);
    bar->SetMax(200);
    bar->SetValue(50);
    // The skin's bar is 200 wide when full, so 50 / 200 * 200 gives 50.
    EXPECT_FLOAT_EQ(bar->GetChild("bar")->Width(), 50);  // a quarter of 200
}

TEST_F(WidgetTest, LabelsAndButtonsShowTheirTitleInTheirTitleChild) {
    ASSERT_NE(Add(kDemoPackage, "demo"), nullptr);
    auto button = std::dynamic_pointer_cast<UiButton>(UiPackage::CreateObject("demo", "Btn"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Title(), "OK");  // the skin's text
    button->SetText("Cancel");
    EXPECT_EQ(button->GetChild("title")->Text(), "Cancel");
    button->SetTitleColor(Color::red);
    // The colour is set on the button but read from the text field behind its title, so the setter
    // has to pass it on.
    EXPECT_EQ(button->GetTextField()->TextColor(), Color::red);
    EXPECT_EQ(button->TitleFontSize(), 20);
    // Without a skin the values are kept.
    UiLabel bare;
    bare.SetTitle("t");
    bare.SetTitleFontSize(30);
    EXPECT_EQ(bare.Text(), "t");
    EXPECT_EQ(bare.TitleFontSize(), 30);
}

TEST_F(WidgetTest, TextFieldsStripMarkupAndSizeThemselvesToTheirText) {
    auto text = std::make_shared<UiTextField>("t");
    text->SetFontSize(20);
    text->SetText("[color=#ff0000]ab[/color][b]c[/b] [x]");
    // Markup is off until it is enabled, so the tags count as ordinary text.
    EXPECT_EQ(text->DisplayText(), "[color=#ff0000]ab[/color][b]c[/b] [x]");
    text->SetUbbEnabled(true);
    EXPECT_EQ(text->DisplayText(), "abc [x]");  // an unknown tag stays
    // At font size 20 each of these characters is 10 wide: 7 * 10 = 70.
    EXPECT_FLOAT_EQ(text->Width(), 70);  // seven half-em characters
    EXPECT_FLOAT_EQ(text->Height(), 20);
    text->SetText("中文\nab");
    // The widest line decides. Two full-width characters take 2 * 20 = 40, while "ab" takes 20.
    EXPECT_FLOAT_EQ(text->Width(), 40);
    // 2 * 20 for the lines plus one spacing of 3.
    EXPECT_FLOAT_EQ(text->Height(), 43);  // two lines and the line spacing
    text->SetAutoSize(UiAutoSize::None);
    text->SetText("a much longer text");
    // Without auto size the width stays at 40, although the new text would need 180.
    EXPECT_FLOAT_EQ(text->Width(), 40);
    // The width is now fixed and the text wraps: 18 characters of 10 make 180, and 180 / 40 = 4.5
    // needs five lines with four spacings between them. Changing the mode measures again without a
    // new SetText.
    text->SetAutoSize(UiAutoSize::Height);
    EXPECT_FLOAT_EQ(text->Height(), 20 * 5 + 3 * 4);  // 180 wide in 40: five lines
    EXPECT_EQ(text->EffectiveFont(), "");
    // The default also reaches fields that already exist, but a font set on the field itself takes
    // precedence.
    UiRoot::SetDefaultFont("SOURCEHANSANSCN-MEDIUM");
    EXPECT_EQ(text->EffectiveFont(), "SOURCEHANSANSCN-MEDIUM");
    text->SetFont("Other");
    EXPECT_EQ(text->EffectiveFont(), "Other");
    // This is a copy, so the changes take effect when SetTextFormat hands it back. The outline
    // width then shows up as the stroke.
    UiTextFormat format = text->TextFormat();
    format.outline = 0.2f;
    format.outlineColor = Color(0.05f, 0.05f, 0.48f);
    text->SetTextFormat(format);
    EXPECT_FLOAT_EQ(text->Stroke(), 0.2f);
}

// A loader kind of its own: addresses starting with "tex" show a texture set beforehand.
class TextureLoader : public UiLoader {
public:
    // Null makes the next external load fail. Assigning it does not start a load; that takes a new
    // address or Reload.
    std::shared_ptr<Texture2D> texture2D;
    std::vector<std::string> freed;

protected:
    void LoadExternal() override {
        // Searching backwards from position 0 can match at the very start and nowhere else, so
        // this is a prefix test. Other addresses go to the base class.
        if (Url().rfind("tex", 0) != 0) return UiLoader::LoadExternal();
        if (texture2D) {
            OnExternalLoadSuccess(std::make_shared<UiTexture>(texture2D));
        } else {
            OnExternalLoadFailed();
        }
    }
    // Records the texture's name, so a test can see which external textures were handed back and
    // in what order.
    void FreeExternal(const std::shared_ptr<UiTexture>& t) override { freed.push_back(t->NativeTexture()->Name()); }
};

TEST_F(WidgetTest, LoadersShowPackageImagesComponentsAndExternalContent) {
    assets = {{"bg", Texture("bg", 100, 50)}};
    ASSERT_NE(Add(kDemoPackage, "demo"), nullptr);
    auto loader = std::make_shared<UiLoader>("l");
    loader->SetSize(200, 200);
    loader->SetFill(LoaderFillType::Scale);
    loader->SetAlign(UiAlign::Center);
    loader->SetVerticalAlign(UiVerticalAlign::Middle);
    loader->SetUrl("ui://demo/bg");
    ASSERT_NE(loader->Texture(), nullptr);
    // Scale fits the whole image: the smaller of 200 / 100 and 200 / 50 is 2, giving 200 x 100.
    // The 100 units left over in height are split evenly, so y is 50.
    EXPECT_EQ(loader->ContentRect(), Rect(0, 50, 200, 100));
    loader->SetFill(LoaderFillType::ScaleNoBorder);
    // ScaleNoBorder takes the larger factor, 4, and gives 400 x 200. The width overflows by 200,
    // half on each side, so x is -100.
    EXPECT_EQ(loader->ContentRect(), Rect(-100, 0, 400, 200));
    loader->SetUrl("ui://demo/Item");
    // A component address replaces the image, so the texture has to be gone once the component is
    // shown.
    EXPECT_EQ(loader->Texture(), nullptr);
    ASSERT_NE(loader->Component(), nullptr);
    EXPECT_EQ(loader->Component()->GetChild("title")->Text(), "item");
    log.clear();
    loader->SetUrl("ui://demo/none");
    EXPECT_TRUE(loader->LoadFailed());
    // A failed load also removes what was shown before, here the component from the previous
    // address.
    EXPECT_EQ(loader->Component(), nullptr);
    EXPECT_TRUE(LoggedContaining("\"ui://demo/none\""));
    loader->SetUrl("https://example.invalid/a.png");  // the base cannot load it
    EXPECT_TRUE(loader->LoadFailed());
    // Clearing the address asks for nothing, so the earlier failure no longer counts.
    loader->SetUrl("");
    EXPECT_FALSE(loader->LoadFailed());

    auto tex = std::make_shared<TextureLoader>();
    tex->SetUrl("tex");
    EXPECT_TRUE(tex->LoadFailed());  // no texture yet
    tex->texture2D = Texture("made", 64, 32);
    // The address has not changed, so the load must be repeated explicitly to pick up the new
    // texture.
    tex->Reload();
    EXPECT_FALSE(tex->LoadFailed());
    EXPECT_EQ(tex->Texture()->NativeTexture()->Name(), "made");
    tex->SetAutoSize(true);
    EXPECT_EQ(tex->Size(), Vector2(64, 32));
    tex->SetUrl("ui://demo/bg");
    // Leaving the external address hands "made" back through FreeExternal. The image from the
    // package does not pass through that hook.
    EXPECT_EQ(tex->freed, (std::vector<std::string>{"made"}));
}

TEST_F(WidgetTest, PackagesMakeTheirLoadersThroughTheFactory) {
    assets = {{"bg", Texture("bg", 100, 50)}};
    ASSERT_NE(Add(kDemoPackage, "demo"), nullptr);
    // Must be set before Main is created, because its loader child is made during CreateObject.
    UiObjectFactory::SetLoaderCreator([] { return std::make_shared<TextureLoader>(); });
    auto main = std::dynamic_pointer_cast<UiComponent>(UiPackage::CreateObject("demo", "Main"));
    auto loader = std::dynamic_pointer_cast<TextureLoader>(main->GetChild("img"));
    ASSERT_NE(loader, nullptr);
    EXPECT_NE(loader->Texture(), nullptr);  // a "ui://" address loads the default way
    // Null brings back the toolkit's own loader kind.
    UiObjectFactory::SetLoaderCreator(nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<TextureLoader>(UiObjectFactory::NewLoader()), nullptr);
}

TEST_F(WidgetTest, ListItemsComeFromAndGoBackToThePool) {
    ASSERT_NE(Add(kDemoPackage, "demo"), nullptr);
    auto list = std::make_shared<UiList>("list");
    list->SetDefaultItem("ui://demo/Item");
    list->SetLineGap(5);
    auto first = list->AddItemFromPool();
    auto second = list->AddItemFromPool();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(second->Y(), 35);  // 30 high and a gap of 5
    list->RemoveChildrenToPool();
    EXPECT_EQ(list->NumItems(), 0);
    EXPECT_EQ(list->ItemPool()->Count(), 2);
    // Reused, last returned first.
    EXPECT_EQ(list->GetFromPool(), second);
    EXPECT_EQ(list->AddItemFromPoolAt(0), first);
    EXPECT_EQ(list->ItemPool()->Count(), 0);
    // numItems fills from the pool and renders every item.
    std::vector<int> rendered;
    list->SetItemRenderer([&](int i, const std::shared_ptr<UiObject>& item) {
        rendered.push_back(i);
        item->SetText("row " + std::to_string(i));
    });
    list->ReturnToPool(second);
    // The list holds first and the pool holds second. The count of 3 keeps first at index 0, takes
    // second for index 1 and needs a new item for index 2. The renderer runs for the item that was
    // already there as well.
    list->SetNumItems(3);
    EXPECT_EQ(rendered, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(list->GetChildAt(1), second);
    list->SetNumItems(1);
    // The two surplus items are pooled, not disposed, which leaves one in the list.
    EXPECT_EQ(list->ItemPool()->Count(), 2);
    // Objects made by code are not pooled; an address that names nothing gives none.
    EXPECT_FALSE(list->ItemPool()->ReturnObject(std::make_shared<UiObject>()));
    EXPECT_EQ(list->AddItemFromPool("ui://demo/nothing"), nullptr);
    list->Dispose();
    EXPECT_TRUE(second->IsDisposed());  // pooled items go with the list
}

TEST_F(WidgetTest, WindowsShowOnTheRootAndTheirCloseButtonHidesThem) {
    auto pane = std::make_shared<UiComponent>("pane");
    pane->SetSize(300, 200);
    // The window finds its close button in the content pane by this name.
    auto close = std::make_shared<UiButton>("closeButton");
    close->SetSize(20, 20);
    pane->AddChild(close);
    // Counts the calls of the two hooks, so that repeated ones are noticed.
    struct Counting : UiWindow {
        int shown = 0, hidden = 0;
        void OnShown() override { ++shown; }
        void OnHide() override { ++hidden; }
    };
    auto window = std::make_shared<Counting>();
    window->SetContentPane(pane);
    window->SetModal(true);
    // The window takes its size from the content pane.
    EXPECT_EQ(window->Size(), Vector2(300, 200));
    root->AddChild(std::make_shared<UiObject>("other"));
    window->Show();
    // Showing a visible window again must not run OnShown a second time; the count below stays at
    // 1.
    window->Show();
    EXPECT_TRUE(window->IsShowing());
    // The window is the last child, above "other", which was added before it was shown.
    EXPECT_EQ(root->GetChildAt(root->NumChildren() - 1), window);
    EXPECT_TRUE(root->HasModalWindow());
    // The point lies inside the 20 x 20 button at the pane's origin. Click steps a frame after
    // press and release, so the window has handled both when it returns.
    Click({5, 5});
    EXPECT_FALSE(window->IsShowing());
    EXPECT_EQ(window->shown, 1);
    EXPECT_EQ(window->hidden, 1);
    EXPECT_FALSE(root->HasModalWindow());
}

}  // namespace
}  // namespace vornel::ui::test
