// Shows a loading screen with a Yes/No box on the console and waits for a key, logging as a run does.
// Used by the terminal presenter's test, which runs it inside tmux. Ends after 30 s, or 5 s after the answer.
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Screen.h"
#include "platform/uikit/UiButton.h"
#include "platform/uikit/UiRoot.h"
#include "platform/uikit/UiTextField.h"
#include "platform/uikit/present/ConsoleLogSink.h"
#include "platform/uikit/present/ScreenDescribers.h"
#include "platform/uikit/present/TerminalPresenter.h"

using namespace vornel;
using namespace vornel::ui;

// Builds the box from real UI objects, registers a describer that reads them, then alternates
// engine steps and presenter frames. The click handler changes the panel and the flag; the
// describer and the loop pick that up.
int main() {
    Engine engine;
    Screen::SetResolution(720, 1280);
    auto root = UiRoot::Instance();
    root->SetContentScaleFactor(360, 640);

    auto panel = std::make_shared<UiComponent>("box");
    panel->SetPosition(30, 200);
    panel->SetSize(300, 200);
    auto text = std::make_shared<UiTextField>("text");
    text->SetText("A new version is ready. Update now?");
    panel->AddChild(text);
    std::shared_ptr<UiButton> buttons[2];
    const char* captions[2] = {"Yes", "No"};
    bool answered = false;
    for (int i = 0; i < 2; ++i) {
        buttons[i] = std::make_shared<UiButton>(captions[i]);
        buttons[i]->SetTitle(captions[i]);
        buttons[i]->SetOpaque(true);
        // Yes starts at x 20 and No at 20 + 140 = 160. At 120 wide they leave 20 between them and
        // 20 to the panel's right edge.
        buttons[i]->SetPosition(20.0f + 140.0f * static_cast<float>(i), 140);
        buttons[i]->SetSize(120, 40);
        const std::string caption = captions[i];
        // The caption is copied because the handler runs after its loop pass has ended; panel and
        // answered are shared with the rest of main.
        buttons[i]->SetOnlyClickListener([&panel, &answered, caption] {
            EngineLog::Log("driver: clicked " + caption);
            panel->SetVisible(false);
            answered = true;
        });
        panel->AddChild(buttons[i]);
    }
    root->AddChild(panel);

    // Captures by reference, so each call describes the panel and text as they are at that moment.
    ScreenDescribers::Add([&](ScreenModel& m) {
        m.title = "Checking for updates";
        m.progress = ScreenProgress{37, 100, "37%"};
        m.SetLine("version", "v1.2.3");
        // Once a click has hidden the panel, the model gets no box, while the title, progress and
        // version remain.
        if (panel->Visible()) {
            m.box = ScreenBox{text->Text(),
                              {{"Yes", AnswerWord::Yes, 0, Ref<UiObject>(buttons[0])},
                               {"No", AnswerWord::No, 0, Ref<UiObject>(buttons[1])}}};
        }
        return true;
    });

    TerminalPresenter presenter;
    // The sink is built on the presenter, so it is declared after it and destroyed before it.
    ConsoleLogSink sink(presenter);
    EngineLog::Log(std::string("driver: started (") + (presenter.IsInteractive() ? "keys" : "no keys") + ")");
    const auto start = std::chrono::steady_clock::now();
    auto answeredAt = start;
    for (int frame = 1;; ++frame) {
        engine.Step(0.02f);
        presenter.Frame();
        if (frame == 5 || frame == 10) EngineLog::Log("driver: log line at frame " + std::to_string(frame));
        const auto now = std::chrono::steady_clock::now();
        // Until the answer, answeredAt follows now and the 5 s limit cannot trigger. After the
        // click it stands still, so an answer at 3 s ends the loop shortly after 8 s.
        if (!answered) answeredAt = now;
        if (now - start > std::chrono::seconds(30) || now - answeredAt > std::chrono::seconds(5)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EngineLog::Log("driver: done");
    return 0;
}
