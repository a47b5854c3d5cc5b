#!/usr/bin/env python3
"""Writes the motor-sound example's sample files: synthetic motor tones and their curves.

    python3 scripts/make-motor-sound-samples.py [FOLDER]     (default: samples/motor-sound)

Every file is computed here from fixed numbers (no recording, no randomness), so running the
script again gives the same bytes; the build's test checks that the files in the repository are
exactly what it writes. Edit the numbers below, run it, and listen with
`atshost run ... --audio out.wav`.
"""
import math
import os
import struct
import sys

RATE = 22050  # Hz; the synthesiser plays each wave at RATE times the curve's pitch
SECONDS = 0.5  # each wave loops; every partial has a whole number of periods in it

# The sounds of the sound list: index, file, partials as (frequency in Hz, amplitude).
SOUNDS = [
    (0, "motor-low.wav", [(200, 0.30), (400, 0.12), (600, 0.08), (800, 0.04)]),
    (1, "motor-high.wav", [(800, 0.22), (1600, 0.06)]),
]

# Curves over the train's speed in km/h, one column per sound index. Beyond the last row a
# curve goes on with the slope of its last segment, so the last two rows of a volume curve are
# equal to hold it there.
SPEEDS = [0, 5, 20, 40, 70, 100, 160]
CURVES = {
    # Pitch rises with speed: the motors turn faster.
    "PowerFrequency.csv": [[0.50, 0.60], [0.58, 0.70], [0.80, 0.96], [1.10, 1.32],
                           [1.55, 1.86], [2.00, 2.40], [2.90, 3.48]],
    # A hum from the first moment of power; the whine comes in with speed.
    "PowerVolume.csv": [[0.70, 0.00], [0.80, 0.10], [1.00, 0.40], [0.95, 0.60],
                        [0.80, 0.75], [0.70, 0.80], [0.70, 0.80]],
    "BrakeFrequency.csv": [[0.50, 0.60], [0.58, 0.70], [0.80, 0.96], [1.10, 1.32],
                           [1.55, 1.86], [2.00, 2.40], [2.90, 3.48]],
    # The electric brake fades out as the train slows to a stand.
    "BrakeVolume.csv": [[0.00, 0.00], [0.50, 0.20], [0.80, 0.50], [0.75, 0.60],
                        [0.65, 0.70], [0.60, 0.70], [0.60, 0.70]],
}
CURVE_HEADERS = {
    "PowerFrequency.csv": "pitch while powering (1 plays the wave as recorded)",
    "PowerVolume.csv": "volume while powering (0 silent, 1 full)",
    "BrakeFrequency.csv": "pitch while braking",
    "BrakeVolume.csv": "volume while braking",
}

SETTINGS = """\
; Settings of the motor-sound example plug-in, beside MotorSound.dll. The section is named after
; the plug-in's own file name. Every key may be left out: the values below are the defaults.
[MotorSound.dll]
; The description file, naming the four curve tables.
MotorNoiseFile = MotorNoise.txt
; The sound list, and its section that lists the waves as "index = file".
SoundListFile = MotorSoundList.txt
SoundListSection = Motor
; Master volume of the motor noise, 0 to 1.
Volume = 1.0
; Milliseconds in which the sound follows about two thirds of a notch change.
SmoothingTime = 500
"""

DESCRIPTION = """\
; The curve tables of the motor noise: pitch (Frequency) and volume, while powering and braking.
[Power]
Frequency = PowerFrequency.csv
Volume = PowerVolume.csv
[Brake]
Frequency = BrakeFrequency.csv
Volume = BrakeVolume.csv
"""


def wave_bytes(partials):
    frames = int(RATE * SECONDS)
    samples = []
    for n in range(frames):
        t = n / RATE
        value = sum(a * math.sin(2 * math.pi * f * t) for f, a in partials)
        samples.append(max(-32767, min(32767, int(round(value * 32767)))))
    data = struct.pack("<%dh" % frames, *samples)
    fmt = struct.pack("<HHIIHH", 1, 1, RATE, RATE * 2, 2, 16)
    return (b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + len(data)) + b"WAVE" +
            b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) +
            data)


def table_text(name):
    lines = ["; " + CURVE_HEADERS[name],
             "; speed in km/h, then one column per sound index (" +
             ", ".join(str(index) for index, _, _ in SOUNDS) + ")"]
    for speed, row in zip(SPEEDS, CURVES[name]):
        lines.append(",".join([str(speed)] + ["%.2f" % value for value in row]))
    return "\n".join(lines) + "\n"


def sound_list_text():
    lines = ["; The waves of the motor noise: index = file. Curve column i drives index i.",
             "[Motor]"]
    lines += ["%d = %s" % (index, name) for index, name, _ in SOUNDS]
    return "\n".join(lines) + "\n"


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.normpath(
        os.path.join(root, "samples", "motor-sound"))
    os.makedirs(folder, exist_ok=True)
    files = {"PluginParameters.txt": SETTINGS.encode(), "MotorNoise.txt": DESCRIPTION.encode(),
             "MotorSoundList.txt": sound_list_text().encode()}
    for name in CURVES:
        files[name] = table_text(name).encode()
    for _, name, partials in SOUNDS:
        files[name] = wave_bytes(partials)
    for name, data in sorted(files.items()):
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)
        print("wrote %s (%d bytes)" % (os.path.join(folder, name), len(data)))


if __name__ == "__main__":
    main()
