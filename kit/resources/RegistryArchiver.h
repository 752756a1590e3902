// The registry archiver's checksum and its fault hook for tests.
//
// The archiver (CExtRegistry::SaveStream / LoadStream) keeps a byte stream
// under one key K: the stream is cut into lines of 16 bytes, each line a
// REG_BINARY value "data_0x%08lX" (global line index) in the sub-key
// "block_0x%08lX" (line index / 128). K itself holds "data_size" (REG_DWORD,
// stream length), "data_integrity" (REG_SZ, the checksum text below) and four
// informational values: "data_generator", "library_version",
// "data_line_size" (16), "data_block_size" (128) and "data_fmt_rev" (0).
#pragma once
#include "resources/Registry.h"

// Checksum of an archived stream: byte i goes to accumulator i mod 4, and
// each accumulator runs the ELF symbol-table hash over its bytes. Splitting
// the stream into several updates gives the same result.
class CExtIntegrityCheckSum
{
public:
    CExtIntegrityCheckSum();
    virtual ~CExtIntegrityCheckSum() {}

    void Update(const BYTE* pData, size_t nLength);
    // The four accumulators, most significant byte first, as
    // "%02X %02X %02X %02X" each, joined by single blanks (47 characters).
    // Returns strOut.
    CString& Format(CString& strOut) const;

    UINT m_nPos;       // accumulator that takes the next byte, 0 to 3
    DWORD m_arrAcc[4]; // the four running hashes
};

// Test support: when set, called before each registry change that a save
// makes (creating or opening a key for writing, writing a value, renaming,
// deleting a value or key, every step of a key move or copy), numbered from
// 0 in the order they happen within one SaveStream; a false result makes
// that change fail as if the registry had refused it. Null in normal use.
typedef bool (*PFN_REGISTRY_ARCHIVER_FAULT)(UINT nStep);
extern PFN_REGISTRY_ARCHIVER_FAULT g_pfnRegistryArchiverFault;
// Test support: when set, the archiver moves keys by copying and deleting,
// as on a system without a key rename. False in normal use.
extern bool g_bRegistryArchiverMoveByCopy;

// Asks g_pfnRegistryArchiverFault about the next registry change (true when
// none is set). The registry helpers call it before every change they make.
bool ExtRegistryChangeAllowed();
