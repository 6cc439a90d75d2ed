#pragma once

#include <QColor>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tavelin {

// Texts of the model are UTF-8; paths are the file system's bytes, UTF-8 on this platform.
inline QString qs(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

inline std::string utf8(const QString& text)
{
    return text.toStdString();
}

inline QString pathText(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

inline std::filesystem::path toPath(const QString& text)
{
    return std::filesystem::path(text.toStdString());
}

// A folder as the program keeps it in the settings: ending in a separator.
inline std::string folderText(const std::filesystem::path& folder)
{
    return (folder / "").generic_string();
}

// Colours are stored as &H00BBGGRR& (red in the low byte).
inline QColor colorOf(std::int32_t color)
{
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

inline std::int32_t storedColor(const QColor& color)
{
    return std::int32_t(color.red() | (color.green() << 8) | (color.blue() << 16));
}

}  // namespace tavelin
