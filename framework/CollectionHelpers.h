// Element helpers of the collection templates. Like the framework's, they
// are function templates that a program may specialise for its own types:
//   SerializeElements  reads or writes nCount elements,
//   CompareElements    tells whether an element equals a search value,
//   HashKey            gives the hash of a map key.
#pragma once
#include "FrameworkBase.h"
#include "Archive.h"
#include "CString.h"
#include "Exceptions.h"
#include <type_traits>
#include <utility>

namespace afx_detail
{
template <class T, class = void>
struct HasArchiveOperators : std::false_type
{
};
template <class T>
struct HasArchiveOperators<T, std::void_t<decltype(std::declval<CArchive&>() << std::declval<const T&>()),
                                          decltype(std::declval<CArchive&>() >> std::declval<T&>())>>
    : std::true_type
{
};
template <class T>
struct DependentFalse : std::false_type
{
};
} // namespace afx_detail

// Plain data is stored byte for byte; types with archive operators (CString,
// CObject pointers of serializable classes, ...) through those operators.
// Other types cannot be serialized and throw CNotSupportedException*.
template <class TYPE>
void AFXAPI SerializeElements(CArchive& ar, TYPE* pElements, INT_PTR nCount)
{
    if (nCount <= 0)
        return;
    if constexpr (std::is_trivially_copyable<TYPE>::value)
    {
        // Written in pieces that fit the UINT byte counts of the archive.
        const INT_PTR nPerChunk = (INT_PTR)(0x40000000 / sizeof(TYPE)) > 0 ? (INT_PTR)(0x40000000 / sizeof(TYPE)) : 1;
        for (INT_PTR nDone = 0; nDone < nCount;)
        {
            INT_PTR n = nCount - nDone < nPerChunk ? nCount - nDone : nPerChunk;
            UINT nBytes = (UINT)(n * (INT_PTR)sizeof(TYPE));
            if (ar.IsStoring())
                ar.Write(pElements + nDone, nBytes);
            else if (ar.Read(pElements + nDone, nBytes) != nBytes)
                AfxThrowArchiveException(CArchiveException::endOfFile);
            nDone += n;
        }
    }
    else if constexpr (afx_detail::HasArchiveOperators<TYPE>::value)
    {
        for (INT_PTR i = 0; i < nCount; ++i)
        {
            if (ar.IsStoring())
                ar << static_cast<const TYPE&>(pElements[i]);
            else
                ar >> pElements[i];
        }
    }
    else
    {
        UNUSED_ALWAYS(ar);
        UNUSED_ALWAYS(pElements);
        AfxThrowNotSupportedException();
    }
}

template <class TYPE, class ARG_TYPE>
BOOL AFXAPI CompareElements(const TYPE* pElement1, const ARG_TYPE* pElement2)
{
    return *pElement1 == *pElement2;
}

// Integers hash to themselves (folded to 32 bits), pointers without their
// alignment bits; strings by their characters.
template <class ARG_KEY>
inline UINT AFXAPI HashKey(ARG_KEY key)
{
    typedef typename std::remove_cv<typename std::remove_reference<ARG_KEY>::type>::type Key;
    if constexpr (std::is_pointer<Key>::value)
    {
        ULONGLONG v = (ULONGLONG)(ULONG_PTR)key;
        return (UINT)((v >> 4) ^ (v >> 36));
    }
    else if constexpr (std::is_integral<Key>::value || std::is_enum<Key>::value)
    {
        ULONGLONG v = (ULONGLONG)key;
        return (UINT)(v ^ (v >> 32));
    }
    else
    {
        static_assert(afx_detail::DependentFalse<Key>::value, "HashKey needs a specialisation for this key type");
        return 0;
    }
}

inline UINT AFXAPI AfxHashString(LPCSTR key)
{
    UINT nHash = 0;
    if (key != NULL)
        while (*key != '\0')
            nHash = (nHash << 5) + nHash + (BYTE)*key++;
    return nHash;
}

template <>
inline UINT AFXAPI HashKey<LPCSTR>(LPCSTR key)
{
    return AfxHashString(key);
}
template <>
inline UINT AFXAPI HashKey<LPSTR>(LPSTR key)
{
    return AfxHashString(key);
}
template <>
inline UINT AFXAPI HashKey<const CString&>(const CString& key)
{
    return AfxHashString(key);
}
template <>
inline UINT AFXAPI HashKey<CString>(CString key)
{
    return AfxHashString(key);
}
