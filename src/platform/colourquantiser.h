#pragma once

#include <QImage>
#include <QRgb>

#include <cstdint>
#include <vector>

namespace tavelin {

// A picture reduced to at most 256 colours, as GIF files hold it.
struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<QRgb> colours;           // opaque colours; at most 256
    std::vector<std::uint8_t> indexes;   // width x height, row by row
};

// Reduces a picture to at most maxColours colours (2..256), ignoring alpha. The result depends only
// on the pixels: the same picture always gives the same colours and indexes. The key colour stays
// exact: when the picture holds it, it is entry 0, no other pixel is mapped to it, and no other
// entry is the key colour. Pictures with few enough colours keep every colour exactly.
IndexedPicture quantisePicture(const QImage& picture, int maxColours = 256);

} // namespace tavelin
