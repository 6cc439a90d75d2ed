#pragma once

#include <QDialog>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;

namespace tavelin {

inline constexpr const char* TipsFileName = "TIPOFDAY.TXT";

// The tips of the program folder's TIPOFDAY.TXT, one a line, in file order; lines that are blank
// after trimming are not tips; the others are kept as they stand. Nothing when the file is missing.
std::optional<std::vector<std::string>> readTips(const std::filesystem::path& appFolder);

// The tip after `current`, back to 1 after the last.
int nextTip(int current, int tipCount);

// The Tip of the Day window (not modal): each opening shows the tip after the one shown last time;
// "&Next Tip" goes on; closing it in any way stores whether tips show at start-up and the tip shown.
class TipOfDayDialog : public QDialog {
    Q_OBJECT
public:
    TipOfDayDialog(const std::filesystem::path& appFolder, bool showTips, QWidget* parent = nullptr);

    int currentTip() const { return m_current; }
    QString tipText() const;
    bool showTipsChecked() const;
    void nextTip();

signals:
    // The window closed (in any way): whether tips show at start-up and the tip shown, to be stored.
    void tipsClosed(bool showTips, int tipNumber);

protected:
    void done(int result) override;
    void changeEvent(QEvent* event) override;

private:
    std::filesystem::path m_appFolder;
    std::vector<std::string> m_tips;
    int m_current = 1;
    QLabel* m_tip = nullptr;
    QCheckBox* m_showAtStartup = nullptr;
    bool m_closed = false;
};

}  // namespace tavelin
