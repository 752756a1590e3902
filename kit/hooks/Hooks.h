// Message hooks: window hook sinks, thread hook spies and the mouse-capture
// mixin.
#pragma once
#include "hooks/HookSink.h"
#include "hooks/HookSpy.h"
#include "hooks/MouseCaptureSink.h"
