// The worked example of the guide's first chapter, drawn step by step: the real main window's edit
// session driven as the mouse drives it, then the real Map Properties and Print dialogs.

#include "app/guide/shotkit.h"

#include "app/shell/mainmenu.h"
#include "app/shell/mainwindow.h"

#include <QDialog>
#include <QLineEdit>
#include <QTabWidget>

namespace tavelin::guide {

void takeExampleShots(MainWindow& window, ShotPrompts& prompts)
{
    Hands hands(window);
    window.menu().clearItems[0]->trigger();  // New Map (Default settings)
    settle(200);
    save(grabWindow(window), "step01");

    // Grassland over the whole sheet, then sand in the south-west.
    hands.use(0, 7);
    hands.fill(0, 0, 14, 16);
    hands.use(0, 2);
    hands.fill(0, 13, 3, 16);
    save(mapPicture(window), "step02");

    // A lake in the south-west, deepening away from its shore.
    hands.use(1, 2);
    hands.drag({{0, 14}, {1, 14}, {0, 15}, {1, 15}, {2, 15}, {0, 16}, {1, 16}, {2, 16}, {3, 16}});
    hands.use(1, 3);
    hands.drag({{0, 16}, {1, 16}});
    save(mapPicture(window), "step03");

    // The river from the north edge down to the lake.
    hands.use(2, 3);
    hands.path({{6, -1}, {6, 4}, {3, 9}, {3, 13}, {1, 14}});
    save(mapPicture(window), "step04");

    // A road from west to east that crosses the river.
    hands.use(4, 2);
    hands.path({{-1, 6}, {5, 6}, {14, 6}, {15, 6}});
    save(mapPicture(window), "step05");

    // Woods on the east bank.
    hands.use(3, 1);
    hands.fill(9, 9, 12, 12);
    hands.use(3, 2);
    hands.fill(10, 10, 11, 11);
    save(mapPicture(window), "step06");

    // A village beside the road.
    hands.use(3, 6);
    hands.drag({{7, 5}, {8, 5}, {7, 7}});
    hands.use(3, 9);
    hands.drag({{8, 7}, {9, 6}});
    hands.use(3, 11);
    hands.click(8, 4);
    save(mapPicture(window), "step07");

    // A hill in the north-east: level 1 with a level-2 top.
    hands.use(8, 1);
    hands.fill(10, 0, 13, 3);
    hands.use(8, 2);
    hands.fill(11, 1, 12, 2);
    save(mapPicture(window), "step08");

    // The title, in Map Properties.
    prompts.handlers.push_back([](QDialog& dialog) {
        if (auto* tabs = dialog.findChild<QTabWidget*>())
            tabs->setCurrentIndex(2);
        if (auto* title = dialog.findChild<QLineEdit*>("TitleText"))
            title->setText("Bridge at Harrow Ford");
        if (auto* credits = dialog.findChild<QLineEdit*>("CreditsText"))
            credits->setText("A worked example");
        settle();
        save(grabWindow(dialog), "step09");
        return int(QDialog::Accepted);
    });
    window.menu().mapProperties->trigger();
    settle(200);

    // Printing on two rows of sheets that overlap, with an assembly page to tape them by.
    prompts.handlers.push_back([&prompts](QDialog& dialog) {
        save(grabWindow(dialog), "step10");
        previewShot(prompts, dialog, "step10sheets", true);
        return int(QDialog::Rejected);
    });
    window.menu().print->trigger();
}

}  // namespace tavelin::guide
