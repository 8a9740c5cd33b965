#!/usr/bin/env bash
# Checks the import table of a plug-in DLL: from ScriptHookRDR2.dll exactly the hook's eight
# decorated functions, everything else from Windows system DLLs, nothing from the MinGW runtime,
# and none of the functions by which virus scanners single out code injected into a game: thread
# suspension and contexts, handles to processes, exception handlers of the whole process. The
# plug-in calls none of them; the posix-threads runtime brings them in, which is why Drover.asi
# is built with the win32 thread model.
# Usage: check-asi-imports.sh OBJDUMP DLL
set -euo pipefail

objdump=$1
dll=$2

expected_hook=(
  '?keyboardHandlerRegister@@YAXP6AXKGEHHHH@Z@Z'
  '?keyboardHandlerUnregister@@YAXP6AXKGEHHHH@Z@Z'
  '?nativeCall@@YAPEA_KXZ'
  '?nativeInit@@YAX_K@Z'
  '?nativePush64@@YAX_K@Z'
  '?scriptRegister@@YAXPEAUHINSTANCE__@@P6AXXZ@Z'
  '?scriptUnregister@@YAXPEAUHINSTANCE__@@@Z'
  '?scriptWait@@YAXK@Z'
)
# DLLs every Windows installation has; a player's game folder has nothing else we could rely on.
system_dlls='^(kernel32|user32|msvcrt|advapi32|ntdll|gdi32|shell32|ole32|ucrtbase|api-ms-win-.*)\.dll$'

# Thread suspension, thread contexts, process handles, process-wide exception handlers and affinity.
suspicious='^(SuspendThread|ResumeThread|Wow64SuspendThread|GetThreadContext|SetThreadContext|Wow64GetThreadContext|Wow64SetThreadContext|OpenProcess|OpenThread|DuplicateHandle|AddVectoredExceptionHandler|RemoveVectoredExceptionHandler|AddVectoredContinueHandler|RemoveVectoredContinueHandler|SetProcessAffinityMask)$'

# One "dll<TAB>function" line per imported function.
imports=$("$objdump" -p "$dll" | awk '
  /^[ \t]*DLL Name:/ { dll = $3; next }
  /^[ \t]*vma:/ { next }
  dll != "" && /^\t[0-9a-f]+\t/ { print dll "\t" $NF; next }
  /^$/ { }
  /^ [0-9a-f]+\t/ { dll = "" }
')

if [[ -z $imports ]]; then
  echo "FAIL: no imports read from $dll" >&2
  exit 1
fi

status=0
fail() { echo "FAIL: $*" >&2; status=1; }

while IFS= read -r name; do
  lower=${name,,}
  if [[ $lower =~ ^(libstdc\+\+-6|libgcc_s_seh-1|libwinpthread-1)\.dll$ ]]; then
    fail "imports from the MinGW runtime: $name (link the runtime statically)"
  elif [[ $lower != scripthookrdr2.dll && ! $lower =~ $system_dlls ]]; then
    fail "imports from a DLL that is not part of Windows: $name"
  fi
done < <(cut -f1 <<<"$imports" | sort -u)

flagged=$(cut -f2 <<<"$imports" | grep -E "$suspicious" | LC_ALL=C sort -u | tr '\n' ' ' || true)
if [[ -n $flagged ]]; then
  fail "imports functions the plug-in never calls, which virus scanners read as marks of injected code: ${flagged% } (build with the win32 thread model)"
fi

hook=$(awk -F'\t' 'tolower($1) == "scripthookrdr2.dll" { print $2 }' <<<"$imports" | LC_ALL=C sort)
want=$(printf '%s\n' "${expected_hook[@]}" | LC_ALL=C sort)
if [[ $hook != "$want" ]]; then
  fail "ScriptHookRDR2.dll imports differ from the hook's eight functions:"
  diff <(echo "$want") <(echo "$hook") >&2 || true
fi

if ((status == 0)); then
  echo "OK: $dll imports the eight hook functions and only Windows system DLLs otherwise, and no thread-suspension, thread-context, process-handle or exception-handler function"
  cut -f1 <<<"$imports" | sort -u | sed 's/^/  /'
fi
exit $status
