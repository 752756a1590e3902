// Umbrella header of the kit's dialog layers: the dialog adaptor, the
// window-state layer, the anchor layout, the resizable dialog and the
// non-client frame layer.
#pragma once
#include "ADLG.h"
#include "WindowState.h"
#include "Anchors.h"
#include "ResizableDialog.h"
#include "NcFrame.h"
