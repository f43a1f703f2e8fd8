// Reading the text form file as a view of its bytes; see form_text.h for the format.
#include <algorithm>
#include <charconv>
#include <cstdio>

#include "base/text.h"
#include "host/form_text.h"

namespace host {

namespace {

constexpr std::string_view utf8_byte_order_mark = "\xEF\xBB\xBF";
constexpr std::size_t max_depth = 100; // blocks and groups open at once
constexpr std::size_t max_name_bytes = 255;

constexpr bool is_blank(char c) { return c == ' ' || c == '\t'; }
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_hex_digit(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
constexpr bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// Names may hold 8-bit bytes: forms of the double-byte editions name controls in them.
constexpr bool is_name_start(char c) { return is_letter(c) || c == '_' || static_cast<unsigned char>(c) >= 0x80; }
constexpr bool is_name_byte(char c) { return is_name_start(c) || is_digit(c); }

std::string_view trim(std::string_view text)
{
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The first word of a line and what follows it, trimmed.
std::pair<std::string_view, std::string_view> split_word(std::string_view text)
{
    std::size_t end = 0;
    while (end < text.size() && !is_blank(text[end]))
        ++end;
    return { text.substr(0, end), trim(text.substr(end)) };
}

bool is_name(std::string_view text)
{
    if (text.empty() || text.size() > max_name_bytes || !is_name_start(text[0]))
        return false;
    for (char c : text) {
        if (!is_name_byte(c))
            return false;
    }
    return true;
}

// "VB.CommandButton", "Form": names joined by dots.
bool is_class_name(std::string_view text)
{
    if (text.size() > max_name_bytes)
        return false;
    for (std::size_t start = 0;;) {
        std::size_t dot = text.find('.', start);
        if (!is_name(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start)))
            return false;
        if (dot == std::string_view::npos)
            return true;
        start = dot + 1;
    }
}

// Property names: "Caption", "_ExtentX", "TabCaption(0)", "Tab(0).Control(1).Enabled".
constexpr bool is_property_byte(char c) { return is_name_byte(c) || c == '(' || c == ')' || c == '.'; }

bool is_property_name(std::string_view text)
{
    if (text.empty() || text.size() > max_name_bytes || !is_name_start(text[0]))
        return false;
    for (char c : text) {
        if (!is_property_byte(c))
            return false;
    }
    return true;
}

// The end of a quoted text that starts at `text[0]`, past its closing quote; npos when it has none.
std::size_t quoted_end(std::string_view text)
{
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] != '"')
            continue;
        if (i + 1 < text.size() && text[i + 1] == '"') {
            ++i;
            continue;
        }
        return i + 1;
    }
    return std::string_view::npos;
}

std::string unquoted(std::string_view quoted)
{
    std::string out;
    out.reserve(quoted.size());
    for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
        out += quoted[i];
        if (quoted[i] == '"')
            ++i; // the second of a doubled quote
    }
    return out;
}

// ":hhhh" to the end: the offset.
std::optional<std::uint32_t> offset_suffix(std::string_view text)
{
    if (text.size() < 2 || text.size() > 9 || text[0] != ':')
        return std::nullopt;
    std::uint32_t offset = 0;
    auto [stop, failure] = std::from_chars(text.data() + 1, text.data() + text.size(), offset, 16);
    if (failure != std::errc() || stop != text.data() + text.size() || !is_hex_digit(text[1]))
        return std::nullopt;
    return offset;
}

bool all_digits(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text) {
        if (!is_digit(c))
            return false;
    }
    return true;
}

// &H1F, &HFFFF (an integer: 16 bits, so -1), &H8000000F& (a long: 32 bits).
std::optional<std::int32_t> hex_number(std::string_view text)
{
    if (text.size() < 3 || text[0] != '&' || (text[1] != 'H' && text[1] != 'h'))
        return std::nullopt;
    std::string_view digits = text.substr(2);
    const bool long_suffix = digits.ends_with('&');
    if (long_suffix)
        digits.remove_suffix(1);
    std::uint32_t bits = 0;
    if (digits.empty() || digits.size() > 8)
        return std::nullopt;
    auto [stop, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), bits, 16);
    if (failure != std::errc() || stop != digits.data() + digits.size())
        return std::nullopt;
    if (!long_suffix && digits.size() <= 4)
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(bits));
    return static_cast<std::int32_t>(bits);
}

