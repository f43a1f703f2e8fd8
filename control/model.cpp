// The model, property and event records of the control class. All of it is constant data
// that the host reads; nothing here changes at run time.
#include "control/model.h"

#include "control/tarvik.h"

namespace tarvik {
namespace {

constexpr const char* ALIGNMENT_ENUM = "0 - Left\0"
                                       "1 - Right\0"
                                       "2 - Centered\0";
constexpr const char* MOUSE_BUTTON_ENUM = "0 - Left Button\0"
                                          "1 - Right Button\0";

// How the host keeps a property: in the record at offsetData, or by asking the control.
constexpr std::uint32_t RUN_DATA = PF_fSetData | PF_fNoShow | PF_fGetData; // in the record, hidden, not saved
constexpr std::uint32_t SHOWN_DATA = PF_fSetData | PF_fGetData | PF_fSaveData; // in the record, shown and saved
constexpr std::uint32_t BY_MESSAGE = PF_fSetMsg | PF_fNoShow | PF_fGetMsg; // answered by the control, hidden

// {name, fl, offsetData, infoData, dataDefault, npszEnumList, enumMax}. Every row keeps
// dataDefault 0; only the two enumerations carry a list and a maximum.
constexpr PROPINFO PROP_MENU_INFO = { "Menu", DT_HLSTR | PF_fSaveMsg | PF_fGetHszMsg, 0, 0, 0, nullptr, 0 };
constexpr PROPINFO PROP_ACTION_INFO = { "Action", DT_SHORT | PF_fSetMsg | PF_fNoShow, 0, 0, 0, nullptr, 0 };
constexpr PROPINFO PROP_MENUX_INFO = { "MenuX", DT_SHORT | RUN_DATA, 4, 0, 0, nullptr, 0 };
constexpr PROPINFO PROP_MENUY_INFO = { "MenuY", DT_SHORT | RUN_DATA, 6, 0, 0, nullptr, 0 };
constexpr PROPINFO PROP_MENUHWND_INFO = { "MenuHWnd", DT_SHORT | RUN_DATA, 8, 0, 0, nullptr, 0 };
constexpr PROPINFO PROP_MENUALIGNMENT_INFO = { "MenuAlignment", DT_ENUM | SHOWN_DATA, 10, 0x30, 0, ALIGNMENT_ENUM, 2 };
constexpr PROPINFO PROP_MOUSEBUTTON_INFO = { "MouseButton", DT_ENUM | SHOWN_DATA, 11, 0, 0, MOUSE_BUTTON_ENUM, 1 };
constexpr PROPINFO PROP_USECLICKREGION_INFO = { "UseClickRegion", DT_BOOL | SHOWN_DATA, 12, 0, 0, nullptr, 0 };
constexpr PROPINFO PROP_CLICKLEFT_INFO = { "ClickLeft", DT_SHORT | SHOWN_DATA, 14, 0, 0, nullptr, 0 };
constexpr PROPINFO PROP_CLICKTOP_INFO = { "ClickTop", DT_SHORT | SHOWN_DATA, 16, 0, 0, nullptr, 0 };
constexpr PROPINFO PROP_CLICKRIGHT_INFO = { "ClickRight", DT_SHORT | SHOWN_DATA, 18, 0, 0, nullptr, 0 };
constexpr PROPINFO PROP_CLICKBOTTOM_INFO = { "ClickBottom", DT_SHORT | SHOWN_DATA, 20, 0, 0, nullptr, 0 };
constexpr PROPINFO PROP_MENUITEMS_INFO = { "MenuItems", DT_SHORT | BY_MESSAGE, 0, 0, 0, nullptr, 0 };
constexpr PROPINFO PROP_MENUINDEX_INFO = { "MenuIndex", DT_SHORT | PF_fSetMsg | PF_fNoShow | PF_fGetData, 22, 0, 0, nullptr, 0 };
constexpr PROPINFO PROP_CURRENTMENU_INFO = { "CurrentMenu", DT_HSZ | BY_MESSAGE, 24, 0, 0, nullptr, 0 };
constexpr PROPINFO PROP_MENUCAPTION_INFO = { "MenuCaption", DT_HSZ | BY_MESSAGE, 0, 0, 0, nullptr, 0 };
constexpr PROPINFO PROP_MENUNAME_INFO = { "MenuName", DT_HSZ | BY_MESSAGE, 0, 0, 0, nullptr, 0 };
constexpr PROPINFO PROP_MENUENABLED_INFO = { "MenuEnabled", DT_BOOL | BY_MESSAGE, 0, 0, 0, nullptr, 0 };
constexpr PROPINFO PROP_MENUVISIBLE_INFO = { "MenuVisible", DT_BOOL | BY_MESSAGE, 0, 0, 0, nullptr, 0 };
constexpr PROPINFO PROP_MENUCHECKED_INFO = { "MenuChecked", DT_BOOL | BY_MESSAGE, 0, 0, 0, nullptr, 0 };
constexpr PROPINFO PROP_MENUINDENTION_INFO = { "MenuIndention", DT_SHORT | BY_MESSAGE, 0, 0, 0, nullptr, 0 };

// The flag words the class's table must have, pinned so that an edit of the names above
// cannot change what the host is told unnoticed.
static_assert(PROP_MENU_INFO.fl == 0x0006000D);
static_assert(PROP_ACTION_INFO.fl == 0x00000C02);
static_assert(PROP_MENUX_INFO.fl == 0x00002A02);
static_assert(PROP_MENUY_INFO.fl == 0x00002A02);
static_assert(PROP_MENUHWND_INFO.fl == 0x00002A02);
static_assert(PROP_MENUALIGNMENT_INFO.fl == 0x00012206);
static_assert(PROP_MOUSEBUTTON_INFO.fl == 0x00012206);
static_assert(PROP_USECLICKREGION_INFO.fl == 0x00012204);
static_assert(PROP_CLICKLEFT_INFO.fl == 0x00012202);
static_assert(PROP_CLICKTOP_INFO.fl == 0x00012202);
static_assert(PROP_CLICKRIGHT_INFO.fl == 0x00012202);
static_assert(PROP_CLICKBOTTOM_INFO.fl == 0x00012202);
static_assert(PROP_MENUITEMS_INFO.fl == 0x00004C02);
static_assert(PROP_MENUINDEX_INFO.fl == 0x00002C02);
static_assert(PROP_CURRENTMENU_INFO.fl == 0x00004C01);
static_assert(PROP_MENUCAPTION_INFO.fl == 0x00004C01);
static_assert(PROP_MENUNAME_INFO.fl == 0x00004C01);
static_assert(PROP_MENUENABLED_INFO.fl == 0x00004C04);
static_assert(PROP_MENUVISIBLE_INFO.fl == 0x00004C04);
static_assert(PROP_MENUCHECKED_INFO.fl == 0x00004C04);
static_assert(PROP_MENUINDENTION_INFO.fl == 0x00004C02);

// Position in this list is the property index the host passes with every property message.
const PPROPINFO PROPERTY_LIST[] = {
    standard_property_entry(PPROPINFO_STD_CTLNAME),
    standard_property_entry(PPROPINFO_STD_HEIGHT),
    standard_property_entry(PPROPINFO_STD_HWND),
    standard_property_entry(PPROPINFO_STD_INDEX),
    standard_property_entry(PPROPINFO_STD_LEFT),
    standard_property_entry(PPROPINFO_STD_PARENT),
    standard_property_entry(PPROPINFO_STD_TAG),
    standard_property_entry(PPROPINFO_STD_TOP),
    standard_property_entry(PPROPINFO_STD_WIDTH),
    &PROP_MENU_INFO,
    &PROP_ACTION_INFO,
    &PROP_MENUX_INFO,
    &PROP_MENUY_INFO,
    &PROP_MENUHWND_INFO,
    &PROP_MENUALIGNMENT_INFO,
    &PROP_MOUSEBUTTON_INFO,
    &PROP_USECLICKREGION_INFO,
    &PROP_CLICKLEFT_INFO,
    &PROP_CLICKTOP_INFO,
    &PROP_CLICKRIGHT_INFO,
    &PROP_CLICKBOTTOM_INFO,
    &PROP_MENUITEMS_INFO,
    &PROP_MENUINDEX_INFO,
    &PROP_CURRENTMENU_INFO,
    &PROP_MENUCAPTION_INFO,
    &PROP_MENUNAME_INFO,
    &PROP_MENUENABLED_INFO,
    &PROP_MENUVISIBLE_INFO,
    &PROP_MENUCHECKED_INFO,
    &PROP_MENUINDENTION_INFO,
    nullptr,
};
static_assert(sizeof(PROPERTY_LIST) / sizeof(PROPERTY_LIST[0]) == 31);

// Click: the entry's position, then its name.
constexpr std::uint16_t CLICK_PARAMETER_TYPES[] = { ET_I2, ET_SD };
constexpr EVENTINFO EVENT_CLICK = {
    "Click",
    2,
    4,
    CLICK_PARAMETER_TYPES,
    "MenuIndex As Integer, MenuCommand As String",
    0,
};
constexpr PEVENTINFO EVENT_LIST[] = { &EVENT_CLICK, nullptr };

// Two strings of the same text: the prefix of new instances' names and the class name.
constexpr char DEFAULT_CONTROL_NAME[] = "Tarvik";
constexpr char CLASS_NAME[] = "Tarvik";

MODEL s_model = {
    .usVersion = VB_VERSION,
    .fl = MODEL_fInvisAtRun,
    .pctlproc = TARVIKCTLPROC,
    .fsClassStyle = 0,
    .flWndStyle = 0,
    .cbCtlExtra = sizeof(ControlData),
    .idBmpPalette = IDB_TOOLBOX_UP,
    .npszDefCtlName = DEFAULT_CONTROL_NAME,
    .npszClassName = CLASS_NAME,
    .npszParentClassName = nullptr,
    .npproplist = PROPERTY_LIST,
    .npeventlist = EVENT_LIST,
    .nDefProp = 0xFF, // no property is the default
    .nDefEvent = 0, // Click
    .nValueProp = 0,
    .usCtlVersion = 0,
};

MODEL* const MODEL_LIST[] = { &s_model, nullptr };

constexpr MODELINFO MODEL_INFO = { VB_VERSION, MODEL_LIST };

} // namespace

MODEL* control_model() { return &s_model; }

} // namespace tarvik

TARVIK_EXPORT const MODELINFO* VBGETMODELINFO(std::uint16_t /*version*/) { return &tarvik::MODEL_INFO; }
