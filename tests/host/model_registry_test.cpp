// Model registration: a model that fails a check is refused whole, with a message that names
// the row at fault, and leaves nothing registered.
#include "tests/host/host_fixture.h"

#include <deque>
#include <functional>

namespace host_test {
namespace {

using ModelRegistryTest = HostFixture;

// A copy of the fake model whose lists a case can change.
struct ModelCopy {
    // This is a shallow copy: its list pointers still lead to the shared fake model until link()
    // replaces them.
    MODEL model = *fake::model();
    std::deque<PROPINFO> records; // deque: pointers to records stay valid as it grows
    std::vector<PPROPINFO> properties;
    std::deque<EVENTINFO> event_records;
    std::vector<PEVENTINFO> events;
    std::deque<std::string> names;

    ModelCopy()
    {
        // The fixture has already registered Fake, so the copy needs another name or it would be
        // refused as a conflict, whatever the case changes.
        model.npszClassName = "Altered";
        for (const PPROPINFO* entry = fake::property_list(); *entry; ++entry) {
            // A standard entry is a code stored in the pointer itself, not the address of a
            // record. It must be copied as it is and never dereferenced.
            if (is_standard_property_entry(*entry)) {
                properties.push_back(*entry);
            } else {
                records.push_back(**entry);
                properties.push_back(&records.back());
            }
        }
        // The loop stops before the null that ends the list, so the copy needs its own.
        properties.push_back(nullptr);
        for (const PEVENTINFO* event = fake::event_list(); *event; ++event) {
            event_records.push_back(**event);
            events.push_back(&event_records.back());
        }
        events.push_back(nullptr);
        link();
    }

    // Call this again after adding to either vector, because growth can move the array and leave
    // the model pointing at the old one. Changing a record or replacing an entry in place needs no
    // new link.
    void link()
    {
        model.npproplist = properties.data();
        model.npeventlist = events.data();
    }