bool is_decimal(std::string_view text)
{
    if (!text.empty() && text[0] == '-')
        text.remove_prefix(1);
    std::size_t point = text.find('.');
    if (point == std::string_view::npos)
        return false;
    std::string_view fraction = text.substr(point + 1);
    std::size_t exponent = fraction.find_first_of("Ee");
    if (exponent != std::string_view::npos) {
        std::string_view power = fraction.substr(exponent + 1);
        if (!power.empty() && (power[0] == '+' || power[0] == '-'))
            power.remove_prefix(1);
        if (!all_digits(power))
            return false;
        fraction = fraction.substr(0, exponent);
    }
    return (all_digits(text.substr(0, point)) || point == 0) && (all_digits(fraction) || (fraction.empty() && point > 0));
}

class Parser {
public:
    Parser(std::string_view text, std::string_view file_name)
        : m_text(text)
        , m_file(file_name)
    {
        if (m_text.starts_with(utf8_byte_order_mark))
            m_next = utf8_byte_order_mark.size();
    }

    Status parse(FormText& result)
    {
        result = FormText();
        if (Status status = version_line(result); !status)
            return status;
        if (Status status = before_the_form(); !status)
            return status;
        if (Status status = form_body(result); !status)
            return status;
        set_parents(result.form, nullptr);
        return Status::success();
    }

private:
    // A group or a block open while its lines are read: where its own properties, groups and
    // blocks start in the pending lists (what nested ones add is gone again by its end).
    struct Pending {
        std::size_t properties = 0, groups = 0, blocks = 0;
    };
    struct OpenGroup {
        FormGroup group;
        Pending pending;
    };
    struct Open {
        FormBlock block;
        Pending pending;
        std::vector<OpenGroup> groups;
        bool nested = false; // a nested block was seen: new property lines go before it
    };

    Pending pending_now() const { return { m_properties.size(), m_groups.size(), m_blocks.size() }; }

    // The properties added since `from`, moved into the text's store.
    std::span<const FormProperty> take_properties(const Pending& from, FormText& result)
    {
        auto taken = result.store(std::span<const FormProperty>(m_properties).subspan(from.properties));
        m_properties.resize(from.properties);
        return taken;
    }

    template <typename T>
    static std::vector<T> take(std::vector<T>& pending, std::size_t from)
    {
        std::vector<T> taken(std::make_move_iterator(pending.begin() + static_cast<std::ptrdiff_t>(from)), std::make_move_iterator(pending.end()));
        pending.resize(from);
        return taken;
    }

    bool next_line()
    {
        if (m_next >= m_text.size())
            return false;
        m_start = m_next;
        std::size_t end = m_text.find('\n', m_start);
        m_next = end == std::string_view::npos ? m_text.size() : end + 1;
        if (end == std::string_view::npos)
            end = m_text.size();
        m_line = m_text.substr(m_start, end - m_start);
        if (!m_line.empty() && m_line.back() == '\r')
            m_line.remove_suffix(1);
        ++m_number;
        return true;
    }

    std::string_view line_end() const { return m_text.substr(m_start + m_line.size(), m_next - m_start - m_line.size()); }

    Status error(std::string message) const { return error_at(m_number, std::move(message)); }
    Status error_at(int line, std::string message) const
    {
        return Status::failure(ERR_LOAD, std::string(m_file) + ":" + std::to_string(line) + ": " + message);
    }

    // The first line that is not blank must be VERSION <number>; nothing of another file is quoted.
    Status version_line(FormText& result)
    {
        bool found = false;
        while (next_line()) {
            std::string_view line = trim(m_line);
            if (line.empty())
                continue;
            auto [word, number] = split_word(line);
            if (base::equal_ignoring_case(word, "VERSION") && is_version(number)) {
                result.version = number;
                std::size_t point = number.find('.');
                int major = 0;
                std::from_chars(number.data(), number.data() + (point == std::string_view::npos ? number.size() : point), major);
                result.dialect = major >= 4 ? Dialect::dotted : Dialect::classic;
                result.spelling = result.dialect == Dialect::dotted ? BlobSpelling::quoted : BlobSpelling::bare;
                result.line_end = line_end().empty() ? std::string_view("\n") : line_end();
                found = true;
            }
            break;
        }
        if (!found)
            return error_at(m_number + (m_number == 0), "not a form file: it does not start with a line 'VERSION <number>'");
        return Status::success();
    }

    static bool is_version(std::string_view text)
    {
        std::size_t point = text.find('.');
        return all_digits(text.substr(0, point)) && (point == std::string_view::npos || all_digits(text.substr(point + 1)));
    }

