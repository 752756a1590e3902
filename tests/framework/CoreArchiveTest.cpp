/*
 * Tests the serialization layer: CArchive over memory and disk files, CMemFile and CFile. Store
 * runs a lambda over a storing archive and returns the bytes it left in a CMemFile. LoadCause
 * replays bytes through a loading archive and reports which CArchiveException cause, if any, ended
 * the load. Those bytes sit in a GuardedBuffer, so a read past the data faults instead of
 * returning stray memory. CCoreNode keeps a static list of live instances, so tests that load
 * corrupt data can free whatever partial nodes remain. Expected byte layouts are built with Concat
 * and Text and compared with what Store returned.
 */
#include <gtest/gtest.h>
#include "Framework.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace
{
// Raw archive contents, compared byte for byte with expected layouts.
typedef std::vector<BYTE> Bytes;

// A serializable node that may point to another node. Every live node is
// listed so that tests can free what a failed load left behind.
class CCoreNode : public CObject
{
    DECLARE_SERIAL(CCoreNode)
public:
    // The constructor adds each node to Live(), including nodes a load creates, and the destructor
    // removes it again, so Live() holds exactly the nodes not yet deleted.
    CCoreNode() { Live().push_back(this); }
    ~CCoreNode() override { Live().erase(std::find(Live().begin(), Live().end(), this)); }

    // Fields are written and read in the same order. m_pNext goes through the object operators, so
    // a pointer to a node already stored becomes a reference, and a cycle ends there.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_nValue << m_strName << m_pNext;
        else
            ar >> m_nValue >> m_strName >> m_pNext;
    }

    static std::vector<CCoreNode*>& Live()
    {
        static std::vector<CCoreNode*> s_nodes;
        return s_nodes;
    }
    // Deletes from the back until the list is empty; each delete shrinks Live() through the
    // destructor, which is what ends the loop.
    static void DeleteAll()
    {
        while (!Live().empty())
            delete Live().back();
    }

    int m_nValue = 0;
    CString m_strName;
    CCoreNode* m_pNext = NULL;
};
IMPLEMENT_SERIAL(CCoreNode, CObject, 1)

// Owns two objects read one after the other.
class CCorePair : public CObject
{
    DECLARE_SERIAL(CCorePair)
public:
    // The pair owns both pointers, so when a load fails after m_pFirst was read, deleting the pair
    // also frees that nested object.
    ~CCorePair() override
    {
        delete m_pFirst;
        delete m_pSecond;
    }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_pFirst << m_pSecond;
        else
            ar >> m_pFirst >> m_pSecond;
    }
    CObject* m_pFirst = NULL;
    CObject* m_pSecond = NULL;
};
IMPLEMENT_SERIAL(CCorePair, CObject, 1)

// Loads any earlier schema and remembers which one it read.
class CCoreVersioned : public CObject
{
    DECLARE_SERIAL(CCoreVersioned)
public:
    // Stores no data; on load it only records the schema number read from the stream.
    // VERSIONABLE_SCHEMA | 2 in IMPLEMENT_SERIAL is what lets an older number load here instead of
    // failing.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsLoading())
            m_nLoadedSchema = ar.GetObjectSchema();
    }
    UINT m_nLoadedSchema = 0;
};
IMPLEMENT_SERIAL(CCoreVersioned, CObject, VERSIONABLE_SCHEMA | 2)

// Everything an archive wrote into a memory file.
template <class FN>
Bytes Store(FN fnWrite)
{
    // The archive is closed before the file is read back, so its buffered bytes have reached the
    // memory file.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        fnWrite(ar);
        ar.Close();
    }
    Bytes bytes((size_t)file.GetLength());
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(bytes.data(), (UINT)bytes.size());
    return bytes;
}

// Bytes placed at the very end of a readable page followed by an
// inaccessible one, so that any read past them faults.
class GuardedBuffer
{
public:
    // Example with 4096-byte pages and 52 bytes: nPages is 1 + 1 = 2, three pages are committed,
    // the third is made inaccessible, and the data starts at 8192 - 52 = 8140, so its last byte
    // touches the guard page. With no bytes, nPages is 1 and the data pointer sits right at the
    // guard page with size 0.
    explicit GuardedBuffer(const Bytes& bytes)
    {
        SYSTEM_INFO si;
        ::GetSystemInfo(&si);
        m_nPage = si.dwPageSize;
        size_t nPages = (bytes.size() + m_nPage - 1) / m_nPage + 1;
        m_pBase = static_cast<BYTE*>(::VirtualAlloc(NULL, (nPages + 1) * m_nPage, MEM_COMMIT, PAGE_READWRITE));
        DWORD dwOld;
        ::VirtualProtect(m_pBase + nPages * m_nPage, m_nPage, PAGE_NOACCESS, &dwOld);
        m_pData = m_pBase + nPages * m_nPage - bytes.size();
        if (!bytes.empty())
            std::memcpy(m_pData, bytes.data(), bytes.size());
        m_nSize = (UINT)bytes.size();
    }
    ~GuardedBuffer() { ::VirtualFree(m_pBase, 0, MEM_RELEASE); }
    BYTE* Data() const { return m_pData; }
    UINT Size() const { return m_nSize; }

private:
    size_t m_nPage;
    BYTE* m_pBase;
    BYTE* m_pData;
    UINT m_nSize;
};

