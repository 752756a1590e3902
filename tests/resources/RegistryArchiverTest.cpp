// The registry archiver: the exact registry layout of a saved stream (read
// back with plain registry calls), the checksum, loading back, every way a
// damaged key must fail to load, random damage, and saves that fail half-way
// without losing the stream stored before.
#include "RegistryTestKey.h"
#include "GdiLeak.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <random>

using namespace regtest;

namespace
{
// Deterministic for a given seed, so every stream a failing test uses can be made again. For n of
// 0 the vector is empty.
Bytes RandomBytes(size_t n, unsigned nSeed)
{
    // The standard fixes mt19937's output sequence, so the same seed gives the same bytes with
    // every compiler.
    std::mt19937 rng(nSeed);
    Bytes data(n);
    for (BYTE& b : data)
        b = (BYTE)(rng() & 0xFF);
    return data;
}

// Reads from the start whatever the current position is, and leaves the position after the bytes
// read. An empty file gives an empty vector with the position still at 0.
Bytes FileBytes(CFile& file)
{
    Bytes data((size_t)file.GetLength());
    file.SeekToBegin();
    // Read is skipped for an empty file, so it is never handed an empty vector's data pointer.
    if (!data.empty())
        file.Read(data.data(), (UINT)data.size());
    return data;
}

// Writes the bytes into a fresh memory file and saves that under HKEY_CURRENT_USER. With bThrow
// set, any exception from SaveStream reaches the caller.
bool Save(const std::string& strKey, const Bytes& data, bool bThrow = false)
{
    CMemFile file;
    if (!data.empty())
        file.Write(data.data(), (UINT)data.size());
    // Left at the end on purpose: the whole file is saved, from its start.
    return CExtRegistry::SaveStream(file, strKey.c_str(), HKEY_CURRENT_USER, bThrow);
}

// The file's whole content is copied out whether or not the load succeeded, so a failed load hands
// back whatever the archiver had written into the file by then.
bool Load(const std::string& strKey, Bytes& data, bool bThrow = false)
{
    CMemFile file;
    const bool bLoaded = CExtRegistry::LoadStream(file, strKey.c_str(), HKEY_CURRENT_USER, bThrow);
    data = FileBytes(file);
    return bLoaded;
}

// Load that must fail both ways: false without exceptions, CUserException*
// with them.
void ExpectLoadFails(const std::string& strKey)
{
    // The result is checked twice, once without exceptions and once with them, so both failure
    // paths of LoadStream are covered.
    Bytes data;
    EXPECT_FALSE(Load(strKey, data));
    bool bUserException = false;
    try
    {
        // The return value is ignored: with bThrow set, only a thrown exception counts as failing.
        Load(strKey, data, true);
    }
    catch (CException* pException)
    {
        // Any other CException type leaves the flag false, so the expectation below reports it.
        bUserException = dynamic_cast<CUserException*>(pException) != NULL;
        // MFC exceptions are thrown by pointer and must be released through Delete, not delete.
        pException->Delete();
    }
    EXPECT_TRUE(bUserException) << "LoadStream with bThrow did not throw CUserException*";
}

// The checksum as the System V ABI defines the ELF hash, run separately
// over the bytes at positions 0, 4, 8...; 1, 5, 9...; and so on.
std::string ReferenceCheckSum(const Bytes& data)
{
    // Byte i goes into h[i % 4]. For "abc", h[0] becomes 0x61, h[1] 0x62, h[2] 0x63, and h[3]
    // stays 0, which is the expected string in the test below.
    unsigned long h[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < data.size(); ++i)
    {
        unsigned long& acc = h[i % 4];
        // Each step is the ELF hash step: shift in four bits and add the byte, then fold the top
        // nibble into bits 4 to 7 and clear it.
        acc = (acc << 4) + data[i];
        unsigned long g = acc & 0xF0000000ul;
        if (g != 0)
            acc ^= g >> 24;
        acc &= ~g;
        // Keeps the accumulator to 32 bits where unsigned long is wider, so the result matches a
        // 32-bit hash.
        acc &= 0xFFFFFFFFul;
    }
    std::string str;
    for (int i = 0; i < 4; ++i)
    {
        char sz[16];
        // Each accumulator prints as four upper-case hex pairs, high byte first, and the groups
        // are joined by single spaces. That gives 16 pairs of 2 characters plus 15 spaces, 47
        // characters in all.
        snprintf(sz, sizeof(sz), "%s%02X %02X %02X %02X", i ? " " : "", (unsigned)(h[i] >> 24) & 0xFF,
                 (unsigned)(h[i] >> 16) & 0xFF, (unsigned)(h[i] >> 8) & 0xFF, (unsigned)h[i] & 0xFF);
        str += sz;
    }
    return str;
}

std::string BlockKey(const std::string& strKey, size_t nLine)
{
    char sz[32];
    snprintf(sz, sizeof(sz), "block_0x%08lX", (unsigned long)(nLine / 128));
    return strKey + "\\" + sz;
}

std::string LineName(size_t nLine)
{
    char sz[32];
    snprintf(sz, sizeof(sz), "data_0x%08lX", (unsigned long)nLine);
    return sz;
}

// Sixteen zero bytes: what Format gives when every accumulator is 0, as for an empty stream or a
// stream of zero bytes.
const char kZeroCheckSum[] = "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";

TEST(RegistryCheckSum, FollowsTheElfHashPerAccumulator)
{
    // Starts non-empty, so the exact comparisons and the length check below show that Format
    // replaces the string's contents rather than adding to them.
    CString str("junk");
    CExtIntegrityCheckSum empty;
    EXPECT_STREQ(empty.Format(str), kZeroCheckSum);

    CExtIntegrityCheckSum abc;
    abc.Update(reinterpret_cast<const BYTE*>("abc"), 3);
    EXPECT_STREQ(abc.Format(str), "00 00 00 61 00 00 00 62 00 00 00 63 00 00 00 00");

    // Long enough for every accumulator to fold its top bits many times;
    // fed in uneven pieces, which must not matter.
    const Bytes data = RandomBytes(1000, 7);
    CExtIntegrityCheckSum pieces;
    size_t nPos = 0;
    // The pieces add up to 553 bytes, and the rest (447) is fed after the loop. Most pieces are
    // not multiples of 4, and one is empty, so the byte-to-accumulator position must carry across
    // Update calls.
    for (size_t nPiece : {0, 1, 2, 3, 5, 8, 13, 21, 100, 400})
    {
        pieces.Update(data.data() + nPos, nPiece);
        nPos += nPiece;
    }
    pieces.Update(data.data() + nPos, data.size() - nPos);
    EXPECT_EQ(std::string(pieces.Format(str).GetString()), ReferenceCheckSum(data));
    EXPECT_EQ(str.GetLength(), 47);
    // Rules out a checksum that ignores its input and stays at zero.
    EXPECT_STRNE(str, kZeroCheckSum);
}

class RegistryArchiver : public ScratchKey
{
protected:
    // The stream key lies one level below "app", so the checks of the sibling keys under "app" see
    // the save's working keys.
    const std::string m_strKey = Path("app\\stream");

