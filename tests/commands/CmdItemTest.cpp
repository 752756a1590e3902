// CExtCmdItem and CExtCmdItemUI: fields, state flags, usage statistics, tips,
// command-UI updates and delivery to real windows.
#include "CmdTestSupport.h"
#include "Pump.h"
#include <gtest/gtest.h>

// --- fields, copies and merges ------------------------------------------------------

TEST(CmdItemFields, NewItemDefaults)
{
    // A fresh item has no owner, no icon index (-1), no state bits at all and empty texts, so it
    // reads as enabled with a zero counter; the four params start at 0, 100, -2 and 250.
    CExtCmdItem item(57664);
    EXPECT_EQ(57664u, item.m_nCmdID);
    EXPECT_EQ(nullptr, item.m_pProfile);
    EXPECT_EQ(-1, item.m_nIconIndex);
    EXPECT_EQ(0u, item.m_dwStateFlags);
    EXPECT_EQ(0u, item.m_dwExtraFlags);
    for (const CString* s : {&item.m_sMenuText, &item.m_sToolbarText, &item.m_sTipTool, &item.m_sTipStatus,
                             &item.m_sAccelText})
        EXPECT_TRUE(s->IsEmpty());
    EXPECT_EQ(0u, item.GetUsageCount());
    EXPECT_EQ(0, item.m_nParam1);
    EXPECT_EQ(100, item.m_nParam2);
    EXPECT_EQ(-2, item.m_nParam3);
    EXPECT_EQ(250, item.m_nParam4);
    EXPECT_TRUE(item.StateIsEnabled());
}

namespace
{
// Builds an item whose every field differs from its default, so any copy that drops or resets a
// field fails in ExpectSameItem.
CExtCmdItem MakeFullItem()
{
    CExtCmdItem item(100);
    // The item's own address serves only as a pointer value for the equality checks below.
    item.m_pProfile = reinterpret_cast<CExtCmdProfile*>(&item); // any recognisable pointer
    item.m_nIconIndex = 3;
    // These are the menu-only bit (0x80000000), the text-field kind bit (0x400) and the checked
    // bit (0x02), as the flag table further down assigns them.
    item.m_dwStateFlags = 0x80000402;
    item.m_dwExtraFlags = 1;
    item.m_sMenuText = "&Menu";
    item.m_sToolbarText = "Bar";
    item.m_sTipTool = "Tip";
    item.m_sTipStatus = "Status";
    item.m_sAccelText = "Ctrl+M";
    item.m_nParam1 = 1;
    item.m_nParam2 = 2;
    item.m_nParam3 = 3;
    item.m_nParam4 = 4;
    // Set directly, because IncrementUsage on an item without owner would take 42 calls to reach
    // this value.
    item.m_nUsageCount = 42;
    return item;
}

// Compares every field one by one, including the owner pointer and the usage counter; texts are
// compared by content, not by buffer.
void ExpectSameItem(const CExtCmdItem& a, const CExtCmdItem& b)
{
    EXPECT_EQ(a.m_pProfile, b.m_pProfile);
    EXPECT_EQ(a.m_nCmdID, b.m_nCmdID);
    EXPECT_EQ(a.m_nIconIndex, b.m_nIconIndex);
    EXPECT_EQ(a.m_dwStateFlags, b.m_dwStateFlags);
    EXPECT_EQ(a.m_dwExtraFlags, b.m_dwExtraFlags);
    EXPECT_STREQ(a.m_sMenuText, b.m_sMenuText);
    EXPECT_STREQ(a.m_sToolbarText, b.m_sToolbarText);
    EXPECT_STREQ(a.m_sTipTool, b.m_sTipTool);
    EXPECT_STREQ(a.m_sTipStatus, b.m_sTipStatus);
    EXPECT_STREQ(a.m_sAccelText, b.m_sAccelText);
    EXPECT_EQ(a.m_nParam1, b.m_nParam1);
    EXPECT_EQ(a.m_nParam2, b.m_nParam2);
    EXPECT_EQ(a.m_nParam3, b.m_nParam3);
    EXPECT_EQ(a.m_nParam4, b.m_nParam4);
    EXPECT_EQ(a.m_nUsageCount, b.m_nUsageCount);
}
} // namespace

TEST(CmdItemFields, CopiesTakeEveryFieldOwnerIncluded)
{
    const CExtCmdItem full = MakeFullItem();
    // The copy constructor takes the owner pointer and the counter along with the texts and flags.
    CExtCmdItem copy(full);
    ExpectSameItem(full, copy);
    CExtCmdItem assigned(7);
    // AssignFrom overwrites every field of an item that started with a different command id.
    assigned.AssignFrom(full);
    ExpectSameItem(full, assigned);
    // Assigning an item to itself must leave all of its fields unchanged.
    assigned.AssignFrom(assigned);
    ExpectSameItem(full, assigned);
}

