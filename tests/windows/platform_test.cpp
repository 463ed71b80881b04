// Loading the DLL on Windows: the loading thread's control word across load and unload, the
// machine's floating-point mask value at load, and a start-up that fails. The last two need the
// test build of the DLL (funcplug_test.dll), whose switches come from the environment
// (tests/windows/test_switches.cpp); the prefix holds the mask value (prepare_prefix.sh).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "x87/x87.h"

namespace {

constexpr const char* kShippedDll = sizeof(void*) == 8 ? "funcplug64.dll" : "funcplug.dll";
constexpr const char* kTestDll = sizeof(void*) == 8 ? "funcplug64_test.dll" : "funcplug_test.dll";

std::string BesideProgram(const std::string& file) {
    char path[MAX_PATH];
    std::string own(path, GetModuleFileNameA(nullptr, path, sizeof(path)));
    return own.substr(0, own.find_last_of("\\/") + 1) + file;
}

// An environment variable of this process, set for the lifetime of the object.
class Setting {
public:
    Setting(const char* name, const std::string& value) : name_(name) {
        SetEnvironmentVariableA(name, value.empty() ? nullptr : value.c_str());
    }
    ~Setting() { SetEnvironmentVariableA(name_, nullptr); }

private:
    const char* name_;
};

struct Load {
    bool loaded;
    DWORD error;            // GetLastError after a failed load
    uint16_t after_load;    // the thread's control word after LoadLibrary
    uint16_t after_unload;  // and after FreeLibrary
    uint16_t status_word;   // the x87 status word after the load
};

// Loads and unloads the DLL from a thread whose control word is `control_word`.
Load LoadUnderControlWord(const std::string& dll, uint16_t control_word) {
    Load load{};
    x87::fnclex();
    x87::fldcw(control_word);
    HMODULE module = LoadLibraryA(BesideProgram(dll).c_str());
    load.error = GetLastError();
    load.after_load = x87::fnstcw();
    load.status_word = x87::fnstsw();
    load.loaded = module != nullptr;
    if (module != nullptr) FreeLibrary(module);
    load.after_unload = x87::fnstcw();
    x87::fnclex();
    x87::fldcw(0x037F);
    return load;
}

TEST(LoadTest, TheLoadingThreadKeepsItsControlWord) {
    for (const char* dll : {kShippedDll, kTestDll}) {
        for (uint16_t word : {uint16_t{0x1372}, uint16_t{0x027F}, uint16_t{0x0E72}}) {
            Load load = LoadUnderControlWord(dll, word);
            ASSERT_TRUE(load.loaded) << dll << " error " << load.error;
            EXPECT_EQ(word, load.after_load) << dll << std::hex << " " << word;
            EXPECT_EQ(word, load.after_unload) << dll << std::hex << " " << word;
        }
    }
}

// The registry holds 0xFFFFFF3A under the run-time's key: its bits 0 to 5 replace the six mask
// bits of the recorded word, which start-up loads, on one keyboard type only.
TEST(LoadTest, TheMaskValueAppliesOnTheOneKeyboardTypeOnly) {
    const struct {
        uint16_t expected;
        const char* keyboard;  // type,subtype; empty: Wine's own, type 4
        uint16_t control_word;
    } cases[] = {
        {0x137A, "7,0x0D00", 0x1372},
        {0x137A, "7,0x04FF", 0x1372},
        {0x027A, "7,0x0D01", 0x027F},
        {0x1372, "7,0x0300", 0x1372},
        {0x1372, "7,0x0E00", 0x1372},
        {0x1372, "4,0x0D00", 0x1372},
        {0x1372, "", 0x1372},
    };
    for (const auto& c : cases) {
        Setting keyboard("FUNCPLUG_TEST_KEYBOARD", c.keyboard);
        Load load = LoadUnderControlWord(kTestDll, c.control_word);
        ASSERT_TRUE(load.loaded);
        EXPECT_EQ(c.expected, load.after_load) << std::hex << c.keyboard << " " << c.control_word;
    }
}

TEST(LoadTest, WithoutTheMaskValueTheKeyboardTypeChangesNothing) {
    const char* key_path = "SOFTWARE\\Veltrano\\funcplug\\Runtime";
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_LOCAL_MACHINE, key_path, 0, KEY_SET_VALUE | KEY_QUERY_VALUE, &key))
        << "the prefix lacks the mask value (prepare_prefix.sh)";
    DWORD value = 0, size = sizeof(value);
    ASSERT_EQ(ERROR_SUCCESS,
              RegQueryValueExA(key, "FPUMaskValue", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size));
    ASSERT_EQ(ERROR_SUCCESS, RegDeleteValueA(key, "FPUMaskValue"));
    Load load;
    {
        Setting keyboard("FUNCPLUG_TEST_KEYBOARD", "7,0x0D00");
        load = LoadUnderControlWord(kTestDll, 0x1372);
    }
    RegSetValueExA(key, "FPUMaskValue", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    RegCloseKey(key);
    ASSERT_TRUE(load.loaded);
    EXPECT_EQ(0x1372, load.after_load);
}

std::string RegexEscaped(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// A unit whose start-up fails makes the load fail: the top-level handler shows the failure text
// and halts the module, which ends the process-attach notification with FALSE. The loading
// thread is left with its control word and no pending x87 exception, and the module loads again.
TEST(LoadTest, AFailingStartUpFailsTheLoad) {
    const std::string path = BesideProgram(kTestDll);
    const char* hex = sizeof(void*) == 8 ? "[0-9A-F]{16}" : "[0-9A-F]{8}";
    const struct {
        const char* mode;
        std::string message;  // a regular expression
    } cases[] = {
        {"raise", "Out of memory"},
        {"divide", "Division by zero"},
        {"access", std::string("Access violation at address ") + hex + " in module '" + kTestDll +
                       "'\\. Write of address 0+10"},
    };
    const std::string messages = BesideProgram("start_up_messages.txt");
    for (const auto& c : cases) {
        DeleteFileA(messages.c_str());
        Load load;
        {
            Setting fail("FUNCPLUG_TEST_FAIL_STARTUP", c.mode);
            Setting capture("FUNCPLUG_TEST_MESSAGES", messages);
            load = LoadUnderControlWord(kTestDll, 0x1372);
        }
        EXPECT_FALSE(load.loaded) << c.mode;
        EXPECT_EQ(static_cast<DWORD>(ERROR_DLL_INIT_FAILED), load.error) << c.mode;
        EXPECT_EQ(0x1372, load.after_load) << c.mode;
        EXPECT_EQ(0, load.status_word & 0x80) << c.mode << ": an x87 exception is pending";
        std::stringstream shown;
        shown << std::ifstream(messages, std::ios::binary).rdbuf();
        std::regex expected("Exception Exception in module " + RegexEscaped(path) + " at " + hex + "\\.\n" +
                            c.message + "\n");
        EXPECT_TRUE(std::regex_match(shown.str(), expected)) << c.mode << ": shown\n" << shown.str();
        EXPECT_TRUE(LoadUnderControlWord(kTestDll, 0x1372).loaded) << c.mode;
    }
    DeleteFileA(messages.c_str());
}

}  // namespace
