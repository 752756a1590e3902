// Helpers of the popup-menu tests: a command receiver window bound to a
// profile of its own, menus built in code, and a menu whose shadow and
// recent files a test decides.
#pragma once
#include "Kit.h"
#include "menus/PopupMenuWnd.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace menutest
{
const char kProfile[] = "quarvel-menu-tests";

// One item of a menu built in code: a separator (id 0), a command, or a
// sub-menu (id -1, with its own items).
struct ItemSpec
{
    ItemSpec(int nIDIn, const char* lpszTextIn, std::vector<ItemSpec> subIn = {}, UINT nFlagsIn = 0)
        : nID(nIDIn), lpszText(lpszTextIn), sub(std::move(subIn)), nFlags(nFlagsIn)
    {
    }
    int nID;
    const char* lpszText;
    std::vector<ItemSpec> sub;
    UINT nFlags;
};

// A popup menu built with AppendMenu from the specs; the caller destroys it.
HMENU BuildMenu(const std::vector<ItemSpec>& items);

// A menu whose layered-shadow support, reading order and recent files are
// the test's.
class CTestMenu : public CExtPopupMenuWnd
{
public:
    bool IsLayeredShadowSupported() const override { return m_bLayeredShadow; }
    bool OnQueryLayoutRTL() const override { return m_bRightToLeft || CExtPopupMenuWnd::OnQueryLayoutRTL(); }
    void OnQueryRecentFileNames(CStringArray& arrNames) const override
    {
        arrNames.RemoveAll();
        for (const std::string& s : m_recent)
            arrNames.Add(s.c_str());
    }
    bool m_bLayeredShadow = false;
    bool m_bRightToLeft = false;
    std::vector<std::string> m_recent;
};

// The number of menu objects alive.
inline INT_PTR MenuCount()
{
    return CExtPopupMenuWnd::GetAllMenus().GetCount();
}

// Puts the popup options back to their start values when it ends.
class COptionsScope
{
public:
    COptionsScope() = default;
    ~COptionsScope()
    {
        CExtPopupMenuWnd::g_bMenuShadows = true;
        CExtPopupMenuWnd::g_bMenuHideRarelyUsed = true;
        CExtPopupMenuWnd::g_bMenuHighlightRarelyUsed = true;
    }
};

// Sets the DPI and the scaling switches of the paint-manager holder for
// the length of a scope.
class CDpiScope
{
public:
    explicit CDpiScope(int nDpi)
        : m_bX(g_PaintManagerHolder.m_bDpiScaleX), m_bY(g_PaintManagerHolder.m_bDpiScaleY),
          m_bAvg(g_PaintManagerHolder.m_bDpiScaleAverage)
    {
        g_PaintManagerHolder.OverrideDpi(nDpi, nDpi);
        g_PaintManagerHolder.m_bDpiScaleX = true;
        g_PaintManagerHolder.m_bDpiScaleY = true;
        g_PaintManagerHolder.m_bDpiScaleAverage = true;
    }
    ~CDpiScope()
    {
        g_PaintManagerHolder.OverrideDpi(0, 0);
        g_PaintManagerHolder.m_bDpiScaleX = m_bX;
        g_PaintManagerHolder.m_bDpiScaleY = m_bY;
        g_PaintManagerHolder.m_bDpiScaleAverage = m_bAvg;
    }

private:
    bool m_bX, m_bY, m_bAvg;
};

// Installs a paint manager of the class for the length of a scope (Office
// XP again afterwards).
class CThemeScope
{
public:
    explicit CThemeScope(CRuntimeClass* pClass) { g_PaintManagerHolder.InstallByClass(pClass); }
    ~CThemeScope() { g_PaintManagerHolder.InstallByClass(RUNTIME_CLASS(CExtPaintManagerXP)); }
};
} // namespace menutest