    // Everything the archiver should have stored for data, read with plain
    // registry calls.
    void ExpectLayout(const Bytes& data)
    {
        // A worked case: 2049 bytes make 129 lines, which fill block 0 and put one line in block
        // 1.
        const size_t nLines = (data.size() + 15) / 16;
        const size_t nBlocks = (nLines + 127) / 128;

        std::set<std::string> headers = {"data_size",      "data_integrity",  "data_generator", "library_version",
                                         "data_line_size", "data_block_size", "data_fmt_rev"};
        // The key itself holds exactly these seven values and nothing else.
        EXPECT_EQ(ValueNames(m_strKey), headers);

        RawValue size = Query(m_strKey, "data_size");
        EXPECT_EQ(size.dwType, (DWORD)REG_DWORD);
        EXPECT_EQ(size.data.size(), 4u);
        EXPECT_EQ(size.Dword(), (DWORD)data.size());

        RawValue integrity = Query(m_strKey, "data_integrity");
        EXPECT_EQ(integrity.dwType, (DWORD)REG_SZ);
        // A REG_SZ size counts the terminating null: 47 characters plus 1.
        EXPECT_EQ(integrity.data.size(), 48u);
        EXPECT_EQ(integrity.Text(), ReferenceCheckSum(data));

        struct
        {
            const char* pszName;
            const char* pszText;
        } texts[] = {{"data_generator", "Quarvel registry archiver rev. 0"},
                     {"library_version", "Quarvel v. 2.8.5.0"}};
        for (const auto& t : texts)
        {
            RawValue v = Query(m_strKey, t.pszName);
            EXPECT_EQ(v.dwType, (DWORD)REG_SZ) << t.pszName;
            EXPECT_EQ(v.Text(), t.pszText);
            EXPECT_EQ(v.data.size(), strlen(t.pszText) + 1);
        }
        struct
        {
            const char* pszName;
            DWORD dwValue;
        } dwords[] = {{"data_line_size", 16}, {"data_block_size", 128}, {"data_fmt_rev", 0}};
        for (const auto& d : dwords)
        {
            RawValue v = Query(m_strKey, d.pszName);
            EXPECT_EQ(v.dwType, (DWORD)REG_DWORD) << d.pszName;
            EXPECT_EQ(v.data.size(), 4u);
            EXPECT_EQ(v.Dword(), d.dwValue) << d.pszName;
        }

        std::set<std::string> blocks;
        for (size_t b = 0; b < nBlocks; ++b)
            blocks.insert(BlockKey("", b * 128).substr(1));
        EXPECT_EQ(SubKeys(m_strKey), blocks);

        Bytes joined;
        for (size_t b = 0; b < nBlocks; ++b)
        {
            std::set<std::string> lines;
            // Block b holds the lines from b*128 up to the stream's last line, at most 128 of
            // them.
            for (size_t l = b * 128; l < nLines && l < (b + 1) * 128; ++l)
                lines.insert(LineName(l));
            EXPECT_EQ(ValueNames(BlockKey(m_strKey, b * 128)), lines);
            EXPECT_TRUE(SubKeys(BlockKey(m_strKey, b * 128)).empty());
        }
        for (size_t l = 0; l < nLines; ++l)
        {
            RawValue line = Query(BlockKey(m_strKey, l), LineName(l).c_str());
            EXPECT_EQ(line.dwType, (DWORD)REG_BINARY) << LineName(l);
            EXPECT_EQ(line.data.size(), std::min<size_t>(16, data.size() - 16 * l)) << LineName(l);
            joined.insert(joined.end(), line.data.begin(), line.data.end());
        }
        // The lines, read back in order, must rebuild the stream byte for byte.
        EXPECT_EQ(joined, data);

        // The save's own working keys are gone.
        EXPECT_EQ(SubKeys(Path("app")), std::set<std::string>({"stream"}));
    }
};

TEST_F(RegistryArchiver, StoresLinesOf16BytesInBlocksOf128Lines)
{
    // Sizes sit around the edges: no line at all (0), around one line (15, 16, 17), exactly one
    // full block (2048 = 128 lines), one byte into block 1 (2049), and 257 lines in three blocks
    // (4097).
    for (size_t n : {0, 1, 15, 16, 17, 2048, 2049, 4097})
    {
        SCOPED_TRACE("stream of " + std::to_string(n) + " bytes");
        const Bytes data = RandomBytes(n, (unsigned)n);
        ASSERT_TRUE(Save(m_strKey, data));
        ExpectLayout(data);

        Bytes loaded;
        EXPECT_TRUE(Load(m_strKey, loaded));
        EXPECT_EQ(loaded, data);
    }
}

TEST_F(RegistryArchiver, NamesTheLinesAndBlocksAsDocumented)
{
    const Bytes data = RandomBytes(2049, 1);
    ASSERT_TRUE(Save(m_strKey, data));
    // The first line holds bytes 0 to 15, and the last line is the 2049th byte alone, in the
    // second block.
    RawValue first = Query(m_strKey + "\\block_0x00000000", "data_0x00000000");
    EXPECT_EQ(first.data, Bytes(data.begin(), data.begin() + 16));
    RawValue last = Query(m_strKey + "\\block_0x00000001", "data_0x00000080");
    EXPECT_EQ(last.dwType, (DWORD)REG_BINARY);
    EXPECT_EQ(last.data, Bytes({data[2048]}));
    EXPECT_TRUE(Query(m_strKey + "\\block_0x00000000", "data_0x0000007F").bFound);
    EXPECT_FALSE(Query(m_strKey + "\\block_0x00000000", "data_0x00000080").bFound);

    // A shorter save over a longer stream must take away the second block and its line, not only
    // overwrite the lines that the new stream shares.
    ASSERT_TRUE(Save(m_strKey, RandomBytes(17, 2)));
    EXPECT_EQ(Query(m_strKey + "\\block_0x00000000", "data_0x00000000").data.size(), 16u);
    EXPECT_EQ(Query(m_strKey + "\\block_0x00000000", "data_0x00000001").data.size(), 1u);
    EXPECT_FALSE(KeyExists(m_strKey + "\\block_0x00000001")); // nothing left of the longer stream
    EXPECT_EQ(Query(m_strKey, "data_size").Dword(), 17u);

    ASSERT_TRUE(Save(m_strKey, Bytes({'a', 'b', 'c'})));
    EXPECT_EQ(Query(m_strKey, "data_integrity").Text(), "00 00 00 61 00 00 00 62 00 00 00 63 00 00 00 00");

    // An empty stream has no lines, so no block key is made at all.
    ASSERT_TRUE(Save(m_strKey, Bytes()));
    EXPECT_EQ(Query(m_strKey, "data_size").Dword(), 0u);
    EXPECT_EQ(Query(m_strKey, "data_integrity").Text(), kZeroCheckSum);
    EXPECT_TRUE(SubKeys(m_strKey).empty());
}

TEST_F(RegistryArchiver, LoadAppendsAtThePositionAndRewinds)
{
    const Bytes data = RandomBytes(40, 3);
    ASSERT_TRUE(Save(m_strKey, data, true));

    // Write leaves the position at 3, so the loaded bytes should follow "XYZ". After the load, the
    // position is expected to be back at 0.
    CMemFile file;
    file.Write("XYZ", 3);
    ASSERT_TRUE(CExtRegistry::LoadStream(file, m_strKey.c_str(), HKEY_CURRENT_USER, true));
    EXPECT_EQ(file.GetPosition(), 0u);
    Bytes expected = {'X', 'Y', 'Z'};
    expected.insert(expected.end(), data.begin(), data.end());
    EXPECT_EQ(FileBytes(file), expected);

    // An empty stream loads as nothing, and succeeds.
    ASSERT_TRUE(Save(m_strKey, Bytes()));
    CMemFile same;
    same.Write("XYZ", 3);
    // The empty stream adds nothing, and the earlier content stays as it was.
    EXPECT_TRUE(CExtRegistry::LoadStream(same, m_strKey.c_str(), HKEY_CURRENT_USER, true));
    EXPECT_EQ(FileBytes(same), Bytes({'X', 'Y', 'Z'}));
}

TEST_F(RegistryArchiver, KeyPathsThatNameNoKeyFail)
{
    CMemFile file;
    for (bool bThrow : {false, true})
    {
        // Paths: null, empty, ending in a backslash, and starting with one.
        for (const char* pszPath : {(const char*)NULL, "", "Software\\QuarvelTests\\Registry\\", "\\x"})
        {
            SCOPED_TRACE(pszPath ? pszPath : "(null)");
            bool bResult = true, bUserException = false;
            try
            {
                bResult = CExtRegistry::SaveStream(file, pszPath, HKEY_CURRENT_USER, bThrow);
            }
            catch (CException* pException)
            {
                bUserException = dynamic_cast<CUserException*>(pException) != NULL;
                pException->Delete();
            }
            EXPECT_EQ(bUserException, bThrow);
            // bResult keeps its starting value true when SaveStream throws, so only the
            // non-throwing run can prove that the save returned false.
            EXPECT_TRUE(bThrow || !bResult);
        }
    }
    EXPECT_FALSE(CExtRegistry::LoadStream(file, NULL, HKEY_CURRENT_USER, false));
    EXPECT_FALSE(CExtRegistry::LoadStream(file, "", HKEY_CURRENT_USER, false));
    ExpectLoadFails("");
    ExpectLoadFails(Path("never-saved"));
    // None of the failed saves may leave a key under the scratch root.
    EXPECT_TRUE(SubKeys(kRoot).empty());
}

// A stream of 129 lines: 128 in block 0, the last (8 bytes) in block 1.
const size_t kDamageSize = 2056;

TEST_F(RegistryArchiver, DamagedKeysFailToLoad)
{
    const std::string k = m_strKey;
    const std::string b0 = k + "\\block_0x00000000", b1 = k + "\\block_0x00000001";
    // An ASSERT inside a lambda leaves only the lambda, but gtest still records the failure and
    // the test is marked failed.
    auto setLine = [](const std::string& strBlock, const char* pszLine, DWORD dwType, const Bytes& data) {
        ASSERT_TRUE(SetRaw(strBlock, pszLine, dwType, data.data(), (DWORD)data.size()));
    };
    // Flips the lowest bit of one byte and stores it back as REG_BINARY.
    auto changeLineByte = [](const std::string& strBlock, const char* pszLine, size_t nByte) {
        RawValue v = Query(strBlock, pszLine);
        ASSERT_LT(nByte, v.data.size());
        v.data[nByte] ^= 0x01;
        ASSERT_TRUE(SetRaw(strBlock, pszLine, REG_BINARY, v.data.data(), (DWORD)v.data.size()));
    };
    // A positive nDelta pads the line with 0x5A bytes, and a negative one cuts bytes from its end.
    auto resizeLine = [](const std::string& strBlock, const char* pszLine, int nDelta) {
        RawValue v = Query(strBlock, pszLine);
        v.data.resize((size_t)((int)v.data.size() + nDelta), 0x5A);
        ASSERT_TRUE(SetRaw(strBlock, pszLine, REG_BINARY, v.data.data(), (DWORD)v.data.size()));
    };
    // Reads the stored checksum text, lets the caller edit it, and writes it back as text.
    auto changeIntegrity = [k](const std::function<void(std::string&)>& edit) {
        std::string str = Query(k, "data_integrity").Text();
        edit(str);
        ASSERT_TRUE(SetRawText(k, "data_integrity", str));
    };

    struct Case
    {
        const char* pszWhat;
        std::function<void()> damage;
    } cases[] = {
        {"size stored as a string", [&] { ASSERT_TRUE(SetRawText(k, "data_size", "2056")); }},
        {"size stored as binary", [&] { DWORD n = kDamageSize; ASSERT_TRUE(SetRaw(k, "data_size", REG_BINARY, &n, 4)); }},
        {"size as a two-byte REG_DWORD", [&] { WORD n = 8; ASSERT_TRUE(SetRaw(k, "data_size", REG_DWORD, &n, 2)); }},
        {"size missing", [&] { ASSERT_TRUE(DeleteRawValue(k, "data_size")); }},
        {"size a line longer than stored", [&] { ASSERT_TRUE(SetRawDword(k, "data_size", kDamageSize + 16)); }},
        {"size a byte longer than stored", [&] { ASSERT_TRUE(SetRawDword(k, "data_size", kDamageSize + 1)); }},
        {"size 4 GB", [&] { ASSERT_TRUE(SetRawDword(k, "data_size", 0xFFFFFFFF)); }},
        {"size a byte short", [&] { ASSERT_TRUE(SetRawDword(k, "data_size", kDamageSize - 1)); }},
        {"size a line short", [&] { ASSERT_TRUE(SetRawDword(k, "data_size", kDamageSize - 8)); }},
        {"size zero", [&] { ASSERT_TRUE(SetRawDword(k, "data_size", 0)); }},
        {"first line missing", [&] { ASSERT_TRUE(DeleteRawValue(b0, "data_0x00000000")); }},
        {"middle line missing", [&] { ASSERT_TRUE(DeleteRawValue(b0, "data_0x00000005")); }},
        {"last line missing", [&] { ASSERT_TRUE(DeleteRawValue(b1, "data_0x00000080")); }},
        {"second block missing", [&] { ASSERT_TRUE(DeleteRawKey(b1)); }},
        {"last line moved to the first block",
         [&] {
             RawValue v = Query(b1, "data_0x00000080");
             ASSERT_TRUE(DeleteRawValue(b1, "data_0x00000080"));
             setLine(b0, "data_0x00000080", REG_BINARY, v.data);
         }},
        {"full line longer than 16 bytes", [&] { resizeLine(b0, "data_0x00000000", +1); }},
        {"last line longer than the bytes left", [&] { resizeLine(b1, "data_0x00000080", +1); }},
        {"full line shorter", [&] { resizeLine(b0, "data_0x00000003", -1); }},
        {"last line shorter", [&] { resizeLine(b1, "data_0x00000080", -1); }},
        {"line empty", [&] { setLine(b0, "data_0x00000002", REG_BINARY, Bytes()); }},
        {"line stored as a string",
         [&] { setLine(b0, "data_0x00000001", REG_SZ, Query(b0, "data_0x00000001").data); }},
        {"line stored as REG_NONE",
         [&] { setLine(b0, "data_0x00000001", REG_NONE, Query(b0, "data_0x00000001").data); }},
        {"a line beyond the end", [&] { setLine(b1, "data_0x00000081", REG_BINARY, Bytes(16, 0)); }},
        {"byte changed in the first line", [&] { changeLineByte(b0, "data_0x00000000", 0); }},
        {"byte changed in a middle line", [&] { changeLineByte(b0, "data_0x0000003F", 9); }},
        {"byte changed in the last line of a block", [&] { changeLineByte(b0, "data_0x0000007F", 15); }},
        {"byte changed in the last line", [&] { changeLineByte(b1, "data_0x00000080", 7); }},
        {"two lines swapped",
         [&] {
             // Both lines hold 16 bytes, and 16 is a multiple of 4, so every byte keeps its
             // accumulator. Only the order of bytes within each accumulator changes.
             RawValue a = Query(b0, "data_0x00000010"), b = Query(b0, "data_0x00000011");
             setLine(b0, "data_0x00000010", REG_BINARY, b.data);
             setLine(b0, "data_0x00000011", REG_BINARY, a.data);
         }},
        {"checksum digit changed", [&] { changeIntegrity([](std::string& s) { s[4] = s[4] == '1' ? '2' : '1'; }); }},
        {"checksum last digit changed",
         [&] { changeIntegrity([](std::string& s) { s.back() = s.back() == '1' ? '2' : '1'; }); }},
        {"checksum in lower case",
         [&] {
             changeIntegrity([](std::string& s) {
                 // If the checksum has no letters, lowering its case would change nothing, so one
                 // character is changed instead.
                 if (s.find_first_of("ABCDEF") == std::string::npos)
                     s[0] = 'a'; // no letters to lower: damage it otherwise
                 for (char& c : s)
                     c = (char)tolower((unsigned char)c);
             });
         }},
        {"checksum longer", [&] { changeIntegrity([](std::string& s) { s += " 00"; }); }},
        {"checksum shorter", [&] { changeIntegrity([](std::string& s) { s.pop_back(); }); }},
        {"checksum empty", [&] { ASSERT_TRUE(SetRawText(k, "data_integrity", "")); }},
        {"checksum missing", [&] { ASSERT_TRUE(DeleteRawValue(k, "data_integrity")); }},
        {"checksum stored as binary",
         [&] { RawValue v = Query(k, "data_integrity"); setLine(k, "data_integrity", REG_BINARY, v.data); }},
        {"key missing", [&] { ASSERT_TRUE(DeleteRawKey(k)); }},
    };

    // Fixed seed: the same 2056 bytes, 128 full lines plus an 8-byte line, are used for every
    // case.
    const Bytes data = RandomBytes(kDamageSize, 11);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszWhat);
        // Every case starts from a fresh save that is first shown to load, so only the case's own
        // damage makes the load fail.
        ASSERT_TRUE(Save(k, data));
        Bytes loaded;
        ASSERT_TRUE(Load(k, loaded));
        ASSERT_EQ(loaded, data);
        c.damage();
        ExpectLoadFails(k);
    }
}

