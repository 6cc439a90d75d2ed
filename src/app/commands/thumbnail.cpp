/*
 * Turns the screen map picture into a map file's thumbnail bytes; a null picture gives none.
 */
#include "app/commands/thumbnail.h"

#include "output/thumbnail.h"

namespace tavelin {

Bytes makeThumbnail(const QImage& screenMap)
{
    if (screenMap.isNull())
        return {};
    return encodeThumbnail(thumbnailPicture(screenMap));
}

}  // namespace tavelin
