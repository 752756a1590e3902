// CExtCmdItem: one user command of a command profile, and CExtCmdItemUI, the
// command-UI object through which the framework's update routing writes the
// command's state back into it.
//
// An item carries the command's identifier, its texts (menu, toolbar,
// tooltip, status prompt, accelerator), the index of its icon in the owner
// profile, a word of state flags and a usage counter that feeds the
// statistics of rarely used commands. Stored items are heap objects owned by
// their profile; templates handed to a profile are plain values.
#pragma once
#include "Framework.h"
#include "CmdIcon.h"

class CExtCmdItem;
class CExtCmdProfile;
class CExtPaintManager;

// Identifier ranges the window system and the framework generate.
inline bool ExtCmdIsSysCommand(UINT nCmdID)
{
    return nCmdID >= 0xF000 && nCmdID <= 0xF1EF; // window-system commands (SC_*)
}
inline bool ExtCmdIsWindowListCommand(UINT nCmdID)
{
    return nCmdID >= 0xFF00 && nCmdID <= 0xFF09; // a window list and its "more windows" entry
}
// Special identifiers: recent files, document verbs, window-system commands
// and window lists. They are never counted in the usage statistics.
inline bool ExtCmdIsSpecialCommand(UINT nCmdID)
{
    return (nCmdID >= 0xE110 && nCmdID <= 0xE11F) || (nCmdID >= 0xE210 && nCmdID <= 0xE21F) ||
           ExtCmdIsSysCommand(nCmdID) || ExtCmdIsWindowListCommand(nCmdID);
}

// What an item asks of the profile that owns it: the profile's usage total
// and rarely-used threshold, a walk over its items (the counters are halved
// together) and the icons it keeps. The profile class is built on top of the
// items, so items reach it through this table, which the profile installs
// (ExtSetCmdProfileAccess) before it stores its first item. An item whose
// owner is set while no table is installed behaves as one without owner.
struct CExtCmdProfileAccess
{
    UINT& (*pfnTotalUsage)(CExtCmdProfile& profile);
    UINT& (*pfnRarelyUsedPercent)(CExtCmdProfile& profile);
    // Calls pfnVisit for every item the profile owns.
    void (*pfnForEachCommand)(CExtCmdProfile& profile, void (*pfnVisit)(CExtCmdItem& item, void* pData),
                              void* pData);
    // The icon of a command, or NULL.
    CExtCmdIcon* (*pfnGetCommandIcon)(CExtCmdProfile& profile, UINT nCmdID);
};
void ExtSetCmdProfileAccess(const CExtCmdProfileAccess* pAccess);
const CExtCmdProfileAccess* ExtGetCmdProfileAccess();

// Whether a command that no command target handles is shown disabled.
extern bool g_bDisableUnhandledCommands;

class CExtCmdItem
{
public:
    // State flags (m_dwStateFlags).
    enum e_state_t : DWORD
    {
        STATE_DISABLED = 0x00000001,
        STATE_CHECK = 0x00000002,
        STATE_RADIO = 0x00000004,
        STATE_INDETERMINATE = 0x00000008,
        STATE_CHECK_GROUP = 0x0000000E, // the three check kinds exclude each other
        STATE_USAGE_EXCLUDED = 0x00000010,
        STATE_USAGE_SUSPENDED = 0x00000020,
        STATE_USAGE_TRANSIENT = 0x00000040,
        STATE_NO_ROTATE = 0x00000080,
        STATE_SEPARATED_DROPDOWN = 0x00000100,
        STATE_AUTO_DROPDOWN = 0x00000200,
        STATE_TEXT_FIELD = 0x00000400, // kind group: text field
        STATE_TEXT_FIELD_READ_ONLY = 0x00000800,
        STATE_COMBO = 0x00001400,      // kind group: text field with a list
        STATE_DATE_FIELD = 0x10000400, // kind group: text field with a calendar
        STATE_KIND_GROUP = 0x10001400,
        STATE_RESIZABLE = 0x00002000,
        STATE_COLOR = 0x00004000,
        STATE_SLIDER = 0x00008000,
        STATE_SCROLL_BAR = 0x00010000,
        STATE_UNDO_REDO = 0x00020000,
        STATE_CONTENT_EXPAND = 0x00040000,
        STATE_CHECK_BOX = 0x00080000,
        STATE_RADIO_BOX = 0x00100000,
        STATE_GALLERY = 0x00200000,
        STATE_LARGE_ICON = 0x20000000,
        STATE_HIDE_TEXT = 0x40000000,
        STATE_MENU_ONLY = 0x80000000
    };
    // Extra flags (m_dwExtraFlags).
    enum e_extra_t : DWORD
    {
        EXTRA_HIDDEN_BY_CUSTOMIZE = 0x00000001
    };

