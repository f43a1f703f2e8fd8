// The host's control API: what a control module calls, and the records and messages the
// host defines. Functions have C linkage and are exported by the host runtime library.
//
// Records keep the published field order; pointer fields are native pointers on this build.
#pragma once

#include <cstdint>

#include "platform/api/types.h"

// Handles the host hands out. HCTL is a validated 32-bit value, never a pointer.
using HCTL = std::uint32_t;
using HSZ = std::uint32_t;
using HLSTR = std::uint32_t;
using HFORMFILE = std::uint16_t;
using ERR = std::uint16_t;

// The control procedure: wParam and msg are 16 bits; lParam is pointer-sized so that a far
// pointer fits; the answer is a 32-bit value (-1 in both halves means not handled).
using PCTLPROC = win16::LONG (*)(HCTL hctl, win16::HWND hwnd, std::uint16_t msg, std::uint16_t wparam, win16::LPARAM lparam);

// Host versions.
constexpr std::uint16_t VB_VERSION = 0x0300;

// Host messages to a control.
constexpr std::uint16_t VBM_GETPROPERTY = 0x1003;
constexpr std::uint16_t VBM_SETPROPERTY = 0x1005;
constexpr std::uint16_t VBM_SAVEPROPERTY = 0x1006;
constexpr std::uint16_t VBM_LOADPROPERTY = 0x1007;
constexpr std::uint16_t VBM_GETPROPERTYHSZ = 0x1008;
constexpr std::uint16_t VBM_INITPROPPOPUP = 0x1009;
// Asked before the property window offers a property's editor button: 0 offers it.
constexpr std::uint16_t VBM_QUERYPROPEDITOR = 0x1024;
constexpr std::uint16_t VBN_COMMAND = 0x2111;

// Host error numbers.
constexpr ERR ERR_INVALID_PROPERTY_VALUE = 380;

// Model flags.
constexpr std::uint32_t MODEL_fInvisAtRun = 0x00000080;

// Property flags: the low byte of PROPINFO::fl is the data type.
constexpr std::uint32_t DT_HSZ = 0x01;
constexpr std::uint32_t DT_SHORT = 0x02;
constexpr std::uint32_t DT_LONG = 0x03;
constexpr std::uint32_t DT_BOOL = 0x04;
constexpr std::uint32_t DT_COLOR = 0x05;
constexpr std::uint32_t DT_ENUM = 0x06;
constexpr std::uint32_t DT_REAL = 0x07;
constexpr std::uint32_t DT_XPOS = 0x08;
constexpr std::uint32_t DT_XSIZE = 0x09;
constexpr std::uint32_t DT_YPOS = 0x0A;
constexpr std::uint32_t DT_YSIZE = 0x0B;
constexpr std::uint32_t DT_YPOSIN = 0x0C;
constexpr std::uint32_t DT_HLSTR = 0x0D;
constexpr std::uint32_t PF_datatype = 0x000000FF;
constexpr std::uint32_t PF_fPropArray = 0x00000100;
constexpr std::uint32_t PF_fSetData = 0x00000200;
constexpr std::uint32_t PF_fSetMsg = 0x00000400;
constexpr std::uint32_t PF_fNoShow = 0x00000800;
constexpr std::uint32_t PF_fNoRuntimeW = 0x00001000;
constexpr std::uint32_t PF_fGetData = 0x00002000;
constexpr std::uint32_t PF_fGetMsg = 0x00004000;
constexpr std::uint32_t PF_fSetCheck = 0x00008000;
constexpr std::uint32_t PF_fSaveData = 0x00010000;
constexpr std::uint32_t PF_fSaveMsg = 0x00020000;
constexpr std::uint32_t PF_fGetHszMsg = 0x00040000;

// Event parameter types.
constexpr std::uint16_t ET_I2 = 1;
constexpr std::uint16_t ET_I4 = 2;
constexpr std::uint16_t ET_R4 = 3;
constexpr std::uint16_t ET_R8 = 4;
constexpr std::uint16_t ET_CY = 5;
constexpr std::uint16_t ET_SD = 6;
constexpr std::uint16_t ET_FS = 7;

struct PROPINFO {
    const char* npszName;
    std::uint32_t fl;
    std::uint8_t offsetData;
    std::uint8_t infoData;
    std::int32_t dataDefault;
    const char* npszEnumList; // strings one after another, ended by an empty string
    std::uint8_t enumMax;
};
using PPROPINFO = const PROPINFO*;

