#pragma once

#include "model/settings.h"

#include <QString>

#include <array>
#include <string>

namespace tavelin {

// The five most recent map files, most recent first (Main/1MRU .. Main/5MRU).
class RecentFiles {
public:
    using Entries = std::array<std::string, RecentFileCount>;

    void setEntries(const Entries& entries) { m_entries = entries; }
    const Entries& entries() const { return m_entries; }
    // Entry 1..5; empty outside.
    std::string entry(int position) const;
    // How many entries the menu shows after the last rebuild.
    int count() const;

    // A map was read or written: its path goes to the top. A path already in the list moves up
    // without being repeated; otherwise the fifth entry is lost. Then the list is rebuilt.
    void add(const std::string& path);
    // Entries that are empty or whose file is gone are dropped and the others close up.
    void rebuild();

private:
    Entries m_entries;
};

// The menu caption of entry `position`: "&" + position + two spaces + the path, a path longer than
// 45 characters shortened to its first 3 characters, "..." and its last 39. An "&" of the path is
// doubled so that it shows as itself.
QString recentFileCaption(int position, const QString& path);

// The path as the caption shows it (the 45-character rule alone).
QString shortenedRecentPath(const QString& path);

}  // namespace tavelin
