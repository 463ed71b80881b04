// funcplug: the command-line host. Loads the plug-in by path as any host does and drives it through
// its exported names: SetFile, one export, GetFile.
//
//   funcplug [--plugin PATH] [--cw HEX] call EXPORT [TEXT]
//   funcplug [--plugin PATH] [--cw HEX] batch          lines EXPORT<TAB>TEXT on stdin
//   funcplug list [--names | --markdown]
//   funcplug [--plugin PATH] info
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "catalogue.h"
#include "escape.h"
#include "funcplug.h"
#include "host.h"
#include "loader.h"
#include "status.h"
#include "suggest.h"
#include "windows1251.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

namespace host {

// ---- calling ------------------------------------------------------------------------------------

bool Bind(Plugin& plugin, std::string& error) {
    // Looked up again on every bind, since a reload can place the plug-in elsewhere; the export
    // cache is emptied for the same reason.
    plugin.set_file = reinterpret_cast<funcplug_set_text>(host::FindExport("SetFile"));
    plugin.get_file = reinterpret_cast<funcplug_get_text>(host::FindExport("GetFile"));
    plugin.exports.clear();
    if (plugin.set_file == nullptr || plugin.get_file == nullptr) {
        error = "the plug-in does not export SetFile and GetFile";
        return false;
    }
    return true;
}

bool Load(const Options& options, Plugin& plugin) {
    std::string error;
    // Bind runs only after a successful load; either failure leaves its message in error.
    if (!host::LoadPlugin(options.plugin, error) || !Bind(plugin, error)) {
        std::fprintf(stderr, "funcplug: %s\n", error.c_str());
        return false;
    }
    return true;
}

// Finds the export through the catalogue and the plug-in and caches its address, guards SetFile
// and the export, reads GetFile, then checks the x87 state before choosing a status.
Call CallExport(Plugin& plugin, const std::string& name, const std::string& text, uint16_t control_word) {
    Call call{};
    // A cached address skips both lookups; since Bind empties the cache, a bind after a reload
    // looks every name up again.
    auto known = plugin.exports.find(name);
    if (known == plugin.exports.end()) {
        // Names outside the catalogue are refused even if the plug-in exports them, with the
        // closest catalogue names as a hint.
        if (FindFunction(name) == nullptr) {
            call.status = Call::kError;
            call.result = "unknown export " + name + " (closest: " + ClosestExports(name) + ")";
            return call;
        }
        auto found = reinterpret_cast<funcplug_function>(host::FindExport(name.c_str()));
        if (found == nullptr) {
            call.status = Call::kError;
            call.result = "the plug-in does not export " + name;
            return call;
        }
        known = plugin.exports.emplace(name, found).first;
    }
    funcplug_function function = known->second;
    // SetFile can raise too (a copy that cannot be made): guard it like the export.
    static funcplug_set_text set_file;
    static const char* argument;
    set_file = plugin.set_file;
    argument = text.c_str();
    call.raised = host::GuardedCall([] { set_file(argument); }, control_word);
    // The export runs only when SetFile returned; if SetFile raised or faulted, that result stands
    // for the whole call.
    if (call.raised.outcome == host::Outcome::kReturned) call.raised = host::GuardedCall(function, control_word);
    // Called unguarded in every case, so the file text is at hand for a failure as well.
    const char* file = plugin.get_file();
    // After a return or a module exception the word must be the one loaded, e.g. --cw 1372 and
    // 0x137F after the call give an error instead of the result.
    if (call.raised.outcome != host::Outcome::kFault && call.raised.control_word != control_word) {
        call.status = Call::kError;
        call.result = "control word changed from " + Hex(control_word, 4) + " to " + Hex(call.raised.control_word, 4);
        return call;
    }
    // Checked after the control word, so a call that breaks both is reported for the control word.
    if (call.raised.outcome != host::Outcome::kFault && call.raised.tag_word != 0xFFFF) {
        call.status = Call::kError;
        call.result = name + " left values on the x87 register stack (tag word " + Hex(call.raised.tag_word, 4) + ")";
        return call;
    }
    // A fault is judged under the word in force when it struck; 0 means that word could not be
    // read and is not taken as a change.
    if (call.raised.outcome == host::Outcome::kFault && call.raised.control_word != control_word &&
        call.raised.control_word != 0) {
        call.status = Call::kError;
        call.result = "fault " + Hex(call.raised.fault_code, 8) + " under control word " +
                      Hex(call.raised.control_word, 4) + " instead of " + Hex(control_word, 4);
        return call;
    }
    // Only a return makes the file text the result; the failures keep it in file_text beside the
    // details in raised.
    switch (call.raised.outcome) {
        case host::Outcome::kReturned: call.status = Call::kOk; call.result = file; break;
        case host::Outcome::kModuleException: call.status = Call::kException; call.file_text = file; break;
        case host::Outcome::kFault: call.status = Call::kFault; call.file_text = file; break;
    }
    return call;
}

// ---- commands -----------------------------------------------------------------------------------

int CommandCall(const Options& options, const std::vector<std::string>& args) {
    // The export and an optional text, which defaults to empty.
    if (args.empty() || args.size() > 2) {
        std::fprintf(stderr, "usage: funcplug call EXPORT [TEXT]\n");
        return kExitUsage;
    }
    // Checked against the catalogue before loading, so a misspelled name fails without touching
    // the plug-in.
    if (FindFunction(args[0]) == nullptr) {
        std::fprintf(stderr, "funcplug: unknown export %s; closest: %s\n", args[0].c_str(),
                     ClosestExports(args[0]).c_str());
        return kExitUsage;
    }
    Plugin plugin;
    if (!Load(options, plugin)) return kExitLoad;
    Call call = CallExport(plugin, args[0], args.size() > 1 ? args[1] : "", options.control_word);
    switch (call.status) {
        // Each outcome has its own exit code: 0, kExitException, kExitFault, and 1 for an error
        // the host found itself.
        case Call::kOk: std::printf("%s\n", call.result.c_str()); return 0;
        case Call::kException:
            std::fprintf(stderr, "exception kind=%u: %s\n", call.raised.kind, call.raised.message.c_str());
            return kExitException;
        case Call::kFault:
            std::fprintf(stderr, "fault %s: %s\n", Hex(call.raised.fault_code, 8).c_str(),
                         host::StatusText(call.raised.fault_code));
            return kExitFault;
        case Call::kError: std::fprintf(stderr, "funcplug: %s\n", call.result.c_str()); return 1;
    }
    return 1;
}

bool ParseHex(const std::string& text, uint16_t& value) {
    char* end = nullptr;
    // Base 16 accepts an optional 0x prefix; the whole text must be used and fit 16 bits, e.g.
    // 0x1372 and 1372 both give 0x1372, while 12g or 10000 fail.
    unsigned long v = std::strtoul(text.c_str(), &end, 16);
    // An empty text parses as 0 with nothing left over, so it is refused on its own.
    if (text.empty() || *end != '\0' || v > 0xFFFF) return false;
    value = static_cast<uint16_t>(v);
    return true;
}

int CommandList(const std::vector<std::string>& args) {
    std::string format = args.empty() ? "" : args[0];
    if (format == "--names") {
        // The entry points first, then the catalogue's functions, one name per line.
        for (std::size_t i = 0; i < kEntryPointCount; ++i) std::printf("%s\n", kEntryPoints[i]);
        for (std::size_t i = 0; i < kFunctionCount; ++i) std::printf("%s\n", kFunctions[i].name);
    } else if (format == "--markdown") {
        std::printf("| export | argument text | arguments | result | computes |\n|---|---|---|---|---|\n");
        for (std::size_t i = 0; i < kFunctionCount; ++i) {
            const Function& e = kFunctions[i];
            std::string fields = e.fields;
            std::string escaped;
            // A pipe inside the argument text would end the table cell, so it is written as \|.
            for (char c : fields) escaped += c == '|' ? std::string("\\|") : std::string(1, c);
            // An empty argument text leaves the cell empty instead of holding an empty code span.
            std::printf("| `%s` | %s | %s | %s | %s |\n", e.name, escaped.empty() ? "" : ("`" + escaped + "`").c_str(),
                        e.arguments, e.result, e.description);
        }
    } else if (format.empty()) {
        for (std::size_t i = 0; i < kFunctionCount; ++i) {
            const Function& e = kFunctions[i];
            // Padded columns for reading in a terminal.
            std::printf("%-26s %-34s %-12s %s\n", e.name, e.arguments, e.result, e.description);
        }
    } else {
        std::fprintf(stderr, "usage: funcplug list [--names | --markdown]\n");
        return kExitUsage;
    }
    return 0;
}

bool InfoText(std::string& text, std::string& error) {
    auto short_info = reinterpret_cast<funcplug_get_text>(host::FindExport("GetShortInfo"));
    auto info = reinterpret_cast<funcplug_get_text>(host::FindExport("GetInfo"));
    if (short_info == nullptr || info == nullptr) {
        error = "the plug-in does not export GetShortInfo and GetInfo";
        return false;
    }
    // Both texts are converted from Windows-1251 to UTF-8; carriage returns are dropped from the
    // long text so its lines end in plain newlines.
    std::string lines = FromWindows1251(info());
    lines.erase(std::remove(lines.begin(), lines.end(), '\r'), lines.end());
    // The short text, a blank line, then the long text, closed by a newline.
    text = FromWindows1251(short_info()) + "\n\n" + lines + "\n";
    return true;
}

int CommandInfo(const Options& options) {
    Plugin plugin;
    if (!Load(options, plugin)) return kExitLoad;
    std::string text, error;
    // A plug-in that loads but lacks the information exports also ends with kExitLoad.
    if (!InfoText(text, error)) {
        std::fprintf(stderr, "funcplug: %s\n", error.c_str());
        return kExitLoad;
    }
    std::fputs(text.c_str(), stdout);
    return 0;
}

#if defined(_WIN32)
int CommandVersion(const Options& options) {
    std::string text, error;
    // Works from the path in the options; this command does not load the plug-in first.
    if (!host::VersionText(options.plugin, text, error)) {
        std::fprintf(stderr, "funcplug: %s\n", error.c_str());
        return kExitLoad;
    }
    std::fputs(text.c_str(), stdout);
    return 0;
}
#endif

int Usage() {
    std::fprintf(stderr,
                 "usage: funcplug [--plugin PATH] [--cw HEX] COMMAND\n"
                 "  call EXPORT [TEXT]   SetFile(TEXT), the export, then print GetFile\n"
                 "  batch                lines EXPORT<TAB>TEXT on stdin, one result line each\n"
                 "  list [--names|--markdown]  the catalogue of exports\n"
                 "  info                 the plug-in's information texts\n"
                 "  version              the DLL's version resource (Windows)\n");
    return kExitUsage;
}

}  // namespace host

