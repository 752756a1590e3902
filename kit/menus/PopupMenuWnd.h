// CExtPopupMenuWnd: the kit's popup menu, here its model and its layout.
//
// A menu holds its items in display order (m_arrItems). It is filled from a
// menu handle (UpdateFromMenu), which takes every command's texts, icon and
// state from the command profile serving the command receiver window, or
// item by item (ItemInsert). Personalised menus hide the commands the
// profile counts as rarely used until the menu is expanded; the process-wide
// options below switch that and the other popup features. The current paint
// manager measures every item (MeasureItem); the menu stacks the item boxes
// and sizes its window from them (CalcMenuWindowSize, GetItemRect).
//
// Who owns a popup menu. Menu objects are heap objects made by the factory
// (InstantiatePopupMenu) or by new. A sub-menu belongs to the item that
// opens it and goes with that item. A top-level menu belongs to its caller
// until the caller hands it to tracking: when tracking reports failure,
// nothing was shown and the caller still owns the menu and deletes it, once;
// when tracking reports success, the menu belongs to the popup-menu site
// (CExtPopupMenuSite::SetTopMenu), and no caller deletes it afterwards. The
// site deletes the menu, with all of its sub-menus, when the sequence ends
// (CExtPopupMenuSite::Close) - never while code of any menu is still on the
// stack: menu code that can reach Close runs inside a CMenuCodeScope, and a
// Close made within such a scope takes the menu's windows down at once but
// deletes the object only when the outermost scope ends. A Close that comes
// while the menu's own tracking has not answered yet (a handler of its
// preparation cancelled, or opened another menu) deletes nothing: tracking
// then answers false and the menu is the caller's again. A menu whose
// filling failed was never handed over: its caller deletes it.
//
// Every menu object is in the process-wide list of menus for its lifetime
// (GetAllMenus).
#pragma once
#include "Framework.h"
#include "PopupBaseWnd.h"
#include "commands/CmdIcon.h"
#include "theme/PaintManager_Menu.h"

class CExtPopupMenuSite;
class CExtCmdItem;
class CExtPaintManager;

class CExtPopupMenuWnd : public CExtPopupBaseWnd, public CExtPopupMenuPaintQuery
{
    DECLARE_DYNCREATE(CExtPopupMenuWnd)
public:
    class CExtPopupMenuCmdUI;
    struct MENUITEMDATA;

    // Track flags this model reads (the others belong to tracking).
    enum e_track_flags_t : DWORD
    {
        TMF_OPEN_EXPANDED = 0x00000100,   // all items shown at once
        TMF_NO_CMD_UI = 0x00000400,       // no command-UI update of a top-level menu
        TMF_NO_SHADOW = 0x00001000,       // the menu draws no shadow of its own
        TMF_WAIT_MODE = 0x00002000,       // wait cursor, no command-UI update
        TMF_FREE_FLOATING = 0x00004000,   // not the site's menu, no command-UI update
        TMF_ALIGN_MASK = 0x0000000F,      // alignment to the exclusion rectangle (1 to 6)
        TMF_OPENER_PAINTED = 0x00000010,  // the opener is painted with the menu
        TMF_OPENER_COOKIE = 0x00000020,   // ... when the opener's cookie says so
        TMF_SELECT_ANY = 0x00000040,      // first selectable item selected at opening
        TMF_SYNCHRONOUS = 0x00000080,     // TrackPopupMenu returns when the sequence ends
        TMF_NO_DELIVER = 0x00000200,      // the chosen command is only stored
        TMF_OWNER_DRAW = 0x00000800,      // items drawn by the receiver first
        TMF_NO_ANIMATION = 0x00008000,    // no opening animation
        TMF_OUTSIDE_SITE = 0x00080000,    // not made the site's top menu
        TMF_RIBBON_MODE = 0x00100000,     // ribbon menus: far coordinates kept
        TMF_CLOSING = 0x01000000,         // set internally: the menu is being closed
        TMF_NO_LAYERED_SHADOW = 0x02000000,
        TMF_NO_ACCEL_MEASURE = 0x20000000 // accelerator texts are left out of measuring
    };
    // Command identifiers of the item kinds.
    enum e_item_ids_t
    {
        ID_SEPARATOR_ITEM = 0,
        ID_POPUP_ITEM = -1
    };
    // Index of the expand button in GetItemRect.
    enum
    {
        IDX_NOTHING = -1,
        IDX_SCROLL_UP = -2,
        IDX_SCROLL_DOWN = -3,
        IDX_EXPAND = -4,
        IDX_TEAROFF = -5,
        IDX_RIBBON_1 = -6,
        IDX_RIBBON_2 = -7
    };
    // Recent-file commands, taken out of a built menu and put back from
    // the application's list of recent files.
    enum
    {
        ID_FILE_MRU_FIRST = 0xE110,
        ID_FILE_MRU_LAST = 0xE11F,
        IDS_RECENT_FILE_TEXT = 30004,
        IDS_RECENT_FILE_TIP = 30005
    };