TEST(CmdItemFields, MergeNonEmptyAndFillMissing)
{
    CExtCmdItem templ(100);
    templ.m_sToolbarText = "X";
    templ.m_sMenuText = "New menu";
    templ.m_sTipStatus = "New status";
    templ.m_nIconIndex = 5;
    templ.m_nUsageCount = 9;

    // FillMissing fills only what is empty, and never the toolbar text.
    CExtCmdItem filled(100);
    filled.m_sMenuText = "Old menu";
    filled.FillMissing(templ);
    EXPECT_STREQ("Old menu", filled.m_sMenuText);
    EXPECT_STREQ("New status", filled.m_sTipStatus);
    EXPECT_TRUE(filled.m_sToolbarText.IsEmpty());
    // The target's index was -1, which counts as missing, so the template's 5 is taken.
    EXPECT_EQ(5, filled.m_nIconIndex);
    filled.m_nIconIndex = 1;
    // A non-negative index is no longer missing, so a second fill keeps 1 instead of taking 5
    // again.
    filled.FillMissing(templ);
    EXPECT_EQ(1, filled.m_nIconIndex);

    // MergeNonEmpty takes every non-empty text and a non-negative index.
    CExtCmdItem merged(100);
    merged.m_sMenuText = "Old menu";
    merged.m_sTipTool = "Old tip";
    // Each non-empty template text overwrites the target's; where the template text is empty, as
    // its tool tip is here, the target keeps its own.
    merged.MergeNonEmpty(templ);
    EXPECT_STREQ("New menu", merged.m_sMenuText);
    EXPECT_STREQ("X", merged.m_sToolbarText);
    EXPECT_STREQ("Old tip", merged.m_sTipTool);
    EXPECT_EQ(5, merged.m_nIconIndex);
    EXPECT_EQ(0u, merged.m_nUsageCount) << "nothing but texts and the icon index";
    CExtCmdItem noIcon(100);
    // An index of -1 in the source is not merged, so the 5 stays.
    merged.MergeNonEmpty(noIcon);
    EXPECT_EQ(5, merged.m_nIconIndex);
}

TEST(CmdItemFields, DisplayTextPrefersMenuThenTipThenToolbar)
{
    // Traces the order: with only a toolbar text that text is shown, a tool tip then wins over it,
    // and a menu text wins over both; the status tip never takes part in the display text.
    CExtCmdItem item(100);
    EXPECT_TRUE(item.GetDisplayText().IsEmpty());
    item.m_sToolbarText = "Bar";
    EXPECT_STREQ("Bar", item.GetDisplayText());
    item.m_sTipTool = "Tip";
    EXPECT_STREQ("Tip", item.GetDisplayText());
    item.m_sMenuText = "Menu";
    EXPECT_STREQ("Menu", item.GetDisplayText());
    item.m_sTipStatus = "Status";
    EXPECT_STREQ("Status", item.GetStatusTipText());
}

// --- state flags --------------------------------------------------------------------

