// The program-wide line-of-sight markers and base elevation, and the Map Properties dialog.

#include "app/designerfixture.h"
#include "app/dialogcontrols.h"
#include "app/testrunner.h"

#include "app/shell/mainmenu.h"
#include "app/dialogs/mappropertiesdialog.h"
#include "app/dialogs/previewwindow.h"
#include "app/common/qtconvert.h"
#include "model/mapfile.h"
#include "model/settings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace tavelin::test {

namespace {

}  // namespace

// Each slot builds its own ProgramFolder and designer, so nothing carries over between slots.
// Dialogs opened from the menu are run by handlers queued on prompts.dialogs, and each handler
// returns the dialog's result.
class MapPropertiesTest : public QObject {
    Q_OBJECT
private slots:
    void markersAndBaseElevationAreReadAtStartUpAndByNewMap();
    void okAppliesTheChangesAndTheyAreSavedWithTheMap();
    void badFirstHexAndBaseElevationTextAreRefused();
    void setAsDefaultWritesTheKeysThatANewMapReads();
    void cancelChangesNothing();
    void theSampleFollowsTheControls();
    void eachTextStyleShowsItsOwnType();
};

KORVANE_APP_TEST(MapPropertiesTest);

void MapPropertiesTest::markersAndBaseElevationAreReadAtStartUpAndByNewMap()
{
    ProgramFolder folder;
    // The file is written before the designer starts, so the values checked below can only come
    // from the start-up read of the MapProperties section.
    folder.writeSettings(std::string(QuietSettings) +
                         "[MapProperties]\nHexLOSType=1\nHexLOSSize=15\nWhiteLOSSize=-9\nBaseElevNum=-2\n");
    auto designer = startDesigner(folder);
    QCOMPARE(designer->started, StartUpResult::Running);
    QCOMPARE(designer->state().markers.HexLOSType, 1);
    QCOMPARE(designer->state().markers.HexLOSSize, 15);
    QCOMPARE(designer->state().markers.WhiteLOSSize, -9);
    QCOMPARE(designer->state().BaseElevNum, -2);

    // The upper-left preview is at full resolution: hex 0101's centre is at (192, 111).
    (*designer)->menu().previews[1]->trigger();
    // The black pixel at the hex centre shows that the markers read at start-up reach the drawn
    // picture, not just the state.
    const QImage& quarter = (*designer)->previewWindow().picture();
    QCOMPARE(quarter.pixelColor(192, 111), QColor(Qt::black));
    (*designer)->previewWindow().closeButton()->click();

    // New Map reads the section again; the LOS sizes follow the marker type when none is stored.
    folder.writeSettings(std::string(QuietSettings) + "[MapProperties]\nHexLOSType=2\nBaseElevNum=3\n");
    (*designer)->menu().clearItems[0]->trigger();
    QCOMPARE(designer->state().markers.HexLOSType, 2);
    // No sizes are stored, so type 2 gives 7 and 9 here. The stored 15 and -9 from the start-up
    // file are not kept.
    QCOMPARE(designer->state().markers.HexLOSSize, 7);
    QCOMPARE(designer->state().markers.WhiteLOSSize, 9);
    QCOMPARE(designer->state().BaseElevNum, 3);

    // Clearing with the same settings keeps them.
    folder.writeSettings(QuietSettings);
    (*designer)->menu().clearItems[1]->trigger();
    // The file no longer has the section, yet this entry still leaves type 2 and elevation 3 as
    // they were.
    QCOMPARE(designer->state().markers.HexLOSType, 2);
    QCOMPARE(designer->state().BaseElevNum, 3);
}