    CExtPopupMenuWnd();
    // Deletes every item with its sub-menu and leaves the list of menus.
    ~CExtPopupMenuWnd() override;

    // --- process-wide options ---------------------------------------------
    static bool g_bMenuShadows;
    static bool g_bMenuHideRarelyUsed;
    static bool g_bMenuExpandAfterDelay;
    static bool g_bMenuHighlightRarelyUsed;
    static bool g_bMenuShowTips;
    static bool g_bMenuAnimateExpanding;
    static bool g_bMenuInWorkArea;
    static int g_nMenuAnimationType;
    static int g_nMenuAutoExpandDelay; // milliseconds
    // Icons drawn at twice their size in menus (off in this system).
    static bool g_bMenuLargeIcons;
    // Name of an animation kind (0 to 10) for the customisation options:
    // the string resource 30358 + index, or the English name; empty for an
    // unknown kind.
    static CString GetAnimationName(int nKind);

    // --- registered messages ------------------------------------------------
    static const UINT g_nMsgPrepareMenu;
    static const UINT g_nMsgPrepareOneMenuLevel;
    static const UINT g_nMsgNotifyMenuClosed;
    static const UINT g_nMsgInstantiatePopupMenu;
    static const UINT g_nMsgPrepareDesktopBk;
    static const UINT g_nMsgPopupNext;
    static const UINT g_nMsgPopupPrev;
    static const UINT g_nMsgNotifyMenuExpanded;
    static const UINT g_nMsgPopupDrawItem;
    static const UINT g_nMsgPopupDrawLeftArea;
    static const UINT g_nMsgPopupDrawBackground;
    static const UINT g_nMsgCreateInplaceEdit;
    static const UINT g_nMsgRibbonFileMenuButtonInvocation;
    static const UINT g_nMsgRibbonFileMenuButtonQuery;
    static const UINT g_nMsgItemCoveringNotification;
    static const UINT g_nMsgTearOff;
    static const UINT g_nMsgCustomFloatPos;

    // What g_nMsgPrepareMenu and g_nMsgPrepareOneMenuLevel carry (wParam
    // points to it; lParam is the menu as well). A handler that changed the
    // menu sets PMF_CHANGED, so that the menu decides again which items it
    // shows and asks for their states again; PMF_CANCEL stops the showing.
    struct MsgPrepareMenuData_t
    {
        enum : BYTE
        {
            PMF_CHANGED = 0x01,
            PMF_CANCEL = 0x02
        };
        explicit MsgPrepareMenuData_t(CExtPopupMenuWnd* pPopup) : m_nFlags(0), m_pPopup(pPopup) {}
        BYTE m_nFlags;
        CExtPopupMenuWnd* m_pPopup;
    };

    // Tells whether a menu object still exists after foreign code has run:
    // a handler may delete the very menu that notified it. Made on the
    // stack around such calls; the menu's destructor clears every check
    // that watches it.
    class CAliveCheck
    {
    public:
        explicit CAliveCheck(const CExtPopupMenuWnd* pMenu);
        ~CAliveCheck();
        CAliveCheck(const CAliveCheck&) = delete;
        CAliveCheck& operator=(const CAliveCheck&) = delete;
        bool IsAlive() const { return m_pMenu != NULL; }

    private:
        const CExtPopupMenuWnd* m_pMenu;
        CAliveCheck* m_pNext;
        friend class CExtPopupMenuWnd;
    };

