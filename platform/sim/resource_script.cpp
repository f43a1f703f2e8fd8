// Module resources: the resource script parser and the per-module lookup of dialog
// templates and bitmaps.
//
// The script language is the subset the module's script uses:
//   // comment to the end of the line, /* comment */
//   #include "<file>"      a header the module embeds under that name, which may hold
//                          only #define lines, #pragma once and comments
//   #define <name> <number or defined name>
//                          a later word that is a defined name reads as its number
//   <name> BITMAP "<file>"
//   <name> DIALOG x, y, cx, cy
//   STYLE <number>
//   CAPTION "<text>"
//   FONT <points>, "<face>"
//   BEGIN
//       CONTROL "<text>", <id>, "<class>", <style>, x, y, cx, cy
//   END
// A name is a word or a number. Numbers are decimal or 0x hex, optionally negative, and
// must fit 32 bits (a style such as 0x90C800C0 is taken as unsigned). Strings are in
// double quotes with "" standing for one quote. The statements for a dialog may span lines
// freely. An error names the line: "line N: expected X, found Y".
#include <cctype>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "platform/sim/resources.h"
#include "platform/sim/sim.h"

namespace sim {

namespace {

using win16::HINSTANCE;

// Script text becomes tokens in Lexer, and Parser turns these into the dialog and bitmap entries
// of one module. Directives arrive as a single token holding their whole line, which Parser splits
// with a second Lexer. Errors travel the same way: a malformed piece of text becomes a `bad`
// token, no grammar rule accepts it, and the first failure ends the parse. Only a script parsed to
// its end is stored in the map by instance, where the find functions search it.
enum class TokenKind { word,
    number,
    string,
    comma,
    directive,
    end,
    bad };

struct Token {
    // A default token is the end of the text, which next() relies on when nothing is left.
    TokenKind kind = TokenKind::end;
    std::string text; // as written (the unquoted value for strings, the whole line for directives)
    // Set for numbers only. 64 bits hold both -0x80000000 and 0xFFFFFFFF without loss.
    std::int64_t number = 0;
    int line = 1;
};

class Lexer {
public:
    // `first_line` lets a directive's text be read again with the line number it has in its file.
    // The text is only viewed, so it must outlive the lexer.
    explicit Lexer(std::string_view text, int first_line = 1)
        : m_text(text)
        , m_line(first_line)
    {
    }

    Token next()
    {
        skip_space_and_comments();
        Token token;
        // Taken after the skipping, so the token carries the line on which it starts.
        token.line = m_line;
        // The flag is never cleared, so each later call gives the same bad token and never a
        // normal end.
        if (m_unterminated_comment) {
            token.kind = TokenKind::bad;
            token.text = "an unterminated comment";
            return token;
        }
        // Kept before it is cleared: the flag must be off for the rest of the line, while this
        // token still needs the old value to tell a directive from a word that starts with '#'.
        const bool line_start = m_line_start;
        m_line_start = false;
        if (m_at >= m_text.size())
            return token;
        char c = m_text[m_at];
        if (c == '#' && line_start) {
            // A directive runs to the end of its line.
            const std::size_t start = m_at;
            // Stops before the line break, so that the next skip counts the line and sets the line
            // start again.
            while (m_at < m_text.size() && m_text[m_at] != '\n')
                ++m_at;
            token.kind = TokenKind::directive;
            token.text = std::string(m_text.substr(start, m_at - start));
            // With CRLF line ends the '\r' would otherwise stay in the directive's text.
            if (!token.text.empty() && token.text.back() == '\r')
                token.text.pop_back();
        } else if (c == ',') {
            ++m_at;
            token.kind = TokenKind::comma;
            token.text = ",";
        } else if (c == '"') {
            read_string(token);
        } else if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
            read_number(token);
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '#') {
            std::size_t start = m_at;
            // '#' counts as a word character, so "a#b" is one word; define() refuses such a word
            // as a name.
            while (m_at < m_text.size() && (std::isalnum(static_cast<unsigned char>(m_text[m_at])) || m_text[m_at] == '_' || m_text[m_at] == '#'))
                ++m_at;
            token.kind = TokenKind::word;
            token.text = std::string(m_text.substr(start, m_at - start));
        } else {
            token.kind = TokenKind::bad;
            token.text = std::string(1, c);
            // Steps over the unknown character, so that the next call moves on.
            ++m_at;
        }
        return token;
    }

private:
    void skip_space_and_comments()
    {
        while (m_at < m_text.size()) {
            char c = m_text[m_at];
            if (c == '\n') {
                ++m_line;
                ++m_at;
                m_line_start = true;
            } else if (c == '/' && m_at + 1 < m_text.size() && m_text[m_at + 1] == '*') {
                const std::size_t close = m_text.find("*/", m_at + 2);
                const std::size_t end = close == std::string_view::npos ? m_text.size() : close + 2;
                // Line breaks inside the comment are jumped over with it, so they are counted here
                // to keep later line numbers right. They do not set the line start: a '#' after
                // the comment begins a directive only if nothing else came before the comment on
                // its first line.
                for (std::size_t i = m_at; i < end; ++i)
                    m_line += m_text[i] == '\n' ? 1 : 0;
                m_at = end;
                m_unterminated_comment = close == std::string_view::npos;
                if (m_unterminated_comment)
                    return;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++m_at;
            } else if (c == '/' && m_at + 1 < m_text.size() && m_text[m_at + 1] == '/') {
                while (m_at < m_text.size() && m_text[m_at] != '\n')
                    ++m_at;
            } else {
                break;
            }
        }
    }

