// Umbrella header of the kit.
#pragma once
#include "Framework.h"
#include "resources/RegistryArchiver.h"
