#!/usr/bin/python3
"""How soon a voice clip sounds after its event, from the sound server's captured output.

Records the null sink's monitor (parec, raw 16-bit mono at 22050 Hz), stamping each block as it
arrives on CLOCK_MONOTONIC, and presses the middle button on the game's window (a press sounds
clip 0) through one long-running xdotool, noting the moment each press is written to it. The
clip's first loud sample's arrival from the server, less the clip's own lead-in (the silence
before its first loud sample), minus the press: the delay from the event to the sound leaving
the server, at most (the capture's own delay and the press's way through the X server
included; a sound card adds its own latency beyond the server). Each trial presses once with the device closed (the game idle for
longer than it keeps the device) and once with it open (half a second later).

Usage: clip_latency.py PID WINDOW_ID CLIP_WAV SOURCE TRIALS
  with PULSE_SERVER or XDG_RUNTIME_DIR naming the server, DISPLAY the X server.
"""
import os
import subprocess
import sys
import threading
import time
import wave
import array

RATE = 22050
LOUD = 2000  # a sample this loud is sound, not silence


def now():
    return time.clock_gettime(time.CLOCK_MONOTONIC)


def lead_in(path):
    with wave.open(path) as w:
        data = array.array('h', w.readframes(w.getnframes()))
        rate, ch = w.getframerate(), w.getnchannels()
    for i, x in enumerate(data):
        if abs(x) >= LOUD:
            return (i // ch) / rate
    raise SystemExit(f'{path}: no loud sample')


class Capture:
    """The monitor's samples, each block with the moment it arrived."""

    def __init__(self, source):
        self.proc = subprocess.Popen(
            ['parec', '-d', source, '--raw', '--format=s16le', f'--rate={RATE}', '--channels=1',
             '--latency-msec=2'], stdout=subprocess.PIPE, bufsize=0)
        self.blocks = []  # (arrival, first sample index, samples)
        self.count = 0
        self.lock = threading.Lock()
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        rest = b''
        while True:
            chunk = self.proc.stdout.read(4096)
            t = now()
            if not chunk:
                return
            chunk = rest + chunk
            even = len(chunk) // 2 * 2
            rest = chunk[even:]
            a = array.array('h', chunk[:even])
            with self.lock:
                self.blocks.append((t, self.count, a))
                self.count += len(a)

    def first_loud_after(self, t0):
        """When the first loud sample captured after t0 arrived, or None: the moment it had
        certainly left the server. (The sample count is no clock here: the server rewinds
        and renders afresh when a stream joins.)"""
        with self.lock:
            blocks = list(self.blocks)
        for arrival, _, a in blocks:
            if arrival >= t0 and any(abs(x) >= LOUD for x in a):
                return arrival
        return None

    def stop(self):
        self.proc.terminate()
        self.proc.wait()


def device_open(pid):
    for task in os.listdir(f'/proc/{pid}/task'):
        try:
            with open(f'/proc/{pid}/task/{task}/comm') as f:
                if f.read().startswith('SDLAudioP'):
                    return True
        except OSError:
            pass
    return False


def main():
    pid, window, clip, source, trials = sys.argv[1:6]
    trials = int(trials)
    lead = lead_in(clip)
    cap = Capture(source)
    xdo = subprocess.Popen(['xdotool', '-'], stdin=subprocess.PIPE, text=True)
    geo = subprocess.run(['xdotool', 'getwindowgeometry', '--shell', window], capture_output=True,
                         text=True, check=True).stdout
    pos = dict(line.split('=', 1) for line in geo.split())
    x, y = int(pos['X']) + 300, int(pos['Y']) + 300
    xdo.stdin.write(f'mousemove {x} {y}\n')
    xdo.stdin.flush()
    time.sleep(1)
    results = {'closed': [], 'open': []}
    for _ in range(trials):
        for state in ('closed', 'open'):
            if state == 'closed':
                deadline = now() + 6
                while device_open(pid) and now() < deadline:
                    time.sleep(0.05)
                if device_open(pid):
                    continue  # a game that keeps its device open: only the open case
            else:
                time.sleep(0.5)
                if not device_open(pid):
                    raise SystemExit('the device closed within half a second')
            t0 = now()
            xdo.stdin.write('click 2\n')
            xdo.stdin.flush()
            time.sleep(1.2)
            heard = cap.first_loud_after(t0)
            if heard is None:
                raise SystemExit(f'no clip heard after a press with the device {state}')
            results[state].append(1000 * (heard - lead - t0))
    xdo.stdin.close()
    xdo.wait()
    cap.stop()
    for state, ms in results.items():
        if not ms:
            print(f'  clip after its event, device {state}: never (the device stays open)')
            continue
        ms.sort()
        print(f'  clip after its event, at most, device {state}: median {ms[len(ms) // 2]:.1f} ms, '
              f'max {ms[-1]:.1f} ms ({len(ms)} presses)')


if __name__ == '__main__':
    main()
