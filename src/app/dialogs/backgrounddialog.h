#pragma once

#include <QColor>
#include <QDialog>
#include <QImage>

#include <filesystem>

class QCheckBox;
class QLabel;
class QListWidget;

namespace tavelin {

class Prompts;

// The size of the preview box: 3600 twips.
inline constexpr int BackgroundPreviewBox = 240;

// The preview size of a picture: the longer side fills the box, the aspect is kept.
QSize backgroundPreviewSize(QSize picture);

// "Background Graphic Selection": a picture from the program's "Backgrounds" folder or a plain
// colour for the map, optionally the start-up background of new maps.
class BackgroundDialog : public QDialog {
    Q_OBJECT
public:
    struct Current {
        QImage picture;              // the background picture now in use (may be null)
        bool useBackground = false;  // UseBackground
        QString mapBackground;       // MapBackground
        QColor mapColor;             // MapColor
    };

    BackgroundDialog(const std::filesystem::path& backgroundsFolder, const Current& current, Prompts& prompts,
                     QWidget* parent = nullptr);

    // The choice, read after OK.
    QString selectedFile() const;
    QColor color() const { return m_frameColor; }
    bool plainColor() const;
    bool useAsStartup() const;
    // The preview as shown: the picture (null when none) and the frame colour.
    bool previewShowsPicture() const { return !m_shown.isNull(); }
    QSize previewSize() const;

    // The user's actions.
    QStringList files() const;
    void clickFile(const QString& name);
    void setPlainColor(bool on);
    void setUseAsStartup(bool on);
    void pressSetColor();

private:
    void loadSelected();
    void showPreview();

    std::filesystem::path m_folder;
    Prompts& m_prompts;
    QColor m_mapColor;
    QColor m_frameColor;
    QImage m_picture;  // the chosen picture at its own size
    QImage m_shown;    // what the preview shows (null: the frame colour only)
    QListWidget* m_files = nullptr;
    QLabel* m_preview = nullptr;
    QCheckBox* m_startup = nullptr;
    QCheckBox* m_plain = nullptr;
};

}  // namespace tavelin
