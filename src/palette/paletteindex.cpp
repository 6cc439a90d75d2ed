#include "palette/paletteindex.h"
