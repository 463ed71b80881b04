// What the host's commands share: the options, the exit codes, and one call into the plug-in.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "funcplug.h"
#include "loader.h"

namespace host {

// The control word a host's thread usually runs with: invalid operation, division by zero and
// overflow unmasked, 64-bit precision, rounding to nearest.
constexpr uint16_t kDefaultControlWord = 0x1372;

constexpr int kExitException = 2;
constexpr int kExitFault = 3;
constexpr int kExitUsage = 64;
constexpr int kExitLoad = 69;

struct Options {
    std::string plugin;
    uint16_t control_word = kDefaultControlWord;
};

struct Plugin {
    funcplug_set_text set_file = nullptr;
    funcplug_get_text get_file = nullptr;
    // The exports looked up so far, by name; emptied whenever the plug-in is bound again.
    std::unordered_map<std::string, funcplug_function> exports;
};

// Loads the plug-in of the options and binds SetFile and GetFile; reports a failure on stderr.
bool Load(const Options& options, Plugin& plugin);
// Binds SetFile and GetFile of the loaded plug-in.
bool Bind(Plugin& plugin, std::string& error);

struct Call {
    enum { kOk, kException, kFault, kError } status;
    std::string result;  // ok: the result text; error: why
    CallResult raised;
    std::string file_text;  // after a failure
};

// SetFile, the export, GetFile; checks that the export left the control word as it found it.
Call CallExport(Plugin& plugin, const std::string& name, const std::string& text, uint16_t control_word);

// A control word in hexadecimal, "0x" optional.
bool ParseHex(const std::string& text, uint16_t& value);

// The plug-in's information texts as `info` prints them, in UTF-8.
bool InfoText(std::string& text, std::string& error);

// Windows only: the DLL's version resource as a host reads it, one "NAME<TAB>VALUE" line an item.
bool VersionText(const std::string& plugin_path, std::string& text, std::string& error);

// `batch`: the batch protocol on stdin and stdout.
int CommandBatch(Options options);

}  // namespace host
