#!/usr/bin/python3
"""Times the program from its start to the name screen's window being mapped, as a user meets it.

Usage: startup_timer.py RUNS PROGRAM [ARGS...]   (DISPLAY must name a running X server)

The splash and the name screen carry the same title; the name screen is the second top-level window
of the program that gets mapped. Each run is ended before the next starts. Prints one line per run
and the median, in milliseconds.
"""
import os
import select
import signal
import statistics
import subprocess
import sys
import time

from Xlib import X, display


def window_title(d, win):
    try:
        name = win.get_full_property(d.intern_atom('_NET_WM_NAME'), d.intern_atom('UTF8_STRING'))
        if name is not None:
            return name.value.decode('utf-8', 'replace')
        wm = win.get_wm_name()
        return wm if isinstance(wm, str) else ''
    except Exception:
        return ''


def one_run(d, root, argv, timeout=20.0):
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    d.sync()
    while d.pending_events():
        d.next_event()
    start = time.monotonic()
    proc = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    mapped = 0
    found = None
    while found is None and time.monotonic() - start < timeout:
        if not d.pending_events():
            select.select([d.fileno()], [], [], 0.05)
        while d.pending_events():
            ev = d.next_event()
            if ev.type == X.MapNotify and ev.event == root:
                mapped += 1
                if mapped == 2:
                    found = (time.monotonic() - start) * 1000.0
                    break
        if proc.poll() is not None:
            break
    proc.send_signal(signal.SIGKILL)
    proc.wait()
    return found


def main():
    runs = int(sys.argv[1])
    argv = sys.argv[2:]
    d = display.Display()
    root = d.screen().root
    times = []
    one_run(d, root, argv)  # a first start warms the file cache; it is not counted
    for k in range(runs):
        t = one_run(d, root, argv)
        if t is None:
            print(f'run {k + 1}: the name screen never appeared', file=sys.stderr)
            return 1
        times.append(t)
        print(f'run {k + 1}: {t:.1f} ms')
        time.sleep(0.2)
    print(f'median of {runs}: {statistics.median(times):.1f} ms (min {min(times):.1f}, max {max(times):.1f})')
    return 0


if __name__ == '__main__':
    sys.exit(main())
