#pragma once

#include <QImage>
#include <QWidget>

#include <array>

class QLabel;

namespace tavelin {

// The palette editor's pictures of the selected graphic: the preview (`PreviewPic`, 144 pixels
// square) with the hex outline, the four variant boxes (`SubPic` 0..3: as drawn, mirrored, flipped,
// both) shown as the graphic's allowed variants allow, and the enlarged picture at the graphic's full
// 287 pixels (`EnlargedPic`), shown by "Preview".
class PalettePreview : public QWidget {
    Q_OBJECT
public:
    explicit PalettePreview(QWidget* parent = nullptr);

    // Shows a graphic in the store's form (key colour transparent); a null picture clears them all.
    void showPicture(const QImage& picture, bool outline, int allowedFlips);
    void clear() { showPicture({}, false, 0); }
    // Which variant boxes show follows the allowed variants (0 none .. 3 both).
    void setAllowedFlips(int allowedFlips);

    const QImage& preview() const { return m_preview; }
    bool hasPicture() const { return !m_picture.isNull(); }
    QLabel* enlarged() const { return m_enlarged; }
    QLabel* variantBox(int i) const { return m_variants[std::size_t(i)]; }

private:
    QImage m_picture;
    QImage m_preview;
    QLabel* m_previewBox = nullptr;
    std::array<QLabel*, 4> m_variants{};
    QLabel* m_enlarged = nullptr;
};

}  // namespace tavelin