    // --- the factory ------------------------------------------------------------
    // What g_nMsgInstantiatePopupMenu carries (wParam points to it): a
    // window that wants to supply the object stores it in m_pResult.
    struct INSTANTIATEPOPUPMENUDATA
    {
        CRuntimeClass* m_pClass;
        CObject* m_pCreator;
        void* m_pExtra;
        CExtPopupBaseWnd* m_pResult;
    };
    // Offers the request to hWndOwner and then up its chain of windows
    // (child to parent; the walk ends at the first window that is not a
    // child, as this framework has no frame windows), and creates an object
    // of pClass when no window supplies one. NULL when pClass cannot make a
    // popup window.
    static CExtPopupBaseWnd* InstantiatePopupMenu(HWND hWndOwner, CRuntimeClass* pClass, CObject* pCreator = NULL,
                                                  void* pExtra = NULL);

    // --- filling ------------------------------------------------------------------
    // Empties the menu and makes it a top-level menu for the receiver;
    // false for a sub-menu.
    virtual bool CreatePopupMenu(HWND hWndCmdReceiver);
    // Rebuilds the items from pMenu (its first sub-menu with bPopupMenu).
    // Unless bNoRefToCmdMngr the menu's commands are imported into the
    // profile that serves the receiver first, and every command item takes
    // its texts and state from that profile. False for a missing menu, a
    // receiver that no profile serves, or an item that cannot be read; the
    // menu then keeps the items built so far.
    virtual bool UpdateFromMenu(HWND hWndCmdReceiver, CMenu* pMenu, bool bPopupMenu = true, bool bTopLevel = true,
                                bool bNoRefToCmdMngr = false);

    // --- items ------------------------------------------------------------------------
    INT_PTR ItemGetCount() const { return m_arrItems.GetSize(); }
    MENUITEMDATA& ItemGetInfo(INT_PTR nIndex);
    const MENUITEMDATA& ItemGetInfo(INT_PTR nIndex) const;
    // Empty for an index out of range.
    CString ItemGetText(INT_PTR nIndex) const;
    CString ItemGetAccelText(INT_PTR nIndex) const;
    // False for an index out of range.
    bool ItemSetAccelText(INT_PTR nIndex, LPCTSTR lpszAccelText);
    // The sub-menu of an item, or NULL.
    CExtPopupMenuWnd* ItemGetPopup(INT_PTR nIndex) const;
    // The first item of the command, or -1.
    INT_PTR ItemFindPosForCmdID(UINT nCmdID) const;
    // Removes an item (its sub-menu is deleted); -1 removes every item.
    // False for an index out of range.
    bool ItemRemove(INT_PTR nIndex = -1);
    // Inserts an item at nPos (-1 appends): a separator for nCmdID 0, an
    // item with a new, empty sub-menu for (UINT)-1, else a command item.
    // A command item without lpszText takes its texts from the receiver's
    // profile (false when the command is not registered there); with
    // lpszText it has its own state and texts. False for a position out of
    // range.
    bool ItemInsert(UINT nCmdID = 0, INT_PTR nPos = -1, LPCTSTR lpszText = NULL, HICON hIcon = NULL);
    // The icon drawn for an item: its own, else its command's in the
    // receiver's profile; NULL when there is none (or it is empty).
    CExtCmdIcon* ItemGetIcon(INT_PTR nIndex);
    // The command of a command item in the receiver's profile, or NULL.
    CExtCmdItem* ItemGetCmd(INT_PTR nIndex) const;

    // --- state updates ------------------------------------------------------------
    // Asks the receiver's command handlers for the state of every item
    // (sub-menus included), unless the track flags say not to. Window-system
    // and window-list commands are left to UpdateSystemCommandItems.
    virtual void UpdateCmdUI();
    // Enabled states and texts of the window-system commands, from the
    // receiver window's placement, styles and system menu.
    virtual void UpdateSystemCommandItems();
    // Decides which items a personalised menu shows and recomputes the
    // content size.
    virtual void UpdateDisplayedItems();
    // Expands a collapsed menu (every item displayed).
    void SetExpanded(bool bExpanded = true);
    bool IsExpanded() const { return m_bExpanded; }
    bool IsTopLevel() const { return m_bTopLevel; }
    bool HasHiddenItems() const { return m_bHasHiddenItems; }
    // Every item but the separators is hidden while the menu is collapsed
    // (false for an empty menu).
    bool IsAllItemsRarelyUsed() const;

