#include "app/common/prompts.h"

#include "app/common/qtconvert.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QProcess>
#include <QTreeView>
#include <QUrl>

namespace tavelin {

namespace {

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Information:
        break;
    }
    return QMessageBox::Information;
}

// Texts are shown as they stand: a file name holding "<" must not turn into markup.
void setUp(QMessageBox& box, MessageIcon icon, std::string_view title, std::string_view text)
{
    box.setIcon(boxIcon(icon));
    box.setWindowTitle(qs(title));
    box.setTextFormat(Qt::PlainText);
    box.setText(qs(text));
}

}  // namespace

void ScreenPrompts::showMessage(MessageIcon icon, std::string_view title, std::string_view text)
{
    QMessageBox box(m_parent);
    setUp(box, icon, title, text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

void ScreenPrompts::beep()
{
    QApplication::beep();
}

std::string ScreenPrompts::InputBox(std::string_view prompt, std::string_view title, std::string_view defaultText)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(m_parent, qs(title), qs(prompt), QLineEdit::Normal, qs(defaultText), &ok);
    return ok ? utf8(text) : std::string();
}

namespace {

Answer askWithDefault(QWidget* parent, MessageIcon icon, std::string_view title, std::string_view text,
                      QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(parent);
    setUp(box, icon, title, text);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box.setDefaultButton(defaultButton);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

}  // namespace

Answer ScreenPrompts::ask(MessageIcon icon, std::string_view title, std::string_view text)
{
    return askWithDefault(m_parent, icon, title, text, QMessageBox::Yes);
}

Answer ScreenPrompts::askDefaultNo(MessageIcon icon, std::string_view title, std::string_view text)
{
    return askWithDefault(m_parent, icon, title, text, QMessageBox::No);
}

QString ScreenPrompts::saveFileName(const QString& title, const QString& filter, const QString& proposed,
                                    const QString& defaultSuffix)
{
    QFileDialog dialog(m_parent, title, proposed, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // One Enter saves a name typed without its extension; the replace question is about the file
    // with the extension.
    dialog.setDefaultSuffix(defaultSuffix);
    // Qt's own dialog opens too narrow for its detail columns: it gets room for a name, a size, a
    // type and a date, and the columns other than the name fit their contents.
    dialog.resize(std::max(dialog.width(), 760), std::max(dialog.height(), 460));
    if (auto* view = dialog.findChild<QTreeView*>()) {
        QHeaderView* header = view->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

int ScreenPrompts::exec(QDialog& dialog)
{
    return dialog.exec();
}

bool ScreenPrompts::chooseColor(QColor& color, const QString& title)
{
    const QColor chosen = QColorDialog::getColor(color, m_parent, title);
    if (!chosen.isValid())
        return false;
    color = chosen;
    return true;
}

namespace {

// Whether the desktop names a program for a local file's type (xdg-mime). A desktop without
// xdg-mime cannot say: the link is then simply tried.
bool desktopHasProgramFor(const QString& file)
{
    const QString type = QMimeDatabase().mimeTypeForFile(file).name();
    QProcess query;
    query.start("xdg-mime", {"query", "default", type});
    if (!query.waitForStarted(3000))
        return true;
    if (!query.waitForFinished(5000)) {
        query.kill();
        query.waitForFinished(1000);
        return true;
    }
    return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
           !query.readAllStandardOutput().trimmed().isEmpty();
}

}  // namespace

bool ScreenPrompts::openUrl(const QUrl& url)
{
    if (url.isLocalFile() && !desktopHasProgramFor(url.toLocalFile()))
        return false;
    return QDesktopServices::openUrl(url);
}

}  // namespace tavelin
