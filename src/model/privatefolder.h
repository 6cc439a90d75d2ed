#pragma once

#include <filesystem>
#include <string>

namespace tavelin {

// Folders the program keeps for itself outside the user's documents (the decoded-picture cache,
// the hand-off socket's folder, recovery copies) are used only when they are private to the user:
// a real folder (not a link), owned by this user, with no rights for anyone else. Another user who
// could write there could plant links or files of their own for the program to trust.

// Why `folder` is not private to the user ("is a link", "belongs to another user", ...); empty when
// it is. Only looks: nothing is made or changed.
std::string privateFolderProblem(const std::filesystem::path& folder);
inline bool isPrivateFolder(const std::filesystem::path& folder)
{
    return privateFolderProblem(folder).empty();
}

// Makes `folder` private: created (with its parents) mode 0700 when missing, and a folder of ours
// that others may enter is closed to them. A link, something that is not a folder or a folder of
// another user is left as it is. Returns why the folder cannot be used, empty when it can.
std::string makePrivateFolder(const std::filesystem::path& folder);

// A descriptor of a private folder, closed with the object; every file in it is reached through the
// descriptor, so that the folder cannot be swapped for a link once it was checked.
class PrivateFolder {
public:
    // Opens `folder` without following a link and checks the opened folder; not open() when it is
    // not private (problem() says why).
    explicit PrivateFolder(const std::filesystem::path& folder);
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    bool open() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    const std::string& problem() const { return m_problem; }

    // Opens the file `name` of the folder for reading, without following a link and without
    // blocking on a named pipe; -1 unless it is a regular file owned by this user. The caller closes
    // the descriptor.
    int openFile(const std::string& name) const;

private:
    int m_fd = -1;
    std::string m_problem;
};

} // namespace tavelin
