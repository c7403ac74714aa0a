# Sourced by the scripts that start talyn-sim in the background: ends the
# simulator whose process id is in sim_pid and waits for it, so that it has
# written its memory files before anyone reads them.
sim_pid=""
stop_sim() {
  if [ -n "$sim_pid" ] && kill -0 "$sim_pid" 2>/dev/null; then
    kill -TERM "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
  fi
  sim_pid=""
}
