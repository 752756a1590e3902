// Leak checks for GDI objects, USER objects (menus, ...) and windows.
//
// GetGuiResources answers 0 under Wine, so the GDI and USER checks rely on
// the fixed size of the process's handle tables instead: under Wine 8 a
// process gets at most about 65,480 GDI objects and 32,720 USER objects
// (windows and menus share that table); on Windows the default quotas are
// 10,000 of each. A cycle that leaks even one object therefore makes
// creation fail within a known number of cycles, and the checks require
// every cycle to succeed for more cycles than the table holds. Where the
// system does count the objects (Windows), the counts before and after are
// compared as well.
//
// Each cycle creates and frees what it tests and answers whether all of its
// creations succeeded. Temporary framework wrappers are freed after each
// cycle (AfxDeleteTempObjects), as the framework does at idle time.
//
// A failed check usually leaves the table exhausted, so later tests in the
// same process fail too: fix the first failure first.
#pragma once
#include <gtest/gtest.h>
#include <functional>

// More cycles than the GDI table of a Wine process holds.
const int kGdiLeakCycles = 70000;
// More cycles than the USER table of a Wine process holds.
const int kUserLeakCycles = 35000;
// Enough cycles for a window leak to show in the window count.
const int kWindowLeakCycles = 200;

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
