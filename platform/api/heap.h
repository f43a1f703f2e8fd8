// The global heap: blocks named by 32-bit validated, generation-tagged handles.
//
// A freed or forged handle is detected: GlobalLock answers null and GlobalFree refuses it.
#pragma once

#include "platform/api/types.h"

namespace win16 {

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes); // 0 on failure
void* GlobalLock(HGLOBAL block); // null for an invalid handle
BOOL GlobalUnlock(HGLOBAL block);
HGLOBAL GlobalFree(HGLOBAL block); // 0 on success, the handle itself when refused
DWORD GlobalSize(HGLOBAL block); // 0 for an invalid handle

} // namespace win16
