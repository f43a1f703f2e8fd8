// The global heap of the sim: a base::BlockTable with fault injection and accounting.
// Blocks not asked for with GMEM_ZEROINIT are filled with BlockTable::fill_byte, so that
// code that counts on zeroed memory without asking for it shows in tests.
#include "base/block_table.h"
#include "platform/api/heap.h"
#include "platform/sim/sim.h"

namespace {

base::BlockTable& heap()
{
    static base::BlockTable table;
    return table;
}

struct Registration {
    Registration()
    {
        sim::add_reset_hook([] { heap().clear(); });
        sim::add_accounting_hook([](sim::Accounting& a) { a.heap_blocks += static_cast<int>(heap().live_blocks()); });
    }
};
const Registration s_registration;

} // namespace

namespace win16 {

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes)
{
    if (sim::should_fail(sim::Resource::heap))
        return 0;
    return heap().allocate(bytes, (flags & GMEM_ZEROINIT) ? base::BlockTable::Fill::zero : base::BlockTable::Fill::garbage);
}

void* GlobalLock(HGLOBAL block) { return heap().lock(block); }
BOOL GlobalUnlock(HGLOBAL block) { return heap().unlock(block) ? TRUE : FALSE; }
HGLOBAL GlobalFree(HGLOBAL block) { return heap().free(block) ? 0 : block; }
DWORD GlobalSize(HGLOBAL block) { return heap().size(block); }

} // namespace win16