TEST(CmdItemFlags, EachSetterOwnsExactlyItsBits)
{
    // One row per state setter: its name for the trace, the setter and getter as member pointers,
    // and the exact bits it is expected to own.
    struct Flag
    {
        const char* name;
        void (CExtCmdItem::*set)(bool);
        bool (CExtCmdItem::*get)() const;
        DWORD bits;
    };
    const Flag flags[] = {
        {"excluded", &CExtCmdItem::StateSetExcludedFromUsage, &CExtCmdItem::StateIsExcludedFromUsage, 0x10},
        {"suspended", &CExtCmdItem::StateSetUsageSuspended, &CExtCmdItem::StateIsUsageSuspended, 0x20},
        {"checked", &CExtCmdItem::StateSetCheck, &CExtCmdItem::StateGetCheck, 0x02},
        {"radio", &CExtCmdItem::StateSetRadio, &CExtCmdItem::StateGetRadio, 0x04},
        {"indeterminate", &CExtCmdItem::StateSetIndeterminate, &CExtCmdItem::StateGetIndeterminate, 0x08},
        {"transient", &CExtCmdItem::StateSetTransient, &CExtCmdItem::StateIsTransient, 0x40},
        {"0x80", &CExtCmdItem::StateSetNoRotate, &CExtCmdItem::StateIsNoRotate, 0x80},
        {"0x100", &CExtCmdItem::StateSetSeparatedDropDown, &CExtCmdItem::StateIsSeparatedDropDown, 0x100},
        {"0x200", &CExtCmdItem::StateSetAutoDropDown, &CExtCmdItem::StateIsAutoDropDown, 0x200},
        {"kind base", &CExtCmdItem::StateSetTextField, &CExtCmdItem::StateIsTextField, 0x400},
        {"0x800", &CExtCmdItem::StateSetTextFieldReadOnly, &CExtCmdItem::StateIsTextFieldReadOnly, 0x800},
        {"kind 0x1400", &CExtCmdItem::StateSetCombo, &CExtCmdItem::StateIsCombo, 0x1400},
        {"kind 0x10000400", &CExtCmdItem::StateSetDateField, &CExtCmdItem::StateIsDateField, 0x10000400},
        {"0x2000", &CExtCmdItem::StateSetResizable, &CExtCmdItem::StateIsResizable, 0x2000},
        {"0x4000", &CExtCmdItem::StateSetColor, &CExtCmdItem::StateIsColor, 0x4000},
        {"0x20000000", &CExtCmdItem::StateSetLargeIcon, &CExtCmdItem::StateIsLargeIcon, 0x20000000},
        {"0x40000000", &CExtCmdItem::StateSetHideText, &CExtCmdItem::StateIsHideText, 0x40000000},
        {"0x80000000", &CExtCmdItem::StateSetMenuOnly, &CExtCmdItem::StateIsMenuOnly, 0x80000000},
        {"0x8000", &CExtCmdItem::StateSetSlider, &CExtCmdItem::StateIsSlider, 0x8000},
        {"0x10000", &CExtCmdItem::StateSetScrollBar, &CExtCmdItem::StateIsScrollBar, 0x10000},
        {"0x20000", &CExtCmdItem::StateSetUndoRedo, &CExtCmdItem::StateIsUndoRedo, 0x20000},
        {"0x40000", &CExtCmdItem::StateSetContentExpand, &CExtCmdItem::StateIsContentExpand, 0x40000},
        {"0x80000", &CExtCmdItem::StateSetCheckBox, &CExtCmdItem::StateIsCheckBox, 0x80000},
        {"0x100000", &CExtCmdItem::StateSetRadioBox, &CExtCmdItem::StateIsRadioBox, 0x100000},
        {"0x200000", &CExtCmdItem::StateSetGallery, &CExtCmdItem::StateIsGallery, 0x200000},
    };
    // Collects the union of all owned bits to show which bits of the word no setter uses.
    DWORD dwAll = 0;
    for (const Flag& f : flags)
    {
        SCOPED_TRACE(f.name);
        CExtCmdItem item(100);
        (item.*f.set)(true);
        // On a clean item, setting true must produce exactly the listed bits and no others.
        EXPECT_EQ(f.bits, item.m_dwStateFlags);
        EXPECT_TRUE((item.*f.get)());
        (item.*f.set)(false);
        EXPECT_EQ(0u, item.m_dwStateFlags);
        EXPECT_FALSE((item.*f.get)());
        // Setting false among all other bits clears only its own.
        item.m_dwStateFlags = 0xFFFFFFFF;
        (item.*f.set)(false);
        // Clearing one flag from an all-ones word removes its own bits, plus all three check kinds
        // (0x0E) when it is one of them, plus the whole kind group 0x10001400 when it touches
        // 0x400; for the combo that leaves 0xEFFFEBFF, for the checked flag 0xFFFFFFF1.
        EXPECT_EQ(0xFFFFFFFF & ~f.bits & ~((f.bits & 0x0E) ? 0x0Eu : 0u) &
                      ~((f.bits & 0x400) ? 0x10001400u : 0u),
                  item.m_dwStateFlags);
        dwAll |= f.bits;
    }
    // With bit 0x01 added, the union leaves only 0x0FC00000 without an owner.
    EXPECT_EQ(0xF03FFFFFu, dwAll | 0x01) << "every bit but the unused ones has an owner";

    CExtCmdItem item(100);
    // Bit 0x01 is set to mean disabled, so an item with all state bits clear is enabled.
    item.StateEnable(false);
    EXPECT_EQ(0x01u, item.m_dwStateFlags);
    EXPECT_FALSE(item.StateIsEnabled());
    item.StateEnable(true);
    EXPECT_EQ(0u, item.m_dwStateFlags);
    // Hidden-by-customize lives in the extra flags, not in the state word.
    item.StateSetHiddenByCustomize(true);
    EXPECT_EQ(1u, item.m_dwExtraFlags);
    EXPECT_TRUE(item.StateIsHiddenByCustomize());
    item.StateSetHiddenByCustomize(false);
    EXPECT_EQ(0u, item.m_dwExtraFlags);
}

TEST(CmdItemFlags, CheckKindsAndKindGroupExcludeEachOther)
{
    CExtCmdItem item(100);
    // Bit 0x01 stays set as a marker, showing that none of the setters below touch it.
    item.StateEnable(false);
    item.StateSetCheck(true);
    // Radio replaces check rather than adding to it: 0x01 plus 0x04 gives 0x05.
    item.StateSetRadio(true);
    EXPECT_EQ(0x05u, item.m_dwStateFlags);
    item.StateSetIndeterminate(true);
    // Indeterminate in turn replaces radio: 0x01 plus 0x08.
    EXPECT_EQ(0x09u, item.m_dwStateFlags);
    item.StateSetCheck(false);
    EXPECT_EQ(0x01u, item.m_dwStateFlags) << "setting any of them to false clears all three";

    // The combo sets 0x1400, which includes the base text-field bit 0x400.
    item.StateSetCombo(true);
    EXPECT_TRUE(item.StateIsTextField()) << "the base kind is true for the whole group";
    // The date field replaces the combo: 0x1000 is cleared and 0x10000400 set, leaving 0x10000401
    // with the disabled bit.
    item.StateSetDateField(true);
    EXPECT_EQ(0x10000401u, item.m_dwStateFlags);
    EXPECT_FALSE(item.StateIsCombo());
    EXPECT_TRUE(item.StateIsTextField());
    // Setting the base kind clears both other kinds and keeps only 0x400.
    item.StateSetTextField(true);
    EXPECT_EQ(0x401u, item.m_dwStateFlags);
    EXPECT_FALSE(item.StateIsDateField());
}

