#pragma once

#include "binaryio.h"
#include "messages.h"

#include <filesystem>
#include <functional>
#include <string>

namespace tavelin {

struct MapModel;
struct PaletteTables;

inline constexpr const char* MapFileExtension = ".vrx";
inline constexpr const char* TemporaryMapName = "Tempmap.vrx";
inline constexpr int HexCellRecordSize = 108;
inline constexpr int AddOnRecordSize = 238;
inline constexpr std::int32_t MaxThumbnailBytes = 1000000;

// What the map reader needs from the program around it.
struct MapReadContext {
    std::filesystem::path appFolder;       // holds Backgrounds/ and Add-Ons/
    std::filesystem::path palettesFolder;  // holds one folder per palette
    MessageSink* messages = nullptr;
    // Makes the named palette the loaded one: reads its index (with PreviousBase = StandardBase)
    // and loads its pictures with the caption "Loading NAME Graphics...". Returns false when the
    // palette could not be read; the reader then keeps the loaded palette.
    std::function<bool(const std::string& palette)> switchPalette;
    // Called for every add-on whose image exists, with its 1-based number and the image file.
    std::function<void(int number, const std::filesystem::path& image)> addOnImageFound;
};

// Unreadable: something is at the path, but not a file that can be read (a folder, a named pipe, no
// permission, too large, a link loop).
enum class MapReadStatus { Ok, NoSuchFile, Unreadable, WrongFileType };

struct MapReadResult {
    MapReadStatus status = MapReadStatus::Ok;
    std::string version;         // "V1.01" (a decimal comma read as ".")
    std::string paletteName;     // field 9 as stored ("Basic" for files before V0.85)
    Bytes thumbnail;             // the map picture the file carries (empty when none or too large)
    int droppedAddOns = 0;       // add-ons whose image was missing, or beyond the list's room
    int clampedAddOns = 0;       // add-ons drawn larger than the map can show, made smaller
    int unturnedAddOns = 0;      // add-ons whose turn was not 0..3, drawn unturned
    bool damaged = false;        // the file ends before its last field: the map holds what was read
    bool paletteSwitched = false;
};

// Replaces the map by the file's content, switching to the palette the file names when it is
// installed. The map is untouched when the file is missing or not a map file. A file that ends
// early is reported ("Damaged Map File") and read as far as it goes.
MapReadResult readMap(const std::filesystem::path& file, MapModel& map, PaletteTables& palette,
                      const MapReadContext& context);

// The same on bytes already in memory (the file name is used in messages only).
MapReadResult readMapBytes(std::span<const std::uint8_t> bytes, const std::string& fileName, MapModel& map,
                           PaletteTables& palette, const MapReadContext& context);

// The palette name a saved map records: "Basic" when it needs nothing beyond Basic and the loaded
// palette contains Basic, "Intermediate" likewise, otherwise the loaded palette's name.
std::string paletteNameToWrite(const MapModel& map, const PaletteTables& palette);

// The current layout as bytes. The thumbnail is a JPG picture of the map given by the caller.
Bytes encodeMap(const MapModel& map, const PaletteTables& palette, std::span<const std::uint8_t> thumbnail);

// Writes the map file atomically; returns an empty text on success, otherwise the reason.
std::string writeMap(const std::filesystem::path& file, const MapModel& map, const PaletteTables& palette,
                     std::span<const std::uint8_t> thumbnail);

// The header fields the Open dialog shows, read without touching the open map.
struct MapHeader {
    bool valid = false;
    std::string version;
    std::string paletteName;
    std::string title, credits, description;
    Bytes thumbnail;
};
MapHeader readMapHeader(const std::filesystem::path& file);

// The palette name stored in a map file's header, or empty when the file is missing or not a map.
std::string readMapPaletteName(const std::filesystem::path& file);

// "The map file NAME is damaged: it ends after SIZE bytes."
std::string damagedMapMessage(const std::string& fileName, std::uintmax_t size);

// A map path that is there but cannot be read, titled UnreadableFileTitle: "The file PATH is a folder."
// (the full path, and what is wrong) and the request to check.
inline constexpr const char* UnreadableFileTitle = "Cannot Read File";
std::string unreadableFileMessage(const std::filesystem::path& file, const FileReadProblem& problem);

// The version text of a header: five characters from position 6 after every "," became ".".
std::string mapVersionOf(std::string header);

} // namespace tavelin
