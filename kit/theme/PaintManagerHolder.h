// The holder of the current paint manager, g_PaintManagerHolder.
//
// It is built by static initialisation: it reads the Windows version into
// the OS flags, measures the screen DPI, detects the system visual style and
// binds the optional system libraries late. It owns the current paint
// manager (created on first use when none was installed), keeps the list of
// bridges that are told of theme and system changes, and mirrors the theme to
// peer holders of other modules.
#pragma once
#include "PaintManager.h"
#include "PmBridge.h"
#include "PmSynchronizeSink.h"
#include "UxTheme.h"

class CExtPaintManager::CExtPaintManagerAutoPtr : public CExtPmSynchronizeSink
{
public:
    CExtPaintManagerAutoPtr();
    ~CExtPaintManagerAutoPtr() override;

    // --- the current paint manager -----------------------------------------
    // The current paint manager; installs Office XP first when none is.
    CExtPaintManager* GetCurrent();
    CExtPaintManager* operator->() { return GetCurrent(); }
    // Makes pNew current (a new Office XP paint manager when NULL). Takes
    // ownership of pNew whatever the result: an object it refuses (while
    // another installation runs) is deleted, unless it is the current one.
    // False while another installation runs or when the new object cannot
    // be made.
    bool Install(CExtPaintManager* pNew);
    // NULL only makes sure that some paint manager is installed; otherwise
    // the class's object must be a kind of CExtPaintManager (else it is
    // deleted and the result is false) and is installed as Install does.
    bool InstallByClass(CRuntimeClass* pClass);
    // The current paint manager without creating one (NULL when none).
    CExtPaintManager* PeekCurrent() const { return m_pCurrent; }
    // False before g_PaintManagerHolder is built and after it is destroyed.
    static bool IsGlobalHolderAlive();

    // --- bridges and system changes -------------------------------------
    void AddBridge(CExtPmBridge* pBridge, bool bAddTail = true);
    void RemoveBridge(CExtPmBridge* pBridge);
    bool IsNotificationReceiver(CWnd* pWndNotifySrc);
    void NotifySysColorChange(CWnd* pWndNotifySrc);
    void NotifySettingChange(CWnd* pWndNotifySrc, UINT uFlags, LPCSTR lpszSection);
    void NotifyDisplayChange(CWnd* pWndNotifySrc, int nDepthBPP, int cxScreen, int cyScreen);
    void NotifyThemeChanged(CWnd* pWndNotifySrc, WPARAM wParam, LPARAM lParam);
    int GetWheelScrollLines();

    // --- peers ----------------------------------------------------------
    void SerializeState(CArchive& ar, bool bRethrow = false);

    // --- environment ---------------------------------------------------------
    // Recomputes the OS flags and the OS description from version data.
    void InitOsFlags(const OSVERSIONINFOA& osvi);
    // Re-runs the detection of the system visual style.
    void DetectVisualStyle();
    // Screen depth in bits per pixel, or the depth handed to
    // OverrideBitsPerPixel.
    int GetScreenBitsPerPixel() const;
    // Depth of a device context (the override when one is set).
    int GetBitsPerPixel(HDC hDC) const;
    // Hands the holder a depth to use instead of measuring (0: measure). It
    // lets the palette-screen paths be exercised on any display.
    void OverrideBitsPerPixel(int nBitsPerPixel) { m_nBitsPerPixelOverride = nBitsPerPixel; }
    // Sets the DPI values (0 for both: measure the screen again).
    void OverrideDpi(int nDpiX, int nDpiY);
    void MeasureDpi();
    void UpdateLayeredWindowsUsable();

    // OS flags.
    bool m_bIsWin32s : 1, m_bIsWin9x : 1, m_bIsWin95 : 1, m_bIsWin98OrLater : 1, m_bIsWin98 : 1, m_bIsWinNT : 1,
        m_bIsWinNT4 : 1, m_bIsWin2000 : 1;
    bool m_bIsWinXP : 1, m_bIsWinVista : 1, m_bIsWinNT4OrLater : 1, m_bIsWin2000OrLater : 1,
        m_bIsWinXPOrLater : 1, m_bIsWinVistaOrLater : 1;
    CString m_strOsDescription;
    OSVERSIONINFOA m_osvi;