    explicit CExtCmdItem(UINT nCmdID = 0);
    CExtCmdItem(const CExtCmdItem& other);
    CExtCmdItem& operator=(const CExtCmdItem& other)
    {
        AssignFrom(other);
        return *this;
    }

    // Every field, owner included.
    virtual void AssignFrom(const CExtCmdItem& other);
    // The other's icon index when it has one, and each of its non-empty texts.
    virtual void MergeNonEmpty(const CExtCmdItem& other);
    // Halves the owner's total and every counter of the owner's items once
    // the total reaches 0xFFFFFFFE, so that the counters never wrap.
    virtual void NormalizeUsage();
    virtual ~CExtCmdItem();
    virtual void ClearTips();
    // Status prompt and tooltip from the string resource of the command
    // identifier ("prompt\ntip"), through the resource manager.
    virtual bool LoadTipsFromResource();
    // The other's icon index, menu text, tooltip, status prompt and
    // accelerator text for each of those that is missing here.
    virtual void FillMissing(const CExtCmdItem& other);

    // --- state flags -------------------------------------------------------
    // Each setter sets or clears exactly its bits (the check kinds and the
    // kind group first clear their whole group); each getter tells whether
    // all of its bits are set.
    virtual void StateSetExcludedFromUsage(bool bOn = true) { SetStateBits(STATE_USAGE_EXCLUDED, 0, bOn); }
    // Always true for special identifiers.
    virtual bool StateIsExcludedFromUsage() const;
    virtual bool IsRarelyUsed() const;
    virtual void StateSetUsageSuspended(bool bOn = true) { SetStateBits(STATE_USAGE_SUSPENDED, 0, bOn); }
    // Always false for special identifiers.
    virtual bool StateIsUsageSuspended() const;
    virtual void StateEnable(bool bOn = true) { SetStateBits(STATE_DISABLED, 0, !bOn); }
    virtual bool StateIsEnabled() const { return (m_dwStateFlags & STATE_DISABLED) == 0; }
    virtual void StateSetCheck(bool bOn = true) { SetStateBits(STATE_CHECK, STATE_CHECK_GROUP, bOn); }
    virtual bool StateGetCheck() const { return HasStateBits(STATE_CHECK); }
    virtual void StateSetRadio(bool bOn = true) { SetStateBits(STATE_RADIO, STATE_CHECK_GROUP, bOn); }
    virtual bool StateGetRadio() const { return HasStateBits(STATE_RADIO); }
    virtual void StateSetIndeterminate(bool bOn = true) { SetStateBits(STATE_INDETERMINATE, STATE_CHECK_GROUP, bOn); }
    virtual bool StateGetIndeterminate() const { return HasStateBits(STATE_INDETERMINATE); }
    // The usage counter is not stored with the profile's state.
    virtual void StateSetTransient(bool bOn = true) { SetStateBits(STATE_USAGE_TRANSIENT, 0, bOn); }
    virtual bool StateIsTransient() const { return HasStateBits(STATE_USAGE_TRANSIENT); }

