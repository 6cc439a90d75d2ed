// libFuzzer target of the settings file reader and writer. The input is the whole "tavelin.ini": it is
// read with every reader and the whole key table. A copy of it then takes one write, whose key is
// chosen by the first input byte and whose value is the last n bytes of the input (n = the second
// byte); the write must read back as written and leave the other keys as they were.

#include "model/cp1252.h"
#include "model/numbers.h"
#include "model/settings.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace tavelin;

// One folder per process, on tmpfs when there is one since every write is flushed to disk. It is
// made for each input and removed after it, so that nothing is left behind when the fuzzer ends.
struct Paths {
    fs::path folder;
    fs::path settings;
    fs::path copy;

    static const Paths& get()
    {
        static const Paths p = [] {
            std::error_code ec;
            const fs::path base = fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
                                      ? fs::path("/dev/shm")
                                      : fs::temp_directory_path();
            Paths made;
            made.folder = base / ("korvane-settings-fuzz-" + std::to_string(::getpid()));
            made.settings = made.folder / SettingsFileName;
            made.copy = made.folder / "copy" / SettingsFileName;
            return made;
        }();
        return p;
    }
};

struct FolderForOneInput {
    explicit FolderForOneInput(const Paths& paths) : m_folder(paths.folder)
    {
        fs::create_directories(paths.copy.parent_path());
    }
    ~FolderForOneInput()
    {
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }
    FolderForOneInput(const FolderForOneInput&) = delete;
    FolderForOneInput& operator=(const FolderForOneInput&) = delete;

private:
    fs::path m_folder;
};

struct Name {
    const char* section;
    const char* key;
};

// The keys written and the keys watched: real ones, differently spelled ones, and a new section.
constexpr std::array<Name, 12> Names{{
    {"Main", "TipOfDay"},
    {"main", "1mru"},
    {"Auto-Refresh", "Delay"},
    {"ZoomSettings", "ZoomType"},
    {"MapProperties", "HexLOSSize"},
    {"MAPPROPERTIES", "0MapFontColor"},
    {"RandomMap", "10Value"},
    {"Printing", "CurrentPrinter"},
    {"ImageSave", "JPG_Width"},
    {" New Section ", " Key "},
    {"Main", "ScreenWidth"},
    {"A", "B"},
}};

bool sameKey(const Name& a, const Name& b)
{
    return equalsNoCase(trimmed(a.section), trimmed(b.section)) &&
           equalsNoCase(trimmed(a.key), trimmed(b.key));
}

void fail(const char* what)
{
    std::fprintf(stderr, "settings_fuzz: %s\n", what);
    std::abort();
}

void writeFile(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), std::streamsize(bytes.size()));
}

std::string fileText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Paths& paths = Paths::get();
    const FolderForOneInput folder(paths);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    writeFile(paths.settings, bytes);

    // Every reader and the whole key table.
    const IniFile ini(paths.settings);
    const int tip = ini.readInt("Main", "TipOfDay", 1);
    if (tip < -32768 || tip > 32767)
        fail("readInt beyond 16 bits");
    (void)ini.readLong("MapSettings", "MapColor", DefaultMapColor);
    (void)ini.readSingle("Auto-Refresh", "Delay", 3.0f);
    if (ini.readText("Main", "1MRU", "").size() > 4 * MaxIniValueLength)  // at most 3 UTF-8 bytes a character
        fail("readText beyond 254 characters");
    const AppSettings settings = readAppSettings(ini, ScreenInfo{}, paths.folder, "Printer");
    if (settings.Zoom.ZoomType < 0 || settings.Zoom.ZoomType > 2 || settings.Zoom.ZoomNumber < 3 ||
        settings.Zoom.ZoomNumber > 10)
        fail("zoom settings out of range");
    (void)readNewMapSettings(ini);

    // One write into a copy.
    if (size < 2)
        return 0;
    const Name written = Names[data[0] % Names.size()];
    const std::size_t valueLength = std::min<std::size_t>(data[1], size - 2);
    const std::string valueBytes = bytes.substr(size - valueLength);
    const std::string value = fromCp1252(valueBytes);

    writeFile(paths.copy, bytes);
    const IniFile copy(paths.copy);
    std::array<std::string, Names.size()> before;
    for (std::size_t i = 0; i < Names.size(); ++i)
        before[i] = copy.readText(Names[i].section, Names[i].key, "\x01missing");

    const std::string error = copy.writeText(written.section, written.key, value);
    if (valueBytes.find_first_of("\r\n") != std::string::npos) {
        if (error.empty())
            fail("a value with a line break was written");
        if (fileText(paths.copy) != bytes)
            fail("a refused write changed the file");
        return 0;
    }
    if (!error.empty())
        fail(error.c_str());

    const std::string expected =
        fromCp1252(valueBytes.substr(0, std::min(valueBytes.size(), MaxIniValueLength)));
    if (copy.readText(written.section, written.key, "\x01missing") != expected)
        fail("the written value does not read back");
    for (std::size_t i = 0; i < Names.size(); ++i) {
        if (!sameKey(Names[i], written) &&
            copy.readText(Names[i].section, Names[i].key, "\x01missing") != before[i])
            fail("a write changed another key");
    }
    return 0;
}
