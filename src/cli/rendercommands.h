#pragma once

#include "cli/clicontext.h"

#include <string>
#include <vector>

namespace tavelin {

// `render MAP -o OUT [--size low|high|WxH] [--quality N] [--no-footer] [--no-title]`: the designer's
// image export; OUT's extension chooses BMP (low resolution only), JPG or PNG.
int runRender(CliContext& context, const std::vector<std::string>& args);

// `multi -o OUT.jpg [--hires] [--quality N] [--renumber original|continuous|all0101] [--titles]
// ul=MAP[:flip][:mirror] ur=... ll=... lr=...`: the multi-map image.
int runMulti(CliContext& context, const std::vector<std::string>& args);

}  // namespace tavelin
