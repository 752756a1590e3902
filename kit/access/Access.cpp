/*
 * Keeps one IAccessible object per kit window in a map keyed by window handle, made on the first
 * WM_GETOBJECT through the caller's provider factory and dropped by Disconnect, which also
 * releases the map's reference. Default actions that clients request are queued as a window handle
 * and child id. A thread timer runs them later and looks each object up again, so a window
 * destroyed in between is skipped. The COM libraries and the apartment are set up before the first
 * object is handed out.
 */
#include "access/Access.h"
#include "access/AccessApi.h"
#include "access/Accessible.h"
#include "resources/ResourceManager.h"
#include <map>
#include <vector>

namespace
{
// The object of every window that answered WM_GETOBJECT (one reference
// held here until the window goes). The kit's windows live on one thread.
std::map<HWND, CExtAccessible*>& stat_Objects()
{
    static std::map<HWND, CExtAccessible*> map;
    return map;
}

struct PENDING_ACTION_t
{
    HWND m_hWnd;
    long m_nChild;
};
std::vector<PENDING_ACTION_t>& stat_PendingActions()
{
    static std::vector<PENDING_ACTION_t> list;
    return list;
}
UINT_PTR g_nActionTimer = 0;

void CALLBACK stat_OnActionTimer(HWND, UINT, UINT_PTR nID, DWORD)
{
    ::KillTimer(NULL, nID);
    // Clearing the id lets the next QueueDefaultAction set a fresh timer; the KillTimer above
    // makes each timer fire once.
    if (nID == g_nActionTimer)
        g_nActionTimer = 0;
    // Taken out first: an action may queue another or run a nested loop.
    std::vector<PENDING_ACTION_t> list;
    list.swap(stat_PendingActions());
    for (const PENDING_ACTION_t& action : list)
    {
        std::map<HWND, CExtAccessible*>& map = stat_Objects();
        auto it = map.find(action.m_hWnd);
        // The lookup is by handle, not by pointer: a window disconnected after queueing has no
        // entry, and its action is dropped.
        if (it == map.end() || !::IsWindow(action.m_hWnd))
            continue;
        CExtAccessible* pObj = it->second;
        // The extra reference keeps the object alive if the action destroys the window and
        // Disconnect releases the map's reference.
        pObj->AddRef();
        pObj->RunDefaultAction(action.m_nChild);
        pObj->Release();
    }
}
} // namespace

LRESULT CExtAccess::AnswerGetObject(HWND hWnd, WPARAM wParam, LPARAM lParam, const PROVIDER_FACTORY& make,
                                    bool bWindowToo)
{
    const LONG idObject = (LONG)lParam;
    // Any other object id, such as OBJID_WINDOW without bWindowToo, returns 0 so that the caller's
    // default handling answers.
    if (!(idObject == OBJID_CLIENT || (bWindowToo && idObject == OBJID_WINDOW)) || hWnd == NULL || !::IsWindow(hWnd))
        return 0;
    if (!ExtAccessApi::Load() || !ExtAccessApi::EnsureApartment())
        return 0;
    std::map<HWND, CExtAccessible*>& map = stat_Objects();
    auto it = map.find(hWnd);
    CExtAccessible* pObj = it != map.end() ? it->second : NULL;
    // The factory runs only for a window's first request; later requests reuse the stored object
    // without calling it.
    if (pObj == NULL)
    {
        CExtAccessProvider* pProvider = make ? make() : NULL;
        if (pProvider == NULL)
            return 0;
        pObj = new CExtAccessible(hWnd, pProvider);
        pObj->SetWholeWindow(bWindowToo);
        map[hWnd] = pObj;
    }
    const LRESULT lResult = ExtAccessApi::LresultFromObject(ExtAccessApi::kIID_IAccessible, wParam,
                                                            static_cast<IAccessible*>(pObj));
    // LresultFromObject reports failure as a negative HRESULT; 0 tells the caller to fall back to
    // its default handling.
    return lResult < 0 ? 0 : lResult;
}

void CExtAccess::Disconnect(HWND hWnd)
{
    std::map<HWND, CExtAccessible*>& map = stat_Objects();
    auto it = map.find(hWnd);
    if (it == map.end())
        return;
    CExtAccessible* pObj = it->second;
    // The entry is erased before Disconnect and Release, so an action already queued for this
    // handle is skipped.
    map.erase(it);
    pObj->Disconnect();
    pObj->Release();
}

CExtAccessProvider* CExtAccess::GetProvider(HWND hWnd)
{
    std::map<HWND, CExtAccessible*>& map = stat_Objects();
    auto it = map.find(hWnd);
    return it != map.end() ? it->second->GetProvider() : NULL;
}

void CExtAccess::NotifyEvent(DWORD dwEvent, HWND hWnd, long nChild)
{
    if (hWnd != NULL && ::IsWindow(hWnd))
        ::NotifyWinEvent(dwEvent, hWnd, OBJID_CLIENT, nChild);
}

void CExtAccess::QueueDefaultAction(HWND hWnd, long nChild)
{
    stat_PendingActions().push_back({hWnd, nChild});
    // Several requests made before the loop runs share one timer. For example, two queued actions
    // both run, in order, in one callback.
    if (g_nActionTimer == 0)
        g_nActionTimer = ::SetTimer(NULL, 0, 0, stat_OnActionTimer);
}

int CExtAccess::GetConnectedCount()
{
    return (int)stat_Objects().size();
}

CString CExtAccess::LoadText(UINT nStringID, LPCSTR lpszFallback)
{
    CString str;
    if (!g_ResourceManagerHolder->LoadString(str, nStringID) || str.IsEmpty())
        str = lpszFallback != NULL ? lpszFallback : "";
    return str;
}