using namespace host;

int main(int argc, char** argv) {
#if defined(_WIN32)
    // Byte for byte the native host's output: no CR LF translation, no end of file at 0x1A.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    Options options;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::size_t i = 0;
    // Options come first: the loop stops at the first argument not starting with --, which is
    // taken as the command.
    for (; i < args.size() && args[i].rfind("--", 0) == 0; ++i) {
        // An option without its value, a --cw value ParseHex refuses, or an unknown option prints
        // the usage.
        if (args[i] == "--plugin" && i + 1 < args.size()) {
            options.plugin = args[++i];
        } else if (args[i] == "--cw" && i + 1 < args.size() && ParseHex(args[i + 1], options.control_word)) {
            ++i;
        } else {
            return Usage();
        }
    }
    // Options with no command after them are a usage error.
    if (i == args.size()) return Usage();
    std::string command = args[i];
    // Everything after the command goes to it; batch and info take none of it.
    std::vector<std::string> rest(args.begin() + static_cast<long>(i) + 1, args.end());
    if (command == "call") return CommandCall(options, rest);
    if (command == "batch") return CommandBatch(options);
    if (command == "list") return CommandList(rest);
    if (command == "info") return CommandInfo(options);
#if defined(_WIN32)
    if (command == "version") return CommandVersion(options);
#endif
    // An unknown command, and version outside Windows, print the usage.
    return Usage();
}