TEST(CmdItemFlags, SpecialIdentifiersAreAlwaysExcludedAndNeverSuspended)
{
    struct Case
    {
        UINT id;
        bool bSpecial;
    };
    // Each range bound is tested on both sides: 0xE110 to 0xE11F, 0xE210 to 0xE21F, 0xF000 to
    // 0xF1EF and 0xFF00 to 0xFF09 are special, and the neighbouring ids are not.
    const Case cases[] = {
        {0xE10F, false}, {0xE110, true}, {0xE11F, true}, {0xE120, false}, {0xE20F, false}, {0xE210, true},
        {0xE21F, true},  {0xE220, false}, {0xEFFF, false}, {0xF000, true}, {0xF060, true}, {0xF1EF, true},
        {0xF1F0, false}, {0xFEFF, false}, {0xFF00, true},  {0xFF09, true}, {0xFF0A, false}, {57664, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        CExtCmdItem item(c.id);
        // The exclusion comes from the id alone, since the state word of a new item is still zero.
        EXPECT_EQ(c.bSpecial, item.StateIsExcludedFromUsage());
        item.StateSetUsageSuspended(true);
        // For special ids the suspended bit is stored but the getter still reads false.
        EXPECT_EQ(!c.bSpecial, item.StateIsUsageSuspended());
        EXPECT_EQ(0x20u, item.m_dwStateFlags) << "the bit itself is kept";
        item.StateSetExcludedFromUsage(true);
        EXPECT_TRUE(item.StateIsExcludedFromUsage());
    }
}

TEST(CmdItemUI, WritesTheRoutedStateIntoTheItem)
{
    CExtCmdItem item(100);
    // The wrapper takes its id from the item and writes every routed state change back into it.
    CExtCmdItemUI ui(&item, 3);
    EXPECT_EQ(100u, ui.m_nID);
    EXPECT_EQ(3u, ui.m_nIndexMax);
    EXPECT_EQ(nullptr, ui.m_pOther);

    // A check value of 2 means indeterminate and replaces any check or radio bit.
    ui.SetCheck(2);
    EXPECT_EQ(0x08u, item.m_dwStateFlags) << "only the indeterminate bit";
    // SetRadio(FALSE) clears all three check kinds, like the item's own setters.
    ui.SetRadio(FALSE);
    EXPECT_EQ(0u, item.m_dwStateFlags);
    ui.SetCheck(1);
    EXPECT_EQ(0x02u, item.m_dwStateFlags);
    // Radio replaces the earlier check, so only 0x04 remains.
    ui.SetRadio(TRUE);
    EXPECT_EQ(0x04u, item.m_dwStateFlags);
    ui.SetCheck(0);
    EXPECT_EQ(0u, item.m_dwStateFlags);

    // Reset first so the following assertion shows that Enable itself sets the flag.
    ui.m_bEnableChanged = FALSE;
    ui.Enable(FALSE);
    EXPECT_TRUE(ui.m_bEnableChanged);
    EXPECT_FALSE(item.StateIsEnabled());
    ui.Enable(TRUE);
    EXPECT_TRUE(item.StateIsEnabled());

    ui.SetText("&Open");
    EXPECT_STREQ("&Open", item.m_sMenuText);
    // A NULL text empties the menu text rather than leaving the old one.
    ui.SetText(NULL);
    EXPECT_TRUE(item.m_sMenuText.IsEmpty());
}

// --- usage statistics -----------------------------------------------------------------

TEST(CmdItemUsage, CountsShareAndThreshold)
{
    // The fake profile owns the running total and the rarely-used threshold that each adopted item
    // reads through its owner pointer.
    CFakeProfile profile;
    CExtCmdItem a(100), b(101), excluded(102), suspended(103), sys(SC_CLOSE);
    for (CExtCmdItem* p : {&a, &b, &excluded, &suspended, &sys})
        profile.Adopt(*p);
    excluded.StateSetExcludedFromUsage(true);
    suspended.StateSetUsageSuspended(true);

    // Only a and b count: 3 plus 1 gives a total of 4, while the excluded, suspended and
    // special-id items ignore their increments.
    for (int i = 0; i < 3; i++)
        a.IncrementUsage();
    b.IncrementUsage();
    for (CExtCmdItem* p : {&excluded, &suspended, &sys})
        p->IncrementUsage();
    EXPECT_EQ(3u, a.GetUsageCount());
    EXPECT_EQ(1u, b.GetUsageCount());
    EXPECT_EQ(0u, excluded.GetUsageCount());
    EXPECT_EQ(0u, suspended.GetUsageCount());
    EXPECT_EQ(0u, sys.GetUsageCount());
    EXPECT_EQ(4u, profile.m_nTotalUsage);
    EXPECT_EQ(4u, b.GetProfileTotalUsage());
    // Shares are counter over total: 3 of 4 is 75 and 1 of 4 is 25.
    EXPECT_EQ(75u, a.GetUsagePercent());
    EXPECT_EQ(25u, b.GetUsagePercent());

    // Below the threshold is rarely used; excluded commands never are.
    EXPECT_EQ(10u, a.GetRarelyUsedPercent());
    // With the default threshold of 10, b's 25 percent is not rare.
    EXPECT_FALSE(b.IsRarelyUsed());
    a.SetRarelyUsedPercent(26);
    EXPECT_EQ(26u, profile.m_nRarelyUsedPercent);
    // At a threshold of 26, b's 25 falls below it while a's 75 does not; the suspended item at 0
    // percent is rare, but excluded and special-id items never are.
    EXPECT_TRUE(b.IsRarelyUsed());
    EXPECT_FALSE(a.IsRarelyUsed());
    EXPECT_TRUE(suspended.IsRarelyUsed());
    EXPECT_FALSE(excluded.IsRarelyUsed());
    EXPECT_FALSE(sys.IsRarelyUsed());
    // A threshold above 100 is clamped to 100.
    b.SetRarelyUsedPercent(150);
    EXPECT_EQ(100u, profile.m_nRarelyUsedPercent);

    // Resetting leaves excluded and suspended counters alone.
    excluded.m_nUsageCount = 5;
    suspended.m_nUsageCount = 6;
    for (CExtCmdItem* p : {&a, &excluded, &suspended})
        p->ResetUsage();
    EXPECT_EQ(0u, a.GetUsageCount());
    EXPECT_EQ(5u, excluded.GetUsageCount());
    EXPECT_EQ(6u, suspended.GetUsageCount());

    // A zero total yields a zero share instead of dividing by zero.
    profile.m_nTotalUsage = 0;
    EXPECT_EQ(0u, b.GetUsagePercent());
}

TEST(CmdItemUsage, TotalReachingTheLimitHalvesEveryCounter)
{
    CFakeProfile profile;
    CExtCmdItem a(100), b(101), c(102);
    for (CExtCmdItem* p : {&a, &b, &c})
        profile.Adopt(*p);
    // The total goes from 0xFFFFFFFD to 0xFFFFFFFE, which reaches the limit, so every adopted
    // counter and the total are halved: 0x7FFFFFF0 to 0x3FFFFFF8, b's 8 to 4, and the total to
    // 0x7FFFFFFF.
    a.m_nUsageCount = 0x7FFFFFF0;
    b.m_nUsageCount = 7;
    c.m_nUsageCount = 0;
    profile.m_nTotalUsage = 0xFFFFFFFD;
    b.IncrementUsage();
    EXPECT_EQ(0x7FFFFFFFu, profile.m_nTotalUsage);
    EXPECT_EQ(0x3FFFFFF8u, a.GetUsageCount());
    EXPECT_EQ(4u, b.GetUsageCount()) << "8 halved: the incremented counter too";
    EXPECT_EQ(0u, c.GetUsageCount());

    // Below the limit nothing is halved.
    profile.m_nTotalUsage = 0xFFFFFFFC;
    b.IncrementUsage();
    EXPECT_EQ(0xFFFFFFFDu, profile.m_nTotalUsage);
    EXPECT_EQ(5u, b.GetUsageCount());
}

TEST(CmdItemUsage, SharesOfLargeCountersNeitherOverflowNorPassAHundred)
{
    CFakeProfile profile;
    CExtCmdItem a(100);
    profile.Adopt(a);
    const struct
    {
        UINT nCount, nTotal, nPercent;
    } cases[] = {
        {50000000u, 100000000u, 50u},     // 100 times the counter does not fit 32 bits
        {4000000000u, 4000000000u, 100u},
        {42949673u, 429496730u, 10u},
        {9u, 5u, 100u},                   // a counter above the total
    };
    for (const auto& c : cases)
    {
        a.m_nUsageCount = c.nCount;
        profile.m_nTotalUsage = c.nTotal;
        EXPECT_EQ(c.nPercent, a.GetUsagePercent()) << c.nCount << " of " << c.nTotal;
    }
}

TEST(CmdItemUsage, TotalAtTheLimitIsHalvedBeforeItGrows)
{
    CFakeProfile profile;
    CExtCmdItem a(100);
    profile.Adopt(a);
    // With a total already at or above the limit, halving comes first: 10 becomes 5, then 6, and
    // the total becomes nTotal / 2 plus 1, 0x80000000 in both cases.
    for (UINT nTotal : {0xFFFFFFFFu, 0xFFFFFFFEu})
    {
        a.m_nUsageCount = 10;
        profile.m_nTotalUsage = nTotal;
        a.IncrementUsage();
        EXPECT_EQ(nTotal / 2 + 1, profile.m_nTotalUsage) << nTotal;
        EXPECT_EQ(6u, a.GetUsageCount()) << nTotal;
    }
}

TEST(CmdItemUsage, WithoutOwnerOnlyTheCounterMoves)
{
    // Without an owner the counter still counts, but the total, the share and the threshold all
    // read 0, the threshold setter has no effect, and the item is never rarely used.
    CExtCmdItem item(100);
    item.IncrementUsage();
    EXPECT_EQ(1u, item.GetUsageCount());
    EXPECT_EQ(0u, item.GetProfileTotalUsage());
    EXPECT_EQ(0u, item.GetUsagePercent());
    EXPECT_FALSE(item.IsRarelyUsed());
    item.SetRarelyUsedPercent(50);
    EXPECT_EQ(0u, item.GetRarelyUsedPercent());
}

TEST(CmdItemUsage, PersistedOnlyForCountedNonZeroUsage)
{
    struct Case
    {
        const char* name;
        UINT id;
        DWORD flags;
        UINT count;
        bool bPersisted;
    };
    // A count is persisted only when it is non-zero and the item is neither excluded, suspended,
    // transient nor a special id; the enable and check bits in 0x0F make no difference.
    const Case cases[] = {
        {"counted", 100, 0, 3, true},
        {"zero", 100, 0, 0, false},
        {"excluded", 100, 0x10, 3, false},
        {"suspended", 100, 0x20, 3, false},
        {"transient", 100, 0x40, 3, false},
        {"window-system command", SC_CLOSE, 0, 3, false},
        {"recent file", 0xE110, 0, 3, false},
        {"other flags", 100, 0x0F, 3, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CExtCmdItem item(c.id);
        item.m_dwStateFlags = c.flags;
        item.m_nUsageCount = c.count;
        EXPECT_EQ(c.bPersisted, item.IsUsagePersisted());
    }
}

TEST(CmdItemUsage, RelaysReachTheCommandsIcon)
{
    CFakeProfile profile;
    CExtPaintManagerXP pm;
    CExtCmdIcon icon;
    MakeTestIcon(icon);
    CExtCmdItem item(100), noIcon(101);
    profile.Adopt(item);
    profile.Adopt(noIcon);
    // The profile maps command id 100 to the icon, so only the first item has a picture to act on.
    profile.m_icons[100] = &icon;

    // A colour change builds the disabled picture from the icon; installing a theme drops the
    // generated pictures again.
    item.OnSystemColorsChanged(&pm);
    EXPECT_FALSE(icon.m_bmpDisabled.IsEmpty()) << "colours changed: the disabled picture is made";
    item.OnThemeInstalled();
    EXPECT_TRUE(icon.m_bmpDisabled.IsEmpty()) << "theme installed: generated pictures go";
    item.OnVisualThemeChanged(&pm, 0, 0);
    EXPECT_FALSE(icon.m_bmpDisabled.IsEmpty());
    // The pictures are dropped between relays so that each relay is shown to rebuild them on its
    // own.
    icon.ResetGeneratedPictures();
    item.OnDisplayModeChanged(&pm, 32, 1024, 768);
    EXPECT_FALSE(icon.m_bmpDisabled.IsEmpty());
    icon.ResetGeneratedPictures();
    item.OnSettingsChanged(&pm, 0, NULL);
    EXPECT_FALSE(icon.m_bmpDisabled.IsEmpty());

    // The profile has no icon for id 101, so these relays have nothing to act on.
    noIcon.OnSystemColorsChanged(&pm); // no icon: nothing to do
    noIcon.OnThemeInstalled();
}

// --- tips -------------------------------------------------------------------------------

TEST(CmdItemTips, SplitAtTheLastNewLine)
{
    struct Case
    {
        UINT id;
        bool bResult;
        const char* status;
        const char* tool;
    };
    // The status text takes what comes before the last new line and the tool tip what follows it;
    // every failing case ends with both tips empty, not with the old ones.
    const Case cases[] = {
        {41001, true, "Opens an existing file", "Open"},
        {41002, true, "Just a prompt", ""},
        {41003, true, "First line\nSecond line", "Tip"},
        {41004, false, "", ""}, // blanks only
        {41005, true, "Only a tip", ""}, // the leading new line is trimmed away first
        {41999, false, "", ""}, // no such string
        {0, false, "", ""},
        {0x80000001, false, "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        CExtCmdItem item(c.id);
        item.m_sTipTool = "old tip";
        item.m_sTipStatus = "old status";
        EXPECT_EQ(c.bResult, item.LoadTipsFromResource());
        EXPECT_STREQ(c.status, item.m_sTipStatus);
        EXPECT_STREQ(c.tool, item.m_sTipTool);
    }
}

// --- command-UI updates ------------------------------------------------------------------

namespace
{
// Applies fixed answers in its update handler (disabled, check 2, the text "Updated") and records
// the index it was handed; 41002 has only a command handler and 41003 has no entry at all.
class CUpdateTarget : public CCmdTarget
{
public:
    BOOL m_bEnable = FALSE;
    int m_nCheck = 2;
    UINT m_nIndexSeen = 0;

    void OnUpdateFirst(CCmdUI* pCmdUI)
    {
        m_nIndexSeen = pCmdUI->m_nIndex;
        pCmdUI->Enable(m_bEnable);
        pCmdUI->SetCheck(m_nCheck);
        pCmdUI->SetText("Updated");
    }
    void OnCommandSecond() {}

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CUpdateTarget, CCmdTarget)
    ON_UPDATE_COMMAND_UI(41001, OnUpdateFirst)
    ON_COMMAND(41002, OnCommandSecond)
END_MESSAGE_MAP()
} // namespace

TEST(CmdItemUpdate, UpdateHandlersAndUnhandledCommands)
{
    // The unhandled case below expects the command to be disabled, which depends on this global
    // being set.
    ASSERT_TRUE(g_bDisableUnhandledCommands);
    CUpdateTarget target;

    CExtCmdItem handled(41001);
    // True because an update handler answered; the index argument reaches the handler as the
    // CCmdUI's m_nIndex.
    EXPECT_TRUE(handled.UpdateFromTarget(&target, 7));
    EXPECT_EQ(7u, target.m_nIndexSeen);
    EXPECT_FALSE(handled.StateIsEnabled());
    EXPECT_TRUE(handled.StateGetIndeterminate());
    EXPECT_STREQ("Updated", handled.m_sMenuText);

    // A command handler without an update handler: enabled, no handler answered.
    CExtCmdItem commandOnly(41002);
    commandOnly.StateEnable(false);
    // A command handler without an update handler returns false but leaves the item enabled.
    EXPECT_FALSE(commandOnly.UpdateFromTarget(&target, 0));
    EXPECT_TRUE(commandOnly.StateIsEnabled());

    // Nothing handles it: disabled.
    CExtCmdItem unhandled(41003);
    EXPECT_FALSE(unhandled.UpdateFromTarget(&target, 0));
    EXPECT_FALSE(unhandled.StateIsEnabled());

    // Window-system and window-list commands are simply enabled.
    for (UINT id : {(UINT)SC_CLOSE, 0xFF00u, 0xFF09u})
    {
        CExtCmdItem item(id);
        item.StateEnable(false);
        EXPECT_TRUE(item.UpdateFromTarget(&target, 0));
        EXPECT_TRUE(item.StateIsEnabled());
    }
}

// --- delivery ------------------------------------------------------------------------------

namespace
{
// A top-level window whose procedure answers WM_COMMAND with s_nCommandResult.
LRESULT s_nCommandResult = 0;
// Only sent messages reach the procedure; posted ones are removed from the queue by PeekMessage
// without being dispatched.
UINT s_nLastSentCommand = 0;

LRESULT CALLBACK TestWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == WM_COMMAND)
    {
        s_nLastSentCommand = (UINT)wParam;
        return s_nCommandResult;
    }
    return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

// Registers the class once per process; if registration fails the atom stays 0 and the next call
// tries again.
HWND CreateTestWindow(DWORD dwStyle, HWND hParent)
{
    static ATOM s_atom = 0;
    if (s_atom == 0)
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = TestWndProc;
        wc.hInstance = ::GetModuleHandleA(NULL);
        wc.lpszClassName = "CmdItemTestWnd";
        s_atom = ::RegisterClassA(&wc);
    }
    return ::CreateWindowExA(0, "CmdItemTestWnd", "", dwStyle, 0, 0, 50, 50, hParent, NULL,
                             ::GetModuleHandleA(NULL), NULL);
}

// The first queued message of the window in [nMin, nMax], removed.
bool TakeQueued(HWND hWnd, UINT nMin, UINT nMax, MSG& msg)
{
    // Filtering by window keeps the child's queued messages apart from its parent's.
    return ::PeekMessageA(&msg, hWnd, nMin, nMax, PM_REMOVE) != FALSE;
}

class CmdItemDeliver : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_hWnd = CreateTestWindow(WS_OVERLAPPEDWINDOW, NULL);
        // An ASSERT in SetUp stops the test before its body runs on a missing window.
        ASSERT_NE(nullptr, m_hWnd);
    }
    void TearDown() override
    {
        MSG msg;
        // Drains the queue so that messages posted but not taken by one test cannot be seen by the
        // next.
        while (::PeekMessageA(&msg, m_hWnd, 0, 0, PM_REMOVE))
        {
        }
        ::DestroyWindow(m_hWnd);
    }
    HWND m_hWnd = NULL;
    CFakeProfile m_profile;
};
} // namespace

