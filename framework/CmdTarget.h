#pragma once
#include "FrameworkBase.h"
