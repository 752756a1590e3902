/*
 * Exercises the runtime-class records attached to CObject-derived classes: their names, sizes,
 * schema numbers and base links. It also covers kind-of checks and downcasts along the base chain,
 * creation by class record or by name, and template classes with and without a record of their
 * own. Finally it throws each framework exception type as a pointer and checks the class and
 * message each one reports.
 */
#include <gtest/gtest.h>
#include "Framework.h"
#include <cstring>

namespace
{
// Has only dynamic type information and no creation function, so CreateObject on its record
// returns NULL.
class CCoreShape : public CObject
{
    DECLARE_DYNAMIC(CCoreShape)
};
IMPLEMENT_DYNAMIC(CCoreShape, CObject)

class CCoreCircle : public CCoreShape
{
    // Dynamically creatable but not serializable, so its record's schema is 0xFFFF.
    DECLARE_DYNCREATE(CCoreCircle)
public:
    int m_nRadius = 5;
};
IMPLEMENT_DYNCREATE(CCoreCircle, CCoreShape)

class CCoreSquare : public CCoreShape
{
    // Serializable with schema 3, and creatable by name as well.
    DECLARE_SERIAL(CCoreSquare)
};
IMPLEMENT_SERIAL(CCoreSquare, CCoreShape, 3)

// A template layer with no record of its own reports its base's class.
template <class BASE>
class CCorePlainLayer : public BASE
{
};

// A template layer with a record of its own.
template <class BASE>
class CCoreLayer : public BASE
{
    // Each instantiation of this template gets its own record, named after the template, whose
    // base is the record of BASE.
    DECLARE_DYNAMIC(CCoreLayer)
};
IMPLEMENT_DYNAMIC_T(CCoreLayer, BASE)
} // namespace

TEST(CoreObject, RuntimeClassRecords)
{
    CRuntimeClass* pClass = RUNTIME_CLASS(CCoreSquare);
    EXPECT_STREQ("CCoreSquare", pClass->m_lpszClassName);
    EXPECT_EQ((int)sizeof(CCoreSquare), pClass->m_nObjectSize);
    EXPECT_EQ(3u, pClass->m_wSchema);
    // The base chain runs from CCoreSquare to CCoreShape to CObject and ends with NULL.
    EXPECT_EQ(RUNTIME_CLASS(CCoreShape), pClass->GetBaseClass());
    EXPECT_EQ(RUNTIME_CLASS(CObject), RUNTIME_CLASS(CCoreShape)->GetBaseClass());
    EXPECT_EQ(NULL, RUNTIME_CLASS(CObject)->GetBaseClass());
    EXPECT_EQ(0xFFFFu, RUNTIME_CLASS(CCoreCircle)->m_wSchema);

    CCoreSquare square;
    EXPECT_EQ(pClass, square.GetRuntimeClass());
    EXPECT_TRUE(square.IsSerializable());
    // A temporary of the non-serializable class reports FALSE.
    EXPECT_FALSE(CCoreCircle().IsSerializable());
}

