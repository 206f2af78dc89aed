#include "linux/window/PictureFolder.h"

#include <filesystem>
#include <system_error>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

QString PictureFolder::Path()
{
    // Qt puts the home folder in for $HOME, but takes a relative name (or
    // "~", or the two quotes of an empty value) as it stands.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QDir::isAbsolutePath(folder) ? folder : QDir::homePath() + QStringLiteral("/Pictures");
}

std::string PictureFolder::Make(const QString& folder)
{
    const std::filesystem::path path(QFile::encodeName(folder).toStdString());
    std::error_code error;
    std::filesystem::create_directories(path, error);
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) {
        return {};
    }
    if (std::filesystem::exists(path, ignored)) {
        return "'" + path.string() + "' is not a folder";
    }
    return "the folder '" + path.string() + "' cannot be made: " + error.message();
}
