// CList: a doubly linked list of TYPE passed as ARG_TYPE, iterated with
// POSITION values, and the ready-made CPtrList, CObList and CStringList.
//
//     POSITION pos = list.GetHeadPosition();
//     while (pos != NULL)
//     {
//         POSITION posCurrent = pos;
//         TYPE& item = list.GetNext(pos);   // pos already moved on
//         if (...) list.RemoveAt(posCurrent); // allowed: pos stays valid
//     }
#pragma once
#include "FrameworkBase.h"
#include "CollectionHelpers.h"
#include "Object.h"

// Each element lives in its own heap node linked both ways. A POSITION is that node's pointer, so
// it stays valid until that node is removed; RemoveAll or destruction invalidates every POSITION.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject
{
protected:
    // The forwarding constructor lets InsertNode copy or move the value straight into data.
    struct CNode
    {
        CNode* pNext;
        CNode* pPrev;
        TYPE data;
        template <class ARG>
        CNode(CNode* next, CNode* prev, ARG&& value) : pNext(next), pPrev(prev), data(std::forward<ARG>(value))
        {
        }
    };

public:
    typedef TYPE BASE_TYPE;
    typedef ARG_TYPE BASE_ARG_TYPE;

    // The block size of the framework's node allocator is accepted and not needed.
    explicit CList(INT_PTR nBlockSize = 10) { UNUSED_ALWAYS(nBlockSize); }
    // Frees every node through RemoveAll, so any POSITION still held becomes dangling.
    ~CList() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    // The list must not be empty.
    TYPE& GetHead()
    {
        ASSERT(m_pNodeHead != NULL);
        return m_pNodeHead->data;
    }
    const TYPE& GetHead() const
    {
        ASSERT(m_pNodeHead != NULL);
        return m_pNodeHead->data;
    }
    TYPE& GetTail()
    {
        ASSERT(m_pNodeTail != NULL);
        return m_pNodeTail->data;
    }
    const TYPE& GetTail() const
    {
        ASSERT(m_pNodeTail != NULL);
        return m_pNodeTail->data;
    }

    // The removed element; a default value when the list is empty.
    TYPE RemoveHead();
    TYPE RemoveTail();

    // Links a new node before the current head. On an empty list InsertNode gets two NULL
    // neighbours and makes the node both head and tail.
    POSITION AddHead(ARG_TYPE newElement) { return InsertNode(NULL, m_pNodeHead, newElement); }
    POSITION AddTail(ARG_TYPE newElement) { return InsertNode(m_pNodeTail, NULL, newElement); }
    void AddHead(CList* pNewList);
    void AddTail(CList* pNewList);
    void RemoveAll();

    POSITION GetHeadPosition() const { return (POSITION)m_pNodeHead; }
    POSITION GetTailPosition() const { return (POSITION)m_pNodeTail; }
    // The element at rPosition; rPosition moves to the next (NULL after the last).
    TYPE& GetNext(POSITION& rPosition)
    {
        // rPosition must be a non-NULL node of this list, and nothing here checks it. It is
        // advanced before the reference is returned, which is what lets the caller remove the
        // returned node.
        CNode* pNode = (CNode*)rPosition;
        rPosition = (POSITION)pNode->pNext;
        return pNode->data;
    }
    const TYPE& GetNext(POSITION& rPosition) const
    {
        const CNode* pNode = (const CNode*)rPosition;
        rPosition = (POSITION)pNode->pNext;
        return pNode->data;
    }
    TYPE& GetPrev(POSITION& rPosition)
    {
        CNode* pNode = (CNode*)rPosition;
        rPosition = (POSITION)pNode->pPrev;
        return pNode->data;
    }
    const TYPE& GetPrev(POSITION& rPosition) const
    {
        const CNode* pNode = (const CNode*)rPosition;
        rPosition = (POSITION)pNode->pPrev;
        return pNode->data;
    }
    TYPE& GetAt(POSITION position) { return ((CNode*)position)->data; }
    const TYPE& GetAt(POSITION position) const { return ((const CNode*)position)->data; }
    // Assigns through the node pointer directly; the position must belong to this list.
    void SetAt(POSITION pos, ARG_TYPE newElement) { ((CNode*)pos)->data = newElement; }
    void RemoveAt(POSITION position);

    // NULL position: at the head (InsertBefore) or the tail (InsertAfter).
    POSITION InsertBefore(POSITION position, ARG_TYPE newElement);
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement);

    // First element equal to searchValue after startAfter (NULL: from the head).
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = NULL) const;
    // Position of the nIndex-th element, NULL when out of range.
    POSITION FindIndex(INT_PTR nIndex) const;

    void Serialize(CArchive& ar) override;

