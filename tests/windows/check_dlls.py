#!/usr/bin/python3
"""Static checks of the Windows DLLs: the exact export list, the imported DLLs, the version resource,
and no trace of the tests' switches.

    check_dlls.py [--release [--version X.Y.Z.W] [--forbid TEXT]...] NAMES_FILE DLL...

NAMES_FILE holds the expected export names one a line (`funcplug list --names`).
--release adds the checks of a DLL as it ships: no time stamps, no symbol table, no debug
sections or directory, no source or build paths (nor any --forbid TEXT), none of the hooks only the
tests call, the version resource saying --version, and a size ceiling.
Needs Debian's python3-pefile.
"""
import argparse
import re
import sys

import pefile

ALLOWED_IMPORTS = {"kernel32.dll", "user32.dll", "advapi32.dll", "msvcrt.dll"}
MACHINES = {"funcplug.dll": pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_I386"],
            "funcplug64.dll": pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"]}
# Names of the test-only switches (tests/support), which the product never links: neither their
# symbols nor their names may appear anywhere in a DLL.
TEST_ONLY_NAMES = [b"FailAllocationsAfter", b"allocations_before_failure", b"testing_support", b"ResetRandomState"]
# Name, expected value (UTF-8) of the one string table, 041904E3.
VERSION_STRINGS = [
    ("Comments", "Function plug-in by Marta Koval for Veltrano"),
    ("CompanyName", "Veltrano"),
    ("FileDescription", "адаптация rodived"),
    ("FileVersion", "1.0.0.0"),
    ("InternalName", ""),
    ("LegalCopyright", "Copyright (c) 2026 Marta Koval, Veltrano"),
    ("LegalTrademarks", "Veltrano"),
    ("OriginalFilename", ""),
    ("ProductName", "function plugin"),
    ("ProductVersion", "1.0.0.0"),
]

# Functions the module keeps for its tests only; a shipped DLL names none of them.
# Source file names and absolute build-machine paths, as compilers and linkers leave them behind.
BUILD_PATH = re.compile(rb"[\w./-]+\.(?:cpp|cc|cxx|hpp|h|c)\0"
                        rb"|(?<![\w.])/(?:usr|tmp|home|root|work|build|opt|var)/[\w./+-]*")
# Stripped, the 32-bit DLL is about 270 KB and the 64-bit one about 210 KB; with symbols both are
# above 500 KB, with debug information several MB.
SIZE_CEILING = 512 * 1024


def section_name(pe, data, section):
    """The section's name; a long one ("/N") is read from the string table behind the symbols."""
    name = section.Name.rstrip(b"\0")
    if name.startswith(b"/") and name[1:].isdigit():
        start = pe.FILE_HEADER.PointerToSymbolTable + 18 * pe.FILE_HEADER.NumberOfSymbols + int(name[1:])
        name = data[start:data.find(b"\0", start)]
    return name.decode("latin-1")


def release_problems(pe, version, forbidden):
    problems = []
    data = pe.__data__[:]
    stamps = {"file header": pe.FILE_HEADER.TimeDateStamp,
              "export directory": pe.DIRECTORY_ENTRY_EXPORT.struct.TimeDateStamp}
    if hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"):
        stamps["resource directory"] = pe.DIRECTORY_ENTRY_RESOURCE.struct.TimeDateStamp
    for where, stamp in stamps.items():
        if stamp != 0:
            problems.append("time stamp %#x in the %s" % (stamp, where))
    if pe.FILE_HEADER.NumberOfSymbols != 0:
        problems.append("symbol table of %d entries" % pe.FILE_HEADER.NumberOfSymbols)
    debug_sections = [n for n in (section_name(pe, data, s) for s in pe.sections) if n.startswith(".debug")]
    if debug_sections:
        problems.append("debug sections %s" % debug_sections)
    if hasattr(pe, "DIRECTORY_ENTRY_DEBUG"):
        problems.append("debug directory")
    paths = sorted({m.group().rstrip(b"\0").decode("latin-1") for m in BUILD_PATH.finditer(data)})
    if paths:
        problems.append("build paths %s" % paths[:10])
    for text in forbidden:
        if text.encode() in data:
            problems.append("contains %r" % text)
    if version is not None:
        numbers = tuple(int(n) for n in version.split("."))
        fixed = pe.VS_FIXEDFILEINFO[0]
        if (fixed.FileVersionMS >> 16, fixed.FileVersionMS & 0xFFFF, fixed.FileVersionLS >> 16,
                fixed.FileVersionLS & 0xFFFF) != numbers:
            problems.append("fixed FileVersion is not the release's %s" % version)
        strings = {}
        for info in pe.FileInfo[0]:
            for table in getattr(info, "StringTable", []):
                strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
        if strings.get("FileVersion") != version or strings.get("ProductVersion") != version:
            problems.append("version strings are not the release's %s" % version)
    if len(data) > SIZE_CEILING:
        problems.append("%d bytes, above the ceiling of %d" % (len(data), SIZE_CEILING))
    return problems


def check(path, expected_names, release=False, release_version=None, forbidden=()):
    problems = []
    pe = pefile.PE(path)
    name = path.replace("\\", "/").rsplit("/", 1)[-1].lower()
    if name in MACHINES and pe.FILE_HEADER.Machine != MACHINES[name]:
        problems.append("machine type %#x" % pe.FILE_HEADER.Machine)
    if not pe.is_dll():
        problems.append("not a DLL")

    exports = [s.name.decode() for s in pe.DIRECTORY_ENTRY_EXPORT.symbols if s.name is not None]
    unnamed = [s.ordinal for s in pe.DIRECTORY_ENTRY_EXPORT.symbols if s.name is None]
    if sorted(exports) != sorted(expected_names) or unnamed:
        missing = sorted(set(expected_names) - set(exports))
        extra = sorted(set(exports) - set(expected_names))
        problems.append("exports: missing %s, extra %s, by ordinal only %s" % (missing, extra, unnamed))
    if len(exports) != len(set(exports)):
        problems.append("duplicate export names")

    imports = {entry.dll.decode().lower() for entry in pe.DIRECTORY_ENTRY_IMPORT}
    if not imports <= ALLOWED_IMPORTS:
        problems.append("imports beyond the system DLLs: %s" % sorted(imports - ALLOWED_IMPORTS))

    fixed = pe.VS_FIXEDFILEINFO[0]
    for field in ("FileVersion", "ProductVersion"):
        ms, ls = getattr(fixed, field + "MS"), getattr(fixed, field + "LS")
        version = (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
        if version != (1, 0, 0, 0):
            problems.append("fixed %s %s" % (field, version))

    tables, translations = {}, []
    for info in pe.FileInfo[0]:
        for table in getattr(info, "StringTable", []):
            tables[table.LangID.decode().upper()] = {k.decode(): v.decode() for k, v in table.entries.items()}
        for var in getattr(info, "Var", []):
            translations.append(var.entry.get(b"Translation"))
    if list(tables) != ["041904E3"]:
        problems.append("string tables %s" % list(tables))
    if translations != ["0x0419 0x04e3"]:
        problems.append("translation %s" % translations)
    strings = tables.get("041904E3", {})
    for key, value in VERSION_STRINGS:
        if strings.get(key) != value:
            problems.append("version string %s = %r, expected %r" % (key, strings.get(key), value))
    extra_strings = sorted(set(strings) - {k for k, _ in VERSION_STRINGS})
    if extra_strings:
        problems.append("unexpected version strings %s" % extra_strings)

    with open(path, "rb") as f:
        image = f.read()
    found = [name.decode() for name in TEST_ONLY_NAMES if name in image]
    if found:
        problems.append("test-only switches in the product: %s" % found)
    if release:
        problems += release_problems(pe, release_version, forbidden)

    for problem in problems:
        print("FAIL %s: %s" % (path, problem))
    size = " %d bytes," % len(pe.__data__) if release else ""
    print("%s:%s %d exports, imports %s, %s" % (path, size, len(exports), ", ".join(sorted(imports)),
                                              "ok" if not problems else "%d problems" % len(problems)))
    return not problems


def main():
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("--release", action="store_true")
    parser.add_argument("--version")
    parser.add_argument("--forbid", action="append", default=[])
    parser.add_argument("names")
    parser.add_argument("dlls", nargs="+")
    args = parser.parse_args()
    with open(args.names) as f:
        expected = [line.strip() for line in f if line.strip()]
    results = [check(path, expected, args.release, args.version, args.forbid) for path in args.dlls]
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
