# SPDX-License-Identifier: MIT
"""Drawing helpers for the game's pictures: gradients, bevelled buttons, marquee
lights, stage backgrounds and text, drawn in true colour and then mapped into
the game palette (palette.quantize)."""

import functools
import math
import os

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

import palette as P

_FONT_DIRS = ["/usr/share/fonts/truetype/dejavu"]
_FONTS = {
    "bold": "DejaVuSans-Bold.ttf",
    "cond": "DejaVuSansCondensed-Bold.ttf",
    "sans": "DejaVuSans.ttf",
    "serif": "DejaVuSerif-Bold.ttf",
    "mono": "DejaVuSansMono-Bold.ttf",
}


@functools.lru_cache(maxsize=None)
def font(size, face="bold"):
    name = _FONTS.get(face, face)
    for d in _FONT_DIRS:
        path = os.path.join(d, name)
        if os.path.exists(path):
            return ImageFont.truetype(path, size)
    raise SystemExit(f"asset builder: font {name} not found (install fonts-dejavu-core and fonts-dejavu-extra)")


def canvas(w, h, fill=(0, 0, 0, 0)):
    return Image.new("RGBA", (w, h), fill)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def vgrad(img, box, top, bottom, radius=0):
    """Fill box (x0, y0, x1, y1 inclusive) with a vertical gradient."""
    x0, y0, x1, y1 = box
    h = max(1, y1 - y0)
    grad = Image.new("RGBA", (x1 - x0 + 1, y1 - y0 + 1))
    d = ImageDraw.Draw(grad)
    for y in range(y1 - y0 + 1):
        c = mix(top, bottom, y / h)
        if len(c) == 3:
            c = c + (255,)
        d.line([(0, y), (x1 - x0, y)], fill=c)
    mask = Image.new("L", grad.size, 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, x1 - x0, y1 - y0], radius=radius, fill=255)
    img.paste(grad, (x0, y0), mask)


def radial(w, h, centre, inner, outer, radius=None):
    """A picture with a radial gradient from inner (at centre) to outer."""
    img = Image.new("RGB", (w, h), outer)
    cx, cy = centre
    radius = radius or math.hypot(max(cx, w - cx), max(cy, h - cy))
    d = ImageDraw.Draw(img)
    steps = 64
    for s in range(steps, 0, -1):
        r = radius * s / steps
        d.ellipse([cx - r, cy - r * 0.8, cx + r, cy + r * 0.8], fill=mix(inner, outer, s / steps))
    return img.filter(ImageFilter.GaussianBlur(3)).convert("RGBA")


def rays(img, centre, count, colour, alpha=40, spread=0.09):
    """Spotlight rays from centre across the whole picture."""
    w, h = img.size
    layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    cx, cy = centre
    far = 2 * (w + h)
    for n in range(count):
        a = 2 * math.pi * n / count
        p1 = (cx + far * math.cos(a - spread), cy + far * math.sin(a - spread))
        p2 = (cx + far * math.cos(a + spread), cy + far * math.sin(a + spread))
        d.polygon([centre, p1, p2], fill=colour + (alpha,))
    img.alpha_composite(layer)


def panel(img, box, top, bottom, edge=(255, 230, 140), edge_width=3, radius=10, shadow=True):
    """A rounded panel with a gradient face and a bright rim."""
    x0, y0, x1, y1 = box
    if shadow:
        sh = Image.new("RGBA", img.size, (0, 0, 0, 0))
        ImageDraw.Draw(sh).rounded_rectangle([x0 + 4, y0 + 5, x1 + 4, y1 + 5], radius=radius, fill=(0, 0, 0, 150))
        img.alpha_composite(sh.filter(ImageFilter.GaussianBlur(4)))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle(box, radius=radius, fill=edge)
    vgrad(img, (x0 + edge_width, y0 + edge_width, x1 - edge_width, y1 - edge_width), top, bottom,
          radius=max(0, radius - edge_width))


