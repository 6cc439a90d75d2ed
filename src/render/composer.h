#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <compare>
#include <map>
#include <vector>

class QPainter;

namespace tavelin {

class GraphicsStore;
struct AddOnRecord;

// Where ComposeGraphic finds a picture: kinds 0..8 are the layers' graphics (path layers by slot,
// layers 4 and 5 both from the Paths group), 9..11 the side edge pictures by side, 12 and 13 an
// add-on image, 99 the wall button picture, and anything else the hex mask.
namespace GraphicKind {
inline constexpr int Terrain = 0;
inline constexpr int Water = 1;
inline constexpr int Natural = 2;
inline constexpr int Features = 3;
inline constexpr int LowerPaths = 4;
inline constexpr int UpperPaths = 5;
inline constexpr int Details = 6;
inline constexpr int Walls = 7;
inline constexpr int Levels = 8;
inline constexpr int CliffSide = 9;
inline constexpr int BankSide = 10;
inline constexpr int WallSide = 11;
inline constexpr int AddOnFitted = 12;
inline constexpr int AddOnPainted = 13;
inline constexpr int WallButton = 99;
inline constexpr int HexMask = 100;
}  // namespace GraphicKind

// The picture of a graphic. A layer value without a holder in the store (a number beyond the
// loaded palette) gives the missing-graphic picture; a holder without a picture, a missing side
// picture, add-on picture or wall button picture gives nullptr.
const QImage* graphicPicture(const GraphicsStore& store, int kind, int number);

// The variant a graphic's picture is drawn in: the missing-graphic picture always as drawn, so that
// its question mark never comes out mirrored or upside down.
int drawnVariant(const GraphicsStore& store, const QImage& picture, int variant);

// The hex mask in the store's form: white inside the hex, transparent outside.
const QImage& hexMaskPicture();

// A scaled picture and the part of it that is not fully transparent. Drawing only that part over
// the map gives the same pixels, since a transparent pixel leaves what is under it; most side,
// path and feature pictures are transparent but for a band or a spot, so far less is blended.
struct ComposedPicture {
    QImage image;
    QRect used;
};

// Draws the used part of a composed picture with its top-left corner at `at`.
void drawUsedPart(QPainter& painter, QPoint at, const ComposedPicture& composed);

// Scaled pictures in each variant, made once and then only copied. Keyed by the picture's identity
// (QImage::cacheKey, which changes whenever a holder gets a new picture), the size and the variant.
// Beyond a number of pictures or of bytes it starts again.
class CompositionCache {
public:
    // The picture scaled to `size` in `variant` (0 as drawn, 1 mirrored, 2 flipped, 3 both).
    QImage compose(const QImage& picture, QSize size, int variant);
    // The same picture with the part of it that is not fully transparent.
    ComposedPicture composeUsed(const QImage& picture, QSize size, int variant);
    // An add-on's picture scaled to `size` (along its own sides) in an add-on variant
    // (addOnVariant: turned, then mirrored and flipped); turned sideways, the result has the sides
    // of `size` exchanged.
    QImage composeAddOn(const QImage& picture, QSize size, int addOnVariant);
    // Scales, on every core, those of the pictures not scaled to `size` yet, so that the draws that
    // follow find them ready. The pictures are the same as compose would make.
    void prepare(const std::vector<const QImage*>& pictures, QSize size);
    void clear()
    {
        m_items.clear();
        m_bytes = 0;
    }
    std::size_t size() const { return m_items.size(); }

private:
    struct Key {
        qint64 picture;
        int width, height, variant;
        auto operator<=>(const Key&) const = default;
    };
    const ComposedPicture& item(const QImage& picture, QSize size, int variant);
    const ComposedPicture& keep(const Key& key, QImage picture);

    std::map<Key, ComposedPicture> m_items;
    qsizetype m_bytes = 0;
};

// Copies a picture onto the target with its transparent (key-coloured) pixels left out.
void TransparentBlit(QImage& target, const QImage& picture, QPoint at);

// Draws a composed picture in a variant (bit 0 mirrored, bit 1 flipped) over the target at `at`,
// clipped to the target: the same pixels as QPainter::drawImage of variantPicture(picture, variant),
// without making the turned copy, and only where the turned used part lies. A full-resolution
// render draws hundreds of turned pictures of 287 x 287 pixels; copies of them would take more
// memory than the image itself.
void drawPictureVariant(QImage& target, QPoint at, const ComposedPicture& composed, int variant);

// Paints a graphic into the rectangle (x, y, w, h) of the target, over what is there. A negative w
// mirrors and a negative h flips; a non-zero x or y is then first reduced by 1, so that a mirrored
// paint given as x = S, w = -S covers exactly columns S - 1 down to 0. For variant v into a square
// of side S pass x = S if bit 0 of v is set (else 0), y = S if bit 1 is set (else 0), w = -S or S,
// h = -S or S.
void ComposeGraphic(QImage& target, const GraphicsStore& store, int kind, int number, int x, int y, int w, int h,
                    CompositionCache* cache = nullptr);

// An add-on picture fitted into a w x h rectangle with its shape on the map (addOnExtent) kept and
// centred the other way, turned, mirrored and flipped as it lies on the map (the add-on previews).
// The target is cleared first.
void composeAddOnFitted(QImage& target, const QImage& picture, const AddOnRecord& record, QSize box);

}  // namespace tavelin
