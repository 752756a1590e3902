// The application's tests run with Zelk's own application object (theApp of
// ZelkApp.cpp), so start-up is tested as the program runs it. Its profile
// lies below HKEY_CURRENT_USER\Software\Zelk, which is removed before and
// after the run.
#include <gtest/gtest.h>
#include <windows.h>

#include "ZelkApp.h"

int main(int argc, char** argv)
{
    AfxWinInit(::GetModuleHandleA(NULL), NULL, ::GetCommandLineA(), SW_SHOWNORMAL);
    ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Zelk");
    ::testing::InitGoogleTest(&argc, argv);
    const int nResult = RUN_ALL_TESTS();
    ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Zelk");
    return nResult;
}
