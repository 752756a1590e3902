// CExtCmdItem and CExtCmdItemUI.
#include "CmdItem.h"
#include "resources/ResourceManager.h"

bool g_bDisableUnhandledCommands = true;

namespace
{
const CExtCmdProfileAccess* g_pCmdProfileAccess = NULL;

void stat_HalveUsage(CExtCmdItem& item, void*)
{
    item.m_nUsageCount >>= 1;
}

// Tabs become blanks, carriage returns go, and both ends are trimmed.
void stat_CleanTipText(CString& str)
{
    // Tabs inside the text become blanks rather than vanishing, and dropping '\r' lets a
    // "prompt\r\ntip" resource split cleanly at its '\n': for example, "Opens a file\r\nOpen"
    // becomes "Opens a file\nOpen".
    str.Replace('\t', ' ');
    str.Remove('\r');
    str.Trim();
}
} // namespace

void ExtSetCmdProfileAccess(const CExtCmdProfileAccess* pAccess)
{
    // Only the pointer is kept, so the table must outlive every item that uses it. Passing NULL
    // makes GetOwner return NULL, and every item then behaves as one without owner.
    g_pCmdProfileAccess = pAccess;
}

const CExtCmdProfileAccess* ExtGetCmdProfileAccess()
{
    return g_pCmdProfileAccess;
}

CExtCmdItem::CExtCmdItem(UINT nCmdID) : m_nCmdID(nCmdID)
{
}

// m_nCmdID is also set in the initializer list. Since this runs inside a constructor, the base
// AssignFrom runs even though it is virtual.
CExtCmdItem::CExtCmdItem(const CExtCmdItem& other) : m_nCmdID(other.m_nCmdID)
{
    AssignFrom(other);
}

CExtCmdItem::~CExtCmdItem()
{
}

void CExtCmdItem::AssignFrom(const CExtCmdItem& other)
{
    // Returning early makes self-assignment a no-op.
    if (&other == this)
        return;
    // The copy keeps the same owner pointer, so it reads and writes that profile's totals and
    // icons.
    m_pProfile = other.m_pProfile;
    m_nCmdID = other.m_nCmdID;
    m_nIconIndex = other.m_nIconIndex;
    m_dwStateFlags = other.m_dwStateFlags;
    m_dwExtraFlags = other.m_dwExtraFlags;
    m_sMenuText = other.m_sMenuText;
    m_sToolbarText = other.m_sToolbarText;
    m_sTipTool = other.m_sTipTool;
    m_sTipStatus = other.m_sTipStatus;
    m_sAccelText = other.m_sAccelText;
    m_nUsageCount = other.m_nUsageCount;
    m_nParam1 = other.m_nParam1;
    m_nParam2 = other.m_nParam2;
    m_nParam3 = other.m_nParam3;
    m_nParam4 = other.m_nParam4;
}

void CExtCmdItem::MergeNonEmpty(const CExtCmdItem& other)
{
    // Index 0 counts as present; only a negative index means "no icon". Flags, counters and
    // parameters are left untouched.
    if (other.m_nIconIndex >= 0)
        m_nIconIndex = other.m_nIconIndex;
    if (!other.m_sMenuText.IsEmpty())
        m_sMenuText = other.m_sMenuText;
    if (!other.m_sToolbarText.IsEmpty())
        m_sToolbarText = other.m_sToolbarText;
    if (!other.m_sTipTool.IsEmpty())
        m_sTipTool = other.m_sTipTool;
    if (!other.m_sTipStatus.IsEmpty())
        m_sTipStatus = other.m_sTipStatus;
    if (!other.m_sAccelText.IsEmpty())
        m_sAccelText = other.m_sAccelText;
}

void CExtCmdItem::FillMissing(const CExtCmdItem& other)
{
    // Any negative index counts as missing, and the other's index is taken even when it is
    // negative too. The toolbar text is not filled here.
    if (m_nIconIndex < 0)
        m_nIconIndex = other.m_nIconIndex;
    if (m_sMenuText.IsEmpty())
        m_sMenuText = other.m_sMenuText;
    if (m_sTipTool.IsEmpty())
        m_sTipTool = other.m_sTipTool;
    if (m_sTipStatus.IsEmpty())
        m_sTipStatus = other.m_sTipStatus;
    if (m_sAccelText.IsEmpty())
        m_sAccelText = other.m_sAccelText;
}

