// The global heap: blocks named by 32-bit validated handles, from the backend-neutral
// handle table (the system's own global heap answers pointers, which the API never hands
// out). Blocks not asked for zeroed are filled with a marker, as on the sim.
#include "base/block_table.h"
#include "platform/win32/win32.h"

namespace {

base::BlockTable& heap()
{
    static base::BlockTable table;
    return table;
}

} // namespace

namespace win16 {

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes)
{
    return heap().allocate(bytes, (flags & GMEM_ZEROINIT) ? base::BlockTable::Fill::zero : base::BlockTable::Fill::garbage);
}

void* GlobalLock(HGLOBAL block) { return heap().lock(block); }
BOOL GlobalUnlock(HGLOBAL block) { return heap().unlock(block) ? TRUE : FALSE; }
HGLOBAL GlobalFree(HGLOBAL block) { return heap().free(block) ? 0 : block; }
DWORD GlobalSize(HGLOBAL block) { return heap().size(block); }

} // namespace win16
