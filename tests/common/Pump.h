// Message pumping for GUI tests: run this thread's message loop until a
// condition holds or a timeout passes.
#pragma once
#include <windows.h>
#include <functional>

// Pumps messages (dispatching them as a message loop would) until cond() is
// true. Returns false when timeoutMs passes first.
bool PumpUntil(const std::function<bool()>& cond, DWORD timeoutMs = 5000);

// Pumps whatever is queued, for at most timeoutMs, and returns when the queue
// is empty.
void PumpPending(DWORD timeoutMs = 200);

// The same with each message first offered to the framework windows from its
// target up (PreTranslateMessage), as the framework's message loop does: the
// kit's keyboard handling of buttons and dialogs runs there.
bool PumpTranslatedUntil(const std::function<bool()>& cond, DWORD timeoutMs = 3000);
void PumpTranslatedFor(DWORD ms);
