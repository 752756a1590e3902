// CArchive: binary serialization to a CFile in the framework's format
// (little-endian values, length-prefixed strings, objects with class records).
//
// The archive reads and writes straight through to its file, so the file's
// position always follows what has been serialized; the buffer size given to
// the constructor is accepted for compatibility and not needed. Reading past
// the end of the file throws CArchiveException* (endOfFile); malformed object
// or class records throw badIndex, badClass or badSchema.
#pragma once
#include "FrameworkBase.h"
#include "CString.h"
#include "Exceptions.h"
#include "File.h"
#include "Object.h"
#include <map>
#include <vector>

class CArchive
{
public:
    enum Mode
    {
        store = 0,
        load = 1,
        bNoFlushOnDelete = 2,
        bNoByteSwap = 4
    };

    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = NULL);
    // Closes the archive (flushing a storing archive) unless bNoFlushOnDelete
    // was given; errors at this point are swallowed.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    BOOL IsByteSwapping() const { return FALSE; }
    // TRUE when a loading archive has consumed all of its file.
    BOOL IsBufferEmpty() const;
    CFile* GetFile() const { return m_pFile; }

    // Schema of the object being loaded, valid once inside its Serialize;
    // reading it resets it to (UINT)-1.
    UINT GetObjectSchema();
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

    // Raw bytes. Read returns the number of bytes read, fewer at the end of
    // the file, and does not throw for that.
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);
    void Flush();
    void Close();
    // Detaches from the file without flushing or throwing.
    void Abort();

    // Text lines: ReadString reads up to a new line, dropping "\r\n" or
    // "\n" (FALSE at the end of the file with nothing read); WriteString
    // writes the text as is, with no terminator.
    BOOL ReadString(CString& rString);
    LPSTR ReadString(LPSTR lpsz, UINT nMax);
    void WriteString(LPCSTR lpsz);

    // Objects with class records. A NULL pointer is stored as a null tag; an
    // object already stored in this archive is stored as a reference and
    // loads as the same pointer.
    CObject* ReadObject(const CRuntimeClass* pClass);
    void WriteObject(const CObject* pOb);
    // Makes pOb known to the archive so that later references resolve to it.
    void MapObject(const CObject* pOb);

    // Element counts: WORD, or 0xFFFF followed by a DWORD.
    DWORD_PTR ReadCount();
    void WriteCount(DWORD_PTR dwCount);

    // Class records on their own (as objects store them).
    void SerializeClass(const CRuntimeClass* pClassRef);
    CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = NULL, UINT* pSchema = NULL,
                             DWORD* pObTag = NULL);
    void WriteClass(const CRuntimeClass* pClassRef);

    CArchive& operator<<(BYTE by) { return WriteValue(by); }
    CArchive& operator<<(WORD w) { return WriteValue(w); }
    CArchive& operator<<(LONG l) { return WriteValue(l); }
    CArchive& operator<<(DWORD dw) { return WriteValue(dw); }
    CArchive& operator<<(LONGLONG dwdw) { return WriteValue(dwdw); }
    CArchive& operator<<(ULONGLONG dwdw) { return WriteValue(dwdw); }
    CArchive& operator<<(float f) { return WriteValue(f); }
    CArchive& operator<<(double d) { return WriteValue(d); }
    CArchive& operator<<(int i) { return WriteValue((LONG)i); }
    CArchive& operator<<(unsigned u) { return WriteValue((DWORD)u); }
    CArchive& operator<<(short w) { return WriteValue((WORD)w); }
    CArchive& operator<<(char ch) { return WriteValue((BYTE)ch); }
    CArchive& operator<<(signed char ch) { return WriteValue((BYTE)ch); }
    CArchive& operator<<(bool b) { return WriteValue((BYTE)(b ? 1 : 0)); }
    CArchive& operator<<(wchar_t ch) { return WriteValue((WORD)ch); }
    CArchive& operator<<(const CString& str);
    // A C string is stored as a CString (so ar << "text" does not turn into bool).
    CArchive& operator<<(LPCSTR lpsz) { return *this << CString(lpsz); }

    CArchive& operator>>(BYTE& by) { return ReadValue(by); }
    CArchive& operator>>(WORD& w) { return ReadValue(w); }
    CArchive& operator>>(LONG& l) { return ReadValue(l); }
    CArchive& operator>>(DWORD& dw) { return ReadValue(dw); }
    CArchive& operator>>(LONGLONG& dwdw) { return ReadValue(dwdw); }
    CArchive& operator>>(ULONGLONG& dwdw) { return ReadValue(dwdw); }
    CArchive& operator>>(float& f) { return ReadValue(f); }
    CArchive& operator>>(double& d) { return ReadValue(d); }
    CArchive& operator>>(int& i) { return ReadAs<LONG>(i); }
    CArchive& operator>>(unsigned& u) { return ReadAs<DWORD>(u); }
    CArchive& operator>>(short& w) { return ReadAs<WORD>(w); }
    CArchive& operator>>(char& ch) { return ReadAs<BYTE>(ch); }
    CArchive& operator>>(signed char& ch) { return ReadAs<BYTE>(ch); }
    CArchive& operator>>(wchar_t& ch) { return ReadAs<WORD>(ch); }
    CArchive& operator>>(bool& b)
    {
        BYTE by = 0;
        ReadValue(by);
        b = by != 0;
        return *this;
    }
    CArchive& operator>>(CString& str);

    friend CArchive& AFXAPI operator<<(CArchive& ar, const CObject* pOb)
    {
        ar.WriteObject(pOb);
        return ar;
    }
    friend CArchive& AFXAPI operator>>(CArchive& ar, CObject*& pOb)
    {
        pOb = ar.ReadObject(NULL);
        return ar;
    }
    friend CArchive& AFXAPI operator>>(CArchive& ar, const CObject*& pOb)
    {
        pOb = ar.ReadObject(NULL);
        return ar;
    }

    CString m_strFileName; // name used in the exceptions thrown
    void* m_pDocument;     // free for the serializing code

    // Tags of the object and class records.
    enum : DWORD
    {
        wNullTag = 0x0000,
        wNewClassTag = 0xFFFF,
        wClassTag = 0x8000,
        dwBigClassTag = 0x80000000,
        wBigObjectTag = 0x7FFF,
        nMaxMapCount = 0x3FFFFFFE
    };

