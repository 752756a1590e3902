// acc_inspect: reads windows the way a screen reader does, through MSAA from
// another process.
//
//   acc_inspect tree   [filters] [--deep 1]      the accessible tree of each window
//                                                (--deep: of its child windows too)
//   acc_inspect do     [filters] --name TEXT     the default action of the child named TEXT
//                                                (--deep 1: in the child windows too)
//   acc_inspect events [--pid P] --seconds S     WinEvents (out of context) for S seconds
//
// Filters pick visible top-level windows: --title T, --class C, --pid P and
// --role R (the role of the window's client object, as printed: menupopup,
// dialog, ...). A child line reads
//   <id> <role> "<name>" [states] @left,top,width,height key="…" action="…" desc="…"
// with the parts that are empty left out.
#include <windows.h>
#include <oleacc.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Holds both the window filters and each command's options; fields a command does not use are
// ignored, and the defaults apply when an option is not given.
struct FILTER_t
{
    std::string m_sTitle, m_sClass, m_sRole, m_sName;
    bool m_bDeep = false;
    DWORD m_dwPid = 0;
    // Records whether --pid was given, so the pid filter and the hook's process argument apply
    // only then, whatever value m_dwPid holds.
    bool m_bPid = false;
    // Used only by the events command as the listening time.
    double m_dSeconds = 5;
};

// Converts in two passes: the first measures, and with length -1 the count includes the
// terminating null, so the string gets n - 1 characters. The second writes all n bytes, the null
// landing on the string's own terminator. For example, L"ab" gives n = 3 and a 2-character result;
// a NULL, empty or unconvertible BSTR gives an empty string.
std::string stat_Utf8(BSTR bstr)
{
    if (bstr == NULL)
        return std::string();
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, bstr, -1, NULL, 0, NULL, NULL);
    std::string s(n > 0 ? n - 1 : 0, '\0');
    if (n > 1)
        ::WideCharToMultiByte(CP_UTF8, 0, bstr, -1, &s[0], n, NULL, NULL);
    return s;
}

// Names the roles this tool prints. Any other role, including the -1 that stat_Role returns on
// failure, prints as "role<n>", so a --role filter can also match text such as role-1.
const char* stat_RoleName(long nRole)
{
    switch (nRole)
    {
    case ROLE_SYSTEM_TITLEBAR: return "titlebar";
    case ROLE_SYSTEM_MENUBAR: return "menubar";
    case ROLE_SYSTEM_SCROLLBAR: return "scrollbar";
    case ROLE_SYSTEM_GRIP: return "grip";
    case ROLE_SYSTEM_WINDOW: return "window";
    case ROLE_SYSTEM_CLIENT: return "client";
    case ROLE_SYSTEM_MENUPOPUP: return "menupopup";
    case ROLE_SYSTEM_MENUITEM: return "menuitem";
    case ROLE_SYSTEM_TOOLTIP: return "tooltip";
    case ROLE_SYSTEM_DIALOG: return "dialog";
    case ROLE_SYSTEM_SEPARATOR: return "separator";
    case ROLE_SYSTEM_STATICTEXT: return "statictext";
    case ROLE_SYSTEM_PUSHBUTTON: return "pushbutton";
    case ROLE_SYSTEM_CHECKBUTTON: return "checkbutton";
    case ROLE_SYSTEM_RADIOBUTTON: return "radiobutton";
    case ROLE_SYSTEM_PAGETAB: return "pagetab";
    case ROLE_SYSTEM_PAGETABLIST: return "pagetablist";
    case ROLE_SYSTEM_PROPERTYPAGE: return "propertypage";
    case ROLE_SYSTEM_BUTTONMENU: return "buttonmenu";
    case ROLE_SYSTEM_BUTTONDROPDOWN: return "buttondropdown";
    case ROLE_SYSTEM_SPLITBUTTON: return "splitbutton";
    case ROLE_SYSTEM_TEXT: return "text";
    case ROLE_SYSTEM_GROUPING: return "grouping";
    case ROLE_SYSTEM_LIST: return "list";
    case ROLE_SYSTEM_LISTITEM: return "listitem";
    case ROLE_SYSTEM_COMBOBOX: return "combobox";
    default: break;
    }
    // The buffer is static so the returned pointer outlives the call. The next unknown role
    // overwrites it, so callers use the text at once.
    static char sz[32];
    std::snprintf(sz, sizeof(sz), "role%ld", nRole);
    return sz;
}

