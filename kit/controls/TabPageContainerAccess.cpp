// The tab page container's accessible object.
#include "TabPageContainerAccess.h"
#include "TabPageContainerWnd.h"
#include "TabWnd.h"
#include "access/Access.h"
#include <vector>

namespace
{
// Presents the container as a property page whose children are its direct child windows, numbered
// from 1.
class CTabPageContainerProvider : public CExtAccessProvider
{
public:
    explicit CTabPageContainerProvider(CExtTabPageContainerWnd* pWnd) : m_pWnd(pWnd) {}

    // The child windows in their order (the strip, then the pages).
    std::vector<HWND> ChildWindows() const
    {
        std::vector<HWND> wnds;
        const HWND hWnd = m_pWnd->GetSafeHwnd();
        // Walks the direct children in z-order, stopping at 4096. The list is rebuilt on every
        // query, so child ids follow the current set of windows.
        for (HWND h = ::GetWindow(hWnd, GW_CHILD); h != NULL && wnds.size() < 4096; h = ::GetWindow(h, GW_HWNDNEXT))
            wnds.push_back(h);
        return wnds;
    }

    long AccGetChildCount() override { return (long)ChildWindows().size(); }
    HWND AccGetChildWindow(long nChild) override
    {
        const std::vector<HWND> wnds = ChildWindows();
        // Ids 1..n map to wnds[id-1]; CHILDID_SELF (0), negative ids and ids past the end give
        // NULL. With three children, id 3 gives wnds[2] and id 4 gives NULL.
        return nChild > 0 && nChild <= (long)wnds.size() ? wnds[(size_t)nChild - 1] : NULL;
    }
    long AccGetRole(long nChild) override
    {
        return nChild == CHILDID_SELF ? ROLE_SYSTEM_PROPERTYPAGE : ROLE_SYSTEM_WINDOW;
    }
    CString AccGetName(long nChild) override
    {
        if (nChild != CHILDID_SELF)
        {
            // Child names are read into a 256-byte buffer, so longer titles are cut short.
            char sz[256] = "";
            ::GetWindowTextA(AccGetChildWindow(nChild), sz, sizeof(sz));
            return CString(sz);
        }
        // Named after the tab of the page it shows.
        CExtTabWnd* pTab = m_pWnd->GetTabWnd();
        CExtTabWnd::TAB_ITEM_INFO* pItem = pTab != NULL ? pTab->SelectionGetItem() : NULL;
        // With no tab strip or no selected tab, the name is empty.
        return pItem != NULL ? stat_TextWithoutMnemonic(pItem->TextGet()) : CString();
    }
    DWORD AccGetState(long nChild) override
    {
        const HWND hWnd = nChild == CHILDID_SELF ? m_pWnd->GetSafeHwnd() : AccGetChildWindow(nChild);
        // Only the invisible flag is ever reported. A NULL window from an invalid id is not
        // visible, so it reports as invisible.
        return ::IsWindowVisible(hWnd) ? 0 : STATE_SYSTEM_INVISIBLE;
    }
    bool AccGetLocation(long nChild, RECT& rcScreen) override
    {
        return stat_WindowRect(nChild == CHILDID_SELF ? m_pWnd->GetSafeHwnd() : AccGetChildWindow(nChild), rcScreen);
    }

private:
    CExtTabPageContainerWnd* m_pWnd;
};
} // namespace

namespace TabPageContainerAccess
{
LRESULT OnGetObject(CExtTabPageContainerWnd* pWnd, WPARAM wParam, LPARAM lParam)
{
    // The lambda captures the container pointer, so any provider made refers to this container.
    return CExtAccess::AnswerGetObject(pWnd->GetSafeHwnd(), wParam, lParam,
                                       [pWnd]() { return new CTabPageContainerProvider(pWnd); });
}

void OnDestroy(CExtTabPageContainerWnd* pWnd)
{
    // Called on WM_DESTROY, while the container's window handle is still valid.
    CExtAccess::Disconnect(pWnd->GetSafeHwnd());
}
} // namespace TabPageContainerAccess
