// The push button's parent as a hostile receiver: every notification the
// button sends for a click (mouse, space bar, Enter, its own mnemonic, the
// dialog's mnemonic, BM_CLICK) and for its drop-down menu (the query for the
// menu object, the preparation, the chosen command delivered by the menu or
// sent by the button) meets each action a receiver may take: deleting the
// button, destroying the dialog, opening a kit menu of its own. Freed
// memory is poisoned in this program, so a button that touches itself after
// such a call faults; afterwards no window, menu object or button object is
// left over.
#include "ButtonTestSupport.h"
#include "GdiLeak.h"
#include "WndTestUtil.h"
#include "commands/CmdManager.h"

#include <string>

namespace
{
const char* const kProfile = "ButtonHostileTests";
const UINT IDC_GO = 2091;
const UINT ID_ITEM = 3091;

enum class Notification
{
    ClickByMouse,
    ClickBySpace,
    ClickByEnter,
    ClickByOwnMnemonic,    // the focused button's mnemonic key
    ClickByDialogMnemonic, // the mnemonic key from another control, clicked by the dialog
    ClickByBmClick,
    MenuInstantiate,       // the query for the drop-down's menu object
    MenuPrepare,           // the drop-down menu being prepared
    MenuCommandDelivered,  // the chosen item, delivered by the menu
    MenuCommandReturned    // the chosen item, sent by the button
};

enum class Action
{
    DeleteButton,
    DestroyDialog,
    OpenKitMenu
};

// Counts the access violations raised while it lives, seen before any
// handler: the system swallows a fault inside a window procedure that it
// called itself (BM_CLICK's press and release), so a read of freed memory
// there would otherwise pass unnoticed.
class CFaultCounter
{
public:
    CFaultCounter() : m_hHandler(::AddVectoredExceptionHandler(1, &Handler)) { s_nFaults = 0; }
    ~CFaultCounter() { ::RemoveVectoredExceptionHandler(m_hHandler); }
    int Faults() const { return s_nFaults; }

private:
    static LONG CALLBACK Handler(EXCEPTION_POINTERS* pInfo)
    {
        if (pInfo->ExceptionRecord->ExceptionCode == EXCEPTION_ACCESS_VIOLATION)
            ++s_nFaults;
        return EXCEPTION_CONTINUE_SEARCH;
    }
    PVOID m_hHandler;
    static int s_nFaults;
};
int CFaultCounter::s_nFaults = 0;

// A button that counts how many of its kind are alive.
class CCountedButton : public CExtButton
{
public:
    CCountedButton() { ++s_nAlive; }
    ~CCountedButton() override { --s_nAlive; }
    static int s_nAlive;
};
int CCountedButton::s_nAlive = 0;

class CHostileDlg : public CExtResizableDialog
{
public:
    CHostileDlg() : CExtResizableDialog(IDD_BUTTON_PAIR) {}

    Notification m_notification = Notification::ClickByMouse;
    Action m_action = Action::DeleteButton;
    bool m_bFired = false;
    CCountedButton* m_pButton = NULL;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (nID == ID_ITEM && (nCode == (int)CN_UPDATE_COMMAND_UI || nCode == (int)CN_COMMAND))
        {
            if (nCode == (int)CN_UPDATE_COMMAND_UI && pExtra != NULL)
                static_cast<CCmdUI*>(pExtra)->Enable(TRUE);
            if (nCode == (int)CN_UPDATE_COMMAND_UI || pHandlerInfo != NULL)
                return TRUE;
        }
        return CExtResizableDialog::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }

protected:
    bool IsTheNotification(UINT message, WPARAM wParam) const
    {
        switch (m_notification)
        {
        case Notification::MenuInstantiate:
            return message == CExtPopupMenuWnd::g_nMsgInstantiatePopupMenu;
        case Notification::MenuPrepare:
            return message == CExtPopupMenuWnd::g_nMsgPrepareMenu;
        case Notification::MenuCommandDelivered:
        case Notification::MenuCommandReturned:
            return message == WM_COMMAND && LOWORD(wParam) == ID_ITEM;
        default:
            return message == WM_COMMAND && LOWORD(wParam) == IDC_GO && HIWORD(wParam) == BN_CLICKED;
        }
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (m_bFired || !IsTheNotification(message, wParam))
            return CExtResizableDialog::WindowProc(message, wParam, lParam);
        m_bFired = true;
        switch (m_action)
        {
        case Action::DeleteButton:
            delete m_pButton;
            m_pButton = NULL;
            return 0;
        case Action::DestroyDialog:
            DestroyWindow();
            return 0;
        case Action::OpenKitMenu:
        {
            CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd;
            if (!pMenu->CreatePopupMenu(m_hWnd) || !pMenu->ItemInsert(ID_ITEM, -1, "Receiver's item") ||
                !pMenu->TrackPopupMenu(0, 20, 20))
                delete pMenu; // tracking refused it: still ours
            break;
        }
        }
        return CExtResizableDialog::WindowProc(message, wParam, lParam);
    }
};