    // Reads up to the closing quote, which must come on the same line. The source "a ""b""" gives
    // the value a "b". On failure the text read so far gives way to a message that describe()
    // prints without quotes.
    void read_string(Token& token)
    {
        ++m_at; // opening quote
        for (;;) {
            if (m_at >= m_text.size() || m_text[m_at] == '\n') {
                token.kind = TokenKind::bad;
                token.text = "an unterminated string";
                return;
            }
            char c = m_text[m_at++];
            if (c == '"') {
                // Two quotes in a row stand for one and the string goes on; a single one ends it.
                if (m_at < m_text.size() && m_text[m_at] == '"') {
                    token.text += '"';
                    ++m_at;
                    continue;
                }
                break;
            }
            token.text += c;
        }
        token.kind = TokenKind::string;
    }

    // Reads the value first, then checks that digits alone filled the whole run, so that "12ab" is
    // one bad token and not a number followed by a word.
    void read_number(Token& token)
    {
        std::size_t start = m_at;
        bool negative = m_text[m_at] == '-';
        if (negative)
            ++m_at;
        int base = 10;
        // The prefix counts as hex even with no digit after it; "0x" then fails the check for at
        // least one digit.
        if (m_at + 1 < m_text.size() && m_text[m_at] == '0' && (m_text[m_at + 1] == 'x' || m_text[m_at + 1] == 'X')) {
            base = 16;
            m_at += 2;
        }
        std::size_t digits_start = m_at;
        std::uint64_t value = 0;
        bool too_big = false;
        while (m_at < m_text.size() && std::isxdigit(static_cast<unsigned char>(m_text[m_at]))) {
            char d = m_text[m_at];
            if (base == 10 && !std::isdigit(static_cast<unsigned char>(d)))
                break;
            // A hex letter counts from 10 in either case: 'c' and 'C' both give 12. In base 10 the
            // loop has already stopped at a letter.
            int digit = std::isdigit(static_cast<unsigned char>(d)) ? d - '0' : std::tolower(d) - 'a' + 10;
            value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
            // Once set, the flag stays set, because a long run of digits can wrap the 64-bit value
            // back to a small one.
            too_big = too_big || value > 0xFFFFFFFFull;
            ++m_at;
        }
        // A number runs into letters ("12ab") or has no digits: not a number.
        while (m_at < m_text.size() && (std::isalnum(static_cast<unsigned char>(m_text[m_at])) || m_text[m_at] == '_'))
            ++m_at;
        // Holds the whole run with sign and letters, so that an error quotes it as written.
        token.text = std::string(m_text.substr(start, m_at - start));
        // Finds where the digits alone end. For "12ab" that is after the 2 while `m_at` is after
        // the b, so the number is refused; a lone "-" has no digits and is refused too.
        std::size_t expected_end = digits_start;
        while (expected_end < m_text.size() && std::isxdigit(static_cast<unsigned char>(m_text[expected_end]))
            && (base == 16 || std::isdigit(static_cast<unsigned char>(m_text[expected_end]))))
            ++expected_end;
        bool well_formed = expected_end > digits_start && expected_end == m_at;
        // The positive limit is 0xFFFFFFFF, the negative one -0x80000000, the lowest 32-bit signed
        // value.
        if (!well_formed || too_big || (negative && value > 0x80000000ull)) {
            token.kind = TokenKind::bad;
            return;
        }
        token.kind = TokenKind::number;
        token.number = negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    int m_line = 1;
    bool m_line_start = true; // nothing but space and comments since the last line break
    bool m_unterminated_comment = false;
};

// Has either an id or a word name to be found by; `id` decides which of the two counts.
struct BitmapEntry {
    std::string name; // word names; empty for numbered ones
    std::optional<int> id;
    // A view into the module's embedded file, not a copy, so that data must stay in place as long
    // as the entry is registered.
    std::span<const unsigned char> bytes;
};

struct DialogEntry {
    std::optional<int> id;
    DialogTemplate dialog; // dialog.name: the word, or "#<id>"
};

struct ModuleResources {
    std::vector<DialogEntry> dialogs;
    std::vector<BitmapEntry> bitmaps;
};

// The map is built on first use, so it is ready even for a call made while other statics are still
// being set up. Adding another module does not move existing entries, which keeps the pointers
// from find_dialog_template valid.
std::map<HINSTANCE, ModuleResources>& modules()
{
    static std::map<HINSTANCE, ModuleResources> m;
    return m;
}

std::string describe(const Token& t)
{
    switch (t.kind) {
    case TokenKind::end:
        // An empty text means the script itself ended; line_token() fills in its own words for the
        // end of a directive.
        return t.text.empty() ? "the end of the script" : t.text;
    case TokenKind::string:
        return "\"" + t.text + "\"";
    case TokenKind::directive:
        return "'" + t.text + "'";
    case TokenKind::bad:
        // The lexer's messages begin with "an " and are printed bare, while bad input such as 12ab
        // is put in quotes.
        return t.text.rfind("an ", 0) == 0 ? t.text : "'" + t.text + "'";
    default:
        return "'" + t.text + "'";
    }
}

class Parser {
public:
    // Reads the first token at once, so directives at the top of the script are carried out during
    // construction. If one fails, the error waits in `m_error` until parse() reports it.
    // `directory` is kept by reference and must outlive the parser.
    Parser(const SimResourceDirectory& directory, ModuleResources& out)
        : m_directory(directory)
        , m_lexer(directory.script)
        , m_out(out)
    {
        advance();
    }

