# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
"""Reads back what Explorer shows of korvena.exe: version information, icon,
and that it needs no DLL beyond Windows' own."""
import json
import struct
import sys

import pefile

WINDOWS_DLLS = {
    "advapi32.dll", "comdlg32.dll", "d3d11.dll", "d3d9.dll", "dwmapi.dll", "dwrite.dll",
    "dxgi.dll", "gdi32.dll", "imm32.dll", "kernel32.dll", "msvcrt.dll", "netapi32.dll",
    "ole32.dll", "oleaut32.dll", "setupapi.dll", "shell32.dll", "shlwapi.dll", "user32.dll",
    "userenv.dll", "uxtheme.dll", "version.dll", "winmm.dll", "ws2_32.dll", "wtsapi32.dll",
    "authz.dll", "mpr.dll", "d2d1.dll", "dcomp.dll", "crypt32.dll", "bcrypt.dll",
    "ntdll.dll", "rpcrt4.dll", "secur32.dll", "winspool.drv", "comctl32.dll", "shcore.dll",
}


def expected_strings(identity):
    """The version details the design gives: the name and version, the rest empty."""
    return {
        "CompanyName": "", "FileDescription": "", "FileVersion": identity["version"],
        "InternalName": "", "LegalCopyright": "", "LegalTrademarks": "", "OriginalFilename": "",
        "ProductName": identity["name"], "ProductVersion": identity["version"], "Comments": "",
    }


def main(path, identity_path):
    with open(identity_path, encoding="utf-8") as f:
        identity = json.load(f)
    expected_version = tuple(int(part) for part in identity["version"].split("."))
    pe = pefile.PE(path)
    failures = []

    fixed = pe.VS_FIXEDFILEINFO[0]
    for what, ms, ls in (("file", fixed.FileVersionMS, fixed.FileVersionLS),
                         ("product", fixed.ProductVersionMS, fixed.ProductVersionLS)):
        version = (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
        if version != expected_version:
            failures.append(f"{what} version in the fixed part is {version}")

    tables = [t for info in pe.FileInfo[0] if info.Key == b"StringFileInfo"
              for t in info.StringTable]
    if [t.LangID.lower() for t in tables] != [b"040204e3"]:
        failures.append(f"string tables {[t.LangID for t in tables]}, expected one 040204e3")
    else:
        strings = {k.decode(): v.decode() for k, v in tables[0].entries.items()}
        if strings != expected_strings(identity):
            failures.append(f"strings {strings}")
    translations = [v for info in pe.FileInfo[0] if info.Key == b"VarFileInfo"
                    for var in info.Var for v in var.entry.values()]
    if [t.lower() for t in translations] != ["0x0402 0x04e3"]:
        failures.append(f"translation {translations}")

    # The icon group names its images; the 32 x 32 one must be 24-bit.
    sizes = []
    for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if entry.id == pefile.RESOURCE_TYPE["RT_GROUP_ICON"]:
            data_entry = entry.directory.entries[0].directory.entries[0].data.struct
            data = pe.get_data(data_entry.OffsetToData, data_entry.Size)
            count = struct.unpack_from("<H", data, 4)[0]
            for i in range(count):
                w, h, _, _, _, bits = struct.unpack_from("<BBBBHH", data, 6 + 14 * i)
                sizes.append((w or 256, h or 256, bits))
    if (32, 32, 24) not in sizes:
        failures.append(f"no 32 x 32 24-bit icon among {sizes}")

    imports = {e.dll.decode().lower() for e in pe.DIRECTORY_ENTRY_IMPORT}
    foreign = sorted(d for d in imports
                     if d not in WINDOWS_DLLS and not d.startswith("api-ms-win-"))
    if foreign:
        failures.append(f"needs DLLs that Windows lacks: {foreign}")

    for failure in failures:
        print("FAIL:", failure)
    print(f"exe resources: {5 - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