CExtCmdProfile* CExtCmdItem::GetOwner() const
{
    // While no access table is installed, m_pProfile is ignored. Callers can therefore dereference
    // g_pCmdProfileAccess whenever this returns non-NULL.
    return g_pCmdProfileAccess != NULL ? m_pProfile : NULL;
}

CExtCmdIcon* CExtCmdItem::GetOwnIcon() const
{
    CExtCmdProfile* pProfile = GetOwner();
    // Unlike the other entries of the table, the icon callback is checked for NULL before it is
    // called.
    if (pProfile == NULL || g_pCmdProfileAccess->pfnGetCommandIcon == NULL)
        return NULL;
    return g_pCmdProfileAccess->pfnGetCommandIcon(*pProfile, m_nCmdID);
}

// --- usage statistics ----------------------------------------------------------

void CExtCmdItem::NormalizeUsage()
{
    CExtCmdProfile* pProfile = GetOwner();
    if (pProfile == NULL)
        return;
    // The call returns a reference into the profile, so the halving below writes straight back to
    // the profile's total.
    UINT& nTotal = g_pCmdProfileAccess->pfnTotalUsage(*pProfile);
    if (nTotal < 0xFFFFFFFEu)
        return;
    nTotal >>= 1;
    // Halving every item roughly keeps their shares: counters 10 and 3 become 5 and 1. Each
    // halving rounds down.
    g_pCmdProfileAccess->pfnForEachCommand(*pProfile, stat_HalveUsage, NULL);
}

bool CExtCmdItem::StateIsExcludedFromUsage() const
{
    return ExtCmdIsSpecialCommand(m_nCmdID) || HasStateBits(STATE_USAGE_EXCLUDED);
}

bool CExtCmdItem::StateIsUsageSuspended() const
{
    return !ExtCmdIsSpecialCommand(m_nCmdID) && HasStateBits(STATE_USAGE_SUSPENDED);
}

bool CExtCmdItem::IsRarelyUsed() const
{
    if (StateIsExcludedFromUsage())
        return false;
    // Without an owner, both the percentage and the threshold are 0, and 0 < 0 is false. With a
    // total of 1000, a counter of 30 gives 3%, which is rarely used under a threshold of 5.
    return GetUsagePercent() < GetRarelyUsedPercent();
}

UINT CExtCmdItem::GetUsagePercent() const
{
    const UINT nTotal = GetProfileTotalUsage();
    if (nTotal == 0)
        return 0;
    // In 64 bits: a counter above 42,949,672 times 100 does not fit 32. A
    // counter above the total (which a consistent profile never has) is a
    // share of 100.
    const ULONGLONG nPercent = (ULONGLONG)m_nUsageCount * 100u / nTotal;
    // Clamping to 100 keeps the result a valid share, even when a counter exceeds the total.
    return nPercent > 100u ? 100u : (UINT)nPercent;
}

void CExtCmdItem::IncrementUsage()
{
    if (StateIsExcludedFromUsage() || StateIsUsageSuspended())
        return;
    CExtCmdProfile* pProfile = GetOwner();
    if (pProfile == NULL)
    {
        // Without an owner, only the item's own counter grows, and it stops at 0xFFFFFFFF.
        if (m_nUsageCount != 0xFFFFFFFFu)
            m_nUsageCount++;
        return;
    }
    // A total at the limit (a loaded one can be) is halved before it grows,
    // so that it never wraps to 0; a counter at the limit (only a profile
    // whose total was set below its counters has one) stays there.
    NormalizeUsage();
    if (m_nUsageCount == 0xFFFFFFFFu)
        return;
    m_nUsageCount++;
    g_pCmdProfileAccess->pfnTotalUsage(*pProfile)++;
    // The increment can lift the total to 0xFFFFFFFE, which is halved at once. For example,
    // 0xFFFFFFFD passes the first call unchanged, becomes 0xFFFFFFFE, then becomes 0x7FFFFFFF.
    NormalizeUsage();
}

void CExtCmdItem::ResetUsage()
{
    if (StateIsExcludedFromUsage() || StateIsUsageSuspended())
        return;
    // Nothing is subtracted from the owner's total, so every share is still measured against the
    // old total.
    m_nUsageCount = 0;
}

