// CObject and run-time class information.
//
// Every class that declares DECLARE_DYNAMIC (or DYNCREATE, SERIAL) gets a
// static CRuntimeClass record named class<ClassName>, reached with
// RUNTIME_CLASS(ClassName), and GetRuntimeClass() returning it. The records
// are constant-initialised, so they can be used at any time, even during the
// static initialisation of other files; IMPLEMENT_... also enters the record
// in a process-wide list (through a registration object, which works for
// classes in static libraries too) so that CRuntimeClass::FromName can find a
// class by its name once static initialisation is over.
//
// Class templates: a template layer over a base usually declares nothing and
// so reports the run-time class of the class below it (GetRuntimeClass and
// GetThisClass are inherited). A template that wants a record of its own puts
// DECLARE_DYNAMIC(Name) in its body and defines the members in its header:
//
//     template <class B>
//     CRuntimeClass CLayer<B>::classCLayer = AFX_RUNTIME_CLASS_INIT(
//         "CLayer", sizeof(CLayer<B>), 0xFFFF, NULL, &B::GetThisClass);
//     template <class B>
//     CRuntimeClass* PASCAL CLayer<B>::GetThisClass() { return &classCLayer; }
//     template <class B>
//     CRuntimeClass* CLayer<B>::GetRuntimeClass() const { return &classCLayer; }
//
// (IMPLEMENT_DYNAMIC_T does exactly this for one-parameter templates.) Such
// records are not entered in the name list.
#pragma once
#include "FrameworkBase.h"

class CObject;
class CArchive;

// Schema flag: the class can load any earlier schema and asks
// CArchive::GetObjectSchema which one it is reading.
#define VERSIONABLE_SCHEMA (0x80000000)

struct CRuntimeClass
{
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;                               // 0xFFFF for classes that are not serializable
    CObject*(PASCAL* m_pfnCreateObject)();        // NULL when not dynamically creatable
    CRuntimeClass*(PASCAL* m_pfnGetBaseClass)();  // NULL for CObject
    CRuntimeClass* m_pNextClass;                  // link of the list of registered classes

    CRuntimeClass* GetBaseClass() const { return m_pfnGetBaseClass != NULL ? m_pfnGetBaseClass() : NULL; }
    // A new object of this class, or NULL when the class is not creatable.
    CObject* CreateObject();
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

    // Looks a registered class up by its name (case-sensitive).
    static CRuntimeClass* PASCAL FromName(LPCSTR lpszClassName);
    static CObject* PASCAL CreateObject(LPCSTR lpszClassName);

    // Class record in an archive: WORD schema, WORD name length, the name.
    void Store(CArchive& ar) const;
    // Reads a class record; NULL when the name is not a registered class.
    // Throws CArchiveException (endOfFile) when the record is cut short.
    static CRuntimeClass* PASCAL Load(CArchive& ar, UINT* pwSchemaNum);
};

// Initialiser of a CRuntimeClass record, usable in constant initialisation.
#define AFX_RUNTIME_CLASS_INIT(name, size, schema, pfnCreate, pfnBase) \
    { name, (int)(size), (UINT)(schema), pfnCreate, pfnBase, NULL }

// Enters a run-time class in the list searched by FromName.
struct AFX_CLASSINIT
{
    explicit AFX_CLASSINIT(CRuntimeClass* pNewClass);
};

class CObject
{
public:
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;
    virtual void Serialize(CArchive& ar);
    virtual void AssertValid() const {}

    BOOL IsSerializable() const;
    BOOL IsKindOf(const CRuntimeClass* pClass) const;

    static CRuntimeClass classCObject;
    static CRuntimeClass* PASCAL GetThisClass();

protected:
    CObject() = default;

public:
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                 \
public:                                             \
    static CRuntimeClass class##class_name;         \
    static CRuntimeClass* PASCAL GetThisClass();    \
    virtual CRuntimeClass* GetRuntimeClass() const;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* PASCAL CreateObject();

#define DECLARE_SERIAL(class_name) \
    DECLARE_DYNCREATE(class_name)  \
    friend CArchive& AFXAPI operator>>(CArchive& ar, class_name*& pOb);

#define IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)                                 \
    CRuntimeClass class_name::class##class_name = AFX_RUNTIME_CLASS_INIT(                                     \
        #class_name, sizeof(class_name), wSchema, pfnNew, &base_class_name::GetThisClass);                    \
    static const AFX_CLASSINIT _afx_init_##class_name(&class_name::class##class_name);                        \
    [[maybe_unused]] CRuntimeClass* PASCAL class_name::GetThisClass() { return &class_name::class##class_name; } \
    CRuntimeClass* class_name::GetRuntimeClass() const { return &class_name::class##class_name; }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, NULL)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                          \
    CObject* PASCAL class_name::CreateObject() { return new class_name; }         \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                            \
    CObject* PASCAL class_name::CreateObject() { return new class_name; }                 \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject) \
    [[maybe_unused]] CArchive& AFXAPI operator>>(CArchive& ar, class_name*& pOb)          \
    {                                                                                     \
        pOb = (class_name*)ar.ReadObject(RUNTIME_CLASS(class_name));                      \
        return ar;                                                                        \
    }

// Run-time class members of a one-parameter class template, for its header
// (see the comment at the top of this file).
#define IMPLEMENT_DYNAMIC_T(template_class, base_class_name)                                                   \
    template <class base_class_name>                                                                           \
    CRuntimeClass template_class<base_class_name>::class##template_class = AFX_RUNTIME_CLASS_INIT(             \
        #template_class, sizeof(template_class<base_class_name>), 0xFFFF, NULL, &base_class_name::GetThisClass); \
    template <class base_class_name>                                                                           \
    CRuntimeClass* PASCAL template_class<base_class_name>::GetThisClass()                                      \
    {                                                                                                          \
        return &template_class<base_class_name>::class##template_class;                                        \
    }                                                                                                          \
    template <class base_class_name>                                                                           \
    CRuntimeClass* template_class<base_class_name>::GetRuntimeClass() const                                    \
    {                                                                                                          \
        return &template_class<base_class_name>::class##template_class;                                        \
    }

// pObject as a class_name*, or NULL when it is not one (or is NULL).
CObject* AFXAPI AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject);
#define DYNAMIC_DOWNCAST(class_name, object) \
    ((class_name*)AfxDynamicDownCast(RUNTIME_CLASS(class_name), (object)))
// pObject as a class_name*, checked by an assertion in debug builds.
#define STATIC_DOWNCAST(class_name, object)                                                         \
    (ASSERT((object) == NULL || ((CObject*)(object))->IsKindOf(RUNTIME_CLASS(class_name))), \
     static_cast<class_name*>(object))
