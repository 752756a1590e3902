// CExtResourceManager: typed loading of strings, menus, accelerator tables
// and bitmaps, and the checks that keep malformed resource bytes away from
// the system functions that would read past them.
#include "resources/ResourceManager.h"
#include "theme/Bitmap.h"
#include <cstring>
#include <vector>

namespace
{
WORD stat_ReadWord(const BYTE* p)
{
    WORD w;
    std::memcpy(&w, p, sizeof(w));
    return w;
}

// Position just past a zero-terminated UTF-16 text starting at nPos, or 0
// when the text runs past the end.
size_t stat_SkipText(const BYTE* pData, size_t nSize, size_t nPos)
{
    for (; nPos + 2 <= nSize; nPos += 2)
        if (stat_ReadWord(pData + nPos) == 0)
            return nPos + 2;
    return 0;
}

size_t stat_Align(size_t nPos, size_t nAlign)
{
    return (nPos + nAlign - 1) & ~(nAlign - 1);
}

// Menus nest; anything deeper than this is not a menu anyone made.
const size_t g_nMaxMenuDepth = 64;

// An item marked as the last of its level closes that level, and with it the
// parents whose pop-up item was their own last one. vecOpen holds, for each
// open pop-up, whether it was its parent's last item. True when the whole menu
// has ended.
bool stat_CloseMenuLevel(std::vector<bool>& vecOpen)
{
    for (;;)
    {
        if (vecOpen.empty())
            return true;
        const bool bParentEnds = vecOpen.back();
        vecOpen.pop_back();
        if (!bParentEnds)
            return false;
    }
}

// Classic menu items: flags word, command word (not for pop-ups), text; a
// pop-up's items follow it; MF_END closes a level.
bool stat_IsClassicMenuValid(const BYTE* pData, size_t nSize, size_t nPos)
{
    std::vector<bool> vecOpen; // for each open sub-level: its pop-up item also ended its parent
    for (;;)
    {
        if (nPos + 2 > nSize)
            return false;
        const WORD wFlags = stat_ReadWord(pData + nPos);
        nPos += 2;
        const bool bPopup = (wFlags & MF_POPUP) != 0;
        if (!bPopup)
        {
            if (nPos + 2 > nSize)
                return false;
            nPos += 2;
        }
        nPos = stat_SkipText(pData, nSize, nPos);
        if (nPos == 0)
            return false;
        if (bPopup)
        {
            if (vecOpen.size() >= g_nMaxMenuDepth)
                return false;
            vecOpen.push_back((wFlags & MF_END) != 0);
            continue;
        }
        if ((wFlags & MF_END) == 0)
            continue;
        if (stat_CloseMenuLevel(vecOpen))
            return true;
    }
}

// Extended menu items: type, state and command (DWORDs), a flags word, the
// text (word aligned), then on a DWORD boundary the help id of a pop-up and
// its items.
bool stat_IsExtendedMenuValid(const BYTE* pData, size_t nSize, size_t nPos)
{
    std::vector<bool> vecOpen;
    for (;;)
    {
        nPos = stat_Align(nPos, 4);
        if (nPos + 14 > nSize)
            return false;
        const WORD wResInfo = stat_ReadWord(pData + nPos + 12);
        nPos = stat_SkipText(pData, nSize, stat_Align(nPos + 14, 2));
        if (nPos == 0)
            return false;
        nPos = stat_Align(nPos, 4);
        const bool bPopup = (wResInfo & 0x01) != 0;
        if (bPopup)
        {
            if (nPos + 4 > nSize || vecOpen.size() >= g_nMaxMenuDepth)
                return false;
            nPos += 4;
            vecOpen.push_back((wResInfo & MF_END) != 0);
            continue;
        }
        if ((wResInfo & MF_END) == 0)
            continue;
        if (stat_CloseMenuLevel(vecOpen))
            return true;
    }
}
} // namespace

// ---------------------------------------------------------------------------
// Parsing helpers
// ---------------------------------------------------------------------------

