/*
 * Exercises IniFile, the reader and writer of the settings file, and the functions built on it
 * that turn the file into AppSettings and write settings back at exit. Reading tests supply bytes
 * through givenFile and check how names, values, quotes, numbers, comments, line ends and
 * encodings are taken. Writing tests compare the exact bytes left on disk, so unchanged lines, the
 * file's own line ends and a leading byte order mark must survive a write. Later sections pin
 * settingsNumber's format, each key's default and stored name, the range rules for zoom and line
 * of sight, and the keys written at exit.
 */
#include "model/numbers.h"
#include "model/settings.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace tavelin {
namespace {

// Each test gets a fresh temporary folder, with ini aimed at the settings file inside it; that
// file does not exist until givenFile or a write makes it. Members are initialized in declaration
// order, and file and ini each use the member above them, so their order must stay.
struct IniFileTest : ::testing::Test {
    test::TempFolder folder;
    std::filesystem::path file = folder / SettingsFileName;
    IniFile ini{file};

    // Writes the bytes exactly as given, so a test can place CR, CRLF, a byte order mark or
    // single-byte Windows-1252 letters in the file.
    void givenFile(const std::string& bytes) { folder.write(SettingsFileName, bytes); }
};

// ---- reading ----

TEST_F(IniFileTest, MissingFileGivesEveryDefault)
{
    EXPECT_EQ(ini.readInt("Main", "TipOfDay", 7), 7);
    EXPECT_EQ(ini.readLong("Main", "ScreenLeft", -123456), -123456);
    EXPECT_EQ(ini.readSingle("Auto-Refresh", "Delay", 2.5f), 2.5f);
    EXPECT_EQ(ini.readText("Main", "1MRU", "none"), "none");
    // A read with no file gives the default and must not create the file.
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(IniFileTest, SectionsAndKeysIgnoreCase)
{
    // The file spells the section as "[main]" and the key as "TIPOFDAY", yet the lookups with
    // other capitalisation still find them.
    givenFile("[main]\nTIPOFDAY=0\n[ZOOMSETTINGS]\nzoomtype=2\n");
    EXPECT_EQ(ini.readInt("Main", "TipOfDay", 1), 0);
    EXPECT_EQ(ini.readInt("ZoomSettings", "ZoomType", 0), 2);
    EXPECT_EQ(ini.readInt("zoomSettings", "ZOOMtype", 0), 2);
}

TEST_F(IniFileTest, CaseIsIgnoredForWindows1252LettersToo)
{
    // The file holds single-byte Windows-1252 letters while the query is UTF-8. The match can only
    // succeed if the file's text is decoded before the case-blind comparison.
    givenFile("[Sektion]\nGR\xD6\xDF"
              "E=1\n");  // "GRÖßE"
    EXPECT_EQ(ini.readInt("sektion",
                          "gr\xC3\xB6\xC3\x9F"
                          "e",
                          0),
              1);  // "größe" in UTF-8
}

TEST_F(IniFileTest, NamesAndValuesAreTrimmed)
{
    // Blanks and tabs are dropped around the brackets, inside them, around the key and around the
    // value. The path's trailing slash stays because it is not a blank.
    givenFile("  [ Main ]  \n\t MapOpenPath \t=   /home/x/maps/   \n  TipOfDay = 0 \n");
    EXPECT_EQ(ini.readText("Main", "MapOpenPath", ""), "/home/x/maps/");
    EXPECT_EQ(ini.readInt("Main", "TipOfDay", 1), 0);
}

TEST_F(IniFileTest, EnclosingDoubleQuotesAreRemoved)
{
    // Only a value that both starts and ends with a quote loses its quotes. "b" has only an
    // opening quote and "c" does not start with one, so both keep theirs. "d" is an empty pair,
    // and the lone quote of "e" is not a pair.
    givenFile("[T]\na=\"  spaced  \"\nb=\"half\nc=say \"hi\"\nd=\"\"\ne=\"\n");
    EXPECT_EQ(ini.readText("T", "a", ""), "  spaced  ");
    EXPECT_EQ(ini.readText("T", "b", ""), "\"half");
    EXPECT_EQ(ini.readText("T", "c", ""), "say \"hi\"");
    EXPECT_EQ(ini.readText("T", "d", "x"), "");
    EXPECT_EQ(ini.readText("T", "e", ""), "\"");
}

TEST_F(IniFileTest, AtMost254CharactersOfAValueAreRead)
{
    const std::string longValue(300, 'v');
    // The quoted value shows the order of steps: the quotes are removed first, then the text is
    // cut. Cutting first would leave an opening quote plus 253 characters and no closing quote.
    givenFile("[T]\nlong=" + longValue + "\nquoted=\"" + longValue + "\"\nexact=" + std::string(254, 'x') + "\n");
    EXPECT_EQ(ini.readText("T", "long", ""), std::string(254, 'v'));
    EXPECT_EQ(ini.readText("T", "quoted", ""), std::string(254, 'v'));
    EXPECT_EQ(ini.readText("T", "exact", ""), std::string(254, 'x'));
}

TEST_F(IniFileTest, AMissingKeyGivesTheDefaultAndAnEmptyValueAnEmptyText)
{
    // "empty=" is a key with an empty value and reads as empty, not as the default. A line with no
    // '=' is no key at all, so "noequals" reads like a missing key.
    givenFile("[T]\nempty=\nnoequals\n");
    EXPECT_EQ(ini.readText("T", "empty", "default"), "");
    EXPECT_EQ(ini.readText("T", "noequals", "default"), "default");
    EXPECT_EQ(ini.readText("T", "missing", "default"), "default");
    EXPECT_EQ(ini.readText("Other", "empty", "default"), "default");
}

// One stored value for key k and the readInt result expected for it, read with default 99.
struct IntCase {
    const char* stored;
    int expected;
};

class ReadIntTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(ReadIntTest, ReadsLikeGetPrivateProfileInt)
{
    test::TempFolder folder;
    folder.write(SettingsFileName, std::string("[S]\nk=") + GetParam().stored + "\n");
    EXPECT_EQ(IniFile(folder / SettingsFileName).readInt("S", "k", 99), GetParam().expected)
        << "stored \"" << GetParam().stored << "\"";
}

// "2.9" reads as 2, so the fraction is cut, not rounded. A blank after the sign ends the number,
// and "0x10" reads as 0 because only decimal digits are taken. Enclosing quotes are removed before
// the number is read, so "\"15\"" gives 15. The accepted range is -32768 to 32767.
INSTANTIATE_TEST_SUITE_P(IniFile, ReadIntTest,
                         ::testing::Values(IntCase{"12", 12}, IntCase{"-1", -1}, IntCase{"+7", 7},
                                           IntCase{"12abc", 12},  // a leading number counts
                                           IntCase{"abc", 0},     // not a number
                                           IntCase{"2.9", 2}, IntCase{"- 5", 0}, IntCase{"0x10", 0},
                                           IntCase{"\"15\"", 15}, IntCase{"", 99},  // an empty value gives the default
                                           IntCase{"32767", 32767}, IntCase{"-32768", -32768},
                                           IntCase{"32768", 0},  // beyond 16 bits: a failed read
                                           IntCase{"-40000", 0}, IntCase{"99999999999999999999", 0}));

TEST_F(IniFileTest, LongsAndSinglesAreTheNumberTheTextStartsWith)
{
    // Each key holds one case for readLong or readSingle. Some cases are read with a default other
    // than 0, so a result of 0 shows the reader returned the text's number and not the default.
    givenFile("[N]\na=11796403\nb=-25\nc=12.5\nd=13.5\ne=abc\nf=7 cm\ng=0.5\nh=1.5E-2\ni=1e300\nj=\n"
              "k=1 2\nl=2147483648\nm=-2147483648\n");
    EXPECT_EQ(ini.readLong("N", "a", 0), 11796403);
    EXPECT_EQ(ini.readLong("N", "b", 0), -25);
    EXPECT_EQ(ini.readLong("N", "c", 0), 12);  // halves to even
    // readLong rounds to the nearest whole number, while readInt above cuts "2.9" to 2.
    EXPECT_EQ(ini.readLong("N", "d", 0), 14);
    EXPECT_EQ(ini.readLong("N", "e", 5), 0);
    EXPECT_EQ(ini.readLong("N", "f", 5), 7);
    // readInt gives its default for the same empty value, so the two readers differ on this case.
    EXPECT_EQ(ini.readLong("N", "j", 5), 0);   // present but empty: the number of "" is 0
    EXPECT_EQ(ini.readLong("N", "k", 0), 12);  // blanks inside are skipped
    EXPECT_EQ(ini.readLong("N", "l", 9), 0);   // beyond 32 bits
    // Written as -2147483647 - 1 because 2147483648 does not fit in an int before it is negated.
    // The lowest 32-bit value itself is accepted.
    EXPECT_EQ(ini.readLong("N", "m", 9), -2147483647 - 1);
    EXPECT_EQ(ini.readLong("N", "missing", -9), -9);
    EXPECT_EQ(ini.readSingle("N", "g", 0), 0.5f);
    EXPECT_EQ(ini.readSingle("N", "c", 0), 12.5f);
    EXPECT_FLOAT_EQ(ini.readSingle("N", "h", 0), 0.015f);
    EXPECT_EQ(ini.readSingle("N", "e", 3), 0.0f);
    // 1e300 is far above the largest float, so the read fails to 0 instead of giving infinity.
    EXPECT_EQ(ini.readSingle("N", "i", 3), 0.0f);  // beyond a single
    EXPECT_EQ(ini.readSingle("N", "missing", 3), 3.0f);
}

TEST_F(IniFileTest, CommentsAndLinesBeforeTheFirstSectionMeanNothing)
{
    // Only the last line counts. The first line comes before any section, and the header and keys
    // behind ';' are comments, even when indented.
    givenFile("TipOfDay=5\n; [Main]\n[Main]\n;TipOfDay=6\n  ; TipOfDay=7\nTipOfDay=8\n");
    EXPECT_EQ(ini.readInt("Main", "TipOfDay", 1), 8);
    // A name starting with ';' can never be found, because such a line is a comment.
    EXPECT_EQ(ini.readInt("Main", ";TipOfDay", 1), 1);
}

TEST_F(IniFileTest, OnlyTheFirstSectionAndKeyOfANameCount)
{
    // The first A in the first [Main] wins. The later [MAIN] repeats a section name, so it is
    // ignored, and its B cannot be found.
    givenFile("[Main]\nA=1\nA=2\n[Other]\n[MAIN]\nA=3\nB=4\n");
    EXPECT_EQ(ini.readInt("Main", "A", 0), 1);
    EXPECT_EQ(ini.readInt("Main", "B", 0), 0);
}

TEST_F(IniFileTest, LineEndsMayBeCrLfLfOrCr)
{
    // One file mixes all three line ends, and the last line has no line end at all, yet every key
    // is found.
    givenFile("[Main]\r\nA=1\r\nB= two \r\n[Zoom]\rC=3\r[End]\nD=4");
    EXPECT_EQ(ini.readInt("Main", "A", 0), 1);
    EXPECT_EQ(ini.readText("Main", "B", ""), "two");
    EXPECT_EQ(ini.readInt("Zoom", "C", 0), 3);
    EXPECT_EQ(ini.readInt("End", "D", 0), 4);
}

TEST_F(IniFileTest, AByteOrderMarkAtTheStartIsPassedOver)
{
    givenFile("\xEF\xBB\xBF[Main]\nTipOfDay=0\n");
    EXPECT_EQ(ini.readInt("Main", "TipOfDay", 1), 0);
    // The byte order mark is skipped when reading and must be kept in front when the file is
    // rewritten.
    EXPECT_EQ(ini.writeText("Main", "TipOfDay", "2"), "");
    EXPECT_EQ(test::contentOf(file), "\xEF\xBB\xBF[Main]\nTipOfDay=2\n");
}

TEST_F(IniFileTest, TextsAreWindows1252OnDisk)
{
    givenFile("[Main]\n1MRU=/maps/Caf\xE9 \x80 \x9C.vrx\n");
    // readText returns UTF-8, so callers never see the file's single-byte form.
    EXPECT_EQ(ini.readText("Main", "1MRU", ""), "/maps/Caf\xC3\xA9 \xE2\x82\xAC \xC5\x93.vrx");  // "Café € œ"
}

TEST_F(IniFileTest, AFileAboveTheCapReadsAsMissingAndIsNotReplaced)
{
    std::string huge = "[Main]\nTipOfDay=0\n";
    // The file is padded with comment characters to one byte over MaxIniFileBytes. The valid key
    // at its start is still not read, so the size check comes before any parsing.
    huge.resize(std::size_t(MaxIniFileBytes) + 1, ';');
    givenFile(huge);
    EXPECT_EQ(ini.readInt("Main", "TipOfDay", 1), 1);
    // The write fails as well, and the unchanged size shows the oversized file was not replaced.
    EXPECT_NE(ini.writeText("Main", "TipOfDay", "2"), "");
    EXPECT_EQ(std::filesystem::file_size(file), MaxIniFileBytes + 1);
}

// ---- writing ----

TEST_F(IniFileTest, TheFirstWriteCreatesTheFile)
{
    // Writes return an empty text on success and an error message otherwise. A missing file is
    // created with the section, the key and LF line ends.
    EXPECT_EQ(ini.writeText("Main", "TipOfDay", "0"), "");
    EXPECT_EQ(test::contentOf(file), "[Main]\nTipOfDay=0\n");
    EXPECT_EQ(ini.readInt("Main", "TipOfDay", 1), 0);
}

TEST_F(IniFileTest, WritingAnExistingKeyReplacesItsValueInPlace)
{
    // The section is matched despite "MAIN", and "TipOfDayNum" is not mistaken for the key. Only
    // the value changes: the line keeps its indent and its own spelling "tipofday", but the blanks
    // after the old value are gone.
    givenFile("; Korvane Map settings\n[Main]\n  tipofday = 1   \nTipOfDayNum=4\n\n[Auto-Refresh]\nDelay=3\n");
    EXPECT_EQ(ini.writeText("MAIN", "TipOfDay", "0"), "");
    EXPECT_EQ(test::contentOf(file),
              "; Korvane Map settings\n[Main]\n  tipofday = 0\nTipOfDayNum=4\n\n[Auto-Refresh]\nDelay=3\n");
}

TEST_F(IniFileTest, AQuotedValueIsReplacedWithItsQuotes)
{
    givenFile("[Main]\n1MRU=\"/a b/\"\n");
    EXPECT_EQ(ini.writeText("Main", "1MRU", "/c/"), "");
    // The new value needs no quotes, so none are written.
    EXPECT_EQ(test::contentOf(file), "[Main]\n1MRU=/c/\n");
}

TEST_F(IniFileTest, AMissingKeyIsAppendedAtTheEndOfItsSection)
{
    // A new key goes after the last key line of its section, before the comments and blank lines
    // that follow, which stay where they were.
    givenFile("[Main]\nTipOfDay=1\n; recent files\n\n; zoom\n[ZoomSettings]\nZoomType=1\n");
    EXPECT_EQ(ini.writeText("Main", "1MRU", "/m/a.vrx"), "");
    EXPECT_EQ(ini.writeText("zoomsettings", "ZoomNumber", "5"), "");
    EXPECT_EQ(test::contentOf(file), "[Main]\nTipOfDay=1\n1MRU=/m/a.vrx\n; recent files\n\n; zoom\n"
                                     "[ZoomSettings]\nZoomType=1\nZoomNumber=5\n");
}

TEST_F(IniFileTest, AKeyOfAnEmptySectionGoesRightAfterItsHeader)
{
    // The last line "Units=1" has no line end, so one is added before the new key is appended.
    givenFile("[Main]\n[Printing]\nUnits=1");
    EXPECT_EQ(ini.writeText("Main", "TipOfDay", "0"), "");
    EXPECT_EQ(ini.writeText("Printing", "PrintRes", "1"), "");
    EXPECT_EQ(test::contentOf(file), "[Main]\nTipOfDay=0\n[Printing]\nUnits=1\nPrintRes=1\n");
}

TEST_F(IniFileTest, AMissingSectionIsAppendedAtTheEndOfTheFile)
{
    // A new section is written after an empty line. The line end missing at the end of the file is
    // supplied first.
    givenFile("[Main]\nTipOfDay=1");
    EXPECT_EQ(ini.writeText("RandomMap", "0Value", "10"), "");
    EXPECT_EQ(test::contentOf(file), "[Main]\nTipOfDay=1\n\n[RandomMap]\n0Value=10\n");
    EXPECT_EQ(ini.writeText("ImageSave", "JPG_Width", "800"), "");
    EXPECT_EQ(test::contentOf(file), "[Main]\nTipOfDay=1\n\n[RandomMap]\n0Value=10\n\n[ImageSave]\nJPG_Width=800\n");
}

TEST_F(IniFileTest, NewLinesFollowTheFilesCrLfLineEnds)
{
    // New lines copy the file's CRLF line ends, including the empty line before a new section.
    givenFile("[Main]\r\nTipOfDay=1\r\n");
    EXPECT_EQ(ini.writeText("Main", "TipOfDay", "0"), "");
    EXPECT_EQ(ini.writeText("Main", "TipOfDayNum", "3"), "");
    EXPECT_EQ(ini.writeText("Zoom", "A", "1"), "");
    EXPECT_EQ(test::contentOf(file), "[Main]\r\nTipOfDay=0\r\nTipOfDayNum=3\r\n\r\n[Zoom]\r\nA=1\r\n");
    EXPECT_EQ(ini.readInt("Main", "TipOfDayNum", 0), 3);
}

TEST_F(IniFileTest, Windows1252RoundTrip)
{
    // The UTF-8 characters are stored as single Windows-1252 bytes and decoded back to the same
    // UTF-8 when read.
    const std::string text = "/home/j\xC3\xBCrgen/Karten \xE2\x82\xAC/Stra\xC3\x9F"
                             "e.vrx";  // "jürgen", "€", "ß"
    EXPECT_EQ(ini.writeText("Main", "1MRU", text), "");
    EXPECT_EQ(test::contentOf(file), "[Main]\n1MRU=/home/j\xFCrgen/Karten \x80/Stra\xDF"
                                     "e.vrx\n");
    EXPECT_EQ(ini.readText("Main", "1MRU", ""), text);
}

TEST_F(IniFileTest, ValuesWithBlanksAtTheEndsOrTheirOwnQuotesReadBackAsGiven)
{
    // Each value overwrites the previous one under the same key, so replacement is tested as well.
    // Stored plainly, these values would lose blanks to the reader's trimming or quotes to its
    // quote removal, so the writer must store them in a form that reads back unchanged.
    for (const std::string value : {" lead", "trail ", "\"quoted\"", "\"", "", "a \"b\" c"}) {
        EXPECT_EQ(ini.writeText("T", "k", value), "");
        EXPECT_EQ(ini.readText("T", "k", "default"), value);
    }
}

TEST_F(IniFileTest, ALineBreakInAValueIsRefusedAndTheFileKept)
{
    givenFile("[Main]\n1MRU=/a\n");
    // A line break in the value would start a new section, so the write is refused. Each following
    // name is refused too: a ']' in the section, an '=' in the key, a key starting with ';' and an
    // empty section. After all of these the file is unchanged.
    EXPECT_NE(ini.writeText("Main", "1MRU", "/b\n[Evil]\nx=1"), "");
    EXPECT_EQ(test::contentOf(file), "[Main]\n1MRU=/a\n");
    EXPECT_NE(ini.writeText("Ma]in", "k", "v"), "");
    EXPECT_NE(ini.writeText("Main", "k=v", "v"), "");
    EXPECT_NE(ini.writeText("Main", ";k", "v"), "");
    EXPECT_NE(ini.writeText("", "k", "v"), "");
    EXPECT_EQ(test::contentOf(file), "[Main]\n1MRU=/a\n");
}

TEST_F(IniFileTest, AFailedWriteIsReported)
{
    const IniFile inMissingFolder(folder / "no-such-folder" / SettingsFileName);
    // The folder holding the settings file does not exist, so the write must fail and report it.
    EXPECT_NE(inMissingFolder.writeText("Main", "TipOfDay", "0"), "");

    folder.write("plain-file", "x");  // a folder that is a file cannot hold one, not even for root
    const IniFile underAFile(folder / "plain-file" / SettingsFileName);
    EXPECT_NE(underAFile.writeText("Main", "TipOfDay", "0"), "");

    std::filesystem::create_directories(file);  // the settings file's name taken by a folder
    // A folder at the file's path makes the write fail, and the folder is left in place.
    EXPECT_NE(ini.writeText("Main", "TipOfDay", "0"), "");
    EXPECT_TRUE(std::filesystem::is_directory(file));
}

TEST_F(IniFileTest, WriteTextsChangesManyKeysInOnePass)
{
    givenFile("[Main]\nA=1\n");
    const std::vector<IniEntry> entries{
        {"Main", "A", "2"}, {"Main", "B", "x\ny"}, {"Other", "C", "3"}, {"Main", "A", "4"}};
    // writeTexts applies entries in order, so the later A=4 overrides A=2. A bad entry is reported
    // but does not stop the valid ones: "Other" is still appended as a new section.
    const std::string error = ini.writeTexts(entries);
    EXPECT_NE(error.find("line break"), std::string::npos) << error;    // the bad entry is reported ...
    EXPECT_EQ(test::contentOf(file), "[Main]\nA=4\n\n[Other]\nC=3\n");  // ... and the others written
}

// ---- settingsNumber ----

struct NumberCase {
    // A value to format and the exact text settingsNumber must give for it.
    double value;
    const char* text;
};

class SettingsNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(SettingsNumberTest, FormatsLikeTheProgramsNumberFormatting)
{
    EXPECT_EQ(settingsNumber(GetParam().value), GetParam().text);
}

// Whole numbers have no decimal point, and negative zero prints as "0". Digits are limited to
// about seven significant ones: 1234.5678 gives "1234.568", and 0.1f widened to a double still
// prints as "0.1". Very small and very large values use an upper-case exponent with a sign and at
// least two digits.
INSTANTIATE_TEST_SUITE_P(Settings, SettingsNumberTest,
                         ::testing::Values(NumberCase{3, "3"}, NumberCase{0.5, "0.5"}, NumberCase{-2, "-2"},
                                           NumberCase{2.25, "2.25"}, NumberCase{0, "0"}, NumberCase{-0.0, "0"},
                                           NumberCase{double(0.1f), "0.1"}, NumberCase{double(3.3f), "3.3"},
                                           NumberCase{11796403, "11796403"}, NumberCase{-2147483648.0, "-2147483648"},
                                           NumberCase{1234.5678, "1234.568"}, NumberCase{0.000015, "1.5E-05"},
                                           NumberCase{1e20, "1E+20"}));

TEST(SettingsNumber, ReadsBackAsTheSameSingle)
{
    // Formatting each float and reading the text back with NumberOf must give the same float. This
    // shows the digit limit loses nothing for these values.
    for (const float v : {3.0f, 0.5f, 0.1f, 2.25f, 34.0f, 1.75f, -12.125f, 0.3f, 123456.7f}) {
        EXPECT_EQ(float(NumberOf(settingsNumber(v))), v) << settingsNumber(v);
    }
}

// ---- the key table ----

struct SettingsTest : IniFileTest {
    // A screen of 28800 by 16200, in the same units as the window rectangle.
    ScreenInfo screen{1920 * 15, 1080 * 15};
    std::filesystem::path programFolder = "/opt/korvane";

    // The printer name passed here becomes the default of the first Printing field, as the next
    // test shows.
    AppSettings read() const { return readAppSettings(ini, screen, programFolder, "Office Laser"); }
};

TEST_F(SettingsTest, WithoutAFileEveryKeyHasItsDefault)
{
    const AppSettings s = read();
    // The map folder default is the program folder plus "Maps/".
    EXPECT_EQ(s.MapOpenPath, "/opt/korvane/Maps/");
    EXPECT_EQ(s.TipOfDay, 1);
    EXPECT_EQ(s.TipOfDayNum, 1);
    for (const std::string& recent : s.RecentFiles)
        EXPECT_EQ(recent, "");
    // Start-up maximizes the window and uses a 12750 x 9090 twip rectangle at the top left when restored.
    EXPECT_EQ(s.Window, (WindowPlacement{2, 0, 0, 12750, 9090}));
    // The defaults are a delay of 3, with AutoRefresh -1 and LocalRefresh 0.
    EXPECT_EQ(s.Refresh, (AutoRefreshSettings{3.0f, -1, 0}));
    EXPECT_EQ(s.Zoom, (ZoomSettings{0, 3, 0}));
    EXPECT_EQ(s.NewMap, NewMapSettings{});
    EXPECT_EQ(s.NewMap.MapColor, 11796403);
    EXPECT_EQ(s.HexLOSType, 0);
    EXPECT_EQ(s.HexLOSSize, 5);
    EXPECT_EQ(s.WhiteLOSSize, 9);
    EXPECT_EQ(s.BaseElevNum, 0);
    EXPECT_EQ(s.StartupPalette, "Basic");
    EXPECT_EQ(s.Printing, (PrintingSettings{"Office Laser", 0, 34.0f, 0, 1, 0, 44, 1, 0, 0, 0.0f, 1, 0, 0}));
    EXPECT_EQ(s.ImageSave, (ImageSaveSettings{0, 0, 25, 1537, 1888, "/opt/korvane/", 0}));
    for (const Integer v : s.RandomValues)
        EXPECT_EQ(v, -1);
    // readNewMapSettings reads only the new-map part and gives the same defaults.
    EXPECT_EQ(readNewMapSettings(ini), NewMapSettings{});
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(SettingsTest, TheWindowRectangleDefaultFitsASmallScreen)
{
    // On this smaller screen both default sizes shrink. The width becomes the screen's 12000, and
    // the height becomes the screen's 9000 less 400. Both are below the 12750 by 9090 used on the
    // larger screen.
    screen = {800 * 15, 600 * 15};
    const AppSettings s = read();
    EXPECT_EQ(s.Window.ScreenWidth, 12000);
    EXPECT_EQ(s.Window.ScreenHeight, 9000 - 400);
}

TEST_F(SettingsTest, TheProgramFolderMayEndInASeparator)
{
    // The trailing separator is not doubled in either derived path.
    programFolder = "/opt/korvane/";
    const AppSettings s = read();
    EXPECT_EQ(s.MapOpenPath, "/opt/korvane/Maps/");
    EXPECT_EQ(s.ImageSave.ImagePath, "/opt/korvane/");
}

TEST_F(SettingsTest, EveryKeyIsReadUnderItsStoredName)
{
    // Every key carries a value that differs from its default, so a key read under a wrong name or
    // from the wrong section shows up as a default.
    givenFile("[Main]\nMapOpenPath=/maps/\nTipOfDay=0\nTipOfDayNum=12\n1MRU=/a.vrx\n2MRU=/b.vrx\n3MRU=/c.vrx\n"
              "4MRU=/d.vrx\n5MRU=/e.vrx\nWindowState=0\nScreenLeft=150\nScreenTop=-300\nScreenWidth=9000\n"
              "ScreenHeight=7000\n"
              "[Auto-Refresh]\nDelay=0.5\nAutoRefresh=0\nLocalRefresh=-1\n"
              "[ZoomSettings]\nZoomType=2\nZoomNumber=7\nHideMapGraphics=-1\n"
              "[MapSettings]\nMapColor=255\nMapBackground=Sand.jpg\n"
              "[MapProperties]\nHexLineType=3\nHexLOSType=2\nHexLOSSize=6\nWhiteLOSSize=4\nHexLineWidth=2\n"
              "HexLineColor=16777215\n0MapFontSize=6\n0MapFontType=2\n0MapFontColor=100\n"
              "1MapFontSize=11\n1MapFontType=21\n1MapFontColor=101\n2MapFontSize=12\n2MapFontType=22\n"
              "2MapFontColor=102\n3MapFontSize=13\n3MapFontType=23\n3MapFontColor=103\n4MapFontSize=14\n"
              "4MapFontType=24\n4MapFontColor=104\nLevelOrder=2\nStartupPalette=Advanced\nShowBldgText=1\n"
              "ShowElevText=1\nShowWaterText=1\nBaseElevNum=3\n"
              "[Printing]\nCurrentPrinter=Plotter\nMapType=2\nCustomHeight=27.5\nUnits=1\nPrintOrient=2\n"
              "PrintRes=1\nPrintMap=40\nPrintInfo=0\nPrintRows=2\nPrintCols=3\nOverlap=0.25\nAlignMarks=0\nAssemblyGuide=1\nPoster=1\n"
              "[ImageSave]\nImageType=1\nImageSize=2\nJPGQuality=80\nJPG_Width=800\nJPG_Height=600\n"
              "ImagePath=/pictures/\nMultiImageType=1\n"
              "[RandomMap]\n0Value=20\n1Value=21\n2Value=22\n3Value=23\n4Value=24\n5Value=25\n6Value=26\n"
              "7Value=27\n8Value=28\n9Value=29\n10Value=30\n");
    const AppSettings s = read();
    EXPECT_EQ(s.MapOpenPath, "/maps/");
    EXPECT_EQ(s.TipOfDay, 0);
    EXPECT_EQ(s.TipOfDayNum, 12);
    EXPECT_EQ(s.RecentFiles, (std::array<std::string, 5>{"/a.vrx", "/b.vrx", "/c.vrx", "/d.vrx", "/e.vrx"}));
    // The fields follow the stored order: WindowState, ScreenLeft, ScreenTop, ScreenWidth and
    // ScreenHeight.
    EXPECT_EQ(s.Window, (WindowPlacement{0, 150, -300, 9000, 7000}));
    EXPECT_EQ(s.Refresh, (AutoRefreshSettings{0.5f, 0, -1}));
    EXPECT_EQ(s.Zoom, (ZoomSettings{2, 7, -1}));

    NewMapSettings m;
    m.MapColor = 255;
    m.MapBackground = "Sand.jpg";
    m.HexLineType = 3;
    m.HexLineWidth = 2;
    m.HexLineColor = 16777215;
    // Five styles, one for each n from 0 to 4, each built from the stored nMapFontSize,
    // nMapFontType and nMapFontColor in that order.
    m.TextStyles = {{{6, 2, 100}, {11, 21, 101}, {12, 22, 102}, {13, 23, 103}, {14, 24, 104}}};
    m.LevelOrder = 2;
    m.ShowBldgText = m.ShowElevText = m.ShowWaterText = 1;
    EXPECT_EQ(s.NewMap, m);
    EXPECT_EQ(readNewMapSettings(ini), m);

    // The stored HexLOSSize of 6 is above 2, so the stored sizes are used, not those derived from
    // the type.
    EXPECT_EQ(s.HexLOSType, 2);
    EXPECT_EQ(s.HexLOSSize, 6);
    EXPECT_EQ(s.WhiteLOSSize, 4);
    EXPECT_EQ(s.StartupPalette, "Advanced");
    EXPECT_EQ(s.BaseElevNum, 3);
    // The fields follow the stored order, from CurrentPrinter through Poster.
    EXPECT_EQ(s.Printing, (PrintingSettings{"Plotter", 2, 27.5f, 1, 2, 1, 40, 0, 2, 3, 0.25f, 0, 1, 1}));
    EXPECT_EQ(s.ImageSave, (ImageSaveSettings{1, 2, 80, 800, 600, "/pictures/", 1}));
    for (int i = 0; i < RandomValueCount; ++i)
        EXPECT_EQ(s.RandomValues[std::size_t(i)], 20 + i) << i;
}

// Stored ZoomType and ZoomNumber texts with the values expected after range limiting.
struct ZoomCase {
    const char* type;
    const char* number;
    Integer expectedType, expectedNumber;
};

class SettingsZoomTest : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(SettingsZoomTest, ZoomValuesAreKeptInRange)
{
    test::TempFolder folder;
    folder.write(SettingsFileName, std::string("[ZoomSettings]\nZoomType=") + GetParam().type +
                                       "\nZoomNumber=" + GetParam().number + "\n");
    // No screen size and an empty printer name are given, since only the zoom values are checked.
    const AppSettings s = readAppSettings(IniFile(folder / SettingsFileName), {}, folder.path(), "");
    EXPECT_EQ(s.Zoom.ZoomType, GetParam().expectedType);
    EXPECT_EQ(s.Zoom.ZoomNumber, GetParam().expectedNumber);
}

// ZoomType is kept between 0 and 2, and ZoomNumber between 3 and 10. Values outside the range
// become the nearer end: -1 gives 0 and 15 gives 10. Text that is not a number reads as 0 first,
// then is limited.
INSTANTIATE_TEST_SUITE_P(Settings, SettingsZoomTest,
                         ::testing::Values(ZoomCase{"-1", "15", 0, 10}, ZoomCase{"3", "2", 2, 3},
                                           ZoomCase{"1", "10", 1, 10}, ZoomCase{"abc", "-5", 0, 3},
                                           ZoomCase{"2", "3", 2, 3}));

// A type, a stored HexLOSSize and a stored WhiteLOSSize, with the sizes lineOfSightSizes must
// return.
struct LosCase {
    Integer type, storedSize, storedWhite;
    LineOfSightSizes expected;
};

class SettingsLineOfSightTest : public ::testing::TestWithParam<LosCase> {};

TEST_P(SettingsLineOfSightTest, SizesComeFromTheTypeUnlessTheStoredSizeIsAbove2)
{
    const LosCase c = GetParam();
    EXPECT_EQ(lineOfSightSizes(c.type, c.storedSize, c.storedWhite), c.expected)
        << "type " << c.type << ", stored " << c.storedSize << "/" << c.storedWhite;
}

// With a stored size of 2 or less, the type chooses: types 0 and 1 give 5 and 9, type 2 gives 7
// and 9, type 3 gives 9 and 9, and type 4 gives 5 and -9. Other types fall back to 5 and 9. With a
// stored size above 2, both stored sizes are returned as they are, for example 8 and -4.
INSTANTIATE_TEST_SUITE_P(Settings, SettingsLineOfSightTest,
                         ::testing::Values(LosCase{0, 0, 9, {5, 9}}, LosCase{1, 0, 9, {5, 9}}, LosCase{5, 2, 9, {5, 9}},
                                           LosCase{2, 0, 9, {7, 9}}, LosCase{3, 1, 9, {9, 9}},
                                           LosCase{4, 0, 9, {5, -9}},
                                           LosCase{4, 0, 3, {5, -9}},  // a stored white size does not count
                                           LosCase{4, 3, 9, {3, 9}}, LosCase{0, 8, -4, {8, -4}},
                                           LosCase{9, 0, 9, {5, 9}}));

TEST_F(SettingsTest, HexLOSSize0WithType4GivesWhiteDotSizeMinus9)
{
    // Through readAppSettings the same rule applies: a stored size of 0 with type 4 gives 5 and
    // -9, and the stored WhiteLOSSize of 7 is ignored.
    givenFile("[MapProperties]\nHexLOSType=4\nHexLOSSize=0\nWhiteLOSSize=7\n");
    const AppSettings s = read();
    EXPECT_EQ(s.HexLOSSize, 5);
    EXPECT_EQ(s.WhiteLOSSize, -9);
}

TEST_F(SettingsTest, AStoredHexLOSSizeAbove2ReadsWhiteLOSSizeWithDefault9)
{
    // Without a WhiteLOSSize key, the size above 2 pairs with the reader's default of 9.
    givenFile("[MapProperties]\nHexLOSType=4\nHexLOSSize=3\n");
    const AppSettings s = read();
    EXPECT_EQ(s.HexLOSSize, 3);
    EXPECT_EQ(s.WhiteLOSSize, 9);
}

TEST_F(SettingsTest, MapPropertyDefaultsReadBackAsTheNewMapDefaults)
{
    givenFile("[MapSettings]\nMapColor=255\n[MapProperties]\nStartupPalette=Advanced\n");
    MapProperties p;
    p.HexLineType = 4;
    p.HexLineWidth = 2;
    p.HexLineColor = 0x123456;
    p.TextStyles = {{{-7, 2, 10}, {3, 3, 11}, {0, 1, 12}, {6, 2, 13}, {-2, 3, 14}}};
    p.LevelOrder = 2;
    p.ShowBldgText = 1;
    p.ShowElevText = 2;
    p.ShowWaterText = 3;
    p.MapTitle = "not a default";
    // These four values come back as HexLOSType, HexLOSSize, WhiteLOSSize and BaseElevNum.
    const ProgramWideProperties wide{2, 11, -6, -3};
    // mapPropertyDefaultEntries turns a map's properties and the program-wide values into entries.
    // They are stored in one writeTexts pass over a file that already holds other keys.
    ASSERT_EQ(ini.writeTexts(mapPropertyDefaultEntries(p, wide)), "");

    const AppSettings s = read();
    EXPECT_EQ(s.NewMap.HexLineType, 4);
    EXPECT_EQ(s.NewMap.HexLineWidth, 2);
    EXPECT_EQ(s.NewMap.HexLineColor, 0x123456);
    EXPECT_EQ(s.NewMap.TextStyles, p.TextStyles);
    EXPECT_EQ(s.NewMap.LevelOrder, 2);
    EXPECT_EQ(s.NewMap.ShowBldgText, 1);
    EXPECT_EQ(s.NewMap.ShowElevText, 2);
    EXPECT_EQ(s.NewMap.ShowWaterText, 3);
    EXPECT_EQ(s.HexLOSType, 2);
    EXPECT_EQ(s.HexLOSSize, 11);  // above 2: the stored sizes count, not those of the type
    EXPECT_EQ(s.WhiteLOSSize, -6);
    EXPECT_EQ(s.BaseElevNum, -3);
    // The other keys of the file are left alone.
    EXPECT_EQ(s.NewMap.MapColor, 255);
    EXPECT_EQ(s.StartupPalette, "Advanced");
    // MapTitle belongs to the map alone and is not stored as a default.
    EXPECT_EQ(test::contentOf(file).find("not a default"), std::string::npos);
}

// ---- written at exit ----

TEST_F(SettingsTest, ExitSettingsOfARestoredWindowIncludeItsRectangle)
{
    ExitSettings exit;
    exit.RecentFiles = {"/m/1.vrx", "/m/2.vrx", "", "", ""};
    exit.Refresh = {2.5f, 0, -1};
    exit.MapOpenPath = "/m/";
    exit.Window = {0, 15, 30, 9000, 6000};
    EXPECT_EQ(writeExitSettings(ini, exit), "");
    // A new file gets [Main] first and [Auto-Refresh] after an empty line. Empty recent entries
    // are still written, for example "3MRU=". A restored window, with state 0, writes its whole
    // rectangle.
    EXPECT_EQ(test::contentOf(file), "[Main]\n1MRU=/m/1.vrx\n2MRU=/m/2.vrx\n3MRU=\n4MRU=\n5MRU=\nMapOpenPath=/m/\n"
                                     "WindowState=0\nScreenLeft=15\nScreenTop=30\nScreenWidth=9000\nScreenHeight=6000\n"
                                     "\n[Auto-Refresh]\nDelay=2.5\nAutoRefresh=0\nLocalRefresh=-1\n");
    const AppSettings s = read();
    EXPECT_EQ(s.RecentFiles, exit.RecentFiles);
    EXPECT_EQ(s.Refresh, exit.Refresh);
    EXPECT_EQ(s.MapOpenPath, exit.MapOpenPath);
    EXPECT_EQ(s.Window, exit.Window);
}

TEST_F(SettingsTest, AMaximizedWindowKeepsThePreviousRectangle)
{
    givenFile("; mine\r\n[Main]\r\nWindowState=0\r\nScreenLeft=1\r\nScreenTop=2\r\nScreenWidth=3000\r\n"
              "ScreenHeight=4000\r\n[ZoomSettings]\r\nZoomType=1\r\n");
    ExitSettings exit;
    exit.Refresh = {3.0f, -1, 0};
    exit.MapOpenPath = "/m/";
    // State 2 writes only WindowState, and the 99 values are not stored, so the rectangle already
    // in the file survives. The other keys are appended at the end of [Main] with the file's CRLF
    // ends. The delay 3.0 is stored as "3".
    exit.Window = {2, 99, 99, 99, 99};
    EXPECT_EQ(writeExitSettings(ini, exit), "");
    EXPECT_EQ(test::contentOf(file), "; mine\r\n[Main]\r\nWindowState=2\r\nScreenLeft=1\r\nScreenTop=2\r\n"
                                     "ScreenWidth=3000\r\nScreenHeight=4000\r\n1MRU=\r\n2MRU=\r\n3MRU=\r\n4MRU=\r\n"
                                     "5MRU=\r\nMapOpenPath=/m/\r\n[ZoomSettings]\r\nZoomType=1\r\n\r\n"
                                     "[Auto-Refresh]\r\nDelay=3\r\nAutoRefresh=-1\r\nLocalRefresh=0\r\n");
    EXPECT_EQ(read().Window, (WindowPlacement{2, 1, 2, 3000, 4000}));
}

TEST_F(SettingsTest, AFailedExitWriteIsReported)
{
    const IniFile nowhere(folder / "missing" / SettingsFileName);
    // Exit settings are written through writeText, so the missing folder turns into a reported
    // error.
    EXPECT_NE(writeExitSettings(nowhere, ExitSettings{}), "");
}

TEST_F(SettingsTest, SettingsFileLivesInTheProgramFolder)
{
    // The file name is fixed and sits directly in the given folder.
    EXPECT_EQ(settingsFile(folder.path()).path(), folder.path() / "tavelin.ini");
}

}  // namespace
}  // namespace tavelin
