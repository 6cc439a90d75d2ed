#pragma once

#include "model/mapmodel.h"
#include "model/messages.h"
#include "model/palettetables.h"

#include <filesystem>
#include <string>

namespace tavelin {

// Exit statuses of tavelin-cli.
inline constexpr int ExitOk = 0;
inline constexpr int ExitUsage = 1;
inline constexpr int ExitFile = 2;
// What usageError() returns: the arguments were wrong and the reason is printed; the command's
// usage line follows and the program exits with ExitUsage.
inline constexpr int ExitWrongArguments = -1;

// Messages the designer shows in message boxes go to stderr, one per line, title first.
class StderrMessages final : public MessageSink {
public:
    void showMessage(MessageIcon icon, std::string_view title, std::string_view text) override;
    int count() const { return m_count; }

private:
    int m_count = 0;
};

// What the CLI sets up before a command: the program folder, the settings, the standard palettes'
// counts, and then the palette a command works with. Pictures are not loaded.
struct CliContext {
    std::filesystem::path appFolder;
    std::filesystem::path palettesFolder;
    StderrMessages messages;
    PaletteTables palette;
    MapModel map;
    // --force: a damaged map file is used as far as it could be read instead of stopping the command.
    bool force = false;
    bool pictureCache = true;  // false with --no-cache
    bool pictureCacheProblemShown = false;  // a cache folder not private to the user was reported

    // Resolves the program folder (--home, $TAVELIN_HOME, ...) and reads the two standard
    // palettes' index files as the designer's start-up does. False (with the messages shown) when
    // the program is not installed properly.
    bool start(const std::string& homeOption);

    // Reads the named palette's index (no pictures); false when it is missing or damaged.
    bool loadPalette(const std::string& name, int previousBase);

    // The palette start-up would choose for this map: the one its header names when installed,
    // else the start-up palette, else Basic.
    std::string paletteForMap(const std::filesystem::path& mapFile) const;

    std::string startupPalette() const;
};

}  // namespace tavelin
