// CExtCmdProfile state: the word stream of Serialize, loads that are all or
// nothing, and the round trip through the real registry (a scratch key under
// HKEY_CURRENT_USER\Software\QuarvelTests, removed afterwards), including
// stored states that are cut short or damaged and saves that fail half-way.
#include "CmdTestSupport.h"
#include "GdiLeak.h"
#include "commands/CmdManager.h"
#include "resources/RegistryArchiver.h"
#include <gtest/gtest.h>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
// Word vectors mirror the DWORD layout Serialize writes, so streams can be inspected or built word
// by word.
typedef std::vector<DWORD> Words;

const UINT s_nPlain = 100, s_nIdle = 101, s_nExcluded = 102, s_nTransient = 103, s_nSuspended = 104,
           s_nOther = 105;

// Commands of every kind the state treats differently, with counters.
void FillProfile(CExtCmdProfile& profile)
{
    // Each pair is a command and its usage count; SC_CLOSE stands for a window-system command id.
    const std::pair<UINT, UINT> counters[] = {{s_nPlain, 7},     {s_nIdle, 0},      {s_nExcluded, 3},
                                              {s_nTransient, 4}, {s_nSuspended, 5}, {SC_CLOSE, 6},
                                              {s_nOther, 2}};
    for (const auto& c : counters)
    {
        CExtCmdItem* pItem = profile.CreateCommand(c.first);
        ASSERT_NE(nullptr, pItem);
        pItem->m_nUsageCount = c.second;
    }
    profile.GetCommand(s_nExcluded)->StateSetExcludedFromUsage(true);
    profile.GetCommand(s_nTransient)->StateSetTransient(true);
    profile.GetCommand(s_nSuspended)->StateSetUsageSuspended(true);
    // The total, 20, is below the counters' sum of 27, so only stored values decide what a load
    // yields.
    profile.m_nTotalUsage = 20;
}

// The total and every counter, to compare a profile before and after.
std::map<UINT, UINT> Snapshot(CExtCmdProfile& profile)
{
    // Key 0 holds the total; no command here uses id 0.
    std::map<UINT, UINT> snap;
    snap[0] = profile.m_nTotalUsage;
    for (POSITION pos = profile.m_mapCommands.GetStartPosition(); pos != NULL;)
    {
        UINT nCmdID = 0;
        CExtCmdItem* pItem = NULL;
        profile.m_mapCommands.GetNextAssoc(pos, nCmdID, pItem);
        snap[nCmdID] = pItem->m_nUsageCount;
    }
    return snap;
}

std::vector<BYTE> SaveBytes(CExtCmdProfile& profile)
{
    CMemFile file;
    {
        // The archive is closed in its own scope so its buffer is flushed to the file before the
        // length is read.
        CArchive ar(&file, CArchive::store);
        EXPECT_TRUE(profile.Serialize(ar));
        ar.Close();
    }
    std::vector<BYTE> bytes((size_t)file.GetLength());
    file.SeekToBegin();
    // The read is skipped for an empty stream so data() is never used on an empty vector.
    if (!bytes.empty())
        file.Read(bytes.data(), (UINT)bytes.size());
    return bytes;
}

std::vector<BYTE> BytesOf(const Words& words)
{
    std::vector<BYTE> bytes(words.size() * sizeof(DWORD));
    if (!words.empty())
        std::memcpy(bytes.data(), words.data(), bytes.size());
    return bytes;
}

// With bThrow a failed load is reported by an exception instead of false, as the cut-stream test
// catches.
bool LoadBytes(CExtCmdProfile& profile, const std::vector<BYTE>& bytes, bool bThrow = false)
{
    CMemFile file;
    if (!bytes.empty())
        file.Write(bytes.data(), (UINT)bytes.size());
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    return profile.Serialize(ar, bThrow);
}
} // namespace

// --- the word stream ------------------------------------------------------------------------

