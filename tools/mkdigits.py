#!/usr/bin/env python3
"""Writes a small digit-like training set as CSV: 8 x 8 bitmaps of the ten
digits, each drawn at the centre and shifted by one pixel, with a few pixels
flipped; 64 inputs (0/1), then 10 outputs (one-hot). Deterministic.

    python3 tools/mkdigits.py OUT.csv [PER-DIGIT]
"""
import random
import sys

GLYPHS = {
    0: ["..####..", ".##..##.", ".##..##.", ".##..##.", ".##..##.", ".##..##.", "..####..", "........"],
    1: ["...##...", "..###...", "...##...", "...##...", "...##...", "...##...", "..####..", "........"],
    2: ["..####..", ".##..##.", ".....##.", "....##..", "...##...", "..##....", ".######.", "........"],
    3: ["..####..", ".##..##.", ".....##.", "...###..", ".....##.", ".##..##.", "..####..", "........"],
    4: [".....##.", "....###.", "...####.", "..##.##.", ".######.", ".....##.", ".....##.", "........"],
    5: [".######.", ".##.....", ".#####..", ".....##.", ".....##.", ".##..##.", "..####..", "........"],
    6: ["..####..", ".##.....", ".#####..", ".##..##.", ".##..##.", ".##..##.", "..####..", "........"],
    7: [".######.", ".....##.", "....##..", "...##...", "...##...", "...##...", "...##...", "........"],
    8: ["..####..", ".##..##.", ".##..##.", "..####..", ".##..##.", ".##..##.", "..####..", "........"],
    9: ["..####..", ".##..##.", ".##..##.", "..#####.", ".....##.", "....##..", "..###...", "........"],
}


def shifted(rows, dx, dy):
    out = [[0] * 8 for _ in range(8)]
    for y in range(8):
        for x in range(8):
            sx, sy = x - dx, y - dy
            if 0 <= sx < 8 and 0 <= sy < 8 and rows[sy][sx] == "#":
                out[y][x] = 1
    return out


def main():
    path = sys.argv[1]
    per = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    rnd = random.Random(8)
    shifts = [(0, 0), (1, 0), (-1, 0), (0, 1), (1, 1)]
    lines = []
    for k in range(per):
        for d in range(10):
            dx, dy = shifts[k % len(shifts)]
            px = shifted(GLYPHS[d], dx, dy)
            for _ in range(rnd.randint(0, 3)):
                x, y = rnd.randrange(8), rnd.randrange(8)
                px[y][x] = 1 - px[y][x]
            vals = [px[y][x] for y in range(8) for x in range(8)] + [1 if j == d else 0 for j in range(10)]
            lines.append(",".join(str(v) for v in vals))
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


main()
