#!/usr/bin/env bash
# Runs a command, with huge pages set aside for the shared memory of the
# throwaway database servers the tests start when the caller asks for it
# (HV_HUGE_PAGES=1), and gives them back after.
#
#   HV_HUGE_PAGES=1 tools/huge-pages.sh SERVERS COMMAND [ARG...]
#
# Without HV_HUGE_PAGES=1 the command runs as it is and the machine's
# settings stay untouched: the count of huge pages is the whole system's,
# and a run killed outright could not give them back. CI opts in.
#
# SERVERS is how many servers run at once (one per test program running).
# Every session a server starts maps the server's shared memory anew, a page
# at a time as it touches it: in 4 kB pages several hundred page faults a
# session, and on a virtual machine each fault is a trip to the host; in
# 2 MB pages a handful. PostgreSQL takes huge pages where the system has
# them free (huge_pages = try) and ordinary ones otherwise, so where none
# can be set aside (not root, a container's read-only /proc) the command
# runs as it would have. The pages set aside are given back when the
# command ends, however it ends (short of being killed outright); what
# others changed meanwhile stays.
#
# HV_HUGE_PAGES_KNOB names another file than /proc/sys/vm/nr_hugepages to
# count in (a trial of this script on a plain file).
set -uo pipefail

servers=$1
shift
if [ "${HV_HUGE_PAGES:-}" != 1 ]; then
  exec "$@"
fi
# A test server: 128 MB of buffers and 200 connections come to 74 pages
# (postgres -C shared_memory_size_in_huge_pages); a few more for rounding.
per_server=80
knob=${HV_HUGE_PAGES_KNOB:-/proc/sys/vm/nr_hugepages}

before=$(cat "$knob" 2>/dev/null || echo "")
if [ -n "$before" ] && [ -w "$knob" ]; then
  echo $((before + servers * per_server)) >"$knob" 2>/dev/null || true
  # What the system granted; only that much is given back.
  added=$(($(cat "$knob" 2>/dev/null || echo "$before") - before))
  if [ "$added" -gt 0 ]; then
    give_back() {
      local now
      now=$(cat "$knob" 2>/dev/null) || return
      [ "$now" -ge "$added" ] && echo $((now - added)) >"$knob" 2>/dev/null || true
    }
    trap give_back EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
  fi
fi
"$@"