    // Flags of the bar-button kinds (toolbars, menu bars, ribbons). They are
    // kept, copied and reachable here; nothing in the dialogs reads them.
    virtual void StateSetNoRotate(bool bOn = true) { SetStateBits(STATE_NO_ROTATE, 0, bOn); }
    virtual bool StateIsNoRotate() const { return HasStateBits(STATE_NO_ROTATE); }
    virtual void StateSetSeparatedDropDown(bool bOn = true) { SetStateBits(STATE_SEPARATED_DROPDOWN, 0, bOn); }
    virtual bool StateIsSeparatedDropDown() const { return HasStateBits(STATE_SEPARATED_DROPDOWN); }
    virtual void StateSetAutoDropDown(bool bOn = true) { SetStateBits(STATE_AUTO_DROPDOWN, 0, bOn); }
    virtual bool StateIsAutoDropDown() const { return HasStateBits(STATE_AUTO_DROPDOWN); }
    // True for all three kinds of the group.
    virtual void StateSetTextField(bool bOn = true) { SetStateBits(STATE_TEXT_FIELD, STATE_KIND_GROUP, bOn); }
    virtual bool StateIsTextField() const { return HasStateBits(STATE_TEXT_FIELD); }
    virtual void StateSetTextFieldReadOnly(bool bOn = true) { SetStateBits(STATE_TEXT_FIELD_READ_ONLY, 0, bOn); }
    virtual bool StateIsTextFieldReadOnly() const { return HasStateBits(STATE_TEXT_FIELD_READ_ONLY); }
    virtual void StateSetCombo(bool bOn = true) { SetStateBits(STATE_COMBO, STATE_KIND_GROUP, bOn); }
    virtual bool StateIsCombo() const { return HasStateBits(STATE_COMBO); }
    virtual void StateSetDateField(bool bOn = true) { SetStateBits(STATE_DATE_FIELD, STATE_KIND_GROUP, bOn); }
    virtual bool StateIsDateField() const { return HasStateBits(STATE_DATE_FIELD); }
    virtual void StateSetResizable(bool bOn = true) { SetStateBits(STATE_RESIZABLE, 0, bOn); }
    virtual bool StateIsResizable() const { return HasStateBits(STATE_RESIZABLE); }
    virtual void StateSetColor(bool bOn = true) { SetStateBits(STATE_COLOR, 0, bOn); }
    virtual bool StateIsColor() const { return HasStateBits(STATE_COLOR); }
    virtual void StateSetLargeIcon(bool bOn = true) { SetStateBits(STATE_LARGE_ICON, 0, bOn); }
    virtual bool StateIsLargeIcon() const { return HasStateBits(STATE_LARGE_ICON); }
    virtual void StateSetHideText(bool bOn = true) { SetStateBits(STATE_HIDE_TEXT, 0, bOn); }
    virtual bool StateIsHideText() const { return HasStateBits(STATE_HIDE_TEXT); }
    virtual void StateSetMenuOnly(bool bOn = true) { SetStateBits(STATE_MENU_ONLY, 0, bOn); }
    virtual bool StateIsMenuOnly() const { return HasStateBits(STATE_MENU_ONLY); }
    virtual void StateSetSlider(bool bOn = true) { SetStateBits(STATE_SLIDER, 0, bOn); }
    virtual bool StateIsSlider() const { return HasStateBits(STATE_SLIDER); }
    virtual void StateSetScrollBar(bool bOn = true) { SetStateBits(STATE_SCROLL_BAR, 0, bOn); }
    virtual bool StateIsScrollBar() const { return HasStateBits(STATE_SCROLL_BAR); }
    virtual void StateSetUndoRedo(bool bOn = true) { SetStateBits(STATE_UNDO_REDO, 0, bOn); }
    virtual bool StateIsUndoRedo() const { return HasStateBits(STATE_UNDO_REDO); }
    virtual void StateSetContentExpand(bool bOn = true) { SetStateBits(STATE_CONTENT_EXPAND, 0, bOn); }
    virtual bool StateIsContentExpand() const { return HasStateBits(STATE_CONTENT_EXPAND); }
    virtual void StateSetCheckBox(bool bOn = true) { SetStateBits(STATE_CHECK_BOX, 0, bOn); }
    virtual bool StateIsCheckBox() const { return HasStateBits(STATE_CHECK_BOX); }
    virtual void StateSetRadioBox(bool bOn = true) { SetStateBits(STATE_RADIO_BOX, 0, bOn); }
    virtual bool StateIsRadioBox() const { return HasStateBits(STATE_RADIO_BOX); }
    virtual void StateSetGallery(bool bOn = true) { SetStateBits(STATE_GALLERY, 0, bOn); }
    virtual bool StateIsGallery() const { return HasStateBits(STATE_GALLERY); }
    virtual void StateSetHiddenByCustomize(bool bOn = true)
    {
        m_dwExtraFlags = bOn ? (m_dwExtraFlags | EXTRA_HIDDEN_BY_CUSTOMIZE) : (m_dwExtraFlags & ~EXTRA_HIDDEN_BY_CUSTOMIZE);
    }
    virtual bool StateIsHiddenByCustomize() const { return (m_dwExtraFlags & EXTRA_HIDDEN_BY_CUSTOMIZE) != 0; }

