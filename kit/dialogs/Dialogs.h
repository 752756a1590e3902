// Umbrella header of the kit's dialog layers: the dialog adaptor and the
// window-state layer with placement persistence.
#pragma once
#include "ADLG.h"
#include "WindowState.h"
