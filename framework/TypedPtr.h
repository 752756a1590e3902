// Type-safe wrappers over the pointer collections: CTypedPtrArray over
// CPtrArray or CObArray, CTypedPtrList over CPtrList or CObList and
// CTypedPtrMap over the pointer maps, giving and taking TYPE pointers (or
// KEY/VALUE) instead of void* or CObject*.
//
// The functions returning references (ElementAt, operator[], GetHead, GetNext,
// ...) view the stored pointer as a TYPE, which is valid because every
// pointer of the base collection holds a TYPE.
#pragma once
#include "Array.h"
#include "List.h"
#include "Map.h"

// Layers typed accessors over the untyped pointer arrays, lists and maps. Each wrapper casts its
// TYPE, KEY or VALUE arguments to the base collection's argument type on the way in, and casts the
// stored void* or CObject* back on the way out. The wrappers add no storage of their own. The
// reference-returning accessors reinterpret the slot itself, so writing through them changes the
// element held by the base collection. BASE_CLASS must supply the BASE_ARG_TYPE, BASE_KEY,
// BASE_ARG_KEY and BASE_VALUE typedefs. Base members not redeclared here stay reachable with their
// untyped signatures.
template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS
{
    typedef typename BASE_CLASS::BASE_ARG_TYPE BASE_ARG_TYPE;

public:
    TYPE GetAt(INT_PTR nIndex) const { return (TYPE)BASE_CLASS::GetAt(nIndex); }
    // A reference cast rather than a value cast is what lets ElementAt and the non-const
    // operator[] assign into the stored slot. It needs TYPE to be a pointer laid out like the
    // stored one.
    TYPE& ElementAt(INT_PTR nIndex) { return reinterpret_cast<TYPE&>(BASE_CLASS::ElementAt(nIndex)); }
    void SetAt(INT_PTR nIndex, TYPE ptr) { BASE_CLASS::SetAt(nIndex, (BASE_ARG_TYPE)ptr); }
    void SetAtGrow(INT_PTR nIndex, TYPE newElement) { BASE_CLASS::SetAtGrow(nIndex, (BASE_ARG_TYPE)newElement); }
    INT_PTR Add(TYPE newElement) { return BASE_CLASS::Add((BASE_ARG_TYPE)newElement); }
    // Append and Copy accept only another array of the same wrapper type, so the source also holds
    // TYPE pointers; the base call receives it as a BASE_CLASS.
    INT_PTR Append(const CTypedPtrArray& src) { return BASE_CLASS::Append(src); }
    void Copy(const CTypedPtrArray& src) { BASE_CLASS::Copy(src); }
    void InsertAt(INT_PTR nIndex, TYPE newElement, INT_PTR nCount = 1)
    {
        BASE_CLASS::InsertAt(nIndex, (BASE_ARG_TYPE)newElement, nCount);
    }
    void InsertAt(INT_PTR nStartIndex, CTypedPtrArray* pNewArray) { BASE_CLASS::InsertAt(nStartIndex, pNewArray); }
    const TYPE* GetData() const { return reinterpret_cast<const TYPE*>(BASE_CLASS::GetData()); }
    TYPE* GetData() { return reinterpret_cast<TYPE*>(BASE_CLASS::GetData()); }
    // The const overload returns a copy through GetAt; the non-const one returns a writable
    // reference through ElementAt.
    TYPE operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    TYPE& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }
};

template <class BASE_CLASS, class TYPE>
class CTypedPtrList : public BASE_CLASS
{
    typedef typename BASE_CLASS::BASE_ARG_TYPE BASE_ARG_TYPE;

public:
    explicit CTypedPtrList(INT_PTR nBlockSize = 10) : BASE_CLASS(nBlockSize) {}

