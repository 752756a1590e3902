// CExtResizableDialog: the kit's ready-to-use dialog.
//
// It stacks the anchor layout (CExtWA) on the window-state layer (CExtWS)
// over the resource-aware dialog and adds what a dialog needs to live inside
// other windows as well as on its own:
//   - Tab and Shift+Tab move the focus across nested child dialogs
//     (WS_EX_CONTROLPARENT windows, or DS_CONTROL dialogs) of the whole top-level
//     window, wrapping at its ends;
//   - the mnemonic keys of push buttons focus them on key down and click
//     them on key up;
//   - the control that had the focus gets it back when the dialog does;
//   - Enter and Escape do not end a dialog that is a child window;
//   - the keyboard cues of its controls stay hidden until the keyboard is
//     used, when the system hides them.
// A thread hook spy watches the thread's focus changes and sizing loops.
#pragma once
#include "Framework.h"
#include "hooks/HookSpy.h"
#include "resources/ResDlg.h"
#include "ADLG.h"
#include "WindowState.h"
#include "Anchors.h"

typedef CExtWA<CExtWS<CExtADLG<CExtResDlg>, 301>> CExtResizableDialogBase;

class CExtResizableDialog : public CExtResizableDialogBase, public CExtHookSpy
{
    DECLARE_DYNCREATE(CExtResizableDialog)
public:
    // Bits of m_nDialogFlags.
    enum e_dialog_flags_t : BYTE
    {
        RDF_IDLE_REFRESH = 0x01,  // refresh child control bars after idle-type messages
        RDF_IN_REFRESH = 0x02     // a refresh is running
    };
    // Bits of m_nNavigationFlags.
    enum e_navigation_flags_t : BYTE
    {
        RNF_IN_SIZE_MOVE = 0x01,      // a window of the thread is being moved or sized
        RNF_TAB_NAVIGATION = 0x02     // the kit's own Tab navigation is on
    };

    // The Tab navigation setting of every new dialog (true).
    static bool g_bNestedTabNavigationDefault;
    // True only while the kit moves the focus for one Tab key.
    static bool g_bTabbing;
    static bool g_bTabbingBackward;

    CExtResizableDialog();
    explicit CExtResizableDialog(UINT nIDTemplate, CWnd* pParentWnd = NULL);
    explicit CExtResizableDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = NULL);
    ~CExtResizableDialog() override;

    BYTE m_nDialogFlags;      // RDF_*
    HWND m_hWndFocusToRestore;
    BYTE m_nNavigationFlags;  // RNF_*
    // The keyboard cues hidden in the dialog's tree (UISF_HIDEACCEL,
    // UISF_HIDEFOCUS): a top-level dialog starts from the system's setting,
    // a child dialog from its parent; the keyboard clears them.
    DWORD m_dwUiState;

    void PreSubclassWindow() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;
    // A dialog that is a child window stays; otherwise the framework's.
    void OnOK() override;
    void OnCancel() override;

    bool SpyAnySecond(MSG& msg) override;

    // The DPI the dialog is laid out at.
    int GetDialogDpi() const { return m_nDialogDpi; }
    // Lays the dialog out again for nDpi: an open kit popup menu closes, the
    // window takes prcWindow (screen coordinates; NULL: its client area
    // scaled from the old DPI, the top-left corner kept), the dialog font
    // and the children that use it get a font for nDpi, children move and
    // grow with the scale (anchored ones through their anchors, others in
    // proportion), the size gripper is made again and everything repaints.
    // WM_DPICHANGED does this with the system's suggested rectangle; a
    // dialog created at another DPI than the system's does it when it
    // starts. False for a DPI outside 24 to 2400 or no window.
    virtual bool RdApplyDpi(int nDpi, const RECT* prcWindow);

protected:
    // Tab and Shift+Tab (the key-down of Tab, with all its other messages
    // consumed); false when the message is not handled here.
    bool RdTranslateTab(MSG* pMsg, bool& bHandled);
    // The mnemonic keys of the dialog's buttons.
    bool RdTranslateMnemonic(MSG* pMsg);

private:
    void RdInit();
    void RdScaleUnanchoredChildren(int nDpiFrom, int nDpiTo);
    void RdSetDpiFont(int nOldDpi, int nDpi);

    int m_nDialogDpi;          // the DPI of the present layout
    LOGFONTA m_lfDialogFont;   // the dialog font as the dialog manager made it...
    int m_nDialogFontDpi;      // ...at this DPI (0: not taken yet)
    HFONT m_hFontDialog;       // that font, owned by the dialog manager
    CFont m_fontDpi;           // the dialog font made for another DPI
};

// The next window to focus from hWndCurrent (or from the start of
// hWndContainer when hWndCurrent is NULL) in the tab order of the whole
// top-level window hWndTop, searching nested containers, wrapping at the
// ends; NULL when there is none.
HWND stat_FindNextTabStop(HWND hWndTop, HWND hWndContainer, HWND hWndCurrent, bool bBackward);
