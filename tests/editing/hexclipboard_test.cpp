/*
 * Checks that copied hexes survive a trip through encodeCopiedHexes and decodeCopiedHexes, and
 * that the decoder refuses malformed bytes. A round trip is tried with all layers and with a
 * single layer. The Raw builder writes the format one field at a time, so each case can spoil
 * exactly one field. Every refused input must return an error holding a given phrase and leave the
 * destination unchanged. Every shortened prefix must be refused, and so must a buffer far beyond
 * the size limit.
 */
#include "editing/hexclipboard.h"

#include "model/binaryio.h"
#include "model/maprecords.h"

#include <gtest/gtest.h>

#include <functional>

namespace tavelin {
namespace {

// Field i of the hex at column offset c gets i*7-100+c, so each field of each hex holds a
// different value. For example, field 2 of offset (2, 1) holds -84, and a swapped or dropped field
// breaks the equality check. The offsets are deliberately not sorted.
CopiedHexes sampleCopy()
{
    CopiedHexes copied;
    copied.palette = "Brücke";  // a name beyond ASCII travels in Windows-1252
    copied.layer = AllLayers;
    copied.anchor = {13, 15};
    for (const HexPos offset : {HexPos{0, 0}, HexPos{2, 1}, HexPos{1, 0}}) {
        CopiedHex hex;
        hex.offset = offset;
        for (std::size_t i = 0; i < HexCellFields.size(); ++i)
            hex.cell.*HexCellFields[i].member = Integer(int(i) * 7 - 100 + offset.col);
        hex.cell.HexNote = "Mühle " + std::to_string(offset.col);
        // This is set after the loop and replaces the loop's value, so a negative value in this
        // field must come back too.
        hex.cell.Reserved3 = -1;
        copied.hexes.push_back(hex);
    }
    return copied;
}

TEST(CopiedHexesFormat, EveryFieldComesBack)
{
    for (const int layer : {AllLayers, int(Layer::Walls)}) {
        CopiedHexes copied = sampleCopy();
        copied.layer = layer;
        const Bytes bytes = encodeCopiedHexes(copied);
        CopiedHexes read;
        // An empty string is the decoder's way of reporting success.
        ASSERT_EQ(decodeCopiedHexes(bytes, read), "");
        EXPECT_EQ(read, copied);
    }
}

// The bytes of copied hexes written field by field, so that each field can be made wrong.
struct Raw {
    std::string mark = "KorvaneHexes";
    int version = 1;
    std::string name = "Basic";
    // The sentinel lets a case write a length that does not match the name's actual bytes.
    int nameLength = -1000;  // -1000: the name's own length
    int layer = AllLayers;
    HexPos anchor{2, 3};
    std::vector<HexPos> offsets{{0, 0}, {1, 0}, {0, 1}};
    int count = -1000;    // -1000: the number of offsets
    std::size_t cut = 0;  // bytes taken off the end
    std::string extra;    // bytes added at the end

