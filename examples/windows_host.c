/* windows_host.c: a complete host of funcplug in plain C for 32- and 64-bit Windows.
 *
 * It loads funcplug.dll (funcplug64.dll in a 64-bit process) from beside itself, finds the
 * exports with GetProcAddress, and makes each call one unit of work: SetFile, one get... export,
 * GetFile. Module exceptions and processor faults are caught, reported and cleaned up as every
 * host must: the exception object ended with FUNCPLUG_END_EXCEPTION, the x87 unit reset after a
 * fault.
 *
 * Built with MinGW-w64 from the source tree's root:
 *     i686-w64-mingw32-gcc -std=c99 -I include examples/windows_host.c -lversion -o windows_host.exe
 * (x86_64-w64-mingw32-gcc for 64-bit), and run beside funcplug.dll or funcplug64.dll.
 */
#include <windows.h>

#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "funcplug.h"

static HMODULE plugin;
/* An export as its own type: GetProcAddress returns a FARPROC, and GCC takes void (*)(void) as the
 * one function pointer type that converts to any other without a warning. */
#define FIND_EXPORT(type, name) ((type)(void (*)(void))GetProcAddress(plugin, name))
static funcplug_set_text set_file;
static funcplug_get_text get_file;

/* ---- catching what leaves an export --------------------------------------------------------
 *
 * With MSVC (or clang-cl) a call is guarded with structured exception handling:
 *
 *     __try {
 *         function();
 *     } __except (note_exception(GetExceptionInformation())) {
 *         ... the code and the object noted by the filter, which returns EXCEPTION_EXECUTE_HANDLER;
 *         then, as below: end the object, or reset the x87 unit after a fault
 *     }
 *
 * MinGW GCC has no __try/__except. The same is done with a vectored exception handler, armed only
 * around the call: it notes the code (and for a module exception the object, parameter [1]) and
 * jumps back to the setjmp in guarded_call. Jumping out of the middle of an export is safe: a call
 * abandoned at any instruction leaves nothing behind in the module. One thread calls the plug-in
 * here; a host with several threads keeps `armed` and `recovery` per thread. */
static jmp_buf recovery;
static volatile LONG armed;
static volatile DWORD caught_code;
static struct funcplug_exception *volatile caught_object;

static LONG CALLBACK on_exception(EXCEPTION_POINTERS *info)
{
    const EXCEPTION_RECORD *record = info->ExceptionRecord;
    if (!armed) return EXCEPTION_CONTINUE_SEARCH;
    if (record->ExceptionCode == FUNCPLUG_MODULE_EXCEPTION) {
        caught_object =
            (struct funcplug_exception *)record->ExceptionInformation[FUNCPLUG_EXCEPTION_OBJECT_PARAMETER];
    } else if (record->ExceptionCode >= 0xC0000000u) {
        caught_object = NULL; /* a fault: STATUS_FLOAT_..., access violation, ... */
    } else {
        return EXCEPTION_CONTINUE_SEARCH; /* informational, such as OutputDebugString */
    }
    caught_code = record->ExceptionCode;
    armed = 0;
    longjmp(recovery, 1);
}

/* ---- the x87 control word ------------------------------------------------------------------
 * The plug-in computes under the calling thread's control word and never changes it. MSVC for
 * 32-bit x86 writes the same three as `__asm fnstcw word`, `__asm fldcw word` and
 * `__asm { fninit; fldcw word }`; for x64 it has no inline assembly and takes them from an .asm
 * file. */
#if defined(__GNUC__)
static unsigned short x87_control_word(void)
{
    unsigned short word;
    __asm__ __volatile__("fnstcw %0" : "=m"(word));
    return word;
}
static void x87_load_control_word(unsigned short word) { __asm__ __volatile__("fldcw %0" : : "m"(word)); }
/* After a fault the plug-in's operands are still on the register stack and the condition's flags
 * are still set: without this the next call faults at once, and after a few more the stack
 * overflows (STATUS_FLOAT_STACK_CHECK). */
static void x87_reset(unsigned short word)
{
    __asm__ __volatile__("fninit\n\tfldcw %0"
                         :
                         : "m"(word)
                         : "memory", "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)");
}
#else
#error "x87_control_word, x87_load_control_word and x87_reset need this compiler's inline assembly"
#endif

/* Calls one export on `text` under the thread's present control word, and writes what came of it
 * into `out`. */
