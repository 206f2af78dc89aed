#pragma once

#include <string>

#include <QString>

// Where Ctrl+S puts pictures: the pictures folder by the user-dirs rule.
namespace PictureFolder {

// XDG_PICTURES_DIR of ~/.config/user-dirs.dirs where it is absolute (or
// under $HOME); anything else, as no such line, means ~/Pictures.
[[nodiscard]] QString Path();

// Makes `folder` and the folders above it where missing: empty when the
// folder is there, else why it cannot be.
[[nodiscard]] std::string Make(const QString& folder);

} // namespace PictureFolder
