/*
 * Turns failures into module Exception objects and failure texts. An OS exception record is
 * classified by its code into a map index. An access violation gets a formatted message that names
 * the faulting module when one is found. Indices 3 to 21 take their kind and message from
 * kExceptMap, and everything else becomes an external exception carrying the code. Assertions are
 * formatted and raised from the caller's address, and FailureText renders an object and an address
 * as module-relative text for ShowFailure.
 */
#include "err/failure.h"

#include <cstring>

#include "err/maps.h"
#include "platform/platform.h"
#include "runtime/error.h"

namespace err {

namespace {
struct OsCodeMapping {
    uint8_t low_byte;
    uint8_t index;
};
// Looked up by the low byte, and only for codes 0xC0000000 to 0xC00000FD.
constexpr OsCodeMapping kOsCodeMap[] = {
    {0x94, 3}, {0x8C, 4}, {0x95, 5}, {0x8F, 6}, {0x90, 6}, {0x92, 6}, {0x8E, 7},
    {0x91, 8}, {0x8D, 9}, {0x93, 9}, {0x05, 11}, {0x96, 12}, {0xFD, 14},
};
constexpr uint8_t kExternalExceptionIndex = 22;
constexpr uint8_t kAccessViolationIndex = 11;

uintptr_t Argument(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

// The part after the last ':', '\' or '/'.
const char* FileNameOf(const char* path) {
    // With no separator the whole path is returned; a trailing separator yields the empty name.
    const char* name = path;
    for (const char* p = path; *p != '\0'; ++p)
        if (*p == ':' || *p == '\\' || *p == '/') name = p + 1;
    return name;
}
}  // namespace

uint8_t OsCodeToIndex(uint32_t code) {
    // Codes outside this range, and codes inside it whose low byte has no entry, give index 22;
    // for example 0xC0000094 matches low byte 0x94 and gives 3.
    if (code < 0xC0000000u || code > 0xC00000FDu) return kExternalExceptionIndex;
    for (const OsCodeMapping& m : kOsCodeMap)
        if (m.low_byte == (code & 0xFF)) return m.index;
    return kExternalExceptionIndex;
}

Exception* AccessViolationObject(const OsExceptionRecord* record, const char* module_file) {
    // Any nonzero first information word is reported as a write; the second word is the address
    // that was accessed.
    const char* access = record->ExceptionInformation[0] == 0 ? "Read" : "Write";
    uintptr_t target = record->ExceptionInformation[1];
    if (module_file != nullptr) {
        const uintptr_t arguments[] = {Argument(record->ExceptionAddress), Argument(FileNameOf(module_file)),
                                       Argument(access), target};
        return Exception::CreateFmt(FUNCPLUG_KIND_ACCESS_VIOLATION,
                                    "Access violation at address %p in module '%s'. %s of address %p", arguments, 4);
    }
    const uintptr_t arguments[] = {Argument(record->ExceptionAddress), Argument(access), target};
    return Exception::CreateFmt(FUNCPLUG_KIND_ACCESS_VIOLATION, "Access violation at address %p. %s of address %p",
                                arguments, 3);
}

Exception* OsToException(const OsExceptionRecord* record) {
    uint8_t index = OsCodeToIndex(record->ExceptionCode);
    Exception* object;
    if (index == kAccessViolationIndex) {
        char module_file[261];
        const void* base;
        // Only when the faulting address lies in a loaded module does the message name that
        // module, reduced to its file name.
        bool in_module = platform::ModuleOfAddress(record->ExceptionAddress, module_file, sizeof(module_file), &base);
        object = AccessViolationObject(record, in_module ? module_file : nullptr);
    } else if (index >= 3 && index <= 21) {
        // The map is read one below the index, so index 3 takes kExceptMap[2].
        const TExceptMapRec& entry = kExceptMap[index - 1];
        object = Exception::Create(entry.Kind, entry.Message);
    } else {
        const uintptr_t argument = record->ExceptionCode;
        object = Exception::CreateFmt(FUNCPLUG_KIND_EXTERNAL_EXCEPTION, "External exception %x", &argument, 1);
    }
    // Not on the shared out-of-memory object that stands in when this one cannot be made.
    if (object->Kind != FUNCPLUG_KIND_OUT_OF_MEMORY) object->OsRecord = record;
    return object;
}

void AssertToException(const char* message, const char* file, int32_t line, const void* caller) {
    // A null or empty message becomes the default text, and a null file prints as empty.
    const char* text = message != nullptr && *message != '\0' ? message : "Assertion failed";
    const uintptr_t arguments[] = {Argument(text), Argument(file != nullptr ? file : ""),
                                   static_cast<uintptr_t>(static_cast<intptr_t>(line))};
    RaiseModuleException(Exception::CreateFmt(FUNCPLUG_KIND_ASSERTION_FAILED, "%s (%s, line %d)", arguments, 3), caller);
}

std::size_t FailureText(const Exception* object, const void* address, char* buffer, std::size_t size) {
    char module_file[261] = "";
    const void* base = nullptr;
    uintptr_t offset;
    if (platform::ModuleOfAddress(address, module_file, sizeof(module_file), &base)) {
        offset = Argument(address) - Argument(base);
    } else {
        // Outside any module the name falls back to this module's own, or to empty if that also
        // fails; a null address reports offset 0.
        if (!platform::OwnModuleName(module_file, sizeof(module_file))) module_file[0] = '\0';
        offset = address == nullptr ? 0 : Argument(address) - 0x1000;
    }
    const char* class_name = object != nullptr ? Exception::ClassName() : "unknown";
    const char* message = object != nullptr && object->Message != nullptr ? object->Message : "";
    const uintptr_t arguments[] = {Argument(class_name), Argument(module_file), offset, Argument(message),
                                   Argument("")};
    char text[platform::kFormatBufferSize];
    std::size_t length = platform::FormatText(text, "Exception %s in module %s at %p.\n%s%s", arguments, 5);
    // The text is always formatted first; a zero size writes nothing, otherwise the text is cut to
    // size - 1 characters plus a NUL and that length is returned.
    if (size == 0) return 0;
    if (length >= size) length = size - 1;
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    return length;
}

void ShowFailure(const Exception* object, const void* address) {
    char text[platform::kFormatLimit];
    FailureText(object, address, text, sizeof(text));
    platform::ShowMessage(text);
}

void ShowAndHalt(Exception* object, const void* address) {
    ShowFailure(object, address);
    platform::Halt(1);
}

// ---- start-up and shut-down --------------------------------------------------------------------

void InstallHooks() { runtime::hooks = {&ErrorToException, &AssertToException}; }

// Empties runtime::hooks, undoing InstallHooks.
void RemoveHooks() { runtime::hooks = {}; }

}  // namespace err
