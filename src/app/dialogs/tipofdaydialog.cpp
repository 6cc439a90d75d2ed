/*
 * Loads the tips file, decodes it and splits it into one tip a line, then shows them in a
 * non-modal dialog that cycles through them by 1-based number. The constructor reads the last
 * shown number from the settings file before calling nextTip, so each opening moves on by one.
 * Closing in any way goes through done, which emits tipsClosed once with the checkbox state and
 * the current number for the caller to store.
 */
#include "app/dialogs/tipofdaydialog.h"

#include "app/common/qtconvert.h"
#include "model/binaryio.h"
#include "model/cp1252.h"
#include "model/filesystem.h"
#include "model/numbers.h"
#include "model/settings.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavelin {

namespace {

// Tips files are plain text written by hand, in UTF-8 or in the Windows code page.
std::string decodeText(const Bytes& bytes)
{
    // Bytes that decode as UTF-8 without a replacement character are returned unchanged; any other
    // text is converted from the Windows code page.
    const std::string raw(bytes.begin(), bytes.end());
    const QString asUtf8 = QString::fromUtf8(raw.data(), qsizetype(raw.size()));
    if (!asUtf8.contains(QChar::ReplacementCharacter))
        return raw;
    return fromCp1252(raw);
}

std::string missingTipsText()
{
    const std::string name = TipsFileName;
    return "That the " + name + " file was not found? " + "\n\n" + "Create a text file named " + name +
           " using NotePad with 1 tip per line. " + "Then place it in the same directory as the application. ";
}

}  // namespace

std::optional<std::vector<std::string>> readTips(const std::filesystem::path& appFolder)
{
    const auto file = findFileNoCase(appFolder, TipsFileName);
    Bytes bytes;
    // A file that is not found, or not read within the 4 MiB limit (4u << 20), gives nullopt
    // rather than an empty list.
    if (!file || !readWholeFile(*file, bytes, 4u << 20))
        return std::nullopt;
    std::vector<std::string> tips;
    const std::string text = decodeText(bytes);
    std::size_t at = 0;
    // The `<=` takes the piece after the last newline too: "a\r\nb" gives "a" and "b", and a
    // trailing newline only adds an empty piece, which is dropped.
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Trimming only decides whether a line is blank; the tip keeps its own spaces.
        if (!trimmed(line).empty())
            tips.push_back(line);
        at = end + 1;
    }
    return tips;
}

int nextTip(int current, int tipCount)
{
    const int next = current + 1;
    // With 5 tips, current 5 gives 6 > 5, so 1; current 0 or less gives 1; with no tips the result
    // is always 1.
    return next > tipCount || next < 1 ? 1 : next;
}

TipOfDayDialog::TipOfDayDialog(const std::filesystem::path& appFolder, bool showTips, QWidget* parent)
    : QDialog(parent), m_appFolder(appFolder)
{
    setWindowTitle("Tip of the Day");
    setModal(false);

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    QPalette colours = panel->palette();
    colours.setColor(QPalette::Window, Qt::white);
    panel->setPalette(colours);
    auto* didYouKnow = new QLabel("Did you know...", panel);
    QFont heading = didYouKnow->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.4);
    didYouKnow->setFont(heading);
    m_tip = new QLabel(panel);
    m_tip->setObjectName("lblTipText");
    m_tip->setWordWrap(true);
    m_tip->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_tip->setTextFormat(Qt::PlainText);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(didYouKnow);
    panelLayout->addWidget(m_tip, 1);

    m_showAtStartup = new QCheckBox("&Show tips at startup", this);
    m_showAtStartup->setChecked(showTips);
    auto* next = new QPushButton("&Next Tip", this);
    auto* close = new QPushButton("&Close", this);
    close->setDefault(true);
    connect(next, &QPushButton::clicked, this, &TipOfDayDialog::nextTip);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_showAtStartup);
    buttons->addStretch(1);
    buttons->addWidget(next);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel, 1);
    layout->addLayout(buttons);
    resize(460, 260);

    // The stored number is the tip shown last time, so a stored 3 shows tip 4 on opening.
    m_current = settingsFile(appFolder).readInt("Main", "TipOfDayNum", 1);
    if (auto tips = readTips(appFolder)) {
        m_tips = std::move(*tips);
        nextTip();
    } else {
        // Here m_tips stays empty, so Next Tip does nothing and m_current keeps the stored number.
        m_tip->setText(qs(missingTipsText()));
    }
}

QString TipOfDayDialog::tipText() const
{
    return m_tip->text();
}

bool TipOfDayDialog::showTipsChecked() const
{
    return m_showAtStartup->isChecked();
}

void TipOfDayDialog::nextTip()
{
    if (m_tips.empty())
        return;
    m_current = tavelin::nextTip(m_current, int(m_tips.size()));
    // Tip numbers start at 1, the vector at 0.
    m_tip->setText(qs(m_tips[std::size_t(m_current - 1)]));
}

void TipOfDayDialog::done(int result)
{
    // Close, Enter, Escape and the close box all store the same values.
    if (!m_closed) {
        // The flag keeps tipsClosed to one emission even if done is reached more than once.
        m_closed = true;
        emit tipsClosed(m_showAtStartup->isChecked(), m_current);
    }
    QDialog::done(result);
}

void TipOfDayDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // When the non-modal window becomes active, it is also raised above other windows.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        raise();
}

}  // namespace tavelin
