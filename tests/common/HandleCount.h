// Counting what a process holds, the same way under Windows and Wine (for the
// leak checks of the tests and the leak benchmark; no test framework needed).
#pragma once
#include <windows.h>

// The live GDI objects of the process: GetGuiResources where the system
// counts them; under Wine, which answers 0 there, the live entries of the
// process's GDI handle table (a handle keeps its table index in its low word).
int CountGdiObjects();
// The taken USER handles: GetGuiResources where the system counts them;
// under Wine the taken slots of its USER handle table, found by filling the
// table with menus until it refuses one and freeing them again.
int CountUserHandles();
