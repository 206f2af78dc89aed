/*
 * Turns a slider value into a plant's fade through FadeFor, and into the caption shown above the
 * slider, built from the scale's own bounds.
 */
#include "options/FadeSlider.h"

#include "core/animator/PlantAnimator.h"

namespace {

constexpr const char* kMicro = "\xC2\xB5"; // U+00B5 MICRO SIGN

} // namespace

void FadeSlider::Apply(std::int32_t value, PlantAnimator& animator)
{
    animator.SetFade(FadeFor(value));
}

std::string FadeSlider::LabelFor(std::int32_t value)
{
    return std::string(kMicro) + "g (" + std::to_string(kMinimum) + " - " + std::to_string(kMaximum) +
           "): " + std::to_string(value) + " " + kMicro + "g";
}