    // Object lines, blank lines and comments, then the form's Begin line.
    Status before_the_form()
    {
        while (next_line()) {
            std::string_view line = trim(m_line);
            if (line.empty() || line.front() == '\'')
                continue;
            auto [word, rest] = split_word(line);
            if (base::equal_ignoring_case(word, "Begin")) {
                m_stack.emplace_back();
                m_stack.back().pending = pending_now();
                if (Status status = begin_line(rest, m_stack.back().block); !status)
                    return status;
                std::string_view type = m_stack.back().block.short_class();
                if (!base::equal_ignoring_case(type, "Form") && !base::equal_ignoring_case(type, "MDIForm"))
                    return error("expected 'Begin Form <name>' or 'Begin VB.Form <name>', found a block of class " + excerpt(m_stack.back().block.class_name));
                return Status::success();
            }
            if (!is_object_line(line))
                return error("expected 'Begin Form <name>' or an 'Object = ...' line, found " + excerpt(line));
        }
        return error_at(m_number, "expected 'Begin Form <name>' or 'Begin VB.Form <name>', found the end of the file");
    }

    static bool is_object_line(std::string_view line)
    {
        if (line.size() < 6 || !base::equal_ignoring_case(line.substr(0, 6), "Object"))
            return false;
        std::string_view rest = trim(line.substr(6));
        return !rest.empty() && rest.front() == '=';
    }

    Status form_body(FormText& result)
    {
        while (next_line()) {
            std::size_t indent = 0;
            while (indent < m_line.size() && is_blank(m_line[indent]))
                ++indent;
            if (indent == m_line.size() || m_line[indent] == '\'')
                continue;
            // Only a line that starts with B or E can be one of the four words; a property
            // line's trailing blanks go with its value.
            const char first = base::lower_ascii(m_line[indent]);
            if (first != 'b' && first != 'e') {
                if (Status status = property_line(m_line.substr(indent), m_stack.back(), result); !status)
                    return status;
                continue;
            }
            std::string_view line = trim(m_line);
            Open& open = m_stack.back();
            auto [word, rest] = split_word(line);
            if (base::equal_ignoring_case(word, "Begin")) {
                if (!open.groups.empty())
                    return error("a Begin line inside 'BeginProperty " + excerpt(open.groups.back().group.name) + "' (line " + std::to_string(open.groups.back().group.line) + ")");
                if (m_stack.size() >= max_depth)
                    return error("blocks nested deeper than " + std::to_string(max_depth) + " levels");
                open.nested = true;
                Open inner;
                inner.pending = pending_now();
                if (Status status = begin_line(rest, inner.block); !status)
                    return status;
                m_stack.push_back(std::move(inner));
            } else if (base::equal_ignoring_case(word, "BeginProperty")) {
                if (Status status = begin_group(rest, open); !status)
                    return status;
            } else if (base::equal_ignoring_case(word, "EndProperty") && rest.empty()) {
                if (open.groups.empty())
                    return error("EndProperty without its BeginProperty");
                OpenGroup closing = std::move(open.groups.back());
                open.groups.pop_back();
                FormGroup& group = closing.group;
                group.end = static_cast<std::uint32_t>(m_next);
                group.properties = take_properties(closing.pending, result);
                group.groups = take(m_groups, closing.pending.groups);
                m_groups.push_back(std::move(group));
                if (open.groups.empty() && !open.nested)
                    open.block.insert_at = static_cast<std::uint32_t>(m_next);
            } else if (base::equal_ignoring_case(word, "End") && rest.empty()) {
                if (!open.groups.empty())
                    return error("End inside 'BeginProperty " + excerpt(open.groups.back().group.name) + "' (line " + std::to_string(open.groups.back().group.line) + "), which has no EndProperty");
                FormBlock& block = open.block;
                block.end_line = m_number;
                block.end_start = static_cast<std::uint32_t>(m_start);
                block.end = static_cast<std::uint32_t>(m_next);
                block.properties = take_properties(open.pending, result);
                block.groups = take(m_groups, open.pending.groups);
                block.blocks = take(m_blocks, open.pending.blocks);
                if (m_stack.size() == 1) {
                    result.form = std::move(block);
                    result.code_start = static_cast<std::uint32_t>(m_next);
                    m_stack.clear();
                    return Status::success();
                }
                m_blocks.push_back(std::move(block));
                m_stack.pop_back();
            } else if (Status status = property_line(line, open, result); !status) {
                return status;
            }
        }
        const Open& open = m_stack.back();
        if (!open.groups.empty())
            return error_at(open.groups.back().group.line, "'BeginProperty " + excerpt(open.groups.back().group.name) + "' has no EndProperty before the end of the file");
        return error_at(open.block.line, "'Begin " + std::string(open.block.class_name) + " " + std::string(open.block.name) + "' has no End before the end of the file");
    }

