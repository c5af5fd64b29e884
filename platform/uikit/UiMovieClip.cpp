/*
 * Keeps the frame clock of looping clips: construction and destruction maintain a shared list of
 * clips, AdvanceAll walks that list, and Advance turns the time gathered in each clip into whole
 * frame steps.
 */
#include "platform/uikit/UiMovieClip.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Type.h"
#include "platform/uikit/PropertySet.h"

namespace vornel::ui {
namespace {

// Every clip that exists (clips register themselves; the toolkit runs on the main thread only).
std::vector<UiMovieClip*>& Clips() {
    static std::vector<UiMovieClip*> clips;
    return clips;
}

}  // namespace

UiMovieClip::UiMovieClip(std::string name) : UiObject(std::move(name)) { Clips().push_back(this); }

UiMovieClip::~UiMovieClip() { std::erase(Clips(), this); }

const TypeInfo* UiMovieClip::Type() const { return TypeRegistry::Instance().Find<UiMovieClip>(); }

void UiMovieClip::SetPlaying(bool playing) { playing_ = playing; }

void UiMovieClip::SetFrame(int frame) {
    // With a count of 0 any frame is stored as 0, so the count has to be set before the frame.
    frame_ = frameCount_ > 0 ? std::clamp(frame, 0, frameCount_ - 1) : 0;
    elapsed_ = 0;
}

void UiMovieClip::SetFrameCount(int count) {
    frameCount_ = std::max(count, 0);
    SetFrame(frame_);
}

void UiMovieClip::SetInterval(float seconds) { interval_ = seconds; }

void UiMovieClip::Advance(float seconds) {
    // Written as !(interval_ > 0), the test also stops a NaN interval before the division.
    if (!playing_ || IsDisposed() || frameCount_ <= 1 || !(interval_ > 0)) return;
    elapsed_ += seconds * timeScale_;
    if (elapsed_ < interval_) return;
    // With interval 0.5 and 1.75 gathered, 3 steps are taken and 0.25 stays for the next call.
    const double steps = std::floor(elapsed_ / interval_);
    elapsed_ -= static_cast<float>(steps * interval_);
    // fmod keeps a huge step count within int range; frame 2 of 4 plus 3 steps wraps to 1.
    frame_ = static_cast<int>((static_cast<double>(frame_) + std::fmod(steps, frameCount_))) % frameCount_;
}

void UiMovieClip::AdvanceAll(float seconds) {
    for (UiMovieClip* clip : std::vector(Clips())) clip->Advance(seconds);
}

void UiMovieClip::ApplyProperties(const PropertySet& props) {
    UiObject::ApplyProperties(props);
    if (props.Has("playing")) SetPlaying(props.GetBool("playing"));
    if (props.Has("frame")) SetFrame(props.GetInt("frame"));
}

}  // namespace vornel::ui
