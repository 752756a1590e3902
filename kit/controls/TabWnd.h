// CExtTabWnd: the kit's tab strip. A child window that shows a row of tab
// items (text, optional icon, optional close glyph) along one edge, with
// optional buttons at the far end (scroll back and forward, scroll to first
// and last, a list of all tabs, help, close). It owns its items, measures and
// places them, scrolls them when they do not fit, answers hit tests, tracks
// the mouse and paints itself through the current theme.
//
// The layout is lazy: every change marks it as needed and it runs at most
// once per batch, on UpdateTabWnd(true), a size change or a paint.
#pragma once
#include "Framework.h"
#include "theme/Theme.h"
#include "hooks/Hooks.h"
#include "commands/CmdIcon.h"

class CExtPopupMenuWnd;
class CExtPopupMenuTipWnd;

class CExtTabWnd : public CWnd, public CExtMouseCaptureSink, public CExtPmBridge, public CExtTabStripPaintQuery
{
public:
    // Tab strip styles; the low two bits are the orientation.
    enum e_tab_wnd_orient_t
    {
        TWS_ORIENT_TOP = 0,
        TWS_ORIENT_BOTTOM = 1,
        TWS_ORIENT_LEFT = 2,
        TWS_ORIENT_RIGHT = 3,
        TWS_ORIENT_MASK = 3
    };
    enum e_tab_wnd_style_t : DWORD
    {
        TWS_FIT_ITEMS = 0x4,
        TWS_SHOW_HELP = 0x8,
        TWS_SHOW_CLOSE = 0x10,
        TWS_VERT_FONT_ALT = 0x20,
        TWS_BOLD_SELECTION = 0x40,
        TWS_GROUPED = 0x80,
        TWS_ENABLE_HELP = 0x100,
        TWS_ENABLE_CLOSE = 0x200,
        TWS_SCROLL_BACK_ENABLED = 0x400,     // set by the layout
        TWS_SCROLL_FORWARD_ENABLED = 0x800,  // set by the layout
        TWS_CENTERED_TEXT = 0x1000,
        TWS_EQUAL_WIDTHS = 0x2000,
        TWS_AUTOHIDE_SCROLL = 0x4000,
        TWS_PAGE_SCROLL = 0x10000,
        TWS_SHOW_HOME = 0x80000,
        TWS_SHOW_END = 0x100000,
        TWS_SHOW_TAB_LIST = 0x200000,
        TWS_ENABLE_TAB_LIST = 0x400000,
        TWS_GROUPS_EXPANDED = 0x800000,
        TWS_ITEM_DRAGGING = 0x1000000,
        TWS_HIDE_ICONS = 0x2000000,
        TWS_SCROLL_HOME_ENABLED = 0x4000000, // set by the layout
        TWS_SCROLL_END_ENABLED = 0x8000000,  // set by the layout
        TWS_MULTI_ROW = 0x10000000,
        TWS_RESERVE_BOLD = 0x20000000,
        TWS_HOVER_SELECT = 0x80000000,
        TWS_SCROLL_STATE_MASK = 0x0C000C00
    };
    enum e_tab_wnd_style_ex_t : DWORD
    {
        TWS_EX_ITEM_CLOSE = 0x1,
        TWS_EX_CLOSE_ON_SELECTED = 0x2
    };
    // Item styles.
    enum e_item_style_t : DWORD
    {
        TIS_INVISIBLE = 0x01,
        TIS_GROUP_START = 0x02,
        TIS_SELECTED = 0x04,
        TIS_IN_GROUP_ACTIVE = 0x08,
        TIS_DISABLED = 0x20,
        TIS_CENTERED_TEXT = 0x40
    };
    // Hit-test codes besides item indices.
    enum e_hit_test_t
    {
        __ETWH_NOWHERE = -1,
        __ETWH_BORDER_AREA = -2,
        __ETWH_ITEMS_AREA = -3,
        __ETWH_BUTTON_LEFTUP = -4,
        __ETWH_BUTTON_RIGHTDOWN = -5,
        __ETWH_BUTTON_HELP = -6,
        __ETWH_BUTTON_CLOSE = -7,
        __ETWH_BUTTON_TAB_LIST = -8,
        __ETWH_BUTTON_SCROLL_HOME = -9,
        __ETWH_BUTTON_SCROLL_END = -10
    };
    // Bits of m_dwTrackFlags (the first byte, then the second shifted by 8).
    enum e_track_flags_t : DWORD
    {
        TRACKF_CREATED = 0x01,
        TRACKF_LAYOUT_NEEDED = 0x02,
        TRACKF_PRESS = 0x04,
        TRACKF_HOVER = 0x08,
        TRACKF_TEXT_SHORTENED = 0x10,
        TRACKF_PUSHED_BACK = 0x20,
        TRACKF_PUSHED_FORWARD = 0x40,
        TRACKF_PUSHED_HOME = 0x80,
        TRACKF_PUSHED_END = 0x100,
        TRACKF_PUSHED_HELP = 0x200,
        TRACKF_PUSHED_CLOSE = 0x400,
        TRACKF_PUSHED_TAB_LIST = 0x800,
        TRACKF_PUSHED_MASK = 0xFE0
    };
    enum
    {
        TIMER_SCROLL = 1,
        TIMER_HOVER_SELECT = 2,
        SCROLL_STEP = 10,
        SCROLL_PERIOD = 20,
        HOVER_SELECT_DELAY = 200
    };
    // Command of item i in the tab-list menu: TABLIST_CMD_BASE + i.
    enum : UINT
    {
        TABLIST_CMD_BASE = 0xFFFF
    };

