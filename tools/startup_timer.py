#!/usr/bin/python3
"""Times the program from its start to the name screen's window being mapped, as a user meets it.

Usage: startup_timer.py [--floor FLOOR_PROGRAM] RUNS PROGRAM [ARGS...]
(DISPLAY must name a running X server)

The splash and the name screen carry the same title; the name screen is the second top-level window
of the program that gets mapped. Each run is ended before the next starts. Prints one line per run
and the median, in milliseconds.

With --floor, a bare program that maps two windows the same way (tools/startup_floor.cpp) is started
in turn with the program, run for run, and the medians of both are printed with their ratio: on a
shared machine the ratio holds when the machine's speed drifts, a single figure does not.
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


def summary(name, times):
    return (f'{name}: median of {len(times)}: {statistics.median(times):.1f} ms '
            f'(min {min(times):.1f}, max {max(times):.1f})')


def main():
    args = sys.argv[1:]
    floor = None
    if args[:1] == ['--floor']:
        floor = [args[1]]
        args = args[2:]
    runs = int(args[0])
    argv = args[1:]
    d = display.Display()
    root = d.screen().root
    times = []
    floor_times = []
    # A first start of each warms the file cache; it is not counted.
    one_run(d, root, argv)
    if floor:
        one_run(d, root, floor)
    for k in range(runs):
        t = one_run(d, root, argv)
        if t is None:
            print(f'run {k + 1}: the name screen never appeared', file=sys.stderr)
            return 1
        times.append(t)
        line = f'run {k + 1}: {t:.1f} ms'
        if floor:
            time.sleep(0.2)
            f = one_run(d, root, floor)
            if f is None:
                print(f'run {k + 1}: the floor program never showed its second window', file=sys.stderr)
                return 1
            floor_times.append(f)
            line += f'   floor {f:.1f} ms'
        print(line)
        time.sleep(0.2)
    print(summary('program', times))
    if floor:
        print(summary('floor  ', floor_times))
        ratios = [t / f for t, f in zip(times, floor_times)]
        print(f'program / floor: {statistics.median(times) / statistics.median(floor_times):.2f} '
              f'(median of the run-for-run ratios {statistics.median(ratios):.2f})')
    return 0


if __name__ == '__main__':
    sys.exit(main())