TEST_F(RegistryArchiver, EmptyStreamWithLeftoverLinesFailsToLoad)
{
    ASSERT_TRUE(Save(m_strKey, Bytes()));
    Bytes loaded;
    EXPECT_TRUE(Load(m_strKey, loaded));
    // A line is planted in block 0 while data_size says 0.
    ASSERT_TRUE(SetRaw(m_strKey + "\\block_0x00000000", "data_0x00000000", REG_BINARY, "\0\0\0", 3));
    ExpectLoadFails(m_strKey);

    // A stream of zero bytes checksums to zero: a "data_size" cut to zero
    // is still found out by the lines that remain.
    ASSERT_TRUE(Save(m_strKey, Bytes(40, 0)));
    EXPECT_EQ(Query(m_strKey, "data_integrity").Text(), kZeroCheckSum);
    ASSERT_TRUE(SetRawDword(m_strKey, "data_size", 0));
    ExpectLoadFails(m_strKey);
    // The 32 bytes left counted are zeros too and checksum the same, but the third line (8 bytes)
    // stays unaccounted for.
    ASSERT_TRUE(SetRawDword(m_strKey, "data_size", 32));
    ExpectLoadFails(m_strKey);
}

// Random damage, reproducible by its seed: loading either fails or gives
// back exactly the stream that was saved.
TEST_F(RegistryArchiver, RandomDamageNeverLoadsOtherBytes)
{
    // A fixed seed makes all 200 iterations repeat exactly.
    std::mt19937 rng(20240601);
    // random(0) returns 0 rather than taking a remainder by zero.
    auto random = [&rng](size_t n) { return n ? (size_t)(rng() % n) : 0; };
    const std::string k = m_strKey;
    int nFailed = 0;

    for (int iteration = 0; iteration < 200; ++iteration)
    {
        SCOPED_TRACE("iteration " + std::to_string(iteration));
        // One stream in four is short (under 40 bytes); the others reach up to 2199 bytes, which
        // can span two blocks.
        const size_t n = random(4) == 0 ? random(40) : random(2200);
        const Bytes data = RandomBytes(n, (unsigned)rng());
        ASSERT_TRUE(Save(k, data));
        const size_t nLines = (n + 15) / 16;

        const int nDamages = 1 + (int)random(3);
        for (int d = 0; d < nDamages; ++d)
        {
            // random(nLines + 1) can pick nLines, a line the stream does not have, so some damage
            // adds values where none belong.
            const size_t nLine = random(nLines + 1); // now and then one past the end
            const std::string strBlock = BlockKey(k, nLine), strLine = LineName(nLine);
            RawValue line = Query(strBlock, strLine.c_str());
            switch (random(12))
            {
            case 0: // flip a bit
                if (!line.data.empty())
                {
                    // Flips one random bit of one random byte and keeps the value's type.
                    line.data[random(line.data.size())] ^= (BYTE)(1u << random(8));
                    SetRaw(strBlock, strLine.c_str(), line.dwType, line.data.data(), (DWORD)line.data.size());
                }
                break;
            case 1: // cut or lengthen a line
                // Sets the line to 0 to 19 bytes, padded if longer with a single random byte
                // value.
                line.data.resize(random(20), (BYTE)rng());
                SetRaw(strBlock, strLine.c_str(), REG_BINARY, line.data.data(), (DWORD)line.data.size());
                break;
            case 2: // another type, same bytes
            {
                // REG_BINARY is among the choices, so now and then the line is left unchanged.
                static const DWORD types[] = {REG_SZ, REG_NONE, REG_DWORD, REG_EXPAND_SZ, REG_BINARY, REG_MULTI_SZ};
                if (line.bFound)
                    SetRaw(strBlock, strLine.c_str(), types[random(6)], line.data.data(), (DWORD)line.data.size());
                break;
            }
            case 3:
                DeleteRawValue(strBlock, strLine.c_str());
                break;
            case 4:
                DeleteRawKey(strBlock);
                break;
            case 5: // a nearby or an arbitrary size
                // n + random(33) - 16 lies within 16 of n. For n under 16 the difference can wrap
                // in size_t to a huge value before the cast.
                SetRawDword(k, "data_size", random(2) ? (DWORD)(n + random(33) - 16) : (DWORD)rng());
                break;
            case 6: // the size as another type
            {
                DWORD dwSize = (DWORD)n;
                // The true size, but stored as REG_BINARY (4 bytes) or as an 8-byte REG_QWORD.
                const DWORD dwType = random(2) ? REG_BINARY : REG_QWORD;
                unsigned long long qw = n;
                SetRaw(k, "data_size", dwType, dwType == REG_QWORD ? (const void*)&qw : (const void*)&dwSize,
                       dwType == REG_QWORD ? 8 : 4);
                break;
            }
            case 7: // one character of the checksum
            {
                std::string str = Query(k, "data_integrity").Text();
                if (!str.empty())
                    str[random(str.size())] = "0123456789ABCDEF a"[random(18)];
                SetRawText(k, "data_integrity", str);
                break;
            }
            case 8: // checksum cut, lengthened or gone
            {
                std::string str = Query(k, "data_integrity").Text();
                if (random(3) == 0)
                    DeleteRawValue(k, "data_integrity");
                else
                    SetRawText(k, "data_integrity", random(2) ? str.substr(0, random(str.size() + 1)) : str + "0");
                break;
            }
            case 9: // two lines swapped
            {
                // The other line may be the same line, or one past the end, in which case nothing
                // is swapped.
                const size_t nOther = random(nLines + 1);
                RawValue other = Query(BlockKey(k, nOther), LineName(nOther).c_str());
                if (line.bFound && other.bFound)
                {
                    SetRaw(strBlock, strLine.c_str(), other.dwType, other.data.data(), (DWORD)other.data.size());
                    SetRaw(BlockKey(k, nOther), LineName(nOther).c_str(), line.dwType, line.data.data(),
                           (DWORD)line.data.size());
                }
                break;
            }
            case 10: // a line written into the wrong block
                if (line.bFound)
                {
                    DeleteRawValue(strBlock, strLine.c_str());
                    // Keeps the line's name but writes it into the next block's key.
                    SetRaw(BlockKey(k, nLine + 128), strLine.c_str(), REG_BINARY, line.data.data(),
                           (DWORD)line.data.size());
                }
                break;
            default: // a whole random line
            {
                Bytes junk = RandomBytes(1 + random(16), (unsigned)rng());
                SetRaw(strBlock, strLine.c_str(), REG_BINARY, junk.data(), (DWORD)junk.size());
                break;
            }
            }
        }

        // Odd iterations load with exceptions, so both ways of failing are exercised.
        const bool bThrow = (iteration % 2) != 0;
        Bytes loaded;
        bool bLoaded = false;
        try
        {
            bLoaded = Load(k, loaded, bThrow);
        }
        catch (CException* pException)
        {
            EXPECT_TRUE(bThrow);
            EXPECT_NE(dynamic_cast<CUserException*>(pException), (CUserException*)NULL);
            pException->Delete();
        }
        // Some damage leaves the stream intact (an unchanged type or digit), so a load may
        // succeed, but then only with exactly the saved bytes.
        if (bLoaded)
        {
            EXPECT_EQ(loaded, data);
        }
        else
            ++nFailed;
        // Each iteration starts with no key left from the previous damage.
        DeleteRawKey(k);
    }
    // More than half of the 200 iterations must fail, so the damage was real in most of them.
    EXPECT_GT(nFailed, 100); // the damage was real most of the time
}

