// A growable list of trivially copyable elements in one block, grown by doubling, and released by
// its destructor. The export frame keeps one list of each kind for the whole session and empties
// it at the start of every call, so a call that is abandoned half-way (a fault unwinds without
// running destructors) leaves nothing behind: the next call reuses the block. After each call the
// frame shrinks the block to the elements (ShrinkToFit), so a long list's memory goes back once a
// shorter one follows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/platform.h"

namespace runtime {

// Ends a failed growth: raises the out-of-memory or range error as a module exception.
[[noreturn]] void ListGrowthFailed(bool size_overflow);

// The most elements a list may hold: a kernel takes the highest index as a 32-bit integer, and the
// block's size in bytes must not wrap the size type. On 32-bit builds a list of doubles stops at
// 536870911 elements, where 8 * 536870912 would wrap to 0.
constexpr std::size_t MaxListLength(std::size_t element_size, std::size_t largest_block = SIZE_MAX) {
    std::size_t by_size = largest_block / element_size;
    return by_size < std::size_t{INT32_MAX} ? by_size : std::size_t{INT32_MAX};
}
static_assert(MaxListLength(8, UINT32_MAX) == 536870911);
static_assert(MaxListLength(4, UINT32_MAX) == 1073741823);

template <typename T>
class List {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    List() = default;
    List(const List&) = delete;
    List& operator=(const List&) = delete;
    ~List() { Release(); }

    const T* Data() const { return data_; }
    std::size_t Length() const { return length_; }
    // The highest index, -1 for the empty list: the form in which kernels take a list.
    int32_t High() const { return static_cast<int32_t>(length_) - 1; }
    const T& operator[](std::size_t i) const { return data_[i]; }

    void Clear() { length_ = 0; }
    // Gives back the room beyond the elements once the block is larger than a short list needs: a
    // list grown by doubling keeps exactly its elements, the next list of the same length fits it
    // again, and an empty list keeps nothing.
    void ShrinkToFit() {
        if (capacity_ == length_ || capacity_ * sizeof(T) <= kKeepBytes) return;
        if (length_ == 0) {
            Release();
            return;
        }
        void* block = platform::Reallocate(data_, length_ * sizeof(T));
        if (block == nullptr) return;  // the larger block serves as well
        data_ = static_cast<T*>(block);
        capacity_ = length_;
    }
    void Append(T value) {
        if (length_ == capacity_) Grow();
        data_[length_++] = value;
    }
    void Release() {
        platform::Release(data_);
        data_ = nullptr;
        capacity_ = length_ = 0;
    }

private:
    static constexpr std::size_t kMaxLength = MaxListLength(sizeof(T));
    // A block up to this size is kept as it is: not worth giving back.
    static constexpr std::size_t kKeepBytes = std::size_t{1} << 16;

    void Grow() {
        if (length_ >= kMaxLength) ListGrowthFailed(true);
        std::size_t capacity = capacity_ == 0 ? 16 : capacity_ * 2;
        if (capacity > kMaxLength) capacity = kMaxLength;
        void* block = platform::Reallocate(data_, capacity * sizeof(T));
        if (block == nullptr) ListGrowthFailed(false);
        data_ = static_cast<T*>(block);
        capacity_ = capacity;
    }

    T* data_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t length_ = 0;
};

}  // namespace runtime
