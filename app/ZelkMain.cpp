#include "ZelkApp.h"

// The one application object.
CZelkApp theApp;
