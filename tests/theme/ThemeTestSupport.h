// Helpers of the theme tests: system colours and screen depth set for the
// length of a scope, and a paint manager synchronised with them.
#pragma once
#include "theme/Theme.h"
#include <initializer_list>
#include <utility>
#include <vector>

// Sets system colours (SetSysColors) and puts the old ones back when it ends.
class CSysColorsScope
{
public:
    CSysColorsScope(std::initializer_list<std::pair<int, COLORREF>> colors)
    {
        for (const auto& c : colors)
        {
            m_indices.push_back(c.first);
            m_old.push_back(::GetSysColor(c.first));
            m_new.push_back(c.second);
        }
        ::SetSysColors((int)m_indices.size(), m_indices.data(), m_new.data());
    }
    ~CSysColorsScope() { ::SetSysColors((int)m_indices.size(), m_indices.data(), m_old.data()); }
    CSysColorsScope(const CSysColorsScope&) = delete;
    CSysColorsScope& operator=(const CSysColorsScope&) = delete;

private:
    std::vector<int> m_indices;
    std::vector<COLORREF> m_old, m_new;
};

// Hands the holder a screen depth for the length of a scope.
class CDepthScope
{
public:
    explicit CDepthScope(int nBitsPerPixel) { g_PaintManagerHolder.OverrideBitsPerPixel(nBitsPerPixel); }
    ~CDepthScope() { g_PaintManagerHolder.OverrideBitsPerPixel(0); }
    CDepthScope(const CDepthScope&) = delete;
    CDepthScope& operator=(const CDepthScope&) = delete;
};

// Sets the holder's DPI for the length of a scope.
class CDpiScope
{
public:
    explicit CDpiScope(int nDpi) { g_PaintManagerHolder.OverrideDpi(nDpi, nDpi); }
    ~CDpiScope() { g_PaintManagerHolder.OverrideDpi(0, 0); }
    CDpiScope(const CDpiScope&) = delete;
    CDpiScope& operator=(const CDpiScope&) = delete;
};

// What an installation does to a paint manager, without making it current.
inline void SynchronizePaintManager(CExtPaintManager& pm)
{
    pm.SyncSysColors();
    pm.InitTranslatedColors();
    pm.InitHelperBrushes();
}
