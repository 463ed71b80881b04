/*
 * Tests how err turns failures into exception objects. OS exception records become objects by
 * status code, with a fuller message for access violations. Run-time error indexes and assertion
 * failures are raised as module exceptions at a given address. The tests also cover installing and
 * removing the runtime hooks, the failure text built from an object and an address, and the
 * override that replaces only the mask bits of a control word. Objects returned directly or pulled
 * out of a raise record are freed with delete by the test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "err/controlword.h"
#include "err/failure.h"
#include "err/maps.h"
#include "funcplug.h"
#include "platform/platform.h"
#include "runtime/error.h"
#include "support/pointer.h"
#include "support/raise.h"

namespace {

using testing_support::ObjectOf;
using testing_support::Pointer;
using testing_support::Raised;

// Access violation records carry two parameters: entry 0 is the access kind (0 prints "Read" and 1
// prints "Write") and entry 1 is the target address. The other codes ignore them.
err::OsExceptionRecord Record(uint32_t code, uintptr_t address = 0, uintptr_t access = 0, uintptr_t target = 0) {
    err::OsExceptionRecord record{};
    record.ExceptionCode = code;
    record.ExceptionAddress = reinterpret_cast<const void*>(address);
    record.NumberParameters = 2;
    record.ExceptionInformation[0] = access;
    record.ExceptionInformation[1] = target;
    return record;
}

// Related codes share a kind: denormal operand reports as underflow, while inexact result and
// stack check report as invalid operation. Any code outside the map, whether missing from it or
// beyond its range, becomes kind 4 with the code in lower-case hex.
TEST(OsToExceptionTest, CodesMapToKindsAndMessages) {
    const struct {
        uint8_t kind;
        const char* message;
        uint32_t code;
    } cases[] = {
        {4, "External exception e0000001", 0xE0000001},
        {14, "Floating point underflow", FUNCPLUG_STATUS_FLOAT_DENORMAL_OPERAND},
        {14, "Floating point underflow", FUNCPLUG_STATUS_FLOAT_UNDERFLOW},
        {11, "Invalid floating point operation", FUNCPLUG_STATUS_FLOAT_INEXACT_RESULT},
        {11, "Invalid floating point operation", FUNCPLUG_STATUS_FLOAT_STACK_CHECK},
        {12, "Division by zero", FUNCPLUG_STATUS_FLOAT_DIVIDE_BY_ZERO},
        {13, "Floating point overflow", FUNCPLUG_STATUS_FLOAT_OVERFLOW},
        {6, "Division by zero", FUNCPLUG_STATUS_INTEGER_DIVIDE_BY_ZERO},
        {7, "Range check error", FUNCPLUG_STATUS_ARRAY_BOUNDS_EXCEEDED},
        {8, "Integer overflow", FUNCPLUG_STATUS_INTEGER_OVERFLOW},
        {19, "Privileged instruction", FUNCPLUG_STATUS_PRIVILEGED_INSTRUCTION},
        {20, "Stack overflow", FUNCPLUG_STATUS_STACK_OVERFLOW},
        {4, "External exception c0000097", 0xC0000097},  // in range, not in the map
        {4, "External exception c00000fe", 0xC00000FE},  // beyond the range
        {4, "External exception c0010005", 0xC0010005},  // low byte of an access violation, out of range
    };
    for (const auto& c : cases) {
        err::OsExceptionRecord record = Record(c.code);
        err::Exception* object = err::OsToException(&record);
        EXPECT_EQ(c.kind, object->Kind) << std::hex << c.code;
        EXPECT_STREQ(c.message, object->Message);
        // The object keeps the address of the caller's record rather than a copy, so the record
        // must outlive any use of OsRecord.
        EXPECT_EQ(&record, object->OsRecord);
        delete object;
    }
}

// Only the file name after the last '\\', '/' or ':' is kept, so "D:a.dll" becomes 'a.dll'. A null
// module file drops the whole " in module" clause.
TEST(OsToExceptionTest, AccessViolationNamesTheModuleFile) {
    const struct {
        std::string expected;
        const char* module_file;
        uintptr_t access;
    } cases[] = {
        {"Access violation at address " + Pointer(0x401234) + " in module 'host.exe'. Read of address " + Pointer(0),
         "C:\\app\\host.exe", 0},
        {"Access violation at address " + Pointer(0x401234) + " in module 'lib.so'. Write of address " + Pointer(0),
         "/usr/lib/lib.so", 1},
        {"Access violation at address " + Pointer(0x401234) + " in module 'a.dll'. Read of address " + Pointer(0),
         "D:a.dll", 0},
        {"Access violation at address " + Pointer(0x401234) + ". Read of address " + Pointer(0), nullptr, 0},
    };
    for (const auto& c : cases) {
        err::OsExceptionRecord record = Record(FUNCPLUG_STATUS_ACCESS_VIOLATION, 0x401234, c.access, 0);
        err::Exception* object = err::AccessViolationObject(&record, c.module_file);
        EXPECT_EQ(18, object->Kind);
        EXPECT_EQ(c.expected, object->Message);
        delete object;
    }
}

// Here the module is not given but looked up from the faulting address. An address inside this
// test program names its executable, while address 0x10 lies in no module and gets no module
// clause.
TEST(OsToExceptionTest, AccessViolationLooksUpTheAddress) {
#if defined(_WIN32)
    const std::string in_this_program = " in module 'funcplug_tests.exe'. Write of address ";
#else
    const std::string in_this_program = " in module 'funcplug_tests'. Write of address ";
#endif
    err::OsExceptionRecord record =
        Record(FUNCPLUG_STATUS_ACCESS_VIOLATION, reinterpret_cast<uintptr_t>(&Pointer), 1, 0x10);
    err::Exception* inside = err::OsToException(&record);
    EXPECT_NE(nullptr, std::strstr(inside->Message, in_this_program.c_str())) << inside->Message;
    EXPECT_EQ(&record, inside->OsRecord);
    delete inside;
    record.ExceptionAddress = reinterpret_cast<const void*>(0x10);
    err::Exception* outside = err::OsToException(&record);
    EXPECT_EQ("Access violation at address " + Pointer(0x10) + ". Write of address " + Pointer(0x10),
              outside->Message);
    delete outside;
}

// Each index chooses a kind and a stored message. Messages that contain format signs are kept
// unformatted, so index 11 carries the access violation template as it stands. The given address
// becomes the raise-address parameter.
TEST(ErrorToExceptionTest, RaisesTheMappedObjectAtTheErrorAddress) {
    const struct {
        uint8_t kind;
        const char* message;
        uint8_t index;
    } cases[] = {
        {2, "Out of memory", 1},
        {7, "Range check error", 4},
        {18, "Access violation at address %p. %s of address %p", 11},  // as stored, not formatted
        {4, "External exception %x", 22},
    };
    const void* address = reinterpret_cast<const void*>(0x00401234);
    for (const auto& c : cases) {
        funcplug_raise r = Raised([&] { err::ErrorToException(c.index, address); });
        EXPECT_EQ(FUNCPLUG_MODULE_EXCEPTION, r.code);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(address), r.parameters[FUNCPLUG_RAISE_ADDRESS_PARAMETER]);
        if (testing_support::kRecordAddressIsRaiseAddress) {
            EXPECT_EQ(address, r.address);
        }
        EXPECT_EQ(c.kind, ObjectOf(r)->Kind);
        EXPECT_STREQ(c.message, ObjectOf(r)->Message);
        delete ObjectOf(r);
    }
}

// Index 100 takes the pending I/O code: 101 reads "Disk full" and any other value reads "I/O error
// n". Taking the code resets the pending value to 0.
TEST(ErrorToExceptionTest, InputOutputFailuresTakeThePendingCode) {
    const struct {
        const char* message;
        uint32_t code;
    } cases[] = {{"Disk full", 101}, {"I/O error 7", 7}};
    for (const auto& c : cases) {
        err::SetPendingIoResult(c.code);
        funcplug_raise r = Raised([] { err::ErrorToException(100, nullptr); });
        EXPECT_EQ(3, ObjectOf(r)->Kind);
        EXPECT_STREQ(c.message, ObjectOf(r)->Message);
        EXPECT_EQ(c.code, ObjectOf(r)->IoResultCode);
        EXPECT_EQ(0u, err::PendingIoResult());
        delete ObjectOf(r);
    }
}

// An empty message is replaced by "Assertion failed", and the unit name and line are then
// appended. Every assertion object has kind 25.
TEST(AssertToExceptionTest, FormatsMessageFileAndLine) {
    const struct {
        const char* expected;
        const char* message;
    } cases[] = {{"Assertion failed (unit1, line 12)", ""}, {"x > 0 (unit1, line 12)", "x > 0"}};
    const void* caller = reinterpret_cast<const void*>(0x1000);
    for (const auto& c : cases) {
        funcplug_raise r = Raised([&] { err::AssertToException(c.message, "unit1", 12, caller); });
        EXPECT_EQ(reinterpret_cast<uintptr_t>(caller), r.parameters[FUNCPLUG_RAISE_ADDRESS_PARAMETER]);
        if (testing_support::kRecordAddressIsRaiseAddress) {
            EXPECT_EQ(caller, r.address);
        }
        EXPECT_EQ(25, ObjectOf(r)->Kind);
        EXPECT_STREQ(c.expected, ObjectOf(r)->Message);
        delete ObjectOf(r);
    }
}

// The runtime reaches the maps only through the global runtime::hooks pointers. RunError(1) gives
// kind 2, the same as index 1 above.
TEST(HooksTest, TheRunTimeReachesTheMapsOnlyWhileInstalled) {
    err::InstallHooks();
    EXPECT_EQ(&err::ErrorToException, runtime::hooks.run_time_error);
    EXPECT_EQ(&err::AssertToException, runtime::hooks.assertion);
    funcplug_raise r = Raised([] { runtime::Assert("", "unit1", 3, nullptr); });
    EXPECT_STREQ("Assertion failed (unit1, line 3)", ObjectOf(r)->Message);
    delete ObjectOf(r);
    r = Raised([] { runtime::RunError(1, nullptr); });
    EXPECT_EQ(2, ObjectOf(r)->Kind);
    delete ObjectOf(r);
    err::RemoveHooks();
    EXPECT_EQ(nullptr, runtime::hooks.run_time_error);
    EXPECT_EQ(nullptr, runtime::hooks.assertion);
    // The hooks are installed again so that tests running later find them in place.
    err::InstallHooks();
}

TEST(FailureTextTest, NamesClassModuleOffsetAndMessage) {
    err::Exception* object = err::Exception::Create(FUNCPLUG_KIND_ARGUMENT_ERROR, "InternalRateOfReturn");
    const void* base = nullptr;
    char module[261];
    const void* address = reinterpret_cast<const void*>(&Pointer);
    ASSERT_TRUE(platform::ModuleOfAddress(address, module, sizeof(module), &base));
    char text[1024];
    std::size_t length = err::FailureText(object, address, text, sizeof(text));
    std::string expected = std::string("Exception Exception in module ") + module + " at " +
                           Pointer(reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(base)) +
                           ".\nInternalRateOfReturn";
    EXPECT_EQ(expected, text);
    EXPECT_EQ(expected.size(), length);
    delete object;
}

// A null object prints "unknown" as its class. Here a null address gives offset 0 and 0x1010 gives
// offset 0x10.
TEST(FailureTextTest, AnAddressOutsideAnyModuleCountsFromTheModulesOwnFile) {
    char own[261];
    ASSERT_TRUE(platform::OwnModuleName(own, sizeof(own)));
    char text[1024];
    err::FailureText(nullptr, nullptr, text, sizeof(text));
    EXPECT_EQ(std::string("Exception unknown in module ") + own + " at " + Pointer(0) + ".\n", text);
    err::FailureText(nullptr, reinterpret_cast<const void*>(0x1010), text, sizeof(text));
    EXPECT_EQ(std::string("Exception unknown in module ") + own + " at " + Pointer(0x10) + ".\n", text);
}

// Only the low six bits of mask_value are used. For example 0x133F with 0x12 clears its mask bits
// to 0x1300 and then gives 0x1312, and 0xFFFFFFFF acts as 0x3F.
TEST(ControlWordTest, TheMaskOverrideReplacesOnlyTheSixMaskBits) {
    const struct {
        uint16_t expected;
        uint16_t control_word;
        uint32_t mask_value;
    } cases[] = {
        {0x137F, 0x1372, 0x3F},
        {0x1340, 0x1372, 0x00},
        {0x027F, 0x027F, 0xFFFFFFFF},
        {0x1312, 0x133F, 0x12},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, err::WithMaskValue(c.control_word, c.mask_value));
    // In 0x1332 the low six bits, 0x32, leave invalid, zero divide and overflow unmasked.
    EXPECT_EQ(0x1332, err::kBuiltInControlWord);
}

}  // namespace
