// The plug-in's exports as the tests call them: linked in, declared by the public header.
#pragma once

#include <cstdint>
#include <string>

#include "PluginAPI/PluginAPI.h"
#include "funcplug.h"
#include "host/loader.h"
#include "pfunc/catalogue.h"
#include "pfunc/frame.h"
#include "platform/platform.h"
#include "support/fpu.h"
#include "x87/x87.h"

namespace testing_support {

constexpr uint16_t kHostControlWord = 0x1372;  // invalid, zero divide, overflow unmasked

// SetFile(text), the export under the control word, and what became of it.
struct ExportCall {
    host::CallResult raised;
    std::string file_text;
};

inline ExportCall CallExport(void (*function)(), const std::string& text, uint16_t control_word = kHostControlWord) {
    SetFile(text.c_str());
    ExportCall call{host::GuardedCall(function, control_word), GetFile()};
    // Whatever the outcome short of a fault, the export leaves the x87 register stack empty.
    if (call.raised.outcome != host::Outcome::kFault) {
        EXPECT_EQ(0xFFFF, call.raised.tag_word) << text;
    }
    x87::fnclex();
    x87::fldcw(0x037F);
    return call;
}

}  // namespace testing_support
