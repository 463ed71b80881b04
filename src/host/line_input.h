// The batch's input: lines read from standard input through a buffer of its own, so the batch can
// tell whether another line is already at hand. It flushes its answers only when none is, before
// it waits for more: a program that writes one line and waits for the answer gets it at once,
// while a file or a busy pipe is answered in large writes.
#pragma once

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace host {

class LineInput {
public:
    // Whether a whole line is buffered, so that Next returns without waiting for input.
    bool LineReady() const { return std::memchr(buffer_.data() + start_, '\n', end_ - start_) != nullptr; }

    // The next line, without its "\n" (a last line without one counts too); false at the end.
    bool Next(std::string& line) {
        for (;;) {
            const char* begin = buffer_.data() + start_;
            const void* newline = std::memchr(begin, '\n', end_ - start_);
            if (newline != nullptr) {
                std::size_t length = static_cast<std::size_t>(static_cast<const char*>(newline) - begin);
                line.assign(begin, length);
                start_ += length + 1;
                return true;
            }
            if (at_end_) {
                if (start_ == end_) return false;
                line.assign(begin, end_ - start_);
                start_ = end_;
                return true;
            }
            Fill();
        }
    }

private:
    // Moves the unfinished line to the front, makes room, and reads what is there (waiting for it
    // if nothing is).
    void Fill() {
        std::memmove(buffer_.data(), buffer_.data() + start_, end_ - start_);
        end_ -= start_;
        start_ = 0;
        if (end_ == buffer_.size()) buffer_.resize(2 * buffer_.size());
        for (;;) {
#if defined(_WIN32)
            int n = _read(0, buffer_.data() + end_, static_cast<unsigned>(buffer_.size() - end_));
#else
            ssize_t n = read(0, buffer_.data() + end_, buffer_.size() - end_);
#endif
            if (n > 0) {
                end_ += static_cast<std::size_t>(n);
                return;
            }
            if (n < 0 && errno == EINTR) continue;
            at_end_ = true;
            return;
        }
    }

    std::vector<char> buffer_ = std::vector<char>(1 << 16);
    std::size_t start_ = 0;  // the first character not yet returned
    std::size_t end_ = 0;    // behind the last character read
    bool at_end_ = false;
};

}  // namespace host
