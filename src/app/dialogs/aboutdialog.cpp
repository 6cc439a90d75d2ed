/*
 * Builds the About window, which also serves as the start-up splash, and the Credits window it
 * opens. The constructor lays out the icon, the title texts, a progress caption and bar, and the
 * Credits and OK buttons. It then shows either the progress pair (startingUp) or the buttons, and
 * sizes the window to what stays visible. setProgress moves the caption and bar, and showCredits
 * hands a CreditsDialog to Prompts to run.
 */
#include "app/dialogs/aboutdialog.h"

#include "app/common/appicon.h"
#include "app/common/prompts.h"
#include "app/common/qtconvert.h"
#include "model/programinfo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavelin {

namespace {

// The Credits window's text, shown verbatim in a read-only box.
const char* const CreditsText = "Korvane Map\n"
                                "Hex map design program\n\n"
                                "Design and programming\n"
                                "    Korvane Software\n\n"
                                "Standard palettes\n"
                                "    Drawn for Korvane Map from its graphics catalogue\n\n"
                                "Built with\n"
                                "    The Qt toolkit (The Qt Company and contributors)\n"
                                "    giflib\n"
                                "    Liberation fonts (Red Hat, Inc.)\n";

}  // namespace

AboutDialog::AboutDialog(bool startingUp, const QString& webSite, Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_prompts(prompts)
{
    // A fixed window without a control box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(startingUp ? "Starting Korvane Map..." : "About Korvane Map...");

    auto* picture = new QLabel(this);
    // Aligned to the top, so the icon stays at the top of the row when the texts beside it grow
    // taller.
    picture->setPixmap(QPixmap::fromImage(drawAppIcon(128)));
    picture->setAlignment(Qt::AlignTop);

    auto* title = new QLabel(ProgramTitle, this);
    QFont titleFont = title->font();
    // 1.8 times the label's default size: a 9-point default gives 16.2 points.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.8);
    titleFont.setBold(true);
    title->setFont(titleFont);
    auto* heading = new QLabel("HEX MAP DESIGN PROGRAM", this);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    heading->setFont(headingFont);
    auto* version = new QLabel(qs(VersionText()), this);
    auto* legal = new QLabel(MakersNotice, this);
    legal->setWordWrap(true);
    auto* web = new QLabel(webSite, this);
    // Selectable so the address can be copied with the mouse; it is not a clickable link.
    web->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* texts = new QVBoxLayout;
    texts->addWidget(title);
    texts->addWidget(heading);
    texts->addWidget(version);
    texts->addSpacing(8);
    texts->addWidget(legal);
    texts->addWidget(web);
    texts->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addLayout(texts, 1);

    m_progressCaption = new QLabel(this);
    m_progress = new QProgressBar(this);
    m_progress->setTextVisible(false);
    // A range of 0 to 1 at value 0 draws an empty bar; a 0-to-0 range would show Qt's busy
    // indicator instead.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);

    auto* credits = new QPushButton("Credits", this);
    auto* ok = new QPushButton("OK", this);
    ok->setDefault(true);
    connect(credits, &QPushButton::clicked, this, &AboutDialog::showCredits);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(credits);
    buttons->addWidget(ok);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_progressCaption);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);

    m_progressCaption->setVisible(startingUp);
    m_progress->setVisible(startingUp);
    credits->setVisible(!startingUp);
    ok->setVisible(!startingUp);
    // The address line is also hidden when no address was given, so an empty address leaves no
    // blank line.
    web->setVisible(!startingUp && !webSite.isEmpty());
    // Enter does what the button drawn as the default says: OK, also after Credits was clicked
    // with the mouse; a user who tabs to Credits gets Credits.
    credits->setFocusPolicy(Qt::TabFocus);
    ok->setFocus();
    setFixedWidth(520);
    // The width is fixed first, and then the height is fixed to the layout's hint for the widgets
    // left visible, so the splash, with no buttons or address, is shorter than the About window.
    setFixedHeight(sizeHint().height());
}

void AboutDialog::setProgress(const QString& caption, int done, int total)
{
    m_progressCaption->setText(caption);
    // A total of 0 or less is raised to 1 so the range is never empty, and done is clamped into
    // it: done 7 of total 5 shows a full bar, and done -2 shows an empty one.
    m_progress->setRange(0, std::max(total, 1));
    m_progress->setValue(std::clamp(done, 0, std::max(total, 1)));
}

void AboutDialog::showCredits()
{
    // A local dialog: it is destroyed as soon as Prompts' exec returns.
    CreditsDialog credits(this);
    m_prompts.exec(credits);
}

CreditsDialog::CreditsDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Korvane Map Credits");
    auto* text = new QPlainTextEdit(CreditsText, this);
    text->setReadOnly(true);
    auto* ok = new QPushButton("OK", this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    // Only the starting size; the window stays resizable, and the text box takes the extra room.
    resize(440, 360);
    // The text can be read and selected, but the keyboard stays with OK: Enter closes the window.
    text->setTabChangesFocus(true);
    ok->setFocus();
}

}  // namespace tavelin
