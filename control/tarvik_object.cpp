// The TARVIK object's construction and destruction: the hidden window class of the pop-up
// owner and designer windows lives exactly as long as the object.
#include "control/tarvik.h"

namespace tarvik {

TARVIK::TARVIK(win16::HINSTANCE instance)
    : m_instance(instance)
{
    win16::WNDCLASS window_class {};
    window_class.style = 0;
    window_class.lpfnWndProc = TARVIK::POPUPWNDPROC;
    window_class.cbClsExtra = 0;
    window_class.cbWndExtra = 4; // the hctl of the control the window serves, at offset 0
    window_class.hInstance = m_instance;
    window_class.hIcon = nullptr;
    window_class.hCursor = nullptr;
    window_class.hbrBackground = nullptr;
    window_class.lpszMenuName = nullptr;
    window_class.lpszClassName = CLASS_TEMP_TARVIK;
    // A class that fails to register shows later as a window that cannot be created.
    win16::RegisterClass(&window_class);
}

TARVIK::~TARVIK() { win16::UnregisterClass(CLASS_TEMP_TARVIK, m_instance); }

} // namespace tarvik
