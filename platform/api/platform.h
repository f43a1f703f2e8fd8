// The whole windowing API the control is written against.
#pragma once

#include "platform/api/dialog.h"
#include "platform/api/gdi.h"
#include "platform/api/heap.h"
#include "platform/api/menu.h"
#include "platform/api/module.h"
#include "platform/api/text.h"
#include "platform/api/types.h"
#include "platform/api/window.h"
