// CExtAccessible: IAccessible over a CExtAccessProvider, owned by one
// window. The dispatch part of the interface is not implemented
// (E_NOTIMPL): clients call the interface directly.
#pragma once
#include "access/AccessProvider.h"

class CExtAccessible : public IAccessible
{
public:
    // Takes the provider (deleted with the object or on Disconnect).
    CExtAccessible(HWND hWnd, CExtAccessProvider* pProvider);
    CExtAccessible(const CExtAccessible&) = delete;
    CExtAccessible& operator=(const CExtAccessible&) = delete;

    // Every later call fails with CO_E_OBJNOTCONNECTED; the provider goes
    // once no call of it is on the stack.
    void Disconnect();
    bool IsConnected() const { return m_pProvider != NULL && !m_bDisconnected; }
    CExtAccessProvider* GetProvider() const { return m_bDisconnected ? NULL : m_pProvider; }
    HWND GetHwnd() const { return m_hWnd; }
    // The object stands for the whole window (OBJID_WINDOW too): its parent
    // is then the client object of the parent window.
    void SetWholeWindow(bool bWhole) { m_bWholeWindow = bWhole; }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // IDispatch
    STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override;
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override;
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;
    // IAccessible
    STDMETHODIMP get_accParent(IDispatch** ppdispParent) override;
    STDMETHODIMP get_accChildCount(long* pcountChildren) override;
    STDMETHODIMP get_accChild(VARIANT varChild, IDispatch** ppdispChild) override;
    STDMETHODIMP get_accName(VARIANT varChild, BSTR* pszName) override;
    STDMETHODIMP get_accValue(VARIANT varChild, BSTR* pszValue) override;
    STDMETHODIMP get_accDescription(VARIANT varChild, BSTR* pszDescription) override;
    STDMETHODIMP get_accRole(VARIANT varChild, VARIANT* pvarRole) override;
    STDMETHODIMP get_accState(VARIANT varChild, VARIANT* pvarState) override;
    STDMETHODIMP get_accHelp(VARIANT varChild, BSTR* pszHelp) override;
    STDMETHODIMP get_accHelpTopic(BSTR* pszHelpFile, VARIANT varChild, long* pidTopic) override;
    STDMETHODIMP get_accKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut) override;
    STDMETHODIMP get_accFocus(VARIANT* pvarChild) override;
    STDMETHODIMP get_accSelection(VARIANT* pvarChildren) override;
    STDMETHODIMP get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) override;
    STDMETHODIMP accSelect(long flagsSelect, VARIANT varChild) override;
    STDMETHODIMP accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) override;
    STDMETHODIMP accNavigate(long navDir, VARIANT varStart, VARIANT* pvarEndUpAt) override;
    STDMETHODIMP accHitTest(long xLeft, long yTop, VARIANT* pvarChild) override;
    STDMETHODIMP accDoDefaultAction(VARIANT varChild) override;
    STDMETHODIMP put_accName(VARIANT varChild, BSTR szName) override;
    STDMETHODIMP put_accValue(VARIANT varChild, BSTR szValue) override;

    // Runs the provider's default action now (from CExtAccess's queue).
    void RunDefaultAction(long nChild);

private:
    virtual ~CExtAccessible();
    // Keeps the object and its provider alive during one call.
    class CCallScope;
    // The child id of varChild, or -1 when it names no child of this object.
    long ChildOf(const VARIANT& varChild);
    HRESULT StringResult(const CString& str, BSTR* pbstr);

    LONG m_nRefs = 1;
    int m_nCallDepth = 0;
    bool m_bDisconnected = false;
    bool m_bWholeWindow = false;
    HWND m_hWnd;
    CExtAccessProvider* m_pProvider;
};