bool CExtResourceManager::stat_ExtractStringFromBlock(const BYTE* pBlock, size_t nSize, UINT nIndex,
                                                      CString& strOut)
{
    strOut.Empty();
    if (pBlock == NULL || nIndex > 15)
        return false;
    size_t nPos = 0;
    for (UINT i = 0;; i++)
    {
        if (nPos + 2 > nSize)
            return false;
        const size_t nLength = stat_ReadWord(pBlock + nPos);
        nPos += 2;
        if (nPos + nLength * 2 > nSize)
            return false;
        if (i == nIndex)
        {
            if (nLength == 0)
                return true;
            std::vector<WCHAR> vecText(nLength);
            std::memcpy(vecText.data(), pBlock + nPos, nLength * 2);
            // A character the code page cannot hold becomes "?", never a
            // look-alike of another script (Greek mu as the micro sign).
            // UTF-8 holds every character and takes no such flag.
            const DWORD dwFlags = ::GetACP() == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
            const int nChars =
                ::WideCharToMultiByte(CP_ACP, dwFlags, vecText.data(), (int)nLength, NULL, 0, NULL, NULL);
            if (nChars <= 0)
                return false;
            LPSTR pBuffer = strOut.GetBufferSetLength(nChars);
            ::WideCharToMultiByte(CP_ACP, dwFlags, vecText.data(), (int)nLength, pBuffer, nChars, NULL, NULL);
            strOut.ReleaseBuffer(nChars);
            return true;
        }
        nPos += nLength * 2;
    }
}

bool CExtResourceManager::stat_IsMenuTemplateValid(const BYTE* pData, size_t nSize)
{
    if (pData == NULL || nSize < 4)
        return false;
    const WORD wVersion = stat_ReadWord(pData);
    const size_t nItems = 4 + (size_t)stat_ReadWord(pData + 2);
    if (wVersion == 0)
        return stat_IsClassicMenuValid(pData, nSize, nItems);
    if (wVersion == 1)
        return nSize >= 8 && stat_IsExtendedMenuValid(pData, nSize, nItems);
    return false;
}

HACCEL CExtResourceManager::stat_CreateAccelerators(const BYTE* pData, size_t nSize)
{
    // Resource entries are 8 bytes (flags word, key, command, padding); the
    // flag 0x80 marks the last one. ACCEL keeps the flags in a byte.
    if (pData == NULL)
        return NULL;
    std::vector<ACCEL> vecAccel;
    for (size_t nPos = 0; nPos + 8 <= nSize; nPos += 8)
    {
        const WORD wFlags = stat_ReadWord(pData + nPos);
        ACCEL accel;
        accel.fVirt = (BYTE)(wFlags & 0x7F);
        accel.key = stat_ReadWord(pData + nPos + 2);
        accel.cmd = stat_ReadWord(pData + nPos + 4);
        vecAccel.push_back(accel);
        if ((wFlags & 0x80) != 0)
            break;
    }
    if (vecAccel.empty())
        return NULL;
    return ::CreateAcceleratorTableA(vecAccel.data(), (int)vecAccel.size());
}

// ---------------------------------------------------------------------------
// Strings
// ---------------------------------------------------------------------------

bool CExtResourceManager::LoadStringTwoLanguages(CString& strOut, UINT nID, WORD nLangID1, WORD nLangID2,
                                                 WORD* pOutLangID, HINSTANCE* pOutModule)
{
    strOut.Empty();
    if (pOutLangID != NULL)
        *pOutLangID = GetFallbackLangID();
    if (nID > 0xFFFF)
        return false;
    // Sixteen strings to a block: block id / 16 + 1 holds entry id mod 16.
    CExtResourceMemoryBuffer buffer;
    if (!LoadToBufferTwoLanguages(buffer, (LPCTSTR)RT_STRING, MAKEINTRESOURCEA(nID / 16 + 1), nLangID1, nLangID2,
                                  pOutLangID, pOutModule))
        return false;
    return stat_ExtractStringFromBlock(buffer.GetBuffer(), buffer.GetSize(), nID % 16, strOut);
}

