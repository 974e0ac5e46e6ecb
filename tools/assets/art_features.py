"""Pictures of the light bar's features: the bandit scene (175, 176), the
bounce, double, grab-bonus and bonus panels (178, 190, 191, 192) and the
reveal banner (181)."""

from PIL import ImageDraw

import art_board
import gfx
import palette as P

WHO = "features"


def q(img, masked=False):
    return P.quantize(img, masked=masked)


def bandit_scene():
    img = gfx.canvas(240, 200)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([10, 40, 230, 190], radius=16, fill=(30, 30, 40, 255), outline=(200, 200, 210, 255), width=3)
    gfx.text(img, (120, 160), "BANDIT!", 30, fill=(255, 60, 60), outline=(0, 0, 0))
    gfx.text(img, (120, 184), "the pot is gone", 12, fill=(255, 255, 255), face="sans")
    return q(img, masked=True)


def bandit_mask():
    img = gfx.canvas(48, 28)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([0, 6, 47, 22], radius=8, fill=(10, 10, 10, 255))
    d.ellipse([8, 10, 18, 18], fill=(255, 255, 255, 255))
    d.ellipse([30, 10, 40, 18], fill=(255, 255, 255, 255))
    return q(img, masked=True)


def build(a):
    a.bitmap(175, bandit_scene(), WHO)
    a.bitmap(176, bandit_mask(), WHO)
    a.bitmap(178, art_board.banner("BOUNCE!", "where will it land?", (220, 110, 10)), WHO)
    a.bitmap(190, art_board.banner("DOUBLE!", "the pot doubles", (200, 40, 170)), WHO)
    a.bitmap(191, art_board.banner("GRAB BONUS", "win or lose, straight to the bank", (30, 150, 60)), WHO)
    a.bitmap(192, art_board.banner("BONUS!", "a bonus joins the pot", (220, 170, 20)), WHO)
    a.bitmap(181, art_board.banner("FREE LETTER", "a letter turns over for free", (20, 160, 200)), WHO)
