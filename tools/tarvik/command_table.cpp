// The table of subcommands with their help texts, and the options they share.
#include "tools/tarvik/commands.h"

namespace tarvik_tool {

namespace {

// Ties each command word to its help texts and to the function that declares its options. main
// walks the entries from commands() until the null name, adds a CLI11 subcommand for each with the
// second text as its summary and the third as its footer, and calls the last member at once to get
// the Runner it keeps until the parse is done. The null entry must therefore stay last: an entry
// after it would not be registered, and without it the walk would run past the array.
const Command s_commands[] = {
    { "info", "the control class as the host registered it",
        "Prints the registered class: its properties (index, name, type, flags, offset, shown, saved)\n"
        "and its event with the parameter profile.",
        declare_info },
    { "new", "write a new form holding Tarvik controls",
        "Writes a new form with N Tarvik controls (default 1) named Tarvik1, Tarvik2, ...\n"
        "Refuses to overwrite an existing file.",
        declare_new },
    { "menu", "print a control's menu, its verdict and warnings",
        "Prints the menu as an indented tree with index, name and flags, the property window's\n"
        "text, and the design dialog's verdict on OK. Exits 1 when OK would refuse the menu.\n"
        "With --from MENU it makes the control's menu of the form's own menu MENU (the items of\n"
        "its Begin Menu block) and saves the form; a menu the list cannot hold writes nothing.",
        declare_menu },
    { "show", "open a control's menu in run mode and pick from it",
        "Runs the form, opens the menu through Action, prints the open menu at its place on the\n"
        "screen, applies the pick (captions such as File/Save, or positions such as #0/#2) or\n"
        "dismisses it, and prints the Click event as the program receives it.",
        declare_show },
    { "design", "edit a control's menu in the design window",
        "Opens the design window through the Menu property's editor and plays the user actions of\n"
        "FILE, one a line: type \"text\", key NAME, press Indent | press \"&Next\" | press 1008 |\n"
        "press List#3, answer OK, render (print the window with its controls' names) and png FILE\n"
        "(write the screen as a picture); ' starts a comment. Saves the form when OK stores the\n"
        "menu; exits 1 when an action did not apply or was never taken, naming its line. The\n"
        "controls' names and the key names: docs/USAGE.md.",
        declare_design },
    { "run", "run a scenario file",
        "Runs the scenario's statements and user actions and prints a transcript. Relative\n"
        "save paths start at --out (default: a new temporary folder, named at the end when it\n"
        "holds something); relative load paths too,\n"
        "and then at the scenario's folder. Exits 1 at the first failed expectation or\n"
        "unexpected error, with the file and line.",
        declare_run },
    { "demo", "walk through everything with the bundled scenario",
        "Runs examples/demo.scn: a new form, the design window building a nested menu, save,\n"
        "load, show, pick, Click. Files go to a temporary folder.",
        declare_demo },
    { nullptr, nullptr, nullptr, nullptr },
};

} // namespace

// Points into an array with static lifetime, so callers may keep the pointer and free nothing.
const Command* commands() { return s_commands; }

// CLI11 writes to path when the command line is parsed, so the string has to outlive this call;
// declare_run, for one, passes a field held by a shared pointer. Without the option the string
// keeps its value.
CLI::Option* add_module_option(CLI::App& app, std::string& path)
{
    return app.add_option("--module", path, "the control module to load (default: $TARVIK_MODULE, else the one beside tarvik)")
        ->option_text("PATH");
}

// The same lifetime rule holds for name. The option text replaces the type CLI11 would print after
// the option in the help.
CLI::Option* add_control_option(CLI::App& app, std::string& name)
{
    return app.add_option("--control", name, "the control to work on, wherever it sits in the form; NAME(2) for an element of a control array (default: the form's first Tarvik control)")->option_text("NAME");
}

} // namespace tarvik_tool