// Runs fnRead over a loading archive on bytes; returns the cause of the
// CArchiveException it threw, or -1 when it threw none.
template <class FN>
int LoadCause(const Bytes& bytes, FN fnRead)
{
    // The memory file works on the guarded bytes in place, so the archive's reads end at the guard
    // page and not inside readable memory.
    GuardedBuffer buffer(bytes);
    CMemFile file(buffer.Data(), buffer.Size());
    CArchive ar(&file, CArchive::load);
    try
    {
        // Only CArchiveException is caught; any other exception leaves LoadCause and fails the
        // calling test.
        fnRead(ar);
    }
    catch (CArchiveException* e)
    {
        // The cause is copied before Delete frees the exception object.
        int nCause = e->m_cause;
        e->Delete();
        return nCause;
    }
    return -1;
}

Bytes Concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes Text(const char* psz)
{
    return Bytes(psz, psz + std::strlen(psz));
}
} // namespace

// --- primitives and strings ---------------------------------------------------

TEST(CoreArchive, PrimitivesRoundTripInLittleEndianLayout)
{
    // The sizes add up to 52 bytes: 1+2+4+4+8+8+4+8+4+4+2+1+1+1.
    Bytes bytes = Store([](CArchive& ar) {
        ar << (BYTE)0x12 << (WORD)0x3456 << (LONG)-2 << (DWORD)0x89ABCDEF << (LONGLONG)-3
           << (ULONGLONG)0x0102030405060708ULL << 1.5f << -2.25 << -7 << 9u << (short)-4 << 'c' << true << false;
    });
    ASSERT_EQ(52u, bytes.size());
    // Multi-byte values are stored least significant byte first: WORD 0x3456 is 56 34, and LONG -2
    // is FE FF FF FF.
    EXPECT_EQ(Bytes({0x12, 0x56, 0x34, 0xFE, 0xFF, 0xFF, 0xFF, 0xEF, 0xCD, 0xAB, 0x89}),
              Bytes(bytes.begin(), bytes.begin() + 11));
    // char and bool take one byte each; true is stored as 1 and false as 0.
    EXPECT_EQ(Bytes({'c', 1, 0}), Bytes(bytes.end() - 3, bytes.end()));

    GuardedBuffer buffer(bytes);
    CMemFile file(buffer.Data(), buffer.Size());
    CArchive ar(&file, CArchive::load);
    BYTE by;
    WORD w;
    LONG l;
    DWORD dw;
    LONGLONG ll;
    ULONGLONG ull;
    float f;
    double d;
    int i;
    unsigned u;
    short s;
    char ch;
    bool b1, b2;
    ar >> by >> w >> l >> dw >> ll >> ull >> f >> d >> i >> u >> s >> ch >> b1 >> b2;
    EXPECT_EQ(0x12, by);
    EXPECT_EQ(0x3456, w);
    EXPECT_EQ(-2, l);
    EXPECT_EQ(0x89ABCDEFu, dw);
    EXPECT_EQ(-3, ll);
    EXPECT_EQ(0x0102030405060708ULL, ull);
    EXPECT_EQ(1.5f, f);
    EXPECT_EQ(-2.25, d);
    EXPECT_EQ(-7, i);
    EXPECT_EQ(9u, u);
    EXPECT_EQ(-4, s);
    EXPECT_EQ('c', ch);
    EXPECT_TRUE(b1);
    EXPECT_FALSE(b2);
    // All 52 bytes have been consumed.
    EXPECT_TRUE(ar.IsBufferEmpty());
    // After 50 of the 52 bytes are read, only 2 remain, fewer than the 4 a DWORD needs.
    EXPECT_EQ(CArchiveException::endOfFile, LoadCause(bytes, [](CArchive& a) {
                  Bytes skip(50);
                  a.Read(skip.data(), 50);
                  DWORD dwPastEnd;
                  a >> dwPastEnd;
              }));
}