bool CExtResourceManager::LoadStringImpl(CString& strOut, UINT nID, WORD* pOutLangID, HINSTANCE* pOutModule)
{
    if (IsCustomLanguage())
        return LoadStringTwoLanguages(strOut, nID, GetLangID(), GetFallbackLangID(), pOutLangID, pOutModule);
    strOut.Empty();
    if (nID > 0xFFFF)
    {
        if (pOutLangID != NULL)
            *pOutLangID = GetFallbackLangID();
        return false;
    }
    HRSRC hBlock = NULL;
    HINSTANCE hModule =
        FindResource((LPCTSTR)RT_STRING, MAKEINTRESOURCEA(nID / 16 + 1), pOutLangID, &hBlock);
    if (hModule == NULL)
        return false;
    if (pOutModule != NULL)
        *pOutModule = hModule;
    // The block the platform chose, read the way LoadString reads it but
    // within the block's bytes; an empty text counts as not found here.
    CExtResourceMemoryBuffer buffer;
    if (!buffer.LoadFrom(hModule, hBlock) ||
        !stat_ExtractStringFromBlock(buffer.GetBuffer(), buffer.GetSize(), nID % 16, strOut))
        return false;
    return !strOut.IsEmpty();
}

bool CExtResourceManager::LoadString(CString& strOut, UINT nID, WORD* pOutLangID, HINSTANCE* pOutModule)
{
    return LoadStringImpl(strOut, nID, pOutLangID, pOutModule);
}

bool CExtResourceManager::LoadString(std::string& strOut, UINT nID, WORD* pOutLangID, HINSTANCE* pOutModule)
{
    CString str;
    const bool bLoaded = LoadStringImpl(str, nID, pOutLangID, pOutModule);
    strOut.assign(str.GetString(), (size_t)str.GetLength());
    return bLoaded;
}

// ---------------------------------------------------------------------------
// Menus
// ---------------------------------------------------------------------------

namespace
{
bool stat_MenuFromBuffer(CMenu* pMenu, const CExtResourceManager::CExtResourceMemoryBuffer& buffer)
{
    if (!CExtResourceManager::stat_IsMenuTemplateValid(buffer.GetBuffer(), buffer.GetSize()))
        return false;
    return pMenu->LoadMenuIndirect(buffer.GetBuffer()) != FALSE;
}
} // namespace

bool CExtResourceManager::LoadMenuTwoLanguages(CMenu* pMenu, LPCTSTR lpszName, WORD nLangID1, WORD nLangID2,
                                               WORD* pOutLangID, HINSTANCE* pOutModule)
{
    if (pOutLangID != NULL)
        *pOutLangID = GetFallbackLangID();
    if (pMenu == NULL || pMenu->GetSafeHmenu() != NULL)
        return false;
    CExtResourceMemoryBuffer buffer;
    return LoadToBufferTwoLanguages(buffer, (LPCTSTR)RT_MENU, lpszName, nLangID1, nLangID2, pOutLangID,
                                    pOutModule) &&
           stat_MenuFromBuffer(pMenu, buffer);
}

bool CExtResourceManager::LoadMenu(CMenu* pMenu, UINT nID, WORD* pOutLangID, HINSTANCE* pOutModule)
{
    return LoadMenu(pMenu, MAKEINTRESOURCEA(nID), pOutLangID, pOutModule);
}

bool CExtResourceManager::LoadMenu(CMenu* pMenu, LPCTSTR lpszName, WORD* pOutLangID, HINSTANCE* pOutModule)
{
    if (IsCustomLanguage())
        return LoadMenuTwoLanguages(pMenu, lpszName, GetLangID(), GetFallbackLangID(), pOutLangID, pOutModule);
    if (pOutLangID != NULL)
        *pOutLangID = GetFallbackLangID();
    if (pMenu == NULL || pMenu->GetSafeHmenu() != NULL)
        return false;
    // The same resource LoadMenu would take, read from a checked copy.
    HRSRC hResource = NULL;
    HINSTANCE hModule = FindResource((LPCTSTR)RT_MENU, lpszName, pOutLangID, &hResource);
    CExtResourceMemoryBuffer buffer;
    if (hModule == NULL || !buffer.LoadFrom(hModule, hResource) || !stat_MenuFromBuffer(pMenu, buffer))
        return false;
    if (pOutModule != NULL)
        *pOutModule = hModule;
    return true;
}