// Lists the set bits that appear in the table, in table order, comma-separated inside brackets.
// FOCUSED|FOCUSABLE gives "[focused,focusable]"; bits not in the table are dropped, and no known
// bit gives "[]".
std::string stat_States(DWORD dwState)
{
    static const struct { DWORD m_dw; const char* m_psz; } kStates[] = {
        {STATE_SYSTEM_UNAVAILABLE, "unavailable"}, {STATE_SYSTEM_SELECTED, "selected"},
        {STATE_SYSTEM_FOCUSED, "focused"}, {STATE_SYSTEM_PRESSED, "pressed"},
        {STATE_SYSTEM_CHECKED, "checked"}, {STATE_SYSTEM_MIXED, "mixed"},
        {STATE_SYSTEM_READONLY, "readonly"}, {STATE_SYSTEM_HOTTRACKED, "hottracked"},
        {STATE_SYSTEM_DEFAULT, "default"}, {STATE_SYSTEM_EXPANDED, "expanded"},
        {STATE_SYSTEM_COLLAPSED, "collapsed"}, {STATE_SYSTEM_BUSY, "busy"},
        {STATE_SYSTEM_INVISIBLE, "invisible"}, {STATE_SYSTEM_OFFSCREEN, "offscreen"},
        {STATE_SYSTEM_SIZEABLE, "sizeable"}, {STATE_SYSTEM_MOVEABLE, "moveable"},
        {STATE_SYSTEM_FOCUSABLE, "focusable"}, {STATE_SYSTEM_SELECTABLE, "selectable"},
        {STATE_SYSTEM_LINKED, "linked"}, {STATE_SYSTEM_PROTECTED, "protected"},
        {STATE_SYSTEM_HASPOPUP, "haspopup"},
    };
    std::string s;
    for (const auto& st : kStates)
        if ((dwState & st.m_dw) != 0)
            s += (s.empty() ? "" : ",") + std::string(st.m_psz);
    return "[" + s + "]";
}

// Builds the VT_I4 VARIANT that MSAA uses to name child n, where 0 (CHILDID_SELF) is the object
// itself. It owns nothing, so callers never clear it.
VARIANT stat_Child(long n)
{
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = n;
    return v;
}

// Takes an IAccessible getter as a member pointer, so one helper reads the name, shortcut, default
// action and description. A failed call or a NULL BSTR yields an empty string. The BSTR is freed
// in every case and stays NULL unless the call set it.
std::string stat_GetString(IAccessible* pAcc, long n, HRESULT (STDMETHODCALLTYPE IAccessible::*pfn)(VARIANT, BSTR*))
{
    BSTR bstr = NULL;
    std::string s;
    if (SUCCEEDED((pAcc->*pfn)(stat_Child(n), &bstr)))
        s = stat_Utf8(bstr);
    ::SysFreeString(bstr);
    return s;
}

std::string stat_Name(IAccessible* pAcc, long n)
{
    return stat_GetString(pAcc, n, &IAccessible::get_accName);
}

// Returns -1 when the call fails or the role is not a VT_I4 (for example a string role); the
// VARIANT is cleared either way because it may own a string.
long stat_Role(IAccessible* pAcc, long n)
{
    VARIANT v;
    ::VariantInit(&v);
    const long nRole = SUCCEEDED(pAcc->get_accRole(stat_Child(n), &v)) && v.vt == VT_I4 ? v.lVal : -1;
    ::VariantClear(&v);
    return nRole;
}

// A failed call or a non-integer state reads as 0, which prints as "[]".
DWORD stat_State(IAccessible* pAcc, long n)
{
    VARIANT v;
    ::VariantInit(&v);
    const DWORD dw = SUCCEEDED(pAcc->get_accState(stat_Child(n), &v)) && v.vt == VT_I4 ? (DWORD)v.lVal : 0;
    ::VariantClear(&v);
    return dw;
}

