// Reading and writing the text form file; see form_text.h for the format.
#include <cctype>
#include <charconv>
#include <cstdio>
#include <iterator>
#include <unordered_map>

#include "base/text.h"
#include "host/form_text.h"
#include "host/names.h"

namespace host {

namespace {

constexpr int indent_width = 3;
// A minimum width: write_block pads shorter names to it and leaves longer ones whole.
constexpr int name_column = 16;
constexpr std::string_view utf8_byte_order_mark = "\xEF\xBB\xBF";

// Strips spaces and tabs only, and returns a view into the same buffer.
std::string_view trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The first word of a line and what follows it, as it stands.
std::pair<std::string_view, std::string_view> first_word(std::string_view text)
{
    // Expects text without leading blanks, or the word comes out empty. "Begin Form A" gives
    // "Begin" and " Form A", with the blank kept.
    std::size_t end = 0;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t')
        ++end;
    return { text.substr(0, end), text.substr(end) };
}

// The first word of a line and what follows it, trimmed.
std::pair<std::string_view, std::string_view> split_word(std::string_view text)
{
    // Empty input gives two empty parts, which is how begin_block notices a missing class or name.
    auto [word, after] = first_word(text);
    return { word, trim(after) };
}

// Reads line by line as a state machine: version line, form's Begin, contents, then nothing but
// blanks and comments. The first error ends the parse. It keeps views of the text and file name,
// so both must outlive the parser.
class Parser {
public:
    Parser(std::string_view text, std::string_view file_name)
        : m_text(text)
        , m_file(file_name)
    {
        // Without this the mark would stick to the first word and VERSION would not be recognised.
        if (m_text.starts_with(utf8_byte_order_mark))
            m_text.remove_prefix(utf8_byte_order_mark.size());
    }

    Result<FormText> parse()
    {
        FormText result;
        FormBlock* control = nullptr; // the open control block
        enum class State { version,
            form,
            inside,
            done } state
            = State::version;
        while (next_line()) {
            std::string_view line = trim(m_line);
            // Applies in every state, so blank and comment lines may also stand before the VERSION
            // line and after the form's End.
            if (line.empty() || line.front() == '\'')
                continue;
            // What follows the first word is trimmed only for the lines that use it (not
            // property lines, which are split at their '=').
            auto [word, after] = first_word(line);
            auto rest = [after = after] { return trim(after); };
            switch (state) {
            case State::version: {
                std::string_view number = rest();
                if (!base::equal_ignoring_case(word, "VERSION") || number.empty() || !is_version(number))
                    return error("expected 'VERSION 1.00', found '" + std::string(line) + "'");
                // Kept as text, so that writing the form again gives the same digits back.
                result.version = number;
                state = State::form;
                break;
            }
            case State::form:
                if (!base::equal_ignoring_case(word, "Begin"))
                    return error("expected 'Begin Form <name>', found '" + std::string(line) + "'");
                if (Status status = begin_block(rest(), result.form); !status)
                    return status;
                // Must be set before the first property line: properties_of and given_before tell
                // the form from a control by comparing addresses with it.
                m_form_block = &result.form;
                if (!base::equal_ignoring_case(result.form.class_name, "Form"))
                    return error("expected 'Begin Form <name>', found a block of class " + result.form.class_name);
                state = State::inside;
                break;
            case State::inside:
                // Begin followed by a blank opens a block, but End closes one only when nothing
                // follows it, so "End = 3" goes on to property_line as a property named End.
                if (base::equal_ignoring_case(word, "Begin")) {
                    if (control)
                        return error("a control block inside control " + control->name + ": nested blocks are not supported");
                    result.form.controls.emplace_back();
                    // The pointer stays valid while the block is open, because controls grows only
                    // here and a second Begin is refused until End has reset it.
                    control = &result.form.controls.back();
                    // Names belong to one block. Left over from the previous control, they would
                    // be reported as duplicates in this one.
                    m_control_names.clear();
                    if (Status status = begin_block(rest(), *control); !status)
                        return status;
                } else if (base::equal_ignoring_case(word, "End") && rest().empty()) {
                    if (control) {
                        // One allocation of the block's own size.
                        control->properties.assign(std::make_move_iterator(m_control_properties.begin()), std::make_move_iterator(m_control_properties.end()));
                        m_control_properties.clear();
                        // Later property lines belong to the form again, so the form's properties
                        // may also follow its controls. The next End then closes the form.
                        control = nullptr;
                    } else
                        state = State::done;
                } else if (Status status = property_line(line, control ? *control : result.form); !status) {
                    return status;
                }
                break;
            case State::done:
                return error("text after the form's End: '" + std::string(line) + "'");
            }
        }
        // Running out of lines is a success only after the form's End; each earlier state has its
        // own message.
        switch (state) {
        case State::version:
            return error_at(m_number + (m_number == 0), "expected 'VERSION 1.00', found the end of the file");
        case State::form:
            return error_at(m_number, "expected 'Begin Form <name>', found the end of the file");
        case State::inside: {
            // The innermost open block is reported, at the line of its Begin, as the last line of
            // the file would not show which block lacks its End.
            const FormBlock& open = control ? *control : result.form;
            return error_at(open.line, "'Begin " + open.class_name + " " + open.name + "' has no End before the end of the file");
        }
        case State::done:
            break;
        }
        return result;
    }

private:
    bool next_line()
    {
        // The comparison has to be >=, because a last line without a line feed leaves m_position
        // one past the size. In "a\r\nb", of size 4, it goes from 0 to 3 and then to 5. A text
        // ending in a line feed yields no extra empty line.
        if (m_position >= m_text.size())
            return false;
        std::size_t end = m_text.find('\n', m_position);
        if (end == std::string_view::npos)
            end = m_text.size();
        m_line = m_text.substr(m_position, end - m_position);
        // Accepts CRLF as well as LF endings; one carriage return is removed.
        if (!m_line.empty() && m_line.back() == '\r')
            m_line.remove_suffix(1);
        m_position = end + 1;
        ++m_number;
        return true;
    }

