// The table of subcommands with their help texts.
#include "tools/tarvik/commands.h"

namespace tarvik_tool {

namespace {

const Command s_commands[] = {
    { "info", "the control class as the host registered it",
        "usage: tarvik info [--module PATH]\n"
        "Prints the registered class: its properties (index, name, type, flags, offset, shown, saved)\n"
        "and its event with the parameter profile.\n",
        command_info },
    { "new", "write a new form holding Tarvik controls",
        "usage: tarvik new FORM.frm [--controls N] [--module PATH]\n"
        "Writes a new form with N Tarvik controls (default 1) named Tarvik1, Tarvik2, ...\n"
        "Refuses to overwrite an existing file.\n",
        command_new },
    { "menu", "print a control's menu, its verdict and warnings",
        "usage: tarvik menu FORM.frm [--control NAME] [--lint] [--module PATH]\n"
        "Prints the menu as an indented tree with index, name and flags, the property window's\n"
        "text, and the design dialog's verdict on OK. Exits 1 when OK would refuse the menu.\n"
        "  --lint   also warn of what passes OK but is probably a mistake (exit 1 with warnings)\n",
        command_menu },
    { "show", "open a control's menu in run mode and pick from it",
        "usage: tarvik show FORM.frm [--control NAME] [--x TWIPS --y TWIPS] [--align left|right|center]\n"
        "                   [--button left|right] [--region L,T,R,B] [--pick PATH | --dismiss]\n"
        "Runs the form, opens the menu through Action, prints the open menu at its place on the\n"
        "screen, applies the pick (captions such as File/Save, or positions such as #0/#2) or\n"
        "dismisses it, and prints the Click event as the program receives it.\n",
        command_show },
    { "design", "edit a control's menu in the design window",
        "usage: tarvik design FORM.frm [--control NAME] --keys FILE|- [--module PATH]\n"
        "Opens the design window through the Menu property's editor and plays the user actions of\n"
        "FILE, one a line: type \"text\", key NAME, press \"&Next\" | press 1008, answer OK, and\n"
        "render (print the dialog at that point); ' starts a comment. Saves the form when OK\n"
        "stores the menu; exits 1 when the actions ran out or did not apply.\n",
        command_design },
    { "run", "run a scenario file",
        "usage: tarvik run SCENARIO [--out DIR] [--module PATH]\n"
        "Runs the scenario's statements and user actions and prints a transcript. Relative\n"
        "save paths start at --out (default: the scenario's folder); relative load paths too,\n"
        "and then at the scenario's folder. Exits 1 at the first failed expectation or\n"
        "unexpected error, with the file and line.\n",
        command_run },
    { "demo", "walk through everything with the bundled scenario",
        "usage: tarvik demo [--module PATH]\n"
        "Runs examples/demo.scn: a new form, the design window building a nested menu, save,\n"
        "load, show, pick, Click. Files go to a temporary folder.\n",
        command_demo },
    { nullptr, nullptr, nullptr, nullptr },
};

} // namespace

const Command* commands() { return s_commands; }

} // namespace tarvik_tool
