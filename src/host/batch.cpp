// `funcplug batch`: one line in, one line out. An input line is EXPORT<TAB>TEXT (the text escaped);
// the answer is ok<TAB>RESULT, exception<TAB>KIND<TAB>MESSAGE<TAB>FILETEXT, fault<TAB>0xCODE<TAB>FILETEXT
// or error<TAB>WHY. Besides the calls, four directives:
//   @cw<TAB>HEX   the control word for the calls that follow (answered "ok<TAB>0xHHHH")
//   @reload       unload and load the plug-in again, back to its state at load ("ok<TAB>reloaded")
//   @info         the plug-in's information texts as `info` prints them, escaped
//   @version      the version resource as `version` prints it, escaped (Windows)
// The last two let an emulated run, where every process start is slow, check them in the batch.
// Answers are flushed only when no further line is at hand: a program that writes one line and
// waits gets its answer at once, while a file or a busy pipe is answered in large writes.
#include <cstdio>
#include <string>
#include <string_view>

#include "escape.h"
#include "host.h"
#include "line_input.h"

namespace host {

int CommandBatch(Options options) {
    Plugin plugin;
    if (!Load(options, plugin)) return kExitLoad;
    LineInput input;
    std::string line, text, out;  // kept from line to line, with their storage
    for (;;) {
        if (!input.LineReady()) std::fflush(stdout);
        if (!input.Next(line)) break;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t tab = line.find('\t');
        std::string name = line.substr(0, tab);
        Unescape(tab == std::string::npos ? std::string_view() : std::string_view(line).substr(tab + 1), text);
        out.clear();
        if (name == "@cw") {
            if (ParseHex(text, options.control_word)) out = "ok\t" + Hex(options.control_word, 4);
            else out = "error\tbad control word " + Escape(text);
        } else if (name == "@reload") {
            std::string error;
            if (ReloadPlugin(error) && Bind(plugin, error)) out = "ok\treloaded";
            else out = "error\t" + Escape(error);
        } else if (name == "@info" || name == "@version") {
            std::string result, error;
#if defined(_WIN32)
            bool ok = name == "@info" ? InfoText(result, error) : VersionText(options.plugin, result, error);
#else
            bool ok = name == "@info" ? InfoText(result, error) : (error = "no version resource on this platform", false);
#endif
            out = ok ? "ok\t" + Escape(result) : "error\t" + Escape(error);
        } else {
            Call call = CallExport(plugin, name, text, options.control_word);
            switch (call.status) {
                case Call::kOk: AppendEscaped(out.assign("ok\t"), call.result); break;
                case Call::kException:
                    out = "exception\t" + std::to_string(call.raised.kind) + "\t" + Escape(call.raised.message) +
                          "\t" + Escape(call.file_text);
                    break;
                case Call::kFault: out = "fault\t" + Hex(call.raised.fault_code, 8) + "\t" + Escape(call.file_text); break;
                case Call::kError: out = "error\t" + Escape(call.result); break;
            }
        }
        out += '\n';
        std::fwrite(out.data(), 1, out.size(), stdout);
    }
    std::fflush(stdout);
    return 0;
}

}  // namespace host