static void guarded_call(const char *name, const char *text, char *out, size_t out_size)
{
    funcplug_function function = FIND_EXPORT(funcplug_function, name);
    unsigned short word = x87_control_word();
    if (function == NULL) {
        _snprintf(out, out_size, "no export %s", name);
    } else {
        set_file(text); /* the plug-in copies the text: the buffer is ours again at once */
        if (setjmp(recovery) == 0) {
            armed = 1;
            function();
            armed = 0;
            /* Valid until the next SetFile or get... call: copied. */
            _snprintf(out, out_size, "%s", get_file());
        } else if (caught_code == FUNCPLUG_MODULE_EXCEPTION) {
            struct funcplug_exception *object = caught_object;
            _snprintf(out, out_size, "module exception, kind %u: %s; FileText \"%s\"", (unsigned)object->Kind,
                      object->Message != NULL ? object->Message : "", get_file());
            FUNCPLUG_END_EXCEPTION(object); /* exactly once, after the last read */
        } else {
            x87_reset(word);
            _snprintf(out, out_size, "fault 0x%08lX; FileText \"%s\"", (unsigned long)caught_code, get_file());
        }
    }
    out[out_size - 1] = '\0';
}

static void show(const char *name, const char *text)
{
    char result[256];
    guarded_call(name, text, result, sizeof(result));
    printf("0x%04X  %s %s -> %s\n", x87_control_word(), name, text, result);
}

/* ---- the version resource -------------------------------------------------------------------
 * Its strings are Russian, code page 1251. VerQueryValueW returns them as they are; VerQueryValueA
 * turns every Cyrillic letter into '?' unless the system's ANSI code page is 1251. */
static void show_version(const WCHAR *path)
{
    static const WCHAR *const keys[] = {L"FileDescription", L"ProductName", L"FileVersion"};
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(path, &ignored);
    void *data = size != 0 ? malloc(size) : NULL;
    WORD *translation = NULL;
    UINT length = 0;
    size_t i;
    if (data == NULL || !GetFileVersionInfoW(path, 0, size, data) ||
        !VerQueryValueW(data, L"\\VarFileInfo\\Translation", (void **)&translation, &length) || length < 4) {
        printf("no version resource\n");
        free(data);
        return;
    }
    for (i = 0; i < sizeof(keys) / sizeof(keys[0]); ++i) {
        WCHAR key[64];
        WCHAR *value = NULL;
        char utf8[256] = "(missing)";
        _snwprintf(key, 64, L"\\StringFileInfo\\%04x%04x\\%ls", translation[0], translation[1], keys[i]);
        key[63] = L'\0';
        if (VerQueryValueW(data, key, (void **)&value, &length) && value != NULL)
            WideCharToMultiByte(CP_UTF8, 0, value, -1, utf8, sizeof(utf8), NULL, NULL);
        printf("%ls: %s\n", keys[i], utf8);
    }
    free(data);
}

int main(void)
{
    const WCHAR *name = sizeof(void *) == 8 ? L"funcplug64.dll" : L"funcplug.dll";
    WCHAR path[MAX_PATH];
    WCHAR *slash;
    funcplug_get_text get_short_info;
    unsigned short host_word = x87_control_word();

    /* From beside this program, not from the search path. */
    GetModuleFileNameW(NULL, path, MAX_PATH);
    slash = wcsrchr(path, L'\\');
    wcscpy(slash != NULL ? slash + 1 : path, name);
    plugin = LoadLibraryW(path);
    if (plugin == NULL) {
        fprintf(stderr, "cannot load %ls (error %lu)\n", path, (unsigned long)GetLastError());
        return 1;
    }
    set_file = FIND_EXPORT(funcplug_set_text, "SetFile");
    get_file = FIND_EXPORT(funcplug_get_text, "GetFile");
    get_short_info = FIND_EXPORT(funcplug_get_text, "GetShortInfo");
    if (set_file == NULL || get_file == NULL || get_short_info == NULL) {
        fprintf(stderr, "%ls is not funcplug\n", path);
        return 1;
    }
    AddVectoredExceptionHandler(1, on_exception);
    SetConsoleOutputCP(CP_UTF8);
    printf("%s\n", get_short_info());

    /* Invalid operation, division by zero and overflow unmasked, 64-bit precision. */
    x87_load_control_word(0x1372);
    show("getHypot", "3|4");
    show("getExp", "1");
    show("getSLNDepreciation", "1000|100|0"); /* kind 10: a life below 1 */
    show("getCoTan", "0");                    /* division by zero, unmasked here */
    show("getHypot", "3|4");                  /* the unit was reset after the fault */

    /* All masked, 53-bit precision: no fault, and results rounded to 53 bits along the way. */
    x87_load_control_word(0x027F);
    show("getExp", "1");
    show("getCoTan", "0");
    show("getSLNDepreciation", "1000|100|0"); /* under every control word */

    x87_load_control_word(host_word);
    show_version(path);
    FreeLibrary(plugin);
    return 0;
}