// The test hook that makes the save's registry change number s_nFailAt fail.
struct FaultAt
{
    static UINT s_nFailAt;
    // Each registry change of the save passes its step number here. Returning false makes that
    // step fail, so exactly one step fails.
    static bool Hook(UINT nStep) { return nStep != s_nFailAt; }

    explicit FaultAt(UINT nStep)
    {
        s_nFailAt = nStep;
        g_pfnRegistryArchiverFault = &Hook;
    }
    // The hook is cleared when the guard leaves scope, so later saves in the test run without it,
    // also after an early return.
    ~FaultAt() { g_pfnRegistryArchiverFault = NULL; }
};
UINT FaultAt::s_nFailAt = 0;

// Saves, with exceptions or without, and tells whether the save succeeded.
bool TrySave(const std::string& strKey, CFile& file, bool bThrow)
{
    try
    {
        const bool bSaved = CExtRegistry::SaveStream(file, strKey.c_str(), HKEY_CURRENT_USER, bThrow);
        // With bThrow set, a failed save must throw, not return false.
        EXPECT_TRUE(bSaved || !bThrow);
        return bSaved;
    }
    catch (CException* pException)
    {
        EXPECT_TRUE(bThrow);
        pException->Delete();
        return false;
    }
}

// Moves by copying (as on a system without a key rename) while it lives.
struct MoveByCopy
{
    explicit MoveByCopy(bool bOn) { g_bRegistryArchiverMoveByCopy = bOn; }
    // Turning the switch off at scope end keeps the copy mode from reaching later saves.
    ~MoveByCopy() { g_bRegistryArchiverMoveByCopy = false; }
};

