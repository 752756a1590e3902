// The push-button tests' fixtures: a modeless dialog whose buttons are
// CExtButton objects attached with DDX_Control and which records the
// commands it receives. Pumping with pre-translation and real input come
// from tests/common.
#pragma once
#include <gtest/gtest.h>
#include "Kit.h"
#include "theme/PaintManagerXP.h"
#include "ButtonTestsRes.h"
#include "Input.h"
#include "Pump.h"
#include <functional>
#include <utility>
#include <vector>

class CButtonTestDlg : public CDialog
{
public:
    CButtonTestDlg() : CDialog(IDD_BUTTON_TEST) {}

    CExtButton m_btnOk, m_btnNormal, m_btnDisabled, m_btnSplit, m_btnCancel;
    // (control id, notification code) of every WM_COMMAND, in order.
    std::vector<std::pair<UINT, UINT>> m_commands;

    int CommandCount(UINT nID) const
    {
        int n = 0;
        for (const auto& c : m_commands)
            n += c.first == nID ? 1 : 0;
        return n;
    }

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDOK, m_btnOk);
        DDX_Control(pDX, IDC_BTN_NORMAL, m_btnNormal);
        DDX_Control(pDX, IDC_BTN_DISABLED, m_btnDisabled);
        DDX_Control(pDX, IDC_BTN_SPLIT, m_btnSplit);
        DDX_Control(pDX, IDCANCEL, m_btnCancel);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        m_commands.push_back({(UINT)LOWORD(wParam), (UINT)HIWORD(wParam)});
        return TRUE; // nothing closes the dialog
    }
};

// The centre of a client rectangle of hWnd, on the screen.
POINT ClientPointOnScreen(HWND hWnd, const RECT& rcClient);
// An empty spot of a dialog's face (the middle of its right quarter), on the
// screen.
POINT BlankPointOnScreen(HWND hDlg);

// Installs the Office XP theme for the length of a scope.
class CXPThemeScope
{
public:
    CXPThemeScope() { g_PaintManagerHolder.InstallByClass(RUNTIME_CLASS(CExtPaintManagerXP)); }
    CXPThemeScope(const CXPThemeScope&) = delete;
    CXPThemeScope& operator=(const CXPThemeScope&) = delete;
};