    // Takes digits and dots with at least one digit: "1.00" and "2" pass, "." and "1.0a" do not.
    // The value itself is not compared with anything.
    static bool is_version(std::string_view text)
    {
        bool digit = false;
        for (char c : text) {
            if (std::isdigit(static_cast<unsigned char>(c)))
                digit = true;
            else if (c != '.')
                return false;
        }
        return digit;
    }

    Status error(std::string message) { return error_at(m_number, std::move(message)); }

    Status error_at(int line, std::string message)
    {
        return Status::failure(ERR_LOAD, std::string(m_file) + ":" + std::to_string(line) + ": " + message);
    }

    Status begin_block(std::string_view rest, FormBlock& block)
    {
        auto [class_name, after] = split_word(rest);
        auto [name, extra] = split_word(after);
        // Exactly two identifiers are wanted. The block is filled only after this test, and its
        // line is kept for the message about a missing End.
        if (!is_identifier(class_name) || !is_identifier(name) || !extra.empty()) {
            return error("expected 'Begin <class> <name>', found 'Begin " + std::string(rest) + "'");
        }
        block.class_name = class_name;
        block.name = name;
        block.line = m_number;
        return Status::success();
    }

    Status property_line(std::string_view line, FormBlock& block)
    {
        // The first '=' divides the line, so one inside a quoted value does no harm: Caption =
        // "a=b" gives the name Caption and the value "a=b".
        std::size_t equals = line.find('=');
        std::string_view name = trim(line.substr(0, equals == std::string_view::npos ? line.size() : equals));
        if (equals == std::string_view::npos || !is_identifier(name)) {
            return error("expected 'Name = value', 'Begin <class> <name>' or 'End', found '" + std::string(line) + "'");
        }
        FormProperty property;
        property.name = name;
        property.line = m_number;
        std::string_view rest = trim(line.substr(equals + 1));
        // The value is parsed before the duplicate test, so a repeated property with a bad value
        // is reported for its value.
        if (Status status = parse_value(rest, property); !status)
            return status;
        // The pointer leads into the vector that the push_back below may reallocate, so it is used
        // only for the message.
        if (const FormProperty* first = given_before(block, property.name)) {
            return error(first->name + " is given twice in " + block.name + " (first on line " + std::to_string(first->line) + ")");
        }
        properties_of(block).push_back(std::move(property));
        return Status::success();
    }

