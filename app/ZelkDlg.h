// CZelkDlg: Zelk's main dialog, with OK and Cancel and the (empty) tab page
// container, on the kit's resizable dialog. The "About Zelk..." item at the
// end of its system menu (shown by the kit as a personalised popup menu)
// opens the About dialog; its placement is remembered in the registry.
#pragma once
#include "Kit.h"
#include "resource.h"

// The command profile shared by the application object (which creates it)
// and the main dialog (which binds itself to it).
#define ZELK_COMMAND_PROFILE "CZelkApp-command-manager-profile"
// The profile section of both dialogs' stored placements.
#define ZELK_PLACEMENT_SECTION "CZelkApp-resizable-dialog-positions"

class CZelkDlg : public CExtNCW<CExtResizableDialog>
{
public:
    explicit CZelkDlg(CWnd* pParent = NULL);
    ~CZelkDlg() override;

    enum { IDD = IDD_ZELK_DIALOG };

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnAbout();
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    DECLARE_MESSAGE_MAP()

    CExtButton m_btnOk;
    CExtButton m_btnCancel;
    CExtTabPageContainerWnd m_wndTabPageContainer;
    HICON m_hIcon;
};
