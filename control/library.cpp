// The library's life in the host: the instance handle, the use count of VBINITCC calls and
// the one TARVIK object that serves every instance.
#include <new>

#include "control/model.h"
#include "control/tarvik.h"

namespace tarvik {
namespace {

win16::HINSTANCE s_instance = nullptr; // set by LIBMAIN
std::int16_t s_use_count = 0; // VBINITCC calls not yet matched by VBTERMCC
win16::HGLOBAL s_object_block = 0; // heap block holding the TARVIK object
TARVIK* s_object = nullptr; // the object in that block, null while there is none

// The object lives in a block of the platform heap, so that a failed allocation shows here
// as it would on the platform.
bool create_object()
{
    win16::HGLOBAL block = win16::GlobalAlloc(win16::GMEM_FIXED, sizeof(TARVIK));
    if (block == 0)
        return false;
    void* memory = win16::GlobalLock(block);
    if (memory == nullptr) {
        win16::GlobalFree(block);
        return false;
    }
    s_object_block = block;
    s_object = new (memory) TARVIK(s_instance);
    return true;
}

void destroy_object()
{
    if (s_object == nullptr)
        return;
    s_object->~TARVIK();
    s_object = nullptr;
    win16::GlobalUnlock(s_object_block);
    win16::GlobalFree(s_object_block);
    s_object_block = 0;
}

} // namespace

win16::HINSTANCE library_instance() { return s_instance; }
TARVIK* library_object() { return s_object; }

} // namespace tarvik

using namespace tarvik;

TARVIK_EXPORT int LIBMAIN(win16::HINSTANCE instance, std::uint16_t /*data_segment*/, std::uint16_t /*heap_size*/, const char* /*command_line*/)
{
    s_instance = instance;
    return 1;
}

// Registers the model on every call and counts every call, whether the host accepts the
// model or not: a host that refuses it balances its call with VBTERMCC, as it does for an
// accepted one. The first call creates the object; a call that cannot create it counts
// nothing, and the VBTERMCC that follows finds the count at 0.
TARVIK_EXPORT win16::BOOL VBINITCC(std::uint16_t /*version*/, win16::BOOL /*runtime*/)
{
    if (s_use_count == 0 && !create_object())
        return win16::FALSE;
    ++s_use_count;
    return VBRegisterModel(s_instance, control_model());
}

TARVIK_EXPORT void VBTERMCC()
{
    if (s_use_count == 0)
        return;
    --s_use_count;
    if (s_use_count == 0)
        destroy_object();
}
