// The TARVIK object: one serves every instance of the control. It holds the working copy
// of the instance being served; its operations are the handlers of the control procedure.
#pragma once

#include <cstdint>
#include <cstring>

#include "control/control_data.h"
#include "control/menu/menu_item.h"
#include "control/menu/menu_list.h"
#include "control/messages.h"
#include "control/properties.h"
#include "control/resource_ids.h"
#include "host/api/control_api.h"
#include "platform/api/platform.h"

namespace tarvik {

// Answers of the handlers.
constexpr win16::LONG NOT_HANDLED = -1;
constexpr win16::LONG ERR_BAD_MENU_INDEX = 30002;

constexpr const char* CLASS_TEMP_TARVIK = "CLASS_TEMP_TARVIK";

class TARVIK {
public:
    explicit TARVIK(win16::HINSTANCE instance);
    ~TARVIK();
    TARVIK(const TARVIK&) = delete;
    TARVIK& operator=(const TARVIK&) = delete;

    ControlData data {}; // working copy of the record of the instance named by hctl
    HCTL hctl = 0; // the instance whose record data holds
    std::int16_t dirty = 0; // non-zero: data changed during this message, write it back
    bool loaded = false; // LOADDATA found a record for hctl; without one nothing acts

    // Around every message the control has a row for: the record of the instance being
    // served is loaded at the start and written back at the end when a handler changed it.
    // Without a record for the instance the copy is cleared, so that nothing can act on the
    // values of the instance served before.
    void LOADDATA(HCTL instance)
    {
        hctl = instance;
        const void* record = VBDerefControl(instance);
        loaded = record != nullptr;
        if (loaded)
            std::memcpy(&data, record, sizeof(ControlData));
        else
            data = ControlData {};
        dirty = 0;
    }
    void STOREDATA()
    {
        if (!dirty)
            return;
        dirty = 0;
        void* record = VBDerefControl(hctl);
        if (record != nullptr)
            std::memcpy(record, &data, sizeof(ControlData));
    }
    void FREEMENULIST();

    // Run-time item properties and the Menu property's record (menu/).
    static std::int16_t COUNTITEMS(const MenuItem* list) { return count_items(list); }
    win16::LONG GETPROPERTY(std::uint16_t index, win16::LPARAM slot);
    win16::LONG SETPROPERTY(win16::HWND hwnd, std::uint16_t index, win16::LPARAM value);
    win16::LONG SAVEPROPERTY(std::uint16_t index, HFORMFILE file);
    win16::LONG LOADPROPERTY(std::uint16_t index, HFORMFILE file);
    win16::LONG GETPROPERTYHSZ(std::uint16_t index, win16::LPARAM slot);
    win16::LONG QUERYPROPEDITOR(std::uint16_t index);

    // The run-time pop-up (popup/).
    static win16::HMENU BUILDMENU(const MenuItem* list, std::int16_t& position);
    void SHOWMENU();
    void FIRECLICK(std::uint16_t index);
    static win16::LRESULT POPUPWNDPROC(win16::HWND hwnd, win16::UINT message, win16::WPARAM wparam, win16::LPARAM lparam);

    // The design dialog (designer/). The designer branch of POPUPWNDPROC calls the two
    // DESIGNER* handlers.
    win16::LONG INITPROPPOPUP(std::uint16_t index);
    static win16::LRESULT DESIGNERSHOWWINDOW(win16::HWND hwnd, win16::WPARAM wparam, win16::LPARAM lparam);
    static win16::LRESULT DESIGNEROPEN(win16::HWND hwnd);
    static win16::LRESULT DLGPROC(win16::HWND dialog, win16::UINT message, win16::WPARAM wparam, win16::LPARAM lparam);
    static std::int16_t VALIDATEMENU(win16::HWND dialog, const MenuItem* list);

    // List lines (designer/).
    static std::int16_t LINELEVEL(const char* text);
    static const char* LINEFIELD(const char* text, char separator, std::int16_t n);
    static void FILLLIST(win16::HWND dialog, const MenuItem* list);
    static void LOADFIELDS(win16::HWND dialog);
    static win16::HGLOBAL BUILDLIST(win16::HWND dialog);

    // Editor commands (designer/).
    static void COMMITFIELDS(win16::HWND dialog);
    static std::int16_t CANADVANCE(win16::HWND dialog);
    static void NEXTLINE(win16::HWND dialog);
    static void INSERTLINE(win16::HWND dialog);
    static void DELETELINE(win16::HWND dialog);
    static void OUTDENTLINE(win16::HWND dialog);
    static void INDENTLINE(win16::HWND dialog);
    static void MOVELINE(win16::HWND dialog, std::int16_t up);

    // Arrow buttons (designer/).
    static void DRAWARROWBUTTON(const win16::DRAWITEMSTRUCT* item);

private:
    win16::HINSTANCE m_instance; // the library's instance handle, kept for the class
};

// Library state (control/library.cpp).
win16::HINSTANCE library_instance();
TARVIK* library_object();

} // namespace tarvik

// Exported entry points, by name with C linkage. The two static procedures are exported
// as TARVIK_POPUPWNDPROC and TARVIK_DLGPROC.
#include "control/export.h"
TARVIK_EXPORT int LIBMAIN(win16::HINSTANCE instance, std::uint16_t data_segment, std::uint16_t heap_size, const char* command_line);
TARVIK_EXPORT win16::BOOL VBINITCC(std::uint16_t version, win16::BOOL runtime);
TARVIK_EXPORT void VBTERMCC();
TARVIK_EXPORT const MODELINFO* VBGETMODELINFO(std::uint16_t version);
TARVIK_EXPORT win16::LONG TARVIKCTLPROC(HCTL hctl, win16::HWND hwnd, std::uint16_t msg, std::uint16_t wparam, win16::LPARAM lparam);
TARVIK_EXPORT win16::LRESULT TARVIK_POPUPWNDPROC(win16::HWND hwnd, win16::UINT message, win16::WPARAM wparam, win16::LPARAM lparam);
TARVIK_EXPORT win16::LRESULT TARVIK_DLGPROC(win16::HWND dialog, win16::UINT message, win16::WPARAM wparam, win16::LPARAM lparam);
