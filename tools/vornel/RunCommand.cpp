/*
 * Carries out one `vornel run`, from parsed options to exit status. RunCommand loads the key
 * script, applies the configuration, settles the folders and platform, then registers the runtime
 * types and prepares the SDK, and only after that creates the engine. The start scene has to be
 * started before the entrance and resource mode can be overridden, because both overrides look up
 * its components in ComponentRegistry. The frame loop then steps keys, engine and presenters in
 * that order until a limit, a shutdown or a logged exception. Process-wide hooks that point at
 * locals are removed before returning.
 */
#include "tools/vornel/RunCommand.h"

#include <filesystem>
#include <iostream>
#include <optional>

#include "platform/core/FileUtil.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/JavaBridge.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/framework/ComponentRegistry.h"
#include "platform/framework/FrameworkLog.h"
#include "platform/framework/ProcedureComponent.h"
#include "platform/engine/Device.h"
#include "platform/engine/GraphicsSettings.h"
#include "platform/framework/BaseComponent.h"
#include "platform/framework/resource/ResourceComponent.h"
#include "platform/uikit/present/AnswerPolicy.h"
#include "platform/uikit/present/ConsoleLogSink.h"
#include "platform/uikit/present/ImagePresenter.h"
#include "platform/uikit/present/TerminalPresenter.h"
#include "src/app/LogHelper.h"
#include "src/app/RuntimeConfig.h"
#include "src/hotupdate/version/CryptUtility.h"
#include "src/sdk/SimulatedSdkBridge.h"
#include "tools/vornel/Configuration.h"
#include "tools/vornel/InstallLayout.h"
#include "tools/vornel/KeyScript.h"
#include "tools/vornel/RuntimeTypes.h"

