/*
 * Keeps the control word the FPU is reset to: taken from the live FPU, optionally re-masked by a
 * platform override at start-up, then reloaded after fninit.
 */
#include "err/controlword.h"

#include "platform/platform.h"
#include "x87/x87.h"

namespace err {

uint16_t RecordedControlWord = kBuiltInControlWord;

void RecordControlWord() { RecordedControlWord = x87::fnstcw(); }

void ResetFpu() {
    x87::fninit();
    x87::fldcw(RecordedControlWord);
}

void StartUpFpu() {
    uint32_t mask_value;
    if (platform::FpuMaskOverride(&mask_value)) RecordedControlWord = WithMaskValue(RecordedControlWord, mask_value);
    ResetFpu();
}

}  // namespace err