def text(img, xy, s, size, fill=(255, 255, 255), face="bold", anchor="mm", shadow=(0, 0, 0),
         outline=None, outline_width=2, spacing=4):
    """Text at xy; anchor as PIL's ('mm' centred, 'la' top-left...)."""
    d = ImageDraw.Draw(img)
    f = font(size, face)
    x, y = xy
    if shadow is not None:
        d.text((x + 2, y + 2), s, font=f, fill=shadow, anchor=anchor, spacing=spacing, align="center")
    if outline is not None:
        d.text((x, y), s, font=f, fill=fill, anchor=anchor, stroke_width=outline_width, stroke_fill=outline,
               spacing=spacing, align="center")
    else:
        d.text((x, y), s, font=f, fill=fill, anchor=anchor, spacing=spacing, align="center")




def fit_text(s, width, start, face="bold", minimum=8):
    """The largest size up to start at which s fits in width."""
    size = start
    while size > minimum:
        box = ImageDraw.Draw(Image.new("RGBA", (1, 1))).textbbox((0, 0), s, font=font(size, face))
        if box[2] - box[0] <= width:
            break
        size -= 1
    return size




def bulbs(img, box, spacing=14, radius=3, on=(255, 240, 150), off=None, phase=0):
    """Marquee light bulbs around the rim of box."""
    x0, y0, x1, y1 = box
    d = ImageDraw.Draw(img)
    pts = []
    x = x0
    while x <= x1:
        pts += [(x, y0), (x, y1)]
        x += spacing
    y = y0 + spacing
    while y < y1:
        pts += [(x0, y), (x1, y)]
        y += spacing
    for n, (px, py) in enumerate(pts):
        lit = off is None or (n + phase) % 2 == 0
        c = on if lit else off
        if lit:
            d.ellipse([px - radius - 2, py - radius - 2, px + radius + 2, py + radius + 2], fill=mix(c, (0, 0, 0), 0.5))
        d.ellipse([px - radius, py - radius, px + radius, py + radius], fill=c)
        d.ellipse([px - 1, py - 1, px, py], fill=(255, 255, 255))


def star(draw, cx, cy, r_out, r_in, points=5, fill=(255, 240, 120), rotation=-math.pi / 2, outline=None):
    pts = []
    for n in range(points * 2):
        r = r_out if n % 2 == 0 else r_in
        a = rotation + math.pi * n / points
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    draw.polygon(pts, fill=fill, outline=outline)






def supersample(draw_fn, w, h, scale=3):
    """Call draw_fn(img, scale) on a larger canvas and shrink it smoothly."""
    big = canvas(w * scale, h * scale)
    draw_fn(big, scale)
    return big.resize((w, h), Image.LANCZOS)


# ---------------------------------------------------------------------------
# Colours from the palette's own ramps, so that gradients step through its
# entries cleanly: the screens' plates, rims, buttons and lettering.

RAMPS = {"grey": (2, 16), "blue": (18, 32), "gold": (50, 32), "red": (82, 24), "purple": (106, 24),
         "green": (130, 24), "orange": (154, 18), "teal": (172, 18)}
INK = (28, 14, 40)


def rc(name, t):
    """The palette entry of a ramp at t (0 darkest .. 1 lightest)."""
    start, count = RAMPS[name]
    t = min(1.0, max(0.0, t))
    return P.PALETTE[start + int(round(t * (count - 1)))]


def ramp_grad(size, name, t0, t1):
    """An opaque picture with a vertical gradient through a ramp's entries."""
    w, h = size
    img = Image.new("RGBA", (w, h))
    d = ImageDraw.Draw(img)
    for y in range(h):
        t = t0 + (t1 - t0) * (y / max(1, h - 1))
        d.line([(0, y), (w - 1, y)], fill=rc(name, t) + (255,))
    return img


def rmask(size, box, radius):
    m = Image.new("L", size, 0)
    ImageDraw.Draw(m).rounded_rectangle(box, radius=radius, fill=255)
    return m


