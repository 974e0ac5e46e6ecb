#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The menu icons: the window icon (an XPM picture in a C array, made by the
asset builder) as PNG files of the given sizes, each scaled up from it pixel
for pixel.

    icon_png.py ICON.c OUT-FOLDER SIZE...     writes OUT-FOLDER/SIZE/quorv.png
"""

import ast
import os
import re
import sys

from PIL import Image


def read_xpm(path):
    """The picture of the first XPM array in a C file, as an RGBA image."""
    with open(path, encoding="ascii") as f:
        strings = [ast.literal_eval(m.group(1)) for m in re.finditer(r'^\s*("(?:[^"\\]|\\.)*")', f.read(), re.M)]
    if not strings:
        raise SystemExit(f"icon_png: no XPM picture in {path}")
    w, h, count, cpp = (int(v) for v in strings[0].split()[:4])
    colours = {}
    for line in strings[1:1 + count]:
        code, rest = line[:cpp], line[cpp:].split()
        value = rest[rest.index("c") + 1] if "c" in rest else "None"
        if value.lower() == "none":
            colours[code] = (0, 0, 0, 0)
        elif value.startswith("#") and len(value) == 7:
            colours[code] = (int(value[1:3], 16), int(value[3:5], 16), int(value[5:7], 16), 255)
        else:
            raise SystemExit(f"icon_png: colour {value!r} of {path} is not #RRGGBB or None")
    rows = strings[1 + count:1 + count + h]
    if len(rows) != h or any(len(r) != w * cpp for r in rows):
        raise SystemExit(f"icon_png: the picture in {path} is not {w}x{h}")
    img = Image.new("RGBA", (w, h))
    img.putdata([colours[r[x * cpp:(x + 1) * cpp]] for r in rows for x in range(w)])
    return img


def main():
    if len(sys.argv) < 4:
        raise SystemExit(__doc__)
    icon = read_xpm(sys.argv[1])
    for size in (int(s) for s in sys.argv[3:]):
        folder = os.path.join(sys.argv[2], str(size))
        os.makedirs(folder, exist_ok=True)
        icon.resize((size, size), Image.NEAREST).save(os.path.join(folder, "quorv.png"))


if __name__ == "__main__":
    main()
