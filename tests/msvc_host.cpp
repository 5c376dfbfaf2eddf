// SPDX-License-Identifier: MIT
// A host program as the Microsoft toolchain builds it: compiled from the public headers by clang
// for the Microsoft ABI, linked by lld-link against byteconv.lib, with no C runtime (its own entry,
// output through WriteFile, ExitProcess). It calls every member and every copy assignment the way
// such callers do, which the library's own tests, built by g++, cannot: byte arguments whose upper
// bits are not cleared, the callee-pops convention of the copy assignments, and, on 32-bit
// Windows, a stack kept at only 4-byte alignment. Exit status 0 when every check passed.
//
// Nothing here may need a runtime: no global with a dynamic initializer, no library call.
#include "CUtilByte.h"
#include "CUtilHexStr.h"
#include "CUtilHexWcStr.h"
#include "byteconv.h"
#include "exported_symbols.h"

extern "C" {
__declspec(dllimport) void* __stdcall GetStdHandle(unsigned long which);
__declspec(dllimport) int __stdcall WriteFile(void* file, const void* data, unsigned long size,
                                              unsigned long* written, void* overlapped);
__declspec(dllimport) void* __stdcall GetModuleHandleA(const char* name);
__declspec(dllimport) void* __stdcall GetProcAddress(void* module, const char* name);
__declspec(dllimport) __declspec(noreturn) void __stdcall ExitProcess(unsigned status);

// The compiler turns buffer fills into memset calls; with no C runtime, the host has its own.
void* __cdecl memset(void* buffer, int value, decltype(sizeof 0) size) {
  volatile unsigned char* bytes = static_cast<unsigned char*>(buffer);
  for (decltype(sizeof 0) i = 0; i < size; ++i)
    bytes[i] = static_cast<unsigned char>(value);
  return buffer;
}
}