    // DPI of the screen and the per-axis scaling switches.
    int m_nDpiX = 96, m_nDpiY = 96, m_nDpiAverage = 96;
    bool m_bDpiScaleX : 1, m_bDpiScaleY : 1, m_bDpiScaleAverage : 1, m_bDpiScaleWin2000 : 1;

    int m_nInstallLock = 0;
    UINT m_nMsgPaintManagerChanged = 0;

    // Colours of the visual style's taskbar, and which Luna or Royale colour
    // scheme is active.
    enum e_visual_style_color_t
    {
        VSC_NONE = 0,
        VSC_LUNA_BLUE = 1,
        VSC_LUNA_OLIVE = 2,
        VSC_LUNA_SILVER = 3,
        VSC_ROYALE = 4
    };
    bool m_bTaskbandColorsValid = false;
    COLORREF m_clrTaskband[7] = {};
    int m_eVisualStyleColor = VSC_NONE;

    CExtUxTheme m_UxTheme;
    CExtDWM m_DWM;
    bool m_bNotificationsEnabled = true;

    // "msimg32.dll".
    typedef BOOL(WINAPI* PFN_GradientFill)(HDC, PTRIVERTEX, ULONG, PVOID, ULONG, ULONG);
    typedef BOOL(WINAPI* PFN_AlphaBlend)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);
    typedef BOOL(WINAPI* PFN_AlphaDIBBlend)(HDC, int, int, int, int, const void*, const BITMAPINFO*, UINT, int, int,
                                            int, int, BLENDFUNCTION);
    typedef BOOL(WINAPI* PFN_TransparentBlt)(HDC, int, int, int, int, HDC, int, int, int, int, UINT);
    typedef BOOL(WINAPI* PFN_TransparentDIBits)(HDC, int, int, int, int, const void*, const BITMAPINFO*, UINT, int,
                                                int, int, int, UINT);
    HMODULE m_hMsImg32 = NULL;
    PFN_GradientFill m_pfnMsImgGradientFill = NULL;
    PFN_AlphaBlend m_pfnMsImgAlphaBlend = NULL;
    PFN_AlphaDIBBlend m_pfnMsImgAlphaDIBBlend = NULL;
    PFN_TransparentBlt m_pfnMsImgTransparentBlt = NULL;
    PFN_TransparentDIBits m_pfnMsImgTransparentDIBits = NULL;

    // "user32.dll".
    typedef BOOL(WINAPI* PFN_AnimateWindow)(HWND, DWORD, DWORD);
    typedef BOOL(WINAPI* PFN_SetLayeredWindowAttributes)(HWND, COLORREF, BYTE, DWORD);
    typedef BOOL(WINAPI* PFN_UpdateLayeredWindow)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*,
                                                  DWORD);
    typedef BOOL(WINAPI* PFN_PrintWindow)(HWND, HDC, UINT);
    HMODULE m_hUser32 = NULL;
    PFN_AnimateWindow m_pfnAnimateWindow = NULL;
    PFN_SetLayeredWindowAttributes m_pfnSetLayeredWindowAttributes = NULL;
    PFN_UpdateLayeredWindow m_pfnUpdateLayeredWindow = NULL;
    PFN_PrintWindow m_pfnPrintWindow = NULL;
    bool m_bLayeredWindowsUsable = false;

protected:
    bool WriteState(CArchive& ar) override;
    bool ReadState(CArchive& ar) override;

private:
    // Broadcasts one system change: the paint manager's handler, then every
    // bridge's, in list order.
    template <class FN_PM, class FN_BRIDGE>
    void Broadcast(CWnd* pWndNotifySrc, bool bRecheckLayered, bool bDropWheelCache, FN_PM fnPM, FN_BRIDGE fnBridge);
    // Calls fn for every bridge registered when it starts that is still
    // registered when its turn comes.
    template <class FN>
    void ForEachBridge(FN fn);

    CExtPaintManager* m_pCurrent = NULL;
    CTypedPtrList<CPtrList, CExtPmBridge*> m_listBridges;
    bool m_bWheelLinesValid = false;
    int m_nWheelLines = 3;
    int m_nBitsPerPixelOverride = 0;
};

extern CExtPaintManager::CExtPaintManagerAutoPtr g_PaintManagerHolder;
