/*
 * Registers runtime class information for the ready-made collections and implements archive
 * serialization for the collections that hold CObject pointers. Each Serialize writes an element
 * count and then the elements in iteration order, and reads them back in that same order. The maps
 * write each key immediately followed by its object, so a reader must take a key, then an object,
 * for each pair.
 */
#include "Collections.h"

// Classes registered with IMPLEMENT_SERIAL, at schema 0, can be written to and read from archives;
// those registered with IMPLEMENT_DYNAMIC only carry runtime class information.
IMPLEMENT_SERIAL(CByteArray, CObject, 0)
IMPLEMENT_SERIAL(CWordArray, CObject, 0)
IMPLEMENT_SERIAL(CDWordArray, CObject, 0)
IMPLEMENT_DYNAMIC(CUIntArray, CObject)
IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_SERIAL(CObArray, CObject, 0)
IMPLEMENT_SERIAL(CStringArray, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrList, CObject)
IMPLEMENT_SERIAL(CObList, CObject, 0)
IMPLEMENT_SERIAL(CStringList, CObject, 0)
IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapPtrToWord, CObject)
IMPLEMENT_DYNAMIC(CMapWordToPtr, CObject)
IMPLEMENT_SERIAL(CMapWordToOb, CObject, 0)
IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)
IMPLEMENT_SERIAL(CMapStringToOb, CObject, 0)
IMPLEMENT_SERIAL(CMapStringToString, CObject, 0)

void CObArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar.WriteCount((DWORD_PTR)m_nSize);
        for (INT_PTR i = 0; i < m_nSize; ++i)
            ar << m_pData[i];
        return;
    }
    // The count is read before the array is emptied. Loading therefore replaces the previous
    // contents, and a stored count of 0 leaves the array empty.
    DWORD_PTR nCount = ar.ReadCount();
    RemoveAll();
    while (nCount-- > 0)
        Add(ar.ReadObject(NULL));
}

void CObList::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar.WriteCount((DWORD_PTR)m_nCount);
        for (CNode* pNode = m_pNodeHead; pNode != NULL; pNode = pNode->pNext)
            ar << pNode->data;
        return;
    }
    // Unlike CObArray, nothing is removed before loading, so nodes already in the list stay in
    // place and the loaded objects are appended after them.
    DWORD_PTR nCount = ar.ReadCount();
    while (nCount-- > 0)
        AddTail(ar.ReadObject(NULL));
}

void CMapWordToOb::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar.WriteCount((DWORD_PTR)m_nCount);
        for (const CAssoc* pAssoc = FirstAssoc(); pAssoc != NULL; pAssoc = NextAssoc(pAssoc))
            ar << pAssoc->key << pAssoc->value;
        return;
    }
    DWORD_PTR nCount = ar.ReadCount();
    while (nCount-- > 0)
    {
        // The key is read as a WORD, which matches the type written by the storing branch. Reading
        // a different type would shift every object that follows.
        WORD key = 0;
        ar >> key;
        CObject* pOb = ar.ReadObject(NULL);
        SetAt(key, pOb);
    }
}

void CMapStringToOb::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar.WriteCount((DWORD_PTR)m_nCount);
        for (const CAssoc* pAssoc = FirstAssoc(); pAssoc != NULL; pAssoc = NextAssoc(pAssoc))
            ar << pAssoc->key << pAssoc->value;
        return;
    }
    // Each pair is read back as a CString key followed by an object, the same order in which the
    // storing loop wrote them.
    DWORD_PTR nCount = ar.ReadCount();
    while (nCount-- > 0)
    {
        CString key;
        ar >> key;
        CObject* pOb = ar.ReadObject(NULL);
        SetAt(key, pOb);
    }
}
