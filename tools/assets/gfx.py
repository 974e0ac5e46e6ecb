# SPDX-License-Identifier: MIT
"""Drawing helpers for the game's pictures: gradients, bevelled buttons, marquee
lights, stage backgrounds and text, drawn in true colour and then mapped into
the game palette (palette.quantize)."""

import functools
import math
import os

from PIL import Image, ImageDraw, ImageFilter, ImageFont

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


def fine_text(img, xy, s, size, fill=(255, 255, 255), face="bold", anchor="mm", scale=4):
    """Small text drawn four times larger and shrunk smoothly, so that its
    letters keep their true spacing (no gaps from hinting at small sizes)."""
    f = font(size * scale, face)
    measure = ImageDraw.Draw(Image.new("RGBA", (1, 1)))
    x0, y0, x1, y1 = measure.textbbox((0, 0), s, font=f, anchor=anchor)
    pad = 2 * scale
    big = Image.new("RGBA", (x1 - x0 + 2 * pad, y1 - y0 + 2 * pad), (0, 0, 0, 0))
    ImageDraw.Draw(big).text((pad - x0, pad - y0), s, font=f, fill=fill, anchor=anchor)
    ox, oy = xy[0] * scale + x0 - pad, xy[1] * scale + y0 - pad
    # align the big canvas to the scale grid, then shrink it
    gx, gy = ox - ox % scale, oy - oy % scale
    canvas_big = Image.new("RGBA", (big.width + scale * 2, big.height + scale * 2), (0, 0, 0, 0))
    canvas_big.paste(big, (int(ox - gx), int(oy - gy)))
    w, h = -(-canvas_big.width // scale), -(-canvas_big.height // scale)
    canvas_big = canvas_big.crop((0, 0, w * scale, h * scale))
    small = canvas_big.resize((w, h), Image.LANCZOS)
    layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
    layer.paste(small, (int(gx // scale), int(gy // scale)))
    img.alpha_composite(layer)


def fit_text(s, width, start, face="bold", minimum=8):
    """The largest size up to start at which s fits in width."""
    size = start
    while size > minimum:
        box = ImageDraw.Draw(Image.new("RGBA", (1, 1))).textbbox((0, 0), s, font=font(size, face))
        if box[2] - box[0] <= width:
            break
        size -= 1
    return size


def wrap(s, width, size, face="sans"):
    """Lines of s that fit width at the given size."""
    f = font(size, face)
    measure = ImageDraw.Draw(Image.new("RGBA", (1, 1)))
    lines = []
    for para in s.split("\n"):
        line = ""
        for word in para.split():
            trial = (line + " " + word).strip()
            if measure.textlength(trial, font=f) <= width:
                line = trial
            else:
                if line:
                    lines.append(line)
                line = word
        lines.append(line)
    return lines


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


def glow(img, colour, radius=6, strength=2):
    """A coloured glow behind the opaque parts of an RGBA picture."""
    alpha = img.split()[3]
    g = Image.new("RGBA", img.size, colour + (0,))
    g.putalpha(alpha.filter(ImageFilter.GaussianBlur(radius)).point(lambda v: min(255, v * strength)))
    g.alpha_composite(img)
    return g


def button(w, h, label, base, lit=False, size=None, face="bold", radius=12, text_fill=(255, 255, 255)):
    """A bevelled show button; the lit form glows and is brighter."""
    img = canvas(w, h)
    top = mix(base, (255, 255, 255), 0.55 if lit else 0.25)
    bottom = mix(base, (0, 0, 0), 0.15 if lit else 0.45)
    edge = (255, 250, 200) if lit else mix(base, (255, 220, 120), 0.6)
    panel(img, (2, 2, w - 7, h - 8), top, bottom, edge=edge, edge_width=3, radius=radius)
    size = size or fit_text(label.split("\n")[0], w - 24, int(h * 0.42), face)
    text(img, ((w - 5) // 2, (h - 6) // 2), label, size, fill=(255, 255, 210) if lit else text_fill, face=face,
         outline=(40, 20, 0) if lit else None, outline_width=2)
    return img


def supersample(draw_fn, w, h, scale=3):
    """Call draw_fn(img, scale) on a larger canvas and shrink it smoothly."""
    big = canvas(w * scale, h * scale)
    draw_fn(big, scale)
    return big.resize((w, h), Image.LANCZOS)
