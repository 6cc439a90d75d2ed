#pragma once

#include <QImage>
#include <QSize>

namespace tavelin {

// An image whose pixels live in a mapping of their own that the kernel is advised to back with
// huge pages. A map image of tens of megabytes is then brought into memory in a few dozen page
// faults instead of thousands, and on a virtual machine the faults are most of the cost of drawing
// into fresh memory. Images under a few megabytes, and any failure of the mapping, are ordinary
// images. The pixels are not initialised. Null when the size is empty or too large for an image.
QImage hugePageImage(QSize size, QImage::Format format);

// An image for a picture of a few hundred kilobytes (a decoded or cached palette picture, one
// scaled to the half-resolution hex): its pixels are a slice of a block of a few megabytes advised
// for huge pages, which the pictures of a palette share. Bringing a palette's pictures into fresh memory one
// 4 KB page at a time cost more than decoding them. A slice freed is given to the next picture of
// the same size; a block is returned to the system when its last picture goes. Larger images, and
// any failure of the mapping, are ordinary images. The pixels are not initialised. Safe to call,
// and to free the images, on any thread.
QImage pictureImage(QSize size, QImage::Format format);

// The blocks pictureImage holds now (for tests).
int pictureImageBlocks();

}  // namespace tavelin