    class TAB_ITEM_INFO : public CObject
    {
        friend class CExtTabWnd;

    public:
        TAB_ITEM_INFO(CExtTabWnd* pWndTab, DWORD dwItemStyle, LPCTSTR sText, const CExtCmdIcon* pIcon, LPARAM lParam);
        ~TAB_ITEM_INFO() override;

        CExtTabWnd* GetTabWnd() const { return m_pWndTab; }
        // The style as the strip reports it (OnQueryItemStyle may adjust it).
        DWORD GetItemStyle() const;
        DWORD ModifyItemStyle(DWORD dwRemove, DWORD dwAdd);
        DWORD GetItemData() const;
        DWORD ModifyItemData(DWORD dwRemove, DWORD dwAdd);
        bool IsVisible() const { return (GetItemStyle() & TIS_INVISIBLE) == 0; }
        bool IsSelected() const { return (GetItemStyle() & TIS_SELECTED) != 0; }
        bool IsEnabled() const { return (GetItemStyle() & TIS_DISABLED) == 0; }
        bool IsGroupStart() const { return (GetItemStyle() & TIS_GROUP_START) != 0; }
        bool IsInGroupActive() const { return (GetItemStyle() & TIS_IN_GROUP_ACTIVE) != 0; }

        const CString& TextGet() const { return m_sText; }
        void TextSet(LPCTSTR sText);
        const CString& TooltipTextGet() const { return m_sTooltipText; }
        void TooltipTextSet(LPCTSTR sText) { m_sTooltipText = sText != NULL ? sText : ""; }
        CExtCmdIcon& IconGetRef() { return m_icon; }
        LPARAM LParamGet() const { return m_lParam; }
        void LParamSet(LPARAM lParam) { m_lParam = lParam; }
        void* EventProviderGet() const { return m_pEventProvider; }
        void EventProviderSet(void* p) { m_pEventProvider = p; }
        const SIZE& GetSize() const { return m_size; }
        const SIZE& GetTextSize() const { return m_sizeText; }
        const RECT& ItemRectGet() const { return m_rcItem; }
        const RECT& CloseButtonRectGet() const { return m_rcCloseButton; }
        bool IsTextShortened() const { return (m_dwLayoutFlags & 1) != 0; }
        // The last item of its row in a multi-row layout.
        bool IsLastInRow() const { return (m_dwLayoutFlags & 2) != 0; }
        TAB_ITEM_INFO* GetPrev() const { return m_pPrev; }
        TAB_ITEM_INFO* GetNext() const { return m_pNext; }

        // Measures the item (a window DC of the strip when pDC is NULL).
        SIZE Measure(CDC* pDC = NULL);

        // Number of item objects alive in the process (for leak checks).
        static long stat_GetLiveCount();

