#pragma once

#include <span>
#include <vector>

#include "core/render/PixelRect.h"

// An area as at most `bands` rectangles, one for each band of the picture's
// rows that the area touches, as wide as the area is in that band. The bands
// are the same for every area of a picture of that height, so the areas of
// frames in a row stay as few rectangles together: a compositor that keeps
// the damage of its last frames (wlroots) takes more than 20 rectangles as
// their bounding box, and repaints far more than changed.
[[nodiscard]] std::vector<PixelRect> CoverInBands(std::span<const PixelRect> area, int height, int bands);
