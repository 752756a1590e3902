#include "PopupBaseWnd.h"
#include "PopupMenuWnd.h"
#include "theme/Theme.h"
#include "resources/ResourceManager.h"

IMPLEMENT_DYNCREATE(CExtPopupBaseWnd, CWnd)

const UINT CExtPopupBaseWnd::g_nMsgTranslateKeyboardEvent =
    ::RegisterWindowMessageA("CExtPopupBaseWnd::g_nMsgTranslateKeyboardEvent");
const UINT CExtPopupBaseWnd::g_nMsgTranslateMouseClickEvent =
    ::RegisterWindowMessageA("CExtPopupBaseWnd::g_nMsgTranslateMouseClickEvent");
const UINT CExtPopupBaseWnd::g_nMsgTranslateMouseMoveEvent =
    ::RegisterWindowMessageA("CExtPopupBaseWnd::g_nMsgTranslateMouseMoveEvent");
const UINT CExtPopupBaseWnd::g_nMsgTranslateMouseWheelEvent =
    ::RegisterWindowMessageA("CExtPopupBaseWnd::g_nMsgTranslateMouseWheelEvent");

bool CExtPopupBaseWnd::OnQueryLayoutRTL() const
{
    return g_ResourceManagerHolder->IsRightToLeft();
}

bool CExtPopupBaseWnd::IsLayeredShadowSupported() const
{
    return g_PaintManagerHolder.m_bLayeredWindowsUsable;
}

bool CExtPopupBaseWnd::IsKitShadowEnabled() const
{
    return CExtPopupMenuWnd::g_bMenuShadows && !IsLayeredShadowSupported();
}

int CExtPopupBaseWnd::GetShadowSize() const
{
    if (!IsKitShadowEnabled())
        return 0;
    return PmBridge_GetPM()->GetMenuShadowSize();
}
