/*
 * Keeps a progress bar's title text and bar width in step with its value, range and title type.
 * Setters store their field and call Update, which writes both children again. ConstructExtension
 * must run first: it finds the children and notes the full bar width that Update scales from.
 */
#include "platform/uikit/UiProgressBar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Type.h"
#include "platform/tween/ValueTween.h"
#include "platform/uikit/PropertySet.h"

namespace vornel::ui {

UiProgressBar::UiProgressBar(std::string name) : UiComponent(std::move(name)) {}

const TypeInfo* UiProgressBar::Type() const { return TypeRegistry::Instance().Find<UiProgressBar>(); }

void UiProgressBar::SetValue(double value) {
    value_ = value;
    Update();
}

void UiProgressBar::SetMax(double max) {
    max_ = max;
    Update();
}

void UiProgressBar::SetMin(double min) {
    min_ = min;
    Update();
}

void UiProgressBar::SetTitleType(ProgressTitleType type) {
    titleType_ = type;
    Update();
}

double UiProgressBar::Percent() const {
    // Also keeps the division below from a zero range. With min 20, max 120 and value 45 the share
    // is 25 / 100 = 0.25.
    if (!(max_ > min_)) return 0;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0, 1.0);
}

std::string UiProgressBar::FormatNumber(double value) {
    if (!std::isfinite(value)) return "0";
    const double whole = std::round(value);
    // The size limit keeps the cast within the range of long long.
    if (std::fabs(value - whole) < 1e-9 && std::fabs(whole) < 9.2e18)
        return std::to_string(static_cast<long long>(whole));
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    // Trailing zeros go first, then a bare point: 2.5 is printed as "2.50" and becomes "2.5";
    // 3.001 is printed as "3.00" and becomes "3".
    std::string text = buffer;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

std::string UiProgressBar::Title() const {
    switch (titleType_) {
        case ProgressTitleType::Percent:
            // A hair of tolerance so that 0.37 * 100 reads as 37, not 36.
            return std::to_string(static_cast<int>(std::floor(Percent() * 100 + 1e-7))) + "%";
        case ProgressTitleType::ValueAndMax: return FormatNumber(value_) + "/" + FormatNumber(max_);
        case ProgressTitleType::Value: return FormatNumber(value_);
        case ProgressTitleType::Max: return FormatNumber(max_);
    }
    return {};
}

std::shared_ptr<tween::Tween> UiProgressBar::TweenValue(double value, float duration) {
    // The callbacks hold the bar weakly, so they do not keep it alive themselves.
    std::weak_ptr<UiProgressBar> weak = SharedAs<UiProgressBar>();
    return tween::FloatTween::Bound(
        SharedAs<UiProgressBar>(),
        [weak] {
            auto bar = weak.lock();
            return bar ? static_cast<float>(bar->Value()) : 0.0f;
        },
        [weak](float v) {
            if (auto bar = weak.lock(); bar && !bar->IsDisposed()) bar->SetValue(v);
        },
        static_cast<float>(value), duration);
}

void UiProgressBar::ConstructExtension() {
    titleObject_ = GetChild("title");
    barObject_ = GetChild("bar");
    // Must be read before Update, which narrows the bar: 200 wide at a share of 0.25 becomes 50,
    // and 50 would then count as full.
    if (auto bar = BarObject()) barMaxWidth_ = bar->Width();
    Update();
}

void UiProgressBar::ApplyProperties(const PropertySet& props) {
    UiComponent::ApplyProperties(props);
    // Fields are set directly so that the children are written once, after all of them are in.
    if (props.Has("min")) min_ = props.GetDouble("min");
    if (props.Has("max")) max_ = props.GetDouble("max");
    if (props.Has("value")) value_ = props.GetDouble("value");
    if (props.Has("titleType")) titleType_ = props.GetEnum("titleType", ProgressTitleType::Percent);
    Update();
}

void UiProgressBar::Update() {
    if (auto title = TitleObject()) title->SetText(Title());
    if (auto bar = BarObject(); bar && barMaxWidth_ >= 0)
        bar->SetWidth(static_cast<float>(barMaxWidth_ * Percent()));
}

}  // namespace vornel::ui