def fill_grad(img, box, name, t0, t1, radius):
    """Fill a rounded box (inclusive corners) with a ramp gradient."""
    x0, y0, x1, y1 = box
    g = ramp_grad((x1 - x0 + 1, y1 - y0 + 1), name, t0, t1)
    img.paste(g, (x0, y0), rmask(g.size, (0, 0, g.width - 1, g.height - 1), radius))


def drop_shadow(img, box, radius, offset=(3, 4), blur=4, alpha=160):
    sh = Image.new("RGBA", img.size, (0, 0, 0, 0))
    x0, y0, x1, y1 = box
    ImageDraw.Draw(sh).rounded_rectangle([x0 + offset[0], y0 + offset[1], x1 + offset[0], y1 + offset[1]],
                                         radius=radius, fill=(0, 0, 0, alpha))
    img.alpha_composite(sh.filter(ImageFilter.GaussianBlur(blur)))


def halo(img, box, radius):
    """The halo of a lit button: two crisp rings of bright gold round its rim."""
    x0, y0, x1, y1 = box
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([x0 - 3, y0 - 3, x1 + 3, y1 + 3], radius=radius + 3, fill=rc("gold", 0.55))
    d.rounded_rectangle([x0 - 2, y0 - 2, x1 + 2, y1 + 2], radius=radius + 2, fill=rc("gold", 1.0))


def gold_rim(img, box, radius, width=4, bright=False):
    """A rounded gold frame: dark outline, gold gradient, a light inner line."""
    x0, y0, x1, y1 = box
    d = ImageDraw.Draw(img)
    d.rounded_rectangle(box, radius=radius, fill=rc("gold", 0.08) + (255,))
    fill_grad(img, (x0 + 1, y0 + 1, x1 - 1, y1 - 1), "gold", 0.98 if bright else 0.85, 0.5 if bright else 0.3,
              max(0, radius - 1))
    return (x0 + width, y0 + width, x1 - width, y1 - width), max(0, radius - width)


