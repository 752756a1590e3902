// ZelkWindows: lists what the end-to-end tests need to see of a running
// Zelk.exe, and nothing else: of Zelk it only reads. A test uses it to tell
// the kit's popup menu from the system's menu window and to find where
// controls are. Its serving mode also reads and writes the registry values
// the tests look at and prepare, so that a script needs no "wine reg"
// process (a Wine start each) for every value.
//
//   ZelkWindows top
//     one line per top-level window of every Zelk.exe process, in Z order
//     (topmost first):
//       TOP <hwnd> <class> <visible> <enabled> <window l t r b> <client l t r b> <title>
//   ZelkWindows controls TITLE
//     one line per child window of Zelk's visible top-level window TITLE:
//       CTL <id> <class> <visible> <window l t r b> <text>
//   ZelkWindows metrics
//       METRICS <SM_CXFRAME> <SM_CYFRAME> <SM_CXICON> <SM_CYICON> <SM_CYMENUCHECK> <work l t r b>
//   ZelkWindows modules
//     one line per module (program and libraries) loaded in a Zelk process:
//       MOD <file name>
//   ZelkWindows serve
//     reads such requests ("top", "controls TITLE", "metrics", "modules") one a line
//     from standard input and answers each with its lines and a line "END",
//     until the input ends: a script keeps one helper running and asks it
//     quickly, without starting a program for every look. Registry requests
//     (KEY is a full path under HKCU\ or HKLM\, fields separated by tabs):
//       reg-get <KEY> <NAME>         VALUE <data> when the value exists (a
//                                    string as it is, a DWORD as 0x...)
//       reg-set <KEY> <NAME> <DATA>  stores a string value; OK when done
//       reg-delete <KEY>             deletes the key and all below it; OK
//                                    when it is gone (or was never there)
//       reg-exists <KEY>             KEY when the key exists
// Fields are separated by tabs; rectangles are in screen coordinates, their
// four numbers separated by spaces. Exit code 0, or 1 when no Zelk process
// (or no such window) exists, 2 on a usage error.
#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
std::vector<DWORD> ZelkProcessIds()
{
    std::vector<DWORD> ids;
    HANDLE hSnap = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (hSnap == INVALID_HANDLE_VALUE)
        return ids;
    PROCESSENTRY32 pe = {};
    pe.dwSize = sizeof(pe);
    for (BOOL bOk = ::Process32First(hSnap, &pe); bOk; bOk = ::Process32Next(hSnap, &pe))
    {
        if (::lstrcmpiA(pe.szExeFile, "Zelk.exe") == 0)
            ids.push_back(pe.th32ProcessID);
    }
    ::CloseHandle(hSnap);
    return ids;
}

bool IsZelkWindow(HWND hWnd, const std::vector<DWORD>& ids)
{
    DWORD dwPid = 0;
    ::GetWindowThreadProcessId(hWnd, &dwPid);
    for (DWORD id : ids)
        if (id == dwPid)
            return true;
    return false;
}

// The text with tabs and line breaks made spaces, so every record stays one line.
void PrintText(const char* psz)
{
    for (; *psz != '\0'; ++psz)
        std::putchar((*psz == '\t' || *psz == '\r' || *psz == '\n') ? ' ' : *psz);
    std::putchar('\n');
}

void PrintRect(const RECT& rc)
{
    std::printf("%ld %ld %ld %ld\t", rc.left, rc.top, rc.right, rc.bottom);
}

RECT ClientOnScreen(HWND hWnd)
{
    RECT rc = {};
    ::GetClientRect(hWnd, &rc);
    ::MapWindowPoints(hWnd, HWND_DESKTOP, (POINT*)&rc, 2);
    return rc;
}

int ListTop()
{
    const std::vector<DWORD> ids = ZelkProcessIds();
    if (ids.empty())
        return 1;
    for (HWND hWnd = ::GetTopWindow(NULL); hWnd != NULL; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT))
    {
        if (!IsZelkWindow(hWnd, ids))
            continue;
        char szClass[256] = {}, szTitle[256] = {};
        ::GetClassNameA(hWnd, szClass, (int)sizeof(szClass));
        ::GetWindowTextA(hWnd, szTitle, (int)sizeof(szTitle));
        RECT rc = {};
        ::GetWindowRect(hWnd, &rc);
        std::printf("TOP\t%p\t%s\t%d\t%d\t", (void*)hWnd, szClass, ::IsWindowVisible(hWnd) ? 1 : 0,
                    ::IsWindowEnabled(hWnd) ? 1 : 0);
        PrintRect(rc);
        PrintRect(ClientOnScreen(hWnd));
        PrintText(szTitle);
    }
    return 0;
}

