#!/usr/bin/env python3
"""Turns the Hershey stroke fonts of Debian's hershey-fonts-data package into the built-in
stroke glyph tables of drafting/fonts/StrokeFontTables.cpp. Run by hand:

    apt-get download hershey-fonts-data && dpkg-deb -x hershey-fonts-data_*.deb hershey
    scripts/stroke_fonts.py hershey/usr/share/hershey-fonts > drafting/fonts/StrokeFontTables.cpp

Each .jhf glyph is "id(5) count(3) left right pairs...", x and y as characters around 'R', y
downward with the baseline at +9, " R" lifting the pen. A table point keeps the x character and
takes 164 minus the y character (y upward, baseline 0); a pen lift becomes '!'.
"""
import math
import sys

NOTICE = """// The glyph data below is converted from the Hershey fonts as packaged by Debian
// (hershey-fonts-data). Their licence asks that these acknowledgements go with the data:
//   - The Hershey Fonts were originally created by Dr. A. V. Hershey while working at the
//     U. S. National Bureau of Standards.
//   - The format of the Font data in this distribution was originally created by
//       James Hurt, Cognition, Inc., 900 Technology Park Drive, Billerica, MA 01821
//       (mit-eddie!ci-dandelion!hurt)
// The data may be converted into any format except the one distributed by the U.S. NTIS."""

# Table name, file, kind ("text" fonts get the composed Latin-1 glyphs), and what was used.
FONTS = [
    ("Standard", "rowmans", "text"),
    ("Outline", "rowmand", "text"),
    ("Italic", "timesi", "text"),
    ("ItalicSmall", "timesi", "text"),  # no Complex Small family in the package
    ("ItalicTriple", "timesib", "text"),
    ("Serifed", "timesr", "text"),
    ("SerifedSmall", "timesr", "text"),  # no Complex Small family in the package
    ("SerifedTriple", "rowmant", "text"),
    ("GothicEnglish", "gothiceng", "text"),
    ("GothicGerman", "gothicger", "text"),
    ("GothicItalian", "gothicita", "text"),
    ("Script", "scriptc", "text"),
    ("ScriptSimple", "scripts", "text"),
    ("Cyrillic", "cyrillic", "text"),
    ("GreekSimple", "greeks", "text"),
    ("Greek", "greekc", "text"),
    ("GreekSmall", "greek", "text"),  # no Complex Small family in the package
    ("Marker", "markers", "marker"),
    ("Symbol", "symbolic", "symbol"),
]


def read_jhf(path):
    lines = open(path, encoding="latin-1").read().split("\n")
    glyphs = []
    i = 0
    while i < len(lines):
        line = lines[i]
        if not line.strip():
            i += 1
            continue
        count = int(line[5:8])
        body = line[8:]
        while len(body) < 2 * count and i + 1 < len(lines):
            i += 1
            body += lines[i]
        glyphs.append(body[: 2 * count])
        i += 1
    return glyphs


def strokes_of(body):
    """Hershey body (bearings first) -> left, right, list of strokes of (x, y) y upward."""
    left, right = ord(body[0]) - 82, ord(body[1]) - 82
    strokes, current = [], []
    for k in range(2, len(body), 2):
        pair = body[k : k + 2]
        if pair == " R":
            strokes.append(current)
            current = []
            continue
        current.append((ord(pair[0]) - 82, 9 - (ord(pair[1]) - 82)))
    strokes.append(current)
    return left, right, [s for s in strokes if s]


def nominal(strokes):
    ys = [y for s in strokes for _, y in s]
    if not ys:
        return 9, 9
    top = max(ys)
    for level in (14, 21, 25):
        if top <= level:
            top = level
            break
    bottom = min(ys)
    bottom = 0 if bottom >= 0 else (-7 if bottom >= -7 else bottom)
    return top, bottom


def encode(strokes):
    return "!".join("".join(chr(x + 82) + chr(y + 73) for x, y in s) for s in strokes)


def shifted(strokes, dx=0, dy=0, scale=1.0):
    return [[(round(x * scale + dx), round(y * scale + dy)) for x, y in s] for s in strokes]


def circle(cx, cy, r, n):
    pts = [(round(cx + r * math.cos(2 * math.pi * k / n)), round(cy + r * math.sin(2 * math.pi * k / n))) for k in range(n)]
    return pts + [pts[0]]


