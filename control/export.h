// Marks the module's exported entry points.
#pragma once

#if defined(_WIN32)
#define TARVIK_EXPORT extern "C" __declspec(dllexport)
#else
#define TARVIK_EXPORT extern "C" __attribute__((visibility("default")))
#endif
