// Builds without drawing write maps without a thumbnail; the drawing builds make it in
// mappictures.cpp.
#ifndef KORVANE_CLI_OUTPUT

#include "cli/mapthumbnail.h"

namespace tavelin {

Bytes mapThumbnailForCli(CliContext&)
{
    return {};
}

}  // namespace tavelin

#endif
