#include "app/common/designerstate.h"

#include "palette/picturecache.h"

namespace tavelin {

ProgramFolders ProgramFolders::of(const std::filesystem::path& app)
{
    return {app, app / "Palettes", app / "Maps", app / "Backgrounds"};
}

DesignerState::DesignerState(ProgramFolders programFolders, MessageSink& messages,
                             std::optional<std::uint64_t> randomSeed)
    : folders(std::move(programFolders)), graphics(folders.app), undo(folders.app, messages),
      random(randomSeed ? RandomSource(*randomSeed) : RandomSource())
{
    // The window shows before the palette's pictures are all decoded: each is decoded when first
    // drawn, the rest in the background.
    graphics.setLazy(true);
    // A cache folder that is not private to the user is not used; start-up says so once.
    if (pictureCacheSetting(folders.app))
        graphics.setPictureCacheFolder(usablePictureCacheFolder(pictureCacheProblem));
    lastOpenFolder = folders.maps;
    lastSaveFolder = folders.maps;
}

}  // namespace tavelin