    // The non-const head, tail, next, prev and at accessors return the list's own slot, so
    // assigning to the result replaces the element in place.
    TYPE& GetHead() { return reinterpret_cast<TYPE&>(BASE_CLASS::GetHead()); }
    TYPE GetHead() const { return (TYPE)BASE_CLASS::GetHead(); }
    TYPE& GetTail() { return reinterpret_cast<TYPE&>(BASE_CLASS::GetTail()); }
    TYPE GetTail() const { return (TYPE)BASE_CLASS::GetTail(); }
    TYPE RemoveHead() { return (TYPE)BASE_CLASS::RemoveHead(); }
    TYPE RemoveTail() { return (TYPE)BASE_CLASS::RemoveTail(); }
    POSITION AddHead(TYPE newElement) { return BASE_CLASS::AddHead((BASE_ARG_TYPE)newElement); }
    POSITION AddTail(TYPE newElement) { return BASE_CLASS::AddTail((BASE_ARG_TYPE)newElement); }
    void AddHead(CTypedPtrList* pNewList) { BASE_CLASS::AddHead(pNewList); }
    void AddTail(CTypedPtrList* pNewList) { BASE_CLASS::AddTail(pNewList); }
    TYPE& GetNext(POSITION& rPosition) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetNext(rPosition)); }
    TYPE GetNext(POSITION& rPosition) const { return (TYPE)BASE_CLASS::GetNext(rPosition); }
    TYPE& GetPrev(POSITION& rPosition) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetPrev(rPosition)); }
    TYPE GetPrev(POSITION& rPosition) const { return (TYPE)BASE_CLASS::GetPrev(rPosition); }
    TYPE& GetAt(POSITION position) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetAt(position)); }
    TYPE GetAt(POSITION position) const { return (TYPE)BASE_CLASS::GetAt(position); }
    void SetAt(POSITION pos, TYPE newElement) { BASE_CLASS::SetAt(pos, (BASE_ARG_TYPE)newElement); }
    POSITION InsertBefore(POSITION position, TYPE newElement)
    {
        return BASE_CLASS::InsertBefore(position, (BASE_ARG_TYPE)newElement);
    }
    POSITION InsertAfter(POSITION position, TYPE newElement)
    {
        return BASE_CLASS::InsertAfter(position, (BASE_ARG_TYPE)newElement);
    }
    // searchValue is converted to the base argument type first, and the base collection does the
    // search on that converted pointer.
    POSITION Find(TYPE searchValue, POSITION startAfter = NULL) const
    {
        return BASE_CLASS::Find((BASE_ARG_TYPE)searchValue, startAfter);
    }
};

template <class BASE_CLASS, class KEY, class VALUE>
class CTypedPtrMap : public BASE_CLASS
{
    typedef typename BASE_CLASS::BASE_KEY BASE_KEY;
    typedef typename BASE_CLASS::BASE_ARG_KEY BASE_ARG_KEY;
    typedef typename BASE_CLASS::BASE_VALUE BASE_VALUE;

public:
    explicit CTypedPtrMap(INT_PTR nBlockSize = 10) : BASE_CLASS(nBlockSize) {}

    BOOL Lookup(BASE_ARG_KEY key, VALUE& rValue) const
    {
        // The lookup goes through a base-typed local because the base writes a void* or CObject*,
        // which cannot bind to a VALUE&. rValue is left untouched when the key is missing.
        BASE_VALUE value = BASE_VALUE();
        BOOL bFound = BASE_CLASS::Lookup(key, value);
        if (bFound)
            rValue = (VALUE)value;
        return bFound;
    }
    // Returns a VALUE& onto the base's value slot, so assigning through the result stores into the
    // map.
    VALUE& operator[](BASE_ARG_KEY key) { return reinterpret_cast<VALUE&>(BASE_CLASS::operator[](key)); }
    // Stores through the base operator[] rather than a base SetAt, converting both the key and the
    // value to the base types.
    void SetAt(KEY key, VALUE newValue) { BASE_CLASS::operator[]((BASE_ARG_KEY)key) = (BASE_VALUE)newValue; }
    BOOL RemoveKey(KEY key) { return BASE_CLASS::RemoveKey((BASE_ARG_KEY)key); }
    void GetNextAssoc(POSITION& rPosition, KEY& rKey, VALUE& rValue) const
    {
        // Reads into base-typed locals and then casts them, as Lookup does, because the base
        // signature takes references to its own types. The base advances rPosition.
        BASE_KEY key = BASE_KEY();
        BASE_VALUE value = BASE_VALUE();
        BASE_CLASS::GetNextAssoc(rPosition, key, value);
        rKey = (KEY)key;
        rValue = (VALUE)value;
    }
};
