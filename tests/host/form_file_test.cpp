// Saving and loading forms: the text file's format, the side file's blobs, round trips,
// and the run transition (failed and killed saves: form_commit_test.cpp).
#include "tests/host/form_fixture.h"

#include "host/form_text.h"
#include "platform/api/window.h"

namespace host_test {
namespace {

using FormFileTest = FormFileFixture;

// Compares both files byte for byte, so the order of the lines, the padding of the names, the
// quoting and the side file's layout are all part of the format that a change to the writer must
// keep.
TEST_F(FormFileTest, SavesTheTextFormatAndTheSideFile)
{
    host::Control control = add();
    ASSERT_TRUE(host::set_property(control, "Choice", 2).ok());
    ASSERT_TRUE(host::set_property(control, "Left", 120).ok());
    ASSERT_TRUE(host::set_property(control, "Title", text("say \"hi\"")).ok());
    ASSERT_TRUE(host::set_property(control, "Counter", 5).ok()); // not saved: no save flag
    // The blob goes straight into the fake control's own state, looked up by its control handle,
    // and does not pass through set_property. The host meets it only when it asks the control to
    // save.
    fake::states()[control.hctl()].blob = "xyz";
    fake::states()[control.hctl()].has_blob = true;

    host::Status status = m_form->save(path("Form1.frm"));
    ASSERT_TRUE(status.ok()) << status.message;
    // Names are padded to 16 characters before the equals sign at both depths of indent. Short,
    // Flag and Long are written although they are 0, while Tag and Index, which were not set, get
    // no line. The enum value carries its name as a trailing comment, a quote inside a text is
    // doubled, and the blob's line holds only the side file's name and an offset.
    const char* expected = "VERSION 1.00\n"
                           "Begin Form Form1\n"
                           "   Caption         =   \"Form1\"\n"
                           "   ClientHeight    =   3600\n"
                           "   ClientWidth     =   4800\n"
                           "   Begin Fake Fake1\n"
                           "      Height          =   480\n"
                           "      Left            =   120\n"
                           "      Top             =   0\n"
                           "      Width           =   480\n"
                           "      Short           =   0\n"
                           "      Choice          =   2  'Blue\n"
                           "      Flag            =   0\n"
                           "      Long            =   0\n"
                           "      Title           =   \"say \"\"hi\"\"\"\n"
                           "      Blob            =   \"Form1.frx\":0000\n"
                           "   End\n"
                           "End\n";
    EXPECT_EQ(read(path("Form1.frm")), expected);
    // The control writes a count of 3 in two bytes and then xyz, 5 bytes in all. The host puts a
    // four-byte length of 5 before them, so the file is 9 bytes long and starts at the offset 0000
    // that the text names.
    EXPECT_EQ(read(path("Form1.frx")), blob(counted(3, "xyz")));
    EXPECT_EQ(listing(), (std::set<std::string> { "Form1.frm", "Form1.frx" })) << "temporary files left behind";
    EXPECT_FALSE(m_form->changed());
    EXPECT_EQ(m_form->path(), path("Form1.frm"));
}

// The saved form stays open while its file is loaded as a second form of the same host, so values
// and window positions can be compared between two living sets of controls.
TEST_F(FormFileTest, RoundTripKeepsEveryPropertyAndBlob)
{
    host::Control first = add("Popup");
    host::Control second = add("Item", "FakeVisible");
    struct Setting {
        host::Control control;
        const char* name;
        Value value;
    };
    // One table drives both the setting and the later check, so a row added here is tested in both
    // directions. The values lean to the edges: negative numbers, a nine-digit Long and a text
    // with a line break.
    const Setting settings[] = {
        { first, "Short", -300 },
        { first, "Choice", 1 },
        { first, "Flag", -1 },
        { first, "Long", -123456789 },
        { first, "Title", text("a title") },
        { first, "Left", 1440 },
        { first, "Top", 2880 },
        { first, "Width", 100 },
        { first, "Height", 200 },
        { first, "Tag", text("two\nlines") }, // a line break goes to the side file
        { second, "Index", 3 },
        { second, "Short", 7 },
    };
    for (const Setting& s : settings)
        ASSERT_TRUE(host::set_property(s.control, s.name, s.value).ok()) << s.name;
    // The product wraps at 256, and since 7 is odd the 100 bytes are all different, so a lost or
    // shifted byte shows. They include the awkward ones: 0 at index 0, a line feed at index 38
    // (266 - 256) and a carriage return at index 75 (525 - 512). Code that stopped at a zero byte
    // or translated line ends would fail here.
    std::string bytes(100, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    fake::states()[first.hctl()].blob = bytes;
    fake::states()[first.hctl()].has_blob = true;
    ASSERT_TRUE(m_form->save(path("Form1.frm")).ok());

    auto loaded = m_host->load_form(path("Form1.frm"), host::Mode::design);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    host::Form& form = *loaded.value();
    EXPECT_TRUE(form.load_warnings().empty());
    EXPECT_FALSE(form.changed()) << "loading is no edit";
    ASSERT_EQ(form.controls().size(), 2u);
    auto popup = form.control("Popup");
    auto item = form.control("Item");
    ASSERT_TRUE(popup && item);
    EXPECT_EQ(item->class_name(), "FakeVisible");
    for (const Setting& s : settings) {
        SCOPED_TRACE(s.name);
        // Picks the loaded control that stands for the row's original. The comparison below is
        // with the value in the table, not with what the original reports now.
        host::Control copy = s.control == first ? *popup : *item;
        EXPECT_EQ(host::get_property(copy, s.name).value(), s.value);
    }
    // The loaded window is made in its place at once; it must stand where the one moved
    // there property by property stands.
    win16::RECT moved {}, made {};
    ASSERT_TRUE(win16::GetWindowRect(first.hwnd(), &moved));
    ASSERT_TRUE(win16::GetWindowRect(popup->hwnd(), &made));
    EXPECT_EQ(made.right - made.left, moved.right - moved.left);
    EXPECT_EQ(made.bottom - made.top, moved.bottom - moved.top);
    // Window rectangles are in screen coordinates, and the two forms may stand at different places
    // on the screen. Sizes can be compared as they are, but each top left corner must first be
    // made relative to its own form.
    win16::POINT moved_at { moved.left, moved.top }, made_at { made.left, made.top };
    ASSERT_TRUE(win16::ScreenToClient(m_form->hwnd(), &moved_at));
    ASSERT_TRUE(win16::ScreenToClient(form.hwnd(), &made_at));
    EXPECT_EQ(made_at.x, moved_at.x);
    EXPECT_EQ(made_at.y, moved_at.y);
    EXPECT_EQ(fake::states()[popup->hctl()].blob, bytes);
    EXPECT_EQ(fake::states()[item->hctl()].blob, "") << "an empty list saves a count of 0";
    // Choice was not set on this control, so its default must come back from the file as 0.
    EXPECT_EQ(host::get_property(*item, "Choice").value(), Value(0));
}

// A control array made in the designer: its first element is Index 0, which is an element
// like the others and is saved with its Index line, and the last may be 32767; a control
// outside an array has no Index line.
TEST_F(FormFileTest, AControlArrayFromIndexZeroToTheLargestIsSavedAndLoadedBack)
{
    host::Control first = add("Item");
    ASSERT_TRUE(host::set_property(first, "Index", 0).ok());
    // The second element gets its index while it still has a name of its own and takes the shared
    // name last, so the two controls called Item already differ in their index when they first
    // share the name.
    host::Control second = add("Other");
    ASSERT_TRUE(host::set_property(second, "Index", 32767).ok());
    ASSERT_TRUE(host::set_property(second, "CtlName", text("Item")).ok());
    add("Single");
    ASSERT_TRUE(m_form->save(path("Form1.frm")).ok());
    const std::string saved = read(path("Form1.frm"));
    EXPECT_NE(saved.find("      Index           =   0\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("      Index           =   32767\n"), std::string::npos) << saved;
    // Single was added last and so is the last block of the file. Searching for Index from its
    // Begin line to the end therefore looks at that control alone.
    const std::size_t single = saved.find("   Begin Fake Single\n");
    ASSERT_NE(single, std::string::npos) << saved;
    EXPECT_EQ(saved.find("Index", single), std::string::npos) << saved;

    auto loaded = m_host->load_form(path("Form1.frm"), host::Mode::design);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    const auto& controls = loaded.value()->controls();
    ASSERT_EQ(controls.size(), 3u);
    // Loaded controls come in the order of their blocks in the file, which lets the checks below
    // use positions. The name could not tell the first two apart.
    EXPECT_EQ(host::get_property(controls[0], "Index").value(), Value(0));
    EXPECT_EQ(host::get_property(controls[1], "Index").value(), Value(32767));
    EXPECT_FALSE(host::get_property(controls[2], "Index").ok()) << "not in a control array";
    EXPECT_EQ(controls[0].name(), "Item");
    EXPECT_EQ(controls[1].name(), "Item");
}

// The error must name the file it could not write, and the empty listing shows that the save did
// not create the missing folder on its way.
TEST_F(FormFileTest, SaveIntoAMissingDirectoryFailsCleanly)
{
    add();
    host::Status status = m_form->save(path("missing/Form1.frm"));
    EXPECT_EQ(status.number, host::ERR_SAVE);
    EXPECT_NE(status.message.find("missing/Form1.frm"), std::string::npos) << status.message;
    EXPECT_TRUE(listing().empty());
}

TEST_F(FormFileTest, AControlThatCannotSaveStopsTheSave)
{
    host::Control control = add();
    ASSERT_TRUE(m_form->save(path("Form1.frm")).ok());
    std::string old_frm = read(path("Form1.frm"));
    // The fake control fails to save when its blob has this content. A good save was made first,
    // so there is an earlier file on the disk that the failing save must leave as it was.
    fake::states()[control.hctl()].blob = "unsaveable";
    host::Status status = m_form->save(path("Form1.frm"));
    EXPECT_EQ(status.number, host::ERR_SAVE);
    // The message leads from the form to the cause: the control's name, the property and the
    // control's own error number.
    EXPECT_NE(status.message.find("Fake1, property Blob: error 30020"), std::string::npos) << status.message;
    EXPECT_EQ(read(path("Form1.frm")), old_frm);
}

TEST_F(FormFileTest, RunLoadsAFreshCopyAndLeavesTheDesignForm)
{
    host::Control control = add("Popup");
    ASSERT_TRUE(host::set_property(control, "Short", 11).ok());
    fake::states()[control.hctl()].blob = "menu";
    fake::states()[control.hctl()].has_blob = true;
    // The form has not been saved to any file at this point, so the run below must take its copy
    // from the living form, unsaved values and blob included.
    ASSERT_TRUE(m_form->changed());

    auto running = m_host->run(*m_form);
    ASSERT_TRUE(running.ok()) << running.error();
    host::Form& form = *running.value();
    EXPECT_EQ(form.mode(), host::Mode::run);
    EXPECT_FALSE(form.changed());
    auto copy = form.control("Popup");
    ASSERT_TRUE(copy);
    // A different handle means a different instance with its own entry in the fake's states, so
    // the blob found there was carried over and is not the original's.
    EXPECT_NE(copy->hctl(), control.hctl());
    EXPECT_EQ(host::get_property(*copy, "Short").value(), Value(11));
    EXPECT_EQ(fake::states()[copy->hctl()].blob, "menu");
    EXPECT_FALSE(win16::IsWindowVisible(copy->hwnd())) << "invisible at run time";

    ASSERT_TRUE(host::set_property(*copy, "Short", 12).ok());
    EXPECT_EQ(host::get_property(control, "Short").value(), Value(11)) << "the design form is a separate copy";
    EXPECT_TRUE(m_form->changed()) << "running does not save the design form";
    // Only a design form can be run. Asking for a run of the running copy gives an error instead
    // of a copy of a copy.
    EXPECT_EQ(m_host->run(form).error_number(), host::ERR_MODE);

    // Ending the run takes the running form out of the host's list, which leaves the design form
    // alone. The names form and copy must not be used after this call.
    m_host->end_run(form);
    EXPECT_EQ(m_host->forms().size(), 1u);
    EXPECT_TRUE(control.exists());
}

TEST_F(FormFileTest, LoadingForRunDoesNotMarkTheFormChanged)
{
    host::Control control = add();
    ASSERT_TRUE(host::set_property(control, "Choice", 1).ok());
    ASSERT_TRUE(m_form->save(path("Form1.frm")).ok());
    std::string saved = read(path("Form1.frm"));
    auto loaded = m_host->load_form(path("Form1.frm"), host::Mode::run);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    EXPECT_FALSE(loaded.value()->changed());
    host::Control copy = loaded.value()->controls().at(0);
    // Setting a property at run time is the program at work and not an edit, so the form stays
    // unchanged. The same call on a design form does mark it.
    ASSERT_TRUE(host::set_property(copy, "Short", 4).ok());
    EXPECT_FALSE(loaded.value()->changed());
    // The flag still works in run mode: a control that declares its form dirty through this call
    // sets it, although property changes do not.
    VBDirtyForm(copy.hctl());
    EXPECT_TRUE(loaded.value()->changed());
    EXPECT_EQ(read(path("Form1.frm")), saved) << "loading never writes the file";
}

} // namespace
} // namespace host_test

namespace host_test {
namespace {

// A classic form of another designer's making: other controls, a container two deep holding
// a control array of the registered class, a line its class does not know, code after the form.
constexpr const char* foreign_form = "VERSION 2.00\r\n"
                                     "Begin Form Shop \r\n"
                                     "   BackColor       =   &H00C0C0C0&\r\n"
                                     "   Caption         =   \"Caf\xE9\"\r\n"
                                     "   ClientWidth     =   6420\r\n"
                                     "   Icon            =   SHOP.FRX:0000\r\n"
                                     "   Begin CommandButton Buy \r\n"
                                     "      Caption         =   \"&Buy\"\r\n"
                                     "   End\r\n"
                                     "   Begin Frame Frame1 \r\n"
                                     "      Begin PictureBox Picture1 \r\n"
                                     "         Begin Fake Item \r\n"
                                     "            Index           =   2\r\n"
                                     "            Short           =   &H10   ' sixteen\r\n"
                                     "            Colour          =   QBColor(4)\r\n"
                                     "            Blob            =   SHOP.FRX:000C\r\n"
                                     "         End\r\n"
                                     "         Begin Fake Item \r\n"
                                     "            Index           =   0\r\n"
                                     "            Long            =   &H8000000F&\r\n"
                                     "         End\r\n"
                                     "      End\r\n"
                                     "   End\r\n"
                                     "End\r\n"
                                     "Sub Form_Load ()\r\n"
                                     "End Sub\r\n";

// A load reads most numbers without a full parse of the value: each gives the control the
// number a full parse reads.
TEST_F(FormFileTest, NumbersAreReadAsAFullParseReadsThem)
{
    // The list covers numbers of one to ten digits, with and without a sign or leading zeros, both
    // ends of the 32-bit range, and hexadecimal with and without the closing ampersand. Lengths
    // around eight digits appear in several forms. In 10203040 the non-zero digits differ, so a
    // digit put in the wrong place changes the result.
    const char* const values[] = { "0", "7", "-7", "120", "-1", "1234", "0009", "9999", "-999", "10000", "1234567", "12345678", "-12345678", "99999999", "00000001", "-00000000", "123456789", "-123456789", "000000012",
        "0000000012", "2147483647", "-2147483648", "&H10&", "&HFF", "10203040" };
    std::string text = "VERSION 1.00\nBegin Form Form1\n";
    for (std::size_t i = 0; i < std::size(values); ++i)
        text += "   Begin Fake Fake" + std::to_string(i + 1) + "\n      Long            =   " + values[i] + "\n   End\n";
    write(path("Numbers.frm"), text + "End\n");
    auto loaded = m_host->load_form(path("Numbers.frm"), host::Mode::design);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    ASSERT_EQ(loaded.value()->controls().size(), std::size(values));
    for (const host::Control& control : loaded.value()->controls()) {
        // The number in the control's name leads back to its value: Fake3 gives 3 - 1 = 2, and
        // values[2] is -7. The check thus does not depend on the order of the loaded controls.
        const std::size_t at = std::stoul(control.name().substr(4)) - 1;
        // The full parser supplies the expected number, so this checks that the two ways of
        // reading agree. It does not check the parser itself.
        EXPECT_EQ(host::get_property(control, "Long").value(), Value(host::parse_form_value(values[at]).number)) << values[at];
    }
}

TEST_F(FormFileTest, OtherControlsAreKeptAndOnlyRegisteredClassesAreMade)
{
    const std::string icon = "lt\0\0\4\0\0\0ICON"; // another control's blob, in a format of its own
    const std::string frx = std::string(icon.data(), 12) + blob(counted(3, "abc"));
    write(path("SHOP.FRM"), foreign_form);
    write(path("SHOP.FRX"), frx);
    auto loaded = m_host->load_form(path("SHOP.FRM"), host::Mode::design);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    host::Form& form = *loaded.value();
    // The Begin line ends in a space, which must not become part of the name. The caption's byte
    // E9 comes through as it is, with no conversion to another character set.
    EXPECT_EQ(form.name(), "Shop");
    EXPECT_EQ(form.caption(), "Caf\xE9");
    EXPECT_EQ(form.client_width(), 6420);
    // Only the unknown line inside a Fake block is worth a warning. The CommandButton, Frame and
    // PictureBox blocks, whose classes are not registered, are passed over in silence.
    ASSERT_EQ(form.load_warnings().size(), 1u);
    EXPECT_EQ(form.load_warnings()[0], path("SHOP.FRM") + ":15: class Fake has no property \"Colour\"; the line is kept as it stands");
    ASSERT_EQ(form.controls().size(), 2u);
    // The order is that of the file and not of the indices, so the element with Index 2 comes
    // first. Both controls are found although they sit two containers deep.
    host::Control second = form.controls()[0], first = form.controls()[1];
    EXPECT_EQ(host::get_property(second, "Index").value(), Value(2));
    EXPECT_EQ(host::get_property(second, "Short").value(), Value(16));
    // The offset 000C in the reference is hexadecimal, so this blob's length starts at byte 12 of
    // the side file.
    EXPECT_EQ(fake::states()[second.hctl()].blob, "abc");
    EXPECT_EQ(host::get_property(first, "Index").value(), Value(0));
    // 8000000F does not fit a positive 32-bit number. It is read as the same bits with a sign,
    // which is -2147483633.
    EXPECT_EQ(host::get_property(first, "Long").value(), Value(static_cast<std::int32_t>(0x8000000F)));

    // Nothing was changed, so the save must give back every byte: the carriage returns, the spaces
    // after the names, the unknown line, the foreign controls and the code after the form.
    ASSERT_TRUE(form.save(path("SHOP.FRM")).ok());
    EXPECT_EQ(read(path("SHOP.FRM")), foreign_form);
    EXPECT_EQ(read(path("SHOP.FRX")), frx);

    // A change rewrites the value of its line, keeping the line up to the value.
    ASSERT_TRUE(host::set_property(second, "Short", 5).ok());
    ASSERT_TRUE(form.save(path("SHOP.FRM")).ok());
    std::string expected = foreign_form;
    // The trailing comment goes together with the old value, because it may no longer be true of
    // the new one: 16 characters, from the ampersand to the end of the word sixteen, become a
    // single 5.
    expected.replace(expected.find("&H10   ' sixteen"), 16, "5");
    EXPECT_EQ(read(path("SHOP.FRM")), expected);
    EXPECT_EQ(read(path("SHOP.FRX")), frx);
}

// A save right after a load changes no byte (a rewritten line would lose its comment), for
// values of every kind: numbers, an enum, a text, a Tag of two lines (which lives in the side
// file) and a control's blob; a later save rewrites only the value that changed.
TEST_F(FormFileTest, ASaveRightAfterALoadKeepsEveryKindOfValueAsItIsSpelled)
{
    // The spacing around the equals signs differs from what a fresh save writes, and each line has
    // a comment, so a line that was written anew would give itself away.
    const std::string form_text = "VERSION 1.00\n"
                                  "Begin Form Form1\n"
                                  "   Begin Fake Fake1\n"
                                  "      Left=&H78 ' a\n"
                                  "      Choice =  1 ' b\n"
                                  "      Title   =   \"a \"\"b\"\"\"   ' kept\n"
                                  "      Tag     =   \"Form1.frx\":0000 ' c\n"
                                  "      Blob    =   \"Form1.frx\":0008 ' d\n"
                                  "   End\n"
                                  "End\n";
    // The first blob takes 4 bytes of length and 4 of text, 8 in all, which is why the Blob line
    // refers to offset 0008.
    const std::string frx = blob("x\r\ny") + blob(counted(2, "ab"));
    write(path("Form1.frm"), form_text);
    write(path("Form1.frx"), frx);
    auto loaded = m_host->load_form(path("Form1.frm"), host::Mode::design);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    host::Form& form = *loaded.value();
    ASSERT_TRUE(form.load_warnings().empty()) << form.load_warnings()[0];
    host::Control control = form.controls().at(0);
    EXPECT_EQ(host::get_property(control, "Tag").value(), text("x\r\ny"));

    ASSERT_TRUE(form.save(path("Form1.frm")).ok());
    // The file has no lines for Top, Width, Short and others that a new form would get. A save
    // must not add them while they still hold what the load gave them.
    EXPECT_EQ(read(path("Form1.frm")), form_text);
    EXPECT_EQ(read(path("Form1.frx")), frx);

    // An assignment alone does not cause a rewrite. The value equals the one the line already
    // spells, so the Title line keeps its spacing and its comment.
    ASSERT_TRUE(host::set_property(control, "Title", text("a \"b\"")).ok()); // the same value
    ASSERT_TRUE(host::set_property(control, "Choice", 2).ok());
    ASSERT_TRUE(form.save(path("Form1.frm")).ok());
    std::string expected = form_text;
    // The text up to the value stays, with its single space before the equals sign and two after
    // it. From the value on, the line is new, and the old comment gives way to the enum's name.
    expected.replace(expected.find("Choice =  1 ' b"), 15, "Choice =  2  'Blue");
    EXPECT_EQ(read(path("Form1.frm")), expected);
    EXPECT_EQ(read(path("Form1.frx")), frx);
}

// An older form that had no side file gets one named as the designer named it, and its new
// line in the older spelling, with the form's line ends.
TEST_F(FormFileTest, AnOlderFormsFirstBlobGetsAnUnquotedReference)
{
    const std::string text = "VERSION 3.00\r\nBegin Form Shop\r\n   Begin Fake Item\r\n      Index           =   0\r\n   End\r\nEnd\r\n";
    write(path("SHOP.FRM"), text);
    auto loaded = m_host->load_form(path("SHOP.FRM"), host::Mode::design);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    host::Control item = loaded.value()->controls().at(0);
    fake::states()[item.hctl()].blob = "menu";
    ASSERT_TRUE(loaded.value()->save(path("SHOP.FRM")).ok());
    std::string expected = text;
    // The first match is the End of the control, so the new line is expected as the last one in
    // its block. Properties that hold their defaults still get no line.
    expected.insert(expected.find("   End"), "      Blob            =   SHOP.FRX:0000\r\n");
    EXPECT_EQ(read(path("SHOP.FRM")), expected);
    EXPECT_EQ(read(path("SHOP.FRX")), blob(counted(4, "menu")));
    EXPECT_EQ(listing(), (std::set<std::string> { "SHOP.FRM", "SHOP.FRX" }));
    // The form is closed before its file is loaded again, so the values below can come only from
    // the two files just written.
    m_host->close_form(*loaded.value());
    auto again = m_host->load_form(path("SHOP.FRM"), host::Mode::design);
    ASSERT_TRUE(again.ok()) << again.error();
    EXPECT_EQ(host::get_property(again.value()->controls().at(0), "Index").value(), Value(0)) << "Index 0 is an element of an array";
    EXPECT_EQ(fake::states()[again.value()->controls().at(0).hctl()].blob, "menu");
}

// A reference finds its side file without regard to case, as the designer's file system did,
// and never a file of another name; two files that both match are an error.
TEST_F(FormFileTest, SideFileNamesMatchWithoutRegardToCase)
{
    // The label names the row in a failure. Either loaded or warning is set in each row, and the
    // checks below choose their branch by loaded.
    struct Case {
        const char* label;
        std::vector<const char*> files; // beside Main.frm, each holding a blob
        const char* loaded; // whose blob the control gets; null: a warning
        const char* warning;
    };
    // The reference in the form is MAIN.frx. An exact match wins even when another spelling is
    // there too, and two inexact matches are not decided by chance. The names in the third row are
    // one longer and one shorter, to catch a comparison of beginnings only. Two of the rows need a
    // file system that tells case apart, or their two files would be one.
    const Case cases[] = {
        { "another case", { "MAIN.FRX" }, "MAIN.FRX", nullptr },
        { "the reference's own case first", { "MAIN.frx", "main.frx" }, "MAIN.frx", nullptr },
        { "no other name", { "MAIN.frx.bak", "MAIN.fr" }, nullptr, "No such file" },
        { "two in other cases", { "main.frx", "MAIN.FRX" }, nullptr, "the folder holds 2 files of that name in other cases" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove_all(m_directory);
        std::filesystem::create_directories(m_directory);
        // The class is written here with a library prefix, as Lib.Fake, and still has to find the
        // registered class Fake.
        write(path("Main.frm"), "VERSION 5.00\nBegin VB.Form Main\n   Begin Lib.Fake Item\n      Blob = \"MAIN.frx\":0000\n   End\nEnd\n");
        // Each file's blob is the file's own name, so the blob that reaches the control tells
        // which file was opened.
        for (const char* file : c.files)
            write(path(file), blob(counted(static_cast<std::int16_t>(std::strlen(file)), file)));
        auto loaded = m_host->load_form(path("Main.frm"), host::Mode::design);
        // A side file that is missing or ambiguous does not stop the load. The form opens and the
        // warning tells what its control did not get.
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        const auto& warnings = loaded.value()->load_warnings();
        if (c.loaded) {
            EXPECT_TRUE(warnings.empty()) << warnings.front();
            EXPECT_EQ(fake::states()[loaded.value()->controls().at(0).hctl()].blob, c.loaded);
        } else {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
        }
        m_host->close_form(*loaded.value());
    }
}

// Many controls naming one large blob would each copy it: past a bound in proportion to the
// files the load stops with an error, and makes nothing.
TEST_F(FormFileTest, ManyReferencesToOneLargeBlobAreRefused)
{
    const std::string tag(1024 * 1024, 'x');
    std::string text = "VERSION 1.00\nBegin Form Form1\n";
    // Each control has its own Index, so sharing the name Item is no error, and all 40 point at
    // offset 0000. That asks for 40 MiB of text from files that hold little more than 1 MiB.
    for (int i = 0; i < 40; ++i)
        text += "   Begin Fake Item\n      Index = " + std::to_string(i) + "\n      Tag = \"Form1.frx\":0000\n   End\n";
    write(path("Form1.frm"), text + "End\n");
    write(path("Form1.frx"), blob(tag));
    auto loaded = m_host->load_form(path("Form1.frm"), host::Mode::design);
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error_number(), host::ERR_LOAD);
    EXPECT_NE(loaded.error().find("cannot load " + path("Form1.frm") + ": its controls name"), std::string::npos) << loaded.error();
    EXPECT_NE(loaded.error().find("(many references share one blob); control Item, property Tag at offset 0x0000"), std::string::npos) << loaded.error();
    // The fixture's form has no controls in this test, so a count of 0 shows that the refused load
    // left no instance behind.
    EXPECT_EQ(host::testing::live_instances(), 0u);
}

// The references may hand the controls up to 16 MiB beyond the side file's own size: five
// references to one blob of 4 MiB and a byte load; a blob a byte longer does not.
TEST_F(FormFileTest, SharedBlobsMayReachTheLimitExactly)
{
    std::string text = "VERSION 1.00\nBegin Form Form1\n";
    for (int i = 0; i < 5; ++i)
        text += "   Begin Fake Item\n      Index = " + std::to_string(i) + "\n      Tag = \"Form1.frx\":0000\n   End\n";
    write(path("Form1.frm"), text + "End\n");
    for (std::size_t extra : { 0u, 1u }) {
        SCOPED_TRACE(extra);
        // Only the side file changes between the two rounds. With 4194305 bytes of text the file
        // has 4194309, so the limit is 4194309 + 16777216 = 20971525, exactly five times the text.
        // One byte more asks for 20971530 against a limit of 20971526.
        write(path("Form1.frx"), blob(std::string(4u * 1024 * 1024 + 1 + extra, 'x')));
        auto loaded = m_host->load_form(path("Form1.frm"), host::Mode::design);
        EXPECT_EQ(loaded.ok(), extra == 0) << (loaded.ok() ? std::string() : loaded.error());
        if (loaded.ok())
            m_host->close_form(*loaded.value());
    }
}

// The side file was there but could not be read: a save would lose its bytes, so it is refused.
TEST_F(FormFileTest, ASideFileThatCouldNotBeReadIsNeverSavedOver)
{
    write(path("SHOP.FRM"), foreign_form);
    // A directory under the side file's name exists but cannot be read as a file. Unlike a file
    // without read permission, it fails in the same way for a privileged user.
    std::filesystem::create_directory(path("SHOP.FRX"));
    auto loaded = m_host->load_form(path("SHOP.FRM"), host::Mode::design);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    host::Status status = loaded.value()->save(path("SHOP.FRM"));
    EXPECT_EQ(status.number, host::ERR_SAVE);
    // The reason is kept from the time of the load and repeated here, so the user learns why the
    // save is refused although the load itself succeeded.
    EXPECT_NE(status.message.find("its side file could not be read when the form was loaded (cannot read " + path("SHOP.FRX") + ": it is a directory)"), std::string::npos) << status.message;
    EXPECT_EQ(read(path("SHOP.FRM")), foreign_form);
    EXPECT_TRUE(std::filesystem::is_directory(path("SHOP.FRX")));
    // Running it makes a copy of the form, which needs none of those bytes.
    auto running = m_host->run(*loaded.value());
    ASSERT_TRUE(running.ok()) << running.error();
    // Both Fake controls are made in the running copy, even though the blob of one of them could
    // not be read.
    EXPECT_EQ(running.value()->controls().size(), 2u);
}

} // namespace
} // namespace host_test
