#pragma once

#include "output/imageexport.h"

#include <QPointer>

class QFrame;
class QLabel;
class QProgressBar;

namespace tavelin {

class DesignerShell;
class FileCommands;

// "Save Map as &Image..." and "Save &Multi-Map as Image...": the dialogs, then the image built by
// the export engine (the same pictures `tavelin-cli render` and `multi` write) while the
// "Saving Image..." frame shows its progress.
class ImageCommands {
public:
    ImageCommands(DesignerShell& shell, FileCommands& files);
    ImageCommands(const ImageCommands&) = delete;
    ImageCommands& operator=(const ImageCommands&) = delete;

    void saveMapAsImage();
    void saveMultiMapAsImage();

    // The progress frame (hidden but while an image is built), for tests that watch it.
    QFrame* progressFrame() const { return m_frame; }

private:
    void showFrame();
    void showPercent(int percent);
    void hideFrame();
    LargeMapOptions renderValues() const;

    DesignerShell& m_shell;
    FileCommands& m_files;
    QPointer<QFrame> m_frame;  // a child of the main window, which deletes it
    QLabel* m_caption = nullptr;
    QProgressBar* m_progress = nullptr;
};

}  // namespace tavelin
