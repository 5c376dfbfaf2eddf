// SPDX-License-Identifier: MIT
// byteconv for Python: hex text of bytes-like objects and back, over the library's C interface.
//
// Every function parses its arguments by hand from the vectorcall protocol (METH_FASTCALL |
// METH_KEYWORDS): a call on a digest costs the interpreter no more than bytes.hex() does. The
// texts are written straight into the str or bytes object returned, never copied.
#define PY_SSIZE_T_CLEAN
#include <Python.h>
#include <byteconv.h>
#include <stdint.h>
#include <string.h>

// Inputs of this many bytes or units or more are converted with the GIL released: below it,
// giving up the lock and taking it back costs more than other threads gain.
#define RELEASE_GIL_SIZE ((Py_ssize_t)64 * 1024)

// ---------------------------------------------------------------------------------------------
// Arguments

// A keyword-only flag: a bool that sets or clears one BYTECONV_* bit.
typedef struct {
  const char* name;
  unsigned bit;
  int set_when_true;  // true: the bit is set by True (spaced); false: by False (upper)
  PyObject* interned;
} Flag;

typedef struct {
  const char* function;       // as messages name it, "hex"
  const char* positional[2];  // the names of the positional parameters
  Py_ssize_t positional_count;
  Flag flags[2];
  Py_ssize_t flag_count;
  unsigned default_flags;
  PyObject* interned[2];  // the positional names, for callers who pass them by keyword
} Signature;

#define ENCODE_FLAGS                                                                   \
  .flags = {{"upper", BYTECONV_LOWER, 0, NULL}, {"spaced", BYTECONV_SPACED, 1, NULL}}, \
  .flag_count = 2, .default_flags = BYTECONV_LOWER
#define DECODE_FLAGS                                                        \
  .flags = {{"skip_space", BYTECONV_SKIP_SPACE, 1, NULL}}, .flag_count = 1, \
  .default_flags = BYTECONV_SKIP_SPACE

static Signature hex_signature = {
    .function = "hex", .positional = {"data"}, .positional_count = 1, ENCODE_FLAGS};
static Signature hex_into_signature = {
    .function = "hex_into", .positional = {"data", "out"}, .positional_count = 2, ENCODE_FLAGS};
static Signature unhex_signature = {
    .function = "unhex", .positional = {"text"}, .positional_count = 1, DECODE_FLAGS};
static Signature unhex_into_signature = {
    .function = "unhex_into", .positional = {"text", "out"}, .positional_count = 2, DECODE_FLAGS};
static Signature is_hex_signature = {
    .function = "is_hex", .positional = {"text"}, .positional_count = 1, DECODE_FLAGS};

static Signature* const signatures[] = {&hex_signature, &hex_into_signature, &unhex_signature,
                                        &unhex_into_signature, &is_hex_signature};

static int intern_names(void) {
  for (size_t s = 0; s < sizeof signatures / sizeof signatures[0]; ++s) {
    Signature* signature = signatures[s];
    for (Py_ssize_t i = 0; i < signature->positional_count; ++i) {
      signature->interned[i] = PyUnicode_InternFromString(signature->positional[i]);
      if (signature->interned[i] == NULL) return -1;
    }
    for (Py_ssize_t i = 0; i < signature->flag_count; ++i) {
      signature->flags[i].interned = PyUnicode_InternFromString(signature->flags[i].name);
      if (signature->flags[i].interned == NULL) return -1;
    }
  }
  return 0;
}

// Whether a keyword is `name`: the compiler interns the keywords of a call, so the pointers
// match but for names made at run time.
static int is_name(PyObject* keyword, PyObject* interned, const char* name) {
  return keyword == interned || PyUnicode_CompareWithASCIIString(keyword, name) == 0;
}

static int set_flag(const Signature* signature, const Flag* flag, PyObject* value,
                    unsigned* flags) {
  if (!PyBool_Check(value)) {
    PyErr_Format(PyExc_TypeError, "%s() argument '%s' must be bool, not %.200s",
                 signature->function, flag->name, Py_TYPE(value)->tp_name);
    return -1;
  }
  if ((value == Py_True) == flag->set_when_true) {
    *flags |= flag->bit;
  } else {
    *flags &= ~flag->bit;
  }
  return 0;
}