    // Where a block's properties are gathered while it is read: an open control's go into
    // one vector that keeps its room from block to block, and move to the block at its End.
    std::vector<FormProperty>& properties_of(FormBlock& block) { return &block == m_form_block ? block.properties : m_control_properties; }

    // The property of that name given earlier in the block. A block of few properties (as the
    // host writes them) is searched; a long one has its names hashed, so that a hostile file
    // of many lines costs no more than linear time.
    const FormProperty* given_before(FormBlock& block, std::string_view name)
    {
        // The first 32 properties of a block are compared one by one; the name that arrives when
        // 32 are already stored is the first to be hashed.
        constexpr std::size_t searched = 32;
        const std::vector<FormProperty>& properties = properties_of(block);
        if (properties.size() < searched) {
            for (const FormProperty& earlier : properties) {
                if (base::equal_ignoring_case(earlier.name, name))
                    return &earlier;
            }
            return nullptr;
        }
        auto& seen = &block == m_form_block ? m_form_names : m_control_names;
        // Empty means that this block has just reached the limit, so the names already stored are
        // entered first, in lower case to match the comparison used for short blocks.
        if (seen.empty()) {
            for (std::size_t i = 0; i < properties.size(); ++i)
                seen.emplace(base::lower(properties[i].name), i);
        }
        // A new name is recorded under the place it is about to take, so after a null result the
        // caller has to append the property, as property_line does. With 32 stored, the new one is
        // entered as 32, its index after push_back.
        auto [earlier, fresh] = seen.try_emplace(base::lower(name), properties.size());
        return fresh ? nullptr : &properties[earlier->second];
    }

    // Takes a number, a quoted text, or a quoted file name followed by a colon and a hexadecimal
    // offset, each with an optional comment. In every case used ends just past the value. For 2
    // 'Centered it is 1, the number is 2 and the comment is Centered.
    Status parse_value(std::string_view text, FormProperty& property)
    {
        std::size_t used = 0;
        FormValue& value = property.value;
        if (!text.empty() && text.front() == '"') {
            if (Status status = quoted(text, value.text, used); !status)
                return status;
            // The colon has to follow the closing quote directly; after a blank it would be
            // unexpected text.
            if (used < text.size() && text[used] == ':') {
                std::size_t start = used + 1, end = start;
                while (end < text.size() && std::isxdigit(static_cast<unsigned char>(text[end])))
                    ++end;
                std::uint32_t offset = 0;
                auto [stop, failure] = std::from_chars(text.data() + start, text.data() + end, offset, 16);
                // At least one digit and at most eight are accepted, so nine digits fail even when
                // the leading ones are zeros. Digits end at the first other character: in 1Ag the
                // offset is 1A, and the g is refused further down as unexpected text.
                if (end == start || end - start > 8 || failure != std::errc() || stop != text.data() + end) {
                    return error(property.name + ": expected a hexadecimal offset after \"" + value.text + "\":, found '" + std::string(text.substr(start)) + "'");
                }
                value.kind = FormValue::Kind::blob;
                value.offset = offset;
                used = end;
            } else {
                value.kind = FormValue::Kind::text;
            }
        } else {
            std::size_t end = 0;
            // An apostrophe ends the word too, so a comment may follow a number without a blank.
            while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\'')
                ++end;
            std::string_view word = text.substr(0, end);
            auto [stop, failure] = std::from_chars(word.data(), word.data() + word.size(), value.number);
            // The whole word has to be used up, which refuses "1.5" and "12ab"; a number too large
            // for the field is refused through failure.
            if (word.empty() || failure != std::errc() || stop != word.data() + word.size()) {
                return error(property.name + ": expected a number or a quoted text, found '" + std::string(word) + "'");
            }
            value.kind = FormValue::Kind::number;
            used = end;
        }
        std::string_view rest = trim(text.substr(used));
        if (!rest.empty() && rest.front() != '\'') {
            return error(property.name + ": unexpected text after the value: '" + std::string(rest) + "'");
        }
        if (!rest.empty())
            property.comment = trim(rest.substr(1));
        return Status::success();
    }