void MapPropertiesTest::okAppliesTheChangesAndTheyAreSavedWithTheMap()
{
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    QVERIFY(!d->map().MapDirty);
    // The handler is queued before the menu action. It runs when the dialog opens, and its return
    // value stands for the dialog's result.
    d->prompts.dialogs.push_back([](QDialog& dialog) -> int {
        showActive(dialog);
        click(dialog, "HexLineTypeOpt3");
        click(dialog, "LOSOpt2");
        child<QComboBox>(dialog, "BlackDrop")->setCurrentIndex(6);  // 9 pixels
        click(dialog, "WhiteCheck");
        typeInto(dialog, "HexNumText", "1601");
        typeInto(dialog, "BaseElevNumberText", "-2");
        child<QLineEdit>(dialog, "TitleText")->setText("Hill 203");
        child<QPlainTextEdit>(dialog, "CreditsText")->setPlainText("Drawn by us");
        click(dialog, "TerrainOverOption1");
        click(dialog, "BoldCheck2");
        click(dialog, "TextTypeOpt10");  // hex numbers white with black outline
        click(dialog, "OkayButton");
        return dialog.result();
    });
    (*d)->menu().mapProperties->trigger();
    // Exactly one dialog went through the prompts during the action, and its title is checked.
    QCOMPARE(d->prompts.dialogTitles.size(), std::size_t(1));
    QCOMPARE(d->prompts.dialogTitles[0], QString("Map Properties"));

    const MapProperties& p = d->map().Properties;
    QCOMPARE(p.HexLineType, Integer(3));
    QCOMPARE(p.FirstHex, std::string("1601"));
    // Typing 1601 is expected to set FirstColumnOffset to 15 as well.
    QCOMPARE(p.FirstColumnOffset, 15);
    QCOMPARE(p.LevelOrder, Integer(1));
    QCOMPARE(p.MapTitle, std::string("Hill 203"));
    QCOMPARE(p.MapCredits, std::string("Drawn by us"));
    // TextTypeOpt10 is style 2 with type 2, since 4 × 2 + 2 = 10. Only that style changes.
    QCOMPARE(p.TextStyles[2].TextType, Integer(2));
    QCOMPARE(p.TextStyles[2].SizeCode, Integer(-5));  // 11 points, no longer bold
    QCOMPARE(p.TextStyles[1].TextType, Integer(3));   // water depths stay solid
    QCOMPARE(d->state().markers.HexLOSType, 2);
    QCOMPARE(d->state().markers.HexLOSSize, 9);
    QCOMPARE(d->state().markers.WhiteLOSSize, -9);
    QCOMPARE(d->state().BaseElevNum, -2);
    // Ok marks the map dirty. The cancel test checks that Cancel leaves it clean.
    QVERIFY(d->map().MapDirty);

    // saveNames supplies the path that the Save As prompt would otherwise ask for.
    d->prompts.saveNames = {QString::fromStdString((folder.maps() / "props.vrx").string())};
    (*d)->menu().saveAs->trigger();
    // The saved file is read back into a fresh model, with a copy of the palette. The context
    // points at the program folder and its Palettes subfolder.
    MapModel back;
    PaletteTables palette = d->state().palette;
    MapReadContext context;
    context.appFolder = folder.path();
    context.palettesFolder = folder.path() / "Palettes";
    QCOMPARE(readMap(folder.maps() / "props.vrx", back, palette, context).status, MapReadStatus::Ok);
    QCOMPARE(back.Properties.HexLineType, Integer(3));
    QCOMPARE(back.Properties.FirstHex, std::string("1601"));
    QCOMPARE(back.Properties.MapTitle, std::string("Hill 203"));
    // The whole TextStyles array must survive the round trip, not just the entry that was changed.
    QCOMPARE(back.Properties.TextStyles, p.TextStyles);
}

