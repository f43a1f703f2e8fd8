// Test and tool access to the headless window system: reset, screen, accounting, faults.
#pragma once

#include <string>

#include "platform/api/types.h"

namespace sim {

// Destroys every window, menu, GDI object and heap block, forgets classes, messages, the
// input script and recorded failures, and restores the default screen.
void reset();

// The virtual screen: 640 x 480 pixels at 96 pixels per inch unless a test asks otherwise.
void set_screen(int width, int height, int pixels_per_inch);
int screen_width();
int screen_height();
int pixels_per_inch();

// What the window system has handed out and not yet taken back.
struct Accounting {
    int windows = 0; // live windows
    int classes = 0; // registered window classes
    int menus = 0; // live menus, submenus included
    int gdi_objects = 0; // pens, brushes and bitmaps created and not deleted (stock ones excluded)
    int device_contexts = 0; // DCs obtained and not released or deleted
    int heap_blocks = 0; // global heap blocks not freed
    bool operator==(const Accounting&) const = default;
};
Accounting accounting();
std::string describe(const Accounting& accounting);

// Delivers posted messages until the queue is empty; answers how many were dispatched.
int pump_messages();

// Fault injection: the n-th creation of that kind from now fails (1 is the next one);
// 0 turns it off. Creation counts run from the last reset.
enum class Resource { heap,
    window,
    menu,
    gdi };
void fail_nth(Resource kind, int n);
// Called by the sim at every creation of that kind: answers true when it must fail.
bool should_fail(Resource kind);
int creations(Resource kind);
// Called with the kind each time an armed fault makes a creation fail, before the creation
// answers its failure (a fault walk looks at the caller's stack there); null turns it off.
using FaultHook = void (*)(Resource kind);
void set_fault_hook(FaultHook hook);

// Every sim module that keeps state registers a reset hook, run by reset() in order.
using ResetHook = void (*)();
void add_reset_hook(ResetHook hook);
// Every sim module that hands out resources registers an accounting hook that adds its counts.
using AccountingHook = void (*)(Accounting&);
void add_accounting_hook(AccountingHook hook);

} // namespace sim