protected:
    // pPrev and pNext must be adjacent nodes of this list, or NULL at an end. A NULL neighbour
    // makes the new node the head or the tail. Example: AddTail on an empty list passes NULL and
    // NULL, so the node becomes head and tail, and m_nCount becomes 1.
    template <class ARG>
    POSITION InsertNode(CNode* pPrev, CNode* pNext, ARG&& value)
    {
        CNode* pNode = new CNode(pNext, pPrev, std::forward<ARG>(value));
        if (pPrev != NULL)
            pPrev->pNext = pNode;
        else
            m_pNodeHead = pNode;
        if (pNext != NULL)
            pNext->pPrev = pNode;
        else
            m_pNodeTail = pNode;
        ++m_nCount;
        return (POSITION)pNode;
    }

    // m_pNodeHead and m_pNodeTail are NULL exactly when m_nCount is 0, and every insertion and
    // removal keeps the three fields in step.
    CNode* m_pNodeHead = NULL;
    CNode* m_pNodeTail = NULL;
    INT_PTR m_nCount = 0;
};

template <class TYPE, class ARG_TYPE>
TYPE CList<TYPE, ARG_TYPE>::RemoveHead()
{
    ASSERT(m_pNodeHead != NULL);
    if (m_pNodeHead == NULL)
        return TYPE();
    // The element is moved out before RemoveAt deletes the node, so the node is destroyed holding
    // a moved-from value.
    TYPE value(std::move(m_pNodeHead->data));
    RemoveAt((POSITION)m_pNodeHead);
    return value;
}