void MapPropertiesTest::badFirstHexAndBaseElevationTextAreRefused()
{
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    ProgramWideProperties wide;
    // The dialog is built directly instead of from the menu, so its controls can be checked after
    // each input. wide only receives the program-wide values when SetMapPropValues is called.
    MapPropertiesDialog dialog(d->map().Properties, wide, nullptr, d->prompts);
    showActive(dialog);
    // The tab at index 3 is shown before the hex number field is typed into.
    child<QTabWidget>(dialog, "")->setCurrentIndex(3);

    typeInto(dialog, "HexNumText", "12");
    // "12" is refused with a single Information message, and the field goes back to 0101.
    QCOMPARE(d->prompts.messages.size(), std::size_t(1));
    QCOMPARE(d->prompts.messages[0].title, std::string("Incorrect Hex Number Format"));
    QCOMPARE(d->prompts.messages[0].icon, MessageIcon::Information);
    QCOMPARE(child<QLineEdit>(dialog, "HexNumText")->text(), QString("0101"));
    typeInto(dialog, "HexNumText", "16a1");
    // "16a1" is refused as well, and the field again shows 0101.
    QCOMPARE(child<QLineEdit>(dialog, "HexNumText")->text(), QString("0101"));
    // The refusal leaves the hint of the control Tab moved on to, the font size list.
    QCOMPARE(dialog.infoText(), QString(" Choose font size desired for this item on printed map."));

    // The tab at index 1 is shown before the base elevation field is typed into.
    child<QTabWidget>(dialog, "")->setCurrentIndex(1);
    typeInto(dialog, "BaseElevNumberText", "abc");
    // Text with no number goes back to 0.
    QCOMPARE(child<QLineEdit>(dialog, "BaseElevNumberText")->text(), QString("0"));
    typeInto(dialog, "BaseElevNumberText", "2.5x");
    // The leading number 2.5 is kept and the trailing x is dropped.
    QCOMPARE(child<QLineEdit>(dialog, "BaseElevNumberText")->text(), QString("2.5"));

    // Applying to a copy of the map's properties shows that the refused hex text never reached
    // FirstHex.
    MapProperties applied = d->map().Properties;
    dialog.SetMapPropValues(applied, wide);
    QCOMPARE(applied.FirstHex, std::string("0101"));
    QCOMPARE(wide.BaseElevNum, Integer(2));  // the nearest integer, halves to even
}

void MapPropertiesTest::setAsDefaultWritesTheKeysThatANewMapReads()
{
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    d->prompts.dialogs.push_back([](QDialog& dialog) -> int {
        showActive(dialog);
        click(dialog, "HexLineTypeOpt0");
        click(dialog, "LOSOpt1");
        child<QComboBox>(dialog, "WaterDrop")->setCurrentIndex(2);
        child<QLineEdit>(dialog, "TitleText")->setText("Not a default");
        // Set as Default writes the chosen values to the settings file and also applies them to
        // the open map. Cancel comes after it.
        click(dialog, "DefaultButton");
        click(dialog, "CancelButton");
        return dialog.result();
    });
    (*d)->menu().mapProperties->trigger();
    // Set as Default applied the values to the open map, Cancel afterwards undoes nothing.
    QCOMPARE(d->map().Properties.HexLineType, Integer(0));
    QCOMPARE(d->state().markers.HexLOSType, 1);
    const std::string ini = folder.readSettings();
    QVERIFY(ini.find("HexLineType=0") != std::string::npos);
    QVERIFY(ini.find("HexLOSType=1") != std::string::npos);
    // No size was chosen, yet a size of 5 is written for marker type 1.
    QVERIFY(ini.find("HexLOSSize=5") != std::string::npos);
    QVERIFY(ini.find("ShowWaterText=2") != std::string::npos);
    // The map title is not among the keys written as defaults.
    QVERIFY(ini.find("Not a default") == std::string::npos);

    // The model state is reset to defaults first, so whatever New Map shows must come from the
    // settings file.
    d->map().Properties = MapProperties{};
    d->state().markers = {};
    d->map().MapDirty = false;
    (*d)->menu().clearItems[0]->trigger();
    QCOMPARE(d->map().Properties.HexLineType, Integer(0));
    QCOMPARE(d->map().Properties.ShowWaterText, Integer(2));
    // The title stays empty, because it was never stored as a default.
    QCOMPARE(d->map().Properties.MapTitle, std::string());
    QCOMPARE(d->state().markers.HexLOSType, 1);
}

void MapPropertiesTest::cancelChangesNothing()
{
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    const MapProperties before = d->map().Properties;
    d->prompts.dialogs.push_back([](QDialog& dialog) -> int {
        showActive(dialog);
        click(dialog, "HexLineTypeOpt5");
        click(dialog, "LOSOpt2");
        click(dialog, "CancelButton");
        return dialog.result();
    });
    (*d)->menu().mapProperties->trigger();
    // The options clicked before Cancel leave the map properties unchanged.
    QVERIFY(d->map().Properties == before);
    // The marker type stays at its default of 0.
    QCOMPARE(d->state().markers.HexLOSType, 0);
    QVERIFY(!d->map().MapDirty);
    // Cancel writes nothing to the settings file.
    QVERIFY(folder.readSettings().find("HexLineType") == std::string::npos);
}

