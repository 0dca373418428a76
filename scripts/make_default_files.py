#!/usr/bin/env python3
"""Writes the factory default files data/system/defaultart4.mrt,
defaultart6.mrt and defaultart8.mrt, one per ECU model (cylinder mask 15,
63, 255).

Layout, one item a line, ended by CR LF (items may also be separated by
commas): pairs "index,value" of the configuration block, the pair of index
80 last; then sixteen calibration values in their units (bank 1 gain and
offset in ms, reference gain and offset in ms, MAP slope and intercept in
mbar, idle petrol time of banks 1 and 2 in ms, Kmap, Omap in ms, bank 2
gain, the minimum gas time word, bank 2 offset in ms, the gas-to-petrol
threshold word, the two lambda words); then twenty raw data table words
(22 to 41: the detection words).

Each file is what the tool itself makes of the choices it holds: the
injector constants, the flow constant, the minimum gas time and the gas
pressure sensor's constants come from the presets in the tool's source
(src/config), read from there, and the detection words are those the
detection gives for the usual firing order of the engine.

Run from the repository root: python3 scripts/make_default_files.py
"""
import re
import struct
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "data" / "system"
SOURCE = ROOT / "src" / "config"

INJECTOR_TYPE = 0   # the type whose flag (3) byte 19 sets
P1_SENSOR = 0       # flag 11 clear
FIRING_ORDERS = {4: [1, 3, 4, 2], 6: [1, 5, 3, 6, 2, 4], 8: [1, 5, 4, 8, 6, 3, 7, 2]}


def number(item):
    """A number of a table in the source: 0.211f, 4573 or 256 + 32768."""
    return sum(float(term.strip().rstrip("f")) for term in item.split("+"))


def source_table(file, name):
    """The rows of a constant table of the tool's source, as lists of numbers."""
    text = (SOURCE / file).read_text(encoding="utf-8")
    start = text.index(name + "{{")
    body = text[start + len(name) + 2:text.index("}};", start)]
    return [[number(item) for item in row.split(",")] for row in re.findall(r"\{([^{}]*)\}", body)]


def source_constant(file, name):
    text = (SOURCE / file).read_text(encoding="utf-8")
    return int(re.search(name + r" = (\d+);", text).group(1))


PRESETS = source_table("injector_types.cpp", "kPresets")
FLOW_LAWS = source_table("injector_types.cpp", "kFlowLaws")
PEAK_SLOPE = source_constant("injector_types.cpp", "kPeakSlope")
P1_CONSTANTS = source_table("vehicle_codecs.cpp", "kP1Constants")
CYLINDER_CONSTANTS = source_table("injection_detection.cpp", "kCylinderConstants")


def f32(x):
    """x as a 32-bit float: the tool computes the flow constant in floats."""
    return struct.unpack("f", struct.pack("f", x))[0]


def flow_constant(nozzle, injector_type):
    added, factor = (f32(v) for v in FLOW_LAWS[injector_type])
    diameter = f32(f32(1.50) + f32(f32(0.05) * nozzle))
    radius = f32(diameter / 2)
    area = f32(f32(radius * radius) * f32(3.1416))
    k = round(f32(32768.0 / f32(f32(area + added) * factor)))
    return min(k, 65400)


def detection_words(order):
    """Data table words 22 to 41 as the detection leaves them for one
    injector at a time in `order`."""
    values = [0] * 20
    for c in order:
        for i in range(3):
            values[16 + i] += int(CYLINDER_CONSTANTS[c][i])
        values[7 + c] = (1 << (c - 1)) * 2 + 32768
    following = {c: order[(i + 1) % len(order)] for i, c in enumerate(order)}
    for c in range(1, 9):
        values[c - 1] = 255 - (1 << (following[c] - 1)) if c in following else 255
    return values


def word(block, low, value):
    block[low] = value % 256
    block[low + 1] = value // 256


