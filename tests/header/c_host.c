/* A host in C89 that knows funcplug through its public header alone, which is all it includes:
 * linked with the plug-in it computes the hypotenuse of 3 and 4 and counts both lists of the
 * header. check_c_header.sh runs it natively and compiles it for every Windows target. */
#include "funcplug.h"

#define COUNT_ENTRY_POINT(name) +1
#define COUNT_FUNCTION(name, fields, arguments, result, description) +1

/* Every function export has the type funcplug_function. */
#define FUNCTION_ADDRESS(name, fields, arguments, result, description) name,
static const funcplug_function functions[] = {FUNCPLUG_FUNCTION_LIST(FUNCTION_ADDRESS) 0};

/* How a host ends an exception object it caught. */
static void end_exception(struct funcplug_exception *object) { FUNCPLUG_END_EXCEPTION(object); }

/* 0 when all is as expected; else the number of the first check that failed. */
int main(void) {
    void (*end)(struct funcplug_exception *) = end_exception;
    funcplug_set_text set_file = SetFile;
    funcplug_get_text get_file = GetFile;
    const char *result;
    if (0 FUNCPLUG_ENTRY_POINT_LIST(COUNT_ENTRY_POINT) != 12) return 1;
    if (0 FUNCPLUG_FUNCTION_LIST(COUNT_FUNCTION) != 70 || functions[70] != 0) return 2;
    set_file("3|4");
    getHypot();
    result = get_file();
    if (result[0] != '5' || result[1] != '\0') return 3;
    if (FUNCPLUG_KIND_ARGUMENT_ERROR != 10 || FUNCPLUG_MODULE_EXCEPTION != 0x0EEDFADEu) return 4;
    return end == 0 ? 5 : 0;
}