    Status begin_line(std::string_view rest, FormBlock& block)
    {
        auto [class_name, after] = split_word(rest);
        auto [name, extra] = split_word(after);
        if (!is_class_name(class_name) || !is_name(name) || !extra.empty())
            return error("expected 'Begin <class> <name>', found " + excerpt(trim(m_line)));
        block.class_name = class_name;
        block.name = name;
        block.line = m_number;
        block.start = static_cast<std::uint32_t>(m_start);
        block.insert_at = static_cast<std::uint32_t>(m_next);
        return Status::success();
    }

    // BeginProperty <name> [{guid}]
    Status begin_group(std::string_view rest, Open& open)
    {
        auto [name, guid] = split_word(rest);
        bool guid_ok = guid.empty() || (guid.size() > 2 && guid.front() == '{' && guid.back() == '}' && guid.find_first_of(" \t") == std::string_view::npos);
        if (!is_property_name(name) || !guid_ok)
            return error("expected 'BeginProperty <name>', found " + excerpt(trim(m_line)));
        if (m_stack.size() + open.groups.size() >= max_depth)
            return error("blocks nested deeper than " + std::to_string(max_depth) + " levels");
        OpenGroup group;
        group.group.name = name;
        group.group.line = m_number;
        group.group.start = static_cast<std::uint32_t>(m_start);
        group.pending = pending_now();
        open.groups.push_back(std::move(group));
        return Status::success();
    }

    // Name = value, read in one pass: the name, blanks, '=', then the value up to a comment.
    Status property_line(std::string_view line, Open& open, FormText& result)
    {
        std::size_t end = 0;
        while (end < line.size() && is_property_byte(line[end]))
            ++end;
        std::string_view name = line.substr(0, end);
        while (end < line.size() && is_blank(line[end]))
            ++end;
        if (end == line.size() || line[end] != '=' || name.empty() || name.size() > max_name_bytes || !is_name_start(name[0]))
            return error("expected 'Name = value', 'Begin <class> <name>', 'BeginProperty <name>' or 'End', found " + excerpt(line));
        FormProperty& property = m_properties.emplace_back();
        property.name = name;
        property.value = value_without_comment(line.substr(end + 1));
        if (property.value.empty())
            return error(excerpt(name) + ": a property line without a value");
        property.line = m_number;
        property.start = static_cast<std::uint32_t>(m_start);
        property.end = static_cast<std::uint32_t>(m_next);
        if (!m_reference_seen)
            note_spelling(property.value, result);
        if (open.groups.empty() && !open.nested)
            open.block.insert_at = property.end;
        return Status::success();
    }

    // A form writes its new references as it wrote its first one.
    void note_spelling(std::string_view value, FormText& result)
    {
        if (value.empty() || value.back() < '0' || value.find(':') == std::string_view::npos)
            return;
        FormValue read = parse_form_value(value);
        if (read.kind == FormValue::Kind::blob) {
            result.spelling = read.spelling;
            result.reference_file = std::move(read.text);
            m_reference_seen = true;
        }
    }

    static void set_parents(FormBlock& block, const FormBlock* parent)
    {
        block.parent = parent;
        for (FormBlock& inner : block.blocks)
            set_parents(inner, &block);
    }

    std::string_view m_text;
    std::string_view m_file;
    std::string_view m_line; // the current line, without its line end
    std::size_t m_start = 0; // its byte offset
    std::size_t m_next = 0; // the offset of the line after it
    int m_number = 0; // its number
    bool m_reference_seen = false;
    std::vector<Open> m_stack; // the form's block, then the blocks open inside it
    // What the open blocks and groups hold so far, innermost last: one set of lists for all
    // of them, so that a form's thousands of blocks make no lists of their own while read.
    std::vector<FormProperty> m_properties;
    std::vector<FormGroup> m_groups;
    std::vector<FormBlock> m_blocks;
};

} // namespace