    // Stops at the first statement that fails. Entries parsed before it stay in the output, so the
    // caller must drop them on failure.
    bool parse(std::string& error)
    {
        while (m_token.kind != TokenKind::end) {
            if (!statement())
                break;
        }
        error = m_error;
        return m_error.empty();
    }

private:
    // The next token of the script, with directives carried out and defined names read as
    // their numbers. A failed directive ends the script.
    void advance()
    {
        for (;;) {
            m_token = m_lexer.next();
            if (m_token.kind != TokenKind::directive)
                break;
            if (!directive(m_token, "")) {
                // The end token makes parse() stop, or makes the unfinished statement fail;
                // fail_at() keeps the directive's own error in either case.
                m_token = Token {};
                m_token.kind = TokenKind::end;
                return;
            }
        }
        read_defined_name(m_token);
    }

    // Only the kind and number change. The text stays, so an error still quotes the name, and a
    // defined name no longer matches a keyword, since is_word() asks for a word.
    void read_defined_name(Token& token) const
    {
        if (token.kind != TokenKind::word)
            return;
        auto it = m_defines.find(token.text);
        if (it == m_defines.end())
            return;
        token.kind = TokenKind::number;
        token.number = it->second;
    }

    bool fail(const char* expected) { return fail_at(m_token, "", expected); }

    // `file` is empty for the script itself, else the name of the header being read.
    bool fail_at(const Token& token, const std::string& file, const char* expected)
    {
        // The first error wins; failures that follow from it leave it as it is.
        if (m_error.empty()) {
            m_error = (file.empty() ? "" : file + " ") + "line " + std::to_string(token.line) + ": expected " + expected + ", found "
                + describe(token);
        }
        return false;
    }

    // The next word of a directive line; its end reads as the end of the line.
    static Token line_token(Lexer& words)
    {
        Token token = words.next();
        if (token.kind == TokenKind::end)
            token.text = "the end of the line";
        return token;
    }