// One line about child n (0: the object itself).
std::string stat_Describe(IAccessible* pAcc, long n)
{
    // 64 bytes hold " @" and four longs with their commas.
    char sz[64];
    std::string s = std::to_string(n) + " " + stat_RoleName(stat_Role(pAcc, n)) + " \"" + stat_Name(pAcc, n) +
                    "\" " + stat_States(stat_State(pAcc, n));
    long x = 0, y = 0, cx = 0, cy = 0;
    // Compares against S_OK rather than SUCCEEDED, so an object that answers S_FALSE (no location)
    // gets no @ part.
    if (pAcc->accLocation(&x, &y, &cx, &cy, stat_Child(n)) == S_OK)
    {
        std::snprintf(sz, sizeof(sz), " @%ld,%ld,%ld,%ld", x, y, cx, cy);
        s += sz;
    }
    const std::string sKey = stat_GetString(pAcc, n, &IAccessible::get_accKeyboardShortcut);
    const std::string sAction = stat_GetString(pAcc, n, &IAccessible::get_accDefaultAction);
    const std::string sDesc = stat_GetString(pAcc, n, &IAccessible::get_accDescription);
    // Only the key, action and description parts are left out when empty; role, name and states
    // always print.
    if (!sKey.empty())
        s += " key=\"" + sKey + "\"";
    if (!sAction.empty())
        s += " action=\"" + sAction + "\"";
    if (!sDesc.empty())
        s += " desc=\"" + sDesc + "\"";
    return s;
}

// Prints the object at an indent of 2 * nDepth, then one line or one subtree per child. The depth
// cap of 16 stops a cyclic or very deep tree from recursing without end.
void stat_PrintTree(IAccessible* pAcc, int nDepth)
{
    if (nDepth > 16)
        return;
    const std::string sIndent(2 * nDepth, ' ');
    std::printf("%s%s\n", sIndent.c_str(), stat_Describe(pAcc, CHILDID_SELF).c_str());
    long nCount = 0;
    if (FAILED(pAcc->get_accChildCount(&nCount)))
        return;
    // Caps the walk at 4095 children even when the object reports more.
    for (long n = 1; n <= nCount && n < 4096; ++n)
    {
        IDispatch* pDisp = NULL;
        IAccessible* pChild = NULL;
        HWND hWndChild = NULL;
        // S_OK with an object means a full child with its own IAccessible. Anything else (S_FALSE
        // for a simple element, or a failure) is described through the parent with id n in the
        // else branch.
        if (pAcc->get_accChild(stat_Child(n), &pDisp) == S_OK && pDisp != NULL &&
            SUCCEEDED(pDisp->QueryInterface(IID_IAccessible, (void**)&pChild)))
        {
            // A child window's object: named by its window (--deep reads
            // its content), else its own tree.
            HWND hWndSelf = NULL;
            ::WindowFromAccessibleObject(pAcc, &hWndSelf);
            // A child whose window differs from this object's window belongs to a child window. It
            // gets only a header line here; its content is printed by stat_PrintChildWindows under
            // --deep. A child in the same window, or with no window, is walked as a subtree.
            if (SUCCEEDED(::WindowFromAccessibleObject(pChild, &hWndChild)) && hWndChild != NULL &&
                hWndChild != hWndSelf)
            {
                char szClass[256];
                ::GetClassNameA(hWndChild, szClass, sizeof(szClass));
                std::printf("%s  %ld window %p class=\"%s\"\n", sIndent.c_str(), n, (void*)hWndChild, szClass);
            }
            else
                stat_PrintTree(pChild, nDepth + 1);
        }
        else
            std::printf("%s  %s\n", sIndent.c_str(), stat_Describe(pAcc, n).c_str());
        // Both pointers are released whichever branch ran; pDisp can be non-NULL even when
        // QueryInterface failed.
        if (pChild != NULL)
            pChild->Release();
        if (pDisp != NULL)
            pDisp->Release();
    }
}

// Returns an owned reference that the caller must Release, or NULL when the window has no client
// object.
IAccessible* stat_ClientObject(HWND hWnd)
{
    IAccessible* pAcc = NULL;
    if (FAILED(::AccessibleObjectFromWindow(hWnd, (DWORD)OBJID_CLIENT, IID_IAccessible, (void**)&pAcc)))
        return NULL;
    return pAcc;
}

