// CGalleryDlg: one kit dialog with every kit control in every state a user
// can see. States that need the pointer (hover, pressed, an open or
// expanded menu) are frozen by the dialog itself when the options ask for
// them, through the controls' own state and the calls real input makes.
#pragma once
#include "Kit.h"
#include "GalleryOptions.h"

// The command profile the gallery's windows are bound to.
extern const char* const g_pszGalleryProfile;

class CGalleryDlg : public CExtResizableDialog
{
public:
    CGalleryDlg(const GALLERY_OPTIONS_t& options);

    // The process exit code once the dialog has ended: 0, or 1 when a
    // picture was asked for and could not be written.
    int GetResult() const { return m_nResult; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // The gallery shows the kit's dialogs as a right-to-left user interface
    // has them: mirrored whenever the resource manager says right to left.
    bool IsLayoutMirroringAllowed() override { return true; }

    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnMenuCommand(UINT nID);
    afx_msg void OnUpdateWrap(CCmdUI* pCmdUI);
    afx_msg void OnUpdateAlign(CCmdUI* pCmdUI, UINT nID);
    afx_msg void OnUpdatePrint(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    // The steps of freezing the asked states, one a timer tick apart so
    // that everything is painted before the next.
    enum e_step_t
    {
        STEP_POINTER,  // the pointer parked, the button states set
        STEP_MENU,     // the popup menu opened
        STEP_EXPAND,   // the menu expanded
        STEP_SHOT,     // the picture written, the dialog ended
        STEP_DONE
    };

    CString LoadText(UINT nID) const;
    void SetCaptionsFromStrings();
    bool LoadPopupMenu(CMenu& menu) const;
    void SetUpMenuCommands();
    void SetUpButtons();
    void SetUpTabStrips();
    void SetUpContainer();
    CRect DialogUnitsRect(int l, int t, int r, int b);
    void FreezeButtonStates();
    void HoverTabItem();
    void PointAtTabButton();
    void TakeShotAndEnd();

    GALLERY_OPTIONS_t m_options;
    int m_nStep = STEP_POINTER;
    int m_nResult = 0;
    int m_nTipWaits = 0;
    bool m_bWrap = true;
    UINT m_nAlignCmd = 0;

    CExtButton m_btnNormal, m_btnHover, m_btnPressed, m_btnDefault, m_btnFocused, m_btnDisabled;
    CExtButton m_btnIcon, m_btnMenu, m_btnSplit, m_btnCheck, m_btnRadio1, m_btnRadio2;
    CExtButton m_btnUnchecked, m_btnPushLike, m_btnFlat, m_btnIconOnly;
    CExtTabWnd m_tabsScrolled, m_tabsMultiRow, m_tabsBottom, m_tabsLeft, m_tabsRight;
    CExtTabPageContainerWnd m_wndContainer;
};