    // One directive line: #include (in the script only), #define or #pragma once.
    bool directive(const Token& line, const std::string& file)
    {
        // The leading '#' is taken off, or the new lexer would read the whole line as a directive
        // again.
        Lexer words(std::string_view(line.text).substr(1), line.line);
        Token keyword = line_token(words);
        // Only the script may include, so headers cannot nest and a header cannot include itself.
        if (keyword.kind == TokenKind::word && keyword.text == "include" && file.empty())
            return include(words);
        if (keyword.kind == TokenKind::word && keyword.text == "define")
            return define(words, file);
        if (keyword.kind == TokenKind::word && keyword.text == "pragma") {
            // Accepted without effect: a header included twice is read twice, which works because
            // define() allows a repeat with the same value.
            Token once = line_token(words);
            if (once.kind == TokenKind::word && once.text == "once" && line_token(words).kind == TokenKind::end)
                return true;
        }
        return fail_at(line, file, file.empty() ? "#include, #define or #pragma once" : "#define or #pragma once");
    }

    bool define(Lexer& words, const std::string& file)
    {
        // The name is not looked up among the defined names, so a repeated #define still sees a
        // word here.
        Token name = line_token(words);
        if (name.kind != TokenKind::word || name.text.find('#') != std::string::npos)
            return fail_at(name, file, "a name to define");
        Token value = line_token(words);
        // Resolved at once, so a name must be defined before it is used: after "#define A 5",
        // "#define B A" stores 5 for B.
        read_defined_name(value);
        if (value.kind != TokenKind::number)
            return fail_at(value, file, "a number or a defined name");
        Token rest = line_token(words);
        if (rest.kind != TokenKind::end)
            return fail_at(rest, file, "the end of the #define line");
        // Leaves an existing entry alone. Defining the name again with the same number passes,
        // with another number it fails.
        auto [it, added] = m_defines.emplace(name.text, value.number);
        if (!added && it->second != value.number)
            return fail_at(name, file, "a name not defined before with another value");
        return true;
    }

    // Reads a header the module embeds: nothing but directives and comments.
    bool include(Lexer& words)
    {
        Token name = line_token(words);
        if (name.kind != TokenKind::string)
            return fail_at(name, "", "a quoted header name");
        Token rest = line_token(words);
        if (rest.kind != TokenKind::end)
            return fail_at(rest, "", "the end of the #include line");
        const SimResourceFile* header = embedded_file(name.text);
        if (header == nullptr)
            return fail_at(name, "", "a header that the module embeds");
        // Counts lines from 1 within the header, and errors name the header, so the two belong
        // together.
        Lexer lines(std::string_view(reinterpret_cast<const char*>(header->data), header->size));
        for (;;) {
            Token token = lines.next();
            if (token.kind == TokenKind::end)
                return true;
            // An unterminated comment also ends up here, as a bad token, so the loop cannot run on
            // it forever.
            if (token.kind != TokenKind::directive)
                return fail_at(token, name.text, "#define or #pragma once");
            if (!directive(token, name.text))
                return false;
        }
    }

    // Compares names without regard to case, skips files without a name and returns the first
    // match, or null if there is none.
    const SimResourceFile* embedded_file(const std::string& name) const
    {
        for (std::size_t i = 0; i < m_directory.file_count; ++i) {
            const SimResourceFile& f = m_directory.files[i];
            if (f.name && base::equal_ignoring_case(f.name, name))
                return &f;
        }
        return nullptr;
    }

    // Keywords match in any letter case, unlike defined names.
    bool is_word(const char* word) const { return m_token.kind == TokenKind::word && base::equal_ignoring_case(m_token.text, word); }

    bool expect_word(const char* word, const char* what)
    {
        if (!is_word(word))
            return fail(what);
        advance();
        return true;
    }

    bool expect_comma()
    {
        if (m_token.kind != TokenKind::comma)
            return fail("','");
        advance();
        return true;
    }

    // Leaves `value` and the current token untouched on a mismatch, so the error names the
    // offending token.
    bool number(std::int64_t& value, const char* what)
    {
        if (m_token.kind != TokenKind::number)
            return fail(what);
        value = m_token.number;
        advance();
        return true;
    }