    // --- command routing and delivery ---------------------------------------
    // Asks pTarget's update handlers for the command's state (index nIndex).
    // Window-system and window-list commands are simply enabled. True when
    // a handler answered.
    virtual bool UpdateFromTarget(CCmdTarget* pTarget, UINT nIndex = 0);
    // Delivers the command to the owner of pWnd (its parent when it has no
    // owner).
    virtual bool DeliverToOwnerOf(CWnd* pWnd, bool bSend = false);
    virtual bool DeliverToWindow(CWnd* pWnd, bool bSend = false);
    // Counts one use and sends or posts the command to hWnd: WM_SYSCOMMAND
    // with the cursor position for window-system commands, WM_COMMAND
    // otherwise. True when the call succeeded.
    virtual bool Deliver(HWND hWnd, bool bSend = false);

    // --- usage statistics -------------------------------------------------------
    virtual UINT GetUsageCount() const { return m_nUsageCount; }
    // The counter as a share of the owner's total, in per cent.
    virtual UINT GetUsagePercent() const;
    virtual void IncrementUsage();
    virtual void ResetUsage();
    virtual UINT GetProfileTotalUsage() const;
    virtual UINT GetRarelyUsedPercent() const;
    // At most 100; stored in the owner profile.
    virtual void SetRarelyUsedPercent(UINT nPercent);

    // --- system changes, passed on to the command's icon -----------------------
    virtual void OnThemeInstalled();
    virtual void OnSystemColorsChanged(CExtPaintManager* pPM);
    virtual void OnSettingsChanged(CExtPaintManager* pPM, UINT uFlags, LPCTSTR lpszSection);
    virtual void OnDisplayModeChanged(CExtPaintManager* pPM, int nDepthBPP, int cxScreen, int cyScreen);
    virtual void OnVisualThemeChanged(CExtPaintManager* pPM, WPARAM wParam, LPARAM lParam);

    // --- texts ------------------------------------------------------------------
    // The first non-empty of menu text, tooltip and toolbar text.
    virtual CString GetDisplayText() const;
    virtual void GetDisplayTextInto(CString& strText) const;
    virtual CString GetStatusTipText() const;
    // Whether the counter belongs in the profile's stored state.
    virtual bool IsUsagePersisted() const;

    CExtCmdProfile* m_pProfile = NULL; // owner, not owned
    UINT m_nCmdID;
    int m_nIconIndex = -1;             // into the owner's icons; -1 none
    DWORD m_dwStateFlags = 0;
    DWORD m_dwExtraFlags = 0;
    CString m_sMenuText;
    CString m_sToolbarText;
    CString m_sTipTool;
    CString m_sTipStatus;
    CString m_sAccelText;
    // Parameters of the bar-button kinds; only copied here.
    int m_nParam1 = 0;
    int m_nParam2 = 100;
    int m_nParam3 = -2;
    int m_nParam4 = 250;
    UINT m_nUsageCount = 0;

protected:
    void SetStateBits(DWORD dwBits, DWORD dwClearFirst, bool bOn)
    {
        m_dwStateFlags &= ~(dwClearFirst | dwBits);
        if (bOn)
            m_dwStateFlags |= dwBits;
    }
    bool HasStateBits(DWORD dwBits) const { return (m_dwStateFlags & dwBits) == dwBits; }
    // The owner profile when the item has one and the profile is reachable.
    CExtCmdProfile* GetOwner() const;
    CExtCmdIcon* GetOwnIcon() const;
};

class CExtCmdItemUI : public CCmdUI
{
public:
    CExtCmdItemUI(CExtCmdItem* pCmdItem, int nIndexMax = 0);

    void Enable(BOOL bOn = TRUE) override;
    // 0 clears, 1 checks; any other value makes the item indeterminate.
    void SetCheck(int nCheck = 1) override;
    void SetRadio(BOOL bOn = TRUE) override;
    void SetText(LPCTSTR lpszText) override;

    CExtCmdItem* m_pCmdItem; // not owned
};
