// The status codes of the faults the host reports, and the x87 flags behind them.
#pragma once

#include <cstdint>

#include "funcplug.h"

namespace host {

// The status code Windows reports for an x87 fault: the first unmasked flag in the order
// invalid (a stack fault when bit 6 is set), zero divide, denormal, overflow, underflow, precision.
inline uint32_t X87StatusCode(uint16_t status_word, uint16_t control_word) {
    uint16_t unmasked = status_word & ~control_word & 0x3F;
    if (unmasked & 0x01) return (status_word & 0x40) ? FUNCPLUG_STATUS_FLOAT_STACK_CHECK : FUNCPLUG_STATUS_FLOAT_INVALID_OPERATION;
    if (unmasked & 0x04) return FUNCPLUG_STATUS_FLOAT_DIVIDE_BY_ZERO;
    if (unmasked & 0x02) return FUNCPLUG_STATUS_FLOAT_DENORMAL_OPERAND;
    if (unmasked & 0x08) return FUNCPLUG_STATUS_FLOAT_OVERFLOW;
    if (unmasked & 0x10) return FUNCPLUG_STATUS_FLOAT_UNDERFLOW;
    if (unmasked & 0x20) return FUNCPLUG_STATUS_FLOAT_INEXACT_RESULT;
    return FUNCPLUG_STATUS_FLOAT_INVALID_OPERATION;
}

inline const char* StatusText(uint32_t code) {
    switch (code) {
        case FUNCPLUG_STATUS_ACCESS_VIOLATION: return "access violation";
        case FUNCPLUG_STATUS_FLOAT_DENORMAL_OPERAND: return "floating-point denormal operand";
        case FUNCPLUG_STATUS_FLOAT_DIVIDE_BY_ZERO: return "floating-point division by zero";
        case FUNCPLUG_STATUS_FLOAT_INEXACT_RESULT: return "floating-point inexact result";
        case FUNCPLUG_STATUS_FLOAT_INVALID_OPERATION: return "floating-point invalid operation";
        case FUNCPLUG_STATUS_FLOAT_OVERFLOW: return "floating-point overflow";
        case FUNCPLUG_STATUS_FLOAT_STACK_CHECK: return "floating-point stack check";
        case FUNCPLUG_STATUS_FLOAT_UNDERFLOW: return "floating-point underflow";
        case FUNCPLUG_STATUS_INTEGER_DIVIDE_BY_ZERO: return "integer division by zero";
        case FUNCPLUG_STATUS_INTEGER_OVERFLOW: return "integer overflow";
        case FUNCPLUG_STATUS_PRIVILEGED_INSTRUCTION: return "privileged instruction";
        case FUNCPLUG_STATUS_STACK_OVERFLOW: return "stack overflow";
        default: return "exception";
    }
}

}  // namespace host
