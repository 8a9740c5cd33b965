#!/usr/bin/env bash
# Counts, with callgrind, the instructions a frame costs: the plug-in's own code, the C and C++
# runtime it calls (text formatting, allocation, maths), and the rest (the simulated game, the hook,
# the script fibre's switch and the driver), in these cases: idle with the overlay up and hidden, a
# herd of 1,000 cows with three cowboys (and 100, to compare, also with the ranch book kept, from
# empty and from a book of a long play), and
# drover-sim playing the default drive (the whole process). Beside them, the heap allocations the
# plug-in makes a frame, counted in runs of their own outside valgrind (drover-frame-cost; the
# drive played whole by it). Prints
# them as a table with the ratios that matter, and the frames a start takes to stand 100 cows up
# again from the ranch book.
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
profile idle-hidden --collect-atstart=no "$bin/drover-frame-cost" idle-hidden 300
profile herd-100 --collect-atstart=no "$bin/drover-frame-cost" herd-100 300
profile herd-100-book --collect-atstart=no "$bin/drover-frame-cost" herd-100-book 300
profile herd-100-full-book --collect-atstart=no "$bin/drover-frame-cost" herd-100-full-book 300
profile herd-1000 --collect-atstart=no "$bin/drover-frame-cost" herd-1000 300
profile drive "$bin/drover-sim"
grep -h '^case\|lift' "$work"/*.log >&2 || true

# Allocations a frame: "case NAME: F frames, N native calls, A allocations" from a run outside valgrind.
count_allocations() {  # count_allocations NAME CASE [FRAMES]: leaves $work/NAME.allocs
  local name=$1 line
  shift
  line=$("$bin/drover-frame-cost" "$@" 2>&1 | grep '^case ') || { echo "bench-instructions: allocations of $name: no count" >&2; exit 1; }
  sed -n 's/^case [^:]*: \([0-9]*\) frames, [0-9]* native calls, \([0-9]*\) allocations.*/\2 \1/p' <<<"$line" > "$work/$name.allocs"
  [[ -s $work/$name.allocs ]] || { echo "bench-instructions: allocations of $name: $line" >&2; exit 1; }
}
count_allocations idle idle 300
story_idle=$("$bin/drover-frame-cost" idle 300 2>&1 | sed -n 's/^case idle: \([0-9.]*\) of the story.*/\1/p')
story_hidden=$("$bin/drover-frame-cost" idle-hidden 300 2>&1 | sed -n 's/^case idle-hidden: \([0-9.]*\) of the story.*/\1/p')
count_allocations idle-hidden idle-hidden 300
count_allocations herd-100 herd-100 300
count_allocations herd-100-book herd-100-book 300
count_allocations herd-100-full-book herd-100-full-book 300
count_allocations herd-1000 herd-1000 300
count_allocations drive drive

awk -v dir="$work" -v storyIdle="$story_idle" -v storyHidden="$story_hidden" '
  function row(label, name,   file, total, own, runtime, natives, frames, rest, allocs) {
    file = dir "/" name ".sum"
    getline line < file; split(line, v, " ")
    total = v[1]; own = v[2]; runtime = v[3]; natives = v[4]; frames = v[5]
    rest = total - own - runtime
    getline line < (dir "/" name ".allocs"); split(line, a, " ")
    allocs = a[1] / a[2]
    perFrame[label, "own"] = own / frames; perFrame[label, "natives"] = natives / frames; perFrame[label, "rest"] = rest / frames
    printf "| %-22s | %7d | %8.1f | %9.0f | %9.0f | %9.0f | %8.2f | %10.0f | %9.1f | %10.2f | %10.2f |\n", label, frames,
      natives / frames, own / frames, runtime / frames, (own + runtime) / frames, allocs, rest / frames, own / natives,
      rest / own, rest / (own + runtime)
  }
  BEGIN {
    print "Instructions per frame (callgrind):"
    print "  plug-in: the code of Drover.so; runtime: the C and C++ libraries the plug-in calls (formatting,"
    print "  allocation, maths); simulator: all else (the simulated game, the hook, the fibre switch, the driver)."
    print "  allocs: heap allocations of the plug-in a frame, counted outside valgrind over the same frames"
    print "  (the drive: over the default scenario played whole by drover-frame-cost)."
    print ""
    print "| case                   |  frames | natives  |   plug-in |   runtime |  plug-in  |  allocs  |  simulator | plug-in/  | simulator/ | simulator/ |"
    print "|                        |         | /frame   |    /frame |    /frame | + runtime |  /frame  |     /frame | native    | plug-in    | plug-in +  |"
    print "|                        |         |          |           |           |    /frame |          |            |           |            | runtime    |"
    print "|------------------------|---------|----------|-----------|-----------|-----------|----------|------------|-----------|------------|------------|"
    row("idle, overlay on", "idle")
    row("idle, overlay hidden", "idle-hidden")
    row("100 cows, 3 cowboys", "herd-100")
    row("100 cows, book kept", "herd-100-book")
    row("100 cows, book full", "herd-100-full-book")
    row("1,000 cows, 3 cowboys", "herd-1000")
    row("default drive (whole)", "drive")
    print ""
    printf "Of the idle natives a frame, the story'"'"'s questions (the screen, free roam, missions): %s with the overlay on, %s hidden\n",
      storyIdle, storyHidden
    printf "1,000 cows against 100: plug-in %.2f times the instructions a frame, %.2f times the native calls, simulator %.2f times\n",
      perFrame["1,000 cows, 3 cowboys", "own"] / perFrame["100 cows, 3 cowboys", "own"],
      perFrame["1,000 cows, 3 cowboys", "natives"] / perFrame["100 cows, 3 cowboys", "natives"],
      perFrame["1,000 cows, 3 cowboys", "rest"] / perFrame["100 cows, 3 cowboys", "rest"]
    printf "100 cows with the ranch book on against off: plug-in %.2f times the instructions a frame (%.2f with the book full)\n",
      perFrame["100 cows, book kept", "own"] / perFrame["100 cows, 3 cowboys", "own"],
      perFrame["100 cows, book full", "own"] / perFrame["100 cows, 3 cowboys", "own"]
  }
'
"$bin/drover-frame-cost" stand-up-100 | grep '^case' || true
