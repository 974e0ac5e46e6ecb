# SPDX-License-Identifier: MIT
"""The desktop's icons of quorv: the gold Q tile drawn afresh at every size a
desktop asks for, its rim, corners and letter fitted to the size (a 16 px
tile is not a 256 px one made small, nor the other way round).

write(c_path, png_folder) appends the icons to the window icon's C source as
the _NET_WM_ICON property holds them (width, height, ARGB pixels, size after
size) and writes png_folder/SIZE/quorv.png for the menus.
"""

import os

import numpy as np

import gfx

SIZES = (16, 24, 32, 48, 64, 128, 256)


def draw(n):
    """The tile at n x n pixels."""
    img = gfx.canvas(n, n)
    inset = max(0, round(n * 4 / 96))
    edge = max(1, round(n * 6 / 96))
    gfx.panel(img, (inset, inset, n - 1 - inset, n - 1 - inset), (120, 40, 180), (40, 10, 80),
              edge=(255, 210, 80), edge_width=edge, radius=max(2, round(n * 18 / 96)), shadow=False)
    # Small tiles take a plain, heavier letter; large ones the serif with its outline.
    if n >= 32:
        gfx.text(img, (n * 47 / 96, n * 45 / 96), "Q", max(8, round(n * 70 / 96)), fill=(255, 220, 80), face="serif",
                 outline=(80, 20, 0), outline_width=max(1, round(n * 3 / 96)), shadow=None)
    else:
        gfx.text(img, (n / 2, n * 0.47), "Q", max(8, round(n * 0.8)), fill=(255, 220, 80), face="bold", shadow=None)
    return img


def argb_words(img):
    px = np.asarray(img.convert("RGBA")).astype(np.uint32)
    argb = (px[..., 3] << 24) | (px[..., 0] << 16) | (px[..., 1] << 8) | px[..., 2]
    return [img.width, img.height] + argb.flatten().tolist()


def write(c_path, png_folder):
    words = []
    for n in SIZES:
        img = draw(n)
        words += argb_words(img)
        folder = os.path.join(png_folder, str(n))
        os.makedirs(folder, exist_ok=True)
        img.save(os.path.join(folder, "quorv.png"))
    lines = [", ".join(f"0x{w:x}" for w in words[i:i + 12]) for i in range(0, len(words), 12)]
    with open(c_path, "a") as f:
        f.write("\n/* The desktop's icons, sizes " + " ".join(str(n) for n in SIZES) + ". */\n")
        f.write("const unsigned long quorv_icon_argb[] = {\n" + ",\n".join(lines) + "\n};\n")
        f.write(f"const long quorv_icon_argb_count = {len(words)};\n")
