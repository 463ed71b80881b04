// The host's own x87 control: what a host does around each call into the plug-in. (The plug-in's
// instructions are its own affair; the host shares no code with it.)
#pragma once

#include <cstdint>

namespace host::fpu {

// fnclex: clears the exception flags without waiting.
inline void ClearFlags() { asm volatile("fnclex" ::: "memory"); }
// fldcw: loads a control word.
inline void LoadControlWord(uint16_t word) { asm volatile("fldcw %0" : : "m"(word) : "memory"); }
// fnstcw: the control word in force.
inline uint16_t ControlWord() {
    uint16_t word;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}
// fninit: resets the unit after a fault (control word 0x037F, empty stack, flags clear).
inline void Reset() {
    asm volatile("fninit" ::: "memory", "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)");
}
// The tag word, two bits a register: 0xFFFF when the register stack is empty, as it must be
// between calls. FNSTENV masks every condition after storing, so the environment goes back at once.
// That round trip is slow, so the usual case is answered from the status word: the stack top
// starts at register 0, balanced pushes and pops leave it there, and a value left behind moves it
// (only eight of them would not).
inline uint16_t TagWord() {
    uint16_t status;
    asm volatile("fnstsw %0" : "=m"(status));
    if ((status & 0x3800) == 0) return 0xFFFF;
    struct {
        uint32_t control, status, tag, rest[4];
    } environment;
    asm volatile("fnstenv %0\n\tfldenv %0" : "=m"(environment) : : "memory");
    return static_cast<uint16_t>(environment.tag);
}

}  // namespace host::fpu