int ListControls(const char* pszTitle)
{
    const std::vector<DWORD> ids = ZelkProcessIds();
    HWND hWndTop = NULL;
    for (HWND hWnd = ::GetTopWindow(NULL); hWnd != NULL && hWndTop == NULL; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT))
    {
        char szTitle[256] = {};
        ::GetWindowTextA(hWnd, szTitle, (int)sizeof(szTitle));
        if (IsZelkWindow(hWnd, ids) && ::IsWindowVisible(hWnd) && std::strcmp(szTitle, pszTitle) == 0)
            hWndTop = hWnd;
    }
    if (hWndTop == NULL)
        return 1;
    for (HWND hWnd = ::GetWindow(hWndTop, GW_CHILD); hWnd != NULL; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT))
    {
        char szClass[256] = {}, szText[256] = {};
        ::GetClassNameA(hWnd, szClass, (int)sizeof(szClass));
        ::GetWindowTextA(hWnd, szText, (int)sizeof(szText));
        RECT rc = {};
        ::GetWindowRect(hWnd, &rc);
        std::printf("CTL\t%d\t%s\t%d\t", ::GetDlgCtrlID(hWnd), szClass, ::IsWindowVisible(hWnd) ? 1 : 0);
        PrintRect(rc);
        PrintText(szText);
    }
    return 0;
}

int ListMetrics()
{
    RECT rcWork = {};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
    std::printf("METRICS\t%d\t%d\t%d\t%d\t%d\t", ::GetSystemMetrics(SM_CXFRAME), ::GetSystemMetrics(SM_CYFRAME),
                ::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON), ::GetSystemMetrics(SM_CYMENUCHECK));
    PrintRect(rcWork);
    std::putchar('\n');
    return 0;
}

// The root and the path below it of "HKCU\\..." or "HKLM\\..."; NULL when
// the path names neither.
HKEY SplitKey(const char* pszPath, const char** ppszSub)
{
    struct
    {
        const char* pszName;
        HKEY hRoot;
    } const roots[] = {{"HKCU\\", HKEY_CURRENT_USER}, {"HKLM\\", HKEY_LOCAL_MACHINE}};
    for (const auto& r : roots)
    {
        const size_t n = std::strlen(r.pszName);
        if (std::strncmp(pszPath, r.pszName, n) == 0 && pszPath[n] != '\0')
        {
            *ppszSub = pszPath + n;
            return r.hRoot;
        }
    }
    return NULL;
}

// Splits a request's tab-separated fields in place.
std::vector<char*> Fields(char* psz)
{
    std::vector<char*> fields;
    fields.push_back(psz);
    for (char* p = std::strchr(psz, '\t'); p != NULL; p = std::strchr(p + 1, '\t'))
    {
        *p = '\0';
        fields.push_back(p + 1);
    }
    return fields;
}

void RegGet(const char* pszKey, const char* pszName)
{
    const char* pszSub = NULL;
    HKEY hRoot = SplitKey(pszKey, &pszSub), hKey = NULL;
    if (hRoot == NULL || ::RegOpenKeyExA(hRoot, pszSub, 0, KEY_QUERY_VALUE, &hKey) != ERROR_SUCCESS)
        return;
    DWORD dwType = 0, cb = 0;
    std::vector<BYTE> data;
    if (::RegQueryValueExA(hKey, pszName, NULL, &dwType, NULL, &cb) == ERROR_SUCCESS)
    {
        data.resize(cb + 2);
        if (::RegQueryValueExA(hKey, pszName, NULL, &dwType, data.data(), &cb) != ERROR_SUCCESS)
            dwType = REG_NONE;
    }
    else
        dwType = REG_NONE;
    ::RegCloseKey(hKey);
    if (dwType == REG_SZ || dwType == REG_EXPAND_SZ)
    {
        data[cb] = data[cb + 1] = 0; // a stored string need not end in a zero
        std::printf("VALUE\t");
        PrintText((const char*)data.data());
    }
    else if (dwType == REG_DWORD && cb == sizeof(DWORD))
    {
        DWORD dw = 0;
        std::memcpy(&dw, data.data(), sizeof(dw));
        std::printf("VALUE\t0x%lx\n", (unsigned long)dw);
    }
}

