#pragma once

#include <memory>
#include <string>

#include "platform/uikit/UiComponent.h"
#include "platform/uikit/UiEnums.h"

namespace vornel::tween {
class Tween;
}

namespace vornel::ui {

// A bar from `min` to `max` at `value`. Its child named "title" shows `Title()`; its child named "bar" is stretched
// to the value's share of the width it had when the bar was made (of the bar's width when made by code).
class UiProgressBar : public UiComponent {
public:
    explicit UiProgressBar(std::string name = {});
    const TypeInfo* Type() const override;

    double Value() const { return value_; }
    void SetValue(double value);
    double Max() const { return max_; }
    void SetMax(double max);
    double Min() const { return min_; }
    void SetMin(double min);
    ProgressTitleType TitleType() const { return titleType_; }
    void SetTitleType(ProgressTitleType type);
    // The share of the way from min to max, clamped to 0..1; 0 when max is not above min.
    double Percent() const;
    // The text the title shows: Percent "37%" (the percentage rounded down), ValueAndMax "37/100", Value "37",
    // Max "100"; whole numbers without a fraction.
    std::string Title() const;
    std::string Text() const override { return Title(); }

    // Moves the value there over `duration` seconds through the tween library.
    std::shared_ptr<tween::Tween> TweenValue(double value, float duration);

    std::shared_ptr<UiObject> TitleObject() const { return titleObject_.Lock(); }
    std::shared_ptr<UiObject> BarObject() const { return barObject_.Lock(); }

    // A number as the title writes it: whole numbers without a fraction, others with up to 2 decimals.
    static std::string FormatNumber(double value);

protected:
    void ConstructExtension() override;
    void ApplyProperties(const PropertySet& props) override;

private:
    void Update();

    double min_ = 0;
    double max_ = 100;
    double value_ = 50;
    ProgressTitleType titleType_ = ProgressTitleType::Percent;
    Ref<UiObject> titleObject_;
    Ref<UiObject> barObject_;
    float barMaxWidth_ = -1;
};

}  // namespace vornel::ui