TEST(CmdProfileState, SavesOnlyPersistedCounters)
{
    CExtCmdProfile profile;
    FillProfile(profile);
    const std::vector<BYTE> bytes = SaveBytes(profile);
    ASSERT_EQ(0u, bytes.size() % 4);
    Words words(bytes.size() / 4);
    std::memcpy(words.data(), bytes.data(), bytes.size());
    // 11 words are five leading zero words, the total, two id/count pairs and a closing 0.
    ASSERT_EQ(11u, words.size());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(0u, words[i]);
    EXPECT_EQ(20u, words[5]);
    // Pairs go into a map because the order of the saved commands is not fixed.
    const std::map<DWORD, DWORD> pairs = {{words[6], words[7]}, {words[8], words[9]}};
    EXPECT_EQ((std::map<DWORD, DWORD>{{s_nPlain, 7}, {s_nOther, 2}}), pairs);
    EXPECT_EQ(0u, words[10]);
}

TEST(CmdProfileState, LoadReplacesOnlyCountedRegisteredCommands)
{
    CExtCmdProfile profile;
    FillProfile(profile);
    // The leading words 1 to 5 are not zero, yet the load still succeeds.
    const Words words = {1, 2, 3, 4, 5, 50, s_nPlain, 9, s_nExcluded, 9, s_nSuspended, 9, SC_CLOSE, 9, 777, 9,
                         s_nTransient, 8, 0};
    ASSERT_TRUE(LoadBytes(profile, BytesOf(words)));
    // Plain and transient take their stored counts and the total becomes 50; excluded, suspended
    // and SC_CLOSE keep theirs, and 777 is not created.
    std::map<UINT, UINT> expected = {{0, 50},          {s_nPlain, 9},     {s_nIdle, 0},  {s_nExcluded, 3},
                                     {s_nTransient, 8}, {s_nSuspended, 5}, {SC_CLOSE, 6}, {s_nOther, 2}};
    EXPECT_EQ(expected, Snapshot(profile));
    EXPECT_EQ(nullptr, profile.GetCommand(777));
}

