// CExtPopupBaseWnd: the base of the kit's popup windows (menus, tips).
//
// For now it carries what the menu model and its layout need: the
// right-to-left query, whether the popup draws its own shadow and how wide
// that shadow is, and the registered messages through which another window
// may take over a popup's input. Showing, animation and the shadow windows
// are added on top of this class.
#pragma once
#include "Framework.h"
#include "theme/PmBridge.h"

class CExtPopupBaseWnd : public CWnd, public CExtPmBridge
{
    DECLARE_DYNCREATE(CExtPopupBaseWnd)
public:
    CExtPopupBaseWnd() = default;
    ~CExtPopupBaseWnd() override = default;

    // Right-to-left layout: the resource manager's language direction.
    virtual bool OnQueryLayoutRTL() const;
    // Whether the popup paints a shadow of its own into its client area:
    // menu shadows are on and no layered shadow window can be used.
    virtual bool IsKitShadowEnabled() const;
    // Whether a layered shadow window can carry the shadow instead (layered
    // windows usable on this display).
    virtual bool IsLayeredShadowSupported() const;
    // Width of the self-painted shadow at the right and the bottom of the
    // client area: the theme's menu shadow size, or 0 without such a shadow.
    virtual int GetShadowSize() const;

    static const UINT g_nMsgTranslateKeyboardEvent;
    static const UINT g_nMsgTranslateMouseClickEvent;
    static const UINT g_nMsgTranslateMouseMoveEvent;
    static const UINT g_nMsgTranslateMouseWheelEvent;
};
