// Makes the generated block of the public header include/funcplug.h from the module's own lists:
// the prototypes of the twelve entry points and of every function export, and both lists as
// X-macros for hosts and tools (the command-line host takes its catalogue from them).
//
//   funcplug_header                  prints the block
//   funcplug_header --check HEADER   exit 1 when HEADER's block differs from it
//   funcplug_header --update HEADER  writes it into HEADER
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>

#include "PluginAPI/entry_points.h"
#include "pfunc/catalogue.h"
#include "pfunc/forms.h"

namespace {

// Split looks for the first occurrence of each marker: the rest of the begin marker's line stays
// with the text before the block, and the block ends where the end marker starts.
constexpr char kBegin[] = "/* funcplug:generated:begin";
constexpr char kEnd[] = "/* funcplug:generated:end";

struct EntryPoint {
    const char* name;
    const char* result;
    const char* parameters;
};
// Block writes the stringized parameters straight after the name and adds no parentheses of its
// own.
#define FUNCPLUG_HEADER_ENTRY_POINT(name, result, parameters) {#name, #result, #parameters},
constexpr EntryPoint kEntryPoints[] = {FUNCPLUG_ENTRY_POINTS(FUNCPLUG_HEADER_ENTRY_POINT)};

struct Function {
    const char* name;
    const char* fields;
    const char* arguments;
    const char* result;
    const char* description;
};
// Each catalogue row keeps its stringized name, its fields and description as given, and the
// kShape strings of its argument and result forms; the computation is dropped.
#define FUNCPLUG_HEADER_FUNCTION(name, arguments, result, computation, fields, description) \
    {#name, fields, pfunc::forms::arguments::kShape, pfunc::forms::result::kShape, description},
constexpr Function kElementary[] = {FUNCPLUG_ELEMENTARY_EXPORTS(FUNCPLUG_HEADER_FUNCTION)};
constexpr Function kStatistical[] = {FUNCPLUG_STATISTICAL_EXPORTS(FUNCPLUG_HEADER_FUNCTION)};
constexpr Function kFinancial[] = {FUNCPLUG_FINANCIAL_EXPORTS(FUNCPLUG_HEADER_FUNCTION)};

struct Group {
    const char* title;
    const Function* begin;
    const Function* end;
};
// The group order here, and the row order within each list, set the order of both the prototypes
// and FUNCPLUG_FUNCTION_LIST.
const Group kGroups[] = {
    {"Elementary", std::begin(kElementary), std::end(kElementary)},
    {"Statistical", std::begin(kStatistical), std::end(kStatistical)},
    {"Financial", std::begin(kFinancial), std::end(kFinancial)},
};

// Only quotes and backslashes are escaped, so the text x"y comes out as "x\"y"; every other
// character is copied unchanged.
std::string Literal(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// A comment cannot hold its own end.
std::string CommentText(const std::string& text) {
    // Nothing in main catches this exception, so the tool ends through std::terminate and writes
    // nothing.
    if (text.find("*/") != std::string::npos) throw std::runtime_error("\"*/\" in catalogue text: " + text);
    return text;
}

std::string Block() {
    std::ostringstream out;
    out << "\n/* The twelve plug-in entry points. */\n";
    for (const EntryPoint& e : kEntryPoints)
        out << e.result << " FUNCPLUG_CALL " << e.name << e.parameters << ";\n";
    out << "\n/* The function exports: FileText holds the argument fields before the call, the result after it. */\n";
    for (const Group& group : kGroups) {
        out << "/* " << group.title << " */\n";
        for (const Function* f = group.begin; f != group.end; ++f) {
            // With empty fields, the prototype's comment is the description alone; otherwise it
            // reads "fields: description".
            std::string fields = f->fields;
            out << "void FUNCPLUG_CALL " << f->name << "(void); /* "
                << CommentText(fields.empty() ? f->description : fields + ": " + f->description) << " */\n";
        }
    }
    out << "\n/* The same lists as data, in the same order. FUNCPLUG_ENTRY_POINT_LIST(X) calls X(name) for every\n"
           " * entry point; FUNCPLUG_FUNCTION_LIST(X) calls X(name, \"argument fields\", \"argument form\",\n"
           " * \"result form\", \"what it computes\") for every function export. */\n";
    out << "#define FUNCPLUG_ENTRY_POINT_LIST(X)";
    for (const EntryPoint& e : kEntryPoints) out << " \\\n    X(" << e.name << ")";
    out << "\n#define FUNCPLUG_FUNCTION_LIST(X)";
    for (const Group& group : kGroups)
        for (const Function* f = group.begin; f != group.end; ++f)
            out << " \\\n    X(" << f->name << ", " << Literal(f->fields) << ", " << Literal(f->arguments) << ", "
                << Literal(f->result) << ", " << Literal(f->description) << ")";
    // The last X line has no trailing backslash, so this newline ends the #define, and the blank
    // line separates it from the end marker.
    out << "\n\n";
    return out.str();
}

// The header cut around its block: the text up to and including the begin line, the block, and the
// text from the end line on.
struct Parts {
    std::string before, block, after;
};

bool Split(const std::string& header, Parts& parts) {
    std::size_t begin = header.find(kBegin);
    std::size_t end = header.find(kEnd);
    // Both markers must be present, with the end after the begin; a header that lacks either one
    // counts as having no block.
    if (begin == std::string::npos || end == std::string::npos || end < begin) return false;
    std::size_t block_start = header.find('\n', begin) + 1;
    parts = {header.substr(0, block_start), header.substr(block_start, end - block_start), header.substr(end)};
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // The block is built before the arguments are checked, so bad catalogue text stops every mode,
    // printing included.
    std::string block = Block();
    if (argc == 1) {
        std::cout << block;
        return 0;
    }
    std::string mode = argv[1];
    if (argc != 3 || (mode != "--check" && mode != "--update")) {
        std::cerr << "usage: funcplug_header [--check | --update HEADER]\n";
        return 64;
    }
    std::ifstream in(argv[2], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    Parts parts;
    // An unreadable file gets the same message and exit code as a header that has no markers.
    if (!in || !Split(text.str(), parts)) {
        std::cerr << "funcplug_header: no generated block in " << argv[2] << "\n";
        return 1;
    }
    if (mode == "--check") {
        // The comparison is byte for byte, and binary mode keeps line endings as they are, so a
        // header with different line endings reads as stale.
        if (parts.block == block) {
            std::cout << "public header: 1 passed, 0 failed\n";
            return 0;
        }
        std::cerr << argv[2] << " is stale; regenerate its block with: funcplug_header --update " << argv[2] << "\n";
        return 1;
    }
    // The file is truncated and rewritten from the parts read above, so any text outside the block
    // is kept exactly as it was.
    std::ofstream out(argv[2], std::ios::binary);
    out << parts.before << block << parts.after;
    return out ? 0 : 1;
}
