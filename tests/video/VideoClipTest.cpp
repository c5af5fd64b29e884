/*
 * Checks that video clips are recognised by their data and that anything else is refused with an
 * error naming its source. Three small clips with known facts are read from files, from memory and
 * through the resource loader, and the results are compared with the ClipFile constants. Broken,
 * foreign and missing inputs must raise a ContentError that begins with the path. The location
 * tests fix which addresses the demuxer treats as network ones and which stay plain file names.
 */
#include <atomic>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "platform/engine/ContentError.h"
#include "platform/engine/TextAsset.h"
#include "platform/engine/video/VideoDemuxer.h"
#include "platform/framework/resource/AssetLoaderRegistry.h"
#include "tests/video/VideoFixture.h"

namespace vornel::test {
namespace {

using ::testing::HasSubstr;

using VideoClipTest = VideoTest;

// Length and frame rate are compared within 0.001 and the counts exactly. The facts agree with
// each other: the MP4 clip has 2.0 s * 10 frames per second = 20 frames, the WebM one 3.0 * 12 =
// 36.
void ExpectFacts(const VideoClip& clip, const ClipFile& c) {
    EXPECT_NEAR(clip.Length(), c.length, 1e-3) << c.file;
    EXPECT_EQ(clip.Width(), c.width) << c.file;
    EXPECT_EQ(clip.Height(), c.height) << c.file;
    EXPECT_NEAR(clip.FrameRate(), c.frameRate, 1e-3) << c.file;
    EXPECT_EQ(clip.FrameCount(), c.frameCount) << c.file;
    EXPECT_EQ(clip.AudioTrackCount(), 0) << c.file;
}

TEST_F(VideoClipTest, ReadsLengthSizeAndRateFromRealFilesAndFromMemory) {
    for (const ClipFile& c : {kMp4, kWebm, kMov}) {
        auto fromFile = VideoClip::ReadFile(DataFile(c.file));
        ExpectFacts(*fromFile, c);
        // The name is the file name without folder and extension. Data read from memory takes its
        // name and path from the asset path passed along with it.
        EXPECT_EQ(fromFile->Name(), "clip");
        EXPECT_EQ(fromFile->OriginalPath(), DataFile(c.file));

        const std::string asset = std::string("Assets/Game/BuildResources/Videos/") + c.file;
        auto fromMemory = VideoClip::Read(ReadData(c.file), asset);
        ExpectFacts(*fromMemory, c);
        EXPECT_EQ(fromMemory->Name(), "clip");
        EXPECT_EQ(fromMemory->OriginalPath(), asset);
    }
}

TEST_F(VideoClipTest, AFileIsKnownByItsContentNotItsName) {
    // The preload writes video data without an extension ("deVideos/intro").
    const std::string bare = WriteFile("intro", ReadData(kWebm.file));
    auto clip = VideoClip::ReadFile(bare);
    ExpectFacts(*clip, kWebm);
    EXPECT_EQ(clip->Name(), "intro");
    // MP4 data under a .mov name still gives the MP4 clip's facts.
    ExpectFacts(*VideoClip::ReadFile(WriteFile("misnamed.mov", ReadData(kMp4.file))), kMp4);
}

// A RIFF/WAVE file: a real container, but not a video one.
Bytes Wav() {
    std::string b = "RIFF";
    // Appends v as n bytes, lowest first, as RIFF requires: put(8000, 4) writes 40 1f 00 00.
    auto put = [&](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8 is 36, plus 1600
    // bytes of samples.
    put(36 + 1600, 4);
    b += "WAVEfmt ";
    // A 16-byte format chunk: PCM, one channel, 8000 samples per second, 16000 bytes per second, 2
    // bytes per sample frame, 16 bits. The 1600 zero bytes are thus 0.1 s of silence.
    put(16, 4), put(1, 2), put(1, 2), put(8000, 4), put(16000, 4), put(2, 2), put(16, 2);
    b += "data";
    put(1600, 4);
    b.append(1600, '\0');
    return Bytes(b.begin(), b.end());
}

TEST_F(VideoClipTest, RefusesWhatIsNotAVideoNamingTheSource) {
    const Bytes mp4 = ReadData(kMp4.file);
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const std::vector<Case> cases = {
        {"empty", {}},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'v', 'i', 'd', 'e', 'o', '\n'}},
        {"truncated", Bytes(mp4.begin(), mp4.begin() + 200)},  // the index at the end is missing
        {"sound", Wav()},
    };
    for (const Case& c : cases) {
        // Every case gets an .mp4 name, so the refusal has to come from the content.
        const std::string path = WriteFile(std::string(c.what) + ".mp4", c.bytes);
        try {
            VideoClip::ReadFile(path);
            ADD_FAILURE() << c.what << " was read as a video";
        } catch (const ContentError& e) {
            EXPECT_THAT(e.what(), HasSubstr(path + ": ")) << c.what;
            EXPECT_THAT(e.what(), HasSubstr("not a readable MP4, MOV or WebM video")) << c.what;
        }
        try {
            // With no file involved, the asset path passed in takes the place of the source in the
            // message.
            VideoClip::Read(c.bytes, "Videos/bad.mp4");
            ADD_FAILURE() << c.what << " in memory was read as a video";
        } catch (const ContentError& e) {
            EXPECT_THAT(e.what(), HasSubstr("Videos/bad.mp4: ")) << c.what;
        }
    }
    // A file that cannot be opened gets the system's reason, not the message about an unreadable
    // video.
    const std::string missing = folder + "/missing.mp4";
    try {
        VideoClip::ReadFile(missing);
        ADD_FAILURE() << "a missing file was read";
    } catch (const ContentError& e) {
        EXPECT_THAT(e.what(), HasSubstr(missing + ": cannot be opened: No such file or directory"));
    }
}

TEST_F(VideoClipTest, ALocationIsAPathOrAnHttpAddressAndNothingElse) {
    // Names that the demuxer library would read through another of its protocols stay plain (missing) paths.
    const std::string clip = DataFile(kMp4.file);
    // The clip inside each name exists, so a demuxer that honoured these prefixes would open it.
    // The "No such file" error shows that the whole text was taken as one path.
    for (const std::string& location :
         {"concat:" + clip + "|" + clip, "subfile,,start,0,end,0,,:" + clip, "crypto:" + clip}) {
        try {
            VideoDemuxer::Open(location);
            ADD_FAILURE() << location << " was read";
        } catch (const ContentError& e) {
            EXPECT_THAT(e.what(), HasSubstr("No such file or directory")) << location;
        }
    }
    try {
        // Another network scheme is refused by name instead of being looked up as a file.
        VideoDemuxer::Open("ftp://127.0.0.1/clip.mp4");
        ADD_FAILURE() << "an ftp address was opened";
    } catch (const ContentError& e) {
        EXPECT_THAT(e.what(), HasSubstr("only http and https addresses are supported"));
    }
    EXPECT_TRUE(VideoDemuxer::IsNetworkAddress("HTTPS://127.0.0.1/a.mp4"));
    EXPECT_TRUE(VideoDemuxer::IsNetworkAddress("http://127.0.0.1/a.mp4"));
    EXPECT_FALSE(VideoDemuxer::IsNetworkAddress("file:///tmp/a.mp4"));
    EXPECT_FALSE(VideoDemuxer::IsNetworkAddress("/tmp/http://a.mp4"));
}

TEST_F(VideoClipTest, TheResourceLoaderGivesVideoClipsByExtension) {
    const std::string folderName = "Assets/Game/BuildResources/Videos/";
    for (const auto& [ext, c] : {std::pair{".mp4", kMp4}, {".webm", kWebm}, {".mov", kMov}}) {
        auto asset = fw::AssetLoaderRegistry::Load(folderName + "intro" + ext, ReadData(c.file));
        auto clip = std::dynamic_pointer_cast<VideoClip>(asset);
        // Stops here when the loader gave another asset type, since the next line dereferences the
        // pointer.
        ASSERT_NE(clip, nullptr) << ext;
        ExpectFacts(*clip, c);
        EXPECT_EQ(clip->Name(), "intro");
    }
    // Video data under its ".bytes" name stays data (the preload copies it to a file).
    EXPECT_NE(std::dynamic_pointer_cast<TextAsset>(fw::AssetLoaderRegistry::Load(folderName + "intro.bytes",
                                                                                 ReadData(kMp4.file))),
              nullptr);
    try {
        // Four bytes of text under a video name: the extension picks the video loader, and its
        // error must still carry the full asset path.
        fw::AssetLoaderRegistry::Load(folderName + "broken.mp4", Bytes{'n', 'o', 'p', 'e'});
        ADD_FAILURE() << "a broken clip loaded";
    } catch (const ContentError& e) {
        EXPECT_THAT(e.what(), HasSubstr(folderName + "broken.mp4: "));
    }
}

}  // namespace
}  // namespace vornel::test
