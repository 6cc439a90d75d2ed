#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tavelin {

class Prompts;

// The About window. During start-up it is the splash window: captioned "Starting Korvane Map...",
// with a progress bar for the palette pictures and without its buttons and web address; otherwise
// "About Korvane Map..." with "Credits" and "OK".
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    AboutDialog(bool startingUp, const QString& webSite, Prompts& prompts, QWidget* parent = nullptr);

    // Loading progress: the caption and the share of pictures loaded.
    void setProgress(const QString& caption, int done, int total);

private:
    void showCredits();

    Prompts& m_prompts;
    QLabel* m_progressCaption = nullptr;
    QProgressBar* m_progress = nullptr;
};

// The Credits window ("Korvane Map Credits") with one long text and OK.
class CreditsDialog : public QDialog {
    Q_OBJECT
public:
    explicit CreditsDialog(QWidget* parent = nullptr);
};

}  // namespace tavelin
