/*
 * Keeps the five recent map paths, most recent first, and builds their menu captions. add moves or
 * inserts a path at the top, then rebuild drops empty or missing entries and packs the rest at the
 * front.
 */
#include "app/common/recentfiles.h"

#include "model/filesystem.h"

namespace tavelin {

std::string RecentFiles::entry(int position) const
{
    if (position < 1 || position > RecentFileCount)
        return {};
    return m_entries[std::size_t(position - 1)];
}

int RecentFiles::count() const
{
    int n = 0;
    for (const std::string& e : m_entries)
        n += e.empty() ? 0 : 1;
    return n;
}

void RecentFiles::add(const std::string& path)
{
    // Shifting down from the path's own slot removes its old copy; an unlisted path shifts from
    // the last slot, dropping the fifth. Example: adding C to [A,B,C,D,E] gives [C,A,B,D,E].
    std::size_t last = m_entries.size() - 1;  // the entry that makes room
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i] == path) {
            last = i;
            break;
        }
    }
    for (std::size_t i = last; i > 0; --i)
        m_entries[i] = m_entries[i - 1];
    m_entries[0] = path;
    rebuild();
}

void RecentFiles::rebuild()
{
    Entries kept;
    std::size_t k = 0;
    for (const std::string& e : m_entries) {
        // Paths here are absolute; an empty entry or a file that is gone is not offered.
        if (e.empty() || !fileExists(e))
            continue;
        kept[k++] = e;
    }
    m_entries = kept;
}

QString shortenedRecentPath(const QString& path)
{
    if (path.size() <= 45)
        return path;
    // 3 + 3 + 39 = 45, so a shortened path is exactly as long as the limit.
    return path.left(3) + "..." + path.right(39);
}

QString recentFileCaption(int position, const QString& path)
{
    QString shown = shortenedRecentPath(path);
    shown.replace('&', "&&");
    return "&" + QString::number(position) + "  " + shown;
}

}  // namespace tavelin