    protected:
        CExtTabWnd* m_pWndTab;
        DWORD m_dwItemStyle;
        DWORD m_dwItemData = 0;
        CString m_sText;
        CString m_sTooltipText;
        CExtCmdIcon m_icon;
        SIZE m_size = {24, 20};
        SIZE m_sizeText = {0, 0};
        SIZE m_sizeIcon = {0, 0};
        RECT m_rcItem = {0, 0, 24, 20};
        RECT m_rcCloseButton = {0, 0, 0, 0};
        LPARAM m_lParam;
        void* m_pEventProvider = NULL;
        DWORD m_dwLayoutFlags = 0;
        TAB_ITEM_INFO* m_pPrev = NULL;
        TAB_ITEM_INFO* m_pNext = NULL;

    private:
        TAB_ITEM_INFO(const TAB_ITEM_INFO&) = delete;
        TAB_ITEM_INFO& operator=(const TAB_ITEM_INFO&) = delete;
    };

    // Kept across a call that runs foreign code (a notification, a nested
    // message loop): the handler may delete the strip, and the destructor
    // marks every watch still in place, so the caller asks IsGone() before
    // it touches a member again. Watches nest in the order they were made.
    class CLifeWatch
    {
    public:
        explicit CLifeWatch(CExtTabWnd& wnd) : m_pWnd(&wnd), m_pOuter(wnd.m_pLifeWatch) { wnd.m_pLifeWatch = this; }
        ~CLifeWatch()
        {
            if (m_pWnd != NULL)
                m_pWnd->m_pLifeWatch = m_pOuter;
        }
        bool IsGone() const { return m_pWnd == NULL; }

    private:
        friend class CExtTabWnd;
        CExtTabWnd* m_pWnd;
        CLifeWatch* m_pOuter;
        CLifeWatch(const CLifeWatch&) = delete;
        CLifeWatch& operator=(const CLifeWatch&) = delete;
    };

    CExtTabWnd();
    ~CExtTabWnd() override;

    static bool RegisterTabWndClass();
    static const char* const g_pszClassName;

    // --- creation -----------------------------------------------------------
    virtual bool Create(CWnd* pParent, const RECT& rc, UINT nID, DWORD dwWindowStyle, DWORD dwTabWndStyle,
                        CCreateContext* pContext = NULL);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PreSubclassWindow() override;
    virtual bool OnCreated();

    // --- items ----------------------------------------------------------------
    TAB_ITEM_INFO* ItemInsert(LPCTSTR sText = NULL, const CExtCmdIcon* pIcon = NULL, DWORD dwItemStyle = 0,
                              int nIndex = -1, LPARAM lParam = 0, bool bUpdate = false);
    int ItemRemove(int nIndex, int nCount = 1, bool bUpdate = false);
    virtual void ItemRemoveAll(bool bUpdate = false);
    TAB_ITEM_INFO* ItemGet(int nIndex) const;
    int ItemGetCount() const { return (int)m_arrItems.GetSize(); }
    int ItemFind(const TAB_ITEM_INFO* pItem) const;
    int ItemGetVisibleCount() const { return m_nVisibleCount; }
    LPARAM ItemLParamGet(int nIndex) const;
    int ItemFindByLParam(LPARAM lParam, int nStartAfter = -1, bool bVisibleOnly = false,
                         bool bInvisibleOnly = false) const;
    int ItemFindByStyle(DWORD dwAllOf, DWORD dwNoneOf = 0, int nStartAfter = -1) const;
    void ItemGetGroupRange(int nIndex, int& nFirst, int& nLast, TAB_ITEM_INFO** ppFirst = NULL,
                           TAB_ITEM_INFO** ppLast = NULL) const;
    bool ItemMove(int nFrom, int nTo, bool bUpdate = false);
    // The next visible, enabled item whose mnemonic (the one rule of
    // CExtMnemonic, whole characters of the active code page) is nChar, a
    // code point compared without regard to case; -1 for none.
    virtual int ItemFindByAccessChar(UINT nChar, int nStartAfter = -1, bool bWrap = true) const;

    // --- selection ------------------------------------------------------------
    int SelectionGet() const { return m_nSelIndex; }
    TAB_ITEM_INFO* SelectionGetItem() const { return ItemGet(m_nSelIndex); }
    int SelectionSet(int nIndex, bool bEnsureVisible = false, bool bUpdate = false);