TEST_F(CmdItemDeliver, SystemCommandCarriesTheCursorPosition)
{
    CExtCmdItem item(SC_CLOSE);
    m_profile.Adopt(item);
    ::SetCursorPos(37, 21);
    POINT pt;
    ASSERT_TRUE(::GetCursorPos(&pt));
    // Posting with false queues WM_SYSCOMMAND; taking it without dispatch keeps the default
    // procedure from closing the window.
    ASSERT_TRUE(item.Deliver(m_hWnd, false));
    MSG msg;
    ASSERT_TRUE(TakeQueued(m_hWnd, WM_SYSCOMMAND, WM_SYSCOMMAND, msg));
    EXPECT_EQ((WPARAM)SC_CLOSE, msg.wParam);
    // The lParam packs the cursor's x and y as the low and high words.
    EXPECT_EQ(MAKELPARAM((WORD)pt.x, (WORD)pt.y), msg.lParam);
    EXPECT_FALSE(TakeQueued(m_hWnd, WM_COMMAND, WM_COMMAND, msg));
    EXPECT_EQ(0u, item.GetUsageCount()) << "window-system commands are not counted";
    EXPECT_EQ(0u, m_profile.m_nTotalUsage);
}

TEST_F(CmdItemDeliver, OtherCommandsPostWmCommandAndCountAUse)
{
    CExtCmdItem item(57664), suspended(57665);
    m_profile.Adopt(item);
    m_profile.Adopt(suspended);
    suspended.StateSetUsageSuspended(true);
    // A posted WM_COMMAND carries the id in wParam and zero in lParam, and counts one use towards
    // both the item and the total.
    ASSERT_TRUE(item.Deliver(m_hWnd, false));
    MSG msg;
    ASSERT_TRUE(TakeQueued(m_hWnd, WM_COMMAND, WM_COMMAND, msg));
    EXPECT_EQ(57664u, msg.wParam);
    EXPECT_EQ(0, msg.lParam);
    EXPECT_EQ(1u, item.GetUsageCount());
    EXPECT_EQ(1u, m_profile.m_nTotalUsage);

    // The suspended item is still posted, only its use is not counted.
    ASSERT_TRUE(suspended.Deliver(m_hWnd, false));
    ASSERT_TRUE(TakeQueued(m_hWnd, WM_COMMAND, WM_COMMAND, msg));
    EXPECT_EQ(0u, suspended.GetUsageCount());

    // No window: nothing is posted and nothing counted.
    EXPECT_FALSE(item.Deliver(NULL, false));
    EXPECT_FALSE(item.DeliverToWindow(NULL, false));
    EXPECT_EQ(1u, item.GetUsageCount());
}

