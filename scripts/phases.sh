# Sourced by the build and check scripts: names their phases and, when
# QV8_PHASE_LOG names a file, appends each phase's wall time to it (one line
# "name<TAB>seconds<TAB>ok|FAILED") for the table .ci/run prints.
# `phase NAME` ends the running phase and starts the next; the last one ends
# when the script exits, as FAILED when it exits with an error.

qv8_phase_name=
qv8_phase_start=0

qv8_phase_close() {
  if [[ -n $qv8_phase_name && -n ${QV8_PHASE_LOG:-} ]]; then
    printf '%s\t%d\t%s\n' "$qv8_phase_name" $((SECONDS - qv8_phase_start)) "$1" >>"$QV8_PHASE_LOG"
  fi
  qv8_phase_name=
}

phase() {
  qv8_phase_close ok
  qv8_phase_name=$1
  qv8_phase_start=$SECONDS
  echo "=== $1"
}

trap 'if [[ $? -eq 0 ]]; then qv8_phase_close ok; else qv8_phase_close FAILED; fi' EXIT
