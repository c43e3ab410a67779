#!/usr/bin/env bash
# faketime <args...>, after sweeping the shared objects that a killed process left behind.
# A process that loads the faked clock and cannot share its starter's objects (a copy of the
# program started as a plain user) makes its own, named by its PID, and a SIGKILL leaves them;
# a later faketime that is given that PID again then refuses to start ("sem_open: File exists").
# An object whose process is gone, or that bears this script's own PID (exec keeps it, and
# nothing is made yet), is stale.
for f in /dev/shm/sem.faketime_sem_* /dev/shm/faketime_shm_*; do
  [ -e "$f" ] || continue
  pid=${f##*_}
  if [ "$pid" = "$$" ] || [ ! -d "/proc/$pid" ]; then
    rm -f -- "$f" 2>/dev/null
  fi
done
exec "$@"
