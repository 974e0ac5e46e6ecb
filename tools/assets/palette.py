# SPDX-License-Identifier: MIT
"""The game palette (asset object 0) and the mapping of pictures into it.

Index 0 is black: the blank key colour hidd43, the colour of money text, and
the transparent colour of every picture drawn masked.  Indices 200..241 are the
key colours hidd1..hidd42 and 242 is hidd44; visible art never uses a key
colour by accident, because the quantizer only picks from the art ranges.
"""

import numpy as np
from PIL import Image

# ---------------------------------------------------------------------------
# Key colours: KEY[n] is the palette index of key colour n (1..44).
KEY = {n: 199 + n for n in range(1, 43)}
KEY[43] = 0
KEY[44] = 242

# Key colours that are also seen on screen.
KEY_RGB = {
    1: (40, 230, 255),    # computer marker
    24: (255, 206, 48),   # menu label paint
    27: (255, 150, 20),   # win dialog label paint
    44: (252, 246, 218),  # money box fill
}

NAVY = 1          # credits text colour, also a dark art colour
FLOOD_TEMP = 14   # the keyboard's temporary flood colour (never a key colour)
GRID = 255        # font grid fill


def _ramp(stops, count):
    """count colours interpolated through the (r, g, b) stops."""
    stops = np.array(stops, dtype=float)
    pos = np.linspace(0, len(stops) - 1, count)
    out = []
    for p in pos:
        a = int(np.floor(p))
        b = min(a + 1, len(stops) - 1)
        t = p - a
        out.append(tuple(int(round(v)) for v in stops[a] * (1 - t) + stops[b] * t))
    return out


def _build():
    pal = [(0, 0, 0)] * 256
    pal[NAVY] = (18, 22, 74)
    # 2..17 greys, from near black (opaque black in masked pictures) to white
    for n, c in enumerate(_ramp([(6, 6, 10), (128, 128, 136), (255, 255, 255)], 16)):
        pal[2 + n] = c
    ramps = [
        (18, 32, [(4, 6, 30), (20, 40, 140), (60, 120, 235), (170, 215, 255), (240, 250, 255)]),  # blues
        (50, 32, [(40, 20, 0), (150, 90, 0), (235, 170, 20), (255, 225, 90), (255, 250, 220)]),   # golds
        (82, 24, [(40, 0, 8), (150, 10, 30), (235, 40, 60), (255, 150, 170)]),                    # reds
        (106, 24, [(20, 0, 40), (90, 20, 150), (180, 60, 230), (240, 180, 255)]),                 # purples
        (130, 24, [(0, 30, 10), (10, 120, 40), (60, 210, 90), (190, 255, 200)]),                  # greens
        (154, 18, [(50, 16, 0), (200, 80, 0), (255, 150, 30), (255, 220, 160)]),                  # oranges
        (172, 18, [(0, 30, 40), (0, 120, 140), (40, 220, 230), (200, 255, 255)]),                 # teals
        (190, 10, [(60, 30, 15), (150, 90, 50), (235, 190, 150)]),                                # woods
        (243, 13, [(255, 0, 128), (255, 90, 200), (255, 255, 120), (120, 255, 60), (255, 255, 255)]),  # extras
    ]
    for start, count, stops in ramps:
        for n, c in enumerate(_ramp(stops, count)):
            pal[start + n] = c
    # key colours: distinct hues (only a few are ever seen)
    for n in range(1, 43):
        h = (n * 0.61803) % 1.0
        r, g, b = _hsv(h, 0.9, 0.55 + 0.4 * ((n * 7) % 3) / 2)
        pal[KEY[n]] = (r, g, b)
    pal[KEY[44]] = KEY_RGB[44]
    for n, rgb in KEY_RGB.items():
        pal[KEY[n]] = rgb
    pal[GRID] = (255, 0, 255)
    return pal


def _hsv(h, s, v):
    i = int(h * 6) % 6
    f = h * 6 - int(h * 6)
    p, q, t = v * (1 - s), v * (1 - f * s), v * (1 - (1 - f) * s)
    r, g, b = [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i]
    return int(r * 255), int(g * 255), int(b * 255)


PALETTE = _build()

# Indices the quantizer may use for visible art.
ART = [n for n in range(1, 256) if n not in set(KEY.values()) and n != GRID]
_ART_RGB = np.array([PALETTE[n] for n in ART], dtype=np.int32)
_ART_IDX = np.array(ART, dtype=np.uint8)
# for the distance as |p|^2 - 2 c.p (+ |c|^2, the same for every p): whole
# numbers far below 2^53, so exact in doubles and the nearest is the same
_ART_F = _ART_RGB.astype(np.float64)
_ART_NORM = (_ART_F ** 2).sum(axis=1)


def flat_palette():
    """The palette as PIL wants it: 768 values."""
    return [v for rgb in PALETTE for v in rgb]


def nearest(rgb):
    """The art index closest to an (r, g, b) colour."""
    d = ((_ART_RGB - np.array(rgb, dtype=np.int32)) ** 2).sum(axis=1)
    return int(_ART_IDX[int(np.argmin(d))])


# The art index nearest to every colour met so far, by packed 0xRRGGBB value
# (255 = not looked up yet; 255 is never an art index).
_NEAREST = np.full(1 << 24, 255, dtype=np.uint8)


def quantize(img, masked=False):
    """An RGB or RGBA picture as an 8-bit picture in the game palette.

    With masked=True, pixels whose alpha is below 128 become colour 0 (seen
    through when drawn masked); every other pixel takes the nearest art colour,
    never 0 and never a key colour.
    """
    rgba = np.asarray(img.convert("RGBA"), dtype=np.int32)
    h, w, _ = rgba.shape
    packed = (rgba[:, :, 0] << 16) | (rgba[:, :, 1] << 8) | rgba[:, :, 2]
    # only the colours not met before are looked up (and sorted)
    new = np.unique(packed[_NEAREST[packed] == 255])
    for start in range(0, len(new), 4096):
        chunk = new[start:start + 4096]
        rgb = np.stack([(chunk >> 16) & 255, (chunk >> 8) & 255, chunk & 255], axis=1).astype(np.float64)
        d = _ART_NORM[None, :] - 2.0 * (rgb @ _ART_F.T)
        _NEAREST[chunk] = _ART_IDX[np.argmin(d, axis=1)]
    data = _NEAREST[packed]
    if masked:
        data = np.where(rgba[:, :, 3] < 128, 0, data).astype(np.uint8)
    return indexed(data)


def indexed(data):
    """A 'P' picture in the game palette from an array of palette indices."""
    im = Image.fromarray(np.asarray(data, dtype=np.uint8), mode="P")
    im.putpalette(flat_palette())
    return im


def blank(w, h, index=0):
    """A 'P' picture filled with one palette index (hit maps start so)."""
    return indexed(np.full((h, w), index, dtype=np.uint8))
