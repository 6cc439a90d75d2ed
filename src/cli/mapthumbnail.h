#pragma once

#include "cli/clicontext.h"
#include "model/binaryio.h"

namespace tavelin {

// The thumbnail a map written by the CLI carries: the sheet area of the context's map drawn as the
// designer draws it, with the pictures of its palette loaded for the purpose. Empty in a build
// without drawing.
Bytes mapThumbnailForCli(CliContext& context);

}  // namespace tavelin
