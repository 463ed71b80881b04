// The host-facing shell: the twelve plug-in entry points and the three module globals behind them.
#pragma once

#include <cstdint>

#include "PluginAPI/entry_points.h"
#include "PluginAPI/export.h"
#include "runtime/session.h"
#include "runtime/text.h"

namespace PluginAPI {

// The exchange text of every function export: the host's argument text after SetFile, the result
// text after an export. Like PathText, a session global (runtime/session.h) released by Finalize.
extern runtime::Text& FileText;
// Stored by SetPath, read by nothing.
extern runtime::Text& PathText;
// The host's opaque value; never dereferenced.
extern void* DataPtr;

// The constant texts, Windows-1251 bytes.
extern const char kCopyrightText[];
extern const char kShortInfoText[];
extern const char kInfoText[];

// Unit finalisation at unload: FileText first, then PathText.
void Finalize();

}  // namespace PluginAPI

#define FUNCPLUG_DECLARE_ENTRY_POINT(name, result, parameters) FUNCPLUG_API result name parameters;
FUNCPLUG_ENTRY_POINTS(FUNCPLUG_DECLARE_ENTRY_POINT)
#undef FUNCPLUG_DECLARE_ENTRY_POINT
