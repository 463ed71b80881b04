// The twelve plug-in entry points in their documented order, X(name, result, parameters), their
// types spelled as a C host writes them. The declarations of the exports, the .def file of the
// Windows DLL and the public header are all made from this one list.
#pragma once

#define FUNCPLUG_ENTRY_POINTS(X)             \
    X(Settings, void, (void))                \
    X(Copyright, const char*, (void))        \
    X(GetShortInfo, const char*, (void))     \
    X(GetInfo, const char*, (void))          \
    X(GetType, int, (void))                  \
    X(SetParentWindow, void, (void))         \
    X(Draw, void, (void))                    \
    X(SetPath, void, (const char* text))     \
    X(SetFile, void, (const char* text))     \
    X(GetFile, const char*, (void))          \
    X(SetData, void, (void* value))          \
    X(GetData, void*, (void))
