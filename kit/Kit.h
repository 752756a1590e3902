// Umbrella header of the kit.
#pragma once
#include "Framework.h"