void TypeKey(WORD vk, std::initializer_list<WORD> modifiers = {})
{
    for (WORD m : modifiers)
    {
        SendKey(m, false);
        PumpTranslatedFor(30);
    }
    SendKey(vk, false);
    PumpTranslatedFor(40);
    SendKey(vk, true);
    PumpTranslatedFor(40);
    for (WORD m : modifiers)
    {
        SendKey(m, true);
        PumpTranslatedFor(30);
    }
}

bool IsMenuRow(Notification n)
{
    return n >= Notification::MenuInstantiate;
}

// Once the drop-down menu is open, types its item's mnemonic.
void ChooseTheItem()
{
    PumpTranslatedUntil(
        [] {
            CExtPopupMenuWnd* p = CExtPopupMenuWnd::GetSite().GetTopMenu();
            return p != NULL && p->GetSafeHwnd() != NULL && ::IsWindowVisible(p->GetSafeHwnd()) &&
                   CExtPopupMenuWnd::GetSite().m_pAnimatingMenu == NULL;
        },
        2000);
    TypeKey('I');
}

void Trigger(Notification n, HWND hButton)
{
    RECT rc;
    ::GetClientRect(hButton, &rc);
    const POINT ptButton = ClientPointOnScreen(hButton, rc);
    switch (n)
    {
    case Notification::ClickBySpace:
        ::SetFocus(hButton);
        TypeKey(VK_SPACE);
        break;
    case Notification::ClickByEnter:
        ::SetFocus(hButton);
        TypeKey(VK_RETURN);
        break;
    case Notification::ClickByOwnMnemonic:
        ::SetFocus(hButton);
        TypeKey('G');
        break;
    case Notification::ClickByDialogMnemonic:
        // From the other button: the dialog moves the focus at the press
        // and clicks at the release.
        TypeKey('G');
        break;
    case Notification::ClickByBmClick:
        ::SendMessageA(hButton, BM_CLICK, 0, 0);
        break;
    case Notification::MenuCommandReturned:
    {
        // The button's tracking call returns when the menu closes: the key
        // comes from inside its loop.
        CDeferredCall choosing([] { ChooseTheItem(); }, 50);
        CDeferredCall safety([] { CExtPopupMenuWnd::CancelMenuTracking(); }, 4000);
        ::SendMessageA(hButton, BM_CLICK, 0, 0);
        PumpTranslatedUntil([&] { return choosing.Fired() != FALSE; }, 2000);
        break;
    }
    default:
        MoveMouseTo(ptButton);
        PumpTranslatedFor(60);
        SendMouseButton(MOUSEEVENTF_LEFTDOWN);
        PumpTranslatedFor(40);
        SendMouseButton(MOUSEEVENTF_LEFTUP);
        PumpTranslatedFor(60);
        if (n == Notification::MenuCommandDelivered)
            ChooseTheItem();
        break;
    }
    PumpTranslatedFor(100);
}

const char* NotificationName(Notification n)
{
    static const char* names[] = {"click by mouse",     "click by space bar", "click by Enter",
                                  "own mnemonic",       "dialog's mnemonic",  "BM_CLICK",
                                  "menu instantiation", "menu preparation",   "menu command delivered",
                                  "menu command returned"};
    return names[(int)n];
}