// Snapshots the top-level windows first, then drops hidden ones and applies the filters. The
// cross-process role query runs only for windows that passed the others. An empty filter string
// matches every window, and titles compare whole and case-sensitive, truncated to 511 characters.
std::vector<HWND> stat_FindWindows(const FILTER_t& f)
{
    std::vector<HWND> all, found;
    ::EnumWindows([](HWND h, LPARAM l) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
        return TRUE;
    }, (LPARAM)&all);
    for (HWND h : all)
    {
        if (!::IsWindowVisible(h))
            continue;
        char sz[512];
        ::GetWindowTextA(h, sz, sizeof(sz));
        if (!f.m_sTitle.empty() && f.m_sTitle != sz)
            continue;
        ::GetClassNameA(h, sz, sizeof(sz));
        if (!f.m_sClass.empty() && f.m_sClass != sz)
            continue;
        DWORD dwPid = 0;
        ::GetWindowThreadProcessId(h, &dwPid);
        if (f.m_bPid && dwPid != f.m_dwPid)
            continue;
        if (!f.m_sRole.empty())
        {
            IAccessible* pAcc = stat_ClientObject(h);
            // Compares against the printed role name, so the filter uses the same spelling as the
            // tree output.
            const bool bMatch = pAcc != NULL && f.m_sRole == stat_RoleName(stat_Role(pAcc, CHILDID_SELF));
            if (pAcc != NULL)
                pAcc->Release();
            if (!bMatch)
                continue;
        }
        found.push_back(h);
    }
    return found;
}

// The client trees of the child windows of hWnd, depth first.
void stat_PrintChildWindows(HWND hWnd, int nDepth)
{
    if (nDepth > 16)
        return;
    // Walks the direct children in z-order, hidden ones included and marked so. Each child's
    // client tree and its own children are both printed one level deeper, under the same depth cap
    // of 16.
    for (HWND h = ::GetWindow(hWnd, GW_CHILD); h != NULL; h = ::GetWindow(h, GW_HWNDNEXT))
    {
        char szClass[256], szTitle[256];
        ::GetClassNameA(h, szClass, sizeof(szClass));
        ::GetWindowTextA(h, szTitle, sizeof(szTitle));
        const std::string sIndent(2 * nDepth, ' ');
        std::printf("%schild window %p class=\"%s\" title=\"%s\"%s\n", sIndent.c_str(), (void*)h, szClass, szTitle,
                    ::IsWindowVisible(h) ? "" : " (hidden)");
        if (IAccessible* pAcc = stat_ClientObject(h))
        {
            stat_PrintTree(pAcc, nDepth + 1);
            pAcc->Release();
        }
        stat_PrintChildWindows(h, nDepth + 1);
    }
}

// Prints each matching window's header and client tree, then with --deep its child windows.
int stat_Tree(const FILTER_t& f)
{
    const std::vector<HWND> wnds = stat_FindWindows(f);
    for (HWND h : wnds)
    {
        char szTitle[512], szClass[256];
        ::GetWindowTextA(h, szTitle, sizeof(szTitle));
        ::GetClassNameA(h, szClass, sizeof(szClass));
        std::printf("window %p title=\"%s\" class=\"%s\"\n", (void*)h, szTitle, szClass);
        IAccessible* pAcc = stat_ClientObject(h);
        if (pAcc == NULL)
        {
            std::printf("  (no accessible object)\n");
            continue;
        }
        stat_PrintTree(pAcc, 1);
        pAcc->Release();
        if (f.m_bDeep)
            stat_PrintChildWindows(h, 1);
    }
    // Exits 1 only when no window matched; windows without an accessible object still count as
    // found.
    return wnds.empty() ? 1 : 0;
}

// The default action of the first child named as asked, in hWnd's client
// object; 0 when done, 1 when the action failed, -1 when no child is named so.
int stat_DoIn(HWND hWnd, const std::string& sName)
{
    // Only direct children of the client object are searched, not deeper descendants.
    IAccessible* pAcc = stat_ClientObject(hWnd);
    if (pAcc == NULL)
        return -1;
    long nCount = 0;
    // When the count cannot be read, nCount stays 0 and the result is -1.
    pAcc->get_accChildCount(&nCount);
    int nResult = -1;
    // The loop stops at the first child whose name matches exactly, because nResult becomes 0 or
    // 1.
    for (long n = 1; n <= nCount && nResult < 0; ++n)
        if (stat_Name(pAcc, n) == sName)
        {
            const HRESULT hr = pAcc->accDoDefaultAction(stat_Child(n));
            std::printf("do %ld \"%s\": 0x%08lx\n", n, sName.c_str(), (unsigned long)hr);
            nResult = SUCCEEDED(hr) ? 0 : 1;
        }
    pAcc->Release();
    return nResult;
}

