/*
 * Runs the update path of a ResourceComponent against a PatchServer: comparing patch numbers,
 * fetching the version list, checking local files, downloading what differs and loading the
 * result. A typical test places packaged and read-write files, publishes a patch and then calls
 * UpdateList, Check and Update in that order, because each step works on what the one before it
 * stored. Results are judged by the event lines in log, the server's request counts, the files in
 * the read-write folder and the text that loads return. Several tests spoil a file, a server
 * answer or a component midway, and then show that the update can still go on.
 */
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/TypeBuilder.h"
#include "platform/engine/ObjectTemplate.h"
#include "platform/engine/SceneObject.h"
#include "platform/framework/FrameworkException.h"
#include "platform/framework/resource/ResourceCheck.h"
#include "platform/luabind/LuaState.h"
#include "tests/resource/UpdateFixture.h"

namespace vornel::fw::test {
namespace {

// Reduces any message with "not updated yet" to a fixed word and passes other text through, so a
// failed comparison prints the content or error that came instead.
std::string NotUpdated(const std::string& text) {
    return text.find("not updated yet") != std::string::npos ? "not updated" : text;
}

// Names come back relative to the root: the + 1 drops the separator, so the root must be passed
// without a trailing one. Sorting makes the result comparable with a fixed list.
std::vector<std::string> ReadWriteFiles(const std::string& root) {
    std::vector<std::string> names;
    for (const auto& f : FileUtil::ListFiles(root)) names.push_back(f.substr(root.size() + 1));
    std::sort(names.begin(), names.end());
    return names;
}

class ResourceUpdateTest : public UpdateFixture {};

// Gives the template test a component with an asset field to fill. Type() looks the class up in
// the registry, so the test has to register it before an instance is used.
class UpdatedTextHolder : public Component {
public:
    const TypeInfo* Type() const override { return TypeRegistry::Instance().Find<UpdatedTextHolder>(); }
    std::shared_ptr<TextAsset> text;
};

TEST_F(ResourceUpdateTest, CheckVersionListComparesTheLocalListsPatchNumber) {
    struct Case {
        const char* what;
        bool packaged;                      // packaged list with patch 7
        std::optional<std::string> rwList;  // the read-write list's text
        std::int32_t latest;
        CheckVersionListResult expected;
    };
    // This list has no entries; only its patch number matters to the comparison.
    VersionList eight(8);
    Bytes eightBytes = eight.Serialize();
    const std::string eightText(eightBytes.begin(), eightBytes.end());
    const Case cases[] = {
        {"packaged list, same patch", true, std::nullopt, 7, CheckVersionListResult::Updated},
        {"packaged list, newer patch", true, std::nullopt, 8, CheckVersionListResult::NeedUpdate},
        {"downloaded list wins, same patch", true, eightText, 8, CheckVersionListResult::Updated},
        {"downloaded list wins, older patch asked", true, eightText, 7, CheckVersionListResult::NeedUpdate},
        {"damaged downloaded list", true, eightText.substr(0, eightText.size() - 3), 7,
         CheckVersionListResult::NeedUpdate},
        {"no list at all", false, std::nullopt, 0, CheckVersionListResult::NeedUpdate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both lists are removed first, so that no case sees a list left by the one before it.
        FileUtil::DeleteFile(FileUtil::Join(content, VersionList::kFileName));
        FileUtil::DeleteFile(FileUtil::Join(readWrite, VersionList::kFileName));
        if (c.packaged) Package({{"Assets/a.txt", "a"}}, 7);
        if (c.rwList) {
            ASSERT_TRUE(FileUtil::WriteAllText(FileUtil::Join(readWrite, VersionList::kFileName), *c.rwList));
        }
        // In the fourth case the packaged list says 7 and the downloaded one 8. Asking for 7 gives
        // NeedUpdate, so the downloaded list decides, and any difference counts, not just a newer
        // number. The damaged list gives NeedUpdate for 7 as well: there is no falling back to the
        // packaged list that would match.
        EXPECT_EQ(resource->CheckVersionList(c.latest), c.expected);
    }
    resource->SetEditorResourceMode(true);
    EXPECT_THROW(resource->CheckVersionList(7), FrameworkException);
    // Editor mode has to be off again here, so that the next throw is due to package mode.
    resource->SetEditorResourceMode(false);
    resource->SetResourceMode(ResourceMode::Package);
    EXPECT_THROW(resource->CheckResources(nullptr), FrameworkException);
}

TEST_F(ResourceUpdateTest, UpdateVersionListStoresTheVerifiedList) {
    Package({{"Assets/a.txt", "a"}}, 7);
    PatchLayout::Patch patch = Publish({{"Assets/a.txt", "a2"}}, 8);
    ListOutcome o = UpdateList(patch);
    ASSERT_TRUE(o.success) << o.error;
    EXPECT_EQ(o.path, FileUtil::Join(readWrite, VersionList::kFileName));
    EXPECT_EQ(o.uri, server->Prefix() + "/" + patch.VersionListFileName);
    auto stored = FileUtil::ReadAllBytes(o.path);
    ASSERT_TRUE(stored);
    // Parse reads the stored bytes directly, so what lands in the read-write folder is the
    // inflated list, not the compressed form that was served.
    EXPECT_EQ(VersionList::Parse(*stored, "stored"), patch.List);
    EXPECT_EQ(resource->CheckVersionList(8), CheckVersionListResult::Updated);
    EXPECT_EQ(ReadWriteFiles(readWrite), std::vector<std::string>{VersionList::kFileName}) << "a staged file was left";
}

TEST_F(ResourceUpdateTest, UpdateVersionListRefusesAListThatIsNotTheOneAnnounced) {
    Package({{"Assets/a.txt", "a"}}, 7);
    const PatchLayout::Patch good = Publish({{"Assets/a.txt", "a2"}}, 8);
    struct Case {
        const char* what;
        std::function<PatchLayout::Patch()> arrange;
        const char* reason;
    };
    // Turns a small change into an arrange function. The good patch is captured by value and
    // copied again on each call, so one case's change can't leak into another.
    auto with = [good](auto change) {
        return [good, change] {
            PatchLayout::Patch p = good;
            change(p);
            return p;
        };
    };
    const Case cases[] = {
        {"wrong length", with([](PatchLayout::Patch& p) { p.VersionListLength += 1; }), "expected"},
        {"wrong hash code", with([](PatchLayout::Patch& p) { p.VersionListHashCode ^= 1; }), ""},
        {"wrong compressed length", with([](PatchLayout::Patch& p) { p.VersionListZipLength += 1; }), ""},
        {"wrong compressed hash code", with([](PatchLayout::Patch& p) { p.VersionListZipHashCode ^= 1; }), ""},
        {"does not inflate",
         [this, good] {
             // Served bytes that are no zlib stream, announced with their own length and hash code.
             PatchLayout::Patch p = good;
             const std::string junk = "this is not a compressed stream";
             server->SetBytes(p.VersionListFileName, junk);
             // The compressed length and hash code are made to fit the junk, so those checks pass
             // and inflating is the step that fails.
             p.VersionListZipLength = static_cast<std::int32_t>(junk.size());
             p.VersionListZipHashCode = VersionList::HashCode(Bytes(junk.begin(), junk.end()));
             return p;
         },
         "does not inflate"},
        {"not a version list",
         [this] {
             const std::string text = "plain text\n";
             Bytes bytes(text.begin(), text.end());
             Bytes zip = PatchLayout::Compress(bytes);
             PatchLayout::Patch p;
             // All four numbers describe this text truthfully, so it passes every length and hash
             // check and is refused only when it is parsed.
             p.VersionListLength = static_cast<std::int32_t>(bytes.size());
             p.VersionListHashCode = VersionList::HashCode(bytes);
             p.VersionListZipLength = static_cast<std::int32_t>(zip.size());
             p.VersionListZipHashCode = VersionList::HashCode(zip);
             // The file name is built from the list's own hash code, because that is the name the
             // download will ask for.
             p.VersionListFileName = PatchLayout::VersionListFileName(p.VersionListHashCode);
             EXPECT_TRUE(FileUtil::WriteAllBytes(FileUtil::Join(serverFolder, p.VersionListFileName), zip));
             return p;
         },
         "not a version list"},
        {"zero length", with([](PatchLayout::Patch& p) { p.VersionListLength = 0; }), "not a usable size"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PatchLayout::Patch p = c.arrange();
        LogCapture capture;
        ListOutcome o = UpdateList(p);
        EXPECT_FALSE(o.success);
        // The URI follows the announced hash code, not the patch's VersionListFileName. In the
        // "wrong hash code" case only the number was changed, so the request goes to a name that
        // was not published.
        EXPECT_EQ(o.uri, server->Prefix() + "/" + PatchLayout::VersionListFileName(p.VersionListHashCode));
        EXPECT_NE(o.error.find(c.reason), std::string::npos) << o.error;
        EXPECT_EQ(o.error, resource->LastUpdateError());
        // A refused list must leave nothing in the read-write folder. If it did, the next
        // CheckVersionList would take its patch number as the local one.
        EXPECT_FALSE(FileUtil::Exists(FileUtil::Join(readWrite, VersionList::kFileName)));
        EXPECT_EQ(resource->CheckVersionList(8), CheckVersionListResult::NeedUpdate);
        // The "does not inflate" case replaced the served bytes without touching the file in
        // serverFolder, so the good bytes are put back from there for the cases that follow.
        server->SetBytes(good.VersionListFileName,
                         *FileUtil::ReadAllText(FileUtil::Join(serverFolder, good.VersionListFileName)));
    }
    // After all the refusals the true announcement still works, so a failed attempt doesn't block
    // a later one.
    ListOutcome o = UpdateList(good);
    EXPECT_TRUE(o.success) << o.error;
}

// Packaged a, b, c; a previous update left b (verified), old (verified) and stray (never verified) in the
// read-write root, and e there unrecorded; the new list keeps a and c, changes b, adds d and e.
TEST_F(ResourceUpdateTest, CheckResourcesCountsAgainstPackagedAndDownloadedContent) {
    Package({{"Assets/a.txt", "A1"}, {"Assets/b.txt", "B1"}, {"Assets/c.txt", "C1"}}, 7);
    PlaceReadWrite("Assets/b.txt", "B2", true);
    PlaceReadWrite("Assets/old.txt", "gone", true);
    PlaceReadWrite("Assets/stray.tmp", "never verified", false);
    PlaceReadWrite("Assets/e.txt", "E1", false);
    PatchLayout::Patch patch = Publish({{"Assets/a.txt", "A1"},
                                        {"Assets/b.txt", "B3 is longer"},
                                        {"Assets/c.txt", "C1"},
                                        {"Assets/d.txt", "D1"},
                                        {"Assets/e.txt", "E1"}},
                                       9);
    ASSERT_TRUE(UpdateList(patch).success);

    CheckOutcome c = Check();
    const VersionList::Entry* b = patch.List.Find("Assets/b.txt");
    const VersionList::Entry* d = patch.List.Find("Assets/d.txt");
    EXPECT_TRUE(c.needUpdate);
    // These are old.txt and stray.tmp, which the new list doesn't name. The outdated b.txt is
    // deleted too, but since the list names it, it counts as a file to fetch and not as removed.
    EXPECT_EQ(c.removed, 2);
    // Only b and d: a and c match their packaged copies, and the unrecorded e is hashed, found
    // right and kept.
    EXPECT_EQ(c.count, 2);
    EXPECT_EQ(c.length, b->Length + d->Length);
    EXPECT_EQ(c.zipLength, b->ZipLength + d->ZipLength);
    EXPECT_EQ(ReadWriteFiles(readWrite),
              (std::vector<std::string>{"Assets/e.txt", VerifiedRecord::kFileName, VersionList::kFileName}));
    EXPECT_EQ(resource->Version(), 9);
    EXPECT_TRUE(resource->ResourcesReady());
    EXPECT_EQ(LoadText("Assets/a.txt"), "A1");
    EXPECT_EQ(LoadText("Assets/e.txt"), "E1");
    // The packaged b holds "B1", but the list now names other bytes. The load fails rather than
    // hand out the old content.
    EXPECT_EQ(NotUpdated(LoadText("Assets/b.txt")), "not updated");
    EXPECT_EQ(resource->HasAsset("Assets/b.txt"), HasAssetResult::NotReady);
    EXPECT_EQ(resource->HasAsset("Assets/old.txt"), HasAssetResult::NotExist);

    // The update brings b and d; loads then take the downloaded b, not the packaged one.
    ASSERT_EQ(Update(), true);
    EXPECT_EQ(LoadText("Assets/b.txt"), "B3 is longer");
    EXPECT_EQ(LoadText("Assets/d.txt"), "D1");
    // The packaged a already matches the list, so it must never be asked for.
    EXPECT_EQ(
        server->Requests(PatchLayout::ResourceFileName("Assets/a.txt", patch.List.Find("Assets/a.txt")->HashCode)), 0);
    // A second check rebuilds its answer from disk and finds nothing to do, which shows that the
    // downloaded files were stored and recorded.
    CheckOutcome again = Check();
    EXPECT_FALSE(again.needUpdate);
    EXPECT_EQ(again.count, 0);
    EXPECT_EQ(again.removed, 0);
}

TEST_F(ResourceUpdateTest, UpdateResourcesRaisesEachFilesEventsInOrderThenCompletes) {
    const std::string big(300000, 'q');
    // The space in the first name has to survive the request, the event lines and the stored path
    // alike.
    PatchLayout::Patch patch = Publish({{"Assets/Data/with space.bytes", "spaced"}, {"Assets/big.bytes", big}}, 3);
    ASSERT_TRUE(UpdateList(patch).success);
    CheckOutcome c = Check();
    ASSERT_EQ(c.count, 2);
    ASSERT_EQ(Update(), true);

    const std::vector<std::string> lines = log.Without("changed");
    // Two files give a start and a success each, then come complete and callback: 4 + 2 = 6. The
    // progress lines are left out because their number is not part of the contract.
    ASSERT_EQ(lines.size(), 6u) << ::testing::PrintToString(log.lines);
    EXPECT_EQ(lines[4], "complete true");
    EXPECT_EQ(lines[5], "callback true");
    for (const VersionList::Entry& e : patch.List.Entries()) {
        SCOPED_TRACE(e.Name);
        // Gives the index of the first equal line, or the size of the log when there is none. A
        // missing start then fails the first assertion below, and a missing success the second.
        auto at = [&](const std::string& line) {
            return std::find(log.lines.begin(), log.lines.end(), line) - log.lines.begin();
        };
        // A start line carries the retry number and the bytes so far over the compressed length,
        // so a first attempt reads "0 0/" and the size. The success line gives the inflated length
        // first, then the compressed one.
        auto start = at("start " + e.Name + " 0 0/" + std::to_string(e.ZipLength));
        auto success = at("success " + e.Name + " " + std::to_string(e.Length) + " " + std::to_string(e.ZipLength));
        ASSERT_LT(start, success);
        ASSERT_LT(success, static_cast<long>(log.lines.size()));
        for (long i = 0; i < static_cast<long>(log.lines.size()); ++i) {
            if (log.lines[static_cast<std::size_t>(i)] == "changed " + e.Name) {
                // Only the order within one file is checked, since lines of two files may be mixed
                // when they download side by side.
                EXPECT_TRUE(i > start && i < success) << log.lines[static_cast<std::size_t>(i)];
            }
        }
    }
    EXPECT_EQ(LoadText("Assets/Data/with space.bytes"), "spaced");
    EXPECT_EQ(LoadText("Assets/big.bytes"), big);
    EXPECT_EQ(resource->UpdateWaitingCount(), 0);
    EXPECT_EQ(resource->UpdatingCount(), 0);
    EXPECT_EQ(VerifiedRecord::Read(FileUtil::Join(readWrite, VerifiedRecord::kFileName)).size(), 2u);
    // The staging folder has to go once the update is complete, or its files would lie beside the
    // real content.
    EXPECT_FALSE(FileUtil::Exists(FileUtil::Join(readWrite, ResourceCheck::kStagingFolder)));
}

// Two files, fetched one at a time; the second (last) one fails in each way, is retried once and given up.
TEST_F(ResourceUpdateTest, AFileThatCannotBeFetchedIsRetriedThenTheUpdateCompletesFalse) {
    const std::string goodText = "good content";
    const std::string badText = "the bad file's true content";
    struct Case {
        const char* what;
        std::function<void(const std::string& remote)> arrange;
    };
    const Case cases[] = {
        {"bytes that do not match the hash code",
         [this](const std::string& remote) {
             std::string bytes = *FileUtil::ReadAllText(FileUtil::Join(serverFolder, remote));
             // Flipping bits in one middle byte keeps the length, so only the hash code can reveal
             // it. The truncated case below changes the length instead.
             bytes[bytes.size() / 2] ^= 0x55;
             server->SetBytes(remote, bytes);
         }},
        {"truncated file",
         [this](const std::string& remote) {
             std::string bytes = *FileUtil::ReadAllText(FileUtil::Join(serverFolder, remote));
             server->SetBytes(remote, bytes.substr(0, bytes.size() / 2));
         }},
        {"HTTP 404", [this](const std::string& remote) { server->SetStatus(remote, 404); }},
        {"HTTP 500", [this](const std::string& remote) { server->SetStatus(remote, 500); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FileUtil::DeleteFile(FileUtil::Join(readWrite, VersionList::kFileName));
        // A new server drops the bytes, status codes and request counts set by the previous case,
        // while the published files remain in serverFolder. Its prefix has to be passed on again,
        // as the old server lives until the end of this pass.
        auto fresh = std::make_unique<PatchServer>(serverFolder);
        std::swap(server, fresh);
        resource->SetUpdatePrefixUri(server->Prefix());
        // With one agent the files are fetched one after the other, so a-good is finished before
        // z-bad fails and the last lines of the log can be predicted.
        resource->SetUpdateDownloadAgentCount(1);
        log.lines.clear();
        PatchLayout::Patch patch = Publish({{"Assets/a-good.txt", goodText}, {"Assets/z-bad.txt", badText}}, 4);
        const VersionList::Entry bad = *patch.List.Find("Assets/z-bad.txt");
        const std::string remote = PatchLayout::ResourceFileName(bad.Name, bad.HashCode);
        c.arrange(remote);
        ASSERT_TRUE(UpdateList(patch).success);
        ASSERT_EQ(Check().count, 2);
        LogCapture capture;
        ASSERT_EQ(Update(), false);

        // One retry is allowed: "0/1" is the failed first attempt and "1/1" the failed retry,
        // after which the file is given up. This makes the two requests counted below.
        EXPECT_EQ(log.Count("failure Assets/z-bad.txt 0/1"), 1);
        EXPECT_EQ(log.Count("failure Assets/z-bad.txt 1/1"), 1);
        EXPECT_EQ(log.Count("start Assets/z-bad.txt 1 "), 1);
        EXPECT_EQ(log.Count("success Assets/a-good.txt"), 1);
        std::vector<std::string> lines = log.Without("changed");
        ASSERT_GE(lines.size(), 3u);
        // The log ends with the last failure, then complete, then the callback line, so the
        // failure stands third from the end.
        EXPECT_EQ(lines[lines.size() - 3], "failure Assets/z-bad.txt 1/1");
        EXPECT_EQ(lines[lines.size() - 2], "complete false");
        EXPECT_EQ(server->Requests(remote), 2);
        EXPECT_NE(resource->LastUpdateError().find("Assets/z-bad.txt"), std::string::npos)
            << resource->LastUpdateError();
        // An update that completes with false still keeps the files that did arrive, and they can
        // be loaded at once.
        EXPECT_EQ(LoadText("Assets/a-good.txt"), goodText);
        EXPECT_EQ(NotUpdated(LoadText("Assets/z-bad.txt")), "not updated");
        EXPECT_FALSE(FileUtil::Exists(FileUtil::Join(readWrite, bad.Name)));

        // Once the server is right again, the next update fetches only the file that failed.
        auto fixed = std::make_unique<PatchServer>(serverFolder);
        std::swap(server, fixed);
        resource->SetUpdatePrefixUri(server->Prefix());
        // No new check is run first: the component still knows which files are outstanding after
        // the failed update.
        ASSERT_EQ(Update(), true);
        // The new server counts from zero, so this is the whole number of requests for the file
        // since the failure.
        EXPECT_EQ(server->Requests(remote), 1);
        EXPECT_EQ(server->Requests(PatchLayout::ResourceFileName("Assets/a-good.txt",
                                                                 patch.List.Find("Assets/a-good.txt")->HashCode)),
                  0);
        EXPECT_EQ(LoadText("Assets/z-bad.txt"), badText);
        // Every case publishes the same contents. Files left here would be accepted by the next
        // check, which then wouldn't find the two files to fetch that it expects.
        FileUtil::DeleteFile(FileUtil::Join(readWrite, "Assets/z-bad.txt"));
        FileUtil::DeleteFile(FileUtil::Join(readWrite, "Assets/a-good.txt"));
    }
}

// The compressed file matches its compressed hash code, but inflates to other bytes than the list names.
TEST_F(ResourceUpdateTest, AFileThatInflatesToOtherBytesIsNeverPutInPlace) {
    PatchLayout::Patch patch = Publish({{"Assets/a.txt", "the real bytes"}}, 5);
    VersionList::Entry e = *patch.List.Find("Assets/a.txt");
    // These 14 bytes are as long as "the real bytes", so the length check passes as well and only
    // the hash code of the inflated data gives the file away.
    Bytes other = PatchLayout::Compress(Bytes{'o', 't', 'h', 'e', 'r', ' ', 'b', 'y', 't', 'e', 's', '!', '!', '!'});
    ASSERT_TRUE(FileUtil::WriteAllBytes(FileUtil::Join(serverFolder, PatchLayout::ResourceFileName(e.Name, e.HashCode)),
                                        other));
    VersionList list(5);
    // Only the compressed length and hash code are changed. Length and HashCode still describe the
    // true bytes, and the remote name, built from HashCode, stays the same.
    e.ZipLength = static_cast<std::int64_t>(other.size());
    e.ZipHashCode = VersionList::HashCode(other);
    list.Add(e);
    ASSERT_TRUE(UpdateList(PublishList(list)).success);
    ASSERT_EQ(Check().count, 1);
    ASSERT_EQ(Update(), false);
    // One failure for the first attempt and one for the retry.
    EXPECT_EQ(log.Count("failure Assets/a.txt"), 2);
    ASSERT_FALSE(failureMessages.empty());
    EXPECT_NE(failureMessages.back().find("hash code"), std::string::npos) << failureMessages.back();
    EXPECT_FALSE(FileUtil::Exists(FileUtil::Join(readWrite, "Assets/a.txt")));
    // An entry in the record would let a later start-up accept the file without hashing it, so a
    // refused file must not get one.
    EXPECT_TRUE(VerifiedRecord::Read(FileUtil::Join(readWrite, VerifiedRecord::kFileName)).empty());
}

TEST_F(ResourceUpdateTest, AServerThatRefusesConnectionsFailsEveryFile) {
    PatchLayout::Patch patch = Publish({{"Assets/a.txt", "a"}, {"Assets/b.txt", "b"}}, 5);
    ASSERT_TRUE(UpdateList(patch).success);
    ASSERT_EQ(Check().count, 2);
    // The prefix is copied while the server exists, so that the update still has a well-formed
    // address to try.
    const std::string prefix = server->Prefix();
    server.reset();  // nothing listens on its port any more
    resource->SetUpdatePrefixUri(prefix);
    ASSERT_EQ(Update(), false);
    // Each file uses up its own retry, so one failing file doesn't keep the other from being
    // tried.
    EXPECT_EQ(log.Count("failure Assets/a.txt 1/1"), 1);
    EXPECT_EQ(log.Count("failure Assets/b.txt 1/1"), 1);
    EXPECT_EQ(log.Count("success"), 0);
    server = std::make_unique<PatchServer>(serverFolder);
}

TEST_F(ResourceUpdateTest, AnUpdateWithNothingToFetchCompletesInALaterFrame) {
    Package({{"Assets/a.txt", "a"}}, 7);
    CheckOutcome c = Check();
    EXPECT_FALSE(c.needUpdate);
    EXPECT_EQ(c.count, 0);
    const std::int32_t frame = Time::FrameCount();
    std::optional<std::int32_t> completedIn;
    std::optional<bool> result;
    resource->UpdateResources([&](bool all) {
        result = all;
        completedIn = Time::FrameCount();
    });
    // The callback must not run inside UpdateResources, even with nothing to fetch, so a caller
    // can finish its own set-up before the result arrives.
    EXPECT_FALSE(result.has_value());
    ASSERT_TRUE(StepFor([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    EXPECT_GT(*completedIn, frame);
    EXPECT_LE(*completedIn, frame + 3);
    // There is no callback line because this test passes its own function instead of going through
    // Update, and no start line because nothing was fetched.
    EXPECT_EQ(log.lines, std::vector<std::string>{"complete true"});
}

TEST_F(ResourceUpdateTest, TooLittleFreeSpaceFailsBeforeAnythingIsWritten) {
    PatchLayout::Patch patch = Publish({{"Assets/a.txt", std::string(5000, 'a')}}, 5);
    ASSERT_TRUE(UpdateList(patch).success);
    ASSERT_EQ(Check().count, 1);
    const std::vector<std::string> before = ReadWriteFiles(readWrite);
    std::string probed;
    // One MiB is far more than the 5000 bytes of the file, so the refusal comes from the margin
    // kept on top of the download size. The 64 MiB further down are enough.
    resource->SetFreeSpaceProbe([&](const std::string& folder) -> std::optional<std::int64_t> {
        probed = folder;
        return 1024 * 1024;  // below the margin
    });
    LogCapture capture;
    ASSERT_EQ(Update(), false);
    EXPECT_EQ(probed, readWrite);
    EXPECT_NE(resource->LastUpdateError().find("not enough free space"), std::string::npos)
        << resource->LastUpdateError();
    // The shortage is reported once for the update as a whole, and no file gets a start or failure
    // event.
    EXPECT_EQ(capture.CountAt(LogLevel::Error), 1);
    EXPECT_EQ(log.Without("callback"), std::vector<std::string>{"complete false"});
    EXPECT_EQ(ReadWriteFiles(readWrite), before);
    EXPECT_EQ(
        server->Requests(PatchLayout::ResourceFileName("Assets/a.txt", patch.List.Find("Assets/a.txt")->HashCode)), 0);

    resource->SetFreeSpaceProbe([](const std::string&) -> std::optional<std::int64_t> { return 64 * 1024 * 1024; });
    // The refusal left the outstanding files as they were, so the update can be called again
    // without a new check.
    EXPECT_EQ(Update(), true);
}

// Start-up in updatable mode reads the lists and the record only: a read-write file that the record does not
// name, or whose bytes changed after it was recorded, is never loaded.
TEST_F(ResourceUpdateTest, InitResourcesUsesOnlyRecordedDownloads) {
    Package({{"Assets/a.txt", "A1"}, {"Assets/b.txt", "B1"}, {"Assets/c.txt", "C1"}}, 7);
    PatchLayout::Patch patch = Publish({{"Assets/a.txt", "A2"}, {"Assets/b.txt", "B2"}, {"Assets/c.txt", "C1"}}, 8);
    // The list is put in place directly, as an earlier run would have left it. It wins over the
    // packaged list of patch 7, hence Version() is 8.
    ASSERT_TRUE(FileUtil::WriteAllBytes(FileUtil::Join(readWrite, VersionList::kFileName), patch.List.Serialize()));
    PlaceReadWrite("Assets/a.txt", "A2", true);
    PlaceReadWrite("Assets/b.txt", "B2", false);
    PlaceReadWrite("Assets/c.txt", "CX", false);
    bool done = false;
    resource->InitResources([&] { done = true; });
    ASSERT_TRUE(StepFor([&] { return done; })) << resource->InitResourcesError();
    EXPECT_EQ(resource->Version(), 8);
    EXPECT_EQ(LoadText("Assets/a.txt"), "A2");
    // The b on disk has the right bytes, but start-up doesn't hash files, and without a record
    // entry it can't tell. The packaged "B1" doesn't match the list either, so there is nothing to
    // load.
    EXPECT_EQ(NotUpdated(LoadText("Assets/b.txt")), "not updated");
    // The list still names "C1", which the package holds, so the unrecorded "CX" is passed over.
    EXPECT_EQ(LoadText("Assets/c.txt"), "C1");

    // a's bytes change on disk after it was verified, keeping its size and write time: the load refuses it and
    // no longer offers it, and the next check hashes it (though the record vouches for it) and fetches it again.
    const std::string aPath = FileUtil::Join(readWrite, "Assets/a.txt");
    const auto recorded = std::filesystem::last_write_time(aPath);
    // "AX" is as long as "A2", and the write time is put back below, so comparing size and time
    // can't notice the change.
    ASSERT_TRUE(FileUtil::WriteAllText(aPath, "AX"));
    std::filesystem::last_write_time(aPath, recorded);
    std::string damaged = LoadText("Assets/a.txt");
    EXPECT_NE(damaged.find("hash code"), std::string::npos) << damaged;
    // The failed load has dropped the file from those on offer, so the second attempt reports a
    // missing update and not the hash code again.
    EXPECT_EQ(NotUpdated(LoadText("Assets/a.txt")), "not updated");
    CheckOutcome c = Check();
    EXPECT_EQ(c.count, 1);  // a; the unrecorded b holds the right bytes and is adopted
    EXPECT_FALSE(FileUtil::Exists(aPath));
    ASSERT_EQ(Update(), true);
    EXPECT_EQ(LoadText("Assets/a.txt"), "A2");
    EXPECT_EQ(LoadText("Assets/b.txt"), "B2");
}

// An update stopped by a kill (its components destroyed with one file half downloaded, a stray unverified
// copy and a torn record line left behind) goes on in a new manager, which never loads the partial files.
TEST_F(ResourceUpdateTest, AKilledUpdateGoesOnWhereItStoppedWithoutLoadingPartialFiles) {
    Package({{"Assets/a.txt", "A1"}, {"Assets/b.bytes", "B1"}}, 7);
    const std::string bText(200000, 'b');
    PatchLayout::Patch patch = Publish({{"Assets/a.txt", "A2"}, {"Assets/b.bytes", bText + "B2"}}, 8);
    const VersionList::Entry b = *patch.List.Find("Assets/b.bytes");
    const std::string bRemote = PatchLayout::ResourceFileName(b.Name, b.HashCode);
    // Keeps the server from finishing this file, so that the update can be stopped with b half
    // downloaded.
    server->Hold(bRemote);
    ASSERT_TRUE(UpdateList(patch).success);
    ASSERT_EQ(Check().count, 2);
    std::optional<bool> never;
    resource->UpdateResources([&](bool all) { never = all; });
    const std::string partial =
        FileUtil::Join(readWrite, ResourceCheck::StagingName(bRemote)) + DownloadComponent::kTempSuffix;
    // All three conditions are needed: a is done and recorded, some bytes of b have been sent, and
    // its partial file is on disk. Stopping earlier would leave nothing to resume.
    ASSERT_TRUE(StepFor(
        [&] { return log.Count("success Assets/a.txt") == 1 && server->HeldSent() > 0 && FileUtil::IsFile(partial); }));

    SceneObject::DestroyImmediate(resource);
    SceneObject::DestroyImmediate(downloads);
    // Stepping on after the components are gone shows that the old callback isn't called late.
    for (int i = 0; i < 3; ++i) engine->Step(0.02f);
    EXPECT_FALSE(never.has_value());
    // This copy lies at b's final path, where a careless load would find it.
    PlaceReadWrite("Assets/b.bytes", "a stray copy nobody verified", false);
    {
        // Opened for appending, so the intact entry for a stays in front of the torn line, which
        // has no line end.
        std::FILE* f = std::fopen(FileUtil::Join(readWrite, VerifiedRecord::kFileName).c_str(), "ab");
        ASSERT_TRUE(f);
        std::fputs("file 1234abcd 2 000", f);  // torn by the kill
        std::fclose(f);
    }

    // The fixture's resource and downloads still point to the destroyed components, so the helpers
    // below are given the new one explicitly.
    auto restarted = SceneObject::Create("Restarted");
    auto newDownloads = restarted->AddComponent<DownloadComponent>();
    newDownloads->SetRetries(0);
    newDownloads->SetTimeout(5.0f);
    auto fresh = restarted->AddComponent<ResourceComponent>();
    UseUpdatable(*fresh);
    bool initialised = false;
    fresh->InitResources([&] { initialised = true; });
    ASSERT_TRUE(StepFor([&] { return initialised; })) << fresh->InitResourcesError();
    // The torn last line must not cost the entries before it: a is still vouched for by the
    // record.
    EXPECT_EQ(LoadText("Assets/a.txt", fresh.get()), "A2");
    EXPECT_EQ(NotUpdated(LoadText("Assets/b.bytes", fresh.get())), "not updated");

    CheckOutcome c = Check(fresh.get());
    EXPECT_EQ(c.count, 1);
    // The stray copy of b is deleted, but the list names b, so it isn't counted as removed.
    EXPECT_EQ(c.removed, 0);
    EXPECT_TRUE(FileUtil::IsFile(partial)) << "the partial download is kept for the resume";
    EXPECT_FALSE(FileUtil::Exists(FileUtil::Join(readWrite, b.Name))) << "the unverified copy is deleted";
    server->Release(bRemote);
    server->OpenGate();
    // Drops the lines of the first run, whose start and success of a would spoil the counts below.
    log.lines.clear();
    ASSERT_EQ(Update(fresh.get()), true);
    EXPECT_EQ(log.Count("success Assets/b.bytes"), 1);
    EXPECT_EQ(log.Count("start Assets/a.txt"), 0);
    // The whole text is compared, so a resumed download that was joined at the wrong place would
    // show up here.
    EXPECT_EQ(LoadText("Assets/b.bytes", fresh.get()), bText + "B2");
    EXPECT_FALSE(never.has_value());
}

TEST_F(ResourceUpdateTest, StepsWhoseDownloadManagerGoesAwayStillComplete) {
    PatchLayout::Patch patch = Publish({{"Assets/a.txt", std::string(100000, 'a')}}, 5);
    const VersionList::Entry a = *patch.List.Find("Assets/a.txt");
    server->Hold(PatchLayout::ResourceFileName(a.Name, a.HashCode));
    ASSERT_TRUE(UpdateList(patch).success);
    ASSERT_EQ(Check().count, 1);
    std::optional<bool> result;
    resource->UpdateResources([&](bool all) { result = all; });
    // Waits until part of the file has been sent, so that the download manager goes away in the
    // middle of a transfer.
    ASSERT_TRUE(StepFor([&] { return server->HeldSent() > 0; }));
    LogCapture capture;
    SceneObject::DestroyImmediate(downloads);
    ASSERT_TRUE(StepFor([&] { return result.has_value(); }));
    // The update has to end with false instead of waiting for a download that nobody will finish.
    EXPECT_FALSE(*result);
    EXPECT_NE(resource->LastUpdateError().find("download manager is gone"), std::string::npos)
        << resource->LastUpdateError();

    server->Hold(patch.VersionListFileName);
    // The resource component isn't told about the new download manager; UpdateVersionList has to
    // find it by itself.
    downloads = root->AddComponent<DownloadComponent>();
    std::optional<std::string> listError;
    resource->UpdateVersionList(patch.VersionListLength, patch.VersionListHashCode, patch.VersionListZipLength,
                                patch.VersionListZipHashCode, nullptr,
                                [&](const std::string&, const std::string& error) { listError = error; });
    // One frame lets the list download get going before its manager is destroyed.
    engine->Step(0.02f);
    SceneObject::DestroyImmediate(downloads);
    ASSERT_TRUE(StepFor([&] { return listError.has_value(); }));
    EXPECT_NE(listError->find("download manager is gone"), std::string::npos) << *listError;
}

// A packaged template whose referenced file alone was updated reads the downloaded file.
TEST_F(ResourceUpdateTest, ATemplateReadsTheUpdatedCopyOfAFileItReferences) {
    // The registry is shared by the whole process, so the type is registered only if an earlier
    // run of this test hasn't done so.
    if (!TypeRegistry::Instance().Find<UpdatedTextHolder>())
        TypeBuilder<UpdatedTextHolder>("TestUpdatedTextHolder")
            .Base<Component>()
            .Constructor<>()
            .Field("text", &UpdatedTextHolder::text);
    // The reference gives a bare file name, which is resolved against the template's own folder
    // and so means Assets/UI/Form_fui.bytes.
    const std::string form = R"({"name": "Form", "components": [{"type": "TestUpdatedTextHolder", "fields": {
        "text": {"asset": "Form_fui.bytes"}}}]})";
    Package({{"Assets/UI/Form.tpl", form}, {"Assets/UI/Form_fui.bytes", "packaged"}}, 7);
    ASSERT_TRUE(
        UpdateList(Publish({{"Assets/UI/Form.tpl", form}, {"Assets/UI/Form_fui.bytes", "downloaded"}}, 8)).success);
    // The template is the same in both lists and stays packaged, so only the file it references is
    // fetched. The load then has to combine files from the two roots.
    ASSERT_EQ(Check().count, 1);
    ASSERT_EQ(Update(), true);
    std::shared_ptr<Object> loaded;
    resource->LoadAsset(
        "Assets/UI/Form.tpl",
        [&](const std::string&, std::shared_ptr<Object> asset, float, const Any&) { loaded = asset; },
        [&](const std::string&, LoadResourceStatus, const std::string& message, const Any&) {
            ADD_FAILURE() << message;
        });
    // Also stops on a failure, so a failed load is reported at once and doesn't use up the whole
    // wait.
    ASSERT_TRUE(StepFor([&] { return loaded != nullptr || HasFailure(); }));
    auto tpl = std::dynamic_pointer_cast<ObjectTemplate>(loaded);
    ASSERT_TRUE(tpl);
    auto holder = tpl->Instantiate()->GetComponent<UpdatedTextHolder>();
    ASSERT_TRUE(holder && holder->text);
    EXPECT_EQ(holder->text->Text(), "downloaded");
}

TEST_F(ResourceUpdateTest, TheUpdateStepsAreCallableFromLua) {
    Package({{"Assets/a.txt", "A1"}}, 7);
    PatchLayout::Patch patch = Publish({{"Assets/a.txt", "A2"}}, 8);
    lua::LuaState lua;
    lua.ExposeTypes();
    lua.SetGlobal("Resource", Any(resource));
    // The four numbers that announce the list are passed as globals, because the script has no
    // other way to learn them.
    lua.SetGlobal("listLength", Any(patch.VersionListLength));
    lua.SetGlobal("listHash", Any(patch.VersionListHashCode));
    lua.SetGlobal("zipLength", Any(patch.VersionListZipLength));
    lua.SetGlobal("zipHash", Any(patch.VersionListZipHashCode));
    // The steps are nested in each other's callbacks: the check needs the stored list, and the
    // update needs the check's result.
    lua.DoString(R"(
        assert(Resource:CheckVersionList(8) == CheckVersionListResult.NeedUpdate)
        assert(Resource.UpdateRetryCount == 1 and Resource.UpdatePrefixUri ~= "")
        Resource:UpdateVersionList(listLength, listHash, zipLength, zipHash, function(path, uri)
            Resource:CheckResources(function(need, removed, count, length, zip)
                checked = tostring(need) .. " " .. removed .. " " .. count .. " " .. length
                Resource:UpdateResources(function(all) updated = all end)
            end)
        end, function(uri, message) failed = message end)
    )",
                 "test");
    // Waits for either outcome, so a failed list download ends the wait and its message is
    // printed.
    ASSERT_TRUE(StepFor([&] { return !lua.GetGlobal("updated").IsNone() || !lua.GetGlobal("failed").IsNone(); }));
    EXPECT_TRUE(lua.GetGlobal("failed").IsNone()) << lua.GetGlobal("failed").ToString();
    // An update is needed, 0 files are removed, 1 is to be fetched, and its length is 2, the two
    // bytes of "A2".
    EXPECT_EQ(lua.GetGlobal("checked").ToString(), "true 0 1 2");
    EXPECT_EQ(lua.GetGlobal("updated"), Any(true));
    EXPECT_EQ(LoadText("Assets/a.txt"), "A2");
}

}  // namespace
}  // namespace vornel::fw::test