static int take_keyword(const Signature* signature, PyObject* keyword, PyObject* value,
                        PyObject** positional, unsigned* flags) {
  for (Py_ssize_t i = 0; i < signature->flag_count; ++i) {
    const Flag* flag = &signature->flags[i];
    if (is_name(keyword, flag->interned, flag->name))
      return set_flag(signature, flag, value, flags);
  }
  for (Py_ssize_t i = 0; i < signature->positional_count; ++i) {
    if (!is_name(keyword, signature->interned[i], signature->positional[i])) continue;
    if (positional[i] != NULL) {
      PyErr_Format(PyExc_TypeError, "%s() got multiple values for argument '%s'",
                   signature->function, signature->positional[i]);
      return -1;
    }
    positional[i] = value;
    return 0;
  }
  PyErr_Format(PyExc_TypeError, "%s() got an unexpected keyword argument '%U'", signature->function,
               keyword);
  return -1;
}

// The general case of a call: keywords, or a wrong count of positional arguments. Fills
// `positional` (signature->positional_count borrowed references) and `flags`.
static int parse_call(const Signature* signature, PyObject* const* args, Py_ssize_t nargs,
                      PyObject* kwnames, PyObject** positional, unsigned* flags) {
  if (nargs > signature->positional_count) {
    PyErr_Format(PyExc_TypeError, "%s() takes %zd positional argument%s but %zd were given",
                 signature->function, signature->positional_count,
                 signature->positional_count == 1 ? "" : "s", nargs);
    return -1;
  }
  for (Py_ssize_t i = 0; i < signature->positional_count; ++i)
    positional[i] = i < nargs ? args[i] : NULL;
  *flags = signature->default_flags;
  const Py_ssize_t keywords = kwnames == NULL ? 0 : PyTuple_GET_SIZE(kwnames);
  for (Py_ssize_t k = 0; k < keywords; ++k) {
    PyObject* keyword = PyTuple_GET_ITEM(kwnames, k);
    if (take_keyword(signature, keyword, args[nargs + k], positional, flags) < 0) return -1;
  }
  for (Py_ssize_t i = 0; i < signature->positional_count; ++i) {
    if (positional[i] == NULL) {
      PyErr_Format(PyExc_TypeError, "%s() missing required argument '%s'", signature->function,
                   signature->positional[i]);
      return -1;
    }
  }
  return 0;
}

// Every call's entry: the plain positional call is taken without a loop.
static int parse(const Signature* signature, PyObject* const* args, Py_ssize_t nargs,
                 PyObject* kwnames, PyObject** positional, unsigned* flags) {
  if (kwnames == NULL && nargs == signature->positional_count) {
    positional[0] = args[0];
    if (nargs == 2) positional[1] = args[1];
    *flags = signature->default_flags;
    return 0;
  }
  return parse_call(signature, args, nargs, kwnames, positional, flags);
}

// ---------------------------------------------------------------------------------------------
// Inputs

// The bytes or ASCII units of an argument, held for the call. A buffer is held as an export,
// which keeps its object from resizing while the GIL is released; a buffer that is not
// C-contiguous is read from a contiguous copy.
typedef struct {
  const char* data;
  Py_ssize_t length;
  Py_buffer view;  // view.obj is NULL when no buffer is held
  char* copy;
} Input;

static void release_input(Input* input) {
  if (input->view.obj != NULL) PyBuffer_Release(&input->view);
  PyMem_Free(input->copy);
}

static int read_strided(Input* input) {
  if (PyBuffer_IsContiguous(&input->view, 'C')) {
    input->data = input->view.buf;
    input->length = input->view.len;
    return 0;
  }
  input->copy = PyMem_Malloc(input->view.len > 0 ? (size_t)input->view.len : 1);
  if (input->copy == NULL) {
    PyErr_NoMemory();
    return -1;
  }
  if (PyBuffer_ToContiguous(input->copy, &input->view, input->view.len, 'C') < 0) return -1;
  input->data = input->copy;
  input->length = input->view.len;
  return 0;
}

