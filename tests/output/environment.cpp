#include "render/renderfixture.h"

// A QGuiApplication for the whole test program (fonts, image plugins), made before the first test.
static ::testing::Environment* const guiEnvironment =
    ::testing::AddGlobalTestEnvironment(new tavelin::test::GuiEnvironment);