TEST_F(RegistryArchiver, SaveFailingAtAnyStepKeepsTheStoredStream)
{
    // The new stream of 2100 bytes makes 132 lines, 128 in block 0 and 4 in block 1.
    const Bytes before = RandomBytes(40, 21), after = RandomBytes(2100, 22);
    CMemFile file;
    file.Write(after.data(), (UINT)after.size());

    for (int nCase = 0; nCase < 3; ++nCase)
    {
        // Case 0 replaces a stream by renaming, case 1 is a first save, and case 2 replaces a
        // stream moving by copy.
        const bool bHadStream = nCase != 1, bCopy = nCase == 2;
        SCOPED_TRACE(bHadStream ? (bCopy ? "replacing a stream, moving by copy" : "replacing a stream")
                                : "first save");
        MoveByCopy copy(bCopy);
        bool bSaved = false;
        UINT nStep = 0;
        // The failing step moves one step later each round, until it lies past the save's last
        // change and the save succeeds.
        for (; nStep < 1000 && !bSaved; ++nStep)
        {
            SCOPED_TRACE("failing step " + std::to_string(nStep));
            // Each round starts from the same state: the old stream saved afresh, or no key for a
            // first save.
            DeleteRawKey(m_strKey);
            if (bHadStream)
            {
                ASSERT_TRUE(Save(m_strKey, before));
            }
            {
                FaultAt fault(nStep);
                // Odd steps save with exceptions, so both ways of failing get the same coverage.
                bSaved = TrySave(m_strKey, file, nStep % 2 != 0);
            }
            Bytes loaded;
            if (bSaved)
            {
                EXPECT_TRUE(Load(m_strKey, loaded));
                EXPECT_EQ(loaded, after);
            }
            else if (bHadStream)
            {
                EXPECT_TRUE(Load(m_strKey, loaded));
                EXPECT_EQ(loaded, before);
            }
            else
                EXPECT_FALSE(KeyExists(m_strKey));
            // Nothing of the failed save is left beside the key. A save that
            // succeeded may leave what it could not delete of the old
            // stream, which the next save clears.
            std::set<std::string> left = SubKeys(Path("app"));
            if (bSaved)
                left.erase("stream~old");
            const std::set<std::string> expected =
                bSaved || bHadStream ? std::set<std::string>({"stream"}) : std::set<std::string>();
            ASSERT_EQ(left, expected);
        }
        EXPECT_TRUE(bSaved);
        // Every line and header write was a chance to fail: 132 lines, two
        // blocks, seven values, creating and moving keys.
        EXPECT_GT(nStep, 140u);
    }
}