// Reads a bytes-like argument. Returns 0, or -1 with TypeError for an object without buffer.
static int read_bytes(const Signature* signature, Py_ssize_t index, PyObject* object,
                      Input* input) {
  input->view.obj = NULL;
  input->copy = NULL;
  if (PyBytes_CheckExact(object)) {
    input->data = PyBytes_AS_STRING(object);
    input->length = PyBytes_GET_SIZE(object);
    return 0;
  }
  if (PyByteArray_CheckExact(object) && PyByteArray_GET_SIZE(object) < RELEASE_GIL_SIZE) {
    input->data = PyByteArray_AS_STRING(object);
    input->length = PyByteArray_GET_SIZE(object);
    return 0;
  }
  if (!PyObject_CheckBuffer(object)) {
    PyErr_Format(PyExc_TypeError, "%s() argument '%s' must be a bytes-like object, not %.200s",
                 signature->function, signature->positional[index], Py_TYPE(object)->tp_name);
    return -1;
  }
  if (PyObject_GetBuffer(object, &input->view, PyBUF_FULL_RO) < 0) {
    input->view.obj = NULL;
    return -1;
  }
  if (read_strided(input) < 0) {
    release_input(input);
    return -1;
  }
  return 0;
}

enum { TEXT_READ = 0, TEXT_NOT_ASCII = 1 };

// Reads a text argument: an ASCII str or a bytes-like object. Returns TEXT_READ, or
// TEXT_NOT_ASCII for a str with other characters (nothing held), or -1 with an error set.
static int read_text(const Signature* signature, Py_ssize_t index, PyObject* object, Input* input) {
  if (!PyUnicode_Check(object)) {
    if (!PyObject_CheckBuffer(object)) {
      PyErr_Format(PyExc_TypeError,
                   "%s() argument '%s' must be str or a bytes-like object, not %.200s",
                   signature->function, signature->positional[index], Py_TYPE(object)->tp_name);
      return -1;
    }
    return read_bytes(signature, index, object, input);
  }
  input->view.obj = NULL;
  input->copy = NULL;
#if PY_VERSION_HEX < 0x030C0000
  if (PyUnicode_READY(object) < 0) return -1;
#endif
  if (!PyUnicode_IS_ASCII(object)) return TEXT_NOT_ASCII;
  input->data = (const char*)PyUnicode_1BYTE_DATA(object);
  input->length = PyUnicode_GET_LENGTH(object);
  return TEXT_READ;
}

