#include "cli/mappictures.h"

#include "cli/mapthumbnail.h"
#include "model/settings.h"
#include "output/thumbnail.h"
#include "palette/graphicsstore.h"
#include "palette/paletteindex.h"
#include "palette/picturecache.h"
#include "render/largerenderer.h"

#include <iostream>

namespace tavelin {

void usePictureCache(CliContext& context, GraphicsStore& store)
{
    if (!context.pictureCache || !pictureCacheSetting(context.appFolder))
        return;
    // A cache folder that is not private to the user is not used: said once, the command goes on.
    std::string problem;
    store.setPictureCacheFolder(usablePictureCacheFolder(problem));
    if (!problem.empty() && !context.pictureCacheProblemShown) {
        std::cerr << "tavelin-cli: " << problem << "\n";
        context.pictureCacheProblemShown = true;
    }
}

void loadMapPictures(CliContext& context, GraphicsStore& store)
{
    // Reading a palette re-creates a map's level and depth tables, and those of the map already
    // read must stay: the palette is read again, with its pictures, into copies that are then
    // dropped. Its bases are read again too, so that their pictures are loaded with them.
    // Only the pictures the map uses are decoded, when it is drawn.
    store.setLazy(true);
    usePictureCache(context, store);
    PaletteTables tables = context.palette;
    tables.StandardBase = 0;
    MapModel scratch;
    PaletteReadOptions options;
    options.PreviousBase = -1;
    options.messages = &context.messages;
    readPaletteWithGraphics(context.palette.CurrentPalette, tables, scratch, store, options, "");

    store.loadAddOnPictures(context.map);
    if (context.map.Properties.UseBackground)
        store.loadBackground(context.map.Properties.MapBackground);
    else
        store.clearBackground();
}

void applyRenderSettings(const CliContext& context, LargeMapOptions& options)
{
    const AppSettings settings = readAppSettings(settingsFile(context.appFolder), ScreenInfo{}, context.appFolder, "");
    options.markers = lineOfSightMarkers(settings);
    options.BaseElevNum = settings.BaseElevNum;
}

Bytes mapThumbnailForCli(CliContext& context)
{
    DrawingApplication application;
    GraphicsStore store(context.appFolder);
    loadMapPictures(context, store);
    return mapThumbnail(context.map, context.palette, store);
}

}  // namespace tavelin