void RegSet(const char* pszKey, const char* pszName, const char* pszData)
{
    const char* pszSub = NULL;
    HKEY hRoot = SplitKey(pszKey, &pszSub), hKey = NULL;
    if (hRoot == NULL || ::RegCreateKeyExA(hRoot, pszSub, 0, NULL, 0, KEY_SET_VALUE, NULL, &hKey, NULL) != ERROR_SUCCESS)
        return;
    const LONG lResult =
        ::RegSetValueExA(hKey, pszName, 0, REG_SZ, (const BYTE*)pszData, (DWORD)std::strlen(pszData) + 1);
    ::RegCloseKey(hKey);
    if (lResult == ERROR_SUCCESS)
        std::printf("OK\n");
}

void RegDelete(const char* pszKey)
{
    const char* pszSub = NULL;
    HKEY hRoot = SplitKey(pszKey, &pszSub);
    if (hRoot == NULL)
        return;
    const LONG lResult = ::RegDeleteTreeA(hRoot, pszSub);
    if (lResult == ERROR_SUCCESS || lResult == ERROR_FILE_NOT_FOUND)
        std::printf("OK\n");
}

void RegExists(const char* pszKey)
{
    const char* pszSub = NULL;
    HKEY hRoot = SplitKey(pszKey, &pszSub), hKey = NULL;
    if (hRoot != NULL && ::RegOpenKeyExA(hRoot, pszSub, 0, KEY_READ, &hKey) == ERROR_SUCCESS)
    {
        ::RegCloseKey(hKey);
        std::printf("KEY\n");
    }
}

int ListModules()
{
    const std::vector<DWORD> ids = ZelkProcessIds();
    for (DWORD id : ids)
    {
        HANDLE hSnap = ::CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, id);
        if (hSnap == INVALID_HANDLE_VALUE)
            continue;
        MODULEENTRY32 me = {};
        me.dwSize = sizeof(me);
        for (BOOL bOk = ::Module32First(hSnap, &me); bOk; bOk = ::Module32Next(hSnap, &me))
        {
            std::printf("MOD\t");
            PrintText(me.szModule);
            std::printf("\n");
        }
        ::CloseHandle(hSnap);
    }
    return ids.empty() ? 1 : 0;
}

int Serve()
{
    char szLine[2048];
    while (std::fgets(szLine, (int)sizeof(szLine), stdin) != NULL)
    {
        szLine[std::strcspn(szLine, "\r\n")] = '\0';
        if (std::strcmp(szLine, "top") == 0)
            ListTop();
        else if (std::strncmp(szLine, "controls ", 9) == 0)
            ListControls(szLine + 9);
        else if (std::strcmp(szLine, "metrics") == 0)
            ListMetrics();
        else if (std::strcmp(szLine, "modules") == 0)
            ListModules();
        else if (std::strncmp(szLine, "reg-", 4) == 0)
        {
            const std::vector<char*> f = Fields(szLine);
            if (f.size() == 3 && std::strcmp(f[0], "reg-get") == 0)
                RegGet(f[1], f[2]);
            else if (f.size() == 4 && std::strcmp(f[0], "reg-set") == 0)
                RegSet(f[1], f[2], f[3]);
            else if (f.size() == 2 && std::strcmp(f[0], "reg-delete") == 0)
                RegDelete(f[1]);
            else if (f.size() == 2 && std::strcmp(f[0], "reg-exists") == 0)
                RegExists(f[1]);
        }
        std::printf("END\n");
        std::fflush(stdout);
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    int nResult = 2;
    if (argc == 2 && std::strcmp(argv[1], "serve") == 0)
        return Serve();
    if (argc == 2 && std::strcmp(argv[1], "top") == 0)
        nResult = ListTop();
    else if (argc == 3 && std::strcmp(argv[1], "controls") == 0)
        nResult = ListControls(argv[2]);
    else if (argc == 2 && std::strcmp(argv[1], "metrics") == 0)
        nResult = ListMetrics();
    else if (argc == 2 && std::strcmp(argv[1], "modules") == 0)
        nResult = ListModules();
    std::fflush(stdout);
    return nResult;
}
