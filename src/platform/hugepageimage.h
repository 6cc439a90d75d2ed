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

}  // namespace tavelin
