#pragma once

// One program folder drawn by the generator for the whole test program (drawing it takes a few
// seconds), read-only for the tests.

#include "generator.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

namespace tavelin::test {

inline const std::filesystem::path& generatedProgramFolder()
{
    static TempFolder folder;
    static const std::string error = palettegen::generateProgramFolder(KORVANE_DATA, folder.path());
    EXPECT_EQ(error, "");
    return folder.path();
}

} // namespace tavelin::test