// The process ending at step s_nDeath of a save: every registry change from
// there on fails, the clean-up of the failed save included.
struct DeathAt
{
    static UINT s_nDeath;
    // Steps before s_nDeath go through, and every step from it on fails, as if the process had
    // ended there.
    static bool Hook(UINT nStep) { return nStep < s_nDeath; }
};
UINT DeathAt::s_nDeath = 0;

// The process ending at any step of a save. The saves run one after another
// with no tidying in between, so each starts from whatever the previous one
// left. After each, the next load finds a complete stream, the one loaded
// before or the one being saved, never a mix and never nothing.
TEST_F(RegistryArchiver, SaveInterruptedAtAnyStepLeavesTheOldOrTheNewStream)
{
    for (bool bCopy : {false, true})
    {
        // One block, and two so that moves and deletions are cut between
        // blocks too.
        for (size_t nSize : {40, 2064})
        {
            SCOPED_TRACE(std::string(bCopy ? "moving by copy, " : "renaming, ") + std::to_string(nSize) +
                         " bytes");
            MoveByCopy copy(bCopy);
            DeleteRawKey(m_strKey);
            // current is the stream the last load gave, which the next interrupted save must
            // either keep or replace whole.
            Bytes current = RandomBytes(nSize, 70);
            ASSERT_TRUE(Save(m_strKey, current));
            bool bSaved = false;
            UINT nDeath = 0;
            for (; nDeath < 2000 && !bSaved; ++nDeath)
            {
                SCOPED_TRACE("ended at step " + std::to_string(nDeath));
                // A new seed for every step, so the old and the new stream differ and a mix of the
                // two would show.
                const Bytes next = RandomBytes(nSize, 100 + nDeath);
                CMemFile file;
                file.Write(next.data(), (UINT)next.size());
                DeathAt::s_nDeath = nDeath;
                g_pfnRegistryArchiverFault = &DeathAt::Hook;
                bSaved = TrySave(m_strKey, file, false);
                // Cleared before the load, so the load runs with no step failing.
                g_pfnRegistryArchiverFault = NULL;

                Bytes loaded;
                ASSERT_TRUE(Load(m_strKey, loaded));
                if (bSaved)
                    EXPECT_EQ(loaded, next);
                else
                    ASSERT_TRUE(loaded == current || loaded == next);
                // The next round compares against what this round left, since nothing is tidied in
                // between.
                current = loaded;
            }
            EXPECT_TRUE(bSaved);
            // 2064 bytes make 129 lines in two blocks, which is more than 140 steps; 40 bytes make
            // 3 lines, which is more than 15.
            EXPECT_GT(nDeath, nSize > 1000 ? 140u : 15u);

            // The next save clears whatever the interrupted ones left.
            const Bytes last = RandomBytes(33, 99);
            ASSERT_TRUE(Save(m_strKey, last));
            EXPECT_EQ(SubKeys(Path("app")), std::set<std::string>({"stream"}));
            Bytes loaded;
            EXPECT_TRUE(Load(m_strKey, loaded));
            EXPECT_EQ(loaded, last);
        }
    }
}