    // --- styles -----------------------------------------------------------------
    virtual DWORD GetTabWndStyle() const { return m_dwTabWndStyle; }
    virtual DWORD ModifyTabWndStyle(DWORD dwRemove, DWORD dwAdd, bool bUpdate = false);
    virtual DWORD GetTabWndStyleEx() const { return m_dwTabWndStyleEx; }
    virtual DWORD ModifyTabWndStyleEx(DWORD dwRemove, DWORD dwAdd, bool bUpdate = false);
    virtual int OrientationGet() const { return (int)(m_dwTabWndStyle & TWS_ORIENT_MASK); }
    virtual int OrientationSet(int nOrient, bool bUpdate = false);
    bool OrientationIsHorizontal() const { return OrientationGet() <= (int)TWS_ORIENT_BOTTOM; }
    bool IsGrouped() const { return (m_dwTabWndStyle & TWS_GROUPED) != 0; }

    // --- layout -------------------------------------------------------------------
    void UpdateTabWnd(bool bImmediate = true);
    virtual bool RecalcLayout();
    virtual void GetLayoutRect(RECT& rc) const;
    int ItemHitTest(POINT pt);
    bool ItemEnsureVisible(int nIndex, bool bUpdate = false);
    virtual RECT CalcWindowRectForLayout(const RECT& rcAvailable);
    virtual SIZE GetButtonSize(CDC* pDC = NULL, int nThickness = 0) const;
    virtual int CalcButtonsLength(int nButton, int nGap) const;
    virtual void PlaceButtons(RECT rcSlot, int nExtent, int nGap);
    virtual void GetItemMargins(int& nLead, int& nTail, int& nOuter);
    virtual int GetExtraSpaceForOrientation(int nOrientation);
    virtual int GetRowSpacing() const { return 0; }
    bool IsReserveBold() const { return (m_dwTabWndStyle & TWS_RESERVE_BOLD) != 0; }
    bool IsMultiRow() const { return (m_dwTabWndStyle & TWS_MULTI_ROW) != 0; }
    const RECT& GetItemsAreaRect() const { return m_rcTabItemsArea; }
    const RECT& GetNearBorderAreaRect() const { return m_rcTabNearBorderArea; }
    // The rectangle of a button by hit-test code (empty when absent).
    RECT GetButtonRect(int nHitTest) const;
    // The item's rectangle in client coordinates (scrolled).
    RECT ItemGetClientRect(int nIndex) const;
    int VisibleFirstGet() const { return m_nVisibleFirst; }
    int VisibleLastGet() const { return m_nVisibleLast; }
    int ItemsExtentGet() const { return m_nItemsExtent; }
    int ScrollPosGet() const { return m_nScrollPos; }
    int ScrollMaxGet() const { return m_nScrollMax; }
    virtual bool ScrollIsAvailable() const { return m_nScrollMax > 0; }
    virtual bool ScrollIsSmoothRunning() const { return m_nScrollPending != 0; }
    virtual void Scroll(int nDelta, bool bSmooth);
    bool IsLayoutNeeded() const { return (m_dwTrackFlags & TRACKF_LAYOUT_NEEDED) != 0; }

    // --- the item's looks ----------------------------------------------------------
    virtual HFONT OnQueryItemFont() const { return NULL; }
    virtual void CreateItemFont(CFont& font, bool bBold, int nOrientation = -1) const;
    // The item font in the weight given, whatever the strip's styles say
    // (measuring with the bold reserve needs both weights).
    void CreateItemFontOfWeight(CFont& font, bool bBold, int nOrientation = -1) const;
    virtual void OnQueryItemStyle(const TAB_ITEM_INFO* pItem, DWORD& dwStyle) const;
    virtual void OnItemStyleChanging(TAB_ITEM_INFO* pItem, DWORD dwOld, DWORD& dwRemove, DWORD& dwAdd);
    virtual void OnQueryItemData(const TAB_ITEM_INFO* pItem, DWORD& dwData) const;
    virtual void OnItemDataChanging(TAB_ITEM_INFO* pItem, DWORD dwOld, DWORD& dwRemove, DWORD& dwAdd);
    virtual CExtCmdIcon& OnQueryItemIcon(TAB_ITEM_INFO* pItem) const { return pItem->m_icon; }
    virtual CString OnQueryItemText(const TAB_ITEM_INFO* pItem) const { return pItem->m_sText; }
    virtual CString OnQueryItemTooltip(const TAB_ITEM_INFO* pItem) const { return pItem->m_sTooltipText; }
    virtual void OnMeasureItemAdjust(TAB_ITEM_INFO* pItem, CDC* pDC, SIZE& size);
    bool ItemShowsCloseGlyph(const TAB_ITEM_INFO* pItem) const;
    virtual void GetItemCloseButtonSize(SIZE& size, const TAB_ITEM_INFO* pItem);
    virtual CExtCmdIcon* GetItemCloseIcon(const TAB_ITEM_INFO* pItem);
    virtual int GetItemCloseState(const TAB_ITEM_INFO* pItem) const;

