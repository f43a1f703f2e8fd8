# Sourced by test.sh: keeps what each part of the test command did and prints it at the end.
#   part_ran NAME STATUS     the part ran; STATUS is its exit status (0 passed)
#   part_missing NAME WHY    the part could not run (a tool is missing): a skip locally,
#                            a failure under CI (CI=true), since CI must run every part
#   parts_summary            prints one line per part; returns non-zero when a part failed,
#                            or could not run under CI
parts_names=()
parts_results=()

part_ran() {
  parts_names+=("$1")
  if [ "$2" = 0 ]; then parts_results+=("passed"); else parts_results+=("FAILED (status $2)"); fi
}

part_missing() {
  parts_names+=("$1")
  if [ "${CI:-}" = true ]; then
    parts_results+=("NOT RUN, a failure under CI: $2")
    echo "$1 cannot run: $2 (CI=true: counted as a failure)" >&2
  else
    parts_results+=("skipped: $2")
    echo "$1 skipped: $2"
  fi
}

parts_summary() {
  local i failed=0
  echo "== summary"
  for i in "${!parts_names[@]}"; do
    printf '%-24s %s\n' "${parts_names[$i]}" "${parts_results[$i]}"
    case "${parts_results[$i]}" in
      passed|skipped:*) ;;
      *) failed=1 ;;
    esac
  done
  return $failed
}
