#pragma once

// The standard palettes' catalogue lines of some groups, as the tests of the art read them.

#include "catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace tavelin::palettegen {

inline std::vector<CatalogueEntry> catalogueEntries(std::initializer_list<int> groups)
{
    Catalogue catalogue;
    EXPECT_EQ(readCatalogue(KORVANE_DATA, catalogue), "");
    std::vector<CatalogueEntry> entries;
    for (const CataloguePalette& palette : catalogue.palettes)
        for (const CatalogueEntry& e : palette.entries)
            if (std::find(groups.begin(), groups.end(), e.group) != groups.end())
                entries.push_back(e);
    return entries;
}

}  // namespace tavelin::palettegen