    // The cast is sound because non-standard entries point at this copy's own records. The index
    // is the position in the list, standard entries included, and must not name a standard one.
    PROPINFO& property(std::uint16_t index) { return const_cast<PROPINFO&>(*properties[index]); }
    EVENTINFO& event(std::size_t index) { return const_cast<EVENTINFO&>(*events[index]); }
};

TEST_F(ModelRegistryTest, MalformedModelsAreRefusedWithTheRowAtFault)
{
    // The first type is valid and the second is not, so the error must name parameter 1, counted
    // from 0. The array is static because the model keeps only a pointer to it.
    static const std::uint16_t bad_types[] = { ET_I2, 9 };
    struct Case {
        const char* label;
        std::function<void(ModelCopy&)> change;
        const char* expected;
    };
    // Each case breaks one thing, and expected is a part of the message, not all of it. With the
    // record shrunk to 8 bytes, Long at offset 6 needs 6 + 4 = 10 and no longer fits. enumMax is
    // the highest value, counted from 0, so a list of 3 names requires enumMax 2; both 3 and 1 are
    // refused.
    const Case cases[] = {
        { "newer version", [](ModelCopy& m) { m.model.usVersion = 0x0400; }, "version 0x0400" },
        { "no control procedure", [](ModelCopy& m) { m.model.pctlproc = nullptr; }, "no control procedure" },
        { "no class name", [](ModelCopy& m) { m.model.npszClassName = nullptr; }, "class name is missing" },
        { "class name not a name", [](ModelCopy& m) { m.model.npszClassName = "two words"; }, "class name" },
        { "no default name", [](ModelCopy& m) { m.model.npszDefCtlName = nullptr; }, "default control name" },
        { "record too large", [](ModelCopy& m) { m.model.cbCtlExtra = 5000; }, "cbCtlExtra 5000" },
        { "data outside the record", [](ModelCopy& m) { m.property(fake::P_SHORT).offsetData = 15; }, "property 9 (Short): offset 15 + 2 bytes" },
        { "record shrunk below the data", [](ModelCopy& m) { m.model.cbCtlExtra = 8; }, "property 12 (Long): offset 6 + 4 bytes" },
        { "data of a type the record cannot hold", [](ModelCopy& m) { m.property(fake::P_SHORT).fl = DT_REAL | PF_fGetData; }, "property 9 (Short): data type 7" },
        { "unknown data type", [](ModelCopy& m) { m.property(fake::P_COUNTER).fl = 0x20 | PF_fGetMsg; }, "property 14 (Counter): unknown data type 32" },
        { "enum without names", [](ModelCopy& m) { m.property(fake::P_CHOICE).npszEnumList = nullptr; }, "property 10 (Choice): enumeration has no list" },
        { "enumMax above the names", [](ModelCopy& m) { m.property(fake::P_CHOICE).enumMax = 3; }, "3 names, enumMax 3 needs 4" },
        { "enumMax below the names", [](ModelCopy& m) { m.property(fake::P_CHOICE).enumMax = 1; }, "3 names, enumMax 1 needs 2" },
        { "property without a name", [](ModelCopy& m) { m.property(fake::P_LABEL).npszName = nullptr; }, "property 15: name is missing" },
        { "name used twice", [](ModelCopy& m) { m.property(fake::P_LABEL).npszName = "short"; }, "property 15: name 'short' is used twice" },
        { "unknown standard entry", [](ModelCopy& m) { m.properties[4] = standard_property_entry(0xFF10); }, "property 4: 0xFF10 is not a standard property" },
        { "property list without an end", [](ModelCopy& m) {
             // Removing the final null and adding 300 entries makes the list longer than the 256
             // that registration will search, so it has to stop by count.
             m.properties.pop_back();
             for (int i = 0; i < 300; ++i) {
                 // The records keep a pointer to the name's characters. Growing a deque at its end
                 // leaves its elements in place, so those pointers stay good.
                 m.names.push_back("Extra" + std::to_string(i));
                 m.records.push_back({ m.names.back().c_str(), DT_SHORT | PF_fGetMsg, 0, 0, 0, nullptr, 0 });
                 m.properties.push_back(&m.records.back());
             }
             m.link();
         },
            "no null end within 256" },
        { "event parameter of unknown type", [](ModelCopy& m) { m.event(0).npParmTypes = bad_types; }, "event 0: parameter 1 has unknown type 9" },
        { "event parameters without types", [](ModelCopy& m) { m.event(0).npParmTypes = nullptr; }, "event 0: parameter types are missing" },
        { "event without a name", [](ModelCopy& m) { m.event(1).npszName = ""; }, "event 1: name" },
    };
    // The count is taken after the fixture has registered its two models, so it already includes
    // their window classes.
    auto classes_before = sim::accounting().classes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh copy for each case keeps one case's change from reaching the next.
        ModelCopy copy;
        c.change(copy);
        host::Status status = m_host->register_model(nullptr, &copy.model);
        EXPECT_FALSE(status.ok());
        EXPECT_NE(status.message.find(c.expected), std::string::npos) << "expected \"" << c.expected << "\" in: " << status.message;
        EXPECT_EQ(m_host->find_model("Altered"), nullptr);
        EXPECT_EQ(sim::accounting().classes, classes_before) << "a refused model must register no window class";
    }
    // This is the counter-check: if the copying itself made a bad model, every refusal above would
    // prove nothing.
    ModelCopy unchanged;
    host::Status status = m_host->register_model(nullptr, &unchanged.model);
    EXPECT_TRUE(status.ok()) << "the unchanged copy is a good model: " << status.message;
}

TEST_F(ModelRegistryTest, ClassesAreKeptByName)
{
    EXPECT_EQ(m_host->class_names(), (std::vector<std::string> { "Fake", "FakeVisible" }));
    EXPECT_TRUE(m_host->register_model(nullptr, fake::model()).ok()) << "the same model again is no conflict";
    EXPECT_EQ(m_host->class_names().size(), 2u);
    // This is a different model whose name matches Fake except for case. It is refused, while
    // registering the same model again above is accepted.
    ModelCopy other;
    other.model.npszClassName = "FAKE";
    host::Status status = m_host->register_model(nullptr, &other.model);
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.message.find("already registered"), std::string::npos) << status.message;
}

TEST_F(ModelRegistryTest, RegistrationOutsideAModuleStartIsRefused)
{
    ModelCopy copy;
    // An unchanged copy is accepted by register_model in the test above, so the refusal here comes
    // from when the call is made and not from the model.
    EXPECT_EQ(VBRegisterModel(nullptr, &copy.model), win16::FALSE);
    EXPECT_EQ(m_host->find_model("Altered"), nullptr);
}

} // namespace
} // namespace host_test
