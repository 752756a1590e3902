// Umbrella header of the theme engine: the paint manager and its holder, the
// Office XP theme, the colour and drawing primitives, the off-screen device
// context and the picture class.
#pragma once
#include "Bitmap.h"
#include "PaintManager.h"
#include "PaintManagerXP.h"
#include "MemoryDC.h"
