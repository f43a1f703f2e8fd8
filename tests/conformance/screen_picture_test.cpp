// The screen in pixels on both backends: an open three-level cascade and the design window,
// captured where the user sees them (the platform's screen through its DC, the sim's from
// its painting) and written as PNG files into the capture folder. On the sim the picture is
// compared pixel by pixel with the platform's capture of the same screen (a fresh one from
// the Wine suite, or the recorded one): the share of identical pixels is printed, with a
// difference image beside it, and must be the share recorded below for the picture;
// docs/PAINTING.md names each difference left.
#include <cstdio>
#include <map>

#include "tests/conformance/conformance_fixture.h"
#include "tests/conformance/picture_compare.h"
#include "tests/conformance/platform_record.h"

namespace conformance {
namespace {

constexpr int kTwipsPerPixel = 15;

// The design window's controls: statics have no id of their own.
constexpr int kDesignControls[] = { 101, 102, 1004, 1005, 1006, 1000, 1001, 1002, 1003, 1008, 1007, 1009, 1010, 1, 2 };

// Checked, grayed and tabbed entries on every level, and separators.
const std::vector<Entry> kCascade = {
    { 0, "&File", "mnuFile" },
    { 1, "&New\tCtrl+N", "mnuNew" },
    { 1, "&Open...\tCtrl+O", "mnuOpen" },
    { 1, "&Recent", "mnuRecent" },
    { .indention = 2, .caption = "&1 report.txt", .name = "mnuReport", .checked = 1 },
    { 2, "&2 notes.txt", "mnuNotes" },
    { 2, "-", "mnuRecentBar" },
    { .indention = 2, .caption = "&3 old.txt", .name = "mnuOld", .enabled = 0 },
    { 1, "-", "mnuBar" },
    { 1, "E&xit\tAlt+F4", "mnuExit" },
    { 0, "&Edit", "mnuEdit" },
    { .caption = "&Word wrap", .name = "mnuWrap", .checked = 1 },
    { .caption = "&Grayed", .name = "mnuGrayed", .enabled = 0 },
    { 0, "-", "mnuBar2" },
    { 0, "&Help\tF1", "mnuHelp" },
};

// The pixels of each picture identical with the platform's capture, as last measured. A
// picture with fewer fails, so a painting fault (an underline a row off, an edge a pixel
// thin) cannot pass; one with more fails too, asking for its record to be raised, so that
// the record stays a tight guard. The goal is every compared pixel identical.
struct RecordedShare {
    const char* picture;
    long long identical;
    long long compared;
};
constexpr RecordedShare kRecordedShares[] = {
    { "cascade", 79044, 79044 },
    { "cascade_hover", 79044, 79044 },
    { "design", 125400, 125400 },
    { "design_button_focus", 125400, 125400 },
    { "design_list_focus", 125400, 125400 },
    { "design_long", 125400, 125400 },
    { "design_scrolled", 125400, 125400 },
    { "message_box", 125400, 125400 },
};

const RecordedShare* recorded_share(const std::string& picture)
{
    for (const RecordedShare& share : kRecordedShares) {
        if (picture == share.picture)
            return &share;
    }
    return nullptr;
}

// One look at the screen: the picture and the areas compared in it.
struct Shot {
    std::vector<win16::RECT> areas; // the open menus, or the open dialog; screen pixels
    std::optional<Pixels> picture;
};

class ScreenPictureTest : public ConformanceTest {
protected:
    // Captures the screen as `name`, with the open menus or the open dialog as its areas.
    // With `message_box`, the message box over the dialog is an area too, and its layout kept.
    Look capture(const std::string& name, bool message_box = false)
    {
        return Look { [this, name, message_box] {
            Shot& shot = m_shots[name];
            shot.areas = open_menus();
            m_menus = shot.areas.size();
            // The host's form window, under the menus and the dialog.
            win16::RECT form_rect {};
            if (win16::GetWindowRect(form().hwnd(), &form_rect))
                shot.areas.push_back(form_rect);
            if (win16::HWND dialog = open_dialog()) {
                win16::RECT r {};
                if (win16::GetWindowRect(dialog, &r))
                    shot.areas.push_back(r);
                if (m_controls.empty())
                    m_controls = control_rectangles(dialog);
            }
            if (message_box) {
                if (std::optional<MessageBoxLayout> box = open_message_box()) {
                    shot.areas.push_back(box->window);
                    m_box_layout = box->parts;
                }
            }
            shot.picture = screen_pixels();
        } };
    }