// A file that cannot be read beyond a given position, as a broken source
// stream would.
class BrokenFile : public CMemFile
{
public:
    explicit BrokenFile(ULONGLONG nBreakAt) : m_nBreakAt(nBreakAt) {}
    UINT Read(void* lpBuf, UINT nCount) override
    {
        // Throws as soon as a read would pass m_nBreakAt. One read of all 500 bytes from position
        // 0 already fails.
        if (GetPosition() + nCount > m_nBreakAt)
            AfxThrowFileException(CFileException::hardIO);
        return CMemFile::Read(lpBuf, nCount);
    }

private:
    ULONGLONG m_nBreakAt;
};

TEST_F(RegistryArchiver, SourceFileFailingKeepsTheStoredStream)
{
    const Bytes before = RandomBytes(40, 31), after = RandomBytes(500, 32);
    ASSERT_TRUE(Save(m_strKey, before));
    // The break at 300 lies inside the 500 bytes, so the save can fail only after it has started
    // reading its source.
    BrokenFile file(300);
    file.Write(after.data(), (UINT)after.size());

    EXPECT_FALSE(CExtRegistry::SaveStream(file, m_strKey.c_str(), HKEY_CURRENT_USER, false));
    bool bFileException = false;
    try
    {
        // With exceptions, the file's CFileException comes out rather than a CUserException from
        // the archiver.
        CExtRegistry::SaveStream(file, m_strKey.c_str(), HKEY_CURRENT_USER, true);
    }
    catch (CException* pException)
    {
        // The file's own exception is passed on.
        bFileException = dynamic_cast<CFileException*>(pException) != NULL;
        pException->Delete();
    }
    EXPECT_TRUE(bFileException);

    Bytes loaded;
    EXPECT_TRUE(Load(m_strKey, loaded));
    EXPECT_EQ(loaded, before);
    // The failed save leaves no working key beside the stream.
    EXPECT_EQ(SubKeys(Path("app")), std::set<std::string>({"stream"}));
}