    bool integer(int& value, const char* what)
    {
        std::int64_t v = 0;
        // Checked before number() moves on, so the error points at this token. 0x90C800C0 is
        // 2429026496, fine as a style but refused here as a coordinate or id.
        if (m_token.kind == TokenKind::number && (m_token.number < INT32_MIN || m_token.number > INT32_MAX))
            return fail(what);
        if (!number(v, what))
            return false;
        value = static_cast<int>(v);
        return true;
    }

    bool style(win16::DWORD& value)
    {
        std::int64_t v = 0;
        if (!number(v, "a style number"))
            return false;
        // A negative number wraps to its 32-bit pattern: -1 becomes 0xFFFFFFFF.
        value = static_cast<win16::DWORD>(static_cast<std::uint32_t>(v));
        return true;
    }

    bool string(std::string& value, const char* what)
    {
        if (m_token.kind != TokenKind::string)
            return fail(what);
        // Copied before advance() overwrites the token.
        value = m_token.text;
        advance();
        return true;
    }

    bool rectangle(int& x, int& y, int& cx, int& cy)
    {
        return integer(x, "x") && expect_comma() && integer(y, "y") && expect_comma() && integer(cx, "a width") && expect_comma()
            && integer(cy, "a height");
    }

    // Numbers are compared with numbers and words with words, ignoring case. Dialogs and bitmaps
    // are checked apart, so one of each may share a name.
    bool name_taken(const std::optional<int>& id, const std::string& name, bool dialog) const
    {
        if (dialog) {
            for (const auto& d : m_out.dialogs) {
                if (id ? d.id == id : (!d.id && base::equal_ignoring_case(d.dialog.name, name)))
                    return true;
            }
            return false;
        }
        for (const auto& b : m_out.bitmaps) {
            if (id ? b.id == id : (!b.id && base::equal_ignoring_case(b.name, name)))
                return true;
        }
        return false;
    }

    bool statement()
    {
        std::optional<int> id;
        std::string name;
        // Kept because a duplicate is noticed only after the keyword has been passed; putting the
        // token back makes the error name the line and text of the resource name.
        Token name_token = m_token;
        if (m_token.kind == TokenKind::number) {
            if (m_token.number < 0 || m_token.number > 0xFFFF)
                return fail("a resource number from 0 to 65535");
            // A word with a #define has already become a number here, so such a resource is stored
            // by id and not by its word.
            id = static_cast<int>(m_token.number);
        } else if (m_token.kind == TokenKind::word) {
            name = m_token.text;
        } else {
            return fail("a resource name");
        }
        advance();
        if (is_word("BITMAP")) {
            advance();
            if (name_taken(id, name, false)) {
                m_token = name_token;
                return fail("a bitmap name not used before");
            }
            return bitmap(id, name);
        }
        if (is_word("DIALOG")) {
            advance();
            if (name_taken(id, name, true)) {
                m_token = name_token;
                return fail("a dialog name not used before");
            }
            return dialog(id, name);
        }
        return fail("BITMAP or DIALOG");
    }

    bool bitmap(const std::optional<int>& id, const std::string& name)
    {
        Token file_token = m_token;
        std::string file;
        if (!string(file, "a quoted file name"))
            return false;
        if (const SimResourceFile* f = embedded_file(file)) {
            // Stores a view of the embedded bytes without looking at their format.
            m_out.bitmaps.push_back(BitmapEntry { name, id, std::span<const unsigned char>(f->data, f->size) });
            return true;
        }
        m_token = file_token;
        return fail("a file that the module embeds");
    }

