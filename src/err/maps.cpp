/*
 * Turns run-time error indexes into module exceptions. An index from 1 to 24 selects a kind and
 * message from the run-time error map. Any other index is read as an input/output failure: its
 * code is the calling thread's pending result, looked up in the input/output map.
 * SetPendingIoResult must store that code before the error is reported, and ErrorToException
 * consumes it.
 */
#include "err/maps.h"

namespace err {

const TExceptMapRec kExceptMap[kRunTimeErrorCount] = {
    {FUNCPLUG_KIND_OUT_OF_MEMORY, "Out of memory"},
    {FUNCPLUG_KIND_INVALID_POINTER, "Invalid pointer operation"},
    {FUNCPLUG_KIND_DIVISION_BY_ZERO, "Division by zero"},
    {FUNCPLUG_KIND_RANGE_ERROR, "Range check error"},
    {FUNCPLUG_KIND_INTEGER_OVERFLOW, "Integer overflow"},
    {FUNCPLUG_KIND_INVALID_OPERATION, "Invalid floating point operation"},
    {FUNCPLUG_KIND_FLOAT_DIVISION_BY_ZERO, "Division by zero"},
    {FUNCPLUG_KIND_FLOAT_OVERFLOW, "Floating point overflow"},
    {FUNCPLUG_KIND_FLOAT_UNDERFLOW, "Floating point underflow"},
    {FUNCPLUG_KIND_INVALID_CAST, "Invalid class typecast"},
    {FUNCPLUG_KIND_ACCESS_VIOLATION, "Access violation at address %p. %s of address %p"},
    {FUNCPLUG_KIND_PRIVILEGED_INSTRUCTION, "Privileged instruction"},
    {FUNCPLUG_KIND_CONTROL_C, "^C"},
    {FUNCPLUG_KIND_STACK_OVERFLOW, "Stack overflow"},
    {FUNCPLUG_KIND_VARIANT_ERROR, "EVariant"},
    {FUNCPLUG_KIND_VARIANT_ERROR, "EVariant"},
    {FUNCPLUG_KIND_VARIANT_ERROR, "EVariant"},
    {FUNCPLUG_KIND_VARIANT_ERROR, "EVariant"},
    {FUNCPLUG_KIND_VARIANT_ERROR, "EVariant"},
    {FUNCPLUG_KIND_VARIANT_ERROR, "EVariant"},
    {FUNCPLUG_KIND_ASSERTION_FAILED, "Assertion failed"},
    {FUNCPLUG_KIND_EXTERNAL_EXCEPTION, "External exception %x"},
    {FUNCPLUG_KIND_INTERFACE_NOT_SUPPORTED, "Interface not supported"},
    {FUNCPLUG_KIND_SAFECALL_EXCEPTION, "Exception in safecall method"},
};

const TErrorRec kIoErrorMap[kIoErrorCount] = {
    {2, "File not found"}, {3, "Invalid filename"}, {4, "Too many open files"},
    {5, "File access denied"}, {100, "End of file"}, {101, "Disk full"},
};

namespace {
// One pending code per thread, so a result set on one thread is never taken by an error raised on
// another.
thread_local uint32_t pending_io_result = 0;
}  // namespace

void SetPendingIoResult(uint32_t code) { pending_io_result = code; }
uint32_t PendingIoResult() { return pending_io_result; }

void ErrorToException(uint8_t index, const void* error_address) {
    Exception* object;
    // Index 1 is the first map entry; any index outside 1 to 24 takes the input/output path below.
    if (index >= 1 && index <= kRunTimeErrorCount) {
        const TExceptMapRec& entry = kExceptMap[index - 1];
        object = Exception::Create(entry.Kind, entry.Message);
    } else {
        uint32_t code = pending_io_result;
        // Reset before raising, so a later error whose code was never set finds 0 rather than this
        // one.
        pending_io_result = 0;
        const char* message = nullptr;
        // The codes in the map are distinct, so at most one entry matches; for example, code 101
        // gives "Disk full".
        for (const TErrorRec& entry : kIoErrorMap)
            if (entry.Code == code) message = entry.Message;
        if (message != nullptr) {
            object = Exception::Create(FUNCPLUG_KIND_IN_OUT_ERROR, message);
        } else {
            // A code without an entry is formatted into the message; for example, 7 gives "I/O
            // error 7".
            uintptr_t argument = code;
            object = Exception::CreateFmt(FUNCPLUG_KIND_IN_OUT_ERROR, "I/O error %d", &argument, 1);
        }
        // The shared out-of-memory object stands in when even this object cannot be made.
        if (object->Kind == FUNCPLUG_KIND_IN_OUT_ERROR) object->IoResultCode = code;
    }
    RaiseModuleException(object, error_address);
}

}  // namespace err
