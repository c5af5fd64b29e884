/*
 * Checks how a form's logic plays a video into a loader of its window and lets go of everything
 * afterwards. The form's script keeps the loader in its environment and offers Play, which hands
 * the loader, a clip name and two recording callbacks to PlayVideo. The tests look up the running
 * playback in PoolVideos, which is keyed by loader, step the engine and compare the journal the
 * callbacks wrote.
 */
#include <gmock/gmock.h>

#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/video/AudioSource.h"
#include "platform/engine/video/VideoPlayer.h"
#include "platform/uikit/UiLoader.h"
#include "platform/uikit/UiTexture.h"
#include "src/hotupdate/AssetUtility.h"
#include "src/ui/videoRes.h"
#include "tests/forms/FormsFixture.h"

namespace vornel::game::test {
namespace {

using ::testing::HasSubstr;

// A 2 s MP4 clip of 64 x 48 made for the video library's tests.
std::string ClipFile() {
    // Without the variable the path starts at the working directory, so the clip is found only
    // when the tests run from the source root.
    const char* source = std::getenv("VORNEL_SOURCE_DIR");
    return std::string(source ? source : ".") + "/tests/video/data/clip.mp4";
}

class FormVideoTest : public FormsFixture {
protected:
    void SetUp() override {
        FormsFixture::SetUp();
        WriteForm("A");
        auto clip = FileUtil::ReadAllBytes(ClipFile());
        ASSERT_TRUE(clip) << ClipFile() << " (is VORNEL_SOURCE_DIR set?)";
        ASSERT_TRUE(FileUtil::CreateFolders(Application::PersistentDataPath() + "/deVideos"));
        ASSERT_TRUE(FileUtil::WriteAllBytes(AssetUtility::GetDeVideoPath("clip"), *clip));
        AddScript("forms.video", R"(
            function OnOpen(data)
                movie = self:GetOrCreateWindow("Main"):GetChild("movie")
            end
            function Play(name)
                self:PlayVideo(movie, name,
                    function(loader) Record("start " .. loader.name) end,
                    function(loader) Record("end " .. loader.name .. " " .. tostring(loader.texture == nil)) end)
            end)");
        // Open returns once the form is open. By then the script's OnOpen has filled movie, so the
        // variable can be read at once.
        form = Open("A", "UI", "forms.video");
        logic = Logic(form);
        movie = EnvVar(logic, "movie").As<ui::UiLoader>();
        ASSERT_TRUE(movie);
    }

    // Play lives in the environment of this form's script, not among the Lua globals, so it has to
    // be fetched from there.
    void PlayFromEnv(const std::string& name) {
        lua::LuaFunction play(lua::LuaValue::RefOf(EnvVar(logic, "Play")));
        play.Call(std::vector<Any>{Any(name)});
    }
    // Gives the scene object that carries the player, or null when the pool has no entry for the
    // loader.
    std::shared_ptr<SceneObject> Host() const {
        auto it = logic->PoolVideos.find(movie);
        return it == logic->PoolVideos.end() ? nullptr : it->second->video;
    }

    std::int32_t form = 0;
    std::shared_ptr<UILogic> logic;
    std::shared_ptr<ui::UiLoader> movie;
};

TEST_F(FormVideoTest, AVideoPlaysIntoTheLoaderAndIsReleasedAtItsEnd) {
    PlayFromEnv("clip");
    auto host = Host();
    ASSERT_TRUE(host);
    auto player = host->GetComponent<VideoPlayer>();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->Source(), VideoSource::Url);
    EXPECT_EQ(player->Url(), AssetUtility::GetDeVideoPath("clip"));
    EXPECT_EQ(player->AudioOutputMode(), VideoAudioOutputMode::AudioSource);
    EXPECT_EQ(player->ControlledAudioTrackCount(), 1);
    EXPECT_EQ(player->GetTargetAudioSource(0), host->GetComponent<AudioSource>());
    EXPECT_EQ(player->RenderMode(), VideoRenderMode::RenderTexture);
    auto texture = std::dynamic_pointer_cast<RenderTexture>(player->TargetTexture());
    ASSERT_TRUE(texture);
    // The texture has the size of the movie loader in the package, 320 x 180, not the clip's own
    // 64 x 48.
    EXPECT_EQ(texture->Width(), 320);
    EXPECT_EQ(texture->Height(), 180);
    EXPECT_EQ(texture->Depth(), 24);
    ASSERT_TRUE(movie->Texture());
    EXPECT_EQ(movie->Texture()->Width(), 320);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_FALSE(host->GetScene() == nullptr && host->Parent() != nullptr);

