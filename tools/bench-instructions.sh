#!/usr/bin/env bash
# Counts, with callgrind, the instructions a frame costs: the plug-in's own code, the C and C++
# runtime it calls (text formatting, allocation, maths), and the rest (the simulated game, the hook,
# the script fibre's switch and the driver), in three cases: idle with the overlay up, a herd of
# 1,000 cows with three cowboys (and 100, to compare), and drover-sim playing the default drive
# (the whole process). Prints them as a table with the ratios that matter.
#
# usage: tools/bench-instructions.sh [BUILD_DIR]   (default build/host, built first when it is that)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/host}
if ! command -v valgrind >/dev/null; then
  echo "bench-instructions: needs valgrind (apt-get install valgrind)" >&2
  exit 1
fi
if [[ $# -eq 0 ]]; then
  echo "Building the host tools (build/host)..." >&2
  if ! log=$( { cmake --preset host && cmake --build --preset host -j2 --target Drover drover-sim drover-frame-cost; } 2>&1); then
    echo "$log" >&2
    exit 1
  fi
fi
bin=$build/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Sums one callgrind profile: instructions in all; in the plug-in's own code (Drover.so); in calls
# from the plug-in to any other library but the hook; native calls made; frames played (calls of
# the host's frame loop). Prints "total own runtime natives frames". The call counts are right only
# when the whole run was collected.
split() {
  awk '
    function name(kind, v,   id, rest) {
      if (v !~ /^\([0-9]+\)/) return v
      id = v; sub(/\).*/, "", id); sub(/^\(/, "", id)
      rest = v; sub(/^\([0-9]+\) ?/, "", rest)
      if (rest != "") names[kind, id] = rest
      return names[kind, id]
    }
    function plugin(o) { return o ~ /\/Drover\.so$/ }
    BEGIN {
      split("nativeInit nativePush64 nativeCall scriptWait scriptRegister scriptUnregister keyboardHandlerRegister keyboardHandlerUnregister", h, " ")
      for (i in h) hook[h[i]] = 1
    }
    /^ob=/  { ob = name("ob", substr($0, 4)); next }
    /^cob=/ { cob = name("ob", substr($0, 5)); next }
    /^fn=/  { name("fn", substr($0, 4)); next }
    /^cfn=/ { cfn = name("fn", substr($0, 5)); next }
    /^calls=/ { split(substr($0, 7), c, " "); count = c[1]; incall = 1; next }
    /^(summary|totals):/ { total = $2; next }
    /^[0-9+*-]/ {
      if (incall) {
        callee = cob != "" ? cob : ob
        if (cfn == "sim::Host::RunFrame()") frames += count
        if (plugin(ob) && !plugin(callee)) {
          if (cfn in hook) { if (cfn == "nativeCall") natives += count } else runtime += $2
        }
        incall = 0; cob = ""; cfn = ""
      } else if (plugin(ob)) own += $2
      next
    }
    END { printf "%d %d %d %d %d\n", total, own, runtime, natives, frames }
  ' "$1"
}

profile() {  # profile NAME COMMAND...: runs COMMAND under callgrind; leaves $work/NAME.sum
  local name=$1
  shift
  echo "== $name" >&2
  valgrind --tool=callgrind --callgrind-out-file="$work/$name.out" "$@" > "$work/$name.log" 2> "$work/$name.err" || {
    cat "$work/$name.log" "$work/$name.err" >&2
    echo "bench-instructions: $name failed" >&2
    exit 1
  }
  split "$work/$name.out" > "$work/$name.sum"
  # Callgrind counts calls outside the measured frames too: take frames and native calls from the
  # program when it reports them ("case NAME: F frames, N native calls").
  local counted
  counted=$(sed -n 's/^case [^:]*: \([0-9]*\) frames, \([0-9]*\) native calls.*/\2 \1/p' "$work/$name.log")
  if [[ -n $counted ]]; then
    read -r total own runtime _ _ < "$work/$name.sum"
    echo "$total $own $runtime $counted" > "$work/$name.sum"
  fi
}

profile idle --collect-atstart=no "$bin/drover-frame-cost" idle 300
profile herd-100 --collect-atstart=no "$bin/drover-frame-cost" herd-100 300
profile herd-1000 --collect-atstart=no "$bin/drover-frame-cost" herd-1000 300
profile drive "$bin/drover-sim"
grep -h '^case\|lift' "$work"/*.log >&2 || true

awk -v dir="$work" '
  function row(label, file,   total, own, runtime, natives, frames, rest) {
    getline line < file; split(line, v, " ")
    total = v[1]; own = v[2]; runtime = v[3]; natives = v[4]; frames = v[5]
    rest = total - own - runtime
    perFrame[label, "own"] = own / frames; perFrame[label, "natives"] = natives / frames; perFrame[label, "rest"] = rest / frames
    printf "| %-22s | %7d | %8.1f | %9.0f | %9.0f | %10.0f | %9.1f | %10.2f | %10.2f |\n", label, frames, natives / frames,
      own / frames, runtime / frames, rest / frames, own / natives, rest / own, rest / (own + runtime)
  }
  BEGIN {
    print "Instructions per frame (callgrind):"
    print "  plug-in: the code of Drover.so; runtime: the C and C++ libraries the plug-in calls (formatting,"
    print "  allocation, maths); simulator: all else (the simulated game, the hook, the fibre switch, the driver)."
    print ""
    print "| case                   |  frames | natives  |   plug-in |   runtime |  simulator | plug-in/  | simulator/ | simulator/ |"
    print "|                        |         | /frame   |    /frame |    /frame |     /frame | native    | plug-in    | plug-in +  |"
    print "|                        |         |          |           |           |            |           |            | runtime    |"
    print "|------------------------|---------|----------|-----------|-----------|------------|-----------|------------|------------|"
    row("idle, overlay on", dir "/idle.sum")
    row("100 cows, 3 cowboys", dir "/herd-100.sum")
    row("1,000 cows, 3 cowboys", dir "/herd-1000.sum")
    row("default drive (whole)", dir "/drive.sum")
    print ""
    printf "1,000 cows against 100: plug-in %.2f times the instructions a frame, %.2f times the native calls, simulator %.2f times\n",
      perFrame["1,000 cows, 3 cowboys", "own"] / perFrame["100 cows, 3 cowboys", "own"],
      perFrame["1,000 cows, 3 cowboys", "natives"] / perFrame["100 cows, 3 cowboys", "natives"],
      perFrame["1,000 cows, 3 cowboys", "rest"] / perFrame["100 cows, 3 cowboys", "rest"]
  }
'
