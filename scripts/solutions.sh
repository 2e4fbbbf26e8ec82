#!/usr/bin/env bash
# The levels' solutions (content/solutions/, one winning replay per level of the build list).
#
#   scripts/solutions.sh write [BINARY [OPTION…]]       record the scripted solutions again
#                                                       (scripts/solutions/STEM.txt), solve every level,
#                                                       write the wins (a recorded solution stays where the
#                                                       solver finds none) and the solver's table in
#                                                       docs/levels.md; options go to `holeshot solve`
#   scripts/solutions.sh check [BINARY]                 play every solution with --check
#   scripts/solutions.sh record LEVEL SCRIPT [BINARY]   record a scenario script as level LEVEL's solution
#                                                       (a build index or a scene name; the script is kept
#                                                       in scripts/solutions/)
#   scripts/solutions.sh compare BUILD_A BUILD_B        the outcomes two builds' tests wrote must agree;
#                                                       a build without tests (no tests/holeshot_tests)
#                                                       plays the solutions itself first, as the tests do
#
# BINARY defaults to the first holeshot found in build/ci, build/rel and build. Solutions are made
# as a new player would play: an empty saved state and the English locale.
set -euo pipefail
cd "$(dirname "$0")/.."

binary() {
  if [ -n "${1:-}" ]; then echo "$1"; return; fi
  for b in build/ci/holeshot build/rel/holeshot build/holeshot; do
    if [ -x "$b" ]; then echo "$b"; return; fi
  done
  echo "solutions: no holeshot binary found; build first or give its path" >&2
  exit 2
}

stem_of() {  # the scene file name of a build index, or a scene name of the build list as it is
  python3 - "$1" <<'PY'
import json, os, sys
stems = [os.path.splitext(os.path.basename(s))[0] for s in json.load(open("content/settings/build.json"))["scenes"]]
level = sys.argv[1]
if level.isdigit() and int(level) < len(stems):
    print(stems[int(level)])
elif level in stems:
    print(level)
else:
    sys.exit(f"solutions: {level!r} is neither a build index (0-{len(stems) - 1}) nor a scene of the build list")
PY
}

fresh_data() { mktemp -d "${TMPDIR:-/tmp}/holeshot-solutions.XXXXXX"; }

case "${1:-}" in
  write)
    bin=$(binary "${2:-}")
    shift $(($# < 2 ? $# : 2))
    data=$(fresh_data)
    report="$data/levels-table.md"
    status=0
    # Levels the solver cannot win keep a solution recorded from a scenario script; recorded again
    # first, so that it is made with the content as it is now.
    for script in scripts/solutions/*.txt; do
      [ -e "$script" ] || continue
      stem=$(basename "$script" .txt)
      SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LC_ALL=en_US.UTF-8 \
        "$bin" run "$script" --record "content/solutions/$stem.json" --data-dir "$(fresh_data)" >/dev/null ||
        echo "solutions: $script no longer plays as it did" >&2
    done
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LC_ALL=en_US.UTF-8 \
      "$bin" solve --all --write-solutions --report "$report" --data-dir "$data" "$@" >/dev/null || status=$?
    # The table between its two markers in docs/levels.md is replaced by the new one.
    python3 - "$report" <<'PY'
import sys
table = open(sys.argv[1]).read()
doc = open("docs/levels.md").read()
begin, end = "<!-- solver table -->\n", "<!-- end of solver table -->\n"
head, rest = doc.split(begin, 1)
_, tail = rest.split(end, 1)
open("docs/levels.md", "w").write(head + begin + table + end + tail)
PY
    rm -rf "$data"
    cat docs/levels.md | sed -n '/<!-- solver table -->/,/<!-- end of solver table -->/p'
    exit $status
    ;;
  check)
    bin=$(binary "${2:-}")
    data=$(fresh_data)
    status=0
    count=$(python3 -c 'import json; print(len(json.load(open("content/settings/build.json"))["scenes"]))')
    for ((i = 1; i < count; i++)); do
      stem=$(stem_of "$i")
      file="content/solutions/$stem.json"
      if [ ! -f "$file" ]; then
        echo "level $i ($stem): no solution ($file is missing)" >&2
        status=1
        continue
      fi
      SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$bin" replay "$file" --check --data-dir "$data" || {
        echo "level $i ($stem): $file does not win" >&2
        status=1
      }
    done
    rm -rf "$data"
    exit $status
    ;;
  record)
    level=${2:?"record LEVEL SCRIPT [BINARY]"}
    script=${3:?"record LEVEL SCRIPT [BINARY]"}
    stem=$(stem_of "$level")
    # The script is kept, so that `write` can record it again after the levels change.
    [ "$(realpath "$script")" = "$(realpath "scripts/solutions/$stem.txt")" ] || cp "$script" "scripts/solutions/$stem.txt"
    bin=$(binary "${4:-}")
    data=$(fresh_data)
    out="content/solutions/$stem.json"
    mkdir -p content/solutions
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LC_ALL=en_US.UTF-8 \
      "$bin" run "$script" --record "$out" --data-dir "$data" >/dev/null
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$bin" replay "$out" --check --data-dir "$data"
    rm -rf "$data"
    ;;
  compare)
    a=${2:?"compare BUILD_A BUILD_B"}/solution-outcomes
    b=${3:?"compare BUILD_A BUILD_B"}/solution-outcomes
    status=0
    count=$(python3 -c 'import json; print(len(json.load(open("content/settings/build.json"))["scenes"]))')
    # A build whose tests were not built has no outcomes of its own: it plays each solution as
    # SolutionsTest does (replay --check, the outcome line as the game prints it), one per core, into
    # a folder emptied first, so that no outcome of an earlier build is read in its place.
    for build in "$2" "$3"; do
      [ -x "$build/tests/holeshot_tests" ] && continue
      [ -x "$build/holeshot" ] || { echo "solutions: $build has neither tests nor a holeshot binary" >&2; exit 2; }
      rm -rf "$build/solution-outcomes"
      mkdir -p "$build/solution-outcomes"
      for ((i = 1; i < count; i++)); do stem_of "$i"; done |
        BUILD=$build xargs -P "$(nproc)" -I{} bash -c '
          set -o pipefail
          data=$(mktemp -d "${TMPDIR:-/tmp}/holeshot-solutions.XXXXXX")
          SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$BUILD/holeshot" replay "content/solutions/$1.json" --check \
            --data-dir "$data" </dev/null 2>/dev/null | tail -n 1 >"$BUILD/solution-outcomes/$1.json"
          played=$?
          rm -rf "$data"
          exit $played' solution-play {} || {
        echo "solutions: a solution did not play to a win in $build (the outcomes below say which)" >&2
        status=1
      }
    done
    for ((i = 1; i < count; i++)); do
      stem=$(stem_of "$i")
      if [ ! -f "$a/$stem.json" ] || [ ! -f "$b/$stem.json" ]; then
        echo "level $i ($stem): no outcome in $a or $b (did both builds' tests play it?)" >&2
        status=1
      elif ! cmp -s "$a/$stem.json" "$b/$stem.json"; then
        echo "level $i ($stem): the two builds played its solution to different states:" >&2
        cat "$a/$stem.json" "$b/$stem.json" >&2
        status=1
      fi
    done
    [ $status -eq 0 ] && echo "solutions: $((count - 1)) solutions play to the same state in both builds"
    exit $status
    ;;
  *)
    sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
