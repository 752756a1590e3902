/*
 * Starts this test program again as a child process with a gtest filter, waits for it, and turns
 * each way it ends into one exit code.
 */
#include "ChildProcess.h"

#include <string>
#include <vector>

DWORD RunChildTests(const char* pszFilter, DWORD dwLimitMs)
{
    char szModule[MAX_PATH] = {0};
    if (::GetModuleFileNameA(NULL, szModule, MAX_PATH) == 0)
        return 98;
    std::string strCommand =
        std::string("\"") + szModule + "\" --gtest_also_run_disabled_tests --gtest_filter=" + pszFilter;
    // CreateProcessA may write into its command line, so it gets a writable, null-terminated copy.
    std::vector<char> command(strCommand.begin(), strCommand.end());
    command.push_back('\0');
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    if (!::CreateProcessA(NULL, command.data(), NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi))
        return 97;
    DWORD dwExitCode = 12345;
    // On a timeout the child is terminated and given up to 5 seconds to end, and 99 is reported.
    if (::WaitForSingleObject(pi.hProcess, dwLimitMs) != WAIT_OBJECT_0)
    {
        ::TerminateProcess(pi.hProcess, 99);
        ::WaitForSingleObject(pi.hProcess, 5000);
        dwExitCode = 99;
    }
    else
        ::GetExitCodeProcess(pi.hProcess, &dwExitCode);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return dwExitCode;
}