TEST(CoreArchive, StringLengthPrefixes)
{
    // Lengths up to 254 take one byte. A 0xFF byte announces a 16-bit length up to 0xFFFD, and
    // 0xFF 0xFFFF announces a 32-bit length. 0xFFFE cannot use the 16-bit form, because 0xFF
    // 0xFFFE marks a UTF-16 string.
    struct
    {
        int nLength;
        Bytes prefix;
    } cases[] = {
        {0, {0x00}},
        {1, {0x01}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {0x10000, {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}},
    };
    for (const auto& c : cases)
    {
        CString text;
        // The text cycles through a to z, so a load that is shifted or cut short does not compare
        // equal.
        for (int i = 0; i < c.nLength; ++i)
            text += (char)('a' + i % 26);
        Bytes bytes = Store([&](CArchive& ar) { ar << text; });
        ASSERT_EQ(c.prefix.size() + (size_t)c.nLength, bytes.size()) << c.nLength;
        EXPECT_EQ(c.prefix, Bytes(bytes.begin(), bytes.begin() + (ptrdiff_t)c.prefix.size())) << c.nLength;

        // Starting from "not empty" shows that the load replaces the content, also in the
        // zero-length case.
        CString loaded("not empty");
        EXPECT_EQ(-1, LoadCause(bytes, [&](CArchive& ar) { ar >> loaded; }));
        EXPECT_TRUE(loaded == text) << c.nLength;
        // Cut short by one byte: the end of the data is reported, never overrun.
        bytes.pop_back();
        // For length 0 the only byte is the prefix, so here the load fails while reading the
        // prefix itself.
        EXPECT_EQ(CArchiveException::endOfFile, LoadCause(bytes, [&](CArchive& ar) { ar >> loaded; }))
            << c.nLength;
    }
}

TEST(CoreArchive, StringEdgeEncodings)
{
    // A string stored as UTF-16 (marker 0xFF 0xFFFE, then its own length).
    Bytes wide = {0xFF, 0xFE, 0xFF, 0x03, 'a', 0, 'b', 0, 'c', 0};
    // After the marker comes one length byte, 3, then three 16-bit characters, which load as
    // "abc".
    CString s;
    EXPECT_EQ(-1, LoadCause(wide, [&](CArchive& ar) { ar >> s; }));
    EXPECT_EQ(CString("abc"), s);

    // A length far beyond the data fails at the end of the data.
    Bytes huge = {0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0x7F, 'x', 'y'};
    // The 32-bit length here is 0x7FFFFFF0 with only two bytes of text, so the load has to stop at
    // the end of the data, which the guard page right after them enforces.
    EXPECT_EQ(CArchiveException::endOfFile, LoadCause(huge, [&](CArchive& ar) { ar >> s; }));
    Bytes hugeWide = {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 'x', 0};
    // The wide form with an oversized length only has to throw some CArchiveException; its cause
    // is not fixed.
    EXPECT_NE(-1, LoadCause(hugeWide, [&](CArchive& ar) { ar >> s; }));

    // A C string is stored as a CString.
    EXPECT_EQ(Bytes({0x02, 'h', 'i'}), Store([](CArchive& ar) { ar << "hi"; }));
}

TEST(CoreArchive, CountsAndTextLines)
{
    // Counts below 0xFFFF take one WORD. From 0xFFFF on, a WORD 0xFFFF is followed by the count as
    // a DWORD, as the 0x12345 case shows.
    struct
    {
        DWORD_PTR nCount;
        Bytes bytes;
    } cases[] = {
        {0, {0x00, 0x00}},
        {0xFFFE, {0xFE, 0xFF}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {0x12345, {0xFF, 0xFF, 0x45, 0x23, 0x01, 0x00}},
    };
    for (const auto& c : cases)
    {
        Bytes bytes = Store([&](CArchive& ar) { ar.WriteCount(c.nCount); });
        EXPECT_EQ(c.bytes, bytes);
        DWORD_PTR nLoaded = 0;
        EXPECT_EQ(-1, LoadCause(bytes, [&](CArchive& ar) { nLoaded = ar.ReadCount(); }));
        EXPECT_EQ(c.nCount, nLoaded);
    }

    Bytes text = Store([](CArchive& ar) {
        // WriteString adds no separator of its own, so the stream holds exactly
        // "line1\r\nline2\n\nlast".
        ar.WriteString("line1\r\n");
        ar.WriteString("line2\n\nlast");
    });
    std::vector<std::string> lines;
    LoadCause(text, [&](CArchive& ar) {
        CString line;
        // ReadString splits at each \n and drops the \r before it. It gives an empty line for the
        // double \n and returns the unterminated "last" before it reports the end.
        while (ar.ReadString(line))
            lines.push_back((LPCSTR)line);
    });
    EXPECT_EQ(std::vector<std::string>({"line1", "line2", "", "last"}), lines);

    char szLine[4];
    LoadCause(text, [&](CArchive& ar) {
        // The buffer form keeps room for the terminator: a size of 4 yields three characters.
        EXPECT_STREQ("lin", ar.ReadString(szLine, sizeof(szLine)));
    });
}

// Reading from a storing archive throws writeOnly; writing to a loading one throws readOnly.
TEST(CoreArchive, WrongDirectionIsReported)
{
    CMemFile file;
    CArchive storing(&file, CArchive::store);
    EXPECT_TRUE(storing.IsStoring());
    try
    {
        int n;
        storing >> n;
        ADD_FAILURE() << "reading from a storing archive";
    }
    catch (CArchiveException* e)
    {
        EXPECT_EQ(CArchiveException::writeOnly, e->m_cause);
        e->Delete();
    }
    EXPECT_EQ(CArchiveException::readOnly, LoadCause(Bytes(), [](CArchive& ar) { ar << 1; }));
}

// --- objects ------------------------------------------------------------------

TEST(CoreArchive, ObjectsWithClassRecordsAndReferences)
{
    CCoreNode first, second;
    first.m_nValue = 1;
    first.m_strName = "first";
    first.m_pNext = &second;
    second.m_nValue = 2;
    second.m_pNext = &first; // a cycle

    Bytes bytes = Store([&](CArchive& ar) { ar << &first << &second << (CObject*)NULL; });
    // first: new class record (schema 1, name), then its data; second: class
    // index 1 (0x8001); second's reference to first: object index 2.
    Bytes expected = Concat({0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00}, Text("CCoreNode"));
    expected = Concat(expected, {0x01, 0, 0, 0, 0x05, 'f', 'i', 'r', 's', 't'});
    // second is written inside first's data because first.m_pNext points at it; second's own
    // m_pNext then finds first already stored.
    expected = Concat(expected, {0x01, 0x80, 0x02, 0, 0, 0, 0x00, 0x02, 0x00});
    expected = Concat(expected, {0x03, 0x00}); // second again: a reference to index 3
    expected = Concat(expected, {0x00, 0x00}); // NULL
    EXPECT_EQ(expected, bytes);

    CObject* pFirst = NULL;
    CCoreNode* pSecond = NULL;
    // Primed with a non-null pointer so the test shows that the load writes NULL back.
    CObject* pNull = &first;
    EXPECT_EQ(-1, LoadCause(bytes, [&](CArchive& ar) { ar >> pFirst >> pSecond >> pNull; }));
    ASSERT_NE(nullptr, pFirst);
    ASSERT_TRUE(pFirst->IsKindOf(RUNTIME_CLASS(CCoreNode)));
    CCoreNode* pLoaded = static_cast<CCoreNode*>(pFirst);
    EXPECT_EQ(1, pLoaded->m_nValue);
    EXPECT_EQ(CString("first"), pLoaded->m_strName);
    // The cycle is rebuilt between the two new objects; neither is the stack object it was stored
    // from.
    EXPECT_EQ(pSecond, pLoaded->m_pNext);
    ASSERT_NE(nullptr, pSecond);
    EXPECT_EQ(pFirst, pSecond->m_pNext);
    EXPECT_EQ(NULL, pNull);
    // Both objects were created by the load and belong to the test; the top-level reference read
    // into pSecond did not create a third.
    delete pFirst;
    delete pSecond;
}

TEST(CoreArchive, SchemasAndClassRecordsOnTheirOwn)
{
    Bytes bytes = Store([](CArchive& ar) {
        CCoreVersioned object;
        ar << &object;
        ar.SerializeClass(RUNTIME_CLASS(CCoreNode));
        ar.SerializeClass(RUNTIME_CLASS(CCoreNode));
    });
    // The stored schema is 2, without the VERSIONABLE_SCHEMA flag, after the new-class tag FF FF.
    EXPECT_EQ(Bytes({0xFF, 0xFF, 0x02, 0x00}), Bytes(bytes.begin(), bytes.begin() + 4));
    // The object takes class index 1 and object index 2. The first SerializeClass adds CCoreNode
    // as index 3, and the second writes only that index with the class bit set, 0x8003.
    EXPECT_EQ(Bytes({0x03, 0x80}), Bytes(bytes.end() - 2, bytes.end()));

    // An older schema loads into a versionable class, which is told which.
    bytes[2] = 0x01;
    // Patching the schema byte to 1 makes the stream look like an older version.
    CObject* pObject = NULL;
    EXPECT_EQ(-1, LoadCause(bytes, [&](CArchive& ar) {
                  // The reads mirror the stores in order; the second SerializeClass must find the
                  // index the first one added.
                  pObject = ar.ReadObject(RUNTIME_CLASS(CCoreVersioned));
                  ar.SerializeClass(RUNTIME_CLASS(CCoreNode));
                  ar.SerializeClass(RUNTIME_CLASS(CCoreNode));
              }));
    ASSERT_NE(nullptr, pObject);
    EXPECT_EQ(1u, static_cast<CCoreVersioned*>(pObject)->m_nLoadedSchema);
    delete pObject;

    // A class record of another class than the one expected.
    EXPECT_EQ(CArchiveException::badClass, LoadCause(bytes, [](CArchive& ar) {
                  // These bytes begin with the CCoreVersioned record, so expecting CCoreNode first
                  // fails with badClass.
                  ar.SerializeClass(RUNTIME_CLASS(CCoreNode));
              }));
}

TEST(CoreArchive, CorruptObjectRecordsThrowInsteadOfCrashing)
{
    // The class record as the first stored node writes it: new-class tag, schema 1, name length 9,
    // then the name. validNode adds value 7, an empty name and a NULL m_pNext.
    const Bytes nodeRecord = Concat({0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00}, Text("CCoreNode"));
    const Bytes validNode = Concat(nodeRecord, {0x07, 0, 0, 0, 0x00, 0x00, 0x00});
    struct
    {
        const char* name;
        Bytes bytes;
        int nCause;
    } cases[] = {
        {"empty", {}, CArchiveException::endOfFile},
        {"unknown class", Concat({0xFF, 0xFF, 0x01, 0x00, 0x04, 0x00}, Text("Nope")), CArchiveException::badClass},
        {"empty class name", {0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00}, CArchiveException::badClass},
        {"overlong class name", {0xFF, 0xFF, 0x01, 0x00, 0x2C, 0x01, 'C'}, CArchiveException::badClass},
        {"cut class name", Concat({0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00}, Text("CCo")), CArchiveException::endOfFile},
        {"wrong schema", Concat({0xFF, 0xFF, 0x09, 0x00, 0x09, 0x00}, Text("CCoreNode")),
         CArchiveException::badSchema},
        {"not creatable", Concat({0xFF, 0xFF, 0xFF, 0xFF, 0x07, 0x00}, Text("CObject")),
         CArchiveException::badClass},
        {"unknown class index", {0x01, 0x80}, CArchiveException::badIndex},
        {"unknown object index", {0x05, 0x00}, CArchiveException::badIndex},
        {"big object index", {0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F}, CArchiveException::badIndex},
        {"big class index", {0xFF, 0x7F, 0x05, 0x00, 0x00, 0x80}, CArchiveException::badIndex},
        {"cut object data", Concat(nodeRecord, {0x07, 0}), CArchiveException::endOfFile},
        {"class index naming an object", Concat(validNode, {0x02, 0x80}), CArchiveException::badIndex},
        {"object index naming a class", Concat(validNode, {0x01, 0x00}), CArchiveException::badIndex},
        {"class record as nested object", Concat(nodeRecord, {0x07, 0, 0, 0, 0x00, 0x01, 0x00}),
         CArchiveException::badIndex},
    };
    // Each case is read as two objects, so a case can put its bad tag in the second one. DeleteAll
    // frees the partial nodes each case leaves, so the next case starts with an empty Live().
    for (const auto& c : cases)
    {
        int nCause = LoadCause(c.bytes, [](CArchive& ar) {
            ar.ReadObject(NULL);
            ar.ReadObject(NULL);
        });
        EXPECT_EQ(c.nCause, nCause) << c.name;
        CCoreNode::DeleteAll();
    }

    // A load that fails after a nested object was read frees what it built;
    // a later reference to the nested object reads as NULL, never as the
    // pointer its owner has freed.
    Bytes nested = Concat({0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00}, Text("CCorePair")); // pair, index 2
    // Indices follow the order of creation: pair class 1, pair 2, node class 3, node 4.
    nested = Concat(nested, Concat(nodeRecord, {0x01, 0, 0, 0, 0x00, 0x00, 0x00}));   // first, index 4
    nested = Concat(nested, {0x63, 0x00}); // second: no such index
    nested = Concat(nested, {0x04, 0x00}); // then a reference to the first
    CObject* pAfterFailure = NULL;
    bool bReadAfterFailure = false;
    // The badIndex is caught inside the lambda, so LoadCause itself sees no exception and returns
    // -1.
    EXPECT_EQ(-1, LoadCause(nested, [&](CArchive& ar) {
                  try
                  {
                      ar.ReadObject(NULL);
                      ADD_FAILURE() << "a bad index was accepted";
                  }
                  catch (CArchiveException* e)
                  {
                      EXPECT_EQ(CArchiveException::badIndex, e->m_cause);
                      e->Delete();
                  }
                  EXPECT_TRUE(CCoreNode::Live().empty()); // the pair freed its first node
                  // Tag 4 names the node the pair already freed; reading it has to yield NULL.
                  pAfterFailure = ar.ReadObject(NULL);
                  bReadAfterFailure = true;
              }));
    EXPECT_TRUE(bReadAfterFailure);
    EXPECT_EQ(NULL, pAfterFailure);

    // An object of a class other than the one asked for.
    EXPECT_EQ(CArchiveException::badClass, LoadCause(validNode, [](CArchive& ar) {
                  // validNode holds a CCoreNode, not the CCoreVersioned asked for.
                  ar.ReadObject(RUNTIME_CLASS(CCoreVersioned));
              }));
    CCoreNode::DeleteAll();
}

TEST(CoreArchive, RandomBytesNeverCrashTheObjectReader)
{
    const Bytes nodeRecord = Concat({0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00}, Text("CCoreNode"));
    // A fixed seed feeds every run the same 3000 inputs, so a failure repeats.
    std::mt19937 random(1234);
    for (int nRound = 0; nRound < 3000; ++nRound)
    {
        // Even rounds start with a valid class record, so the random tail is read as node data and
        // nested tags; odd rounds start straight from random tags.
        Bytes bytes = (nRound % 2 == 0) ? nodeRecord : Bytes();
        // Adds 0 to 23 bytes. About half are small values and tag bytes, so that references can
        // hit existing indices.
        size_t nExtra = random() % 24;
        for (size_t i = 0; i < nExtra; ++i)
        {
            // Mostly small values and tags, so that records nest and refer back.
            static const BYTE s_interesting[] = {0x00, 0x01, 0x02, 0x03, 0x80, 0xFF, 0x7F, 0xFE};
            bytes.push_back(random() % 2 ? s_interesting[random() % 8] : (BYTE)random());
        }
        // Four reads per round with the results ignored: the test passes as long as every round
        // ends normally or with a CArchiveException.
        LoadCause(bytes, [](CArchive& ar) {
            for (int i = 0; i < 4; ++i)
                ar.ReadObject(NULL);
        });
        CCoreNode::DeleteAll();
    }
    SUCCEED();
}

TEST(CoreArchive, CollectionsRoundTrip)
{
    CStringArray strings;
    strings.Add("");
    strings.Add("two");
    // A 300-character string needs the 0xFF-plus-WORD length prefix.
    strings.Add(CString('z', 300));
    CDWordArray dwords;
    dwords.Add(1);
    dwords.Add(0xFFFFFFFF);
    CMap<int, int, CString, LPCSTR> map;
    map[5] = "five";
    map[-1] = "minus one";
    CCoreNode node;
    node.m_nValue = 42;
    CObList objects;
    objects.AddTail(&node);
    // The same node twice, then NULL: the second entry is stored as a reference.
    objects.AddTail(&node);
    objects.AddTail((CObject*)NULL);

    Bytes bytes = Store([&](CArchive& ar) {
        strings.Serialize(ar);
        dwords.Serialize(ar);
        map.Serialize(ar);
        objects.Serialize(ar);
    });

    CStringArray strings2;
    // The element already in place shows that loading replaces the array rather than appending to
    // it.
    strings2.Add("old content is replaced");
    CDWordArray dwords2;
    CMap<int, int, CString, LPCSTR> map2;
    CObList objects2;
    EXPECT_EQ(-1, LoadCause(bytes, [&](CArchive& ar) {
                  strings2.Serialize(ar);
                  dwords2.Serialize(ar);
                  map2.Serialize(ar);
                  objects2.Serialize(ar);
              }));
    ASSERT_EQ(3, strings2.GetSize());
    EXPECT_EQ(CString("two"), strings2[1]);
    EXPECT_EQ(300, strings2[2].GetLength());
    ASSERT_EQ(2, dwords2.GetSize());
    EXPECT_EQ(0xFFFFFFFFu, dwords2[1]);
    EXPECT_EQ(2, map2.GetCount());
    CString value;
    EXPECT_TRUE(map2.Lookup(-1, value));
    EXPECT_EQ(CString("minus one"), value);
    ASSERT_EQ(3, objects2.GetCount());
    POSITION pos = objects2.GetHeadPosition();
    CObject* p1 = objects2.GetNext(pos);
    CObject* p2 = objects2.GetNext(pos);
    EXPECT_EQ(p1, p2); // the same object twice comes back as one object
    EXPECT_EQ(NULL, objects2.GetNext(pos));
    ASSERT_NE(nullptr, p1);
    EXPECT_EQ(42, static_cast<CCoreNode*>(p1)->m_nValue);
    // p1 and p2 are one object, so it is deleted once; node itself stays on the stack.
    delete p1;

    // A count far beyond the data fails at the end of the data.
    Bytes corrupt = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0};
    // The count is 0xFFFF followed by the DWORD 0x7FFFFFFF, with data for only one element after
    // it.
    EXPECT_EQ(CArchiveException::endOfFile, LoadCause(corrupt, [&](CArchive& ar) { dwords2.Serialize(ar); }));
}

// --- files --------------------------------------------------------------------

TEST(CoreMemFile, GrowsReadsShortAndSeeks)
{
    // 16 is the grow step. Fifteen writes of 7 bytes give 105 bytes, with chunk i filled with the
    // value i.
    CMemFile file(16);
    for (int i = 0; i < 15; ++i)
    {
        BYTE chunk[7];
        std::memset(chunk, i, sizeof(chunk));
        file.Write(chunk, sizeof(chunk));
    }
    EXPECT_EQ(105u, file.GetLength());
    EXPECT_EQ(105u, file.GetPosition());

    BYTE buffer[200];
    EXPECT_EQ(0u, file.Read(buffer, sizeof(buffer))); // at the end
    // Five bytes before the end is offset 100, inside chunk 14 (bytes 98 to 104).
    EXPECT_EQ(100u, file.Seek(-5, CFile::end));
    EXPECT_EQ(5u, file.Read(buffer, sizeof(buffer)));
    EXPECT_EQ(14, buffer[0]);
    file.SeekToBegin();
    EXPECT_EQ(105u, file.Read(buffer, sizeof(buffer)));
    // Offset 49 is the first byte of chunk 7.
    EXPECT_EQ(7, buffer[49]);

    // Writing after a seek past the end fills the gap with zeros.
    file.Seek(110, CFile::begin);
    // Byte 110 is written, so bytes 105 to 109 become zeros and the length becomes 111.
    BYTE one = 1;
    file.Write(&one, 1);
    EXPECT_EQ(111u, file.GetLength());
    file.Seek(104, CFile::begin);
    EXPECT_EQ(7u, file.Read(buffer, sizeof(buffer)));
    EXPECT_EQ(Bytes({14, 0, 0, 0, 0, 0, 1}), Bytes(buffer, buffer + 7));

    // Shrinking below the position moves the position to the new end; growing again adds zero
    // bytes.
    file.SetLength(10);
    EXPECT_EQ(10u, file.GetLength());
    EXPECT_EQ(10u, file.GetPosition());
    file.SetLength(20);
    file.Seek(10, CFile::begin);
    EXPECT_EQ(10u, file.Read(buffer, sizeof(buffer)));
    EXPECT_EQ(Bytes(10, 0), Bytes(buffer, buffer + 10));

    try
    {
        // A seek before the start throws a CFileException with badSeek, which the catch block
        // frees.
        file.Seek(-1, CFile::begin);
        ADD_FAILURE() << "seek before the start";
    }
    catch (CFileException* e)
    {
        EXPECT_EQ(CFileException::badSeek, e->m_cause);
        e->Delete();
    }
}

TEST(CoreMemFile, AttachAndDetach)
{
    // A fixed external buffer: its bytes are the file, which cannot grow.
    BYTE fixed[4] = {1, 2, 3, 4};
    {
        // Over a fixed buffer, the file's length is the buffer's 4 bytes and writes change fixed[]
        // directly.
        CMemFile file(fixed, sizeof(fixed));
        EXPECT_EQ(4u, file.GetLength());
        BYTE two[2];
        file.Seek(1, CFile::begin);
        EXPECT_EQ(2u, file.Read(two, 2));
        EXPECT_EQ(3, two[1]);
        file.SeekToBegin();
        BYTE nine = 9;
        file.Write(&nine, 1);
        EXPECT_EQ(9, fixed[0]);
        file.SeekToEnd();
        try
        {
            // Writing past the end of a fixed buffer throws CMemoryException.
            file.Write(&nine, 1);
            ADD_FAILURE() << "a fixed buffer grew";
        }
        catch (CMemoryException* e)
        {
            e->Delete();
        }
        // Detach returns the buffer and leaves the file empty, so the file's destruction leaves
        // fixed alone.
        EXPECT_EQ(fixed, file.Detach());
        EXPECT_EQ(0u, file.GetLength());
    } // the memory file must not free the external buffer

    // A growable external buffer starts empty and is reallocated as needed.
    BYTE* pBuffer = static_cast<BYTE*>(std::malloc(8));
    CMemFile growable;
    // A nonzero grow size as the third argument makes the attached buffer growable; the file
    // starts at length 0 even though 8 bytes are available.
    growable.Attach(pBuffer, 8, 8);
    EXPECT_EQ(0u, growable.GetLength());
    Bytes data(100);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = (BYTE)i;
    growable.Write(data.data(), (UINT)data.size());
    EXPECT_EQ(100u, growable.GetLength());
    // After growth the detached pointer may differ from pBuffer; it is freed with std::free.
    BYTE* pDetached = growable.Detach();
    ASSERT_NE(nullptr, pDetached);
    EXPECT_EQ(0, std::memcmp(pDetached, data.data(), data.size()));
    std::free(pDetached);

    // What a memory file allocated itself can be detached and kept.
    CMemFile own;
    own.Write("abc", 3);
    BYTE* pOwn = own.Detach();
    EXPECT_EQ(0, std::memcmp(pOwn, "abc", 3));
    std::free(pOwn);
    // After the first Detach the file holds no buffer, so a second Detach gives NULL.
    EXPECT_EQ(NULL, own.Detach());
}

TEST(CoreFile, ReadWriteSeekAndErrors)
{
    char szDir[MAX_PATH];
    char szPath[MAX_PATH];
    ASSERT_NE(0u, ::GetTempPathA(MAX_PATH, szDir));
    // GetTempFileNameA with 0 creates the file, so the modeCreate open below finds an existing
    // file.
    ASSERT_NE(0u, ::GetTempFileNameA(szDir, "cor", 0, szPath));

    {
        CFile file;
        ASSERT_TRUE(file.Open(szPath, CFile::modeCreate | CFile::modeReadWrite));
        file.Write("hello world", 11);
        EXPECT_EQ(11u, file.GetLength());
        // From position 11, -5 lands at 6, the start of "world".
        EXPECT_EQ(6u, file.Seek(-5, CFile::current));
        char sz[6] = {};
        EXPECT_EQ(5u, file.Read(sz, 5));
        EXPECT_STREQ("world", sz);
        EXPECT_EQ(0u, file.Read(sz, 5));
        // Truncates the file to "hello".
        file.SetLength(5);
        EXPECT_EQ(5u, file.GetLength());
        CString strName = file.GetFileName();
        // GetFileName has no directory separators and is the tail of GetFilePath.
        EXPECT_EQ(-1, strName.FindOneOf("\\/"));
        EXPECT_EQ(0, file.GetFilePath().Right(strName.GetLength()).Compare(strName));
        file.Close();
        EXPECT_EQ(CFile::hFileNull, file.m_hFile);
    }

    // modeNoTruncate keeps the contents; an archive works over a disk file too.
    {
        CFile file(szPath, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite);
        EXPECT_EQ(5u, file.GetLength());
        file.SeekToEnd();
        // The archive is destroyed before the file at the end of this block. The next block reads
        // "tail" and 7 back from offset 5, so those bytes were written by then.
        CArchive ar(&file, CArchive::store);
        ar << CString("tail") << 7;
    }
    {
        CFile file(szPath, CFile::modeRead | CFile::shareDenyWrite);
        file.Seek(5, CFile::begin);
        CArchive ar(&file, CArchive::load);
        CString s;
        int n = 0;
        ar >> s >> n;
        EXPECT_EQ(CString("tail"), s);
        EXPECT_EQ(7, n);
    }
    CFile::Remove(szPath);

    CFile missing;
    CFileException error;
    // Given an exception object, Open reports failure through its return value and fills in the
    // cause and the OS error; the constructor form throws instead.
    EXPECT_FALSE(missing.Open(szPath, CFile::modeRead, &error));
    EXPECT_EQ(CFileException::fileNotFound, error.m_cause);
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, error.m_lOsError);
    try
    {
        CFile thrown(szPath, CFile::modeRead);
        ADD_FAILURE() << "opened a missing file";
    }
    catch (CFileException* e)
    {
        EXPECT_EQ(CFileException::fileNotFound, e->m_cause);
        e->Delete();
    }
}