def block_for(cylinders):
    """A workable starting setting for a new installation."""
    b = [0] * 81
    b[0] = 172                      # switch to gas above 40 degC
    b[1] = 105                      # minimum rail pressure 1000 mbar
    word(b, 2, 3750000 // 1500)     # switch-over at 1500 RPM
    b[6] = 4                        # four turns on petrol and gas together
    b[7:11] = [152, 176, 200, 224]  # fuel level thresholds 1, 2, 3, 4 V
    b[11] = 50                      # switch delay 5.0 s
    b[12] = 10                      # dead time 1.0 s
    b[14] = 20                      # tip-in resolving time 1.0 s
    b[60] = 154                     # tip-in enrichment 20 %
    b[13] = min(255, round(abs((b[60] - 128) * 42.667 / b[14])))
    b[19] = 0xCC                    # cold correction, injector type 0, tip-in, tip-out
    b[20] = 0x21                    # switch to petrol on idle, beeper on switch-over
    word(b, 21, 9150)               # gas injector battery slope
    word(b, 23, 5000)               # gas injector base time 2.5 ms
    word(b, 25, 9150)               # petrol injector battery slope
    word(b, 27, 2000)               # petrol injector base time 1.0 ms
    peak_base, dead_time, _, param_a, param_b, hold_slope, hold_base = \
        (int(v) for v in PRESETS[INJECTOR_TYPE])
    word(b, 29, PEAK_SLOPE)         # peak slope
    word(b, 31, peak_base)          # peak base
    word(b, 33, hold_slope)         # hold slope
    word(b, 35, hold_base)          # hold base
    b[37] = 100                     # drive frequency code
    b[38] = 20                      # tip-in stay time 1.0 s
    word(b, 39, 2000)               # injection delay 1.0 ms
    word(b, 43, dead_time)          # gas injector dead time
    b[45], b[46] = param_a, param_b  # injector type constants
    b[47], b[48] = 150, 200         # cold correction temperatures
    # RPM signal connected; V engine for six and eight cylinders.
    b[51] = 0x02 | (0x10 if cylinders > 4 else 0)
    b[52] = {4: 10, 6: 14, 8: 18}[cylinders]  # nozzle 2.00, 2.20, 2.40 mm
    word(b, 41, flow_constant(b[52], INJECTOR_TYPE))
    b[53:57] = [int(v) for v in P1_CONSTANTS[P1_SENSOR]]
    b[59] = 30                      # tip-in DeltaTonP 3.0 ms
    word(b, 61, 100)                # tip-out 300 RPM/s
    b[64] = 20                      # tip-out resolving time 1.0 s
    b[65] = 102                     # tip-out enrichment -20 %
    b[63] = min(255, round(abs((b[65] - 128) * 42.667 / b[64])))
    b[66] = 20                      # tip-out stay time 1.0 s
    word(b, 67, 3750000 // 700)     # switch to petrol below 700 RPM on idle
    word(b, 69, 3750000 // 800)     # back above 800 RPM
    b[71] = 30                      # return to gas after 3.0 s
    word(b, 73, 1000)               # double pulse 0.5 ms
    b[79] = {4: 15, 6: 63, 8: 255}[cylinders]
    b[80] = cylinders
    return b


def values_for(cylinders):
    """The sixteen calibration values; larger engines idle on shorter pulses."""
    gain = {4: 1.2, 6: 1.25, 8: 1.3}[cylinders]
    idle = {4: 3.0, 6: 2.6, 8: 2.4}[cylinders]
    return [gain, -0.5,            # bank 1 gain, offset (ms)
            gain, -0.5,            # reference gain, offset (ms)
            100, -50,              # MAP slope, intercept (mbar)
            idle, idle,            # idle petrol time, banks 1 and 2 (ms)
            0.01, 0.25,            # Kmap (ms/mbar), Omap (ms)
            gain,                  # bank 2 gain
            int(PRESETS[INJECTOR_TYPE][2]),  # minimum gas time word of the type
            -0.5,                  # bank 2 offset (ms)
            3000,                  # gas to petrol below 1.5 ms (word)
            16384, 0]              # lambda gain and offset words: neutral


def text(value):
    return f"{value:g}"


def main():
    for cylinders in (4, 6, 8):
        block = block_for(cylinders)
        assert all(0 <= v <= 255 for v in block)
        lines = [f"{i},{v}" for i, v in enumerate(block)]
        lines += [text(v) for v in values_for(cylinders)]
        lines += [str(v) for v in detection_words(FIRING_ORDERS[cylinders])]
        path = OUT / f"defaultart{cylinders}.mrt"
        path.write_bytes("".join(line + "\r\n" for line in lines).encode("ascii"))


if __name__ == "__main__":
    main()