UINT CExtCmdItem::GetProfileTotalUsage() const
{
    CExtCmdProfile* pProfile = GetOwner();
    return pProfile != NULL ? g_pCmdProfileAccess->pfnTotalUsage(*pProfile) : 0;
}

UINT CExtCmdItem::GetRarelyUsedPercent() const
{
    CExtCmdProfile* pProfile = GetOwner();
    return pProfile != NULL ? g_pCmdProfileAccess->pfnRarelyUsedPercent(*pProfile) : 0;
}

void CExtCmdItem::SetRarelyUsedPercent(UINT nPercent)
{
    // With an owner, 150 is stored as 100. Without an owner, nothing is stored.
    if (CExtCmdProfile* pProfile = GetOwner())
        g_pCmdProfileAccess->pfnRarelyUsedPercent(*pProfile) = nPercent > 100 ? 100 : nPercent;
}

bool CExtCmdItem::IsUsagePersisted() const
{
    // A zero counter is never persisted, nor is the counter of any excluded, suspended, transient
    // or window-system command.
    return !StateIsExcludedFromUsage() && !StateIsUsageSuspended() && !StateIsTransient() &&
           !ExtCmdIsSysCommand(m_nCmdID) && m_nUsageCount != 0;
}

// --- tips and texts -------------------------------------------------------------

void CExtCmdItem::ClearTips()
{
    m_sTipTool.Empty();
    m_sTipStatus.Empty();
}

bool CExtCmdItem::LoadTipsFromResource()
{
    ClearTips();
    // Identifiers 0 and those with the top bit set are not looked up. Because ClearTips ran first,
    // a false result always leaves both tips empty.
    if (m_nCmdID == 0 || (int)m_nCmdID < 0)
        return false;
    CString strText;
    if (!g_ResourceManagerHolder->LoadString(strText, m_nCmdID))
        return false;
    stat_CleanTipText(strText);
    if (strText.IsEmpty())
        return false;
    // The split is at the last '\n', so any earlier line breaks stay inside the status prompt.
    const int nPos = strText.ReverseFind('\n');
    if (nPos < 0)
    {
        // A string with no '\n' becomes the status prompt alone; the tooltip stays empty.
        m_sTipStatus = strText;
        return true;
    }
    m_sTipTool = strText.Mid(nPos + 1);
    // Trimming again removes the blanks on either side of the split.
    m_sTipTool.Trim();
    m_sTipStatus = strText.Left(nPos);
    m_sTipStatus.Trim();
    return true;
}

CString CExtCmdItem::GetDisplayText() const
{
    CString strText;
    GetDisplayTextInto(strText);
    return strText;
}

void CExtCmdItem::GetDisplayTextInto(CString& strText) const
{
    if (!m_sMenuText.IsEmpty())
        strText = m_sMenuText;
    else if (!m_sTipTool.IsEmpty())
        strText = m_sTipTool;
    else
        strText = m_sToolbarText;
}

CString CExtCmdItem::GetStatusTipText() const
{
    return m_sTipStatus;
}

// --- command routing and delivery -------------------------------------------------

bool CExtCmdItem::UpdateFromTarget(CCmdTarget* pTarget, UINT nIndex)
{
    // The UI object writes the handler's answers straight into this item, through Enable,
    // SetCheck, SetRadio and SetText.
    CExtCmdItemUI cmdUI(this, 0);
    cmdUI.m_nIndex = nIndex;
    // These identifiers bypass pTarget completely and always report success.
    if (ExtCmdIsSysCommand(m_nCmdID) || ExtCmdIsWindowListCommand(m_nCmdID))
    {
        cmdUI.Enable(TRUE);
        return true;
    }
    return cmdUI.DoUpdate(pTarget, g_bDisableUnhandledCommands ? TRUE : FALSE) != FALSE;
}

bool CExtCmdItem::DeliverToOwnerOf(CWnd* pWnd, bool bSend)
{
    const HWND hWnd = pWnd != NULL ? pWnd->GetSafeHwnd() : NULL;
    if (hWnd == NULL)
        return false;
    // The owner is preferred, then the parent. If neither exists, Deliver receives NULL and
    // returns false.
    HWND hTarget = ::GetWindow(hWnd, GW_OWNER);
    if (hTarget == NULL)
        hTarget = ::GetParent(hWnd);
    return Deliver(hTarget, bSend);
}

bool CExtCmdItem::DeliverToWindow(CWnd* pWnd, bool bSend)
{
    return Deliver(pWnd != NULL ? pWnd->GetSafeHwnd() : NULL, bSend);
}

