# Sourced by test.sh: `phase NAME COMMAND...` runs one phase of the suite and keeps
# its wall time and the CPU time (user+sys) of everything it ran; the table is
# printed when the script ends, also when a phase fails.
pie_phase_lines=()
pie_times_file="$(mktemp)"
# Sets pie_cpu to the user+system seconds of all finished children of this shell
# (`times` must run in this shell, not in a subshell, to see them).
pie_children_cpu() {
  times > "$pie_times_file"
  pie_cpu=$(sed -n 2p "$pie_times_file" | awk 'function sec(t) { split(t, p, "m"); return p[1] * 60 + p[2] }
    { printf "%.1f", sec($1) + sec($2) }')
}
phase() {
  local name="$1"; shift
  local start cpu_start code=0
  start=$(date +%s.%N)
  pie_children_cpu; cpu_start=$pie_cpu
  "$@" || code=$?
  pie_children_cpu
  pie_phase_lines+=("$(awk -v n="$name" -v w="$(date +%s.%N)" -v ws="$start" -v c="$pie_cpu" -v cs="$cpu_start" \
    -v r="$code" 'BEGIN { printf "%-16s %7.1f s wall %7.1f s cpu%s", n, w - ws, c - cs, (r ? "  (failed)" : "") }')")
  return "$code"
}
pie_phase_summary() {
  rm -f "$pie_times_file"
  [ ${#pie_phase_lines[@]} -gt 0 ] || return 0
  echo "---- time per phase on $(nproc) cores ----"
  printf '%s\n' "${pie_phase_lines[@]}"
}
trap pie_phase_summary EXIT