template <class TYPE, class ARG_TYPE>
TYPE CList<TYPE, ARG_TYPE>::RemoveTail()
{
    ASSERT(m_pNodeTail != NULL);
    if (m_pNodeTail == NULL)
        return TYPE();
    TYPE value(std::move(m_pNodeTail->data));
    RemoveAt((POSITION)m_pNodeTail);
    return value;
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::AddHead(CList* pNewList)
{
    if (pNewList == NULL)
        return;
    // Walking backwards keeps the order of the added elements; a list added
    // to itself is walked from its old tail only.
    INT_PTR nCount = pNewList->m_nCount;
    // Example: [a,b] added to its own head pushes b, then a, to the front, giving [a,b,a,b].
    CNode* pNode = pNewList->m_pNodeTail;
    for (INT_PTR i = 0; i < nCount; ++i, pNode = pNode->pPrev)
        AddHead(pNode->data);
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::AddTail(CList* pNewList)
{
    if (pNewList == NULL)
        return;
    // The count is read before the loop, so appending a list to itself copies only its original
    // elements: [a,b] becomes [a,b,a,b].
    INT_PTR nCount = pNewList->m_nCount;
    CNode* pNode = pNewList->m_pNodeHead;
    for (INT_PTR i = 0; i < nCount; ++i, pNode = pNode->pNext)
        AddTail(pNode->data);
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::RemoveAll()
{
    CNode* pNode = m_pNodeHead;
    while (pNode != NULL)
    {
        // The successor is saved before the node is deleted, because the node cannot be read after
        // delete.
        CNode* pNext = pNode->pNext;
        delete pNode;
        pNode = pNext;
    }
    m_pNodeHead = m_pNodeTail = NULL;
    m_nCount = 0;
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::RemoveAt(POSITION position)
{
    CNode* pNode = (CNode*)position;
    ASSERT(pNode != NULL);
    if (pNode == NULL)
        return;
    // Only the neighbours' links change, so positions of every other node stay valid; this is what
    // the removal pattern in the header relies on.
    if (pNode->pPrev != NULL)
        pNode->pPrev->pNext = pNode->pNext;
    else
        m_pNodeHead = pNode->pNext;
    if (pNode->pNext != NULL)
        pNode->pNext->pPrev = pNode->pPrev;
    else
        m_pNodeTail = pNode->pPrev;
    delete pNode;
    --m_nCount;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::InsertBefore(POSITION position, ARG_TYPE newElement)
{
    // A NULL position means the head, which is the same as AddHead.
    if (position == NULL)
        return AddHead(newElement);
    CNode* pOld = (CNode*)position;
    return InsertNode(pOld->pPrev, pOld, newElement);
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::InsertAfter(POSITION position, ARG_TYPE newElement)
{
    if (position == NULL)
        return AddTail(newElement);
    CNode* pOld = (CNode*)position;
    // The new node goes between pOld and its old successor; if pOld was the tail, the new node
    // becomes the tail.
    return InsertNode(pOld, pOld->pNext, newElement);
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::Find(ARG_TYPE searchValue, POSITION startAfter) const
{
    // The node at startAfter is itself skipped. This is a linear scan using CompareElements, and
    // it returns the first match in head-to-tail order.
    const CNode* pNode = startAfter == NULL ? m_pNodeHead : ((const CNode*)startAfter)->pNext;
    for (; pNode != NULL; pNode = pNode->pNext)
        if (CompareElements<TYPE>(&pNode->data, &searchValue))
            return (POSITION)pNode;
    return NULL;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::FindIndex(INT_PTR nIndex) const
{
    // Walks from the head, so index 2 takes two steps and lands on the third element; any index
    // outside 0..count-1 gives NULL.
    if (nIndex < 0 || nIndex >= m_nCount)
        return NULL;
    const CNode* pNode = m_pNodeHead;
    while (nIndex-- > 0)
        pNode = pNode->pNext;
    return (POSITION)pNode;
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        // Stores the count first, then each element one at a time from the head, so loading
        // rebuilds the same order.
        ar.WriteCount((DWORD_PTR)m_nCount);
        for (CNode* pNode = m_pNodeHead; pNode != NULL; pNode = pNode->pNext)
            SerializeElements<TYPE>(ar, &pNode->data, 1);
        return;
    }
    // Loading appends after whatever the list already holds; nothing is cleared first.
    DWORD_PTR nCount = ar.ReadCount();
    while (nCount-- > 0)
    {
        // A one-element, value-initialised array, because SerializeElements takes a pointer and a
        // count.
        TYPE newData[1] = {};
        SerializeElements<TYPE>(ar, newData, 1);
        AddTail(newData[0]);
    }
}

// --- the framework's ready-made lists -----------------------------------------

class CPtrList : public CList<void*, void*>
{
    DECLARE_DYNAMIC(CPtrList)
public:
    explicit CPtrList(INT_PTR nBlockSize = 10) : CList<void*, void*>(nBlockSize) {}
};

// Stores its objects through CArchive::WriteObject.
class CObList : public CList<CObject*, CObject*>
{
    DECLARE_SERIAL(CObList)
public:
    explicit CObList(INT_PTR nBlockSize = 10) : CList<CObject*, CObject*>(nBlockSize) {}
    void Serialize(CArchive& ar) override;
};

class CStringList : public CList<CString, const CString&>
{
    DECLARE_SERIAL(CStringList)
public:
    explicit CStringList(INT_PTR nBlockSize = 10) : CList<CString, const CString&>(nBlockSize) {}
};
