/*
 * Gives update tests a resource component that downloads from a local patch server, together with
 * helpers that turn its callbacks into plain return values. A typical test calls Package for the
 * shipped content and Publish for the served patch, then UpdateList with the values Publish
 * returned, then Check, Update and LoadText. The helpers start an operation and step engine frames
 * through StepFor until its callback has run. Events and the update's callback write to one shared
 * log, so their relative order can be compared.
 */
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/TextAsset.h"
#include "platform/framework/EventComponent.h"
#include "platform/framework/download/DownloadComponent.h"
#include "platform/framework/download/DownloadTypes.h"
#include "platform/framework/resource/PatchLayout.h"
#include "platform/framework/resource/ResourceUpdateAllCompleteEventArgs.h"
#include "platform/framework/resource/ResourceUpdateChangedEventArgs.h"
#include "platform/framework/resource/ResourceUpdateFailureEventArgs.h"
#include "platform/framework/resource/ResourceUpdateStartEventArgs.h"
#include "platform/framework/resource/ResourceUpdateSuccessEventArgs.h"
#include "platform/framework/resource/VerifiedRecord.h"
#include "tests/resource/PatchServer.h"
#include "tests/resource/ResourceFixture.h"

namespace vornel::fw::test {

using Files = std::map<std::string, std::string>;

// What one resource-update event said, as text: "start <name> <retry> <current>/<zip>", "changed <name>",
// "success <name> <length> <zip>", "failure <name> <retry>/<total>", "complete <result>"; the update's
// callback adds "callback <result>".
struct UpdateLog {
    std::vector<std::string> lines;

    // The space added to the kind makes it match a whole first word: "start" drops "start a 0 0/5"
    // but would keep a line beginning with "started".
    std::vector<std::string> Without(const std::string& kind) const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.rfind(kind + " ", 0) != 0) out.push_back(l);
        return out;
    }
    // Matches a bare prefix with no space added, so "success a" also counts "success ab 1 1". End
    // the prefix with a space to count one exact name.
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const auto& l : lines)
            if (l.rfind(prefix, 0) == 0) ++n;
        return n;
    }
};

struct CheckOutcome {
    // The numbers start at -1, so a check that never reported cannot be mistaken for one that
    // found nothing to remove or download.
    bool needUpdate = false;
    std::int32_t removed = -1;
    std::int32_t count = -1;
    std::int64_t length = -1;
    std::int64_t zipLength = -1;
};

// A resource manager in Updatable mode beside an event component and a download manager (no retries of its
// own, a short timeout), a resource server on loopback serving the folder "server", and the update events
// recorded. Packaged content lives in "content" (the read-only root), downloads in persistent data + "/Resources".
class UpdateFixture : public ResourceFixture {
protected:
    // The base set-up comes first because root, folder and resource come from it. The server must
    // exist before UseUpdatable, which reads its prefix.
    void SetUp() override {
        ResourceFixture::SetUp();
        RegisterDownloadTypes();
        events = root->AddComponent<EventComponent>();
        downloads = root->AddComponent<DownloadComponent>();
        // With no retries in the download manager, the retry counts in the log come from the
        // resource update alone, which is allowed one by UseUpdatable.
        downloads->SetRetries(0);
        downloads->SetTimeout(5.0f);
        serverFolder = folder.File("server");
        server = std::make_unique<PatchServer>(serverFolder);
        readWrite = resource->ReadWritePath();
        UseUpdatable(*resource);
        // Each handler holds its own copy of this lambda, but all copies point to the fixture and
        // append to the same log.
        auto record = [this](const std::string& line) { log.lines.push_back(line); };
        events->Subscribe(ResourceUpdateStartEventArgs::EventId(), [record](auto, std::shared_ptr<GameEventArgs> e) {
            // The cast is unchecked; it is valid because the handler is subscribed under this
            // event type's own id. The other handlers rely on the same pairing.
            auto& r = static_cast<ResourceUpdateStartEventArgs&>(*e);
            record("start " + r.Name + " " + std::to_string(r.RetryCount) + " " + std::to_string(r.CurrentLength) +
                   "/" + std::to_string(r.ZipLength));
        });
        events->Subscribe(ResourceUpdateChangedEventArgs::EventId(), [record](auto, std::shared_ptr<GameEventArgs> e) {
            record("changed " + static_cast<ResourceUpdateChangedEventArgs&>(*e).Name);
        });
        events->Subscribe(ResourceUpdateSuccessEventArgs::EventId(), [record](auto, std::shared_ptr<GameEventArgs> e) {
            auto& r = static_cast<ResourceUpdateSuccessEventArgs&>(*e);
            record("success " + r.Name + " " + std::to_string(r.Length) + " " + std::to_string(r.ZipLength));
        });
        events->Subscribe(ResourceUpdateFailureEventArgs::EventId(), [this, record](auto,
                                                                                    std::shared_ptr<GameEventArgs> e) {
            auto& r = static_cast<ResourceUpdateFailureEventArgs&>(*e);
            record("failure " + r.Name + " " + std::to_string(r.RetryCount) + "/" + std::to_string(r.TotalRetryCount));
            // Error texts are kept out of the log, so comparisons of log lines do not depend on
            // their wording.
            failureMessages.push_back(r.ErrorMessage);
        });
        events->Subscribe(ResourceUpdateAllCompleteEventArgs::EventId(),
                          [record](auto, std::shared_ptr<GameEventArgs> e) {
                              record(std::string("complete ") +
                                     (static_cast<ResourceUpdateAllCompleteEventArgs&>(*e).Result ? "true" : "false"));
                          });
    }

