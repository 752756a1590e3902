// The kit library; its subsystems live in the folders beside this file.
#include "Kit.h"