TEST_F(CmdItemDeliver, SendingReportsTheWindowsAnswer)
{
    CExtCmdItem item(57664);
    // Sending returns whether the procedure answered non-zero; each delivery counts one use, even
    // the one answered with 0, which gives 2.
    s_nLastSentCommand = 0;
    s_nCommandResult = 1;
    EXPECT_TRUE(item.Deliver(m_hWnd, true));
    EXPECT_EQ(57664u, s_nLastSentCommand);
    s_nCommandResult = 0;
    EXPECT_FALSE(item.Deliver(m_hWnd, true));
    EXPECT_EQ(2u, item.GetUsageCount());
}

TEST_F(CmdItemDeliver, ToOwnerOfGoesToTheOwnerOrElseTheParent)
{
    // The child's parent and the popup's owner are both the fixture window, so both deliveries
    // must land in its queue.
    HWND hChild = CreateTestWindow(WS_CHILD, m_hWnd);
    HWND hOwned = CreateTestWindow(WS_POPUP, m_hWnd);
    ASSERT_NE(nullptr, hChild);
    ASSERT_NE(nullptr, hOwned);
    CExtCmdItem item(57664);
    MSG msg;
    for (HWND h : {hChild, hOwned})
    {
        CWnd* pWnd = CWnd::FromHandle(h);
        ASSERT_TRUE(item.DeliverToOwnerOf(pWnd, false));
        ASSERT_TRUE(TakeQueued(m_hWnd, WM_COMMAND, WM_COMMAND, msg));
        EXPECT_EQ(57664u, msg.wParam);
    }
    // DeliverToWindow targets the window itself, so the message lands in the child's own queue.
    ASSERT_TRUE(item.DeliverToWindow(CWnd::FromHandle(hChild), false));
    ASSERT_TRUE(TakeQueued(hChild, WM_COMMAND, WM_COMMAND, msg));

    // A CWnd without a handle has no owner to deliver to.
    CWnd noWindow;
    EXPECT_FALSE(item.DeliverToOwnerOf(&noWindow, false));
    EXPECT_FALSE(item.DeliverToOwnerOf(NULL, false));
    // A top-level window without owner has no target.
    EXPECT_FALSE(item.DeliverToOwnerOf(CWnd::FromHandle(m_hWnd), false));
    ::DestroyWindow(hOwned);
    ::DestroyWindow(hChild);
    // FromHandle creates temporary CWnd wrappers; they are freed here, since no idle processing
    // runs in the test.
    AfxDeleteTempObjects();
}