    // --- layout ---------------------------------------------------------------------
    // Sets the measured width, height and icon column of an item.
    virtual void MeasureItem(MENUITEMDATA& mi);
    // Content width (at least 80) and height of the displayed items.
    SIZE GetContentSize() const { return m_sizeContent; }
    // Size of the window's client area, shadow margin included.
    virtual CSize CalcMenuWindowSize() const;
    // The client rectangle without the shadow margin.
    CRect GetContentRect() const override;
    // The box of displayed item nIndex (or the expand button for
    // IDX_EXPAND) in client coordinates; bInner gives the selection box.
    // Empty for an item that is not displayed. Stores the boxes in the item.
    virtual CRect GetItemRect(INT_PTR nIndex, bool bInner = false);
    // Width of the side strip some menu kinds reserve at the leading edge.
    virtual int GetLeftAreaWidth() const { return 0; }
    // The displayed item that closes the menu (its box is one pixel
    // shorter), or -1.
    INT_PTR GetLastDisplayedItem() const;

    // --- the site ---------------------------------------------------------------------
    static CExtPopupMenuSite& GetSite();
    // A menu sequence is open (the site has a top menu).
    static bool IsMenuTracking();
    // Closes the open sequence, unless it is closing already.
    static void CancelMenuTracking();
    // The list of every menu object that exists.
    static CTypedPtrList<CPtrList, CExtPopupMenuWnd*>& GetAllMenus();

    // Runs while menu code is on the stack: a menu sequence closed inside
    // the scope is deleted when the outermost scope ends.
    class CMenuCodeScope
    {
    public:
        CMenuCodeScope();
        ~CMenuCodeScope();
        CMenuCodeScope(const CMenuCodeScope&) = delete;
        CMenuCodeScope& operator=(const CMenuCodeScope&) = delete;
        static bool IsActive();
    };

    // --- tracking (PopupMenuTrack*.cpp) -------------------------------------------
    // Shows the menu for its receiver and runs the sequence. False when
    // nothing was shown: the caller still owns the menu. True: the site owns
    // it (unless TMF_OUTSIDE_SITE or TMF_FREE_FLOATING); true as well when a
    // handler deleted the menu meanwhile, as the caller then has nothing
    // left to delete. x or y below -32000 means the cursor position. With
    // TMF_SYNCHRONOUS the call returns when the sequence has ended.
    // pResultCmd gets the chosen command when the sequence ends; without
    // TMF_SYNCHRONOUS it must stay valid until then.
    virtual bool TrackPopupMenu(UINT nFlags, int x, int y, const RECT* pExclude = NULL, void* pCookie = NULL,
                                void* pPaintCallback = NULL, UINT* pResultCmd = NULL, bool bCookieIsObject = false);
    // Ends the whole sequence and delivers nCmdID (0: none) to hWndDeliver
    // (the receiver when NULL). May delete this menu.
    virtual void EndSequence(UINT nCmdID = 0, HWND hWndDeliver = NULL);
    // Where a menu of size fits, from the point, the exclusion rectangle,
    // the alignment and the reference area; pure.
    struct PLACEMENT_t
    {
        SIZE m_size;          // window size, shadow margin included
        POINT m_pt;           // the point given to tracking
        RECT m_rcExclude;     // valid with m_bExclude
        bool m_bExclude;
        int m_nAlign;         // 0 to 6
        RECT m_rcArea;        // the monitor or its work area
        int m_nShadow;        // self-painted shadow margin n
        int m_nTopBorder;     // the menu's top border size
        bool m_bSubMenu;
        bool m_bRTL;
        bool m_bCombined;     // painted together with its opener
    };
    struct PLACEMENT_RESULT_t
    {
        RECT m_rcWnd;
        bool m_bScroll;       // taller than the area: scroll areas
        int m_nAlign;         // the alignment finally used
        bool m_bCombinedEnded;
    };
    static PLACEMENT_RESULT_t stat_CalcPlacement(const PLACEMENT_t& in);
    // The item under a point in client coordinates: an index or a hit code.
    int HitTest(POINT ptClient);
    // An item that keys and clicks may select.
    bool IsItemSelectable(INT_PTR nIndex) const;
    // Keyboard movement with wrapping; IDX_EXPAND is the expand button of a
    // collapsed menu; -1 when nothing is selectable.
    int GetNextSelectable(int nFrom) const;
    int GetPrevSelectable(int nFrom) const;
    // Selects an item (or IDX_EXPAND, or -1) and repaints.
    void SetCurIndex(int nIndex);
    // Expands a collapsed menu in place (optionally without the expansion
    // effect); its window grows to the new size.
    void ExpandInPlace(bool bAnimate);
    // The deepest open menu of the sequence starting at this one.
    CExtPopupMenuWnd* GetInnermostMenu();
    // Opens the sub-menu of an item (optionally with its first item
    // selected); false when it has none or cannot be shown.
    bool OpenSubMenu(INT_PTR nIndex, bool bSelectFirst);
    // Closes the open sub-menu of this menu, if any.
    void CloseSubMenu();
    // Keyboard and mouse events offered by the hooks; true when taken.
    virtual bool OnHookKeyDown(UINT nVK);
    virtual bool OnHookMouse(UINT nMsg, POINT ptScreen);
    bool IsClosing() const { return (m_dwTrackFlags & TMF_CLOSING) != 0; }
    // Whether the window shows the finished menu, its selected row included:
    // once the animation is over, and from the start when the finished
    // picture is shown at once (the frames of an animation leave the
    // selection out).
    bool ShowsFinishedPicture() const { return m_bAnimFinished || m_nAnimationType == -1; }
    // Whether the sequence this menu belongs to underlines the mnemonics: a
    // menu opened from the keyboard does, one opened with the mouse follows
    // the system's setting until a key is pressed in it. Kept by the top
    // menu of the sequence.
    bool AreUnderlinesShown() const;
    // A key was pressed in the sequence: its menus underline from now on
    // (the open ones are repainted).
    void ShowUnderlines();

