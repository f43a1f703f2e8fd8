// The run-time item properties: MenuItems, MenuIndex, CurrentMenu and the fields of the
// current entry, read and set through VBM_GETPROPERTY and VBM_SETPROPERTY.
#include <cstddef>
#include <cstring>

#include "control/tarvik.h"
#include "control/menu/menu_list.h"

namespace tarvik {
namespace {

// How a property of the current entry reaches its field.
enum class FieldKind {
    text, // zero-terminated text of at most size - 1 characters
    flag, // int16 stored as 0 or 1, read as set when non-zero
    level, // int16 stored as given
};

struct EntryProperty {
    std::uint16_t index;
    FieldKind kind;
    std::size_t offset; // of the field in MenuItem
    std::size_t size; // of the field in bytes
    std::int16_t reads_set; // flags: what a set flag reads back as
};

constexpr EntryProperty ENTRY_PROPERTIES[] = {
    { PROP_CURRENTMENU, FieldKind::text, offsetof(MenuItem, name), MENU_NAME_SIZE, 0 }, // read only here
    { PROP_MENUCAPTION, FieldKind::text, offsetof(MenuItem, caption), MENU_CAPTION_SIZE, 0 },
    { PROP_MENUNAME, FieldKind::text, offsetof(MenuItem, name), MENU_NAME_SIZE, 0 },
    { PROP_MENUENABLED, FieldKind::flag, offsetof(MenuItem, enabled), 2, -1 },
    { PROP_MENUVISIBLE, FieldKind::flag, offsetof(MenuItem, visible), 2, -1 },
    { PROP_MENUCHECKED, FieldKind::flag, offsetof(MenuItem, checked), 2, 1 }, // 1, not -1
    { PROP_MENUINDENTION, FieldKind::level, offsetof(MenuItem, indention), 2, 0 },
};

const EntryProperty* entry_property(std::uint16_t index)
{
    for (const EntryProperty& row : ENTRY_PROPERTIES) {
        if (row.index == index)
            return &row;
    }
    return nullptr;
}

char* field_of(MenuItem& entry, const EntryProperty& property)
{
    return reinterpret_cast<char*>(&entry) + property.offset;
}

// The entry at menuIndex when it lies inside the block before its terminating record, so
// that no access leaves the block or touches the terminator; null otherwise.
MenuItem* current_entry(const ControlData& data)
{
    const MenuBlock block = menu_block(data.menuList);
    if (data.menuIndex < 0 || data.menuIndex >= block.capacity)
        return nullptr;
    return &block.items[data.menuIndex];
}

// Characters of the text, counting no further than limit + 1, so that an over-long text is
// recognised without reading it to its end.
std::size_t bounded_length(const char* text, std::size_t limit)
{
    std::size_t length = 0;
    while (length <= limit && text[length] != '\0')
        ++length;
    return length;
}

// A text field's content up to its terminator, or the whole field when it holds none.
struct FieldText {
    char text[MENU_CAPTION_SIZE + 1] {}; // room for the larger of the two text fields
};
static_assert(MENU_CAPTION_SIZE >= MENU_NAME_SIZE);
FieldText field_text(const char* field, std::size_t size)
{
    FieldText copy;
    std::memcpy(copy.text, field, size);
    return copy;
}

std::int16_t int16_value(win16::LPARAM value) { return static_cast<std::int16_t>(win16::LOWORD(static_cast<win16::DWORD>(value))); }
const char* text_value(win16::LPARAM value) { return reinterpret_cast<const char*>(value); }

void write_int16(win16::LPARAM slot, std::int16_t value) { std::memcpy(reinterpret_cast<void*>(slot), &value, sizeof value); }
void write_hsz(win16::LPARAM slot, HSZ value) { std::memcpy(reinterpret_cast<void*>(slot), &value, sizeof value); }
std::int16_t read_int16(const char* field)
{
    std::int16_t value;
    std::memcpy(&value, field, sizeof value);
    return value;
}
void store_int16(char* field, std::int16_t value) { std::memcpy(field, &value, sizeof value); }

} // namespace

win16::LONG TARVIK::GETPROPERTY(std::uint16_t index, win16::LPARAM slot)
{
    if (index == PROP_MENUITEMS) {
        write_int16(slot, count_in_block(menu_block(data.menuList)));
        return 0;
    }
    const EntryProperty* property = entry_property(index);
    if (property == nullptr)
        return NOT_HANDLED;
    MenuItem* entry = current_entry(data);
    if (entry == nullptr)
        return ERR_BAD_MENU_INDEX;
    const char* field = field_of(*entry, *property);
    switch (property->kind) {
    case FieldKind::text: {
        write_hsz(slot, VBCreateHsz(win16::HIWORD(hctl), field_text(field, property->size).text));
        break;
    }
    case FieldKind::flag:
        write_int16(slot, read_int16(field) != 0 ? property->reads_set : 0);
        break;
    case FieldKind::level:
        write_int16(slot, read_int16(field));
        break;
    }
    return 0;
}

namespace {

// MenuItems := n. The list and the record stay as they were when the block cannot be had.
win16::LONG set_item_count(TARVIK& control, std::int16_t n)
{
    if (n < 0 || n > MAX_MENU_ITEMS)
        return ERR_INVALID_PROPERTY_VALUE;
    if (n == 0) {
        control.FREEMENULIST();
        control.dirty = 1;
        return 0;
    }
    win16::HGLOBAL block = resized_menu_list(control.data.menuList, n);
    if (block == 0)
        return 0;
    control.FREEMENULIST();
    control.data.menuList = block;
    control.dirty = 1;
    return 0;
}

// MenuIndex := v, accepted for every entry the list's block holds, blank ones included:
// MenuItems adds blank entries, and a program fills them by selecting one and setting its
// caption, after which it counts. The count still ends at the first empty caption.
win16::LONG select_by_position(TARVIK& control, std::int16_t position)
{
    if (position < 0 || position >= menu_block(control.data.menuList).capacity)
        return ERR_BAD_MENU_INDEX;
    control.data.menuIndex = position;
    control.dirty = 1;
    return 0;
}

// CurrentMenu := name: the first entry of the list whose name equals it, letter case counting.
win16::LONG select_by_name(TARVIK& control, const char* name)
{
    if (name == nullptr)
        return ERR_BAD_MENU_INDEX;
    const MenuBlock block = menu_block(control.data.menuList);
    const std::int16_t count = count_in_block(block);
    for (std::int16_t position = 0; position < count; ++position) {
        if (win16::lstrcmp(field_text(block.items[position].name, MENU_NAME_SIZE).text, name) == 0) {
            control.data.menuIndex = position;
            control.dirty = 1;
            return 0;
        }
    }
    return ERR_BAD_MENU_INDEX;
}

// The current entry's fields change inside the list's block, so no write-back is needed.
win16::LONG set_entry_field(TARVIK& control, const EntryProperty& property, win16::LPARAM value)
{
    MenuItem* entry = current_entry(control.data);
    if (entry == nullptr)
        return ERR_BAD_MENU_INDEX;
    char* field = field_of(*entry, property);
    switch (property.kind) {
    case FieldKind::text: {
        const char* text = text_value(value);
        if (text == nullptr || bounded_length(text, property.size - 1) > property.size - 1)
            return ERR_INVALID_PROPERTY_VALUE;
        win16::lstrcpy(field, text);
        break;
    }
    case FieldKind::flag:
        store_int16(field, int16_value(value) != 0 ? 1 : 0);
        break;
    case FieldKind::level:
        store_int16(field, int16_value(value));
        break;
    }
    return 0;
}

} // namespace

win16::LONG TARVIK::SETPROPERTY(win16::HWND /*hwnd*/, std::uint16_t index, win16::LPARAM value)
{
    switch (index) {
    case PROP_ACTION:
        SHOWMENU();
        return 0;
    case PROP_MENUITEMS:
        return set_item_count(*this, int16_value(value));
    case PROP_MENUINDEX:
        return select_by_position(*this, int16_value(value));
    case PROP_CURRENTMENU:
        return select_by_name(*this, text_value(value));
    default:
        break;
    }
    const EntryProperty* property = entry_property(index);
    if (property == nullptr)
        return NOT_HANDLED;
    return set_entry_field(*this, *property, value);
}

} // namespace tarvik
