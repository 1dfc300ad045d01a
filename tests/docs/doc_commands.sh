#!/usr/bin/env bash
# Every command that README.md, sql/README.md and docs/*.md give (in `code` or an
# indented block), taken as a reader would type it in the project's folder:
#   build/bin/<tests> ARGS...    run as written; it must end with status 0. It runs in a
#                                folder of its own where build/ leads to the build, so
#                                that a file it writes under $PWD lands there, and without
#                                this run's server and settings (BRIMTEK_TEST_*,
#                                QT_QPA_PLATFORM), as a reader's shell has none of them. A
#                                test program named alone (the whole folder) must exist: its
#                                files run as entries of their own.
#   scripts/test.sh -R REGEX     the regex must name at least one ctest entry (running it
#                                would build and start a second server inside this run).
#   scripts/bench.sh --OPTION    the script must know the option (benchmarks take minutes).
#   scripts/*.sh, build/bin/brimtek, build/tools/*, xvfb-run ...
#                                the program or script must exist and be executable (a
#                                script meant to be sourced must parse): they
#                                install packages, start the program's windows, write
#                                docs/screens or start a server, none of which a test may do.
#   cmake --build build --target T   the target must exist (building it is the build's work).
#   a path alone (build/bin/Data/Kavro.dat)   it must exist.
# Words in <angle brackets> or [square brackets] are placeholders: such a command is
# checked up to its first placeholder.
set -uo pipefail
src=$1
bin=$2
cd "$src" || exit 2
failures=0
checked=0
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ln -s "$bin" "$work/build"
mkdir -p "$work/docs/screens"

commands() {
  for f in README.md sql/README.md docs/*.md; do
    perl -0777 -ne '
      while (/`([^`\n]+(?:\n[^`\n]+)?)`/g) { my $s = $1; $s =~ s/\s+/ /g; print "$ARGV\t$s\n"; }
      while (/^    (\S.*)$/mg) { print "$ARGV\t$1\n"; }
    ' "$f"
  done | grep -P '\t([A-Z_]+=\S+ )*(build/|scripts/|cmake |xvfb-run )'
}

while IFS=$'\t' read -r file cmd; do
  # Up to the first placeholder.
  cmd=$(sed -E 's/ *[<[].*$//' <<<"$cmd")
  [ -n "$cmd" ] || continue
  words=($cmd)
  i=0
  while [[ ${words[$i]} =~ ^[A-Z_]+= ]]; do i=$((i + 1)); done
  first=${words[$i]}
  checked=$((checked + 1))
  case "$first" in
    build/bin/*_tests | build/bin/*_qtests)
      if [ ${#words[@]} -eq $((i + 1)) ]; then
        # A folder's whole program: each of its files is an entry of its own in this run.
        [ -x "$work/$first" ] || fail "$file: $first is not a program"
        continue
      fi
      echo "run ($file): $cmd"
      if ! (cd "$work" && unset BRIMTEK_TEST_SERVER BRIMTEK_TEST_USER BRIMTEK_TEST_SKIPS QT_QPA_PLATFORM && eval "$cmd") \
        >"$work/out.txt" 2>&1; then
        tail -20 "$work/out.txt"
        fail "$file: $cmd"
      fi
      ;;
    scripts/test.sh)
      if [ "${words[$((i + 1))]:-}" = "-R" ]; then
        n=$(cd "$bin" && ctest -N -R "${words[$((i + 2))]}" | grep -c 'Test *#')
        [ "$n" -gt 0 ] || fail "$file: $cmd names no test"
      fi
      [ -x "$first" ] || fail "$file: $first is not an executable script"
      ;;
    scripts/bench.sh)
      opt=${words[$((i + 1))]:-}
      [ -x "$first" ] || fail "$file: $first is not an executable script"
      if [ -n "$opt" ] && ! grep -qE -- "${opt}[|)]" scripts/bench.sh; then fail "$file: scripts/bench.sh knows no $opt"; fi
      ;;
    cmake)
      if [ "${words[$((i + 1))]}" = "--build" ]; then
        target=$(grep -oP -- '--target \K\S+' <<<"$cmd")
        if [ -n "$target" ]; then
          targets=$(cd "$work" && cmake --build build --target help 2>&1)
          grep -q "^$target:" <<<"$targets" || fail "$file: no target $target"
        fi
      fi
      ;;
    xvfb-run)
      prog=$(grep -oP 'build/\S+' <<<"$cmd" | head -1)
      [ -x "$work/$prog" ] || fail "$file: $prog is not a program"
      ;;
    *)
      if [ ${#words[@]} -eq $((i + 1)) ] && [[ $first == build/* ]]; then
        [ -e "$work/$first" ] || fail "$file: $first does not exist"
      elif [[ $first == build/* ]]; then
        [ -x "$work/$first" ] || fail "$file: $first is not a program"
      elif [ -f "$first" ] && head -3 "$first" | grep -q '^# Sourced'; then
        bash -n "$first" || fail "$file: $first does not parse"
      else
        [ -x "$first" ] || fail "$file: $first is not an executable script"
      fi
      ;;
  esac
done < <(commands)

echo "$checked commands checked, $failures failed"
[ "$checked" -gt 0 ] || exit 1
[ "$failures" -eq 0 ]
