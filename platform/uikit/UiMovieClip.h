#pragma once

#include <memory>
#include <string>

#include "platform/uikit/UiObject.h"

namespace vornel::ui {

class UiTexture;

// A frame animation from a package movie clip item: `frameCount` frames of `interval` seconds each, looping. While
// `playing`, the toolkit's frame step (UiRoot) moves `frame` on by the frame's scaled time.
class UiMovieClip : public UiObject {
public:
    explicit UiMovieClip(std::string name = {});
    ~UiMovieClip() override;
    const TypeInfo* Type() const override;

    bool Playing() const { return playing_; }
    void SetPlaying(bool playing);
    int Frame() const { return frame_; }
    // Clamped to the frames there are.
    void SetFrame(int frame);
    int FrameCount() const { return frameCount_; }
    void SetFrameCount(int count);
    float Interval() const { return interval_; }
    void SetInterval(float seconds);
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale; }
    // The clip's texture (a strip of its frames) when the package has one.
    std::shared_ptr<UiTexture> Texture() const { return texture_; }
    void SetTexture(const std::shared_ptr<UiTexture>& texture) { texture_ = texture; }

    // Moves the frame on by `seconds` (times the time scale) when playing.
    void Advance(float seconds);
    // Advances every playing clip that exists; the toolkit's frame step calls it.
    static void AdvanceAll(float seconds);

protected:
    void ApplyProperties(const PropertySet& props) override;

private:
    bool playing_ = true;
    int frame_ = 0;
    int frameCount_ = 0;
    float interval_ = 0.1f;
    float timeScale_ = 1;
    float elapsed_ = 0;
    std::shared_ptr<UiTexture> texture_;
};

}  // namespace vornel::ui
