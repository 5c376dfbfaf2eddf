// SPDX-License-Identifier: MIT
// Unbuffered reads and buffered writes on file descriptors, in binary mode on every platform.
// Both keep the system's error number of a failure for the message.
#ifndef HEXCONV_STREAMS_H
#define HEXCONV_STREAMS_H

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace hexconv {

// Makes standard input and output binary and lets a write to a closed pipe fail with EPIPE
// instead of ending the process at once, so that every write takes the same way out.
void prepareStandardStreams();

// Ends the process as a write to a closed pipe ends cat: silently, killed by SIGPIPE where
// the system has it, else with the failure status. A reader that stopped reading wanted no
// more output, so this is not an error to report.
[[noreturn]] void endOnClosedPipe();

// After a failed write: whether its reader had gone.
bool writeFailedOnClosedPipe();

// A block of memory whose start is aligned to a page, where the system's copies into and out
// of the process run fastest. Taken from malloc, so the tool needs no C++ runtime library;
// where there is none to take, the tool ends with "memory exhausted", status 1.
class Buffer {
 public:
  explicit Buffer(std::size_t size);
  ~Buffer();
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;

  char* data() { return data_; }
  unsigned char* bytes() { return reinterpret_cast<unsigned char*>(data_); }

 private:
  void* storage_;
  char* data_;
};

class Input {
 public:
  // Opens `path`, or takes standard input when it is null; false with error() set on failure.
  bool open(const char* path);
  ~Input();

  // Reads at most `size` bytes: the count read, 0 at the end of input, -1 with error() set.
  long read(char* buffer, std::size_t size);
  // Reads until `size` bytes are read or the input ends: the count read, -1 with error() set.
  long readFully(char* buffer, std::size_t size);
  // Skips `count` bytes, by a seek where the input is a regular file, else by reading them:
  // the count skipped, less at the end of the input, or -1 with error() set.
  std::int64_t skip(std::uint64_t count);

  const char* path() const { return path_; }
  int error() const { return error_; }

 private:
  int fd_ = 0;
  const char* path_ = nullptr;
  int error_ = 0;
};

// Standard output, written in large blocks.
class Output {
 public:
  Output();

  // False, with error() set, when a write failed; nothing is written after that. A put that
  // still fits in the buffer returns true, so a failure shows at the latest when it is full.
  // A write to a closed pipe does not return: it ends the process by endOnClosedPipe().
  bool put(const char* data, std::size_t size) {
    if (size >= kBuffer - used_ || size >= kBuffer / 2) return putLarge(data, size);
    std::memcpy(buffer_.data() + used_, data, size);
    used_ += size;
    return true;
  }
  bool flush();

  // Room for `size` bytes (at most kRoom) at the end of what is buffered, to be filled in
  // place and then added by commit(); flushes first when the buffer lacks it. Null when a
  // write failed.
  static constexpr std::size_t kRoom = 192 * 1024;
  unsigned char* room(std::size_t size) {
    if (size > kBuffer - used_ && !flush()) return nullptr;
    return reinterpret_cast<unsigned char*>(buffer_.data() + used_);
  }
  void commit(std::size_t size) { used_ += size; }

  int error() const { return error_; }

 private:
  static constexpr std::size_t kBuffer = 256 * 1024;
  static_assert(kRoom <= kBuffer, "room is taken from the buffer");

  bool putLarge(const char* data, std::size_t size);
  bool writeAll(const char* data, std::size_t size);

  Buffer buffer_;
  std::size_t used_ = 0;
  int error_ = 0;
};

}  // namespace hexconv

#endif  // HEXCONV_STREAMS_H