TEST_F(RegistryArchiver, TargetFileFullFailsTheLoad)
{
    ASSERT_TRUE(Save(m_strKey, RandomBytes(100, 41)));
    BYTE buffer[50] = {};
    // A CMemFile over a caller's buffer cannot grow, so writing 100 loaded bytes into 50 fails.
    CMemFile file(buffer, sizeof(buffer)); // cannot grow beyond 50 bytes
    EXPECT_FALSE(CExtRegistry::LoadStream(file, m_strKey.c_str(), HKEY_CURRENT_USER, false));
    bool bThrown = false;
    try
    {
        // A fresh file over the same buffer, so the second try does not start from the first try's
        // position.
        CMemFile again(buffer, sizeof(buffer));
        CExtRegistry::LoadStream(again, m_strKey.c_str(), HKEY_CURRENT_USER, true);
    }
    catch (CException* pException)
    {
        bThrown = true;
        pException->Delete();
    }
    EXPECT_TRUE(bThrown);
}

TEST_F(RegistryArchiver, LeftoversOfAnInterruptedSaveAreCleared)
{
    ASSERT_TRUE(Save(m_strKey, RandomBytes(20, 51)));
    // A half-written "~new" key and a "~old" key are planted, of the kinds an interrupted save
    // leaves beside the stream.
    ASSERT_TRUE(SetRawText(m_strKey + "~new\\block_0x00000000", "data_0x00000000", "junk"));
    ASSERT_TRUE(SetRawDword(m_strKey + "~old", "data_size", 5));

    const Bytes data = RandomBytes(70, 52);
    ASSERT_TRUE(Save(m_strKey, data));
    // After the save, only the stream key is left under "app".
    EXPECT_EQ(SubKeys(Path("app")), std::set<std::string>({"stream"}));
    Bytes loaded;
    EXPECT_TRUE(Load(m_strKey, loaded));
    EXPECT_EQ(loaded, data);
}

// A key name of the registry's longest length (255 characters) still leaves
// room for the save's working keys beside it. The path is given relative to
// an open key, which also covers a key path without a parent part.
TEST_F(RegistryArchiver, KeyNameOfTheLongestLengthSaves)
{
    const std::string strName(255, 'k');
    CExtRegistry root;
    // The scratch root is opened and passed as the parent key, so the 255-character name is the
    // whole path.
    ASSERT_TRUE(root.Open(HKEY_CURRENT_USER, kRoot, KEY_ALL_ACCESS));
    // The second, shorter save replaces the first under the same long name.
    for (const Bytes& data : {RandomBytes(33, 61), Bytes(3, 'z')})
    {
        CMemFile file;
        file.Write(data.data(), (UINT)data.size());
        ASSERT_TRUE(CExtRegistry::SaveStream(file, strName.c_str(), root.m_hKey, false));
        EXPECT_EQ(SubKeys(kRoot), std::set<std::string>({strName}));

        CMemFile loaded;
        EXPECT_TRUE(CExtRegistry::LoadStream(loaded, strName.c_str(), root.m_hKey, false));
        EXPECT_EQ(FileBytes(loaded), data);
    }
}
// Saves and loads leave no key open, on every way they end: a save that
// replaces a stream, one that fails half-way, one that settles what an
// interrupted save left, a load, a load that falls back to a sibling key,
// and loads that fail. (The check itself is shown to catch one key left
// open per cycle.)
TEST_F(RegistryArchiver, SaveAndLoadCyclesLeaveNoKeyOpen)
{
    HKEY hLeaked[kHandleLeakCycles + 1] = {};
    int nLeaked = 0;
    // The probe leaks one open key per call, and the check must report it, which shows the check
    // can catch such a leak.
    EXPECT_FALSE(RunsWithoutHandleLeak([&] {
        return ::RegOpenKeyExA(HKEY_CURRENT_USER, kRoot, 0, KEY_READ, &hLeaked[nLeaked++]) == ERROR_SUCCESS;
    }));
    for (int i = 0; i < nLeaked; ++i)
        ::RegCloseKey(hLeaked[i]);

    const Bytes data = RandomBytes(2100, 81);
    CMemFile file;
    file.Write(data.data(), (UINT)data.size());
    ASSERT_TRUE(Save(m_strKey, data));
    EXPECT_TRUE(RunsWithoutHandleLeak([&] {
        bool bOk = CExtRegistry::SaveStream(file, m_strKey.c_str(), HKEY_CURRENT_USER, false);
        {
            // The step number falls while the new stream's lines are written, so this save fails
            // half-way.
            FaultAt fault(100); // fails while the new stream is written
            bOk = bOk && !CExtRegistry::SaveStream(file, m_strKey.c_str(), HKEY_CURRENT_USER, false);
        }
        {
            // The process ends after the new stream is complete beside the old one, and the next
            // load must still find the full stream.
            DeathAt::s_nDeath = 143; // ends with the new stream complete beside the old one
            g_pfnRegistryArchiverFault = &DeathAt::Hook;
            CExtRegistry::SaveStream(file, m_strKey.c_str(), HKEY_CURRENT_USER, false);
            g_pfnRegistryArchiverFault = NULL;
        }
        Bytes loaded;
        bOk = bOk && Load(m_strKey, loaded) && loaded == data;
        bOk = bOk && CExtRegistry::SaveStream(file, m_strKey.c_str(), HKEY_CURRENT_USER, true);
        // "missing" was never saved, and "app" is an existing key that holds no stream of its own.
        // Both loads must fail.
        bOk = bOk && !Load(Path("missing"), loaded) && !Load(Path("app"), loaded);
        return bOk;
    }));
}
} // namespace
