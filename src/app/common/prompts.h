#pragma once

#include "editing/editview.h"
#include "model/messages.h"

#include <QString>

#include <string_view>

class QColor;
class QDialog;
class QUrl;
class QWidget;

namespace tavelin {

// The answer to a question about unsaved work, a deletion or a palette change.
enum class Answer { Yes, No, Cancel };

// Everything the designer asks of the user or hands to the desktop: message boxes, questions,
// input boxes, the save dialog, modal dialogs, the colour dialog and links. The designer shows them
// on the screen; tests put a scripted answerer in their place and never show a window.
class Prompts : public MessageSink, public InputSink {
public:
    // A question with the buttons Yes, No and Cancel (Yes first; Escape and the close box answer
    // Cancel).
    virtual Answer ask(MessageIcon icon, std::string_view title, std::string_view text) = 0;
    // The same question with No as the default button, for questions whose Yes replaces a file.
    virtual Answer askDefaultNo(MessageIcon icon, std::string_view title, std::string_view text)
    {
        return ask(icon, title, text);
    }
    // One step of the save dialog: the path chosen, or an empty text on Cancel. `proposed` is a file
    // to propose or a folder to start in; an existing file is only chosen after the user confirmed
    // replacing it. A name typed without an extension gets `defaultSuffix` (when not empty) before
    // that check.
    virtual QString saveFileName(const QString& title, const QString& filter, const QString& proposed,
                                 const QString& defaultSuffix = {}) = 0;
    // Shows a dialog modally; returns its result code (QDialog::Accepted, Rejected or its own).
    virtual int exec(QDialog& dialog) = 0;
    // The colour dialog, starting at `color`; false on Cancel.
    virtual bool chooseColor(QColor& color, const QString& title) = 0;
    // Hands a link (a file, a folder, a web page, a mail address) to the desktop. False when no
    // program took it: the desktop has none for a local file's type, or none could be started.
    virtual bool openUrl(const QUrl& url) = 0;
};

// The prompts on the screen: QMessageBox with the system's titles, texts and icons, QInputDialog,
// the platform's file and colour dialogs, QDesktopServices.
class ScreenPrompts final : public Prompts {
public:
    explicit ScreenPrompts(QWidget* parent) : m_parent(parent) {}

    void showMessage(MessageIcon icon, std::string_view title, std::string_view text) override;
    void beep() override;
    std::string InputBox(std::string_view prompt, std::string_view title, std::string_view defaultText) override;
    Answer ask(MessageIcon icon, std::string_view title, std::string_view text) override;
    Answer askDefaultNo(MessageIcon icon, std::string_view title, std::string_view text) override;
    QString saveFileName(const QString& title, const QString& filter, const QString& proposed,
                         const QString& defaultSuffix = {}) override;
    int exec(QDialog& dialog) override;
    bool chooseColor(QColor& color, const QString& title) override;
    bool openUrl(const QUrl& url) override;

private:
    QWidget* m_parent;
};

}  // namespace tavelin
