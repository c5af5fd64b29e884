#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Screen.h"
#include "platform/uikit/UiButton.h"
#include "platform/uikit/UiComponent.h"
#include "platform/uikit/UiRoot.h"
#include "platform/uikit/UiTextField.h"
#include "platform/uikit/present/ScreenDescribers.h"

namespace vornel::ui::test {

struct LogLine {
    LogType type;
    std::string text;
};

// A message box made by hand as a form's package would place it: a panel with a text and its buttons, in a
// screen of 720 x 1280 pixels whose root is laid out for 360 x 640 (content scale 2).
struct TestBox {
    std::shared_ptr<UiComponent> panel;
    std::shared_ptr<UiTextField> text;
    std::vector<std::shared_ptr<UiButton>> buttons;
    std::vector<std::string> answers;  // the answer word of each button
    std::vector<std::string> clicks;   // the captions of the buttons whose click listener ran, in order
    std::uint64_t serial = 0;

    bool Shown() const { return panel->Visible(); }
    void Show(std::uint64_t newSerial = 0) {
        panel->SetVisible(true);
        serial = newSerial;
    }
};

class PresentTest : public ::testing::Test {
protected:
    void SetUp() override {
        logs.clear();
        EngineLog::SetSink([this](const std::string& m, const std::string&, LogType t) { logs.push_back({t, m}); });
        engine = std::make_unique<Engine>();
        Screen::SetResolution(720, 1280);
        UiRoot::Reset();
        UiRoot::Instance()->SetContentScaleFactor(360, 640);
        ScreenDescribers::Clear();
    }

    void TearDown() override {
        ScreenDescribers::Clear();
        UiRoot::Reset();
        engine.reset();
        EngineLog::RestoreDefaultSink();
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }

    // A fresh temporary folder, removed after the test.
    const std::string& TempFolder() {
        if (folder.empty()) {
            char pattern[] = "/tmp/vornel-present-XXXXXX";
            if (mkdtemp(pattern)) folder = pattern;
        }
        return folder;
    }

    // A box with one button per (caption, answer word); a click hides the box and records the caption.
    std::shared_ptr<TestBox> MakeBox(const std::string& text,
                                     const std::vector<std::pair<std::string, std::string>>& buttons) {
        auto box = std::make_shared<TestBox>();
        box->panel = std::make_shared<UiComponent>("box");
        box->panel->SetPosition(30, 200);
        box->panel->SetSize(300, 200);
        box->text = std::make_shared<UiTextField>("text");
        box->text->SetAutoSize(UiAutoSize::None);
        box->text->SetPosition(10, 10);
        box->text->SetSize(280, 100);
        box->text->SetFontSize(20);
        box->text->SetText(text);
        box->panel->AddChild(box->text);
        const float width = 280.0f / static_cast<float>(buttons.size());
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            auto b = std::make_shared<UiButton>("button" + std::to_string(i));
            b->SetTitle(buttons[i].first);
            b->SetOpaque(true);  // as package buttons are: the whole button takes the touch
            b->SetPosition(10 + width * static_cast<float>(i), 140);
            b->SetSize(width - 10, 40);
            std::weak_ptr<TestBox> weak = box;
            const std::string caption = buttons[i].first;
            b->SetOnlyClickListener([weak, caption] {
                auto locked = weak.lock();
                if (!locked) return;
                locked->clicks.push_back(caption);
                locked->panel->SetVisible(false);
            });
            box->panel->AddChild(b);
            box->buttons.push_back(b);
            box->answers.push_back(buttons[i].second);
        }
        UiRoot::Instance()->AddChild(box->panel);
        return box;
    }

    // Describes the box as a screen's own describer does: its text and buttons with their answer words.
    void Describe(const std::shared_ptr<TestBox>& box, const std::string& title = {}) {
        std::weak_ptr<TestBox> weak = box;
        ScreenDescribers::Add([weak, title](ScreenModel& m) {
            auto b = weak.lock();
            if (!b) return false;
            if (!title.empty()) m.title = title;
            if (!b->Shown()) return true;
            ScreenBox sb;
            sb.text = b->text->Text();
            sb.serial = b->serial;
            for (std::size_t i = 0; i < b->buttons.size(); ++i)
                sb.buttons.push_back({b->buttons[i]->Title(), b->answers[i], 0, Ref<UiObject>(b->buttons[i])});
            m.box = sb;
            return true;
        });
    }

    std::vector<std::string> Logs(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& l : logs)
            if (l.text.rfind(prefix, 0) == 0) out.push_back(l.text);
        return out;
    }

    std::unique_ptr<Engine> engine;
    std::vector<LogLine> logs;
    std::string folder;
};

}  // namespace vornel::ui::test