std::string_view value_without_comment(std::string_view after_equals)
{
    // One pass: a quote opens and closes quoted text (a doubled quote closes and opens it
    // again); a ' outside it starts the comment.
    const char* begin = after_equals.data();
    const char* end = begin + after_equals.size();
    while (begin < end && is_blank(*begin))
        ++begin;
    const char* stop = begin;
    bool quoted = false;
    for (; stop < end; ++stop) {
        if (*stop == '"')
            quoted = !quoted;
        else if (*stop == '\'' && !quoted)
            break;
    }
    while (stop > begin && is_blank(stop[-1]))
        --stop;
    return { begin, static_cast<std::size_t>(stop - begin) };
}

FormValue parse_form_value(std::string_view value)
{
    FormValue result;
    std::string_view text = value;
    BlobSpelling spelling = BlobSpelling::quoted;
    if (text.starts_with("$\"")) {
        spelling = BlobSpelling::dollar;
        text.remove_prefix(1);
    }
    if (!text.empty() && text.front() == '"') {
        std::size_t end = quoted_end(text);
        if (end == std::string_view::npos)
            return result;
        if (end == text.size() && spelling == BlobSpelling::quoted) {
            result.kind = FormValue::Kind::text;
            result.text = unquoted(text);
        } else if (auto offset = offset_suffix(text.substr(end))) {
            result.kind = FormValue::Kind::blob;
            result.text = unquoted(text.substr(0, end));
            result.offset = *offset;
            result.spelling = spelling;
        }
        return result;
    }
    if (auto number = hex_number(text)) {
        result.kind = FormValue::Kind::number;
        result.number = *number;
        return result;
    }
    if (all_digits(text) || (text.size() > 1 && text[0] == '-' && all_digits(text.substr(1)))) {
        auto [stop, failure] = std::from_chars(text.data(), text.data() + text.size(), result.number);
        if (failure == std::errc() && stop == text.data() + text.size())
            result.kind = FormValue::Kind::number;
        return result;
    }
    if (is_decimal(text)) {
        result.kind = FormValue::Kind::decimal;
        return result;
    }
    // NAME.FRX:0000: a file name (no blanks, quotes or colons) with an extension, then the offset.
    std::size_t colon = text.rfind(':');
    if (colon != std::string_view::npos && colon > 0) {
        std::string_view file = text.substr(0, colon);
        bool plain = file.find_first_of(" \t\"':") == std::string_view::npos && file.find('.') != std::string_view::npos;
        if (auto offset = offset_suffix(text.substr(colon)); offset && plain) {
            result.kind = FormValue::Kind::blob;
            result.text = file;
            result.offset = *offset;
            result.spelling = BlobSpelling::bare;
        }
    }
    return result;
}

std::span<const FormProperty> FormText::store(std::span<const FormProperty> properties)
{
    constexpr std::size_t chunk = 4096;
    if (properties.empty())
        return {};
    if (m_chunks.empty() || m_chunk_used + properties.size() > m_chunk_size) {
        m_chunk_size = std::max(chunk, properties.size());
        m_chunks.push_back(std::make_unique<FormProperty[]>(m_chunk_size));
        m_chunk_used = 0;
    }
    FormProperty* start = m_chunks.back().get() + m_chunk_used;
    std::copy(properties.begin(), properties.end(), start);
    m_chunk_used += properties.size();
    return { start, properties.size() };
}

std::string_view FormBlock::short_class() const
{
    std::size_t dot = class_name.rfind('.');
    return dot == std::string_view::npos ? class_name : class_name.substr(dot + 1);
}

const FormProperty* FormBlock::property(std::string_view wanted) const
{
    for (const FormProperty& p : properties) {
        if (base::equal_ignoring_case(p.name, wanted))
            return &p;
    }
    return nullptr;
}

std::optional<std::int32_t> FormBlock::index() const
{
    const FormProperty* found = property("Index");
    if (!found)
        return std::nullopt;
    FormValue value = found->read();
    if (value.kind != FormValue::Kind::number)
        return std::nullopt;
    return value.number;
}

Status parse_form_text(std::string_view text, std::string_view file_name, FormText& out) { return Parser(text, file_name).parse(out); }

std::string excerpt(std::string_view text, std::size_t limit)
{
    std::string out = "\"";
    const std::size_t shown = std::min(text.size(), limit);
    for (std::size_t i = 0; i < shown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c > 0x7E) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        } else {
            if (c == '"' || c == '\\')
                out += '\\';
            out += static_cast<char>(c);
        }
    }
    if (shown < text.size())
        out += "...";
    return out + "\"";
}

bool fits_on_a_line(std::string_view text)
{
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

} // namespace host