    bool dialog(const std::optional<int>& id, const std::string& name)
    {
        // Built locally and stored only after END, so a dialog that fails halfway never reaches
        // the output.
        DialogEntry entry;
        entry.id = id;
        DialogTemplate& d = entry.dialog;
        // Number 101 gives the name "#101", the form that numbered() also reads.
        d.name = id ? "#" + std::to_string(*id) : name;
        if (!rectangle(d.x, d.y, d.cx, d.cy))
            return false;
        // These statements may come in any order, repeat or be left out; of repeated ones the last
        // counts.
        for (;;) {
            if (is_word("STYLE")) {
                advance();
                if (!style(d.style))
                    return false;
            } else if (is_word("CAPTION")) {
                advance();
                if (!string(d.caption, "a quoted caption"))
                    return false;
            } else if (is_word("FONT")) {
                advance();
                if (!integer(d.font_points, "a point size") || !expect_comma() || !string(d.font_name, "a quoted font name"))
                    return false;
            } else {
                break;
            }
        }
        if (!expect_word("BEGIN", "STYLE, CAPTION, FONT or BEGIN"))
            return false;
        while (is_word("CONTROL")) {
            advance();
            DialogItemTemplate item;
            if (!string(item.text, "a quoted control text") || !expect_comma() || !integer(item.id, "a control id") || !expect_comma()
                || !string(item.class_name, "a quoted class name") || !expect_comma() || !style(item.style) || !expect_comma()
                || !rectangle(item.x, item.y, item.cx, item.cy))
                return false;
            d.items.push_back(std::move(item));
        }
        if (!expect_word("END", "CONTROL or END"))
            return false;
        m_out.dialogs.push_back(std::move(entry));
        return true;
    }

    const SimResourceDirectory& m_directory;
    Lexer m_lexer;
    ModuleResources& m_out;
    Token m_token;
    std::string m_error;
    std::map<std::string, std::int64_t> m_defines; // by name, letter case counting as in C
};

// Gives the id that a resource name stands for, or nothing for a word name. "#101" gives 101,
// while "#", "#12a" and "#65536" give nothing and are then compared as words.
std::optional<int> numbered(const char* name)
{
    // Must come first: here the pointer's value is the id itself and points at no text, so
    // `name[0]` could not be read.
    if (win16::IS_INTRESOURCE(name))
        return static_cast<int>(reinterpret_cast<std::uintptr_t>(name));
    if (name[0] == '#') {
        int value = 0;
        for (const char* p = name + 1; *p; ++p) {
            // The limit is tested before each further digit, so `value` cannot overflow however
            // long the text is.
            if (!std::isdigit(static_cast<unsigned char>(*p)) || value > 0xFFFF)
                return std::nullopt;
            value = value * 10 + (*p - '0');
        }
        return name[1] && value <= 0xFFFF ? std::optional<int>(value) : std::nullopt;
    }
    return std::nullopt;
}

const ModuleResources* resources_of(HINSTANCE instance)
{
    // Uses find() so that asking about an unknown module adds no empty entry to the map.
    auto it = modules().find(instance);
    return it == modules().end() ? nullptr : &it->second;
}

} // namespace

base::Status register_module_resources(HINSTANCE instance, const SimResourceDirectory* directory)
{
    if (!directory || !directory->script)
        return base::Status::error("line 1: expected a resource script, found none");
    if (directory->file_count > 0 && !directory->files)
        return base::Status::error("line 1: expected the embedded files, found none");
    // Parsed into a local first: a script with an error leaves what was registered for the
    // instance as it was, and a good one replaces it as a whole.
    ModuleResources parsed;
    std::string message;
    if (!Parser(*directory, parsed).parse(message))
        return base::Status::error(message);
    modules()[instance] = std::move(parsed);
    return base::Status::success();
}

// Ends the life of the templates that find_dialog_template returned for this module. An instance
// that isn't registered is ignored.
void unregister_module_resources(HINSTANCE instance) { modules().erase(instance); }

// The result points into the registered resources and holds until the module is registered again
// or unregistered.
const DialogTemplate* find_dialog_template(HINSTANCE instance, const char* name)
{
    const auto* module = resources_of(instance);
    if (!module || !name)
        return nullptr;
    auto id = numbered(name);
    for (const auto& d : module->dialogs) {
        // With an id only numbers are compared; otherwise numbered entries are passed over and
        // words compared without regard to case.
        if (id ? d.id == id : (!d.id && base::equal_ignoring_case(d.dialog.name, name)))
            return &d.dialog;
    }
    return nullptr;
}

// An embedded file of size 0 gives an empty span, which differs from no value, the answer for an
// unknown module or name.
std::optional<std::span<const unsigned char>> find_bitmap_resource(HINSTANCE instance, const char* name)
{
    const auto* module = resources_of(instance);
    if (!module || !name)
        return std::nullopt;
    auto id = numbered(name);
    for (const auto& b : module->bitmaps) {
        if (id ? b.id == id : (!b.id && base::equal_ignoring_case(b.name, name)))
            return b.bytes;
    }
    return std::nullopt;
}

} // namespace sim