// ---------------------------------------------------------------------------
// Accelerator tables
// ---------------------------------------------------------------------------

HACCEL CExtResourceManager::LoadAcceleratorsTwoLanguages(LPCTSTR lpszName, WORD nLangID1, WORD nLangID2,
                                                         WORD* pOutLangID, HINSTANCE* pOutModule)
{
    CExtResourceMemoryBuffer buffer;
    if (!LoadToBufferTwoLanguages(buffer, (LPCTSTR)RT_ACCELERATOR, lpszName, nLangID1, nLangID2, pOutLangID,
                                  pOutModule))
        return NULL;
    return stat_CreateAccelerators(buffer.GetBuffer(), buffer.GetSize());
}

HACCEL CExtResourceManager::LoadAccelerators(LPCTSTR lpszName, WORD* pOutLangID, HINSTANCE* pOutModule)
{
    if (IsCustomLanguage())
        return LoadAcceleratorsTwoLanguages(lpszName, GetLangID(), GetFallbackLangID(), pOutLangID, pOutModule);
    HINSTANCE hModule = FindResource((LPCTSTR)RT_ACCELERATOR, lpszName, pOutLangID);
    if (hModule == NULL)
        return NULL;
    HACCEL hAccel = ::LoadAcceleratorsA(hModule, lpszName);
    if (hAccel != NULL && pOutModule != NULL)
        *pOutModule = hModule;
    return hAccel;
}

HACCEL CExtResourceManager::LoadAccelerators(UINT nID, WORD* pOutLangID, HINSTANCE* pOutModule)
{
    return LoadAccelerators(MAKEINTRESOURCEA(nID), pOutLangID, pOutModule);
}

// ---------------------------------------------------------------------------
// Bitmaps
// ---------------------------------------------------------------------------

bool CExtResourceManager::LoadBitmapTwoLanguages(CExtBitmap& bmp, LPCTSTR lpszName, WORD nLangID1, WORD nLangID2,
                                                 WORD* pOutLangID, HINSTANCE* pOutModule)
{
    bmp.Empty();
    CExtResourceMemoryBuffer buffer;
    if (!LoadToBufferTwoLanguages(buffer, (LPCTSTR)RT_BITMAP, lpszName, nLangID1, nLangID2, pOutLangID, pOutModule) ||
        buffer.IsEmpty())
        return false;
    // A bitmap resource is a BMP file without its 14-byte file header; an
    // offset of 0 in the header makes the reader find the pixels after the
    // colour table or masks.
    std::vector<BYTE> vecFile(14 + buffer.GetSize(), 0);
    vecFile[0] = 'B';
    vecFile[1] = 'M';
    const DWORD dwFileSize = (DWORD)vecFile.size();
    std::memcpy(&vecFile[2], &dwFileSize, 4);
    std::memcpy(&vecFile[14], buffer.GetBuffer(), buffer.GetSize());
    return bmp.LoadFromBmpData(vecFile.data(), (UINT)vecFile.size());
}

bool CExtResourceManager::LoadBitmap(CExtBitmap& bmp, LPCTSTR lpszName, WORD* pOutLangID, HINSTANCE* pOutModule)
{
    if (IsCustomLanguage())
        return LoadBitmapTwoLanguages(bmp, lpszName, GetLangID(), GetFallbackLangID(), pOutLangID, pOutModule);
    bmp.Empty();
    HINSTANCE hModule = FindResource((LPCTSTR)RT_BITMAP, lpszName, pOutLangID);
    if (hModule == NULL || !bmp.LoadFromResource(hModule, lpszName))
        return false;
    if (pOutModule != NULL)
        *pOutModule = hModule;
    return true;
}

bool CExtResourceManager::LoadBitmap(CExtBitmap& bmp, UINT nID, WORD* pOutLangID, HINSTANCE* pOutModule)
{
    return LoadBitmap(bmp, MAKEINTRESOURCEA(nID), pOutLangID, pOutModule);
}