// Loaded counters are kept consistent with the loaded total: a total below
// their sum is raised to it, and a sum no total can hold refuses the load.
TEST(CmdProfileState, LoadedTotalCoversTheCounters)
{
    const struct
    {
        const char* pszName;
        Words words;
        bool bLoads;
        UINT nTotal;
    } cases[] = {
        // FillProfile's counters outside the stream: idle 0, transient 4,
        // suspended 5 (the excluded and window-system ones do not count).
        {"total covers the counters", {0, 0, 0, 0, 0, 500, s_nPlain, 60, s_nOther, 40, 0}, true, 500},
        {"total below the counters", {0, 0, 0, 0, 0, 5, s_nPlain, 60, s_nOther, 40, 0}, true, 109},
        {"total of zero", {0, 0, 0, 0, 0, 0, s_nPlain, 1, 0}, true, 12},
        {"counters beyond 32 bits", {0, 0, 0, 0, 0, 0xFFFFFFFFu, s_nPlain, 0xFFFFFFF0u, s_nOther, 0x20, 0}, false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        CExtCmdProfile profile;
        FillProfile(profile);
        const std::map<UINT, UINT> before = Snapshot(profile);
        ASSERT_EQ(c.bLoads, LoadBytes(profile, BytesOf(c.words)));
        if (!c.bLoads)
        {
            EXPECT_EQ(before, Snapshot(profile));
            continue;
        }
        EXPECT_EQ(c.nTotal, profile.m_nTotalUsage);
        for (UINT nCmdID : {s_nPlain, s_nOther, s_nTransient, s_nSuspended})
            EXPECT_LE(profile.GetCommand(nCmdID)->GetUsagePercent(), 100u) << nCmdID;
    }

    // A stored total at the limit does not wrap to 0 at the next use.
    CExtCmdProfile profile;
    FillProfile(profile);
    ASSERT_TRUE(LoadBytes(profile, BytesOf({0, 0, 0, 0, 0, 0xFFFFFFFFu, s_nPlain, 10, 0})));
    profile.GetCommand(s_nPlain)->IncrementUsage();
    // The expected values match halving before the use is counted: 0xFFFFFFFF / 2 + 1 = 0x80000000
    // and 10 / 2 + 1 = 6.
    EXPECT_EQ(0x80000000u, profile.m_nTotalUsage);
    EXPECT_EQ(6u, profile.GetCommand(s_nPlain)->GetUsageCount());
}

TEST(CmdProfileState, StreamCutAnywhereChangesNothing)
{
    CExtCmdProfile source;
    FillProfile(source);
    source.GetCommand(s_nPlain)->m_nUsageCount = 70;
    source.m_nTotalUsage = 99;
    const std::vector<BYTE> full = SaveBytes(source);

    CExtCmdProfile target;
    FillProfile(target);
    const std::map<UINT, UINT> before = Snapshot(target);
    // Every prefix shorter than the full stream, starting with the empty one, must fail.
    for (size_t nCut = 0; nCut < full.size(); ++nCut)
    {
        SCOPED_TRACE(nCut);
        const std::vector<BYTE> cut(full.begin(), full.begin() + (std::ptrdiff_t)nCut);
        EXPECT_FALSE(LoadBytes(target, cut));
        EXPECT_EQ(before, Snapshot(target));
        bool bThrown = false;
        try
        {
            LoadBytes(target, cut, true);
        }
        catch (CException* pException)
        {
            bThrown = pException->IsKindOf(RUNTIME_CLASS(CArchiveException));
            pException->Delete();
        }
        EXPECT_TRUE(bThrown);
        EXPECT_EQ(before, Snapshot(target));
    }
    // The full stream then loads into the same target, so the failures came only from the cuts.
    ASSERT_TRUE(LoadBytes(target, full));
    EXPECT_EQ(70u, target.GetCommand(s_nPlain)->m_nUsageCount);
    EXPECT_EQ(99u, target.m_nTotalUsage);
}

// --- the registry -----------------------------------------------------------------------------

namespace
{
class CmdProfileRegistry : public ::testing::Test
{
protected:
    static constexpr const char* kParent = "Software\\QuarvelTests";
    static constexpr const char* kRoot = "Software\\QuarvelTests\\CmdManager";
    static constexpr const char* kProfile = "Registry test profile";

    // Keys left behind by an interrupted earlier run are removed first.
    void SetUp() override { RemoveKeys(); }
    void TearDown() override
    {
        // The fault hook is global, so it is cleared even when a test stops early.
        g_pfnRegistryArchiverFault = NULL;
        RemoveKeys();
        EXPECT_FALSE(KeyExists(kRoot));
    }
    static void RemoveKeys()
    {
        ::RegDeleteTreeA(HKEY_CURRENT_USER, kRoot);
        ::RegDeleteKeyA(HKEY_CURRENT_USER, kRoot);
        ::RegDeleteKeyA(HKEY_CURRENT_USER, kParent); // fails while other tests' keys are there
    }
    static bool KeyExists(const std::string& strKey)
    {
        HKEY hKey = NULL;
        if (::RegOpenKeyExA(HKEY_CURRENT_USER, strKey.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
            return false;
        ::RegCloseKey(hKey);
        return true;
    }
    // Where the profile's state lives.
    static std::string StateKey()
    {
        // The tests check this layout directly: the company and application names, then Profiles,
        // the profile name and CommandManager.
        return std::string(kRoot) + "\\Quarvel\\Profiles\\" + kProfile + "\\CommandManager";
    }

    static bool Save(CExtCmdProfile& profile, bool bThrow = false)
    {
        return profile.SerializeState("QuarvelTests", "CmdManager", true, HKEY_CURRENT_USER, bThrow);
    }
    static bool Load(CExtCmdProfile& profile, bool bThrow = false)
    {
        return profile.SerializeState("QuarvelTests", "CmdManager", false, HKEY_CURRENT_USER, bThrow);
    }
    // A profile with the commands of FillProfile and every counter at 0.
    static void FillEmpty(CExtCmdProfile& profile)
    {
        FillProfile(profile);
        for (POSITION pos = profile.m_mapCommands.GetStartPosition(); pos != NULL;)
        {
            UINT nCmdID = 0;
            CExtCmdItem* pItem = NULL;
            profile.m_mapCommands.GetNextAssoc(pos, nCmdID, pItem);
            pItem->m_nUsageCount = 0;
        }
        profile.m_nTotalUsage = 0;
    }
};
} // namespace

TEST_F(CmdProfileRegistry, RoundTripThroughTheManager)
{
    CExtCmdManager mgr;
    ASSERT_TRUE(mgr.AddProfile(kProfile));
    CExtCmdProfile& source = *mgr.FindProfile(kProfile);
    FillProfile(source);
    ASSERT_TRUE(mgr.SerializeProfileState(kProfile, "QuarvelTests", "CmdManager", true));

    // The archiver's layout under the profile's key.
    HKEY hKey = NULL;
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExA(HKEY_CURRENT_USER, StateKey().c_str(), 0, KEY_READ, &hKey));
    DWORD dwSize = 0, cb = sizeof(dwSize), dwType = 0;
    EXPECT_EQ(ERROR_SUCCESS, ::RegQueryValueExA(hKey, "data_size", NULL, &dwType, (BYTE*)&dwSize, &cb));
    ::RegCloseKey(hKey);
    EXPECT_EQ((DWORD)REG_DWORD, dwType);
    // 44 bytes is the 11-word stream that SaveBytes shows.
    EXPECT_EQ(44u, dwSize);

    CExtCmdManager other;
    ASSERT_TRUE(other.AddProfile(kProfile));
    CExtCmdProfile& target = *other.FindProfile(kProfile);
    FillEmpty(target);
    ASSERT_TRUE(other.SerializeProfileState(kProfile, "QuarvelTests", "CmdManager", false));
    const std::map<UINT, UINT> expected = {{0, 20},           {s_nPlain, 7},     {s_nIdle, 0},  {s_nExcluded, 0},
                                           {s_nTransient, 0}, {s_nSuspended, 0}, {SC_CLOSE, 0}, {s_nOther, 2}};
    // Only the stream's total and its plain and other counters arrive; the remaining counters stay
    // 0, and 20 already covers their sum of 9.
    EXPECT_EQ(expected, Snapshot(target));
}

TEST_F(CmdProfileRegistry, MissingKeyChangesNothing)
{
    CExtCmdProfile profile(kProfile);
    FillProfile(profile);
    const std::map<UINT, UINT> before = Snapshot(profile);
    EXPECT_FALSE(Load(profile));
    // Asking for exceptions changes nothing for a missing key: it only returns false, and the load
    // creates no key.
    EXPECT_FALSE(Load(profile, true)); // never throws
    EXPECT_EQ(before, Snapshot(profile));
    EXPECT_FALSE(KeyExists(StateKey()));
}

TEST_F(CmdProfileRegistry, ShortOrDamagedStoredStateChangesNothing)
{
    CExtCmdProfile profile(kProfile);
    FillProfile(profile);
    const std::map<UINT, UINT> before = Snapshot(profile);

    // A stream that ends before its terminator, stored intact (the checksum
    // matches): the total comes before the counters and must not be taken.
    {
        // The stream stops after s_nOther with no count and no closing 0; its total 500 comes
        // before the counters, so a partial load would already have taken it.
        const Words words = {0, 0, 0, 0, 0, 500, s_nPlain, 60, s_nOther};
        const std::vector<BYTE> bytes = BytesOf(words);
        CMemFile file;
        file.Write(bytes.data(), (UINT)bytes.size());
        // SaveStream writes a matching checksum, so only the parsing of the stream can reject it.
        ASSERT_TRUE(CExtRegistry::SaveStream(file, StateKey().c_str(), HKEY_CURRENT_USER, false));
    }
    EXPECT_FALSE(Load(profile));
    EXPECT_FALSE(Load(profile, true));
    EXPECT_EQ(before, Snapshot(profile));

    // A complete state with one stored byte changed: the checksum refuses it.
    CExtCmdProfile source(kProfile);
    FillProfile(source);
    source.m_nTotalUsage = 1000;
    ASSERT_TRUE(Save(source));
    const std::string strLineKey = StateKey() + "\\block_0x00000000";
    HKEY hKey = NULL;
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExA(HKEY_CURRENT_USER, strLineKey.c_str(), 0, KEY_ALL_ACCESS, &hKey));
    BYTE line[16] = {};
    DWORD cb = sizeof(line);
    ASSERT_EQ(ERROR_SUCCESS, ::RegQueryValueExA(hKey, "data_0x00000001", NULL, NULL, line, &cb));
    // If each value holds 16 bytes, value 1 starts at stream byte 16, so line[4] is byte 20, the
    // first byte of word 5.
    line[4] ^= 0x01; // the low byte of the total
    ASSERT_EQ(ERROR_SUCCESS, ::RegSetValueExA(hKey, "data_0x00000001", 0, REG_BINARY, line, cb));
    ::RegCloseKey(hKey);
    EXPECT_FALSE(Load(profile));
    EXPECT_EQ(before, Snapshot(profile));
}

// The profile's state saved and loaded again and again, including loads of
// a missing key, leaves no key open.
TEST_F(CmdProfileRegistry, SaveAndLoadCyclesLeaveNoKeyOpen)
{
    CExtCmdProfile profile(kProfile);
    FillProfile(profile);
    // This profile is never saved, so each cycle also covers a load that finds no key.
    CExtCmdProfile missing("Registry test profile never saved");
    EXPECT_TRUE(RunsWithoutHandleLeak([&] {
        return Save(profile) && Load(profile) && !missing.SerializeState("QuarvelTests", "CmdManager", false);
    }));
}

TEST_F(CmdProfileRegistry, FailedSaveKeepsTheOldStateLoadable)
{
    CExtCmdProfile saved(kProfile);
    FillProfile(saved);
    ASSERT_TRUE(Save(saved));

    CExtCmdProfile changed(kProfile);
    FillProfile(changed);
    changed.GetCommand(s_nPlain)->m_nUsageCount = 1234;
    changed.m_nTotalUsage = 4321;

    // Refuse each registry change of the save in turn until one gets through.
    static UINT s_nFailAt = 0;
    // The hook refuses the registry step numbered s_nFailAt; it is static because a lambda without
    // captures, as a plain function pointer, can only reach statics.
    g_pfnRegistryArchiverFault = [](UINT nStep) { return nStep != s_nFailAt; };
    int nFailures = 0;
    bool bSaved = false;
    for (s_nFailAt = 0; s_nFailAt < 100 && !bSaved; ++s_nFailAt)
    {
        SCOPED_TRACE(s_nFailAt);
        // Odd steps ask for the throwing mode and even steps for the plain one.
        bSaved = Save(changed, s_nFailAt % 2 == 1);
        if (bSaved)
            break;
        ++nFailures;
        CExtCmdProfile loaded(kProfile);
        FillEmpty(loaded);
        // After each refused step the previous state must still load completely: total 20, plain
        // 7.
        ASSERT_TRUE(Load(loaded));
        EXPECT_EQ(20u, loaded.m_nTotalUsage);
        EXPECT_EQ(7u, loaded.GetCommand(s_nPlain)->m_nUsageCount);
    }
    g_pfnRegistryArchiverFault = NULL;
    EXPECT_TRUE(bSaved);
    // At least five separate registry steps were refused before a save got through.
    EXPECT_GE(nFailures, 5);

    CExtCmdProfile loaded(kProfile);
    FillEmpty(loaded);
    ASSERT_TRUE(Load(loaded));
    EXPECT_EQ(4321u, loaded.m_nTotalUsage);
    EXPECT_EQ(1234u, loaded.GetCommand(s_nPlain)->m_nUsageCount);
}
