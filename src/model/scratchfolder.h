#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tavelin {

// A private folder of one command under the system's temporary folder, named
// "<prefix><process id>-XXXXXX" (mode 0700), removed with its content when the command ends. It
// holds its lock file locked while it lives: the next scratch folder of the same prefix removes
// the folders whose command was killed, and a termination signal removes those of this process.
class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view prefix);
    // The same in another folder (a hidden work folder beside what it works on), swept the same way
    // by the next scratch folder of the prefix there.
    ScratchFolder(std::string_view prefix, const std::filesystem::path& parent);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Empty when no folder could be made.
    const std::filesystem::path& path() const { return m_path; }

private:
    void make(std::string_view prefix, const std::filesystem::path& parent);

    std::filesystem::path m_path;
    int m_lock = -1;
};

// Removes a folder and everything in it without following links; read-only folders of ours inside
// it are made writable first, so that one of them does not stop the removal half-way. The error of
// what could not be removed; none when all is gone.
std::error_code removeFolderTree(const std::filesystem::path& folder);

// Removes the scratch folders of the prefix in `parent` whose lock nobody holds.
void removeStaleScratchFolders(const std::filesystem::path& parent, std::string_view prefix);

// Removes the scratch folders (any prefix of ours) of the given process: called on a termination
// signal, before the process ends.
void removeScratchFoldersOf(int processId);

} // namespace tavelin
