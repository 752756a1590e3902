// Leak checks for GDI objects, USER objects (menus, ...) and windows.
//
// GDI: a few warm-up cycles first, so that what the code makes once and
// keeps (a cached font, a lazily made bitmap) is no leak, then the live GDI
// objects of the process are counted before and after the cycles
// (GetGuiResources where the system counts them; under Wine, which answers 0
// there, the live entries of the process's own GDI handle table). A cycle
// that leaks one object leaves as many objects more as there were cycles,
// far above the few that a cache may still add. Setting QUARVEL_LEAK_PROBE=gdi
// in the environment makes every counted cycle keep one brush more (freed
// when the check ends): every GDI leak check of the suites must then fail,
// which shows that its cycles catch one object leaked per cycle.
//
// USER: Wine keeps USER handles in one table for every process of the
// session (its own desktop and services make and free handles at any time),
// so counting them is noisy; the check relies on the table's fixed size
// instead: under Wine 8 it holds about 32,720 USER objects (windows and menus
// share it), 10,000 by the default quota on Windows, so a cycle that leaks
// even one object makes creation fail within a known number of cycles, and
// the check requires every cycle to succeed for more cycles than that.
// Where the system does count the objects (Windows), the counts before and
// after are compared as well.
//
// Each cycle creates and frees what it tests and answers whether all of its
// creations succeeded. Temporary framework wrappers are freed after each
// cycle (AfxDeleteTempObjects), as the framework does at idle time.
#pragma once
#include "HandleCount.h"
#include <gtest/gtest.h>
#include <functional>

// Cycles of a GDI leak check.
const int kGdiLeakCycles = 300;
// More cycles than the USER table of a Wine process holds.
const int kUserLeakCycles = 35000;
// Enough cycles for a window leak to show in the window count.
const int kWindowLeakCycles = 200;

// Whether QUARVEL_LEAK_PROBE=gdi asks every counted cycle to keep a brush
// (for a check that counts GDI objects itself).
bool LeakProbeRequested();

// For cycles that create GDI objects or device contexts.
::testing::AssertionResult RunsWithoutGdiLeak(const std::function<bool()>& cycle, int cycles = kGdiLeakCycles);

// For cycles that create menus (or other USER objects but windows). Never
// use it for windows: Wine's server crashes when windows fill the USER
// table, so a window leak would bring down every later test.
::testing::AssertionResult RunsWithoutUserLeak(const std::function<bool()>& cycle, int cycles = kUserLeakCycles);

// For cycles that create windows (and destroy them again): the windows of
// this thread (top-level, message-only and all their descendants) are
// counted before and after.
::testing::AssertionResult RunsWithoutWindowLeak(const std::function<bool()>& cycle, int cycles = kWindowLeakCycles);

// The number of windows that belong to the calling thread, children included.
int CountThreadWindows();

// The same check under the name the slow cycles (icons, image lists, other
// windows' messages) were first written with.
inline ::testing::AssertionResult RunsWithoutGdiObjectGrowth(const std::function<bool()>& cycle, int cycles = 300)
{
    return RunsWithoutGdiLeak(cycle, cycles);
}

// Enough cycles for a leaked kernel handle to show.
const int kHandleLeakCycles = 100;

// For cycles that open kernel handles (registry keys, events, files). Where
// the system counts a process's handles (Windows) the counts before and
// after are compared. Wine does not count them, but gives every new handle
// the lowest free slot of the process's table: handles a cycle leaks take
// the slots from the lowest free one up, so a handle opened after the
// cycles has a higher value than one opened (and closed) before them.
::testing::AssertionResult RunsWithoutHandleLeak(const std::function<bool()>& cycle,
                                                 int cycles = kHandleLeakCycles);