    // Copies the text up to each quote in one piece; a doubled quote stands for one.
    Status quoted(std::string_view text, std::string& out, std::size_t& used)
    {
        // Skips the opening quote, which the caller has checked. For "a""b":0010 the quote at 2 is
        // doubled, so a and one quote are copied and the search resumes at 4. The quote at 5
        // closes the text and used becomes 6, the place of the colon.
        std::size_t start = 1;
        for (;;) {
            std::size_t quote = text.find('"', start);
            if (quote == std::string_view::npos)
                return error("a quoted text without its closing quote");
            out.append(text.substr(start, quote - start));
            // The bound is tested first, as the closing quote may be the last character of the
            // line.
            if (quote + 1 < text.size() && text[quote + 1] == '"') {
                out += '"';
                start = quote + 2;
                continue;
            }
            used = quote + 1;
            return Status::success();
        }
    }

    // The property names given so far in the form's block and the open control's block, by
    // lower-case name, with their place in the block.
    const FormBlock* m_form_block = nullptr;
    // Stays empty while the form has fewer than 32 properties, and is never cleared, since a
    // parser reads one form.
    std::unordered_map<std::string, std::size_t> m_form_names;
    std::unordered_map<std::string, std::size_t> m_control_names;
    std::vector<FormProperty> m_control_properties; // the open control block's, so far
    std::string_view m_text;
    std::string_view m_file;
    std::string_view m_line;
    std::size_t m_position = 0;
    int m_number = 0; // number of the current line
};

// The reverse of quoted: each quote inside is doubled, so a text of one quote becomes four. Line
// breaks are not escaped, and the parser works by lines, so such texts have to be kept out
// beforehand with fits_on_a_line.
std::string quote(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

std::string format_value(const FormValue& value)
{
    switch (value.kind) {
    case FormValue::Kind::number:
        return std::to_string(value.number);
    case FormValue::Kind::text:
        return quote(value.text);
    case FormValue::Kind::blob: {
        char offset[16];
        // Four digits are a minimum: 31 gives ":001F" and 0x12345 gives ":12345". The longest
        // form, a colon, eight digits and the terminator, takes 10 of the 16 bytes.
        std::snprintf(offset, sizeof offset, ":%04X", value.offset);
        return quote(value.text) + offset;
    }
    }
    return {};
}

// Writes a block's own properties before its nested controls. At depth 0 a property is indented by
// 3, its name is padded to 16 and "=   " adds 4, so values start 23 characters into the line. A
// longer name pushes its value to the right.
void write_block(std::string& out, const FormBlock& block, int depth)
{
    std::string indent(static_cast<std::size_t>(depth * indent_width), ' ');
    std::string inner(static_cast<std::size_t>((depth + 1) * indent_width), ' ');
    out += indent + "Begin " + block.class_name + " " + block.name + "\n";
    for (const FormProperty& property : block.properties) {
        std::string name = property.name;
        if (name.size() < name_column)
            name.resize(name_column, ' ');
        out += inner + name + "=   " + format_value(property.value);
        // The comment is written as it stands and runs to the end of the line, so it must not
        // contain a line break.
        if (!property.comment.empty())
            out += "  '" + property.comment;
        out += "\n";
    }
    // The recursion would write any depth, while Parser accepts controls only directly inside the
    // form.
    for (const FormBlock& control : block.controls)
        write_block(out, control, depth + 1);
    out += indent + "End\n";
}

} // namespace

Result<FormText> parse_form_text(std::string_view text, std::string_view file_name) { return Parser(text, file_name).parse(); }

std::string write_form_text(const FormText& form)
{
    std::string out = "VERSION " + form.version + "\n";
    write_block(out, form.form, 0);
    return out;
}

// Control characters, tab included, and 0x7F are refused; an empty text fits. The Saver uses the
// answer to choose between inline text and a blob.
bool fits_on_a_line(std::string_view text)
{
    for (char c : text) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and
        // accented letters would count as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

} // namespace host
