#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;

namespace tavelin {

class EditSession;
class GraphicsStore;

// The CF list of the CF boxes: "    1 - Light" ... "  150 - Hardened".
void fillCFList(QComboBox& box);

// The hex info tool's panel: the inspected hex's number and contents, the CF and height of the
// chosen graphic in that hex, examine or paint mode, and the chosen graphic's tool and picture. It
// shows the edit session's hex info state and reports the user's choices.
class HexInfoBox : public QWidget {
    Q_OBJECT
public:
    explicit HexInfoBox(QWidget* parent = nullptr);

    void setSession(const EditSession& session);
    void setPictures(const GraphicsStore& graphics);
    // The session's hex info state changed.
    void refresh();

    QListWidget* list() const { return m_list; }
    QComboBox* cfBox() const { return m_cf; }
    QLineEdit* heightBox() const { return m_height; }
    QString location() const;

signals:
    void lineClicked(int line);
    void cfClicked(int index);
    void heightCommitted(const QString& text);
    void infoButtonClicked(int index);
    void printWithMainClicked();
    void printWithSubClicked();
    void hint(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QWidget* control, const char* hintText);

    const EditSession* m_session = nullptr;
    const GraphicsStore* m_graphics = nullptr;
    QLabel* m_location = nullptr;
    QListWidget* m_list = nullptr;
    QComboBox* m_cf = nullptr;
    QLabel* m_heightLabel = nullptr;
    QLineEdit* m_height = nullptr;
    QToolButton* m_examine = nullptr;
    QToolButton* m_paint = nullptr;
    QLabel* m_paintLabel = nullptr;
    QToolButton* m_withMain = nullptr;
    QToolButton* m_withSub = nullptr;
};

}  // namespace tavelin
