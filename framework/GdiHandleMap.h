// Handle maps of the drawing wrappers (GDI objects, device contexts, menus).
//
// A wrapper that owns its handle (it created or attached it) is "permanent":
// it is entered in the map for as long as it holds the handle, so that
// FromHandle finds that very object again. Any other handle asked for through
// FromHandle gets a "temporary" wrapper made on demand; temporary wrappers
// never destroy their handle and are freed together by AfxDeleteTempObjects
// (the framework runs it at idle time). Internal to the framework.
#pragma once
#include "FrameworkBase.h"
#include "Module.h"
#include <mutex>
#include <unordered_map>

template <class THandle, class TObject>
class CGdiHandleMap
{
public:
    // Makes a temporary wrapper for a handle that has no permanent one.
    typedef TObject* (*PFN_NEW_TEMP)(THandle h);
    // Puts a handle into a temporary wrapper: NULL before the wrapper is
    // deleted (so it does not destroy the handle), the handle again when a
    // reused wrapper had been detached or deleted through in the meantime.
    typedef void (*PFN_SET_TEMP_HANDLE)(TObject* p, THandle h);

    CGdiHandleMap(PFN_NEW_TEMP pfnNew, PFN_SET_TEMP_HANDLE pfnSetHandle) : m_pfnNew(pfnNew), m_pfnSetHandle(pfnSetHandle) {}
    CGdiHandleMap(const CGdiHandleMap&) = delete;
    CGdiHandleMap& operator=(const CGdiHandleMap&) = delete;

    void SetPermanent(THandle h, TObject* p)
    {
        if (h == NULL)
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_permanent[h] = p;
    }

    // Removes the entry only when it still names p (a second wrapper of the
    // same handle may have replaced it).
    void RemoveHandle(THandle h, TObject* p)
    {
        if (h == NULL)
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_permanent.find(h);
        if (it != m_permanent.end() && it->second == p)
            m_permanent.erase(it);
    }

    TObject* LookupPermanent(THandle h)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_permanent.find(h);
        return it != m_permanent.end() ? it->second : NULL;
    }

    TObject* LookupTemporary(THandle h)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_temporary.find(h);
        return it != m_temporary.end() ? it->second : NULL;
    }

    // The permanent wrapper of h, else its temporary one (made on first use).
    TObject* FromHandle(THandle h)
    {
        if (h == NULL)
            return NULL;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            auto it = m_permanent.find(h);
            if (it != m_permanent.end())
                return it->second;
            it = m_temporary.find(h);
            if (it != m_temporary.end())
            {
                m_pfnSetHandle(it->second, h);
                return it->second;
            }
        }
        TObject* p = m_pfnNew(h);
        if (p == NULL)
            return NULL;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_temporary[h] = p;
        return p;
    }

    void DeleteTemp()
    {
        std::unordered_map<THandle, TObject*> temps;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            temps.swap(m_temporary);
        }
        for (auto& entry : temps)
        {
            m_pfnSetHandle(entry.second, NULL);
            delete entry.second;
        }
    }

    size_t GetTemporaryCount()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_temporary.size();
    }

private:
    std::mutex m_mutex;
    std::unordered_map<THandle, TObject*> m_permanent;
    std::unordered_map<THandle, TObject*> m_temporary;
    PFN_NEW_TEMP m_pfnNew;
    PFN_SET_TEMP_HANDLE m_pfnSetHandle;
};