// For each matching window, searches the window itself and, with --deep, all its descendant
// windows, since EnumChildWindows recurses. The first window holding a child with that name ends
// the search with that child's result.
int stat_Do(const FILTER_t& f)
{
    for (HWND h : stat_FindWindows(f))
    {
        std::vector<HWND> wnds = {h};
        if (f.m_bDeep)
            ::EnumChildWindows(h, [](HWND hChild, LPARAM l) -> BOOL {
                reinterpret_cast<std::vector<HWND>*>(l)->push_back(hChild);
                return TRUE;
            }, (LPARAM)&wnds);
        for (HWND hWnd : wnds)
        {
            const int nResult = stat_DoIn(hWnd, f.m_sName);
            if (nResult >= 0)
                return nResult;
        }
    }
    std::printf("no child named \"%s\"\n", f.m_sName.c_str());
    return 1;
}

// Returns NULL for events not listed; stat_OnEvent uses this as its filter, so stat_PrintEvent
// only ever sees named events.
const char* stat_EventName(DWORD dwEvent)
{
    switch (dwEvent)
    {
    case EVENT_SYSTEM_MENUSTART: return "menustart";
    case EVENT_SYSTEM_MENUEND: return "menuend";
    case EVENT_SYSTEM_MENUPOPUPSTART: return "menupopupstart";
    case EVENT_SYSTEM_MENUPOPUPEND: return "menupopupend";
    case EVENT_OBJECT_FOCUS: return "focus";
    case EVENT_OBJECT_SELECTION: return "selection";
    case EVENT_OBJECT_STATECHANGE: return "statechange";
    case EVENT_OBJECT_REORDER: return "reorder";
    case EVENT_OBJECT_NAMECHANGE: return "namechange";
    case EVENT_OBJECT_SHOW: return "show";
    case EVENT_OBJECT_HIDE: return "hide";
    case EVENT_OBJECT_CREATE: return "create";
    case EVENT_OBJECT_DESTROY: return "destroy";
    case EVENT_OBJECT_LOCATIONCHANGE: return "locationchange";
    case EVENT_SYSTEM_FOREGROUND: return "foreground";
    default: return NULL;
    }
}

// The hook arguments kept until the message loop prints them.
struct EVENT_t
{
    DWORD m_dwEvent;
    HWND m_hWnd;
    LONG m_idObject;
    LONG m_idChild;
};
// Appended to by stat_OnEvent and drained by stat_Events. Out-of-context hooks run on the hooking
// thread while it dispatches messages, so both happen on one thread.
std::vector<EVENT_t> g_events;

// Events are only recorded here: reading the object makes calls into the
// other process, during which further events arrive, so they are printed
// in order from the loop.
void CALLBACK stat_OnEvent(HWINEVENTHOOK, DWORD dwEvent, HWND hWnd, LONG idObject, LONG idChild, DWORD, DWORD)
{
    // Only the client objects' events, and not the stream of moves.
    if (stat_EventName(dwEvent) == NULL || idObject != OBJID_CLIENT || dwEvent == EVENT_OBJECT_LOCATIONCHANGE)
        return;
    g_events.push_back({dwEvent, hWnd, idObject, idChild});
}

// Skips the object lookup for menu ends and destroys, whose objects may already be gone; for those
// the line carries only the event, window and child id.
void stat_PrintEvent(const EVENT_t& e)
{
    std::string s = std::string("event ") + stat_EventName(e.m_dwEvent);
    char sz[64];
    std::snprintf(sz, sizeof(sz), " hwnd=%p child=%ld", (void*)e.m_hWnd, (long)e.m_idChild);
    s += sz;
    IAccessible* pAcc = NULL;
    VARIANT vChild;
    ::VariantInit(&vChild);
    if (e.m_dwEvent != EVENT_SYSTEM_MENUEND && e.m_dwEvent != EVENT_SYSTEM_MENUPOPUPEND &&
        e.m_dwEvent != EVENT_OBJECT_DESTROY &&
        SUCCEEDED(::AccessibleObjectFromEvent(e.m_hWnd, e.m_idObject, e.m_idChild, &pAcc, &vChild)) && pAcc != NULL)
    {
        // When AccessibleObjectFromEvent returns the child's own object, vChild is CHILDID_SELF
        // (0), so the object describes itself.
        const long n = vChild.vt == VT_I4 ? vChild.lVal : 0;
        s += " : " + stat_Describe(pAcc, n);
        pAcc->Release();
    }
    ::VariantClear(&vChild);
    std::printf("%s\n", s.c_str());
    // Flushes each line so a reader on a pipe sees events as they are printed.
    std::fflush(stdout);
}