private:
    template <class T>
    CArchive& WriteValue(T value)
    {
        Write(&value, (UINT)sizeof(T));
        return *this;
    }
    template <class T>
    CArchive& ReadValue(T& value)
    {
        T temp = T();
        if (Read(&temp, (UINT)sizeof(T)) != sizeof(T))
            ThrowArchive(CArchiveException::endOfFile);
        value = temp;
        return *this;
    }
    template <class Stored, class T>
    CArchive& ReadAs(T& value)
    {
        Stored temp = Stored();
        ReadValue(temp);
        value = (T)temp;
        return *this;
    }
    [[noreturn]] void ThrowArchive(int nCause) const;
    void CheckMode(BOOL bLoading) const;
    DWORD_PTR ReadStringLength(bool& bUnicode);

    // What a map index refers to while loading.
    struct LoadEntry
    {
        void* pItem;
        bool bClass;
        UINT nSchema; // schema read with a class record
    };

    CFile* m_pFile;
    UINT m_nMode;
    UINT m_nObjectSchema;
    DWORD m_nMapCount;
    std::map<const void*, DWORD> m_storeMap; // object or class -> index (storing)
    std::vector<LoadEntry> m_loadArray;      // index -> object or class (loading)
};

// Points, sizes and rectangles, as LONG pairs and quadruples.
CArchive& AFXAPI operator<<(CArchive& ar, SIZE size);
CArchive& AFXAPI operator<<(CArchive& ar, POINT point);
CArchive& AFXAPI operator<<(CArchive& ar, const RECT& rect);
CArchive& AFXAPI operator>>(CArchive& ar, SIZE& size);
CArchive& AFXAPI operator>>(CArchive& ar, POINT& point);
CArchive& AFXAPI operator>>(CArchive& ar, RECT& rect);

// Reads a class record and creates an object of that class, provided the class
// derives from pBaseClass and can be created dynamically. NULL otherwise.
CObject* AFXAPI AfxCreateObjectFromArchive(CArchive& ar, const CRuntimeClass* pBaseClass);