    // --- the window ---------------------------------------------------------------
    void PaintContent(CDC& dc, bool bBuffered) override;
    void AnimationFinished() override;
    void OnFinishedPictureShown() override;
    // [animation frames and shadows] displayed items for the expansion effect
    void OnQueryExpansionItems(std::vector<ANIMATION_ITEM_t>& arrItems) const override;

    // --- queries of the theme and the base ----------------------------------------
    // The DPI the menu is measured and painted at: that of the window it
    // sends its commands to (the system DPI when there is none).
    int GetMenuDpi() const;
    bool OnQueryLayoutRTL() const override;
    bool IsKitShadowEnabled() const override;
    bool PmQuery_IsMenuRightToLeft() const override { return OnQueryLayoutRTL(); }
    bool PmQuery_GetLastItemIconColumn(int& nWidth) const override;

    // --- fields ---------------------------------------------------------------------
    CArray<MENUITEMDATA, MENUITEMDATA&> m_arrItems;
    HWND m_hWndCmdReceiver = NULL;
    CExtPopupMenuWnd* m_pWndParentMenu = NULL;
    DWORD m_dwTrackFlags = 0;
    bool m_bUnderlinesShown = true; // read from the top menu of a sequence
    int m_nCurIndex = -1;
    CPoint m_ptTrack = CPoint(0, 0);
    CRect m_rcExclude = CRect(0, 0, 0, 0);
    int m_nScrollOffset = 0; // of a menu taller than the screen

protected:
    // The application's recent files, as display names. This framework keeps
    // no such list, so the menu answers none; a derived menu may supply one.
    virtual void OnQueryRecentFileNames(CStringArray& arrNames) const;
    // Reads position nPos of hMenu into mi; a sub-menu item gets a new
    // sub-menu object (not yet filled). False when the item cannot be read
    // or its command is unknown; nothing is left allocated then.
    virtual bool ReadMenuItem(HMENU hMenu, int nPos, MENUITEMDATA& mi, bool bNoRefToCmdMngr);
    bool RebuildFromMenu(HMENU hMenu, bool bTopLevel, bool bNoRefToCmdMngr, int nDepth);
    bool InsertRecentFiles(INT_PTR nPos);
    // The icon an item shows: its own, else its command's; NULL for none.
    CExtCmdIcon* FindItemIcon(MENUITEMDATA& mi) const;
    // Makes the icon column of every item the widest one.
    void AlignItems();
    // Empties and deletes a sub-menu object.
    static void stat_DeleteSubMenu(CExtPopupMenuWnd* pPopup);
    void PaintMenuInto(CDC& dc, CExtPaintManager* pPM, const CRect& rcContent);
    // Shows this menu level (top level or sub-menu); false when it cannot
    // be shown.
    bool ShowMenuLevel(int x, int y, const RECT* pExclude);
    // TrackPopupMenu up to the showing (the synchronous loop excluded).
    bool TrackShow(UINT nFlags, int x, int y, const RECT* pExclude, void* pCookie, UINT* pResultCmd,
                   bool bCookieIsObject);
    // The alignment of a sub-menu: 0 below a parent tracked with an
    // alignment (3 when it is right-to-left and opened below or above its
    // opener) or below the top level; deeper down, the side the parent went
    // to from its own parent (3 to the left, 1 to the right).
    int GetSubMenuAlignment() const;
    // The reference area for a placement.
    CRect GetPlacementArea(const RECT* pExclude, POINT pt) const;
    // Starts the opening animation (or the finished picture at once).
    void StartOpeningAnimation();
    // Creates the layered shadow window when it is wanted and not there yet.
    void CreateLayeredShadow();
    // The finished picture reached the screen with the selected row shown.
    bool m_bShownWithSelection = false;
    // The layered shadow may come with the finished picture, before the end:
    // so at opening. An expansion waits for its end: the shadow of the smaller
    // menu has just gone, and the windows below may not have repainted its
    // place yet, which a shadow blended over the screen would keep.
    bool m_bShadowWithPicture = false;
    void ExecuteItem(INT_PTR nIndex);
    void OnMenuTimer(UINT nID);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    POINT m_ptButtonDownAtOpen = {0, 0};
    UINT m_nButtonDownAtOpen = 0; // WM_LBUTTONUP or WM_RBUTTONUP to ignore once
    int m_nExpandHoverCount = 0;
    int m_nDelayedSubMenu = -1;