bool CExtCmdItem::Deliver(HWND hWnd, bool bSend)
{
    if (hWnd == NULL)
        return false;
    // The use is counted before the message is sent or posted, even when that call then fails.
    IncrementUsage();
    UINT nMsg = WM_COMMAND;
    LPARAM lParam = 0;
    if (ExtCmdIsSysCommand(m_nCmdID))
    {
        // Window-system commands carry the cursor position, as a click on
        // the system menu does.
        nMsg = WM_SYSCOMMAND;
        POINT pt = {0, 0};
        ::GetCursorPos(&pt);
        // MAKELPARAM packs x into the low word and y into the high word, so each coordinate is cut
        // to 16 bits.
        lParam = MAKELPARAM((WORD)pt.x, (WORD)pt.y);
    }
    const WPARAM wParam = (WPARAM)m_nCmdID;
    if (bSend)
        return ::SendMessageA(hWnd, nMsg, wParam, lParam) != 0;
    return ::PostMessageA(hWnd, nMsg, wParam, lParam) != FALSE;
}

// --- system changes ---------------------------------------------------------------

void CExtCmdItem::OnThemeInstalled()
{
    // This and the following handlers do nothing unless the item has an owner and that owner holds
    // an icon for the command.
    if (CExtCmdIcon* pIcon = GetOwnIcon())
        pIcon->OnThemeInstalled();
}

void CExtCmdItem::OnSystemColorsChanged(CExtPaintManager* pPM)
{
    if (CExtCmdIcon* pIcon = GetOwnIcon())
        pIcon->GenerateStatePictures(pPM);
}

void CExtCmdItem::OnSettingsChanged(CExtPaintManager* pPM, UINT uFlags, LPCTSTR lpszSection)
{
    if (CExtCmdIcon* pIcon = GetOwnIcon())
        pIcon->OnSettingsChanged(pPM, uFlags, lpszSection);
}

void CExtCmdItem::OnDisplayModeChanged(CExtPaintManager* pPM, int nDepthBPP, int cxScreen, int cyScreen)
{
    if (CExtCmdIcon* pIcon = GetOwnIcon())
        pIcon->OnDisplayModeChanged(pPM, nDepthBPP, cxScreen, cyScreen);
}

void CExtCmdItem::OnVisualThemeChanged(CExtPaintManager* pPM, WPARAM wParam, LPARAM lParam)
{
    if (CExtCmdIcon* pIcon = GetOwnIcon())
        pIcon->OnVisualThemeChanged(pPM, wParam, lParam);
}

// --- CExtCmdItemUI -----------------------------------------------------------------

CExtCmdItemUI::CExtCmdItemUI(CExtCmdItem* pCmdItem, int nIndexMax) : m_pCmdItem(pCmdItem)
{
    // A NULL item gives identifier 0. The UI calls then only update the base-class flags.
    m_nID = pCmdItem != NULL ? pCmdItem->m_nCmdID : 0;
    m_nIndexMax = (UINT)nIndexMax;
    m_pOther = NULL;
}

void CExtCmdItemUI::Enable(BOOL bOn)
{
    // The flag is set even for a NULL item. MFC's DoUpdate reads it to decide whether to apply the
    // disable-unhandled default.
    m_bEnableChanged = TRUE;
    if (m_pCmdItem != NULL)
        m_pCmdItem->StateEnable(bOn != FALSE);
}

void CExtCmdItemUI::SetCheck(int nCheck)
{
    if (m_pCmdItem == NULL)
        return;
    // Clearing through StateSetCheck clears the whole check group: a radio item given SetCheck(0)
    // loses its radio bit too.
    if (nCheck == 0 || nCheck == 1)
        m_pCmdItem->StateSetCheck(nCheck != 0);
    else
        m_pCmdItem->StateSetIndeterminate(true);
}

void CExtCmdItemUI::SetRadio(BOOL bOn)
{
    if (m_pCmdItem != NULL)
        m_pCmdItem->StateSetRadio(bOn != FALSE);
}

void CExtCmdItemUI::SetText(LPCTSTR lpszText)
{
    // Only the menu text changes, and a NULL text leaves it empty.
    if (m_pCmdItem != NULL)
        m_pCmdItem->m_sMenuText = lpszText != NULL ? lpszText : "";
}