    // Every control's window and client rectangle (in the dialog's client area).
    static std::vector<std::string> control_rectangles(win16::HWND dialog)
    {
        std::vector<std::string> lines;
        win16::POINT origin {};
        win16::ClientToScreen(dialog, &origin);
        for (const int id : kDesignControls) {
            win16::HWND control = win16::GetDlgItem(dialog, id);
            win16::RECT window {};
            win16::RECT client {};
            win16::GetWindowRect(control, &window);
            win16::GetClientRect(control, &client);
            lines.push_back("control " + std::to_string(id) + ": " + std::to_string(window.left - origin.x) + ","
                + std::to_string(window.top - origin.y) + " " + std::to_string(window.right - window.left) + " x "
                + std::to_string(window.bottom - window.top) + ", client " + std::to_string(client.right) + " x "
                + std::to_string(client.bottom));
        }
        return lines;
    }

    // Saves the capture and, where the platform's capture is there, compares the two.
    void save_and_compare(const std::string& name)
    {
        const Shot& shot = m_shots[name];
        ASSERT_TRUE(shot.picture.has_value()) << backend_name() << ": no screen capture " << name;
        ASSERT_FALSE(shot.areas.empty()) << backend_name() << ": nothing open to capture in " << name;
        for (const win16::RECT& r : shot.areas)
            std::printf("%s: %s area %s\n", name.c_str(), backend_name(), describe(r).c_str());
        std::string error;
        const win16::RECT box = bounding_box(shot.areas);
        const Pixels seen = crop(*shot.picture, box);
        const std::string path = save_capture(seen, name, &error);
        ASSERT_FALSE(path.empty()) << error;
        std::printf("%s: %s screen written to %s\n", name.c_str(), backend_name(), path.c_str());
        std::optional<Pixels> platform = platform_capture(name, &error);
        if (!platform) {
            std::printf("%s: not compared: %s\n", name.c_str(), error.c_str());
            // The sim always has the platform's recorded capture to compare with.
            EXPECT_STREQ(backend_name(), "win32") << name << ": " << error;
            return;
        }
        // The platform's capture is cropped to its own box: the same box when the areas agree.
        std::vector<win16::RECT> areas;
        for (const win16::RECT& r : shot.areas)
            areas.push_back({ r.left - box.left, r.top - box.top, r.right - box.left, r.bottom - box.top });
        PictureComparison comparison = compare_pictures(seen, *platform, areas);
        if (!comparison.same_size) {
            // The menus' rectangles have cases of their own; the pictures are compared on their
            // common part, so that the difference image shows where they part.
            ADD_FAILURE() << name << ": the areas differ: sim " << seen.width << " x " << seen.height << ", platform " << platform->width
                          << " x " << platform->height;
            const win16::RECT common { 0, 0, std::min(seen.width, platform->width), std::min(seen.height, platform->height) };
            comparison = compare_pictures(crop(seen, common), crop(*platform, common), areas);
        }
        const std::string difference = save_capture(comparison.difference, name + "_difference", &error);
        EXPECT_FALSE(difference.empty()) << error;
        std::printf("%s: against the platform: %s; difference image %s\n", name.c_str(), comparison.describe().c_str(),
            difference.c_str());
        RecordProperty(name + "_identical_percent", std::to_string(comparison.share()));
        const RecordedShare* recorded = recorded_share(name);
        ASSERT_NE(recorded, nullptr) << name << ": no recorded share; measured " << comparison.identical << " of " << comparison.pixels;
        EXPECT_EQ(comparison.pixels, recorded->compared) << name << ": the compared areas changed size";
        EXPECT_GE(comparison.identical, recorded->identical)
            << name << ": fewer pixels identical with the platform than recorded; see " << difference;
        EXPECT_LE(comparison.identical, recorded->identical)
            << name << ": more pixels identical than recorded: raise the record to " << comparison.identical;
    }