void MapPropertiesTest::theSampleFollowsTheControls()
{
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    MapProperties p;
    ProgramWideProperties wide;
    // The dialog is given default-built properties, so the sample starts from the default line
    // type and markers.
    MapPropertiesDialog dialog(p, wide, nullptr, d->prompts);
    showActive(dialog);
    // The solid 4-pixel line crosses the top side of the hex at (144, 33).
    const QColor mapColour = colorOf(p.MapColor);
    // The centre pixel is compared against the map colour. It turns black only once LOSOpt1 adds a
    // marker.
    QCOMPARE(dialog.sample().pixelColor(144, 33), QColor(Qt::black));
    QCOMPARE(dialog.sample().pixelColor(144, 144), mapColour);
    click(dialog, "LOSOpt1");
    QCOMPARE(dialog.sample().pixelColor(144, 144), QColor(Qt::black));
    click(dialog, "HexLineTypeOpt0");  // no lines, and no markers either, as on the map
    QCOMPARE(dialog.sample().pixelColor(144, 33), mapColour);
    QCOMPARE(dialog.sample().pixelColor(144, 144), mapColour);

    // "Nothing" for buildings leaves the centre line empty.
    click(dialog, "HexLineTypeOpt1");
    const QImage withBuilding = dialog.sample();
    auto* buildings = child<QComboBox>(dialog, "BldgDrop");
    buildings->setCurrentIndex(3);
    // setCurrentIndex alone does not emit activated in Qt. The signal is emitted by hand so that
    // the dialog reacts as it would to a user's choice.
    emit buildings->activated(3);
    // A different building choice must change the sample image.
    QVERIFY(dialog.sample() != withBuilding);
}

void MapPropertiesTest::eachTextStyleShowsItsOwnType()
{
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    MapProperties p = d->map().Properties;
    // Four styles are given different types, so any mix-up between styles would show in the radio
    // buttons.
    p.TextStyles[0].TextType = 3;
    p.TextStyles[2].TextType = 0;
    p.TextStyles[3].TextType = 2;
    p.TextStyles[4].TextType = 1;
    MapPropertiesDialog dialog(p, ProgramWideProperties{}, nullptr, d->prompts);
    showActive(dialog);
    // The button's object name is built from the option number, for example TextTypeOpt14.
    const auto checked = [&dialog](int option) {
        return child<QRadioButton>(dialog, qPrintable(QString("TextTypeOpt%1").arg(option)))->isChecked();
    };
    // TextTypeOpt 4 x style + type: title solid, hex numbers not shown, features white, levels black.
    QVERIFY(checked(3));
    // Option 8 is style 2 with type 0, 14 is style 3 with type 2, and 17 is style 4 with type 1.
    QVERIFY(checked(8));
    QVERIFY(checked(14));
    QVERIFY(checked(17));

    // Choosing one style's type leaves the others as they were.
    child<QTabWidget>(dialog, "")->setCurrentIndex(3);
    // Option 10 is style 2 with type 2. It unchecks option 8, the other button of the same style,
    // and leaves the other styles' buttons checked.
    click(dialog, "TextTypeOpt10");
    QVERIFY(checked(10));
    QVERIFY(!checked(8));
    QVERIFY(checked(3));
    QVERIFY(checked(14));
    QVERIFY(checked(17));
    MapProperties applied = p;
    ProgramWideProperties wide;
    // Applying the dialog shows that only style 2 took its new type. Styles 0, 3 and 4 keep
    // theirs.
    dialog.SetMapPropValues(applied, wide);
    QCOMPARE(applied.TextStyles[0].TextType, Integer(3));
    QCOMPARE(applied.TextStyles[2].TextType, Integer(2));
    QCOMPARE(applied.TextStyles[3].TextType, Integer(2));
    QCOMPARE(applied.TextStyles[4].TextType, Integer(1));
}

}  // namespace tavelin::test

#include "mapproperties_test.moc"
