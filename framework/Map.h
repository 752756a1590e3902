// CMap: a hash map from KEY (passed as ARG_KEY) to VALUE (passed as
// ARG_VALUE), with a fixed number of buckets (17 unless InitHashTable says
// otherwise), and the ready-made maps (CMapStringToPtr, CMapPtrToPtr, ...).
//
//     POSITION pos = map.GetStartPosition();
//     while (pos != NULL)
//     {
//         map.GetNextAssoc(pos, key, value); // pos already moved on
//         if (...) map.RemoveKey(key);      // allowed: pos stays valid
//     }
#pragma once
#include "FrameworkBase.h"
#include "CollectionHelpers.h"
#include "Object.h"
#include <vector>

// Uses a chained hash table: each bucket heads a singly linked list of CAssoc nodes, and the
// newest entry comes first. The bucket vector is allocated on the first insertion. Nodes are
// relinked only by InitHashTable and freed only by RemoveKey or RemoveAll, so a CPair pointer
// stays valid until its key is removed.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject
{
public:
    typedef KEY BASE_KEY;
    typedef ARG_KEY BASE_ARG_KEY;
    typedef VALUE BASE_VALUE;
    typedef ARG_VALUE BASE_ARG_VALUE;

    // A key and its value, as PLookup and the PGet...Assoc functions give them.
    class CPair
    {
    public:
        // The key is const because changing it after insertion would leave its node in the wrong
        // bucket.
        const KEY key;
        VALUE value;

    protected:
        // Protected, so pairs exist only as CAssoc nodes of a map; the value starts
        // default-constructed.
        explicit CPair(ARG_KEY keyval) : key(keyval), value() {}
    };

protected:
    class CAssoc : public CPair
    {
        friend class CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>;
        // The next node in the same bucket; NULL ends the chain.
        CAssoc* pNext;
        UINT nHashValue; // the key's full hash; the bucket is this modulo the table size

    public:
        CAssoc(ARG_KEY key, UINT nHash) : CPair(key), pNext(NULL), nHashValue(nHash) {}
    };

public:
    // The block size of the framework's node allocator is accepted and not needed.
    explicit CMap(INT_PTR nBlockSize = 10) { UNUSED_ALWAYS(nBlockSize); }
    ~CMap() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    BOOL Lookup(ARG_KEY key, VALUE& rValue) const
    {
        const CAssoc* pAssoc = Find(key);
        if (pAssoc == NULL)
            return FALSE;
        // Copies the value out; on a miss rValue is left untouched.
        rValue = pAssoc->value;
        return TRUE;
    }
    const CPair* PLookup(ARG_KEY key) const { return Find(key); }
    // Find is const, so the non-const overload casts constness away to let the caller change the
    // value.
    CPair* PLookup(ARG_KEY key) { return const_cast<CAssoc*>(Find(key)); }

    // The value of key, added with a default value when missing.
    VALUE& operator[](ARG_KEY key);
    // Inserts a default value first when the key is missing, then assigns over it.
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
    BOOL RemoveKey(ARG_KEY key);
    void RemoveAll();

    // NULL when the map is empty.
    POSITION GetStartPosition() const { return m_nCount == 0 ? NULL : BEFORE_START_POSITION; }
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const;
    const CPair* PGetFirstAssoc() const { return FirstAssoc(); }
    CPair* PGetFirstAssoc() { return const_cast<CAssoc*>(FirstAssoc()); }
    // The pointer must come from this map, because it is cast back to CAssoc to reach pNext and
    // the stored hash.
    const CPair* PGetNextAssoc(const CPair* pAssoc) const { return NextAssoc(static_cast<const CAssoc*>(pAssoc)); }
    CPair* PGetNextAssoc(const CPair* pAssoc)
    {
        return const_cast<CAssoc*>(NextAssoc(static_cast<const CAssoc*>(pAssoc)));
    }

    UINT GetHashTableSize() const { return m_nHashTableSize; }
    // Sets the number of buckets (best a prime); the entries already in the
    // map are redistributed.
    void InitHashTable(UINT nHashSize, BOOL bAllocNow = TRUE);

    void Serialize(CArchive& ar) override;

protected:
    const CAssoc* Find(ARG_KEY key) const;
    const CAssoc* FirstAssoc() const;
    const CAssoc* NextAssoc(const CAssoc* pAssoc) const;

    // An empty table means no buckets yet. m_nHashTableSize is kept apart from the vector so that
    // InitHashTable with bAllocNow FALSE can record a size before anything is allocated.
    std::vector<CAssoc*> m_table; // empty until the first entry
    UINT m_nHashTableSize = 17;
    INT_PTR m_nCount = 0;
};

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
const typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc* CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::Find(
    ARG_KEY key) const
{
    if (m_table.empty())
        return NULL;
    UINT nHash = HashKey<ARG_KEY>(key);
    // The stored full hash is compared before CompareElements, so keys that share a bucket but
    // have different hashes skip the element comparison.
    for (const CAssoc* pAssoc = m_table[nHash % m_nHashTableSize]; pAssoc != NULL; pAssoc = pAssoc->pNext)
        if (pAssoc->nHashValue == nHash && CompareElements(&pAssoc->key, &key))
            return pAssoc;
    return NULL;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
VALUE& CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::operator[](ARG_KEY key)
{
    // An existing key returns its own value unchanged.
    if (CAssoc* pAssoc = const_cast<CAssoc*>(Find(key)))
        return pAssoc->value;
    if (m_table.empty())
        m_table.assign(m_nHashTableSize, NULL);
    UINT nHash = HashKey<ARG_KEY>(key);
    CAssoc* pAssoc = new CAssoc(key, nHash);
    // The new node is pushed onto the front of its bucket. Example: with 17 buckets, a hash of 40
    // goes to bucket 6.
    CAssoc*& rBucket = m_table[nHash % m_nHashTableSize];
    pAssoc->pNext = rBucket;
    rBucket = pAssoc;
    ++m_nCount;
    return pAssoc->value;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
BOOL CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveKey(ARG_KEY key)
{
    if (m_table.empty())
        return FALSE;
    UINT nHash = HashKey<ARG_KEY>(key);
    // Walking a pointer to each link lets the same code unlink the bucket's head or a node in the
    // middle of the chain.
    for (CAssoc** ppAssoc = &m_table[nHash % m_nHashTableSize]; *ppAssoc != NULL; ppAssoc = &(*ppAssoc)->pNext)
    {
        CAssoc* pAssoc = *ppAssoc;
        if (pAssoc->nHashValue == nHash && CompareElements(&pAssoc->key, &key))
        {
            *ppAssoc = pAssoc->pNext;
            delete pAssoc;
            --m_nCount;
            return TRUE;
        }
    }
    return FALSE;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveAll()
{
    // Deletes every chain, then clears the vector so that the next insertion allocates a fresh
    // table of m_nHashTableSize buckets.
    for (CAssoc* pAssoc : m_table)
    {
        while (pAssoc != NULL)
        {
            CAssoc* pNext = pAssoc->pNext;
            delete pAssoc;
            pAssoc = pNext;
        }
    }
    m_table.clear();
    m_nCount = 0;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
const typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc* CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::FirstAssoc() const
{
    // The first entry is the head of the lowest-numbered non-empty bucket.
    for (const CAssoc* pAssoc : m_table)
        if (pAssoc != NULL)
            return pAssoc;
    return NULL;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
const typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc* CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::NextAssoc(
    const CAssoc* pAssoc) const
{
    if (pAssoc == NULL)
        return NULL;
    if (pAssoc->pNext != NULL)
        return pAssoc->pNext;
    // At the end of a chain, the scan resumes at the bucket after the node's own, recomputed from
    // its stored hash. Iteration order is therefore bucket order, then newest first within a
    // bucket.
    for (UINT nBucket = pAssoc->nHashValue % m_nHashTableSize + 1; nBucket < m_table.size(); ++nBucket)
        if (m_table[nBucket] != NULL)
            return m_table[nBucket];
    return NULL;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const
{
    // BEFORE_START_POSITION, as GetStartPosition returns it, stands for "before the first entry".
    const CAssoc* pAssoc = rNextPosition == BEFORE_START_POSITION ? FirstAssoc() : (const CAssoc*)rNextPosition;
    ASSERT(pAssoc != NULL);
    if (pAssoc == NULL)
    {
        rNextPosition = NULL;
        return;
    }
    // The next position is found before returning, so the caller may remove
    // the entry it has just been given.
    rNextPosition = (POSITION)NextAssoc(pAssoc);
    rKey = pAssoc->key;
    rValue = pAssoc->value;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::InitHashTable(UINT nHashSize, BOOL bAllocNow)
{
    // A size of 0 would make every modulo by m_nHashTableSize divide by zero, so it is ignored.
    if (nHashSize == 0)
        return;
    std::vector<CAssoc*> oldTable;
    oldTable.swap(m_table);
    m_nHashTableSize = nHashSize;
    // With bAllocNow FALSE and no table yet, only the size is recorded. Otherwise every node is
    // relinked using its stored hash, without calling HashKey again; chains come out in reversed
    // order. Example: going from 17 to 31 buckets, hash 40 moves from bucket 6 to bucket 9.
    if (bAllocNow || !oldTable.empty())
        m_table.assign(nHashSize, NULL);
    for (CAssoc* pAssoc : oldTable)
    {
        while (pAssoc != NULL)
        {
            CAssoc* pNext = pAssoc->pNext;
            CAssoc*& rBucket = m_table[pAssoc->nHashValue % m_nHashTableSize];
            pAssoc->pNext = rBucket;
            rBucket = pAssoc;
            pAssoc = pNext;
        }
    }
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar.WriteCount((DWORD_PTR)m_nCount);
        // Pairs are written in iteration order, so that order is not kept across a reload into a
        // table of a different size.
        for (const CAssoc* pAssoc = FirstAssoc(); pAssoc != NULL; pAssoc = NextAssoc(pAssoc))
        {
            SerializeElements<KEY>(ar, const_cast<KEY*>(&pAssoc->key), 1);
            SerializeElements<VALUE>(ar, const_cast<VALUE*>(&pAssoc->value), 1);
        }
        return;
    }
    DWORD_PTR nCount = ar.ReadCount();
    while (nCount-- > 0)
    {
        KEY newKey[1] = {};
        VALUE newValue[1] = {};
        SerializeElements<KEY>(ar, newKey, 1);
        SerializeElements<VALUE>(ar, newValue, 1);
        (*this)[newKey[0]] = newValue[0];
    }
}

// --- the framework's ready-made maps ------------------------------------------

class CMapPtrToPtr : public CMap<void*, void*, void*, void*>
{
    DECLARE_DYNAMIC(CMapPtrToPtr)
public:
    explicit CMapPtrToPtr(INT_PTR nBlockSize = 10) : CMap<void*, void*, void*, void*>(nBlockSize) {}
};

class CMapPtrToWord : public CMap<void*, void*, WORD, WORD>
{
    DECLARE_DYNAMIC(CMapPtrToWord)
public:
    explicit CMapPtrToWord(INT_PTR nBlockSize = 10) : CMap<void*, void*, WORD, WORD>(nBlockSize) {}
};

class CMapWordToPtr : public CMap<WORD, WORD, void*, void*>
{
    DECLARE_DYNAMIC(CMapWordToPtr)
public:
    explicit CMapWordToPtr(INT_PTR nBlockSize = 10) : CMap<WORD, WORD, void*, void*>(nBlockSize) {}
};

class CMapWordToOb : public CMap<WORD, WORD, CObject*, CObject*>
{
    DECLARE_SERIAL(CMapWordToOb)
public:
    explicit CMapWordToOb(INT_PTR nBlockSize = 10) : CMap<WORD, WORD, CObject*, CObject*>(nBlockSize) {}
    void Serialize(CArchive& ar) override;
};

class CMapStringToPtr : public CMap<CString, LPCSTR, void*, void*>
{
    DECLARE_DYNAMIC(CMapStringToPtr)
public:
    explicit CMapStringToPtr(INT_PTR nBlockSize = 10) : CMap<CString, LPCSTR, void*, void*>(nBlockSize) {}
};

// Stores its objects through CArchive::WriteObject.
class CMapStringToOb : public CMap<CString, LPCSTR, CObject*, CObject*>
{
    DECLARE_SERIAL(CMapStringToOb)
public:
    explicit CMapStringToOb(INT_PTR nBlockSize = 10) : CMap<CString, LPCSTR, CObject*, CObject*>(nBlockSize) {}
    void Serialize(CArchive& ar) override;
};

class CMapStringToString : public CMap<CString, LPCSTR, CString, LPCSTR>
{
    DECLARE_SERIAL(CMapStringToString)
public:
    explicit CMapStringToString(INT_PTR nBlockSize = 10) : CMap<CString, LPCSTR, CString, LPCSTR>(nBlockSize) {}
};
