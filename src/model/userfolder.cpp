#include "userfolder.h"

#include "binaryio.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iomanip>
#include <map>
#include <sstream>

namespace tavelin {

namespace fs = std::filesystem;

namespace {

// FNV-1a: enough to tell one set of files from another, not a defence against anyone.
struct Fingerprint {
    std::uint64_t value = 14695981039346656037ull;
    void add(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i)
            value = (value ^ bytes[i]) * 1099511628211ull;
    }
    void add(const std::string& text) { add(text.data(), text.size() + 1); }
    void add(std::uint64_t number) { add(&number, sizeof number); }
};

// The regular files below `folder`, as sorted relative paths.
std::vector<std::string> filesBelow(const fs::path& folder)
{
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec))
            files.push_back(fs::relative(it->path(), folder, ec).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

// Names, sizes and times of the files: cheap, and changes when a package installs other files.
std::uint64_t stampOf(const fs::path& folder, const std::vector<std::string>& files)
{
    Fingerprint f;
    std::error_code ec;
    for (const std::string& name : files) {
        f.add(name);
        f.add(std::uint64_t(fs::file_size(folder / name, ec)));
        f.add(std::uint64_t(fs::last_write_time(folder / name, ec).time_since_epoch().count()));
    }
    return f.value;
}

// Names and contents of the files: whether the user changed a copy, whatever its times say.
std::uint64_t contentOf(const fs::path& folder)
{
    Fingerprint f;
    for (const std::string& name : filesBelow(folder)) {
        f.add(name);
        Bytes bytes;
        readWholeFile(folder / name, bytes);
        f.add(bytes.data(), bytes.size());
        f.add(std::uint64_t(bytes.size()));
    }
    return f.value;
}

// What the folder was last brought in step with: per standard palette the installed stamp and the
// content of the copy made from it; "program" the stamp of the program's own files.
struct InstalledRecord {
    struct Entry {
        std::uint64_t stamp = 0;
        std::uint64_t content = 0;
        bool operator==(const Entry&) const = default;
    };
    std::map<std::string, Entry> entries;

    static InstalledRecord read(const fs::path& file)
    {
        InstalledRecord record;
        std::ifstream in(file);
        std::string name;
        Entry e;
        while (in >> std::quoted(name) >> std::hex >> e.stamp >> e.content)
            record.entries[name] = e;
        return record;
    }

    std::string write(const fs::path& file) const
    {
        std::ostringstream out;
        for (const auto& [name, e] : entries)
            out << std::quoted(name) << ' ' << std::hex << e.stamp << ' ' << e.content << '\n';
        const std::string text = out.str();
        return writeFileAtomically(file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }
};

// Copies `from` to `to` through a staging folder beside `to`, so that `to` is either the old
// folder or the whole new one. Returns an error text.
std::string replaceFolder(const fs::path& from, const fs::path& to, const fs::path& staging)
{
    std::error_code ec;
    fs::remove_all(staging, ec);
    fs::copy(from, staging, fs::copy_options::recursive, ec);
    if (ec) {
        fs::remove_all(staging, ec);
        return "cannot copy " + from.string() + ": " + ec.message();
    }
    const fs::path old = staging.string() + ".old";
    fs::remove_all(old, ec);
    if (fs::exists(to))
        fs::rename(to, old, ec);
    if (!ec)
        fs::rename(staging, to, ec);
    if (ec) {
        const std::string error = "cannot replace " + to.string() + ": " + ec.message();
        std::error_code ignored;
        if (!fs::exists(to, ignored) && fs::exists(old, ignored))
            fs::rename(old, to, ignored);
        fs::remove_all(staging, ignored);
        return error;
    }
    fs::remove_all(old, ec);
    return {};
}

// The program's own files: the files at the top of the installed folder and Resources/.
bool isProgramFile(const std::string& relative)
{
    return relative.find('/') == std::string::npos || relative.rfind("Resources/", 0) == 0;
}

std::string seed(const fs::path& installed, const fs::path& user)
{
    std::error_code ec;
    if (!fs::exists(user, ec)) {
        // A first start that stops half-way leaves no folder that looks set up.
        const fs::path staging = user.parent_path() / ("." + user.filename().string() + ".new");
        fs::create_directories(user.parent_path(), ec);
        const std::string error = replaceFolder(installed, user, staging);
        return error.empty() ? error : "cannot set up your program folder: " + error;
    }
    fs::copy(installed, user, fs::copy_options::recursive | fs::copy_options::skip_existing, ec);
    return ec ? "cannot copy " + installed.string() + " to " + user.string() + ": " + ec.message() : "";
}

void refreshProgramFiles(const fs::path& installed, const fs::path& user, InstalledRecord& record,
                         std::vector<std::string>& notices)
{
    std::vector<std::string> files = filesBelow(installed);
    std::erase_if(files, [](const std::string& name) { return !isProgramFile(name); });
    const std::uint64_t stamp = stampOf(installed, files);
    InstalledRecord::Entry& entry = record.entries["program"];
    if (entry.stamp == stamp)
        return;
    std::error_code ec;
    for (const std::string& name : files) {
        Bytes bytes, current;
        std::string error = readWholeFile(installed / name, bytes) ? "" : "cannot read " + (installed / name).string();
        if (error.empty() && readWholeFile(user / name, current) && current == bytes)
            continue;
        fs::create_directories((user / name).parent_path(), ec);
        if (error.empty())
            error = writeFileAtomically(user / name, bytes);
        if (!error.empty()) {
            notices.push_back("The program's file " + name + " could not be brought up to date: " + error);
            return;
        }
    }
    entry.stamp = stamp;
}

void refreshPalette(const fs::path& installed, const fs::path& user, const std::string& name, InstalledRecord& record,
                    std::vector<std::string>& notices)
{
    const fs::path source = installed / "Palettes" / name;
    const fs::path copy = user / "Palettes" / name;
    const std::uint64_t stamp = stampOf(source, filesBelow(source));
    const auto known = record.entries.find("Palettes/" + name);
    std::error_code ec;
    const bool present = fs::is_directory(copy, ec);
    if (present && known != record.entries.end() && known->second.stamp == stamp)
        return;  // the installed palette is the one this copy was last compared with

    const std::uint64_t current = present ? contentOf(copy) : 0;
    const std::uint64_t offered = contentOf(source);
    const bool untouched = known != record.entries.end() && current == known->second.content;
    if (present && current != offered && !untouched) {
        // Changed by the user (or of unknown origin): theirs stays, and they hear of it once.
        notices.push_back("Your changed copy of the palette " + name + " is kept. This version of the program " +
                          "installs another " + name + " palette in " + source.string() +
                          "; copy it from there to use it.");
        record.entries["Palettes/" + name] = {stamp, known != record.entries.end() ? known->second.content : current};
        return;
    }
    if (!present || current != offered) {
        const std::string error = replaceFolder(source, copy, user / (".palette-" + name + ".new"));
        if (!error.empty()) {
            notices.push_back("The palette " + name + " could not be brought up to date: " + error);
            return;
        }
    }
    record.entries["Palettes/" + name] = {stamp, offered};
}

} // namespace

std::string updateUserFolder(const fs::path& installed, const fs::path& user, std::vector<std::string>& notices)
{
    std::error_code ec;
    const bool firstStart = !fs::is_directory(user / "Palettes", ec);
    if (firstStart) {
        if (std::string error = seed(installed, user); !error.empty())
            return error;
    }
    const fs::path recordFile = user / InstalledRecordName;
    InstalledRecord record = InstalledRecord::read(recordFile);
    const InstalledRecord before = record;
    for (fs::directory_iterator it(installed / "Palettes", ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec))
            refreshPalette(installed, user, it->path().filename().string(), record, notices);
    refreshProgramFiles(installed, user, record, notices);

    if (record.entries != before.entries) {
        if (std::string error = record.write(recordFile); !error.empty())
            notices.push_back("The record of the installed data could not be written: " + error);
    }
    return {};
}

} // namespace tavelin
