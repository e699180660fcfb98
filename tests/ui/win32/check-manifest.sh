#!/usr/bin/env bash
# Passes when the manifest built into tarvo-bmp.exe, read as the system reads
# it when it starts the program, asks for Common Controls 6 (the controls of
# the system's visual style) and declares the window aware of each monitor's
# resolution: per-monitor v2, then per-monitor for the Windows versions that
# know only that, and `true/pm` for those that read only dpiAware.
#   check-manifest.sh TARVO_BMP_EXE WINDOW_PROBE_EXE EMULATOR...
set -euo pipefail
program=$1
probe=$2
shift 2
if [ $# -eq 0 ]; then
  echo "SKIP: no emulator to run Windows programs with"
  exit 77
fi
manifest=$("$@" "$probe" manifest "$(printf 'Z:%s' "${program//\//\\}")")
python3 -c '
import sys
import xml.etree.ElementTree as ET

ASM = "{urn:schemas-microsoft-com:asm.v1}"
ASM3 = "{urn:schemas-microsoft-com:asm.v3}"
SETTINGS_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
SETTINGS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"
COMMON_CONTROLS_6 = {"type": "win32", "name": "Microsoft.Windows.Common-Controls", "version": "6.0.0.0",
                     "publicKeyToken": "6595b64144ccf1df"}

root = ET.fromstring(sys.argv[1])
failures = []
dependencies = root.findall(ASM + "dependency/" + ASM + "dependentAssembly/" + ASM + "assemblyIdentity")
if not any(all(d.get(k) == v for k, v in COMMON_CONTROLS_6.items()) for d in dependencies):
    failures.append("no dependency on Common Controls 6.0.0.0")
settings = root.find(ASM3 + "application/" + ASM3 + "windowsSettings")
def setting(name):
    element = settings.find(name) if settings is not None else None
    return (element.text or "").strip() if element is not None else None
for name, expected in ((SETTINGS_2005 + "dpiAware", "true/pm"),
                       (SETTINGS_2016 + "dpiAwareness", "PerMonitorV2,PerMonitor")):
    if setting(name) != expected:
        failures.append("%s is %r, not %r" % (name, setting(name), expected))
for failure in failures:
    print("FAIL: " + failure, file=sys.stderr)
sys.exit(1 if failures else 0)
' "$manifest"
echo PASS
