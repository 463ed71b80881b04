// Calls through the shipped DLL as a Windows host makes them: the record of a module exception,
// the host's control word at a fault, and the process's committed memory over many failing calls.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>

#include "funcplug.h"
#include "host/loader.h"
#include "support/raise.h"

namespace {

class DllTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(host::LoadPlugin("", error)) << error;
    }
    static void TearDownTestSuite() { host::UnloadPlugin(); }

    static funcplug_function Export(const char* name) {
        return reinterpret_cast<funcplug_function>(host::FindExport(name));
    }
    static void SetFile(const char* text) {
        reinterpret_cast<funcplug_set_text>(host::FindExport("SetFile"))(text);
    }
};

// The image of the loaded module that holds the address, or null.
const void* ImageOf(uintptr_t address) {
    MEMORY_BASIC_INFORMATION region;
    if (VirtualQuery(reinterpret_cast<const void*>(address), &region, sizeof(region)) == 0) return nullptr;
    return region.Type == MEM_IMAGE ? region.AllocationBase : nullptr;
}

TEST_F(DllTest, AModuleExceptionRecordsWhereTheModuleRaisedIt) {
    const void* dll = ImageOf(reinterpret_cast<uintptr_t>(Export("getHypot")));
    ASSERT_NE(nullptr, dll);
    const struct {
        const char* name;
        const char* text;
        uint8_t kind;
        const char* message;
    } cases[] = {
        {"getSLNDepreciation", "1000|100|0", 10, "SLNDepreciation"},
        {"getInternalRateOfReturn", "-2|100", 10, "InternalRateOfReturn"},
        {"getMean", "", 10, "Mean"},
        {"getSumInt", "2147483647|1", 8, "Integer overflow"},
    };
    for (const auto& c : cases) {
        SetFile(c.text);
        funcplug_function function = Export(c.name);
        auto raise = testing_support::RaiseOf([function] { function(); });
        ASSERT_TRUE(raise) << c.name;
        EXPECT_EQ(FUNCPLUG_MODULE_EXCEPTION, raise->code);
        EXPECT_EQ(FUNCPLUG_NONCONTINUABLE, raise->flags);
        EXPECT_EQ(FUNCPLUG_MODULE_EXCEPTION_PARAMETERS, raise->parameter_count);
        uintptr_t raise_address = raise->parameters[FUNCPLUG_RAISE_ADDRESS_PARAMETER];
        EXPECT_EQ(dll, ImageOf(raise_address)) << c.name;
        // On 32-bit Windows the record's own address is the raise address too.
        if (sizeof(void*) == 4) {
            EXPECT_EQ(raise_address, reinterpret_cast<uintptr_t>(raise->address)) << c.name;
        }
        auto* object = reinterpret_cast<funcplug_exception*>(
            raise->parameters[FUNCPLUG_EXCEPTION_OBJECT_PARAMETER]);
        EXPECT_EQ(c.kind, object->Kind);
        EXPECT_STREQ(c.message, object->Message);
        FUNCPLUG_END_EXCEPTION(object);
    }
}

// The context of a fault holds the host's control word: the module computed under it and never
// loaded another. A module exception returns to the host under the same word.
TEST_F(DllTest, FailuresLeaveTheHostsControlWord) {
    const struct {
        const char* name;
        const char* text;
        host::Outcome outcome;
        uint32_t fault_code;
    } cases[] = {
        {"getCoTan", "0", host::Outcome::kFault, 0xC000008E},
        {"getSqrt", "-1", host::Outcome::kFault, 0xC0000090},
        {"getExp", "710", host::Outcome::kFault, 0xC0000091},
        {"getPower", "-8|0.5", host::Outcome::kFault, 0xC0000090},
        {"getSLNDepreciation", "1000|100|0", host::Outcome::kModuleException, 0},
    };
    for (uint16_t control_word : {uint16_t{0x1372}, uint16_t{0x0272}, uint16_t{0x0F72}}) {
        for (const auto& c : cases) {
            SetFile(c.text);
            host::CallResult result = host::GuardedCall(Export(c.name), control_word);
            EXPECT_EQ(c.outcome, result.outcome) << c.name << std::hex << " " << control_word;
            EXPECT_EQ(c.fault_code, result.fault_code) << c.name;
            EXPECT_EQ(control_word, result.control_word) << c.name << std::hex << " " << control_word;
        }
    }
}

// Committed private memory of the process: the heaps, the stacks, everything not an image or a
// mapping. Wine reports no PrivateUsage, so the regions are counted one by one.
std::size_t CommittedPrivateBytes() {
    std::size_t total = 0;
    MEMORY_BASIC_INFORMATION region;
    uintptr_t address = 0;
    while (VirtualQuery(reinterpret_cast<const void*>(address), &region, sizeof(region)) == sizeof(region)) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) total += region.RegionSize;
        uintptr_t next = reinterpret_cast<uintptr_t>(region.BaseAddress) + region.RegionSize;
        if (next <= address) break;
        address = next;
    }
    return total;
}

// A host that survives every failure of an export must be able to go on calling it for ever:
// neither a fault nor a module exception may leave memory behind in the module or in the system's
// exception dispatch.
TEST_F(DllTest, FaultsAndRaisesLeaveCommittedMemoryWhereItWas) {
    funcplug_function cotan = Export("getCoTan");
    funcplug_function depreciation = Export("getSLNDepreciation");
    auto fault = [&] {
        SetFile("0");
        return host::GuardedCall(cotan, 0x1372).outcome;
    };
    auto raise = [&] {
        SetFile("1000|100|0");
        return host::GuardedCall(depreciation, 0x1372).outcome;
    };
    for (int i = 0; i < 1000; ++i) {  // the heap and the stack reach their working size
        fault();
        raise();
    }
    const std::size_t before = CommittedPrivateBytes();
    int faults = 0, raises = 0;
    for (int i = 0; i < 100000; ++i) {
        faults += fault() == host::Outcome::kFault;
        raises += raise() == host::Outcome::kModuleException;
    }
    const std::size_t after = CommittedPrivateBytes();
    EXPECT_EQ(100000, faults);
    EXPECT_EQ(100000, raises);
    EXPECT_EQ(before, after) << "committed private memory grew by " << (after - before) << " bytes";
}

}  // namespace
