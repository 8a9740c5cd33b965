#!/usr/bin/env bash
# Checks the text files a player opens in Notepad: every line shorter than 100 characters, no
# Markdown marks (headings, emphasis, backticks, tables, links, quotes, underlined titles), which
# Notepad shows as they are, and none of the programmer's words a player does not know (key
# codes, the game's control names, the code's own names). With --crlf, also that every line ends
# in CR LF, the last one too.
# Prints nothing and exits 0 when every file passes; names each fault on standard error otherwise.
# Usage: check-player-text.sh [--crlf] FILE...
set -euo pipefail

crlf=0
if [[ ${1-} == --crlf ]]; then
  crlf=1
  shift
fi
(($#)) || { echo "usage: check-player-text.sh [--crlf] FILE..." >&2; exit 2; }

status=0
for file in "$@"; do
  [[ -s $file ]] || { echo "FAIL: $file: missing or empty" >&2; status=1; continue; }
  if ((crlf)); then
    lines=$(wc -l <"$file")
    with_cr=$(grep -c $'\r$' "$file" || true)
    ((with_cr == lines)) || { echo "FAIL: $file: $with_cr of $lines lines end in CR LF" >&2; status=1; }
    [[ -z $(tail -c1 "$file" | tr -d '\n') ]] || { echo "FAIL: $file: the last line has no line end" >&2; status=1; }
  fi
  # One line per fault: "file:line: what".
  faults=$(tr -d '\r' <"$file" | LC_ALL=C.UTF-8 awk -v f="$file" '
    function fault(what) { printf "FAIL: %s:%d: %s\n", f, NR, what }
    length($0) >= 100 { fault(length($0) " characters, 99 at most") }
    /^[ \t]*#/ { fault("a heading mark (#)") }
    /\*\*|__/ { fault("emphasis marks (** or __)") }
    /`/ { fault("a backtick") }
    /^[ \t]*\|/ || / \| / { fault("a table row (|)") }
    /\]\(/ { fault("a link ([text](address))") }
    /^[ \t]*>/ { fault("a quote mark (>)") }
    /^[=-][=-][=-]+[ \t]*$/ { fault("an underlined title (=== or ---)") }
    tolower($0) ~ /virtual-key|sided code|scan code/ { fault("a programmer\x27s word for a key") }
    /INPUT_[A-Z]/ { fault("a control name of the game\x27s code (INPUT_...)") }
    tolower($0) ~ /(^|[^a-z])(natives?|hash|fibre|gametimer|herdlist|cowboylist)([^a-z]|$)/ {
      fault("a word of the code, not the player\x27s")
    }
  ')
  if [[ -n $faults ]]; then
    echo "$faults" >&2
    status=1
  fi
done
exit $status