    // The fields are written in the order mark, version, name length, name, layer, anchor column
    // and row, and hex count. Each hex then follows as its offset and an empty cell record, and
    // the extra bytes come last. The expected reasons imply 112 bytes per hex: 3 hexes need 336
    // and 4 need 448.
    Bytes bytes() const
    {
        ByteWriter out;
        out.writeRaw({reinterpret_cast<const std::uint8_t*>(mark.data()), mark.size()});
        out.writeInteger(std::int16_t(version));
        out.writeInteger(std::int16_t(nameLength == -1000 ? int(name.size()) : nameLength));
        out.writeRaw({reinterpret_cast<const std::uint8_t*>(name.data()), name.size()});
        out.writeInteger(std::int16_t(layer));
        out.writeInteger(std::int16_t(anchor.col));
        out.writeInteger(std::int16_t(anchor.row));
        out.writeInteger(std::int16_t(count == -1000 ? int(offsets.size()) : count));
        for (const HexPos offset : offsets) {
            out.writeInteger(std::int16_t(offset.col));
            out.writeInteger(std::int16_t(offset.row));
            writeHexCell(out, HexCell{});
        }
        out.writeRaw({reinterpret_cast<const std::uint8_t*>(extra.data()), extra.size()});
        Bytes b = out.take();
        // std::min keeps a cut larger than the data, such as 1000000, from wrapping the size
        // around; the result is simply empty.
        b.resize(b.size() - std::min(cut, b.size()));
        return b;
    }
};

TEST(CopiedHexesFormat, HostileInputIsRefusedWithItsReason)
{
    struct Case {
        const char* what;
        std::function<void(Raw&)> change;
        const char* reason;
    };
    const Case cases[] = {
        {"a picture", [](Raw& r) { r.mark = "\x89PNG\r\n\x1a\n"; }, "these are not copied hexes"},
        {"nothing", [](Raw& r) { r.cut = 1000000; }, "these are not copied hexes"},
        {"a later version", [](Raw& r) { r.version = 2; }, "of version 2, this program reads version 1"},
        {"no hexes", [](Raw& r) { r.offsets.clear(); }, "0 hexes (1 to 272"},
        {"a header cut short", [](Raw& r) { r.offsets.clear(), r.cut = 1; }, "they end inside their header"},
        {"a negative name length", [](Raw& r) { r.nameLength = -3; }, "a palette name of -3 characters"},
        {"a name longer than the data", [](Raw& r) { r.nameLength = 200, r.offsets.clear(); },
         "a palette name of 200 characters"},
        {"an overlong name", [](Raw& r) { r.name = std::string(256, 'x'); }, "a palette name of 256 characters"},
        {"a control character", [](Raw& r) { r.name = "Ba\x1b[2Jsic"; }, "control characters"},
        {"layer 9", [](Raw& r) { r.layer = 9; }, "there is no layer 9"},
        {"layer -2", [](Raw& r) { r.layer = -2; }, "there is no layer -2"},
        {"a corner off the map",
         [](Raw& r) {
             r.anchor = {-1, 3};
         },
         "their corner is off the map"},
        {"too many hexes", [](Raw& r) { r.count = 273; }, "273 hexes (1 to 272"},
        {"a count beyond the hexes", [](Raw& r) { r.count = 4; }, "4 hexes need 448 bytes, there are 336"},
        {"a cut-off record", [](Raw& r) { r.cut = 1; }, "3 hexes need 336 bytes, there are 335"},
        {"bytes after the end", [](Raw& r) { r.extra = "x"; }, "there are 337"},
        {"a hex off the map",
         [](Raw& r) {
             // Hexes are reported 1-based, so offsets[2] is named "hex 3".
             r.offsets[2] = {14, 0};
         },
         "hex 3 is off the map"},
        {"a hex left of the corner",
         [](Raw& r) {
             r.offsets[1] = {-3, 0};
         },
         "hex 2 is off the map"},
        {"a hex twice",
         [](Raw& r) {
             // This duplicates offsets[1], and the later of the two copies is the one reported.
             r.offsets[2] = {1, 0};
         },
         "hex 3 is there twice"},
    };
    // The destination starts filled with sampleCopy, so any partial write made before an error
    // shows up as a mismatch.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Raw raw;
        c.change(raw);
        CopiedHexes read = sampleCopy();
        const std::string error = decodeCopiedHexes(raw.bytes(), read);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(read, sampleCopy());  // left alone
    }
    CopiedHexes read;
    // The untouched Raw decodes without error, so each refusal above comes from its own single
    // change.
    EXPECT_EQ(decodeCopiedHexes(Raw{}.bytes(), read), "");  // the unchanged bytes are good
    EXPECT_EQ(read.hexes.size(), 3u);
}

TEST(CopiedHexesFormat, EveryShortenedCopyIsRefused)
{
    const Bytes whole = encodeCopiedHexes(sampleCopy());
    // Every prefix, from 0 bytes up to one byte short of the whole, must be refused.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        CopiedHexes read;
        EXPECT_NE(decodeCopiedHexes({whole.data(), size}, read), "") << size;
    }
    // A full region's copy is within the size limit; anything far larger is refused unread.
    Bytes huge(1 << 20, 0);
    // The first 12 bytes are the length of Raw's mark string, so the 1 MiB buffer starts like a
    // copy and its size alone must be what the decoder refuses.
    std::copy(whole.begin(), whole.begin() + 12, huge.begin());
    CopiedHexes read;
    EXPECT_NE(decodeCopiedHexes(huge, read).find("larger than"), std::string::npos);
}

}  // namespace
}  // namespace tavelin
