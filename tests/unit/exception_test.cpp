/*
 * Tests the exception objects a host receives. Objects are made with Create or CreateFmt and read
 * through the public funcplug_exception layout. They are ended with FUNCPLUG_END_EXCEPTION, and
 * the DestroyNotify hook must fire during that. The tests also cover the reserve object returned
 * when memory runs out, the limits of the shared formatter, and the record a raised module
 * exception carries. Objects reached through a raise record are ended by the test itself.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "err/exception.h"
#include "funcplug.h"
#include "platform/platform.h"
#include "support/destroy_probe.h"
#include "support/memory.h"
#include "support/raise.h"

namespace {

using testing_support::FailAllocationsAfter;
using testing_support::ObjectOf;

// Ends the object as a host does, through the public header.
void End(err::Exception* object) { FUNCPLUG_END_EXCEPTION(reinterpret_cast<funcplug_exception*>(object)); }

// Reading a fresh object through the public struct only works if err::Exception and
// funcplug_exception agree on layout; a new object has IoResultCode 0 and a null OsRecord.
TEST(ExceptionTest, AHostReadsKindAndMessageThroughTheLayout) {
    err::Exception* object = err::Exception::Create(FUNCPLUG_KIND_ARGUMENT_ERROR, "SLNDepreciation");
    auto* layout = reinterpret_cast<const funcplug_exception*>(object);
    EXPECT_EQ(10, layout->Kind);
    EXPECT_STREQ("SLNDepreciation", layout->Message);
    EXPECT_EQ(0u, layout->IoResultCode);
    EXPECT_EQ(nullptr, layout->OsRecord);
    EXPECT_STREQ("Exception", err::Exception::ClassName());
    FUNCPLUG_END_EXCEPTION(layout);
}

// The probe must be set up before End, because the destructor calls DestroyNotify while the object
// and the probe's context are still valid.
TEST(ExceptionTest, DestroyingRunsDestroyNotifyFirst) {
    err::Exception* object = err::Exception::Create(FUNCPLUG_KIND_INTEGER_OVERFLOW, "Integer overflow");
    testing_support::DestroyProbe probe(reinterpret_cast<funcplug_exception*>(object));
    End(object);
    EXPECT_TRUE(probe.Notified());
}

// Arguments arrive as a uintptr_t array with a count: %s entries hold cast pointers, %d reads its
// slot as signed (so the stored -7 prints as -7), %x prints lower-case hex and %% prints a single
// percent sign.
TEST(ExceptionTest, CreateFmtFormatsItsArguments) {
    const struct {
        const char* expected;
        const char* format;
        uintptr_t arguments[3];
        int count;
    } cases[] = {
        {"I/O error 42", "I/O error %d", {42}, 1},
        {"I/O error -7", "I/O error %d", {static_cast<uintptr_t>(-7)}, 1},
        {"External exception e0000001", "External exception %x", {0xE0000001u}, 1},
        {"unit1 (x, line 12)", "%s (%s, line %d)",
         {reinterpret_cast<uintptr_t>("unit1"), reinterpret_cast<uintptr_t>("x"), 12}, 3},
        {"100% sure", "100%% sure", {}, 0},
    };
    for (const auto& c : cases) {
        err::Exception* object = err::Exception::CreateFmt(FUNCPLUG_KIND_IN_OUT_ERROR, c.format, c.arguments, c.count);
        EXPECT_STREQ(c.expected, object->Message);
        End(object);
    }
}

// On a 64-bit build that is ten padding zeros followed by 401234; on a 32-bit build it is two.
TEST(ExceptionTest, PointersAreUpperCaseHexOfTheFullWidth) {
    char text[platform::kFormatBufferSize];
    uintptr_t argument = 0x401234;
    platform::FormatText(text, "%p", &argument, 1);
    EXPECT_EQ(std::string(2 * sizeof(void*) - 6, '0') + "401234", text);
}

// FormatText returns the length it wrote, so a 5000-character argument comes back cut to
// kFormatLimit - 1 characters.
TEST(ExceptionTest, FormattingStopsAtItsLimit) {
    std::string long_text(5000, 'a');
    uintptr_t argument = reinterpret_cast<uintptr_t>(long_text.c_str());
    char text[platform::kFormatBufferSize];
    EXPECT_EQ(platform::kFormatLimit - 1, platform::FormatText(text, "%s", &argument, 1));
}

// A count of 0 refuses the very next allocation, and the count is reset to -1 before any check so
// later allocations succeed again. The second Create shows the normal path works after the reserve
// has been ended.
TEST(ExceptionTest, WithoutMemoryCreateStillAnswersOutOfMemory) {
    FailAllocationsAfter(0);
    err::Exception* object = err::Exception::Create(FUNCPLUG_KIND_ARGUMENT_ERROR, "Mean");
    FailAllocationsAfter(-1);
    EXPECT_EQ(FUNCPLUG_KIND_OUT_OF_MEMORY, object->Kind);
    EXPECT_STREQ("Out of memory", object->Message);
    End(object);  // the static reserve: deleting it frees nothing
    err::Exception* again = err::Exception::Create(FUNCPLUG_KIND_ARGUMENT_ERROR, "Mean");
    EXPECT_STREQ("Mean", again->Message);
    End(again);
}

// noinline keeps this a separate function with its own body, which the 64-byte window checked
// below depends on.
__attribute__((noinline)) void RaiseFromHere() { err::RaiseArgumentError("InternalRateOfReturn"); }

// The record holds code 0x0EEDFADE, flags 1 and seven parameters, with parameter 0 being the raise
// address.
TEST(ExceptionTest, AModuleExceptionCarriesItsRecord) {
    funcplug_raise raise = testing_support::Raised(RaiseFromHere);
    EXPECT_EQ(0x0EEDFADEu, raise.code);
    EXPECT_EQ(1u, raise.flags);
    EXPECT_EQ(7u, raise.parameter_count);
    // The raise address is the return address of the raise inside the refusing routine.
    uintptr_t address = raise.parameters[0];
    if (testing_support::kRecordAddressIsRaiseAddress) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(raise.address), address);
    }
    auto routine = reinterpret_cast<uintptr_t>(&RaiseFromHere);
    EXPECT_GT(address, routine);
    EXPECT_LT(address, routine + 64);
    // The raise handed the object to the test, so the test must end it.
    End(ObjectOf(raise));
}

}  // namespace
