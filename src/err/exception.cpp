#include "err/exception.h"

#include <cstddef>
#include <cstring>
#include <new>

#include "platform/platform.h"

namespace err {

// The class as hosts read it through the public header.
static_assert(offsetof(Exception, Kind) == offsetof(funcplug_exception, Kind));
static_assert(offsetof(Exception, IoResultCode) == offsetof(funcplug_exception, IoResultCode));
static_assert(offsetof(Exception, Message) == offsetof(funcplug_exception, Message));
static_assert(offsetof(Exception, OsRecord) == offsetof(funcplug_exception, OsRecord));
static_assert(offsetof(Exception, Reserved) == offsetof(funcplug_exception, Reserved));
static_assert(offsetof(Exception, DestroyNotify) == offsetof(funcplug_exception, DestroyNotify));
static_assert(offsetof(Exception, DestroyNotifyContext) == offsetof(funcplug_exception, DestroyNotifyContext));
static_assert(sizeof(Exception) == sizeof(funcplug_exception));

namespace {
// Out of memory cannot wait for memory: its object is built in place here. The host ends every
// object through its destructor, so it is built afresh at every hand-out.
alignas(Exception) unsigned char reserve_storage[sizeof(Exception)];
}  // namespace

Exception::~Exception() {
    if (DestroyNotify != nullptr) DestroyNotify(DestroyNotifyContext, this);
    // The message lives in the object's own block and goes with it.
}

void Exception::operator delete(void* object) {
    if (object != reserve_storage) platform::Release(object);
}

Exception* Exception::ReserveOutOfMemory() {
    return new (reserve_storage) Exception(FUNCPLUG_KIND_OUT_OF_MEMORY, "Out of memory");
}

Exception* Exception::Create(uint8_t kind, const char* message) {
    std::size_t length = std::strlen(message);
    void* block = platform::Allocate(sizeof(Exception) + length + 1);
    if (block == nullptr) return ReserveOutOfMemory();
    char* characters = static_cast<char*>(block) + sizeof(Exception);
    std::memcpy(characters, message, length + 1);
    return new (block) Exception(kind, characters);
}

Exception* Exception::CreateFmt(uint8_t kind, const char* format, const uintptr_t* arguments, int count) {
    char buffer[platform::kFormatBufferSize];
    platform::FormatText(buffer, format, arguments, count);
    return Create(kind, buffer);
}

void RaiseModuleException(Exception* object, const void* raise_address) {
    uintptr_t parameters[FUNCPLUG_MODULE_EXCEPTION_PARAMETERS] = {};
    parameters[FUNCPLUG_RAISE_ADDRESS_PARAMETER] = reinterpret_cast<uintptr_t>(raise_address);
    parameters[FUNCPLUG_EXCEPTION_OBJECT_PARAMETER] = reinterpret_cast<uintptr_t>(object);
    platform::RaiseException(FUNCPLUG_MODULE_EXCEPTION, FUNCPLUG_NONCONTINUABLE, FUNCPLUG_MODULE_EXCEPTION_PARAMETERS,
                             parameters, raise_address);
}

__attribute__((noinline)) void RaiseArgumentError(const char* routine_name) {
    RaiseModuleException(Exception::Create(FUNCPLUG_KIND_ARGUMENT_ERROR, routine_name), __builtin_return_address(0));
}

}  // namespace err
