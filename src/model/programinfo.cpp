/*
 * Formats the version constants into the tag written to files, e.g. V1.01, and the text shown to
 * users, e.g. Version V1.01 R0.
 */
#include "programinfo.h"

#include <cstdio>

namespace tavelin {

std::string VersionTag()
{
    char text[16];
    std::snprintf(text, sizeof text, "V%d.%02d", VersionMajor, VersionMinor);
    return text;
}

std::string VersionText()
{
    std::string text = "Version " + VersionTag() + " R" + std::to_string(VersionRevision);
    return VersionMajor == 0 ? "Playtest " + text : text;
}

} // namespace tavelin
