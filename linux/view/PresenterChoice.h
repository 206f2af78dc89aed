#pragma once

#include <memory>

#include "linux/view/DirectPresenter.h"
#include "linux/view/ViewSettings.h"

// The direct way to the screen for the display Qt runs on, where it is
// chosen and can be had; nothing means Qt's own painting. Where the direct
// way was asked for and cannot be had, one line on standard error says why.
[[nodiscard]] std::unique_ptr<DirectPresenter> OpenPresenter(ViewSettings::Presentation choice);