int stat_Events(const FILTER_t& f)
{
    // An out-of-context hook delivers callbacks through this thread's message queue, which is why
    // the loop below pumps messages. A process id of 0 hooks every process, and this tool's own
    // events are skipped.
    const HWINEVENTHOOK hHook = ::SetWinEventHook(EVENT_MIN, EVENT_MAX, NULL, stat_OnEvent, f.m_bPid ? f.m_dwPid : 0,
                                                  0, WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
    if (hHook == NULL)
    {
        std::fprintf(stderr, "acc_inspect: SetWinEventHook failed\n");
        return 1;
    }
    std::printf("listening\n");
    std::fflush(stdout);
    // For example, 5 seconds gives an end 5000 ticks ahead.
    const DWORD dwEnd = ::GetTickCount() + (DWORD)(f.m_dSeconds * 1000);
    // The signed difference stays correct when GetTickCount wraps around.
    while ((LONG)(dwEnd - ::GetTickCount()) > 0)
    {
        ::MsgWaitForMultipleObjects(0, NULL, FALSE, 50, QS_ALLINPUT);
        MSG msg;
        while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        // Taken one at a time: printing one lets more arrive.
        static bool s_bPrinting = false;
        if (!s_bPrinting)
        {
            s_bPrinting = true;
            // The index loop re-reads size() each pass, so events appended while earlier ones are
            // printed are printed in the same pass, before the clear.
            for (size_t i = 0; i < g_events.size(); ++i)
            {
                // A copy, because a push_back during printing can reallocate the vector and
                // invalidate a reference.
                const EVENT_t e = g_events[i]; // a copy: more may arrive meanwhile
                stat_PrintEvent(e);
            }
            // Clearing only after the loop keeps the events that arrived while printing until they
            // are printed.
            g_events.clear();
            s_bPrinting = false;
        }
    }
    ::UnhookWinEvent(hHook);
    return 0;
}

// Exit code 2 marks a usage error, apart from the 0 and 1 the commands return.
int stat_Usage()
{
    std::fprintf(stderr, "usage: acc_inspect tree|do|events [--title T] [--class C] [--pid P] [--role R]"
                         " [--name TEXT] [--seconds S] [--deep 1]\n");
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    // Every option takes a value. An option without one, an unknown option, an unknown command, or
    // "do" without --name all end in the usage text.
    if (argc < 2)
        return stat_Usage();
    const std::string sCmd = argv[1];
    FILTER_t f;
    for (int i = 2; i < argc; ++i)
    {
        const std::string sOpt = argv[i];
        if (i + 1 >= argc)
            return stat_Usage();
        const char* pszValue = argv[++i];
        if (sOpt == "--title")
            f.m_sTitle = pszValue;
        else if (sOpt == "--class")
            f.m_sClass = pszValue;
        else if (sOpt == "--role")
            f.m_sRole = pszValue;
        else if (sOpt == "--name")
            f.m_sName = pszValue;
        else if (sOpt == "--pid")
        {
            // Base 0 accepts decimal, 0x-prefixed hex and 0-prefixed octal.
            f.m_dwPid = (DWORD)std::strtoul(pszValue, NULL, 0);
            f.m_bPid = true;
        }
        else if (sOpt == "--deep")
            f.m_bDeep = std::atoi(pszValue) != 0;
        else if (sOpt == "--seconds")
            f.m_dSeconds = std::atof(pszValue);
        else
            return stat_Usage();
    }
    ::CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
    int nResult;
    if (sCmd == "tree")
        nResult = stat_Tree(f);
    else if (sCmd == "do" && !f.m_sName.empty())
        nResult = stat_Do(f);
    else if (sCmd == "events")
        nResult = stat_Events(f);
    else
        nResult = stat_Usage();
    // Flushes before COM is shut down and the process exits, so no buffered output is lost.
    std::fflush(stdout);
    ::CoUninitialize();
    return nResult;
}
