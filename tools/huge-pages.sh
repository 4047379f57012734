#!/usr/bin/env bash
# Runs a command with huge pages set aside for the shared memory of the
# throwaway database servers the tests start, and gives them back after.
#
#   tools/huge-pages.sh SERVERS COMMAND [ARG...]
#
# SERVERS is how many servers run at once (one per test program running).
# Every session a server starts maps the server's shared memory anew, a page
# at a time as it touches it: in 4 kB pages several hundred page faults a
# session, and on a virtual machine each fault is a trip to the host; in
# 2 MB pages a handful. PostgreSQL takes huge pages where the system has
# them free (huge_pages = try) and ordinary ones otherwise, so where none
# can be set aside (not root, a container's read-only /proc) the command
# runs as it would have. The count the system had before is put back when
# the command ends, however it ends (short of being killed outright).
set -uo pipefail

servers=$1
shift
# A test server: 128 MB of buffers and 200 connections come to 74 pages
# (postgres -C shared_memory_size_in_huge_pages); a few more for rounding.
per_server=80
knob=/proc/sys/vm/nr_hugepages

before=$(cat "$knob" 2>/dev/null || echo "")
if [ -n "$before" ] && [ -w "$knob" ]; then
  echo $((before + servers * per_server)) >"$knob" 2>/dev/null || true
  trap 'echo "$before" >"$knob" 2>/dev/null || true' EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
fi
"$@"