    bool m_bTopLevel = false;
    bool m_bHasHiddenItems = false;
    bool m_bExpanded = false;
    CSize m_sizeContent = CSize(80, 0);

public:
    // --- drawing by the receiver (TMF_OWNER_DRAW) ---------------------------
    // State bits of an item handed to the receiver for drawing.
    enum e_draw_item_state_t : UINT
    {
        DIS_SELECTED = 0x0001,
        DIS_ENABLED = 0x0002,
        DIS_CHECKED = 0x0004,
        DIS_RADIO = 0x0008,
        DIS_INDETERMINATE = 0x0010,
        DIS_POPUP = 0x0020,         // opens a sub-menu
        DIS_SUBMENU_OPEN = 0x0040,  // ... which is on screen
        DIS_RARELY_USED = 0x0080,   // painted as rarely used
        DIS_DEFAULT = 0x0100,       // the default item (bold)
        DIS_SEPARATOR = 0x0200
    };
    // What g_nMsgPopupDrawItem carries (wParam points to it, lParam 0): a
    // receiver that draws the item itself answers non-zero, and the menu
    // then leaves that row alone. The record lives for the call only.
    struct DRAWITEMDATA_t
    {
        CDC* m_pDC;
        CExtPopupMenuWnd* m_pPopup;
        INT_PTR m_nIndex;
        const MENUITEMDATA* m_pItemData;
        RECT m_rcItem;       // the whole row
        RECT m_rcSelection;  // the selection box inside it
        UINT m_nState;       // e_draw_item_state_t bits
        // Paints the row as the menu would, for a receiver that only adds
        // to the usual picture.
        void PaintDefault() const;
    };
    // What g_nMsgPopupDrawLeftArea carries: the side strip of a menu that
    // reserves one (GetLeftAreaWidth); non-zero when the receiver drew it.
    struct DRAWLEFTAREADATA_t
    {
        CDC* m_pDC;
        CExtPopupMenuWnd* m_pPopup;
        RECT m_rcLeftArea;
    };
    // What g_nMsgPopupDrawBackground carries: the menu's face before the
    // border and the rows; non-zero when the receiver filled it.
    struct DRAWBACKGROUNDDATA_t
    {
        CDC* m_pDC;
        CExtPopupMenuWnd* m_pPopup;
        RECT m_rcBackground;
    };
    // Whether the receiver is offered the drawing of this menu.
    bool IsOwnerDrawMode() const;
    // Paints one displayed row through the theme (no offer to the receiver).
    void PaintItemDefault(CDC& dc, INT_PTR nIndex);