namespace {

// An integer as wide as a stack slot or an argument register.
using Slot = decltype(sizeof 0);

int checks = 0;
int failures = 0;

void write(const char* text) {
  unsigned long length = 0;
  while (text[length] != 0)
    ++length;
  unsigned long written = 0;
  WriteFile(GetStdHandle(static_cast<unsigned long>(-11)), text, length, &written, nullptr);
}

void writeNumber(int value) {
  char digits[12];
  int at = 11;
  digits[at] = 0;
  do {
    digits[--at] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  write(digits + at);
}

void check(bool passed, const char* label, const char* what) {
  ++checks;
  if (passed) return;
  ++failures;
  write("FAIL ");
  write(label);
  write(": ");
  write(what);
  write("\n");
}

template <class Unit>
void fill(Unit* units, int count, Unit value) {
  for (int i = 0; i < count; ++i)
    units[i] = value;
}

// The first `length` units of `text` are those of `expected`, and a terminator follows them.
template <class Unit>
bool holds(const Unit* text, const char* expected, int length) {
  for (int i = 0; i < length; ++i) {
    if (text[i] != static_cast<Unit>(expected[i])) return false;
  }
  return text[length] == 0;
}

template <class Unit>
bool holds(const Unit* text, const char* expected) {
  int length = 0;
  while (expected[length] != 0)
    ++length;
  return holds(text, expected, length);
}

template <class Unit>
void copyText(const char* text, Unit* units) {
  int i = 0;
  for (; text[i] != 0; ++i)
    units[i] = static_cast<Unit>(text[i]);
  units[i] = 0;
}

template <class T>
struct Same {
  using Type = T;
};

// Members called straight through the import table.
struct DirectCall {
  template <class Result, class... Parameters>
  Result operator()(Result (*member)(Parameters...) noexcept,
                    typename Same<Parameters>::Type... arguments) const {
    return member(arguments...);
  }
  template <class Class>
  Class* assign(Class& target, const Class& source) const {
    return &(target = source);
  }
};

#if defined(__i386__)
// Calls `function` with `count` stack arguments and `self` in ecx (the object of a __thiscall),
// the stack pointer at the call `shift` bytes past a 16-byte boundary; returns eax. The stack is
// restored from the frame whatever the callee pops.
extern "C" Slot callShifted(const void* function, Slot shift, const Slot* arguments, Slot count,
                            const void* self);
asm(R"(
  .text
  .globl _callShifted
_callShifted:
  pushl %ebp
  movl %esp, %ebp
  pushl %esi
  pushl %edi
  movl 20(%ebp), %ecx
  movl 16(%ebp), %esi
  leal 32(,%ecx,4), %eax
  movl %esp, %edi
  subl %eax, %edi
  andl $-16, %edi
  addl 12(%ebp), %edi
  movl %edi, %esp
  xorl %edx, %edx
1:
  cmpl %ecx, %edx
  je 2f
  movl (%esi,%edx,4), %eax
  movl %eax, (%esp,%edx,4)
  incl %edx
  jmp 1b
2:
  movl 24(%ebp), %ecx
  calll *8(%ebp)
  leal -8(%ebp), %esp
  popl %edi
  popl %esi
  popl %ebp
  retl
)");

// An argument in its stack slot. A byte's slot carries set upper bits, as this toolchain's
// callers may leave them.
template <class Argument>
struct SlotOf {
  static Slot of(Argument value) { return static_cast<Slot>(value); }
};
template <>
struct SlotOf<unsigned char> {
  static Slot of(unsigned char value) { return ~Slot{0xFF} | value; }
};
template <class T>
struct SlotOf<T*> {
  static Slot of(T* pointer) { return reinterpret_cast<Slot>(pointer); }
};
template <class T>
struct SlotOf<T&> {
  static Slot of(T& reference) { return reinterpret_cast<Slot>(&reference); }
};

template <class Result>
Result resultOf(Slot eax) {
  return static_cast<Result>(eax);
}
template <>
bool resultOf<bool>(Slot eax) {
  return (eax & 0xFF) != 0;  // a bool is returned in al alone
}

// Members called with the stack pointer `shift` bytes off a 16-byte boundary.
struct ShiftedCall {
  Slot shift;

  template <class Result, class... Parameters>
  Result operator()(Result (*member)(Parameters...) noexcept,
                    typename Same<Parameters>::Type... arguments) const {
    const Slot slots[] = {SlotOf<Parameters>::of(arguments)..., 0};
    return resultOf<Result>(callShifted(reinterpret_cast<const void*>(member), shift, slots,
                                        sizeof...(Parameters), nullptr));
  }
  template <class Class>
  Class* assign(Class& target, const Class& source) const {
    Class& (Class::*member)(const Class&) noexcept = &Class::operator=;
    const void* code = nullptr;
    static_assert(sizeof member == sizeof code, "a plain member pointer is its code address");
    __builtin_memcpy(&code, &member, sizeof code);
    const Slot slots[] = {reinterpret_cast<Slot>(&source)};
    return reinterpret_cast<Class*>(callShifted(code, shift, slots, 1, &target));
  }
};
#endif

template <class Call, class Unit>
void checkSingleByte(const Call& call, const char* label,
                     bool (*toHex)(unsigned char, Unit*) noexcept,
                     bool (*toBin)(unsigned char, Unit*) noexcept,
                     bool (*toDec)(unsigned char, Unit*) noexcept,
                     bool (*fromHex)(const Unit*, unsigned char&) noexcept) {
  struct Case {
    unsigned char value;
    const char* hex;
    const char* binary;
    const char* decimal;
  };
  static const Case cases[] = {{0x00, "00", "00000000", "0"},
                               {0x09, "09", "00001001", "9"},
                               {0x5A, "5A", "01011010", "90"},
                               {0xC8, "C8", "11001000", "200"},
                               {0xFF, "FF", "11111111", "255"}};
  Unit text[12];
  for (const Case& c : cases) {
    fill(text, 12, Unit{'#'});
    check(call(toHex, c.value, text) && holds(text, c.hex), label, "hex text of a byte");
    fill(text, 12, Unit{'#'});
    check(call(toBin, c.value, text) && holds(text, c.binary), label, "binary text of a byte");
    fill(text, 12, Unit{'#'});
    check(call(toDec, c.value, text) && holds(text, c.decimal) && text[4] == '#', label,
          "decimal text of a byte");
    copyText(c.hex, text);
    unsigned char value = static_cast<unsigned char>(~c.value);
    check(call(fromHex, text, value) && value == c.value, label, "byte of a hex text");
  }
  check(!call(toHex, 1, nullptr) && !call(toBin, 1, nullptr) && !call(toDec, 1, nullptr), label,
        "a null output refused");

  static const char* const refused[] = {"", "0", "0g", "g0", "abc", "+1", " 1"};
  for (const char* bad : refused) {
    copyText(bad, text);
    unsigned char value = 0x33;
    check(!call(fromHex, text, value) && value == 0x33, label, "a bad hex text refused");
  }
  unsigned char value = 0x33;
  check(!call(fromHex, nullptr, value) && value == 0x33, label, "a null hex text refused");
}

constexpr int kBytes = 256;
unsigned char bytes[kBytes];
char plainHex[2 * kBytes + 1];
char spacedHex[3 * kBytes];

void makeFixture() {
  static const char digits[] = "0123456789ABCDEF";
  for (int i = 0; i < kBytes; ++i) {
    bytes[i] = static_cast<unsigned char>(i * 37 + 11);
    const char high = digits[bytes[i] >> 4];
    const char low = digits[bytes[i] & 15];
    plainHex[2 * i] = high;
    plainHex[2 * i + 1] = low;
    spacedHex[3 * i] = high;
    spacedHex[3 * i + 1] = low;
    spacedHex[3 * i + 2] = ' ';
  }
}

template <class Call, class Unit>
void checkHexStrings(const Call& call, const char* label,
                     int (*encode)(const unsigned char*, int, Unit*, int) noexcept,
                     int (*encodeSpaced)(const unsigned char*, int, Unit*, int) noexcept,
                     bool (*isHex)(const Unit*) noexcept,
                     int (*decode)(const Unit*, unsigned char*, int) noexcept) {
  static Unit text[3 * kBytes + 1];
  static unsigned char back[kBytes + 1];
  // Lengths that end in the vector loops' blocks and in their tails.
  static const int counts[] = {0, 1, 15, 16, 17, 31, 32, 33, 64, 100, 255, kBytes};
  for (int count : counts) {
    fill(text, 3 * kBytes + 1, Unit{'#'});
    check(call(encode, bytes, count, text, 2 * kBytes) == 2 * count &&
              holds(text, plainHex, 2 * count),
          label, "hex text of a byte array");
    check(call(isHex, text), label, "a hex string accepted");
    fill(back, kBytes + 1, static_cast<unsigned char>(0xEE));
    bool same = call(decode, text, back, kBytes) == count && back[count] == 0xEE;
    for (int i = 0; i < count; ++i)
      same = same && back[i] == bytes[i];
    check(same, label, "byte array of a hex text");

    fill(text, 3 * kBytes + 1, Unit{'#'});
    check(call(encodeSpaced, bytes, count, text, 2 * kBytes) == 2 * count &&
              holds(text, spacedHex, count == 0 ? 0 : 3 * count - 1),
          label, "spaced hex text of a byte array");
  }

  copyText("0aFF", text);
  text[2] = 'g';
  check(!call(isHex, text) && !call(isHex, nullptr), label, "a bad hex string refused");
  fill(back, kBytes + 1, static_cast<unsigned char>(0xEE));
  check(
      call(decode, text, back, 2) == -1 && call(decode, nullptr, back, 2) == -1 && back[0] == 0xEE,
      label, "a bad hex text decodes to nothing");
  check(call(encode, nullptr, 1, text, 2) == -1 && call(encode, bytes, 1, nullptr, 2) == -1 &&
            call(encodeSpaced, bytes, -1, text, 2) == -1,
        label, "a bad byte array refused");
}

template <class Call>
void checkAssignments(const Call& call, const char* label) {
  CUtilByte byte, otherByte;
  CUtilHexStr hex, otherHex;
  CUtilHexWcStr wide, otherWide;
  check(call.assign(byte, otherByte) == &byte && call.assign(hex, otherHex) == &hex &&
            call.assign(wide, otherWide) == &wide,
        label, "a copy assignment returns its left-hand object");
}

template <class Call>
void checkEveryMember(const Call& call, const char* label) {
  checkSingleByte(call, label, &CUtilByte::toHexStr, &CUtilByte::toBinStr, &CUtilByte::toDecStr,
                  &CUtilByte::fromHexStr);
  // The exported wide members: those of `unsigned short` units.
  checkSingleByte<Call, unsigned short>(call, label, &CUtilByte::toHexWcStr, &CUtilByte::toBinWcStr,
                                        &CUtilByte::toDecWcStr, &CUtilByte::fromHexWcStr);
  checkHexStrings(call, label, &CUtilHexStr::fromByteArray, &CUtilHexStr::fromByteArrayWithWS,
                  &CUtilHexStr::isHexStr, &CUtilHexStr::toByteArray);
  checkHexStrings<Call, unsigned short>(call, label, &CUtilHexWcStr::fromByteArray,
                                        &CUtilHexWcStr::fromByteArrayWithWS,
                                        &CUtilHexWcStr::isHexWcStr, &CUtilHexWcStr::toByteArray);
  checkAssignments(call, label);
}

// A byte argument arrives in a slot or register whose upper bits this toolchain's callers
// leave as they are; the members must read the low byte alone.
template <class Unit>
bool readsLowByte(bool (*member)(unsigned char, Unit*) noexcept, const char* expected) {
  using Wider = bool (*)(Slot, Unit*);
  Wider volatile wider = reinterpret_cast<Wider>(member);
  Unit text[12];
  fill(text, 12, Unit{'#'});
  return wider(~Slot{0xFF} | 0x5A, text) && holds(text, expected);
}

void checkUpperBits() {
  const char* label = "byte argument with set upper bits";
  check(readsLowByte(&CUtilByte::toHexStr, "5A") &&
            readsLowByte<unsigned short>(&CUtilByte::toHexWcStr, "5A"),
        label, "toHexStr");
  check(readsLowByte(&CUtilByte::toBinStr, "01011010") &&
            readsLowByte<unsigned short>(&CUtilByte::toBinWcStr, "01011010"),
        label, "toBinStr");
  check(readsLowByte(&CUtilByte::toDecStr, "90") &&
            readsLowByte<unsigned short>(&CUtilByte::toDecWcStr, "90"),
        label, "toDecStr");
}

void* stackPointer() {
  void* pointer;
#if defined(__i386__)
  asm volatile("movl %%esp, %0" : "=r"(pointer));
#else
  asm volatile("movq %%rsp, %0" : "=r"(pointer));
#endif
  return pointer;
}

// A copy assignment that popped the wrong number of bytes would move the stack pointer on every
// call of the run.
template <class Class>
void checkAssignmentRun(const char* what) {
  Class target, source;
  bool returned = true;
  void* const before = stackPointer();
  for (int i = 0; i < 4096; ++i)
    returned = &(target = source) == &target && returned;
  void* const after = stackPointer();
  check(returned && before == after, "a run of copy assignments", what);
}

// The C interface through byteconv.lib: plain names, and the caller-pops __cdecl convention,
// which leaves the stack pointer where it was over a run of calls.
void checkCInterface() {
  const char* label = "C interface";
  const unsigned char bytes[] = {0x01, 0xAB};
  char text[6];
  fill(text, 6, '#');
  check(byteconv_hex_encode(text, 5, bytes, 2, BYTECONV_LOWER | BYTECONV_SPACED) == 5 &&
            text[0] == '0' && text[2] == ' ' && text[3] == 'a' && text[5] == '#',
        label, "a lowercase spaced encode");
  unsigned short wide[4];
  check(byteconv_hex_encode16(wide, 4, bytes, 2, 0) == 4 && wide[3] == 'B', label, "a wide encode");
  const unsigned char four[] = {0x01, 0xAB, 0xCD, 0xEF};
  char groups[10];
  fill(groups, 10, '#');
  check(byteconv_hex_encode_groups(groups, 9, four, 4, 2, 0) == 9 && groups[4] == ' ' &&
            groups[5] == 'C' && groups[8] == 'F' && groups[9] == '#',
        label, "digits in groups of 2 bytes");
  check(byteconv_hex_encode_groups16(wide, 4, bytes, 2, 1, BYTECONV_LOWER) == BYTECONV_ERR_SPACE &&
            wide[3] == 'B',
        label, "wide groups that do not fit write nothing");
  unsigned char back[2] = {0, 0};
  size_t stop = 9;
  check(byteconv_hex_decode(back, 2, " 01\nab", 6, BYTECONV_SKIP_SPACE, &stop) == 2 && stop == 6 &&
            back[0] == 0x01 && back[1] == 0xAB,
        label, "a decode skipping white space");
  const unsigned short bad[] = {'0', '1', 0xFF10};
  check(byteconv_hex_check16(bad, 3, 0, &stop) == BYTECONV_ERR_DIGIT && stop == 2, label,
        "a wide check names the bad unit");
  void* const before = stackPointer();
  ptrdiff_t sum = 0;
  for (int i = 0; i < 4096; ++i)
    sum += byteconv_hex_check("0a", 2, 0, &stop);
  check(sum == 4096 && before == stackPointer(), label, "a run of __cdecl calls");
  check(byteconv_strerror(BYTECONV_ERR_ODD)[0] != 0 && byteconv_version()[0] != 0, label,
        "messages and version");
}

// A host's u"..." and L"..." texts and buffers reach the exported members without a cast.
template <class Unit>
void checkWideSpelling(const Unit* text, Unit* output, const char* label) {
  unsigned char bytes[2] = {0xEE, 0xEE};
  unsigned char value = 0;
  check(CUtilHexWcStr::isHexWcStr(text) && CUtilHexWcStr::toByteArray(text, bytes, 2) == 2 &&
            bytes[0] == 0x0A && bytes[1] == 0xFF,
        label, "a text decodes");
  check(CUtilHexWcStr::fromByteArrayWithWS(bytes, 2, output, 4) == 4 && holds(output, "0A FF"),
        label, "bytes encode into a buffer");
  check(CUtilByte::fromHexWcStr(output + 3, value) && value == 0xFF &&
            CUtilByte::toBinWcStr(value, output) && holds(output, "11111111"),
        label, "a single byte converts");
}

void checkExportedNames() {
  void* const library = GetModuleHandleA("byteconv.dll");
  check(library != nullptr, "exports", "byteconv.dll is loaded");
  for (const char* name : kMicrosoftNames) {
    check(GetProcAddress(library, name) != nullptr, "GetProcAddress finds", name);
  }
  for (const char* name : kCFunctionNames) {
    check(GetProcAddress(library, name) != nullptr, "GetProcAddress finds", name);
  }
  check(GetProcAddress(library, "?toHexStr@CUtilByte@@SA_NEPAD@Z") == nullptr, "exports",
        "a name with a wrong signature is not found");
}

}  // namespace

extern "C" void hostEntry() {
  makeFixture();
  checkEveryMember(DirectCall{}, "direct call");
#if defined(__i386__)
  checkEveryMember(ShiftedCall{4}, "stack 4 bytes off 16");
  checkEveryMember(ShiftedCall{8}, "stack 8 bytes off 16");
  checkEveryMember(ShiftedCall{12}, "stack 12 bytes off 16");
#endif
  checkUpperBits();
  char16_t output16[9];
  wchar_t outputW[9];
  checkWideSpelling(u"0aFF", output16, "char16_t");
  checkWideSpelling(L"0aFF", outputW, "wchar_t");
  checkAssignmentRun<CUtilByte>("CUtilByte");
  checkAssignmentRun<CUtilHexStr>("CUtilHexStr");
  checkAssignmentRun<CUtilHexWcStr>("CUtilHexWcStr");
  checkCInterface();
  checkExportedNames();

  writeNumber(checks);
  write(" checks, ");
  writeNumber(failures);
  write(" failed\n");
  ExitProcess(failures == 0 ? 0 : 1);
}