def composed(base, standard):
    """The twelve Latin-1 glyphs, code -> (left, right, top, bottom, strokes)."""
    out = {}
    def bars(xs, y0, y1):
        return [[(x, y0), (x, y1)] for x in xs]
    for code, letter, xs, capital in ((196, "A", 5, True), (214, "O", 3, True), (220, "U", 3, True),
                                     (228, "a", 4, False), (246, "o", 4, False), (252, "u", 3, False)):
        left, right, strokes = base[ord(letter)]
        y0, y1 = (25, 23) if capital else (21, 15)
        out[code] = (left, right, 25 if capital else 21, nominal(strokes)[1], strokes + bars((-xs, xs), y0, y1))
    # The six signs are the same in every text font.
    out[223] = (-9, 8, 21, -4, [[(-5, -4), (-5, 16), (-4, 19), (-2, 21), (1, 21), (3, 20), (4, 18), (4, 16),
                                 (2, 13), (-1, 12), (3, 11), (5, 9), (6, 6), (6, 4), (5, 2), (3, 0), (0, 0), (-2, 1)]])
    out[177] = (-13, 13, 21, 0, [[(0, 20), (0, 6)], [(-8, 13), (8, 13)], [(-8, 0), (8, 0)]])
    left, right, o = standard[ord("o")]
    out[248] = (left, right, 14, 0, o + [[(-8, -2), (8, 16)]])
    out[176] = (-7, 7, 22, 11, [circle(0, 18, 4, 8)])
    for code, digit in ((178, "2"), (179, "3")):
        left, right, strokes = standard[ord(digit)]
        out[code] = (left // 2, right // 2, 22, 11, shifted(strokes, 0, 11, 0.5))
    return out


def filled_block():
    zig = []
    for k, y in enumerate(range(0, 22)):
        zig += [(-6, y), (6, y)] if k % 2 == 0 else [(6, y), (-6, y)]
    return (-8, 8, 21, 0, [zig])


def table(name, glyphs, codes):
    print(f"const StrokeGlyphRecord kStrokeTable{name}[] = {{")
    for code in codes:
        left, right, top, bottom, strokes = glyphs[code]
        text = encode(strokes).replace("\\", "\\\\").replace('"', '\\"').replace("?", "\\?")
        print(f'    {{{code}, {left}, {right}, {top}, {bottom}, "{text}"}},')
    print('    {0, 0, 0, 0, 0, ""},')
    print("};\n")


def draft_symbol(standard):
    small, large = circle(0.5, 0.5, 7.5, 16), circle(0.5, 0.5, 10.5, 20)
    arc = [(-10, -3), (-9, 1), (-7, 4), (-4, 6), (-1, 7), (2, 7), (5, 6), (8, 4), (10, 1), (11, -3)]
    g = {
        97: [[(-10, 0), (11, 0)]],
        98: [[(-12, -8), (5, -8), (13, 9), (-4, 9), (-12, -8)]],
        99: [large],
        100: [small, [(-12, -4), (-2, 11)], [(3, -10), (13, 5)]],
        101: [arc],
        102: [arc + [arc[0]]],
        103: [[(-9, -10), (-1, 11)], [(10, 11), (1, -10)]],
        104: [[(-10, -10), (11, -10)], [(0, 11), (0, -10)]],
        105: [[(11, -4), (-10, -4), (11, 7)]],
        106: [small, [(0, -10), (0, 11)], [(-10, 0), (11, 0)]],
        107: [small, large],
        108: [[(-10, 0), (11, 0)], [(-6, 5), (6, 5)], [(-6, -5), (6, -5)]],
        109: [[(-6, -10), (3, 4), (5, 3), (7, 11), (1, 5), (3, 4)]],
        110: [[(-1, 4), (1, 3), (3, 11), (-3, 5), (-1, 4), (-10, -10), (-2, -10), (7, 4), (9, 3), (11, 11), (5, 5), (7, 4)]],
        65: [[(-9, 12), (9, 12)], [(-9, 6), (9, 6)]],
        66: [[(0, 21), (0, 0)], [(-8, 0), (8, 0)]],
        67: [[(-7, 21), (7, 0)], [(7, 21), (-7, 0)]],
        68: standard[ord("M")][2],
        69: standard[ord("C")][2],
        70: standard[ord("R")][2],
        71: standard[ord("P")][2],
    }
    metrics = {65: (-13, 13, 12, 6), 68: (-12, 12, 21, 0), 69: (-10, 11, 21, 0), 70: (-11, 10, 21, 0), 71: (-11, 10, 21, 0)}
    return {code: metrics.get(code, (-10, 10, 21, 0)) + (strokes,) for code, strokes in g.items()}


def main(folder):
    print("// Generated by scripts/stroke_fonts.py from the Hershey fonts; do not edit by hand.")
    print(NOTICE)
    print('#include "drafting/fonts/StrokeFontTables.h"\n')
    standard = {32 + k: strokes_of(b) for k, b in enumerate(read_jhf(f"{folder}/rowmans.jhf"))}
    for name, file, kind in FONTS:
        raw = read_jhf(f"{folder}/{file}.jhf")
        base = {32 + k: strokes_of(b) for k, b in enumerate(raw[:96])}
        glyphs = {}
        for code, (left, right, strokes) in base.items():
            glyphs[code] = (left, right) + nominal(strokes) + (strokes,)
        glyphs[32] = (-8, 8, 9, 9, [])
        codes = list(range(32, 128))
        if kind == "text":
            glyphs[127] = (-8, 8, 9, 9, []) if name == "Standard" else filled_block()
            glyphs.update(composed(base, standard))
            codes += [196, 214, 220, 228, 246, 252, 223, 177, 248, 176, 178, 179]
        elif kind == "marker":
            left, right, strokes = strokes_of(raw[96])
            glyphs[255] = (left, right) + nominal(strokes) + (strokes,)
            codes.append(255)
        table(name, glyphs, codes)
    table("DraftSymbol", draft_symbol(standard), [97, 98, 99, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 65, 66, 67, 68, 69, 70, 71])


if __name__ == "__main__":
    main(sys.argv[1])