    // --- a menu taller than its area ------------------------------------------
    // The window is shorter than the menu's content: the rows scroll between
    // a scroll area at the top and one at the bottom.
    bool IsScrollMode() const;
    // The scroll area of a hit code (IDX_SCROLL_UP, IDX_SCROLL_DOWN) in
    // client coordinates; empty outside scroll mode.
    CRect GetScrollAreaRect(int nCode) const;
    // Where the rows show: between the scroll areas in scroll mode, else the
    // inside of the border.
    CRect GetItemViewRect() const;
    // The lowest scroll offset (the last row at the bottom of the view).
    int GetMinScrollOffset() const;
    // Moves the rows by nDelta pixels (positive shows earlier rows), kept in
    // range; false when nothing moved.
    bool ScrollBy(int nDelta);
    // Scrolls a displayed row fully into the view.
    void EnsureItemVisible(INT_PTR nIndex);

protected:
    enum
    {
        ID_PERIOD_SCROLLING = 50,
        SCROLL_STEP_MAX = 400,
        SCROLL_TICKS_PER_GROWTH = 10 // the step grows by half every 500 ms
    };
    // One tick of timer 668 while the pointer rests on a scroll area.
    void OnScrollTimer();
    // Sends a drawing offer to the receiver; false when the menu or its
    // window went away meanwhile (nothing of the menu may be touched then).
    bool OfferDrawing(UINT nMsg, void* pData, LRESULT& lResult);
    // Shows the item's screen tip (g_bMenuShowTips) or hides this menu's tip.
    void UpdateItemTip(int nIndex);
    int m_nScrollArea = 0;  // the scroll area the pointer rests on, or 0
    int m_nScrollStep = 0;
    int m_nScrollTicks = 0;

    friend class CExtPopupMenuSite;
};

// One item of a popup menu. Items are values in the menu's array; the
// sub-menu is owned through m_pPopup and deleted by the menu (never by the
// record, which the array copies while it grows).
struct CExtPopupMenuWnd::MENUITEMDATA
{
    MENUITEMDATA();

    // Splits at the first tab: the text before it, the accelerator after it
    // (which the text otherwise leaves alone); computes the mnemonic.
    void SetText(LPCTSTR lpszText);
    void SetAccelText(LPCTSTR lpszText) { m_sAccelText = lpszText != NULL ? lpszText : ""; }
    bool IsSeparator() const { return m_nCmdID == ID_SEPARATOR_ITEM; }
    bool IsPopup() const { return m_nCmdID == ID_POPUP_ITEM; }
    bool IsEnabled() const { return m_bEnabled || m_bForceEnabled; }
    // Left, top, right and bottom margins (the -1 defaults resolved).
    RECT GetMargins() const;
    int GetItemBoxWidth() const;
    int GetItemBoxHeight() const;
    // The character after the first single "&" (a whole character of the
    // active code page), upper-cased, as a code point; 0 for none.
    static UINT stat_GetMnemonic(LPCTSTR lpszText);
    // The text as it reads: "&x" gives "x", "&&" gives "&".
    static CString stat_RemoveMnemonicMarks(LPCTSTR lpszText);

    int m_nCmdID;
    CExtPopupMenuWnd* m_pPopup; // owned by the menu
    int m_nIndex;
    CString m_sText;
    CString m_sAccelText;
    CString m_sTipText;
    CString m_sExtText;
    CExtCmdIcon m_iconOwn;
    HWND m_hWndCmdReceiver;
    UINT m_chMnemonic; // code point, upper-cased (stat_GetMnemonic)

    // Set by measuring and layout.
    int m_cxMeasured;
    int m_cyMeasured;
    int m_nIconColumnWidth;
    RECT m_rcMargins; // -1: the default of that side
    RECT m_rcOuter;
    RECT m_rcInner;

    bool m_bEnabled : 1;
    bool m_bForceEnabled : 1;
    bool m_bChecked : 1;
    bool m_bRadio : 1;
    bool m_bIndeterminate : 1;
    bool m_bDefault : 1;
    bool m_bOwnState : 1;
    bool m_bDisplayed : 1;
    // Hidden in the collapsed menu (painted as rarely used when expanded).
    bool m_bRarelyUsed : 1;
    // Items drawn by a handler of their own (none in this system).
    bool m_bCustomHandler : 1;
};

