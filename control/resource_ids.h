/* The module's resource ids: the controls of the DESIGN dialog template and the bitmaps.
   resources/tarvik.rc includes this file, so it holds nothing but #define lines that both
   resource compilers (windres and the sim's script reader) and C++ read alike. */
#pragma once

/* Controls of the DESIGN template. */
#define IDC_CAPTION 101
#define IDC_NAME 102
#define IDC_OUTDENT 1000
#define IDC_INDENT 1001
#define IDC_MOVEUP 1002
#define IDC_MOVEDOWN 1003
#define IDC_CHECKED 1004
#define IDC_ENABLED 1005
#define IDC_VISIBLE 1006
#define IDC_INSERT 1007
#define IDC_NEXT 1008
#define IDC_DELETE 1009
#define IDC_LIST 1010

/* The arrow bitmaps of the four owner-drawn buttons. */
#define IDB_ARROW_DOWN 101
#define IDB_ARROW_UP 102
#define IDB_ARROW_LEFT 103
#define IDB_ARROW_RIGHT 104

/* The toolbox pictures: the model names the first; the host finds the others at fixed
   offsets from it. */
#define IDB_TOOLBOX_UP 8000
#define IDB_TOOLBOX_DOWN 8001
#define IDB_TOOLBOX_MONO 8003
#define IDB_TOOLBOX_EGA 8006
