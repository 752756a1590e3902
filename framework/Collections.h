// Collections of the framework: CArray, CList and CMap with their ready-made
// instances, and the typed pointer collections over them.
#pragma once
#include "FrameworkBase.h"
#include "CollectionHelpers.h"
#include "Array.h"
#include "List.h"
#include "Map.h"
#include "TypedPtr.h"