namespace vornel::tools {

namespace {

// Resolves against the working folder at the time of the call and folds "." and ".." by text
// alone, without following links. From /w, "a/../b" gives /w/b.
std::string Absolute(const std::string& path) { return std::filesystem::absolute(path).lexically_normal().string(); }

// The bundled demo by default: its packaged form, or its source in editor mode (or when it was not packed).
std::string DefaultContent(const std::string& mode) {
    const InstallLayout& layout = InstallLayout::Current();
    if (mode != "editor" && !layout.demo.empty()) return layout.demo;
    return layout.demoSource;
}

// Without --mode, a folder made by vornel pack runs in package mode; any other keeps its start scene's mode.
std::string EffectiveMode(const std::string& mode, const std::string& content) {
    // An empty result means no override: ApplyResourceMode then leaves the scene's components
    // alone.
    if (!mode.empty()) return mode;
    return FileUtil::IsFile(content + "/version.list") ? "package" : std::string();
}

// Sets content for the caller, which needs it again for EffectiveMode. A false return has already
// printed its reason and may leave some of the paths set.
bool PrepareFolders(const RunOptions& o, std::string& content) {
    content = Absolute(o.content.empty() ? DefaultContent(o.mode) : o.content);
    if (!FileUtil::IsFolder(content)) {
        std::cerr << "vornel run: content folder not found: " << content << "\n";
        return false;
    }
    Application::SetContentPath(content);
    Application::SetResourcesPath(o.resources.empty() ? InstallLayout::Current().resources : Absolute(o.resources));
    if (!o.data.empty()) Application::SetPersistentDataPath(Absolute(o.data));
    // Content, resources, data and workdir are made absolute before current_path below changes
    // what a relative path means. Started in /w, "--content a --workdir b" gives /w/a and /w/b,
    // not /w/b/a.
    const std::string workdir = o.workdir.empty() ? content : Absolute(o.workdir);
    std::error_code ec;
    std::filesystem::current_path(workdir, ec);
    if (ec) {
        std::cerr << "vornel run: cannot enter working folder " << workdir << ": " << ec.message() << "\n";
        return false;
    }
    if (!o.platform.empty()) {
        RuntimePlatform platform{};
        if (!Application::ParsePlatform(o.platform, platform)) {
            std::cerr << "vornel run: unknown platform " << o.platform << "\n";
            return false;
        }
        Application::SetPlatform(platform);
    }
    return true;
}

// The configuration, then the keys and the version it gives the process.
bool ApplyConfiguration(const RunOptions& o) {
    // Has to run before PrepareFolders, so that a relative --config path is still looked up from
    // the folder the command was started in.
    if (!LoadConfiguration("run", o.config, o.settings)) return false;
    const auto& config = game::RuntimeConfig::Current();
    game::CryptUtility::NetMsgPassWord = config.Get(game::RuntimeConfig::NetMsgKey);
    game::CryptUtility::ABPassWord = config.Get(game::RuntimeConfig::ScriptKey);
    Application::SetVersion(config.Get(game::RuntimeConfig::AppVersion));
    return true;
}

// On the mobile platforms the publisher SDK's calls go to the desktop stand-in, which answers like the SDK.
void PrepareSdk() {
    // Reads the platform that PrepareFolders may just have set from --platform, so it must be
    // called after it.
    const RuntimePlatform platform = Application::Platform();
    if (platform == RuntimePlatform::Android || platform == RuntimePlatform::IPhonePlayer)
        game::SimulatedSdkBridge::Install();
}

// Points the start scene's procedure component at another entrance before it starts.
bool OverrideEntrance(const std::string& entrance) {
    auto procedures = fw::ComponentRegistry::Get<fw::ProcedureComponent>();
    if (!procedures) {
        EngineLog::LogError("vornel run: the start scene has no procedure component to take --entrance");
        return false;
    }
    // Short names are expanded here. A name that matches no procedure is not noticed at this
    // point, since other names pass through EntranceTypeName unchanged.
    procedures->SetEntranceProcedureTypeName(EntranceTypeName(entrance));
    return true;
}

// The resource mode of the framework's base and resource components, before they start.
bool ApplyResourceMode(const std::string& mode) {
    if (mode.empty()) return true;
    auto resources = fw::ComponentRegistry::Get<fw::ResourceComponent>();
    if (!resources) {
        EngineLog::LogError("vornel run: the start scene has no resource component to take --mode");
        return false;
    }
    const bool editor = mode == "editor";
    resources->SetEditorResourceMode(editor);
    // Only "package" and "updatable" get this far, because ParseRunOptions admits three words and
    // EffectiveMode adds no others. Editor mode leaves the component's own resource mode as it
    // was.
    if (!editor) resources->SetResourceMode(mode == "package" ? fw::ResourceMode::Package : fw::ResourceMode::Updatable);
    // A scene without a base component is accepted, while a missing resource component fails the
    // run.
    if (auto base = fw::ComponentRegistry::Get<fw::BaseComponent>()) base->SetEditorResourceMode(editor);
    return true;
}

// An empty word, meaning --network was not given, takes the last branch and so counts as wifi.
void ApplyNetwork(const std::string& network) {
    if (network == "none") {
        Device::SetReachability(NetworkReachability::NotReachable);
    } else if (network == "carrier") {
        Device::SetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    } else {
        Device::SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    }
}

}  // namespace

// Returns 2 when options, folders or the start scene fail, and 1 when an exception stopped the
// loop. The early returns come before any log hook is installed, so they have nothing to undo.
int RunCommand(const RunOptions& o) {
    std::optional<KeyScript> keys;
    if (!o.keys.empty()) {
        try {
            // Loaded first, while a relative path still refers to the folder the command was
            // started in.
            keys = KeyScript::Load(Absolute(o.keys));
        } catch (const KeyScriptError& e) {
            std::cerr << "vornel run: " << e.what() << "\n";
            return 2;
        }
    }
    std::string content;
    if (!ApplyConfiguration(o) || !PrepareFolders(o, content)) return 2;
    RegisterRuntimeTypes();
    PrepareSdk();

    game::LogHelper logHelper;
    fw::FrameworkLog::SetLogHelper(&logHelper);
    bool failed = false;
    // The callback holds a reference to the local failed, so it must be unsubscribed before this
    // function returns.
    auto watch = EngineLog::Subscribe([&failed](const std::string&, const std::string&, LogType type) {
        if (type == LogType::Exception) failed = true;
    });

    int status = 0;
    std::int64_t frames = 0;
    {
        Engine engine;
        // ParseResolution sets width and height together, so a positive width means the height is
        // valid too.
        if (o.width > 0) Screen::SetResolution(o.width, o.height);
        if (const std::string id = game::RuntimeConfig::Current().Get(game::RuntimeConfig::DeviceId); !id.empty())
            Device::SetUniqueIdentifier(id);
        // What the UI shows goes to the console (log lines above it) and, when asked, into PNG images.
        ui::TerminalPresenter::Options screen;
        // A word that yields no policy leaves the presenter's default policy in place.
        if (auto policy = ui::AnswerPolicy::FromWord(o.answer)) screen.policy = *policy;
        ui::TerminalPresenter presenter(screen);
        ui::ConsoleLogSink logSink(presenter, o.quiet);
        std::optional<ui::ImagePresenter> images;
        if (!o.screenshotDir.empty()) {
            ui::ImagePresenter::Options shots;
            shots.folder = Absolute(o.screenshotDir);
            shots.every = o.screenshotEvery;
            images.emplace(shots);
        }
        ApplyNetwork(o.network);
        if (!engine.Start(o.startScene)) {
            status = 2;
        } else if ((!o.entrance.empty() && !OverrideEntrance(o.entrance)) || !ApplyResourceMode(EffectiveMode(o.mode, content))) {
            status = 2;
        } else {
            if (o.fps) GraphicsSettings::SetTargetFrameRate(*o.fps);
            // With --frames 2 the body runs for frames 0 and 1, and a negative limit never ends
            // the loop. An exception does not cut its frame short here: the frame is counted and
            // drawn, then the next test stops the loop.
            while ((o.frames < 0 || frames < o.frames) && !engine.IsShutDown() && !failed) {
                // Key scripts count frames from 1, so the first pass hands over 0 + 1. Stepping
                // before the engine puts the input in place for that same frame.
                if (keys) keys->Step(frames + 1);
                if (o.dt) {
                    engine.Step(*o.dt);
                } else {
                    engine.RunRealTime(1);
                }
                ++frames;
                presenter.Frame();
                if (images) images->Frame();
            }
            if (failed) {
                status = 1;
            } else if (!o.quiet) {
                EngineLog::Log("vornel run: ran " + std::to_string(frames) + " frames");
            }
        }
        // Also reached after a failed start or override. Quitting inside this block keeps the
        // presenter, log sink and images alive during shutdown, as they are destroyed at its
        // closing brace.
        if (!engine.IsShutDown()) engine.Quit();
    }
    if (failed) std::cerr << "vornel run: stopped after frame " << frames << " on an error\n";
    EngineLog::Unsubscribe(watch);
    // logHelper lives on this function's stack, so the framework must drop its pointer before the
    // return.
    fw::FrameworkLog::SetLogHelper(static_cast<fw::ILogHelper*>(nullptr));
    EngineLog::RestoreDefaultSink();
    JavaBridge::SetCurrent(nullptr);
    return status;
}

}  // namespace vornel::tools