// A writable C-contiguous buffer, as readinto() takes.
static int read_output(const Signature* signature, PyObject* object, Py_buffer* view) {
  if (PyObject_GetBuffer(object, view, PyBUF_FULL) < 0) {
    PyErr_Clear();
    PyErr_Format(PyExc_TypeError,
                 "%s() argument 'out' must be a writable bytes-like object, not %.200s",
                 signature->function, Py_TYPE(object)->tp_name);
    return -1;
  }
  if (!PyBuffer_IsContiguous(view, 'C')) {
    PyBuffer_Release(view);
    PyErr_Format(PyExc_TypeError, "%s() argument 'out' must be a C-contiguous buffer",
                 signature->function);
    return -1;
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Errors

static PyObject* raise_text_error(const Signature* signature, ptrdiff_t result, size_t stop,
                                  int not_ascii) {
  switch (result) {
    case BYTECONV_ERR_DIGIT:
      return PyErr_Format(PyExc_ValueError, "%s(): %s at position %zu", signature->function,
                          not_ascii ? "non-ASCII character" : "non-hexadecimal digit", stop);
    case BYTECONV_ERR_ODD:
      return PyErr_Format(PyExc_ValueError,
                          "%s(): odd number of hexadecimal digits: the one at position %zu has "
                          "no pair",
                          signature->function, stop);
    default:
      return PyErr_Format(PyExc_SystemError, "%s(): byteconv: %s", signature->function,
                          byteconv_strerror(result));
  }
}

// The error of a str with a character beyond ASCII: the first unit that is no digit (nor
// skipped white space) comes at or before it, and is named as the library names it in a text
// where every such character stands as a non-digit byte.
static PyObject* raise_not_ascii(const Signature* signature, PyObject* text, unsigned flags) {
  const int kind = PyUnicode_KIND(text);
  const void* data = PyUnicode_DATA(text);
  const Py_ssize_t length = PyUnicode_GET_LENGTH(text);
  Py_ssize_t end = 0;
  while (end < length && PyUnicode_READ(kind, data, end) < 128)
    ++end;
  if (end < length) ++end;  // the first character beyond ASCII ends the text the library reads
  char* units = PyMem_Malloc((size_t)end);
  if (units == NULL) return PyErr_NoMemory();
  for (Py_ssize_t i = 0; i < end; ++i) {
    const Py_UCS4 c = PyUnicode_READ(kind, data, i);
    units[i] = (char)(c < 128 ? c : 0x80);
  }
  size_t stop = 0;
  const ptrdiff_t result = byteconv_hex_check(units, (size_t)end, flags, &stop);
  PyMem_Free(units);
  const int at_non_ascii = result == BYTECONV_ERR_DIGIT && (Py_ssize_t)stop == end - 1;
  return raise_text_error(signature, result, stop, at_non_ascii);
}

// ---------------------------------------------------------------------------------------------
// The functions

static Py_ssize_t encoded_length(Py_ssize_t count, unsigned flags) {
  if (count == 0) return 0;
  if (count > PY_SSIZE_T_MAX / 3) return -1;
  return (flags & BYTECONV_SPACED) ? 3 * count - 1 : 2 * count;
}

static ptrdiff_t encode(char* text, Py_ssize_t capacity, const Input* input, unsigned flags) {
  const unsigned char* bytes = (const unsigned char*)input->data;
  ptrdiff_t result;
  if (input->length < RELEASE_GIL_SIZE) {
    return byteconv_hex_encode(text, (size_t)capacity, bytes, (size_t)input->length, flags);
  }
  Py_BEGIN_ALLOW_THREADS result =
      byteconv_hex_encode(text, (size_t)capacity, bytes, (size_t)input->length, flags);
  Py_END_ALLOW_THREADS return result;
}

static ptrdiff_t decode(unsigned char* bytes, Py_ssize_t capacity, const Input* input,
                        unsigned flags, size_t* stop) {
  ptrdiff_t result;
  if (input->length < RELEASE_GIL_SIZE) {
    return byteconv_hex_decode(bytes, (size_t)capacity, input->data, (size_t)input->length, flags,
                               stop);
  }
  Py_BEGIN_ALLOW_THREADS result =
      byteconv_hex_decode(bytes, (size_t)capacity, input->data, (size_t)input->length, flags, stop);
  Py_END_ALLOW_THREADS return result;
}

static PyObject* encode_to_str(const Input* input, unsigned flags) {
  const Py_ssize_t units = encoded_length(input->length, flags);
  if (units < 0) return PyErr_NoMemory();
  PyObject* text = PyUnicode_New(units, 127);
  if (text == NULL || units == 0) return text;
  encode((char*)PyUnicode_1BYTE_DATA(text), units, input, flags);
  return text;
}

PyDoc_STRVAR(hex_doc,
             "hex($module, data, *, upper=False, spaced=False)\n--\n\n"
             "Return the hex text of a bytes-like object, two digits a byte.\n\n"
             "Lowercase as bytes.hex(); upper=True for the digits A-F. spaced=True puts one space\n"
             "between pairs and none after the last. A buffer that is not C-contiguous is read in\n"
             "its logical order, as bytes(data) would.");

static PyObject* hex(PyObject* module, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  PyObject* data;
  unsigned flags;
  Input input;
  (void)module;
  if (parse(&hex_signature, args, nargs, kwnames, &data, &flags) < 0) return NULL;
  if (read_bytes(&hex_signature, 0, data, &input) < 0) return NULL;
  PyObject* text = encode_to_str(&input, flags);
  release_input(&input);
  return text;
}

// The bytes of a text: allocated for the most it can hold, half its length, and shrunk after
// a decode that skipped white space.
static PyObject* decode_to_bytes(const Input* input, unsigned flags) {
  const Py_ssize_t capacity = input->length / 2;
  PyObject* bytes = PyBytes_FromStringAndSize(NULL, capacity);
  if (bytes == NULL) return NULL;
  size_t stop = 0;
  const ptrdiff_t result =
      decode((unsigned char*)PyBytes_AS_STRING(bytes), capacity, input, flags, &stop);
  if (result < 0) {
    Py_DECREF(bytes);
    return raise_text_error(&unhex_signature, result, stop, 0);
  }
  if (result < capacity && _PyBytes_Resize(&bytes, result) < 0) return NULL;
  return bytes;
}

PyDoc_STRVAR(unhex_doc,
             "unhex($module, text, *, skip_space=True)\n--\n\n"
             "Return the bytes a hex text encodes: an ASCII str or a bytes-like object.\n\n"
             "Digits of either case; ASCII white space (space, \\t \\n \\v \\f \\r) is skipped\n"
             "anywhere, also inside a pair, unless skip_space=False. ValueError names the\n"
             "position of the first character that is no digit (nor skipped white space), or of\n"
             "the unpaired digit of an odd count.");

static PyObject* unhex(PyObject* module, PyObject* const* args, Py_ssize_t nargs,
                       PyObject* kwnames) {
  PyObject* text;
  unsigned flags;
  Input input;
  (void)module;
  if (parse(&unhex_signature, args, nargs, kwnames, &text, &flags) < 0) return NULL;
  const int read = read_text(&unhex_signature, 0, text, &input);
  if (read < 0) return NULL;
  if (read == TEXT_NOT_ASCII) return raise_not_ascii(&unhex_signature, text, flags);
  PyObject* bytes = decode_to_bytes(&input, flags);
  release_input(&input);
  return bytes;
}

PyDoc_STRVAR(is_hex_doc,
             "is_hex($module, text, *, skip_space=True)\n--\n\n"
             "Return whether unhex(text, skip_space=skip_space) would succeed.");

static PyObject* is_hex(PyObject* module, PyObject* const* args, Py_ssize_t nargs,
                        PyObject* kwnames) {
  PyObject* text;
  unsigned flags;
  Input input;
  (void)module;
  if (parse(&is_hex_signature, args, nargs, kwnames, &text, &flags) < 0) return NULL;
  const int read = read_text(&is_hex_signature, 0, text, &input);
  if (read < 0) return NULL;
  if (read == TEXT_NOT_ASCII) Py_RETURN_FALSE;
  ptrdiff_t result;
  if (input.length < RELEASE_GIL_SIZE) {
    result = byteconv_hex_check(input.data, (size_t)input.length, flags, NULL);
  } else {
    Py_BEGIN_ALLOW_THREADS result =
        byteconv_hex_check(input.data, (size_t)input.length, flags, NULL);
    Py_END_ALLOW_THREADS
  }
  release_input(&input);
  return PyBool_FromLong(result >= 0);
}

// Whether writing [out, out + out_length) would change bytes of [in, in + in_length).
static int overlaps(const void* out, Py_ssize_t out_length, const void* in, Py_ssize_t in_length) {
  const uintptr_t o = (uintptr_t)out, i = (uintptr_t)in;
  return out_length > 0 && in_length > 0 && o < i + (uintptr_t)in_length &&
         i < o + (uintptr_t)out_length;
}

static PyObject* hex_into_buffer(const Input* input, Py_buffer* out, unsigned flags) {
  const Signature* signature = &hex_into_signature;
  const Py_ssize_t units = encoded_length(input->length, flags);
  if (units < 0) return PyErr_NoMemory();
  if (overlaps(out->buf, out->len, input->data, input->length)) {
    return PyErr_Format(PyExc_ValueError, "%s(): out overlaps data", signature->function);
  }
  if (units > out->len) {
    return PyErr_Format(PyExc_ValueError, "%s(): out holds %zd bytes, the text takes %zd",
                        signature->function, out->len, units);
  }
  if (units > 0) encode(out->buf, out->len, input, flags);
  return PyLong_FromSsize_t(units);
}

PyDoc_STRVAR(hex_into_doc,
             "hex_into($module, data, out, *, upper=False, spaced=False)\n--\n\n"
             "Write the hex text of data into the writable buffer out, as ASCII bytes, and\n"
             "return their number.\n\n"
             "The flags are hex()'s. ValueError when out is too small (it is left as it was) or\n"
             "overlaps data.");

static PyObject* hex_into(PyObject* module, PyObject* const* args, Py_ssize_t nargs,
                          PyObject* kwnames) {
  PyObject* arguments[2];
  unsigned flags;
  Input input;
  Py_buffer out;
  (void)module;
  if (parse(&hex_into_signature, args, nargs, kwnames, arguments, &flags) < 0) return NULL;
  // `out` first: the input's pointer is taken after the last call that could run code.
  if (read_output(&hex_into_signature, arguments[1], &out) < 0) return NULL;
  if (read_bytes(&hex_into_signature, 0, arguments[0], &input) < 0) {
    PyBuffer_Release(&out);
    return NULL;
  }
  PyObject* result = hex_into_buffer(&input, &out, flags);
  PyBuffer_Release(&out);
  release_input(&input);
  return result;
}

static PyObject* unhex_into_buffer(const Input* input, Py_buffer* out, unsigned flags) {
  const Signature* signature = &unhex_into_signature;
  // The decode may write over the text it has read, never ahead of it.
  const uintptr_t o = (uintptr_t)out->buf, i = (uintptr_t)input->data;
  if (out->len > 0 && input->length > 0 && o > i && o < i + (uintptr_t)input->length) {
    return PyErr_Format(PyExc_ValueError, "%s(): out starts inside text, after its start",
                        signature->function);
  }
  size_t stop = 0;
  ptrdiff_t result = decode(out->buf, out->len, input, flags, &stop);
  if (result == BYTECONV_ERR_SPACE) {
    const ptrdiff_t count = byteconv_hex_check(input->data, (size_t)input->length, flags, NULL);
    return PyErr_Format(PyExc_ValueError, "%s(): out holds %zd bytes, the text decodes to %zd",
                        signature->function, out->len, (Py_ssize_t)count);
  }
  if (result < 0) return raise_text_error(signature, result, stop, 0);
  return PyLong_FromSsize_t(result);
}

PyDoc_STRVAR(unhex_into_doc,
             "unhex_into($module, text, out, *, skip_space=True)\n--\n\n"
             "Write the bytes a hex text encodes into the writable buffer out and return their\n"
             "number.\n\n"
             "The text and its errors are unhex()'s; ValueError too when out is too small (it is\n"
             "left as it was). out may be the text's own buffer, or start before it: the bytes\n"
             "are written over text already read.");

static PyObject* unhex_into(PyObject* module, PyObject* const* args, Py_ssize_t nargs,
                            PyObject* kwnames) {
  PyObject* arguments[2];
  unsigned flags;
  Input input;
  Py_buffer out;
  (void)module;
  if (parse(&unhex_into_signature, args, nargs, kwnames, arguments, &flags) < 0) return NULL;
  // `out` first: the input's pointer is taken after the last call that could run code.
  if (read_output(&unhex_into_signature, arguments[1], &out) < 0) return NULL;
  const int read = read_text(&unhex_into_signature, 0, arguments[0], &input);
  if (read != TEXT_READ) {
    PyBuffer_Release(&out);
    return read < 0 ? NULL : raise_not_ascii(&unhex_into_signature, arguments[0], flags);
  }
  PyObject* result = unhex_into_buffer(&input, &out, flags);
  PyBuffer_Release(&out);
  release_input(&input);
  return result;
}

// ---------------------------------------------------------------------------------------------
// The module

#define FASTCALL_KEYWORDS(function) ((PyCFunction)(void (*)(void))(function))

static PyMethodDef methods[] = {
    {"hex", FASTCALL_KEYWORDS(hex), METH_FASTCALL | METH_KEYWORDS, hex_doc},
    {"unhex", FASTCALL_KEYWORDS(unhex), METH_FASTCALL | METH_KEYWORDS, unhex_doc},
    {"is_hex", FASTCALL_KEYWORDS(is_hex), METH_FASTCALL | METH_KEYWORDS, is_hex_doc},
    {"hex_into", FASTCALL_KEYWORDS(hex_into), METH_FASTCALL | METH_KEYWORDS, hex_into_doc},
    {"unhex_into", FASTCALL_KEYWORDS(unhex_into), METH_FASTCALL | METH_KEYWORDS, unhex_into_doc},
    {NULL, NULL, 0, NULL},
};

PyDoc_STRVAR(module_doc,
             "byteconv's hex conversions: bytes-like objects to hex text and back, vectorized.");

static struct PyModuleDef module_def = {
    PyModuleDef_HEAD_INIT, "byteconv._byteconv", module_doc, -1, methods, NULL, NULL, NULL, NULL,
};

PyMODINIT_FUNC PyInit__byteconv(void) {
  if (intern_names() < 0) return NULL;
  PyObject* module = PyModule_Create(&module_def);
  if (module == NULL) return NULL;
  if (PyModule_AddStringConstant(module, "__version__", byteconv_version()) < 0) {
    Py_DECREF(module);
    return NULL;
  }
  return module;
}