// The standard properties stand in the property list as reserved pointer values.
constexpr std::uintptr_t PPROPINFO_STD_CTLNAME = 0xFFFF;
constexpr std::uintptr_t PPROPINFO_STD_INDEX = 0xFFFE;
constexpr std::uintptr_t PPROPINFO_STD_HWND = 0xFFFD;
constexpr std::uintptr_t PPROPINFO_STD_LEFT = 0xFFFA;
constexpr std::uintptr_t PPROPINFO_STD_TOP = 0xFFF9;
constexpr std::uintptr_t PPROPINFO_STD_WIDTH = 0xFFF8;
constexpr std::uintptr_t PPROPINFO_STD_HEIGHT = 0xFFF7;
constexpr std::uintptr_t PPROPINFO_STD_PARENT = 0xFFEB;
constexpr std::uintptr_t PPROPINFO_STD_TAG = 0xFFE6;
constexpr std::uintptr_t PPROPINFO_STD_LAST = 0xFF00; // values at or above it are standard
inline PPROPINFO standard_property_entry(std::uintptr_t value) { return reinterpret_cast<PPROPINFO>(value); }
inline bool is_standard_property_entry(PPROPINFO entry)
{
    auto value = reinterpret_cast<std::uintptr_t>(entry);
    return value >= PPROPINFO_STD_LAST && value <= 0xFFFF;
}

struct EVENTINFO {
    const char* npszName;
    std::uint16_t cParms;
    std::uint16_t cwParms;
    const std::uint16_t* npParmTypes;
    const char* npszParmProf;
    std::uint32_t fl;
};
using PEVENTINFO = const EVENTINFO*;

struct MODEL {
    std::uint16_t usVersion;
    std::uint32_t fl;
    PCTLPROC pctlproc;
    std::uint16_t fsClassStyle;
    std::uint32_t flWndStyle;
    std::uint16_t cbCtlExtra;
    std::uint16_t idBmpPalette;
    const char* npszDefCtlName;
    const char* npszClassName;
    const char* npszParentClassName;
    const PPROPINFO* npproplist; // ends with a null entry
    const PEVENTINFO* npeventlist; // ends with a null entry
    std::uint8_t nDefProp;
    std::uint8_t nDefEvent;
    std::uint8_t nValueProp;
    std::uint16_t usCtlVersion;
};

struct MODELINFO {
    std::uint16_t usVersion;
    MODEL* const* lplpmodel; // ends with a null entry
};

// Event parameter blocks (VBFireEvent's params): one pointer-sized slot per parameter, in
// reverse order of the event's profile, then one reserved slot. An ET_I2 slot holds a pointer
// to the int16 (the handler's copy; what the program assigns to it is discarded); an ET_SD
// slot holds the HLSTR in its low 32 bits.
using EVENTSLOT = std::uintptr_t;

// Entry points a control module exports by name.
using PFN_LIBMAIN = int (*)(win16::HINSTANCE instance, std::uint16_t data_segment, std::uint16_t heap_size, const char* command_line);
using PFN_VBINITCC = win16::BOOL (*)(std::uint16_t version, win16::BOOL runtime);
using PFN_VBTERMCC = void (*)();
using PFN_VBGETMODELINFO = const MODELINFO* (*)(std::uint16_t version);

extern "C" {

win16::BOOL VBRegisterModel(win16::HINSTANCE instance, MODEL* model);
// The instance's per-instance record (cbCtlExtra bytes), or null for an invalid handle.
void* VBDerefControl(HCTL hctl);
win16::LONG VBDefControlProc(HCTL hctl, win16::HWND hwnd, std::uint16_t msg, std::uint16_t wparam, win16::LPARAM lparam);
ERR VBFireEvent(HCTL hctl, std::uint16_t event, void* params);
HSZ VBCreateHsz(std::uint16_t segment, const char* text);
void VBDestroyHsz(HSZ hsz);
const char* VBDerefHsz(HSZ hsz); // null for an invalid handle
win16::HWND VBGetControlHwnd(HCTL hctl);
ERR VBReadFormFile(HFORMFILE file, void* buffer, std::uint16_t count);
ERR VBWriteFormFile(HFORMFILE file, const void* buffer, std::uint16_t count);
HLSTR VBCreateHlstr(const void* bytes, std::uint16_t length); // 0 when none can be made
void VBDestroyHlstr(HLSTR hlstr);
// The bytes of a basic string and their count; null for an invalid handle.
const char* VBDerefHlstrLen(HLSTR hlstr, std::uint16_t* length);
std::int16_t VBXTwipsToPixels(std::int32_t twips);
std::int16_t VBYTwipsToPixels(std::int32_t twips);
std::int32_t VBXPixelsToTwips(std::int16_t pixels);
std::int32_t VBYPixelsToTwips(std::int16_t pixels);
int VBDialogBoxParam(win16::HINSTANCE instance, const char* template_name, win16::DLGPROC proc, win16::LPARAM param);
void VBDirtyForm(HCTL hctl);
}
