// A control module of the tests' own, built in several variants (FAKE_VARIANT) to drive the
// host's module loading through its failures: it counts its entry-point calls, which the
// tests read through FAKE_COUNTS.
#include "host/api/control_api.h"

#if !defined(FAKE_VARIANT)
#error FAKE_VARIANT must name the variant
#endif

#define VARIANT_GOOD 1
#define VARIANT_REFUSES 2 // registers its model, then answers 0
#define VARIANT_BAD_MODEL 3 // registers a model whose enumeration is malformed
#define VARIANT_NO_TERM 4 // exports no VBTERMCC
#define VARIANT_REGISTERS_NOTHING 5 // answers 1 without registering

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// [0] LIBMAIN calls, [1] VBINITCC calls, [2] VBTERMCC calls, [3] the last runtime flag,
// [4] the last version passed to VBINITCC.
int s_counts[5] = {};
win16::HINSTANCE s_instance = nullptr;

win16::LONG procedure(HCTL hctl, win16::HWND hwnd, std::uint16_t msg, std::uint16_t wparam, win16::LPARAM lparam)
{
    return VBDefControlProc(hctl, hwnd, msg, wparam, lparam);
}

PROPINFO p_value { "Value", DT_SHORT | PF_fGetData | PF_fSetData | PF_fSaveData, 0, 0, 0, nullptr, 0 };
#if FAKE_VARIANT == VARIANT_BAD_MODEL
PROPINFO p_mode { "Mode", DT_ENUM | PF_fGetData | PF_fSetData, 2, 0, 0, "0 - One\0", 4 };
#else
PROPINFO p_mode { "Mode", DT_ENUM | PF_fGetData | PF_fSetData, 2, 0, 0, "0 - One\0"
                                                                        "1 - Two\0",
    1 };
#endif
const PPROPINFO s_properties[] = { standard_property_entry(PPROPINFO_STD_CTLNAME), &p_value, &p_mode, nullptr };
const PEVENTINFO s_events[] = { nullptr };

MODEL s_model { VB_VERSION, 0, procedure, 0, 0, 4, 8000, "ModuleFake", "ModuleFake", nullptr, s_properties, s_events, 0xFF, 0, 0, 0 };
MODEL* const s_models[] = { &s_model, nullptr };
const MODELINFO s_model_info { VB_VERSION, s_models };

} // namespace

FAKE_EXPORT const int* FAKE_COUNTS() { return s_counts; }

FAKE_EXPORT int LIBMAIN(win16::HINSTANCE instance, std::uint16_t, std::uint16_t, const char*)
{
    ++s_counts[0];
    s_instance = instance;
    return 1;
}

FAKE_EXPORT win16::BOOL VBINITCC(std::uint16_t version, win16::BOOL runtime)
{
    ++s_counts[1];
    s_counts[3] = runtime;
    s_counts[4] = version;
#if FAKE_VARIANT == VARIANT_REGISTERS_NOTHING
    return 1;
#elif FAKE_VARIANT == VARIANT_REFUSES
    VBRegisterModel(s_instance, &s_model);
    return 0;
#else
    return VBRegisterModel(s_instance, &s_model);
#endif
}

#if FAKE_VARIANT != VARIANT_NO_TERM
FAKE_EXPORT void VBTERMCC()
{
    ++s_counts[2];
}
#endif

FAKE_EXPORT const MODELINFO* VBGETMODELINFO(std::uint16_t)
{
    return &s_model_info;
}