    PlayFromEnv("clip");  // playing already: left alone
    EXPECT_EQ(Host(), host);
    EXPECT_EQ(logic->PoolVideos.size(), 1u);

    ASSERT_TRUE(StepUntil([&] { return Journal().find("start") != std::string::npos; }));
    EXPECT_EQ(Journal(), "start movie");
    // The end comes only after the 2 s clip has played through, so this wait passes 400 where the
    // one above uses the default.
    ASSERT_TRUE(StepUntil([&] { return Journal().find("end") != std::string::npos; }, 400));
    // The loader's texture was cleared before the end callback ran.
    EXPECT_EQ(Journal(), "start movie end movie true");
    EXPECT_TRUE(logic->PoolVideos.empty());
    EXPECT_FALSE(texture->IsCreated());
    Step();
    // The test still holds a pointer to the host, so IsNull asks whether the engine has destroyed
    // the object, not whether the pointer is empty.
    EXPECT_TRUE(IsNull(host));
}

TEST_F(FormVideoTest, AVideoWhoseFileIsMissingEndsAtOnceAndLogsTheFile) {
    PlayFromEnv("missing");
    ASSERT_TRUE(StepUntil([&] { return !Journal().empty(); }));
    // The start callback is left out. The true shows that the loader had no texture when the end
    // callback ran.
    EXPECT_EQ(Journal(), "end movie true");
    EXPECT_NE(FindLog(LogType::Error, AssetUtility::GetDeVideoPath("missing")), nullptr);
    EXPECT_TRUE(logic->PoolVideos.empty());
    EXPECT_FALSE(movie->Texture());
}

TEST_F(FormVideoTest, ANilLoaderIsAnError) {
    Lua().DoString("local form = ClientApp.UI:GetUIForm(" + std::to_string(form) +
                       ").Logic form:PlayVideo(nil, 'clip', nil, nil) form:PlayWWWVideo(nil, 'x', nil, nil) "
                       "form:StopVideo(nil)",
                   "test");
    // Three calls with nil leave two of these errors, so one of them takes nil without logging
    // this text.
    EXPECT_EQ(CountLogs(LogType::Error, "loader is nil"), 2);
    EXPECT_TRUE(logic->PoolVideos.empty());
}

TEST_F(FormVideoTest, StopVideoAndCloseReleaseTheVideo) {
    // This call takes a full path where PlayVideo takes a bare clip name, and it accepts null
    // callbacks.
    logic->PlayWWWVideo(movie, AssetUtility::GetDeVideoPath("clip"), nullptr, nullptr);
    auto host = Host();
    ASSERT_TRUE(host);
    auto player = host->GetComponent<VideoPlayer>();
    // Fetched before the stop, because the player gives up its target texture then and the release
    // could no longer be checked.
    auto texture = std::dynamic_pointer_cast<RenderTexture>(player->TargetTexture());
    logic->StopVideo(movie);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(player->TargetTexture());
    EXPECT_FALSE(texture->IsCreated());
    EXPECT_FALSE(movie->Texture());
    EXPECT_TRUE(logic->PoolVideos.empty());
    logic->StopVideo(movie);  // none left: nothing happens

    PlayFromEnv("clip");
    auto second = Host();
    ASSERT_TRUE(second);
    // Closing the form has to release a video that is still playing, without the script stopping
    // it first.
    UIExtension::SafeCloseUIForm(uiManager, form);
    EXPECT_TRUE(logic->PoolVideos.empty());
    EXPECT_FALSE(movie->Texture());
    // The second playback did have callbacks, so these steps give a late one time to reach the
    // journal.
    Step(60);
    EXPECT_TRUE(IsNull(host));
    EXPECT_TRUE(IsNull(second));
    EXPECT_EQ(Journal(), "");  // no callback after a stop
}

}  // namespace
}  // namespace vornel::game::test
