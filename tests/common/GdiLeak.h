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
#include "HandleCount.h"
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

// For slow cycles (those that go through the window server: icons, image
// lists, other windows' messages), where filling the table would take too
// long: the live GDI objects of the process are counted before and after
// (GetGuiResources where the system counts them; under Wine the live
// entries of the process's GDI handle table, whose handles keep their table
// index in the low word). A few warm-up cycles go first, so that what the
// code makes once and keeps is no leak; more than a few objects more after
// the cycles is a leak.
::testing::AssertionResult RunsWithoutGdiObjectGrowth(const std::function<bool()>& cycle, int cycles = 300);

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