TEST(CoreObject, IsKindOfFollowsTheBaseChain)
{
    CCoreCircle circle;
    const CObject* pObject = &circle;
    EXPECT_TRUE(pObject->IsKindOf(RUNTIME_CLASS(CCoreCircle)));
    EXPECT_TRUE(pObject->IsKindOf(RUNTIME_CLASS(CCoreShape)));
    EXPECT_TRUE(pObject->IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(pObject->IsKindOf(RUNTIME_CLASS(CCoreSquare)));
    // IsDerivedFrom only looks up the chain, never down it.
    EXPECT_FALSE(RUNTIME_CLASS(CCoreShape)->IsDerivedFrom(RUNTIME_CLASS(CCoreCircle)));

    CObject* pMutable = &circle;
    EXPECT_EQ(&circle, DYNAMIC_DOWNCAST(CCoreCircle, pMutable));
    EXPECT_EQ(&circle, DYNAMIC_DOWNCAST(CCoreShape, pMutable));
    // A failed kind check and a NULL input both give NULL instead of a bad pointer.
    EXPECT_EQ(NULL, DYNAMIC_DOWNCAST(CCoreSquare, pMutable));
    EXPECT_EQ(NULL, DYNAMIC_DOWNCAST(CCoreSquare, (CObject*)NULL));
    EXPECT_EQ(&circle, STATIC_DOWNCAST(CCoreCircle, pMutable));
}

TEST(CoreObject, DynamicCreationAndLookupByName)
{
    CObject* pObject = RUNTIME_CLASS(CCoreCircle)->CreateObject();
    ASSERT_NE(nullptr, pObject);
    EXPECT_TRUE(pObject->IsKindOf(RUNTIME_CLASS(CCoreCircle)));
    // The object comes from the class's default constructor, so the member initializer has already
    // run.
    EXPECT_EQ(5, static_cast<CCoreCircle*>(pObject)->m_nRadius);
    delete pObject;

    // Not dynamically creatable.
    EXPECT_EQ(NULL, RUNTIME_CLASS(CCoreShape)->CreateObject());

    EXPECT_EQ(RUNTIME_CLASS(CCoreSquare), CRuntimeClass::FromName("CCoreSquare"));
    EXPECT_EQ(RUNTIME_CLASS(CCoreShape), CRuntimeClass::FromName("CCoreShape"));
    // Lookup by name is case-sensitive.
    EXPECT_EQ(NULL, CRuntimeClass::FromName("ccoresquare"));
    EXPECT_EQ(NULL, CRuntimeClass::FromName("CNoSuchClass"));
    EXPECT_EQ(NULL, CRuntimeClass::FromName(NULL));
    // Classes registered inside the framework library are found as well.
    EXPECT_EQ(RUNTIME_CLASS(CObject), CRuntimeClass::FromName("CObject"));
    EXPECT_EQ(RUNTIME_CLASS(CMemFile), CRuntimeClass::FromName("CMemFile"));
    EXPECT_EQ(RUNTIME_CLASS(CStringArray), CRuntimeClass::FromName("CStringArray"));

    // Creation by name combines the name lookup with the record's creation function, so it fails
    // both for unknown names and for classes that cannot be created.
    pObject = CRuntimeClass::CreateObject("CCoreSquare");
    ASSERT_NE(nullptr, pObject);
    EXPECT_EQ(RUNTIME_CLASS(CCoreSquare), pObject->GetRuntimeClass());
    delete pObject;
    EXPECT_EQ(NULL, CRuntimeClass::CreateObject("CCoreShape"));
    EXPECT_EQ(NULL, CRuntimeClass::CreateObject("CNoSuchClass"));
}

TEST(CoreObject, TemplateLayers)
{
    CCorePlainLayer<CCoreCircle> plain;
    // Without its own macros the layer inherits GetRuntimeClass from CCoreCircle.
    EXPECT_EQ(RUNTIME_CLASS(CCoreCircle), plain.GetRuntimeClass());

    CCoreLayer<CCoreCircle> layer;
    CRuntimeClass* pClass = layer.GetRuntimeClass();
    EXPECT_STREQ("CCoreLayer", pClass->m_lpszClassName);
    EXPECT_EQ(RUNTIME_CLASS(CCoreCircle), pClass->GetBaseClass());
    EXPECT_TRUE(layer.IsKindOf(RUNTIME_CLASS(CCoreShape)));
    EXPECT_EQ(pClass, CCoreLayer<CCoreCircle>::GetThisClass());
    // Different template arguments give different records, even though both are named CCoreLayer.
    EXPECT_NE(pClass, CCoreLayer<CCoreSquare>::GetThisClass());
}

TEST(CoreObject, ExceptionsAreThrownAsPointersAndDescribeThemselves)
{
    // Each case pairs a throwing function with the record that the caught exception must report.
    struct
    {
        void (*pfnThrow)();
        CRuntimeClass* pClass;
    } cases[] = {
        {[] { AfxThrowMemoryException(); }, RUNTIME_CLASS(CMemoryException)},
        {[] { AfxThrowNotSupportedException(); }, RUNTIME_CLASS(CNotSupportedException)},
        {[] { AfxThrowResourceException(); }, RUNTIME_CLASS(CResourceException)},
        {[] { AfxThrowUserException(); }, RUNTIME_CLASS(CUserException)},
        {[] { AfxThrowArchiveException(CArchiveException::badClass, "data.bin"); },
         RUNTIME_CLASS(CArchiveException)},
        {[] { AfxThrowFileException(CFileException::fileNotFound, ERROR_FILE_NOT_FOUND, "x.txt"); },
         RUNTIME_CLASS(CFileException)},
    };
    for (const auto& c : cases)
    {
        CRuntimeClass* pCaught = NULL;
        char szMessage[256];
        BOOL bHasMessage = FALSE;
        try
        {
            c.pfnThrow();
        }
        catch (CException* e)
        {
            pCaught = e->GetRuntimeClass();
            EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CException)));
            bHasMessage = e->GetErrorMessage(szMessage, sizeof(szMessage));
            // The exceptions arrive as pointers, so the handler releases each one with Delete once
            // it is done with it.
            e->Delete();
        }
        EXPECT_EQ(c.pClass, pCaught);
        // A user exception carries no message, so GetErrorMessage returns FALSE for it; every
        // other type must give a non-empty text.
        if (c.pClass == RUNTIME_CLASS(CUserException))
            EXPECT_FALSE(bHasMessage);
        else
            EXPECT_TRUE(bHasMessage && szMessage[0] != '\0') << c.pClass->m_lpszClassName;
    }

    try
    {
        AfxThrowArchiveException(CArchiveException::endOfFile, "state.dat");
    }
    catch (CArchiveException* e)
    {
        EXPECT_EQ(CArchiveException::endOfFile, e->m_cause);
        char szMessage[8];
        // With an 8-byte buffer the message is cut to 7 characters plus the terminator, and the
        // call still reports success.
        EXPECT_TRUE(e->GetErrorMessage(szMessage, sizeof(szMessage))); // truncated, terminated
        EXPECT_EQ(7u, std::strlen(szMessage));
        e->Delete();
    }
    EXPECT_EQ(CFileException::fileNotFound, CFileException::OsErrorToException(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(CFileException::accessDenied, CFileException::OsErrorToException(ERROR_ACCESS_DENIED));
    // An OS error with no specific cause maps to genericException.
    EXPECT_EQ(CFileException::genericException, CFileException::OsErrorToException(123456));
}
