// Cases whose failure may be a crash run in a child process: this test
// program started again with only the given tests, so that a crash fails one
// test instead of ending the whole program.
#pragma once
#include <windows.h>

// Runs this test program again with --gtest_also_run_disabled_tests and the
// given filter (the child's cases are usually disabled tests, so that the
// parent's own run skips them) and returns its exit code: 0 when its tests
// passed, 1 when one failed, an exception code when it crashed, 99 when it
// did not end within dwLimitMs (it is then ended), 97 or 98 when it could not
// be started. The child's report goes to the same console.
DWORD RunChildTests(const char* pszFilter, DWORD dwLimitMs = 60000);