    // --- notifications -----------------------------------------------------------------
    virtual void OnItemInserted(int nIndex, TAB_ITEM_INFO* pItem) { (void)nIndex, (void)pItem; }
    virtual void OnItemsRemoving(int nIndex, int nCount, bool bBefore) { (void)nIndex, (void)nCount, (void)bBefore; }
    virtual void OnItemsRemovingAll(bool bBefore) { (void)bBefore; }
    virtual bool OnSelectionChange(int nOld, int nNew, bool bBefore);
    virtual bool OnItemMoving(int nFrom, int nTo) { (void)nFrom, (void)nTo; return true; }
    virtual void OnItemMoved(int nFrom, int nTo) { (void)nFrom, (void)nTo; }
    virtual void OnItemCloseClicked(int nIndex) { (void)nIndex; }
    virtual void OnSyncVisibility() {}

    // --- mouse -------------------------------------------------------------------------------
    virtual bool OnMouseTrackClick(POINT pt, bool bDown, int nMouseButton, UINT nFlags);
    virtual void OnMouseTrackMove(POINT pt);
    virtual bool OnClickedButton(int nHitTest, bool bDown, int nMouseButton, UINT nFlags);
    virtual bool OnClickedItem(int nIndex, bool bDown, int nMouseButton, UINT nFlags);
    virtual bool PressTrack(int nMouseButton, int nHitTest);
    virtual void PressRelease(bool bReleaseCapture);
    virtual bool HoverSet(int nHitTest);
    virtual void HoverClear(bool bReleaseCapture);
    virtual bool RepaintOnHover();
    // Tips: the kit's shared screen-tip window, which gets the text (kind 4)
    // and shows it for this strip at a screen rectangle.
    virtual CExtPopupMenuTipWnd* GetSharedTipWindow();
    virtual void ShowSharedTip(CExtPopupMenuTipWnd* pTipWnd, const RECT& rcScreen, LPCTSTR lpszText);
    // The tip of a hit-test code (item or button) shown, or the tip hidden
    // when it has no text.
    void RelayTip(int nHitTest);
    virtual bool ItemCanDrag(int nIndex) const;
    virtual bool DragItem(int nIndex);
    // The tab-list button's menu: one command per visible item (checked for
    // the selected one, greyed for a disabled one, a separator between
    // groups). Tracking it selects the chosen item; false when no menu was
    // shown.
    virtual CExtPopupMenuWnd* BuildTabListMenu();
    virtual bool TrackTabListMenu();
    bool IsDragging() const { return m_bDragging; }
    int GetHoverTrackingHitTest() const { return m_nHoverTrackingHitTest; }
    int GetPushedTrackingHitTest() const { return m_nPushedTrackingHitTest; }
    int HoverSelectPendingGet() const { return m_nDelayedSelIndex; }
    // Whether the button of the hit-test code can be pressed now.
    bool IsButtonEnabled(int nHitTest) const;
    bool IsButtonPushed(int nHitTest) const;

    // --- painting ----------------------------------------------------------------------------
    virtual void OnPaintEntire(CDC& dc, const RECT& rcClient);
    virtual void DrawEntire(CDC& dc, const RECT& rcClient);
    virtual void DrawItem(CDC& dc, int nIndex);
    virtual void PaintClientArea(CDC& dc, const RECT& rcClient);
    virtual void PaintButton(CDC& dc, const RECT& rcButton, int nHitTest, bool bTopLeft, bool bHorizontal,
                             bool bEnabled, bool bHover, bool bPushed, bool bGroupedMode);

