/*
 * Implements run-time class records. Each AFX_CLASSINIT pushes its record onto the front of a
 * singly linked list, which FromName walks comparing exact names. IsDerivedFrom follows the
 * base-class functions upward until one answers NULL. Store and Load write and read the archive
 * class record, and Load resolves the name it reads through the same list.
 */
#include "Object.h"
#include "Archive.h"
#include <cstring>

namespace
{
// Head of the list of registered run-time classes. A plain pointer is
// zero-initialised before any constructor runs, so registrations made during
// static initialisation, in any order, all land in the list.
CRuntimeClass* g_pFirstClass = NULL;

// Longest class name accepted from an archive.
const UINT g_nMaxClassNameLength = 255;
} // namespace

CRuntimeClass CObject::classCObject = AFX_RUNTIME_CLASS_INIT("CObject", sizeof(CObject), 0xFFFF, NULL, NULL);
static const AFX_CLASSINIT _afx_init_CObject(&CObject::classCObject);

// A record already in the list is left alone, because relinking it would cut the list or make it
// point back to itself.
AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* pNewClass)
{
    for (CRuntimeClass* p = g_pFirstClass; p != NULL; p = p->m_pNextClass)
        if (p == pNewClass)
            return;
    pNewClass->m_pNextClass = g_pFirstClass;
    g_pFirstClass = pNewClass;
}

CObject* CRuntimeClass::CreateObject()
{
    return m_pfnCreateObject != NULL ? m_pfnCreateObject() : NULL;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    // Starts at this record itself, so a class counts as derived from itself; the walk ends when
    // GetBaseClass answers NULL, as it does for CObject.
    for (const CRuntimeClass* p = this; p != NULL; p = p->GetBaseClass())
        if (p == pBaseClass)
            return TRUE;
    return FALSE;
}

CRuntimeClass* PASCAL CRuntimeClass::FromName(LPCSTR lpszClassName)
{
    if (lpszClassName == NULL)
        return NULL;
    for (CRuntimeClass* p = g_pFirstClass; p != NULL; p = p->m_pNextClass)
        if (std::strcmp(p->m_lpszClassName, lpszClassName) == 0)
            return p;
    return NULL;
}

CObject* PASCAL CRuntimeClass::CreateObject(LPCSTR lpszClassName)
{
    CRuntimeClass* pClass = FromName(lpszClassName);
    return pClass != NULL ? pClass->CreateObject() : NULL;
}

void CRuntimeClass::Store(CArchive& ar) const
{
    WORD nLength = (WORD)std::strlen(m_lpszClassName);
    ar << (WORD)m_wSchema << nLength;
    ar.Write(m_lpszClassName, nLength);
}

CRuntimeClass* PASCAL CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum)
{
    WORD wSchema = 0;
    WORD nLength = 0;
    ar >> wSchema >> nLength;
    // The schema is reported even when the name that follows is then refused or not found.
    if (pwSchemaNum != NULL)
        *pwSchemaNum = wSchema;
    // An empty or over-long name is refused before any name bytes are read, so the 256-byte buffer
    // holds at most 255 characters plus the terminator.
    if (nLength == 0 || nLength > g_nMaxClassNameLength)
        return NULL;
    char szClassName[g_nMaxClassNameLength + 1];
    if (ar.Read(szClassName, nLength) != nLength)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    szClassName[nLength] = '\0';
    return FromName(szClassName);
}

CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &CObject::classCObject;
}

CRuntimeClass* PASCAL CObject::GetThisClass()
{
    return &CObject::classCObject;
}

void CObject::Serialize(CArchive& ar)
{
    UNUSED_ALWAYS(ar);
}

BOOL CObject::IsSerializable() const
{
    // IMPLEMENT_DYNAMIC and IMPLEMENT_DYNCREATE give 0xFFFF, so only IMPLEMENT_SERIAL classes with
    // another schema count as serializable.
    return GetRuntimeClass()->m_wSchema != 0xFFFF;
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

CObject* AFXAPI AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject)
{
    return (pObject != NULL && pObject->IsKindOf(pClass)) ? pObject : NULL;
}