def button_face(img, box, radius, name, lit=False, gloss=True):
    """The face of a plate or button: a ramp gradient with a glossy top half."""
    x0, y0, x1, y1 = box
    if lit:
        fill_grad(img, box, name, 0.92, 0.45, radius)
    else:
        fill_grad(img, box, name, 0.62, 0.18, radius)
    if gloss:
        gh = (y1 - y0) // 2
        g = ramp_grad((x1 - x0 - 5, gh), name, 0.98 if lit else 0.8, 0.7 if lit else 0.5)
        m = rmask(g.size, (0, 0, g.width - 1, g.height + radius), max(2, radius - 2))
        layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
        layer.paste(g, (x0 + 3, y0 + 2), m)
        alpha = layer.split()[3].point(lambda v: v * 150 // 255)
        layer.putalpha(alpha)
        img.alpha_composite(layer)


def outlined_text(img, xy, s, size, fill=(255, 255, 255), face_="bold", outline=INK, width=2, anchor="mm",
                  drop=True, spacing=2):
    d = ImageDraw.Draw(img)
    f = font(size, face_)
    x, y = xy
    if drop:
        d.text((x + 2, y + 3), s, font=f, fill=(0, 0, 0, 200), anchor=anchor, stroke_width=width,
               stroke_fill=(0, 0, 0, 200), spacing=spacing, align="center")
    if outline is not None:
        d.text((x, y), s, font=f, fill=fill, anchor=anchor, stroke_width=width, stroke_fill=outline,
               spacing=spacing, align="center")
    else:
        d.text((x, y), s, font=f, fill=fill, anchor=anchor, spacing=spacing, align="center")


def shiny_text(img, xy, s, size, name="gold", t=(1.0, 0.42), face_="bold", outline=(60, 22, 0), width=3,
               anchor="mm", drop=True):
    """Bold text filled with a ramp gradient over a dark outline."""
    f = font(size, face_)
    d = ImageDraw.Draw(img)
    x, y = xy
    if drop:
        sh = Image.new("RGBA", img.size, (0, 0, 0, 0))
        ImageDraw.Draw(sh).text((x + 4, y + 5), s, font=f, fill=(0, 0, 0, 220), anchor=anchor,
                                stroke_width=width + 1, stroke_fill=(0, 0, 0, 220))
        img.alpha_composite(sh.filter(ImageFilter.GaussianBlur(2)))
    d.text((x, y), s, font=f, fill=outline, anchor=anchor, stroke_width=width, stroke_fill=outline)
    m = Image.new("L", img.size, 0)
    ImageDraw.Draw(m).text((x, y), s, font=f, fill=255, anchor=anchor)
    box = m.getbbox()
    if not box:
        return
    g = ramp_grad((box[2] - box[0], box[3] - box[1]), name, t[0], t[1])
    layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
    layer.paste(g, (box[0], box[1]))
    img.paste(layer, (0, 0), m)
    # a thin shine line across the upper third of the letters
    shine = Image.new("L", img.size, 0)
    sy = box[1] + (box[3] - box[1]) // 4
    ImageDraw.Draw(shine).rectangle([box[0], sy, box[2], sy + max(1, size // 30)], fill=255)
    shine = Image.fromarray(np.minimum(np.asarray(shine), np.asarray(m)))
    img.paste(Image.new("RGBA", img.size, rc(name, 1.0) + (255,)), (0, 0), shine)


def spread_bulbs(img, box, spacing, radius=2, lit=True, skip=None):
    """Marquee bulbs around a box; skip is a box (x0, y0, x1, y1) left without bulbs."""
    x0, y0, x1, y1 = box
    d = ImageDraw.Draw(img)
    pts = []
    nx = max(1, int(round((x1 - x0) / spacing)))
    ny = max(1, int(round((y1 - y0) / spacing)))
    for n in range(nx + 1):
        x = x0 + (x1 - x0) * n / nx
        pts += [(x, y0), (x, y1)]
    for n in range(1, ny):
        y = y0 + (y1 - y0) * n / ny
        pts += [(x0, y), (x1, y)]
    for px, py in pts:
        if skip and skip[0] <= px <= skip[2] and skip[1] <= py <= skip[3]:
            continue
        if lit:
            d.ellipse([px - radius - 2, py - radius - 2, px + radius + 2, py + radius + 2], fill=rc("gold", 0.55))
            d.ellipse([px - radius, py - radius, px + radius, py + radius], fill=rc("gold", 0.97))
            d.point((px - 1, py - 1), fill=(255, 255, 255))
        else:
            d.ellipse([px - radius, py - radius, px + radius, py + radius], fill=rc("gold", 0.3))


def glint(img, cx, cy, r, colour=(255, 250, 220)):
    d = ImageDraw.Draw(img)
    star(d, cx, cy, r, r / 4, points=4, fill=colour, rotation=0)
    d.ellipse([cx - 1, cy - 1, cx + 1, cy + 1], fill=(255, 255, 255))


def plate(w, h, name="red", radius=16, rim=4, bulb_spacing=None, t=None):
    """A heading plate: shadow, gold rim, a deep face, optional marquee bulbs."""
    img = canvas(w, h)
    box = (3, 3, w - 8, h - 9)
    drop_shadow(img, box, radius)
    inner, r2 = gold_rim(img, box, radius, rim)
    if t:
        fill_grad(img, inner, name, t[0], t[1], r2)
    else:
        button_face(img, inner, r2, name, gloss=False)
    if bulb_spacing:
        bx0, by0, bx1, by1 = inner
        spread_bulbs(img, (bx0 + 7, by0 + 7, bx1 - 7, by1 - 7), bulb_spacing)
    return img, inner


def show_button(w, h, label, name, lit=False, size=None, sub=None, radius=14, face_="bold", bulb_spacing=None):
    """A glossy show button with a gold rim; the lit form glows, brightens and
    lights its bulbs.  Returns the picture and the box of its face."""
    img = canvas(w, h)
    box = (4, 3, w - 7, h - 8)
    if lit:
        halo(img, box, radius)
    else:
        drop_shadow(img, box, radius, offset=(2, 3), blur=3)
    inner, r2 = gold_rim(img, box, radius, 4, bright=lit)
    button_face(img, inner, r2, name, lit=lit)
    x0, y0, x1, y1 = inner
    if bulb_spacing:
        spread_bulbs(img, (x0 + 5, y0 + 5, x1 - 5, y1 - 5), bulb_spacing, radius=2, lit=lit)
    cx = (x0 + x1) // 2
    lines = label.split("\n")
    # the label stands clear of the ring of bulbs (inset 5, radius 2, halo 2)
    room = x1 - x0 - (2 * (5 + 4) + 12 if bulb_spacing else 22)
    if size is None:
        size = fit_text(max(lines, key=len), room, int((y1 - y0) * (0.42 if not sub else 0.36)), face_)
    else:
        size = min(size, fit_text(max(lines, key=len), room + 6, size, face_))
    cy = (y0 + y1) // 2 - (int(size * 0.35) if sub else 0)
    fill = (255, 252, 215) if lit else (255, 255, 255)
    outlined_text(img, (cx, cy), label, size, fill=fill, face_=face_, outline=rc(name, 0.05), width=3 if size > 20 else 2)
    if sub:
        ss = fit_text(sub, x1 - x0 - 16, max(9, size // 2 - 1), "bold")
        outlined_text(img, (cx, cy + size // 2 + ss // 2 + 5), sub, ss, fill=rc("gold", 0.95) if lit else rc("gold", 0.85),
                      outline=rc(name, 0.05), width=2, drop=False)
    return img, inner


# ---------------------------------------------------------------------------
# Scenes: what the screen holds under a picture, as palette indices.

class Scene:
    """A 640x480 screen in palette indices, to draw pictures over their ground."""

    def __init__(self, base, who):
        self.idx = np.array(base, dtype=np.uint8).copy()
        self.who = who   # the part that makes the pictures

    def copy(self):
        return Scene(self.idx, self.who)

    def over(self, art, x, y, masked=False):
        """art (RGBA) drawn over the scene at (x, y): an 8-bit picture of art's
        size.  Where art is clear the ground's own indices stay; a masked
        picture is clear (0) there instead."""
        w, h = art.size
        ground = np.zeros((h, w), dtype=np.uint8)
        x0, y0, x1, y1 = max(0, x), max(0, y), min(640, x + w), min(480, y + h)
        ground[y0 - y:y1 - y, x0 - x:x1 - x] = self.idx[y0:y1, x0:x1]
        rgba = P.indexed(ground).convert("RGBA")
        rgba.alpha_composite(art)
        out = np.asarray(P.quantize(rgba), dtype=np.uint8)
        alpha = np.asarray(art)[:, :, 3]
        out = np.where(alpha == 0, 0 if masked else ground, out).astype(np.uint8)
        return P.indexed(out)

    def paste(self, picture, x, y, masked=False):
        data = np.asarray(picture, dtype=np.uint8)
        h, w = data.shape
        x0, y0, x1, y1 = max(0, x), max(0, y), min(640, x + w), min(480, y + h)
        part = data[y0 - y:y1 - y, x0 - x:x1 - x]
        if masked:
            self.idx[y0:y1, x0:x1] = np.where(part == 0, self.idx[y0:y1, x0:x1], part)
        else:
            self.idx[y0:y1, x0:x1] = part

    def put(self, a, n, art, x, y, masked=False):
        """Make asset n from art drawn over the scene, and leave it drawn."""
        pic = self.over(art, x, y, masked)
        a.bitmap(n, pic, self.who)
        self.paste(pic, x, y, masked)
        return pic