// The command-UI object through which the receiver's update handlers write
// an item's state.
class CExtPopupMenuWnd::CExtPopupMenuCmdUI : public CCmdUI
{
public:
    CExtPopupMenuCmdUI(CExtPopupMenuWnd* pMenu, INT_PTR nItemIndex);

    void Enable(BOOL bOn = TRUE) override;
    void SetCheck(int nCheck = 1) override;
    void SetRadio(BOOL bOn = TRUE) override;
    void SetText(LPCTSTR lpszText) override;

    CExtPopupMenuWnd* m_pMenu; // not owned
    INT_PTR m_nItemIndex;

private:
    MENUITEMDATA* Item() const;
};

// The process-wide site of the open menu sequence. It owns the top-level
// menu while it is shown (see the ownership rule above) and keeps the thread
// hooks that feed the open menus.
class CExtPopupMenuSite
{
public:
    CExtPopupMenuSite() = default;
    ~CExtPopupMenuSite();
    CExtPopupMenuSite(const CExtPopupMenuSite&) = delete;
    CExtPopupMenuSite& operator=(const CExtPopupMenuSite&) = delete;

    bool IsEmpty() const { return m_pTopMenu == NULL; }
    bool IsShutdownMode() const { return m_bShuttingDown; }
    CExtPopupMenuWnd* GetTopMenu() const { return m_pTopMenu; }
    // Closes an open sequence first, then takes pMenu and installs the
    // hooks. Taking the menu that is already the top menu changes nothing.
    // False (and nothing taken) for NULL or a sub-menu.
    bool SetTopMenu(CExtPopupMenuWnd* pMenu);
    // Ends the sequence: hooks removed, the owner's status prompt restored,
    // the top menu emptied, destroyed and deleted (later, when menu code is
    // on the stack). Nothing while closing already.
    void Close();
    bool IsHookInstalled() const { return m_hHookMouse != NULL || m_hHookKeyboard != NULL; }

    UINT* m_pResultCmd = NULL;
    // The top menu whose TrackPopupMenu has not answered yet. Closing the
    // site takes such a menu back without deleting it: its tracking answers
    // false and the menu stays its caller's.
    CExtPopupMenuWnd* m_pMenuInShowing = NULL;
    // The sequence was ended by an Alt key-down: the keyboard hook stays
    // until the release of that Alt has been swallowed (or another key comes),
    // so the receiver never sees a lone Alt and goes into its menu mode.
    bool m_bEatAltUp = false;
    // The menu running its opening or expansion animation (input is
    // swallowed meanwhile); cleared when that menu closes or goes away.
    CExtPopupMenuWnd* m_pAnimatingMenu = NULL;
    // Whether the hooks swallow input: while the animating menu runs frames,
    // not once it shows its finished picture, so that a key pressed as soon
    // as a menu without animation appears is not lost.
    bool IsInputHeldByAnimation() const;

    // Hook handlers; true when the event was taken (not passed on).
    virtual bool OnHookMouse(int nCode, WPARAM wParam, LPARAM lParam);
    virtual bool OnHookKeyboard(int nCode, WPARAM wParam, LPARAM lParam);
    // A window of the thread is about to be destroyed: when it is the
    // receiver or a window above it, the sequence ends first.
    virtual void OnWindowDestroying(HWND hWnd);
    // A menu object is being deleted (by its owner or, against the rules,
    // by anyone else): the site forgets every reference to it.
    void OnMenuDeleted(CExtPopupMenuWnd* pMenu);

protected:
    void InstallHooks();
    void RemoveHooks();
    static LRESULT CALLBACK stat_HookMouseProc(int nCode, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK stat_HookKeyboardProc(int nCode, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK stat_HookCbtProc(int nCode, WPARAM wParam, LPARAM lParam);
    // Empties, destroys and deletes a menu taken from the site.
    static void stat_DestroyMenu(CExtPopupMenuWnd* pMenu);
    // Deletes the menus whose deletion waited for menu code to leave the
    // stack.
    static void stat_FlushPending();

    CExtPopupMenuWnd* m_pTopMenu = NULL;
    bool m_bShuttingDown = false;
    HHOOK m_hHookMouse = NULL;
    HHOOK m_hHookKeyboard = NULL;
    HHOOK m_hHookCbt = NULL;

    friend class CExtPopupMenuWnd;
    friend class CExtPopupMenuWnd::CMenuCodeScope;
};
