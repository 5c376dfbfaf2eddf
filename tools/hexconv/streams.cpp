// SPDX-License-Identifier: MIT
#include "streams.h"

#include <fcntl.h>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(_WIN32)
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "messages.h"

namespace hexconv {

namespace {

// Moves bytes between file descriptors and memory, with one set of small system wrappers for
// Windows and one for POSIX, so that the classes after them need few platform checks. Reads go
// straight into the caller's memory, while output gathers in a page-aligned buffer that flush()
// empties through writeAll(). The first failure leaves its error number in error_, and flush()
// refuses to write once one is set. prepareStandardStreams() has to run before the first write, or
// on POSIX a closed pipe could kill the process inside the write.
constexpr std::size_t kPage = 4096;
// One system call moves at most this much; Windows counts in unsigned int.
constexpr std::size_t kMaxTransfer = 1 << 30;

#if defined(_WIN32)
// The size of an open regular file and the position in it; false for anything else.
bool regularFileSpan(int fd, std::int64_t& size, std::int64_t& position) {
  struct _stati64 status;
  if (_fstati64(fd, &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) return false;
  size = status.st_size;
  position = _lseeki64(fd, 0, SEEK_CUR);
  return position >= 0;
}
bool seekTo(int fd, std::int64_t position) {
  return _lseeki64(fd, position, SEEK_SET) == position;
}
int openForReading(const char* path) {
  return _open(path, _O_RDONLY | _O_BINARY);
}
long readSome(int fd, char* buffer, std::size_t size) {
  return _read(fd, buffer, static_cast<unsigned>(size));
}
long writeSome(const char* data, std::size_t size) {
  return _write(1, data, static_cast<unsigned>(size));
}
void closeFile(int fd) {
  _close(fd);
}
#else
bool regularFileSpan(int fd, std::int64_t& size, std::int64_t& position) {
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return false;
  size = status.st_size;
  // Moving by 0 from the current place only reports the position; a descriptor that cannot seek
  // gives -1 and so counts as no regular file.
  position = lseek(fd, 0, SEEK_CUR);
  return position >= 0;
}
bool seekTo(int fd, std::int64_t position) {
  return lseek(fd, position, SEEK_SET) == position;
}
int openForReading(const char* path) {
  return ::open(path, O_RDONLY);
}
long readSome(int fd, char* buffer, std::size_t size) {
  return ::read(fd, buffer, size);
}
long writeSome(const char* data, std::size_t size) {
  return ::write(1, data, size);
}
void closeFile(int fd) {
  ::close(fd);
}
#endif

}  // namespace

bool writeFailedOnClosedPipe() {
#if defined(_WIN32)
  // The C runtime's errno for it is not always EPIPE, nor its system error one of a closed pipe
  // (under wine, EINVAL and none), but nothing else makes a write to a pipe fail.
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(1));
  return errno == EPIPE || GetFileType(handle) == FILE_TYPE_PIPE;
#else
  return errno == EPIPE;
#endif
}

void prepareStandardStreams() {
#if defined(_WIN32)
  _setmode(0, _O_BINARY);
  _setmode(1, _O_BINARY);
#else
  std::signal(SIGPIPE, SIG_IGN);
#endif
}

void endOnClosedPipe() {
#if !defined(_WIN32)
  std::signal(SIGPIPE, SIG_DFL);
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  // A signal mask is inherited from the parent process; were SIGPIPE still blocked, raise() would
  // leave it pending and the process would run on to the exit below.
  sigprocmask(SIG_UNBLOCK, &pipeSignal, nullptr);
  std::raise(SIGPIPE);
#endif
  std::_Exit(kFailure);
}

Buffer::Buffer(std::size_t size) : storage_(std::malloc(size + kPage)) {
  if (storage_ == nullptr) {
    complain("memory exhausted");
    std::exit(kFailure);
  }
  const auto address = reinterpret_cast<std::uintptr_t>(storage_);
  // Moves up to the next page boundary: an address 16 bytes past one moves by 4080, and the outer
  // remainder turns a move of 4096 into 0 for an aligned one. The extra page allocated covers the
  // largest move, 4095. free() needs the unmoved storage_.
  data_ = static_cast<char*>(storage_) + (kPage - address % kPage) % kPage;
}

Buffer::~Buffer() {
  std::free(storage_);
}

bool Input::open(const char* path) {
  path_ = path;
  if (path == nullptr) return true;
  fd_ = openForReading(path);
  if (fd_ < 0) error_ = errno;
  return fd_ >= 0;
}

Input::~Input() {
  // Standard input, taken when the path is null, is not closed here.
  if (path_ != nullptr && fd_ >= 0) closeFile(fd_);
}

long Input::read(char* buffer, std::size_t size) {
  long got;
  do {
    got = readSome(fd_, buffer, size < kMaxTransfer ? size : kMaxTransfer);
  } while (got < 0 && errno == EINTR);
  if (got < 0) error_ = errno;
  return got;
}

long Input::readFully(char* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const long got = read(buffer + done, size - done);
    // Bytes already read into the buffer are not reported when a later read fails.
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return static_cast<long>(done);
}

std::int64_t Input::skip(std::uint64_t count) {
  std::int64_t size, position;
  if (regularFileSpan(fd_, size, position)) {
    // Counted from the current position, since standard input may arrive partly read. With size
    // 100, position 30 and count 200, 70 bytes are left, so the seek goes to 100 and 70 is
    // returned.
    const std::uint64_t left = size > position ? static_cast<std::uint64_t>(size - position) : 0;
    const std::int64_t skipped = static_cast<std::int64_t>(count < left ? count : left);
    if (seekTo(fd_, position + skipped)) return skipped;
  }
  char scratch[64 * 1024];
  std::uint64_t skipped = 0;
  while (skipped < count) {
    const std::uint64_t want = count - skipped;
    const long got = read(scratch, want < sizeof scratch ? want : sizeof scratch);
    if (got < 0) return -1;
    if (got == 0) break;
    skipped += static_cast<std::uint64_t>(got);
  }
  return static_cast<std::int64_t>(skipped);
}

Output::Output() : buffer_(kBuffer) {}

// Data that does not fit beside what is buffered, or a large block, which goes out as it is
// without a copy.
bool Output::putLarge(const char* data, std::size_t size) {
  // What is buffered goes out first, to keep the bytes in order. It also empties the buffer, so a
  // block below half its size surely fits.
  if (!flush()) return false;
  if (size >= kBuffer / 2) return writeAll(data, size);
  std::memcpy(buffer_.data(), data, size);
  used_ = size;
  return true;
}

bool Output::flush() {
  if (error_ != 0) return false;
  if (used_ == 0) return true;
  const std::size_t size = used_;
  // Cleared before the write, so a failed block is dropped and not sent again by a later flush.
  used_ = 0;
  return writeAll(buffer_.data(), size);
}

bool Output::writeAll(const char* data, std::size_t size) {
  while (size > 0) {
    const long wrote = writeSome(data, size < kMaxTransfer ? size : kMaxTransfer);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0 && writeFailedOnClosedPipe()) endOnClosedPipe();
    if (wrote <= 0) {
      // A write that takes nothing sets no errno; it counts as an I/O error, as trying again could
      // loop forever.
      error_ = wrote < 0 ? errno : EIO;
      return false;
    }
    data += wrote;
    size -= static_cast<std::size_t>(wrote);
  }
  return true;
}

}  // namespace hexconv