    // Takes the component as a parameter so that a test can give a second one the same settings
    // and server. Editor mode is switched off first, as content would otherwise be read from the
    // content folder.
    void UseUpdatable(ResourceComponent& r) {
        r.SetEditorResourceMode(false);
        r.SetResourceMode(ResourceMode::Updatable);
        r.SetUpdatePrefixUri(server->Prefix());
        r.SetUpdateRetryCount(1);
    }

    // Steps frames until the condition holds; false after 10 s.
    bool StepFor(const std::function<bool()>& condition) {
        // The limit is measured in real time, not in engine time. Each pass advances the engine by
        // 0.02 s but sleeps only about 1 ms, so engine time can run well ahead of the clock.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The condition is tested before the first step, so one that already holds returns true
        // without running a frame.
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine->Step(0.02f);
            // Gives up the processor between frames so that work outside this thread can make
            // progress instead of competing with a busy loop.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Packaged content: the files and their version list at the read-only root.
    void Package(const Files& files, std::int32_t patch = 7) {
        std::vector<std::string> names;
        for (const auto& [name, text] : files) {
            Write(name, text);
            names.push_back(name);
        }
        Pack(names, patch);
    }

    // A patch folder for the files, written by the patch writer into the served folder.
    PatchLayout::Patch Publish(const Files& files, std::int32_t patch) {
        // Each call gets a fresh source folder, "patch-source-1", then "patch-source-2", so files
        // of an earlier patch cannot slip into a later one. The served folder stays the same, so
        // successive patches land side by side.
        const std::string source = folder.File("patch-source-" + std::to_string(++published_));
        std::vector<std::string> names;
        for (const auto& [name, text] : files) {
            // A non-fatal check is needed here: the fatal ASSERT macros return without a value and
            // do not compile in a function that returns a patch.
            EXPECT_TRUE(FileUtil::WriteAllText(FileUtil::Join(source, name), text));
            names.push_back(name);
        }
        return PatchLayout::Write(source, names, patch, serverFolder);
    }

    // Serves another list (for lists whose entries do not describe the served files), returning its values.
    PatchLayout::Patch PublishList(const VersionList& list) { return PatchLayout::WriteList(list, serverFolder); }

    // On success the path and uri are filled and the error stays empty; on failure the uri and
    // error are filled and the path stays empty.
    struct ListOutcome {
        bool success = false;
        std::string path;
        std::string uri;
        std::string error;
    };
    ListOutcome UpdateList(const PatchLayout::Patch& p, ResourceComponent* r = nullptr) {
        // Without an argument the helper acts on the fixture's own component; Check, Update and
        // LoadText follow the same rule.
        r = r ? r : resource.get();
        std::optional<ListOutcome> outcome;
        r->UpdateVersionList(
            p.VersionListLength, p.VersionListHashCode, p.VersionListZipLength, p.VersionListZipHashCode,
            [&](const std::string& path, const std::string& uri) {
                outcome = ListOutcome{true, path, uri, {}};
            },
            [&](const std::string& uri, const std::string& error) {
                outcome = ListOutcome{false, {}, uri, error};
            });
        // On a timeout the test is marked as failed but goes on, and the caller receives a default
        // outcome, which reads as a failure with empty texts.
        EXPECT_TRUE(StepFor([&] { return outcome.has_value(); })) << "the version list update never completed";
        return outcome.value_or(ListOutcome{});
    }

    CheckOutcome Check(ResourceComponent* r = nullptr) {
        r = r ? r : resource.get();
        std::optional<CheckOutcome> outcome;
        r->CheckResources(
            [&](bool need, std::int32_t removed, std::int32_t count, std::int64_t length, std::int64_t zip) {
                outcome = CheckOutcome{need, removed, count, length, zip};
            });
        // The callback has to arrive in a later frame, never from within CheckResources. This must
        // be tested before StepFor runs the first frame.
        EXPECT_FALSE(outcome.has_value()) << "the check completed inside the call";
        EXPECT_TRUE(StepFor([&] { return outcome.has_value(); })) << "the resource check never completed";
        return outcome.value_or(CheckOutcome{});
    }

    // Runs an update to its end; nullopt when it never completed.
    std::optional<bool> Update(ResourceComponent* r = nullptr) {
        r = r ? r : resource.get();
        std::optional<bool> result;
        r->UpdateResources([&](bool all) {
            result = all;
            // Goes into the same log as the events, so a test can tell whether the "complete"
            // event came before or after the callback.
            log.lines.push_back(std::string("callback ") + (all ? "true" : "false"));
        });
        EXPECT_FALSE(result.has_value()) << "the update completed inside the call";
        EXPECT_TRUE(StepFor([&] { return result.has_value(); })) << "the resource update never completed";
        return result;
    }

    // The text of a loaded asset, or "<failure: status message>".
    std::string LoadText(const std::string& name, ResourceComponent* r = nullptr) {
        r = r ? r : resource.get();
        std::optional<std::string> text;
        r->LoadAsset(
            name,
            [&](const std::string&, std::shared_ptr<Object> asset, float, const Any&) {
                auto t = std::dynamic_pointer_cast<TextAsset>(asset);
                // The text is copied out before the asset is unloaded on the next line, so the
                // result does not depend on the asset staying loaded.
                text = t ? t->Text() : "<not text>";
                r->UnloadAsset(asset);
            },
            [&](const std::string&, LoadResourceStatus status, const std::string& message, const Any&) {
                // The status appears as its number, so expected strings depend on the order of the
                // LoadResourceStatus values.
                text = "<failure: " + std::to_string(static_cast<int>(status)) + " " + message + ">";
            });
        EXPECT_TRUE(StepFor([&] { return text.has_value(); })) << name << " was never delivered";
        return text.value_or("<never delivered>");
    }

    // Writes a file into the read-write root and, when `recorded`, records it as verified.
    void PlaceReadWrite(const std::string& name, const std::string& text, bool recorded) {
        const std::string path = FileUtil::Join(readWrite, name);
        ASSERT_TRUE(FileUtil::WriteAllText(path, text));
        // Leaves a file on disk that the record does not know about.
        if (!recorded) return;
        Bytes bytes(text.begin(), text.end());
        // Read after the write, because the entry must hold the time the file now has. An earlier
        // time would not match the file.
        auto time = VerifiedRecord::WriteTimeOf(path);
        ASSERT_TRUE(time);
        ASSERT_TRUE(VerifiedRecord::Append(
            FileUtil::Join(readWrite, VerifiedRecord::kFileName),
            {name, static_cast<std::int64_t>(bytes.size()), VersionList::HashCode(bytes), *time}));
    }

    // A file that cannot be read gives "<missing>", while an empty file gives an empty string, so
    // the two can be told apart.
    std::string ReadWriteFile(const std::string& name) const {
        return FileUtil::ReadAllText(FileUtil::Join(readWrite, name)).value_or("<missing>");
    }

    std::shared_ptr<EventComponent> events;
    std::shared_ptr<DownloadComponent> downloads;
    std::string serverFolder;
    std::unique_ptr<PatchServer> server;
    std::string readWrite;
    UpdateLog log;
    std::vector<std::string> failureMessages;

private:
    int published_ = 0;
};

}  // namespace vornel::fw::test
