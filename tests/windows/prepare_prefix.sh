#!/usr/bin/env bash
# Gives the Wine prefix of a Windows test run (WINEPREFIX) what the tests expect of the machine:
#   - the run-time's floating-point mask value, 0xFFFFFF3A (bits 0 to 5: 0x3A), which start-up
#     reads on one keyboard type only;
#   - no debugger to start for an exception that no handler wants (Wine's default starts winedbg),
#     so that the system's unhandled-exception filter lets the module's top-level handler have it;
# then starts the prefix's session for the tests: a server that stays 30 seconds after the last
# program, and its system processes, so that every test program does not start a session of its
# own. Both are detached from the output of the test run, which would otherwise wait for them.
#
#   prepare_prefix.sh WINE WINESERVER
set -euo pipefail
wine=$1 wineserver=$2
"$wineserver" -k 2>/dev/null || true
"$wine" reg add 'HKLM\SOFTWARE\Veltrano\funcplug\Runtime' /v FPUMaskValue /t REG_DWORD /d 0xFFFFFF3A /f
"$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /t REG_SZ /d '' /f
"$wineserver" -w
"$wineserver" -p30 < /dev/null > /dev/null 2>&1
"$wine" cmd /c exit < /dev/null > /dev/null 2>&1