const char* ActionName(Action a)
{
    static const char* names[] = {"delete the button", "destroy the dialog", "open a kit menu"};
    return names[(int)a];
}

TEST(ButtonHostileReceiver, EveryNotificationSurvivesEveryActionAndLeavesNothingBehind)
{
    CXPThemeScope theme;
    const bool bOldHideRarelyUsed = CExtPopupMenuWnd::g_bMenuHideRarelyUsed;
    CExtPopupMenuWnd::g_bMenuHideRarelyUsed = false;
    const int nWindows = CountThreadWindows();
    const INT_PTR nMenus = CExtPopupMenuWnd::GetAllMenus().GetCount();
    for (int n = 0; n <= (int)Notification::MenuCommandReturned; ++n)
    {
        for (Action a : {Action::DeleteButton, Action::DestroyDialog, Action::OpenKitMenu})
        {
            const Notification notification = (Notification)n;
            SCOPED_TRACE(std::string(NotificationName(notification)) + ", " + ActionName(a));
            CHostileDlg* pDlg = new CHostileDlg;
            pDlg->m_notification = notification;
            pDlg->m_action = a;
            ASSERT_TRUE(pDlg->Create(IDD_BUTTON_PAIR));
            HWND hDlg = pDlg->m_hWnd;
            ::SetWindowPos(hDlg, HWND_TOP, 100, 100, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
            ASSERT_TRUE(g_CommandManagerHolder->AddProfile(kProfile, hDlg));
            const DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP |
                                  (notification == Notification::ClickByEnter ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
            HWND hButton = ::CreateWindowExA(0, "BUTTON", "&Go", dwStyle, 110, 40, 90, 26, hDlg,
                                             (HMENU)(INT_PTR)IDC_GO, ::GetModuleHandleA(NULL), NULL);
            ASSERT_TRUE(hButton != NULL);
            pDlg->m_pButton = new CCountedButton;
            ASSERT_TRUE(pDlg->m_pButton->SubclassWindow(hButton));
            if (IsMenuRow(notification))
            {
                pDlg->m_pButton->m_menu.CreatePopupMenu();
                pDlg->m_pButton->m_menu.AppendMenu(MF_STRING, ID_ITEM, "&Item");
                if (notification == Notification::MenuCommandReturned)
                    pDlg->m_pButton->ModifyButtonState(0, CExtButton::BS_STATE_MENU_RETURNS_COMMAND);
            }
            ASSERT_TRUE(MakeActive(hDlg, ::GetDlgItem(hDlg, IDC_PAIR_OTHER)));

            {
                CFaultCounter faults;
                Trigger(notification, hButton);
                EXPECT_EQ(0, faults.Faults()) << "no access violation, not even a swallowed one";
            }
            EXPECT_TRUE(pDlg->m_bFired) << "the notification came";

            CExtPopupMenuWnd::CancelMenuTracking();
            PumpTranslatedFor(60);
            if (::GetKeyState(VK_LBUTTON) & 0x8000)
                SendMouseButton(MOUSEEVENTF_LEFTUP);
            MoveMouseTo(BlankPointOnScreen(::GetDesktopWindow()));
            PumpTranslatedFor(40);
            delete pDlg->m_pButton;
            if (pDlg->m_hWnd != NULL)
                pDlg->DestroyWindow();
            g_CommandManagerHolder->DeleteProfile(kProfile, true);
            delete pDlg;
            AfxDeleteTempObjects();
            PumpTranslatedFor(40);
            EXPECT_FALSE(::IsWindow(hButton));
            EXPECT_EQ(0, CCountedButton::s_nAlive);
            EXPECT_EQ(nWindows, CountThreadWindows());
            EXPECT_EQ(nMenus, CExtPopupMenuWnd::GetAllMenus().GetCount());
        }
    }
    CExtPopupMenuWnd::g_bMenuHideRarelyUsed = bOldHideRarelyUsed;
}
} // namespace