    std::size_t m_menus = 0; // menus open at the last capture
    std::map<std::string, Shot> m_shots;
    std::vector<std::string> m_controls; // the open dialog's control rectangles, at its first capture
    std::vector<std::string> m_box_layout; // the message box's parts, at its capture
};

TEST_F(ScreenPictureTest, OpenCascade)
{
    host::Control control = add_tarvik(kCascade);
    set(control, "MenuX", 40 * kTwipsPerPixel);
    set(control, "MenuY", 40 * kTwipsPerPixel);
    // File is highlighted, its submenu opened with Recent highlighted, Recent's opened.
    show_menu(control, {
                           Key { "Down" },
                           Key { "Right" },
                           Key { "Down" },
                           Key { "Down" },
                           Key { "Right" },
                           capture("cascade"),
                           Dismiss {},
                       });
    EXPECT_EQ(m_menus, 3u);
    save_and_compare("cascade");
}

TEST_F(ScreenPictureTest, HoveredCascade)
{
    host::Control control = add_tarvik(kCascade);
    set(control, "MenuX", 40 * kTwipsPerPixel);
    set(control, "MenuY", 40 * kTwipsPerPixel);
    // The pointer rests on File, then on Recent in the submenu that opened: each submenu
    // opens after a moment, nothing highlighted in it.
    const auto row_y = [](int row) { return 40 + 3 + 17 * row + 8; };
    show_menu(control, {
                           MovePointer { 70, row_y(0) },
                           Wait { 500 },
                           MovePointer { 180, row_y(2) },
                           Wait { 500 },
                           capture("cascade_hover"),
                           Dismiss {},
                       });
    EXPECT_EQ(m_menus, 3u);
    save_and_compare("cascade_hover");
}

class DesignPictureTest : public ScreenPictureTest {
protected:
    void SetUp() override { start(host::Mode::design); }
};

TEST_F(DesignPictureTest, DesignWindow)
{
    // The window opens on line 0 selected, its caption selected in the focused field.
    host::Control control = add_tarvik({ { 0, "&File", "mnuFile" }, { 1, "&Open", "mnuOpen" }, { 1, "&Save", "mnuSave" } });
    // Then the focus on the default button (nine tab stops on) and on the list box (three more).
    std::vector<Step> steps { capture("design") };
    for (int i = 0; i < 9; ++i)
        steps.push_back(Key { "Tab" });
    steps.push_back(capture("design_button_focus"));
    for (int i = 0; i < 3; ++i)
        steps.push_back(Key { "Tab" });
    steps.push_back(capture("design_list_focus"));
    steps.push_back(Key { "Esc" });
    open_designer(control, steps);
    expect_platform_record("design_controls", m_controls);
    for (const char* name : { "design", "design_button_focus", "design_list_focus" })
        save_and_compare(name);
}

TEST_F(DesignPictureTest, LongListScrolledToItsEnd)
{
    // More lines than the list box shows: its scroll bar has a thumb, at the top while line 0
    // is selected, at the bottom once End on the focused list selects the last line.
    std::vector<Entry> entries;
    for (int i = 0; i < 24; ++i)
        entries.push_back({ 0, "Entry &" + std::to_string(i), "mnuEntry" + std::to_string(i) });
    host::Control control = add_tarvik(entries);
    std::vector<Step> steps { capture("design_long") };
    for (int i = 0; i < 12; ++i)
        steps.push_back(Key { "Tab" });
    steps.push_back(Key { "End" });
    steps.push_back(capture("design_scrolled"));
    steps.push_back(Key { "Esc" });
    open_designer(control, steps);
    for (const char* name : { "design_long", "design_scrolled" })
        save_and_compare(name);
}

TEST_F(DesignPictureTest, MessageBoxOverTheDesignWindow)
{
    // OK on an entry without a name: "Tarvik Error" over the design window, which turns inactive.
    host::Control control = add_tarvik({ { 0, "&File", "mnuFile" }, { 1, "&Open", "" } });
    open_designer(control, {
                               ClickControl { "&OK" },
                               capture("message_box", true),
                               AnswerMessageBox { win16::IDOK },
                               ClickControl { "&Cancel" },
                           });
    expect_platform_record("message_box_layout", m_box_layout);
    save_and_compare("message_box");
}

} // namespace
} // namespace conformance
