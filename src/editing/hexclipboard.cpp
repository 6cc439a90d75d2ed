/*
 * Writes a block of copied hexes in the clipboard byte format and reads it back. The encoder
 * writes the mark, version, palette name, layer, anchor, count and then each hex's offsets and
 * cell through ByteWriter. The decoder reads the same fields in the same order through ByteReader
 * and returns a message at the first check that fails.
 */
#include "editing/hexclipboard.h"

#include "model/maprecords.h"

#include <algorithm>
#include <cstring>

namespace tavelin {

namespace {

// Header: the mark, the format version, the palette name (an Integer length and its characters),
// the layer (-1 every layer), the anchor's column and row, the number of hexes. Then each hex: its
// column and row offsets from the anchor and its 108-byte record as map files store it.
constexpr char Mark[] = "KorvaneHexes";
constexpr std::size_t MarkBytes = sizeof(Mark) - 1;
constexpr std::int16_t FormatVersion = 1;
constexpr std::size_t HexBytes = 2 + 2 + 108;
// The size of the largest valid encoding: mark, version, name length, longest name, layer, anchor
// column and row, count, and a full region of hexes. Anything bigger is refused before any field
// is read.
constexpr std::size_t MaxBytes = MarkBytes + 2 + 2 + MaxCopiedPaletteName + 2 + 4 + 2 + RegionHexCount * HexBytes;

}  // namespace

Bytes encodeCopiedHexes(const CopiedHexes& copied)
{
    ByteWriter out;
    // The mark is written without its terminating zero, because MarkBytes leaves it out.
    out.writeRaw({reinterpret_cast<const std::uint8_t*>(Mark), MarkBytes});
    out.writeInteger(FormatVersion);
    out.writeShortText(copied.palette);
    out.writeInteger(std::int16_t(copied.layer));
    out.writeInteger(std::int16_t(copied.anchor.col));
    out.writeInteger(std::int16_t(copied.anchor.row));
    // The count and the offsets are written as 16-bit Integers. The decoder accepts 1 to
    // RegionHexCount hexes.
    out.writeInteger(std::int16_t(copied.hexes.size()));
    for (const CopiedHex& hex : copied.hexes) {
        out.writeInteger(std::int16_t(hex.offset.col));
        out.writeInteger(std::int16_t(hex.offset.row));
        writeHexCell(out, hex.cell);
    }
    return out.take();
}

std::string decodeCopiedHexes(std::span<const std::uint8_t> bytes, CopiedHexes& copied)
{
    // The mark is compared before the size limit, so bytes from another format get the "not copied
    // hexes" message whatever their length.
    if (bytes.size() < MarkBytes || std::memcmp(bytes.data(), Mark, MarkBytes) != 0)
        return "these are not copied hexes";
    if (bytes.size() > MaxBytes)
        return "the copied hexes are larger than " + std::to_string(MaxBytes) + " bytes";
    ByteReader in(bytes.subspan(MarkBytes));
    const int version = in.readInteger();
    // A buffer that ends right after the mark sets pastEnd and is reported through the version
    // message.
    if (in.pastEnd() || version != FormatVersion)
        return "the copied hexes are of version " + std::to_string(version) + ", this program reads version " +
               std::to_string(FormatVersion);

    // The name's length is looked at before the text reader takes it.
    const std::int16_t nameLength = ByteReader(bytes.subspan(MarkBytes + in.position())).readInteger();
    // in.remaining() still counts the two bytes of the length Integer, hence the + 2; e.g. a
    // 10-character name needs 12 bytes left.
    if (nameLength < 0 || std::size_t(nameLength) > MaxCopiedPaletteName ||
        std::size_t(nameLength) + 2 > in.remaining())
        return "the copied hexes are damaged: a palette name of " + std::to_string(nameLength) + " characters";
    CopiedHexes result;
    result.palette = in.readShortText();
    // Bytes from 0x80 up read as negative when char is signed, so only 0..31 count as control
    // characters.
    if (std::any_of(result.palette.begin(), result.palette.end(), [](char c) { return c >= 0 && c < 0x20; }))
        return "the copied hexes are damaged: the palette name holds control characters";

    result.layer = in.readInteger();
    result.anchor.col = in.readInteger();
    result.anchor.row = in.readInteger();
    const int count = in.readInteger();
    // One pastEnd check after all the header reads catches a header cut short anywhere.
    if (in.pastEnd())
        return "the copied hexes are damaged: they end inside their header";
    // AllLayers marks a copy of every layer. Any other value must name one layer.
    if (result.layer != AllLayers && (result.layer < 0 || result.layer >= Layer::Count))
        return "the copied hexes are damaged: there is no layer " + std::to_string(result.layer);
    if (!isRegionHex(result.anchor))
        return "the copied hexes are damaged: their corner is off the map";
    if (count < 1 || count > RegionHexCount)
        return "the copied hexes are damaged: " + std::to_string(count) + " hexes (1 to " +
               std::to_string(RegionHexCount) + " can be copied)";
    // The exact size check ensures enough bytes for every hex and nothing after the last one, so
    // the reads in the loop stay inside the buffer.
    if (in.remaining() != std::size_t(count) * HexBytes)
        return "the copied hexes are damaged: " + std::to_string(count) + " hexes need " +
               std::to_string(std::size_t(count) * HexBytes) + " bytes, there are " + std::to_string(in.remaining());

    // Duplicates are found by absolute position, anchor plus offset, not by the offsets
    // themselves.
    HexSelection seen;
    result.hexes.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        CopiedHex hex;
        hex.offset.col = in.readInteger();
        hex.offset.row = in.readInteger();
        const HexPos at{result.anchor.col + hex.offset.col, result.anchor.row + hex.offset.row};
        if (!isRegionHex(at))
            return "the copied hexes are damaged: hex " + std::to_string(i + 1) + " is off the map";
        if (seen.contains(at))
            return "the copied hexes are damaged: hex " + std::to_string(i + 1) + " is there twice";
        seen.set(at, true);
        hex.cell = readHexCell(in);
        result.hexes.push_back(std::move(hex));
    }
    // `copied` is replaced only here, after every hex has passed, so any failure leaves it as it
    // was.
    copied = std::move(result);
    return {};
}

}  // namespace tavelin
