#!/usr/bin/env python3
"""Runs a command as the reaper of everything it starts.

Daemons the command starts and leaves (the throwaway database servers of
the tests, started through pg_ctl) are handed to this process when their
parent ends, and their CPU time is counted with it once they exit, so that
/usr/bin/time around this script sees the whole cost. Exits with the
command's status; servers still running after it are waited for a while,
then reported and left.
"""
import ctypes
import os
import sys
import time

PR_SET_CHILD_SUBREAPER = 36


def main(argv):
    if len(argv) < 2:
        print("usage: reap.py command [args...]", file=sys.stderr)
        return 2
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        print("reap.py: cannot become a subreaper", file=sys.stderr)
        return 2
    pid = os.fork()
    if pid == 0:
        os.execvp(argv[1], argv[1:])
    status = 0
    deadline = None
    while True:
        try:
            if deadline is None:
                done, st = os.wait()
            else:
                done, st = os.waitpid(-1, os.WNOHANG)
                if done == 0:
                    if time.monotonic() > deadline:
                        print("reap.py: processes still running, not counted", file=sys.stderr)
                        break
                    time.sleep(0.2)
                    continue
        except ChildProcessError:
            break
        if done == pid:
            status = os.waitstatus_to_exitcode(st)
            deadline = time.monotonic() + 60
    return status if status >= 0 else 128 - status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
