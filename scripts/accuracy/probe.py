"""The ctypes face of the accuracy probe (probe/probe.cpp): one export call gives the plug-in's
result text and the 64-bit value it was formatted from."""
import ctypes
from dataclasses import dataclass, field

# The control word of every measurement: all six exceptions masked, 64-bit precision, round to
# nearest. Domain errors then answer NaN or an infinity instead of faulting.
CONTROL_WORD = 0x037F

RETURNED, MODULE_EXCEPTION, FAULT, UNKNOWN_EXPORT, OUTCOMES_DIFFER = range(5)

_TEXT_CAPACITY = 1 << 16


@dataclass
class Answer:
    outcome: int
    text: str
    values: list = field(default_factory=list)
    text_matches: bool = True
    message: str = ""


class Probe:
    def __init__(self, probe_library, plugin_library):
        lib = ctypes.CDLL(str(probe_library))
        lib.accuracy_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_size_t]
        lib.accuracy_catalogue_size.restype = ctypes.c_size_t
        lib.accuracy_catalogue_field.argtypes = [ctypes.c_size_t, ctypes.c_int]
        lib.accuracy_catalogue_field.restype = ctypes.c_char_p
        lib.accuracy_parse_float.argtypes = [ctypes.c_char_p, ctypes.c_uint16]
        lib.accuracy_parse_float.restype = ctypes.c_double
        lib.accuracy_parse_int.argtypes = [ctypes.c_char_p]
        lib.accuracy_parse_int.restype = ctypes.c_int32
        lib.accuracy_format_float.argtypes = [ctypes.c_double, ctypes.c_uint16, ctypes.c_char_p, ctypes.c_size_t]
        lib.accuracy_format_float.restype = ctypes.c_size_t
        lib.accuracy_call.argtypes = [
            ctypes.c_char_p, ctypes.c_char_p, ctypes.c_uint16, ctypes.c_char_p, ctypes.c_size_t,
            ctypes.POINTER(ctypes.c_double), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
            ctypes.c_char_p, ctypes.c_size_t]
        error = ctypes.create_string_buffer(512)
        if lib.accuracy_open(str(plugin_library).encode(), error, len(error)) != 0:
            raise RuntimeError(f"cannot load {plugin_library}: {error.value.decode(errors='replace')}")
        self._lib = lib
        self._text = ctypes.create_string_buffer(_TEXT_CAPACITY)
        self._message = ctypes.create_string_buffer(1024)
        self._values = (ctypes.c_double * 2)()
        self._count = ctypes.c_int()
        self._matches = ctypes.c_int()

    def catalogue(self):
        """The catalogue rows as dicts: name, arguments, result, fields, description."""
        keys = ("name", "arguments", "result", "fields", "description")
        return [{k: self._lib.accuracy_catalogue_field(i, f).decode() for f, k in enumerate(keys)}
                for i in range(self._lib.accuracy_catalogue_size())]

    def parse_float(self, text):
        return self._lib.accuracy_parse_float(text.encode("latin-1"), CONTROL_WORD)

    def parse_int(self, text):
        return self._lib.accuracy_parse_int(text.encode("latin-1"))

    def format_float(self, value):
        self._lib.accuracy_format_float(value, CONTROL_WORD, self._text, _TEXT_CAPACITY)
        return self._text.value.decode()

    def call(self, name, argument):
        outcome = self._lib.accuracy_call(
            name.encode(), argument.encode("latin-1"), CONTROL_WORD, self._text, _TEXT_CAPACITY,
            self._values, ctypes.byref(self._count), ctypes.byref(self._matches),
            self._message, len(self._message))
        return Answer(outcome, self._text.value.decode("latin-1"),
                      [self._values[i] for i in range(self._count.value)],
                      bool(self._matches.value), self._message.value.decode(errors="replace"))