    // --- what the theme asks while it paints ------------------------------------------------
    int TabPaintGetItemCount() const override { return ItemGetCount(); }
    DWORD TabPaintGetItemStyle(int nIndex) const override;
    bool TabPaintAreIconsHidden() const override { return (m_dwTabWndStyle & TWS_HIDE_ICONS) != 0; }
    bool TabPaintIsGrouped() const override { return IsGrouped(); }
    CExtCmdIcon* TabPaintGetItemCloseGlyph(int nIndex, int& nState, RECT& rcGlyph) override;
    bool TabPaintIsPrefixHidden() const override { return (m_dwUiState & UISF_HIDEACCEL) != 0; }

    void PmBridge_OnPaintManagerChanged(CExtPaintManager* pGlobalPM) override;
    HWND PmBridge_GetHWND() override { return m_hWnd; }

    bool m_bReflectParentSizing = true;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    virtual LRESULT OnSizeParent(AFX_SIZEPARENTPARAMS* pLayout);
    void OnTimerScroll();
    void OnTimerHoverSelect();
    void HoverSelectArm(int nIndex);
    void HoverSelectCancel();
    bool CanReactToMouse() const;
    void TakeCapture();
    void ReleaseOwnCapture();
    bool RecalcLayoutSingleRow(CDC& dc, const RECT& rcLayout);
    bool RecalcLayoutMultiRow(CDC& dc, const RECT& rcLayout);
    // The item's close glyph rectangle in client coordinates (empty when it
    // shows none); nShift moves the item's rectangle along the strip.
    void PlaceCloseGlyph(TAB_ITEM_INFO* pItem, bool bHorz, int nShift);
    void LinkItems();
    // Keeps the hover, pressed and pending hover-selection indices on the
    // items they named when items are inserted or one is moved.
    void ShiftTrackedIndices(int nFrom, int nDelta);
    void MoveTrackedIndices(int nFrom, int nTo);
    DWORD PushedBitOf(int nHitTest) const;
    void RepaintNow();

    HFONT m_hFont = NULL;
    DWORD m_dwTabWndStyle = 0;
    DWORD m_dwTabWndStyleEx = 0;
    int m_nSelIndex = -1;
    int m_nVisibleFirst = 0, m_nVisibleLast = 0;
    int m_nDelayedSelIndex = -1;
    int m_nHoverIndex = -1;
    int m_nVisibleCount = 0;
    int m_nItemsExtent = 0;
    int m_nScrollPos = 0;
    int m_nScrollMax = 0;
    int m_nScrollPending = 0;
    RECT m_rcTabItemsArea = {0, 0, 0, 0};
    RECT m_rcTabNearBorderArea = {0, 0, 0, 0};
    RECT m_rcBtnScrollBack = {0, 0, 0, 0}, m_rcBtnScrollForward = {0, 0, 0, 0}, m_rcBtnScrollHome = {0, 0, 0, 0},
         m_rcBtnScrollEnd = {0, 0, 0, 0}, m_rcBtnHelp = {0, 0, 0, 0}, m_rcBtnClose = {0, 0, 0, 0},
         m_rcBtnTabList = {0, 0, 0, 0};
    CArray<TAB_ITEM_INFO*, TAB_ITEM_INFO*&> m_arrItems;
    CExtCmdIcon m_iconItemClose;
    bool m_bCloseIconTried = false;
    DWORD m_dwTrackFlags = TRACKF_LAYOUT_NEEDED;
    int m_nPushedTrackingHitTest = -1;
    int m_nPushedTrackingButton = -1;
    bool m_bPushedItemCloseButton = false;
    int m_nHoverTrackingHitTest = -1;
    RECT m_rcRecalcLayout = {0, 0, 0, 0};
    POINT m_ptStartDrag = {-1, -1};
    RECT m_rcDragMarker = {0, 0, 0, 0};
    bool m_bDragging = false;
    // Where the items' cross-axis start lies (top or left of the strip).
    int m_nCrossOffset = 0;
    CExtPaintManager* m_pPmLastPaint = NULL;
    int m_nLayoutDpi = 0;  // the DPI the items were last measured at
    // The innermost watch of the calls now running that may see the object
    // deleted (CLifeWatch); the destructor marks all of them.
    CLifeWatch* m_pLifeWatch = NULL;
    // The keyboard cues hidden in this strip (UISF_HIDEACCEL; the strip
    // never has the focus, so it never draws a focus rectangle), taken from
    // the parent when attached and kept by WM_UPDATEUISTATE.
    DWORD m_dwUiState = 0;
};
