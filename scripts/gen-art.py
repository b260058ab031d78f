#!/usr/bin/python3
"""Draws the game's pictures into assets/Sprites/ in the flat, rounded look of the panels.

Everything is drawn from shapes and the DejaVu fonts (fonts-dejavu-core); nothing is downloaded or
random, so a run on the same Pillow gives the same files. The output is committed: run this after
changing a drawing, a maker, or the catalogue (its icon paths are read from assets/catalogue.json).

    scripts/gen-art.py                    every picture
    scripts/gen-art.py --sheet F.png      also a contact sheet of them all, to look at

Needs Python 3 and Pillow (Debian: python3-pil).
"""
import argparse
import json
import math
import shutil
import zlib
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

ROOT = Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"
SPRITES = ASSETS / "Sprites"
FONTS = Path("/usr/share/fonts/truetype/dejavu")
SS = 4  # drawn this many times larger, then averaged down: smooth edges without blur

# ---------------------------------------------------------------- colours


def rgb(hex_text, alpha=255):
    h = hex_text.lstrip("#")
    return (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16), alpha)


def shade(c, f):
    """f < 1 darkens, f > 1 lightens towards white."""
    r, g, b, a = c
    if f <= 1:
        return (round(r * f), round(g * f), round(b * f), a)
    t = f - 1
    return (round(r + (255 - r) * t), round(g + (255 - g) * t), round(b + (255 - b) * t), a)


def mix(c1, c2, t):
    return tuple(round(a + (b - a) * t) for a, b in zip(c1, c2))


def alpha(c, a):
    return (c[0], c[1], c[2], a)


WHITE = rgb("FFFFFF")
INK = rgb("28313A")  # the panels' dark text
SLATE = rgb("37474F")
STEEL = rgb("B0BEC5")
SILVER = rgb("CFD8DC")
GOLD = rgb("E0B040")
PCB_GREEN = rgb("2E7D4F")
CLEAR = (0, 0, 0, 0)

# ---------------------------------------------------------------- fonts

_font_cache = {}


def font(name, px):
    key = (name, px)
    if key not in _font_cache:
        _font_cache[key] = ImageFont.truetype(str(FONTS / f"{name}.ttf"), px)
    return _font_cache[key]


# ---------------------------------------------------------------- the pen


class Pen:
    """A picture drawn in design units (the short side is `unit` long) with a transform stack."""

    def __init__(self, w, h, unit=100.0):
        self.w, self.h = w, h
        self.k = min(w, h) * SS / unit
        self.img = Image.new("RGBA", (w * SS, h * SS), CLEAR)
        self.d = ImageDraw.Draw(self.img)
        self.stack = [(0.0, 0.0, 1.0)]

    # transform
    def push(self, dx, dy, s=1.0):
        ox, oy, os_ = self.stack[-1]
        self.stack.append((ox + dx * os_, oy + dy * os_, os_ * s))

    def pop(self):
        self.stack.pop()

    def P(self, x, y):
        ox, oy, s = self.stack[-1]
        return ((ox + x * s) * self.k, (oy + y * s) * self.k)

    def L(self, v):
        return v * self.stack[-1][2] * self.k

    def layer(self):
        p = Pen.__new__(Pen)
        p.w, p.h, p.k = self.w, self.h, self.k
        p.img = Image.new("RGBA", self.img.size, CLEAR)
        p.d = ImageDraw.Draw(p.img)
        p.stack = list(self.stack)
        return p

    def put(self, layer, mask=None):
        """Lays a layer on this picture; a mask layer keeps only what falls inside its shapes."""
        img = layer.img
        if mask is not None:
            a = Image.composite(img.getchannel("A"), Image.new("L", img.size, 0), mask.img.getchannel("A"))
            img = img.copy()
            img.putalpha(a)
        self.img.alpha_composite(img)

    # shapes
    def rect(self, x0, y0, x1, y1, fill, r=0.0):
        if x1 < x0:
            x0, x1 = x1, x0
        if y1 < y0:
            y0, y1 = y1, y0
        a, b = self.P(x0, y0), self.P(x1, y1)
        rad = min(self.L(r), (b[0] - a[0]) / 2, (b[1] - a[1]) / 2)
        if rad >= 1:
            self.d.rounded_rectangle([a, b], radius=rad, fill=fill)
        else:
            self.d.rectangle([a, b], fill=fill)

    def rimmed(self, x0, y0, x1, y1, fill, r=0.0, rim=1.6, rim_fill=None):
        """A body with a darker edge, so light parts stand out on the light item plate."""
        self.rect(x0, y0, x1, y1, rim_fill or shade(fill, 0.72), r)
        self.rect(x0 + rim, y0 + rim, x1 - rim, y1 - rim, fill, max(0.0, r - rim))

    def ellipse(self, cx, cy, rx, ry, fill):
        a, b = self.P(cx - rx, cy - ry), self.P(cx + rx, cy + ry)
        self.d.ellipse([a, b], fill=fill)

    def circle(self, cx, cy, r, fill):
        self.ellipse(cx, cy, r, r, fill)

    def ring(self, cx, cy, r, width, fill):
        a, b = self.P(cx - r, cy - r), self.P(cx + r, cy + r)
        self.d.ellipse([a, b], outline=fill, width=max(1, round(self.L(width))))

    def poly(self, pts, fill):
        self.d.polygon([self.P(x, y) for x, y in pts], fill=fill)

    def line(self, pts, fill, width, caps=True):
        w = max(1, round(self.L(width)))
        self.d.line([self.P(x, y) for x, y in pts], fill=fill, width=w, joint="curve")
        if caps:
            for x, y in (pts[0], pts[-1]):
                self.circle(x, y, width / 2, fill)

    def arc(self, cx, cy, rx, ry, start, end, fill, width):
        a, b = self.P(cx - rx, cy - ry), self.P(cx + rx, cy + ry)
        self.d.arc([a, b], start, end, fill=fill, width=max(1, round(self.L(width))))

    def pie(self, cx, cy, rx, ry, start, end, fill):
        a, b = self.P(cx - rx, cy - ry), self.P(cx + rx, cy + ry)
        self.d.pieslice([a, b], start, end, fill=fill)

    def chord(self, cx, cy, rx, ry, start, end, fill):
        a, b = self.P(cx - rx, cy - ry), self.P(cx + rx, cy + ry)
        self.d.chord([a, b], start, end, fill=fill)

    def blob(self, cx, cy, rx, ry, angle, fill, n=48):
        """An ellipse turned by `angle` degrees."""
        t = math.radians(angle)
        pts = []
        for i in range(n):
            u = 2 * math.pi * i / n
            x, y = rx * math.cos(u), ry * math.sin(u)
            pts.append((cx + x * math.cos(t) - y * math.sin(t), cy + x * math.sin(t) + y * math.cos(t)))
        self.poly(pts, fill)

    def text(self, cx, cy, s, size, fill, face="DejaVuSans-Bold", maxw=None, anchor="mm"):
        """Text centred on (cx, cy) in `size` units high, made smaller until it fits `maxw`."""
        px = max(4, round(self.L(size)))
        f = font(face, px)
        if maxw is not None:
            limit = self.L(maxw)
            while px > 4 and f.getlength(s) > limit:
                px -= 1
                f = font(face, px)
        self.d.text(self.P(cx, cy), s, fill=fill, font=f, anchor=anchor)
        return px

    # out
    def image(self):
        """The picture at its real size (averaged over the drawn pixels, alpha premultiplied)."""
        return self.img.convert("RGBa").reduce(SS).convert("RGBA")

    def save(self, path):
        path.parent.mkdir(parents=True, exist_ok=True)
        save_png(self.image(), path)


def save_png(img, path):
    # Flat art needs few colours: a palette keeps the committed files small.
    img.quantize(colors=255, method=Image.Quantize.FASTOCTREE, dither=Image.Dither.NONE).save(
        path, optimize=True)


def cut_circle(img):
    mask = Image.new("L", (img.width * SS, img.height * SS), 0)
    ImageDraw.Draw(mask).ellipse([0, 0, mask.width - 1, mask.height - 1], fill=255)
    mask = mask.reduce(SS)
    out = img.copy()
    out.putalpha(Image.composite(img.getchannel("A"), Image.new("L", img.size, 0), mask))
    return out


def stable(text):
    """A number from a text, the same on every run (Python's hash() is salted)."""
    return zlib.crc32(text.encode("utf-8"))


# ---------------------------------------------------------------- makers and their marks
# Each mark is drawn in a 100-unit box around (50, 50), in the main colour with details in the
# second one (white on the colour for the normal logo, the colour on white for the white logo).


def mark_layers(p, c, d):  # three stacked chevrons
    for i, y in enumerate((22, 44, 66)):
        col = c if i != 1 else shade(c, 0.8) if c != WHITE else c
        p.poly([(12, y + 14), (50, y - 6), (88, y + 14), (88, y + 26), (50, y + 6), (12, y + 26)], col)


def mark_rook(p, c, d):  # a chess tower
    p.rect(22, 8, 78, 32, c, 3)
    for x in (34, 50 - 5, 56):
        p.rect(x, 6, x + 10, 18, d, 1.5)
    p.rect(30, 30, 70, 78, c, 2)
    p.rect(44, 44, 56, 62, d, 6)
    p.rect(16, 76, 84, 94, c, 5)


def mark_prism(p, c, d):  # a triangle with a smaller one cut out
    p.poly([(50, 8), (94, 88), (6, 88)], c)
    p.poly([(50, 40), (70, 76), (30, 76)], d)
    p.poly([(50, 40), (56, 51), (44, 51)], c)


def mark_wing(p, c, d):  # a wing of three feathers
    for i, (y, l) in enumerate(((22, 80), (44, 66), (66, 50))):
        p.poly([(10, y), (10 + l, y - 8), (10 + l + 8, y), (10 + l, y + 12), (10, y + 16)], c)


def mark_flame(p, c, d):  # a flame
    p.circle(50, 66, 30, c)
    p.poly([(22, 60), (30, 30), (42, 42), (50, 4), (64, 34), (72, 24), (80, 60)], c)
    p.circle(50, 72, 14, d)
    p.poly([(38, 70), (50, 40), (62, 70)], d)


def mark_fan(p, c, d):  # a five-blade fan
    p.circle(50, 50, 46, c)
    for i in range(5):
        a = i * 72
        t = math.radians(a)
        p.blob(50 + 22 * math.cos(t), 50 + 22 * math.sin(t), 20, 9, a + 35, d)
    p.circle(50, 50, 10, c)
    p.circle(50, 50, 5, d)


def mark_spark(p, c, d):  # a four-pointed spark with a small one beside it
    p.poly([(42, 6), (52, 38), (82, 48), (52, 58), (42, 94), (32, 58), (4, 48), (32, 38)], c)
    p.poly([(78, 8), (82, 20), (94, 24), (82, 28), (78, 40), (74, 28), (62, 24), (74, 20)], c)


def mark_crown(p, c, d):  # a crown over three bars
    p.poly([(10, 18), (30, 34), (50, 8), (70, 34), (90, 18), (84, 54), (16, 54)], c)
    for x in (16, 42, 68):
        p.rect(x, 62, x + 16, 92, c, 3)


def mark_chip(p, c, d):  # a chip with its pins
    for i in range(4):
        t = 24 + i * 15
        p.rect(t, 4, t + 7, 20, c, 2)
        p.rect(t, 80, t + 7, 96, c, 2)
        p.rect(4, t, 20, t + 7, c, 2)
        p.rect(80, t, 96, t + 7, c, 2)
    p.rect(14, 14, 86, 86, c, 10)
    p.rect(32, 32, 68, 68, d, 6)
    p.circle(24, 24, 4, d)


def mark_gate(p, c, d):  # an arch on two pillars
    p.rect(8, 14, 92, 30, c, 4)
    p.rect(16, 28, 32, 92, c, 3)
    p.rect(68, 28, 84, 92, c, 3)
    p.chord(50, 52, 20, 20, 180, 360, c)
    p.rect(8, 86, 92, 94, c, 3)


def mark_waves(p, c, d):  # three waves
    for y in (26, 50, 74):
        pts = [(10 + i * 2, y + 8 * math.sin(i * 2 * math.pi / 20)) for i in range(41)]
        p.line(pts, c, 11)


def mark_drop(p, c, d):  # a droplet
    p.circle(50, 62, 32, c)
    p.poly([(50, 4), (80, 50), (20, 50)], c)
    p.blob(38, 62, 6, 12, 20, d)


def mark_diamond(p, c, d):  # a cut gem
    p.poly([(24, 14), (76, 14), (94, 38), (50, 92), (6, 38)], c)
    p.poly([(24, 14), (36, 38), (6, 38)], shade(c, 1.3) if c != WHITE else d)
    p.poly([(50, 14), (36, 38), (64, 38)], d)
    p.poly([(76, 14), (64, 38), (94, 38)], shade(c, 1.3) if c != WHITE else d)
    p.poly([(36, 42), (64, 42), (50, 80)], d)


def mark_chevrons(p, c, d):  # two chevrons running forward
    for x in (4, 46):
        p.poly([(x, 10), (x + 22, 10), (x + 50, 50), (x + 22, 90), (x, 90), (x + 28, 50)], c)


def mark_plane(p, c, d):  # a paper plane
    p.poly([(6, 44), (94, 10), (40, 62)], c)
    p.poly([(40, 62), (94, 10), (62, 90)], shade(c, 0.78) if c != WHITE else c)
    p.poly([(40, 62), (52, 72), (40, 90)], c)


def mark_hexring(p, c, d):  # a hexagon ring with a notch
    outer = [(50 + 46 * math.cos(math.radians(60 * i + 30)), 50 + 46 * math.sin(math.radians(60 * i + 30)))
             for i in range(6)]
    inner = [(50 + 26 * math.cos(math.radians(60 * i + 30)), 50 + 26 * math.sin(math.radians(60 * i + 30)))
             for i in range(6)]
    p.poly(outer, c)
    p.poly(inner, d)
    p.rect(66, 44, 98, 56, d)


def mark_platter(p, c, d):  # a disc with its read arm
    p.circle(50, 50, 44, c)
    p.ring(50, 50, 30, 4, d)
    p.circle(50, 50, 9, d)
    p.line([(84, 14), (62, 40)], d, 8)


def mark_gift(p, c, d):  # a present with a bow
    p.rect(10, 36, 90, 92, c, 6)
    p.rect(6, 26, 94, 44, c, 5)
    p.rect(44, 26, 56, 92, d)
    p.blob(38, 18, 12, 7, 25, c)
    p.blob(62, 18, 12, 7, -25, c)
    p.circle(50, 22, 6, d)


# name, brand colour, mark, the lettering of the name
MAKERS = {
    "GIGABATE": ("EF6C00", mark_layers, "DejaVuSans-Bold"),
    "ASROOK": ("00897B", mark_rook, "DejaVuSerif-Bold"),
    "AVIDIA": ("43A047", mark_prism, "DejaVuSans-BoldOblique"),
    "ASOS": ("263238", mark_wing, "DejaVuSans-Bold"),
    "NSI": ("B71C1C", mark_flame, "DejaVuSans-BoldOblique"),
    "COOLERMOSTER": ("8E24AA", mark_fan, "DejaVuSansCondensed-Bold"),
    "RMD": ("D81B60", mark_spark, "DejaVuSans-Bold"),
    "GODRAM": ("F9A825", mark_crown, "DejaVuSerifCondensed-Bold"),
    "INTOL": ("1565C0", mark_chip, "DejaVuSans"),
    "SGATE": ("00ACC1", mark_gate, "DejaVuSansCondensed-Bold"),
    "ZALMVN": ("0288D1", mark_waves, "DejaVuSans-Bold"),
    "DEEPCOL": ("3949AB", mark_drop, "DejaVuSansCondensed-BoldOblique"),
    "SAMSANG": ("6D4C41", mark_diamond, "DejaVuSerif-Bold"),
    "HVPERX": ("E53935", mark_chevrons, "DejaVuSansMono-Bold"),
    "AEROCOL": ("9E9D24", mark_plane, "DejaVuSans-BoldOblique"),
    "NZXN": ("5E35B1", mark_hexring, "DejaVuSansMono-Bold"),
    "DW": ("546E7A", mark_platter, "DejaVuSerif-Bold"),
    "SANTA": ("C62828", mark_gift, "DejaVuSerif-BoldItalic"),
}


def maker_colour(name):
    if name in MAKERS:
        return rgb(MAKERS[name][0])
    # Software and unknown makers: a colour from the name.
    hues = ["1E88E5", "43A047", "FB8C00", "8E24AA", "00ACC1", "E53935", "3949AB", "6D4C41", "546E7A",
            "C0CA33", "D81B60", "00897B"]
    return rgb(hues[stable(name) % len(hues)])


def draw_mark(p, name, x, y, size, colour=None, detail=WHITE):
    """The maker's mark in a square of `size` units at (x, y)."""
    c = colour or maker_colour(name)
    p.push(x, y, size / 100.0)
    MAKERS[name][1](p, c, detail)
    p.pop()


def name_colour(name):
    return shade(maker_colour(name), 0.72)


def draw_logo(p, name, white=False):
    """The square logo in a 100-unit box: the mark above, the name below."""
    c = WHITE if white else maker_colour(name)
    draw_mark(p, name, 20, 4, 60, c, maker_colour(name) if white else WHITE)
    p.text(50, 83, name, 17, WHITE if white else name_colour(name), MAKERS[name][2], maxw=96)


def draw_wide_logo(p, name, x, y, w, h, white=False):
    """The logo on one line in a w x h box: the mark on the left, the name filling the rest."""
    c = WHITE if white else maker_colour(name)
    draw_mark(p, name, x, y, h, c, maker_colour(name) if white else WHITE)
    p.text(x + h * 1.18, y + h / 2, name, h * 0.62, WHITE if white else name_colour(name), MAKERS[name][2],
           maxw=w - h * 1.25, anchor="lm")


def make_logos(out):
    for name in MAKERS:
        for folder, white in (("Manufacturers", False), ("ManufacturersWhite", True)):
            p = Pen(256, 256)
            draw_logo(p, name, white)
            p.save(out / "Inventory" / folder / f"{name}.png")


# ---------------------------------------------------------------- avatars
# Twelve characters; each is drawn in a 100-unit box with the head at (50, 48).

SKIN = [rgb("F6D2B5"), rgb("EBB78F"), rgb("C98E63"), rgb("9C6644"), rgb("6F4730")]
HAIR = {"black": rgb("2B2B33"), "brown": rgb("6B4226"), "auburn": rgb("A0482A"), "blond": rgb("E2B857"),
        "grey": rgb("A7ADB5"), "pink": rgb("E27AA8"), "teal": rgb("2BA59A"), "white": rgb("ECEFF1")}

CHARACTERS = [
    # background, skin, hair colour, hair style, shirt, extras
    dict(bg="FFE0B2", skin=1, hair="brown", style="short", shirt="1E88E5", extras=["smile"]),
    dict(bg="C8E6C9", skin=3, hair="black", style="curly", shirt="F4511E", extras=["glasses"]),
    dict(bg="E1BEE7", skin=0, hair="auburn", style="long", shirt="43A047", extras=["freckles"]),
    dict(bg="B3E5FC", skin=2, hair="black", style="bun", shirt="8E24AA", extras=["earrings"]),
    dict(bg="FFCDD2", skin=0, hair="blond", style="spiky", shirt="263238", extras=["headphones"]),
    dict(bg="D7CCC8", skin=4, hair="black", style="bald", shirt="FB8C00", extras=["beard"]),
    dict(bg="FFF9C4", skin=1, hair="pink", style="bob", shirt="00897B", extras=["goggles"]),
    dict(bg="CFD8DC", skin=2, hair="grey", style="side", shirt="5D4037", extras=["glasses", "moustache"]),
    dict(bg="F8BBD0", skin=3, hair="teal", style="ponytail", shirt="3949AB", extras=["cap"]),
    dict(bg="DCEDC8", skin=4, hair="black", style="afro", shirt="D81B60", extras=["smile"]),
    dict(bg="B2EBF2", robot=True),
    dict(bg="FFE082", cat=True),
]


def draw_person(p, ch):
    skin = SKIN[ch["skin"]]
    hair = HAIR[ch["hair"]]
    shirt = rgb(ch["shirt"])
    style = ch["style"]
    ex = ch["extras"]

    # behind the head
    if style == "long":
        p.rect(26, 34, 74, 86, hair, 18)
    if style == "bob":
        p.rect(25, 30, 75, 70, hair, 20)
    if style == "afro":
        for x, y, r in ((50, 30, 28), (28, 42, 16), (72, 42, 16), (34, 22, 16), (66, 22, 16)):
            p.circle(x, y, r, hair)
    if style == "ponytail":
        p.blob(73, 64, 6, 15, -18, hair)
    if style == "bun":
        p.circle(50, 17, 11, hair)

    # shoulders and neck
    p.rect(14, 80, 86, 120, shirt, 22)
    p.rect(43, 64, 57, 84, shade(skin, 0.9), 5)
    p.poly([(40, 80), (50, 92), (60, 80)], shade(skin, 0.9))
    p.poly([(36, 80), (50, 94), (44, 80)], shade(shirt, 1.25))
    p.poly([(64, 80), (50, 94), (56, 80)], shade(shirt, 1.25))

    # ears and head
    for x in (29, 71):
        p.circle(x, 51, 6, shade(skin, 0.93))
    p.ellipse(50, 48, 21, 24, skin)
    if "earrings" in ex:
        for x in (28.5, 71.5):
            p.circle(x, 59, 2.6, GOLD)

    # hair in front
    if style == "short":
        p.chord(50, 40, 22, 17, 180, 360, hair)
        p.poly([(29, 40), (44, 31), (60, 40), (71, 38), (70, 30), (30, 30)], hair)
    elif style == "curly":
        for i in range(7):
            p.circle(31 + i * 6.3, 30 + (3 if i % 2 else 0), 7, hair)
        p.circle(29, 40, 5.5, hair)
        p.circle(71, 40, 5.5, hair)
    elif style == "long":
        p.chord(50, 40, 22, 18, 180, 360, hair)
        p.poly([(28, 38), (36, 58), (34, 38)], hair)
        p.poly([(72, 38), (64, 58), (66, 38)], hair)
        p.poly([(38, 26), (62, 26), (64, 40), (50, 34), (36, 40)], hair)
    elif style == "bun":
        p.chord(50, 40, 22, 17, 180, 360, hair)
        p.rect(29, 36, 33, 48, hair, 2)
        p.rect(67, 36, 71, 48, hair, 2)
    elif style == "spiky":
        p.chord(50, 40, 22, 14, 180, 360, hair)
        for x in (32, 41, 50, 59, 68):
            p.poly([(x - 7, 34), (x + 1, 16), (x + 7, 34)], hair)
    elif style == "bald":
        p.chord(50, 40, 21.5, 17, 200, 340, shade(skin, 1.12))
    elif style == "bob":
        p.chord(50, 40, 23, 18, 180, 360, hair)
        p.poly([(27, 36), (58, 36), (60, 44), (40, 38), (27, 46)], hair)
    elif style == "side":
        p.chord(50, 40, 22, 17, 180, 360, hair)
        p.poly([(29, 41), (33, 30), (64, 28), (71, 40), (52, 34)], hair)
    elif style == "ponytail":
        p.chord(50, 40, 22, 17, 180, 360, hair)
        p.poly([(30, 40), (40, 30), (70, 34), (71, 42), (56, 35)], hair)
    elif style == "afro":
        p.chord(50, 38, 23, 12, 180, 360, hair)

    # face
    eye = rgb("2E2A2A")
    for x in (42, 58):
        p.ellipse(x, 50, 2.8, 3.4, eye)
        p.circle(x + 1, 48.8, 1.0, WHITE)
    brow = shade(hair, 0.8) if style != "bald" else shade(skin, 0.6)
    p.line([(38, 43.5), (45, 42.5)], brow, 1.8)
    p.line([(55, 42.5), (62, 43.5)], brow, 1.8)
    p.line([(49, 53), (48, 57), (51, 57.5)], shade(skin, 0.78), 1.4)
    for x in (38, 62):
        p.ellipse(x, 58, 4, 2.4, alpha(rgb("F28B82"), 120))
    if "smile" in ex or "freckles" in ex or "earrings" in ex or "headphones" in ex or "goggles" in ex:
        p.chord(50, 60.5, 6.5, 5.5, 0, 180, rgb("8E3B3B"))
        p.chord(50, 60.5, 4.5, 2.2, 0, 180, WHITE)
    else:
        p.arc(50, 59, 6, 4.5, 20, 160, rgb("8E3B3B"), 1.8)
    if "freckles" in ex:
        for x, y in ((37, 55), (40, 57), (36, 58), (63, 55), (60, 57), (64, 58)):
            p.circle(x, y, 0.8, shade(skin, 0.7))
    if "beard" in ex:
        p.chord(50, 56, 21.5, 16, 0, 180, hair)
        p.rect(29, 48, 34, 60, hair, 2)
        p.rect(66, 48, 71, 60, hair, 2)
        p.chord(50, 61, 6, 4, 0, 180, rgb("8E3B3B"))
    if "moustache" in ex:
        p.blob(45.5, 56.5, 5, 2, 10, hair)
        p.blob(54.5, 56.5, 5, 2, -10, hair)
    if "glasses" in ex:
        frame = rgb("37474F")
        for x in (42, 58):
            p.ring(x, 50, 6.2, 1.6, frame)
        p.line([(46.5, 49), (53.5, 49)], frame, 1.4)
    if "goggles" in ex:
        band = rgb("37474F")
        p.rect(28, 30, 72, 35, band, 2)
        for x in (41, 59):
            p.ellipse(x, 32, 8, 5.5, band)
            p.ellipse(x, 32, 6, 3.8, rgb("80DEEA"))
            p.ellipse(x - 2, 31, 2, 1.2, WHITE)
    if "headphones" in ex:
        band = rgb("37474F")
        p.arc(50, 44, 26, 26, 190, 350, band, 4)
        for x in (25, 75):
            p.rect(x - 5, 42, x + 5, 60, band, 4)
            p.rect(x - 3 if x < 50 else x - 2, 45, x + 2 if x < 50 else x + 3, 57, rgb("FF7043"), 2)
    if "cap" in ex:
        cap = rgb("FB8C00")
        p.chord(50, 38, 23, 16, 180, 360, cap)
        p.rect(44, 34, 82, 40, shade(cap, 0.85), 3)
        p.circle(50, 22.5, 2.2, shade(cap, 0.8))


def draw_robot(p):
    body, face = rgb("90A4AE"), rgb("455A64")
    p.rect(16, 80, 84, 120, rgb("607D8B"), 20)
    p.rect(38, 88, 62, 104, rgb("37474F"), 4)
    for i, c in enumerate(("66BB6A", "FFCA28", "EF5350")):
        p.circle(44 + i * 6, 96, 2, rgb(c))
    p.rect(44, 66, 56, 82, rgb("546E7A"), 2)
    p.line([(50, 22), (50, 12)], rgb("546E7A"), 2.4)
    p.circle(50, 10, 4, rgb("FF7043"))
    p.rect(24, 46, 30, 60, rgb("546E7A"), 2)
    p.rect(70, 46, 76, 60, rgb("546E7A"), 2)
    p.rect(28, 22, 72, 72, body, 12)
    p.rect(33, 34, 67, 62, face, 8)
    for x in (42, 58):
        p.rect(x - 5, 40, x + 5, 48, rgb("4DD0E1"), 3)
        p.rect(x - 3, 41.5, x - 1, 43.5, WHITE, 1)
    p.rect(41, 53, 59, 57, rgb("4DD0E1"), 2)
    for x in (32, 68):
        p.circle(x, 27, 1.6, rgb("CFD8DC"))


def draw_cat(p):
    fur, light, dark = rgb("F5A25D"), rgb("FFE0C2"), rgb("C8702F")
    p.rect(16, 82, 84, 120, rgb("5C6BC0"), 22)
    p.poly([(24, 44), (26, 12), (46, 30)], fur)
    p.poly([(76, 44), (74, 12), (54, 30)], fur)
    p.poly([(28, 36), (29, 19), (40, 30)], rgb("F8BBD0"))
    p.poly([(72, 36), (71, 19), (60, 30)], rgb("F8BBD0"))
    p.ellipse(50, 52, 28, 26, fur)
    for x in (38, 50, 62):
        p.rect(x - 2, 27, x + 2, 36, dark, 2)
    p.ellipse(50, 62, 14, 10, light)
    for x in (40, 60):
        p.ellipse(x, 50, 4.2, 5, rgb("7CB342"))
        p.ellipse(x, 50, 1.6, 4.2, rgb("1B1B1B"))
        p.circle(x + 1.4, 48, 1, WHITE)
    p.poly([(46, 58), (54, 58), (50, 62)], rgb("E57373"))
    p.arc(46.5, 62, 3.5, 3, 0, 180, rgb("6D4C41"), 1.3)
    p.arc(53.5, 62, 3.5, 3, 0, 180, rgb("6D4C41"), 1.3)
    for y, t in ((58, -4), (62, 0), (66, 4)):
        p.line([(30, y + t), (16, y + t * 2)], rgb("FFFFFF"), 1.0, caps=False)
        p.line([(70, y + t), (84, y + t * 2)], rgb("FFFFFF"), 1.0, caps=False)


def draw_character(p, ch):
    if ch.get("robot"):
        draw_robot(p)
    elif ch.get("cat"):
        draw_cat(p)
    else:
        draw_person(p, ch)


def make_avatars(out):
    for i, ch in enumerate(CHARACTERS):
        # The avatar: a rounded tile (the registration grid and the header badge).
        p = Pen(256, 256)
        tile = p.layer()
        tile.rect(0, 0, 100, 100, rgb(ch["bg"]), 16)
        p.put(tile)
        face = p.layer()
        draw_character(face, ch)
        p.put(face, mask=tile)
        p.save(out / "Avatars" / f"{i}.png")

        # The header portrait: the same character closer, in a round frame.
        p = Pen(256, 256)
        disc = p.layer()
        disc.circle(50, 50, 50, rgb(ch["bg"]))
        p.put(disc)
        p.circle(50, 50, 47, shade(rgb(ch["bg"]), 1.25))
        face = p.layer()
        face.push(50 - 50 * 1.2, 56 - 50 * 1.2, 1.2)
        draw_character(face, ch)
        p.put(face, mask=disc)
        ring = p.layer()
        ring.ring(50, 50, 47.8, 2.6, shade(rgb(ch["bg"]), 0.8))
        p.put(ring)
        (out / "Persons").mkdir(parents=True, exist_ok=True)
        save_png(cut_circle(p.image()), out / "Persons" / f"{i}.png")


# ---------------------------------------------------------------- item icons
# One picture per icon path of the catalogue: the kind's drawing, its look picked by the icon number
# (body colours, fans, shapes) and the maker's mark and colour on it. The item button's frame shows
# the rarity colour around it.

BODY = [rgb("263238"), rgb("ECEFF1"), rgb("546E7A"), rgb("1A237E"), rgb("B0BEC5"), rgb("212121"),
        rgb("4E342E"), rgb("37474F")]
PCB = [rgb("2E7D4F"), rgb("263238"), rgb("1565C0"), rgb("7B1F1F"), rgb("3E2723"), rgb("CFD8DC"),
       rgb("4A148C"), rgb("00695C")]


def fan(p, cx, cy, r, frame, blade, hub=None, blades=7):
    p.circle(cx, cy, r, frame)
    p.circle(cx, cy, r * 0.86, shade(frame, 0.6))
    for i in range(blades):
        a = i * 360 / blades
        t = math.radians(a)
        p.blob(cx + r * 0.45 * math.cos(t), cy + r * 0.45 * math.sin(t), r * 0.42, r * 0.17, a + 40, blade)
    p.circle(cx, cy, r * 0.26, hub or shade(frame, 0.8))


def icon_case(p, v, m):
    body, acc = BODY[v], maker_colour(m)
    p.rect(26, 90, 34, 96, shade(body, 0.6), 2)
    p.rect(66, 90, 74, 96, shade(body, 0.6), 2)
    p.rimmed(22, 4, 78, 92, body, 7, 2.2)
    glass = rgb("1B2631") if v % 2 == 0 else shade(body, 0.82)
    p.rect(29, 12, 60, 84, glass, 5)
    if v % 2 == 0:  # a glass side with its fans lit
        for y in (30, 62):
            p.circle(44.5, y, 12.5, acc)
            fan(p, 44.5, y, 11, rgb("2C3E50"), rgb("56697A"))
        p.poly([(31, 14), (40, 14), (31, 30)], alpha(WHITE, 60))
    else:  # a closed side with vents
        for y in range(18, 82, 8):
            p.rect(33, y, 56, y + 3.5, shade(body, 0.62), 1.5)
    front = shade(body, 1.15) if body[0] < 120 else shade(body, 0.9)
    p.rect(63, 12, 72, 84, front, 3)
    p.circle(67.5, 20, 3.2, shade(body, 0.5))
    p.circle(67.5, 20, 1.6, acc)
    p.rect(66.3, 30, 68.7, 78, acc, 1.2)


def icon_board(p, v, m):
    pcb, acc = PCB[v], maker_colour(m)
    p.rimmed(8, 8, 92, 92, pcb, 5, 1.6)
    for x, y in ((13, 13), (87, 13), (13, 87), (87, 87), (60, 50)):
        p.circle(x, y, 2.2, GOLD)
    p.rect(12, 16, 22, 52, shade(acc, 0.8), 2)  # heatsink over the power stages
    p.rect(24, 12, 58, 20, shade(acc, 0.8), 2)
    p.rimmed(27, 23, 55, 51, SILVER, 3, 1.4, rgb("78909C"))
    p.rect(33, 29, 49, 45, rgb("ECEFF1"), 2)
    for i in range(4):  # memory slots
        x = 64 + i * 6
        p.rect(x, 14, x + 3.6, 52, acc if i % 2 == 0 else rgb("37474F"), 1.5)
    for y in (60, 74):  # expansion slots
        p.rect(14, y, 54, y + 4.5, rgb("37474F"), 1.5)
    p.rect(14, 84, 40, 87, rgb("455A64"), 1)
    p.rect(60, 62, 84, 84, shade(acc, 0.85), 4)
    draw_mark(p, m, 65, 66, 14, WHITE, shade(acc, 0.85))


def icon_processor(p, v, m):
    acc = maker_colour(m)
    sub = [rgb("2E7D4F"), rgb("1B5E20"), rgb("33691E"), rgb("004D40")][v % 4]
    p.rimmed(10, 10, 90, 90, sub, 7, 1.6)
    for i in range(9):
        t = 20 + i * 7.5
        p.rect(t, 12, t + 3, 16, GOLD, 1)
        p.rect(t, 84, t + 3, 88, GOLD, 1)
    lid = SILVER if v < 4 else rgb("90A4AE")
    if v % 2 == 0:
        p.rimmed(22, 22, 78, 78, lid, 6, 1.6, rgb("78909C"))
    else:
        p.rimmed(18, 26, 82, 74, lid, 5, 1.6, rgb("78909C"))
        p.rimmed(26, 18, 74, 82, lid, 5, 1.6, rgb("78909C"))
        p.rect(19.6, 27.6, 80.4, 72.4, lid, 4)
    draw_mark(p, m, 36, 30, 28, acc, lid)
    p.rect(32, 64, 68, 67, shade(lid, 0.8), 1.5)
    p.poly([(13, 80), (13, 87), (20, 87)], GOLD)


def icon_memory(p, v, m):
    acc = maker_colour(m)
    spread = BODY[v]
    p.rimmed(6, 30, 94, 74, rgb("2E7D4F"), 3, 1.4)
    for i in range(20):
        x = 10 + i * 4.1
        if 46 <= x <= 50:
            continue
        p.rect(x, 64, x + 2.6, 71, GOLD, 0.8)
    p.rect(46.5, 64, 50.5, 76, CLEAR)
    if v % 2 == 0:  # a flat spreader
        p.rimmed(6, 20, 94, 60, spread, 4, 1.6)
    else:  # a spreader with a tall finned top
        p.poly([(6, 24), (20, 14), (34, 24), (48, 14), (62, 24), (76, 14), (94, 24), (94, 34), (6, 34)],
               shade(spread, 0.8))
        p.rimmed(6, 22, 94, 60, spread, 4, 1.6)
    p.rect(10, 40, 90, 45, acc, 1.5)
    draw_mark(p, m, 12, 26, 12, acc, spread)
    p.rect(28, 28, 60, 32, shade(spread, 0.75) if spread[0] > 120 else shade(spread, 1.4), 1)


def icon_card(p, v, m):
    acc = maker_colour(m)
    shroud = BODY[(v * 3) % 8]
    p.rect(2, 16, 9, 84, SILVER, 2)
    p.rect(4, 22, 7, 40, rgb("78909C"), 1)
    p.rect(4, 46, 7, 58, rgb("78909C"), 1)
    p.rect(10, 68, 94, 78, rgb("2E7D4F"), 2)
    p.rect(34, 76, 74, 82, GOLD, 1)
    p.rimmed(9, 18, 95, 72, shroud, 8, 1.8)
    fans = 1 + v % 3
    slots = {1: [52], 2: [32, 72], 3: [24, 52, 80]}[fans]
    r = {1: 20, 2: 17, 3: 12.5}[fans]
    for x in slots:
        fan(p, x, 45, r, shade(shroud, 0.7) if shroud[0] > 120 else shade(shroud, 1.35), rgb("78909C"))
        p.circle(x, 45, r * 0.26, acc)
    p.rect(14, 20.5, 46, 24, acc, 1.5)
    draw_mark(p, m, 80, 60, 10, acc, shroud)


def icon_hdd(p, v, m):
    acc = maker_colour(m)
    body = [SILVER, rgb("B0BEC5"), rgb("90A4AE"), rgb("CFD8DC")][v % 4]
    p.rimmed(14, 6, 86, 94, body, 6, 1.8, rgb("78909C"))
    if v % 2 == 0:  # the lid with its label
        p.rect(20, 12, 80, 88, shade(body, 1.08), 4)
        p.rect(24, 40, 76, 84, acc, 4)
        draw_mark(p, m, 40, 46, 20, WHITE, acc)
        for i, w in enumerate((40, 30, 36)):
            p.rect(30, 70 + i * 4.5, 30 + w, 72 + i * 4.5, alpha(WHITE, 200), 1)
        p.circle(50, 26, 8, shade(body, 0.9))
        p.circle(50, 26, 3, shade(body, 0.7))
    else:  # opened: the platter and the arm
        p.circle(50, 40, 30, rgb("ECEFF1"))
        p.ring(50, 40, 22, 0.8, rgb("B0BEC5"))
        p.ring(50, 40, 14, 0.8, rgb("B0BEC5"))
        p.circle(50, 40, 6, rgb("90A4AE"))
        p.circle(50, 40, 2.5, acc)
        p.line([(74, 84), (70, 62), (56, 42)], rgb("455A64"), 4)
        p.circle(74, 84, 5, rgb("455A64"))
        p.rect(22, 78, 44, 86, acc, 2)
    for x, y in ((19, 11), (81, 11), (19, 89), (81, 89)):
        p.circle(x, y, 1.8, rgb("78909C"))


def icon_ssd(p, v, m):
    acc = maker_colour(m)
    if v < 4:  # the 2.5-inch box
        body = [rgb("263238"), rgb("ECEFF1"), rgb("37474F"), rgb("B0BEC5")][v]
        p.rimmed(12, 18, 88, 82, body, 6, 1.8)
        p.rect(18, 24, 82, 76, acc, 4)
        p.rect(18, 56, 82, 76, shade(acc, 0.8), 4)
        p.rect(18, 56, 82, 60, shade(acc, 0.8))
        draw_mark(p, m, 22, 28, 20, WHITE, acc)
        p.text(64, 38, "SSD", 12, WHITE, "DejaVuSans-Bold")
        for i, w in enumerate((34, 24)):
            p.rect(24, 63 + i * 6, 24 + w, 66 + i * 6, alpha(WHITE, 210), 1)
    else:  # the gum stick
        pcb = [rgb("263238"), rgb("2E7D4F"), rgb("1A237E"), rgb("212121")][v - 4]
        p.rimmed(6, 36, 94, 64, pcb, 3, 1.2)
        for i in range(7):
            x = 8 + i * 2.6
            if i == 3:
                continue
            p.rect(x, 39, x + 1.6, 61, GOLD, 0.6)
        p.rect(86, 47, 94, 53, CLEAR)
        p.chord(94, 50, 5, 5, 90, 270, shade(pcb, 0.6))
        for x in (28, 50):
            p.rect(x, 40, x + 18, 60, rgb("37474F"), 2)
        p.rect(70, 42, 82, 58, rgb("455A64"), 2)
        p.rect(28, 40, 68, 60, acc, 2)
        draw_mark(p, m, 31, 42.5, 15, WHITE, acc)
        p.text(57, 50, "NVMe", 6.5, WHITE, "DejaVuSans-Bold")


def icon_supply(p, v, m):
    acc = maker_colour(m)
    body = [rgb("263238"), rgb("37474F"), rgb("212121"), rgb("ECEFF1"), rgb("546E7A"), rgb("1A237E"),
            rgb("263238"), rgb("424242")][v]
    p.rimmed(8, 14, 92, 86, body, 6, 1.8)
    grille = shade(body, 1.45) if body[0] < 120 else shade(body, 0.78)
    p.circle(40, 50, 30, shade(body, 0.7) if body[0] > 120 else shade(body, 0.8))
    if v % 2 == 0:
        for r in (26, 19, 12):
            p.ring(40, 50, r, 2, grille)
        for a in range(0, 180, 45):
            t = math.radians(a)
            p.line([(40 - 26 * math.cos(t), 50 - 26 * math.sin(t)), (40 + 26 * math.cos(t), 50 + 26 * math.sin(t))],
                   grille, 2, caps=False)
    else:
        fan(p, 40, 50, 26, grille, shade(grille, 0.85))
    p.circle(40, 50, 6, acc)
    p.rect(74, 22, 88, 78, acc, 3)
    draw_mark(p, m, 75, 24, 12, WHITE, acc)
    for y in (46, 56, 66):
        p.rect(77, y, 85, y + 5, shade(acc, 0.7), 1.5)


def icon_cooler(p, v, m):
    acc = maker_colour(m)
    fanc = [rgb("37474F"), acc, rgb("212121"), rgb("ECEFF1")][v % 4]
    if v < 4:  # a tower with its fan in front
        for x in (30, 40, 60, 70):
            p.rect(x - 2.5, 70, x + 2.5, 94, rgb("C8743A"), 2)
        p.rect(22, 86, 78, 94, rgb("90A4AE"), 2)
        p.rimmed(16, 6, 84, 80, SILVER, 3, 1.4, rgb("90A4AE"))
        for y in range(10, 78, 5):
            p.rect(18, y, 82, y + 1.4, rgb("90A4AE"))
        p.rect(22, 14, 78, 72, shade(fanc, 0.85), 6)
        fan(p, 50, 43, 25, fanc, shade(fanc, 1.4) if fanc[0] < 120 else shade(fanc, 0.8),
            hub=shade(fanc, 0.7))
        draw_mark(p, m, 44, 37, 12, WHITE if fanc[0] < 200 else acc, shade(fanc, 0.7))
    else:  # a low round cooler seen from above
        p.rimmed(12, 12, 88, 88, SILVER, 10, 1.6, rgb("90A4AE"))
        for i in range(12):
            t = math.radians(i * 30)
            p.line([(50 + 30 * math.cos(t), 50 + 30 * math.sin(t)), (50 + 40 * math.cos(t), 50 + 40 * math.sin(t))],
                   rgb("90A4AE"), 2)
        fan(p, 50, 50, 30, fanc if fanc != WHITE else rgb("CFD8DC"), shade(fanc, 1.4) if fanc[0] < 120 else
            shade(fanc, 0.8), hub=shade(fanc, 0.7))
        draw_mark(p, m, 43, 43, 14, WHITE if fanc[0] < 200 else acc, shade(fanc, 0.7))
        p.ring(50, 50, 30, 2, acc)


def icon_paste(p, v, m):
    acc = maker_colour(m)
    barrel = [rgb("ECEFF1"), rgb("B0BEC5"), rgb("263238"), rgb("CFD8DC")][v % 4]
    a, b = (22, 80), (74, 28)
    p.line([(8, 94), (24, 78)], rgb("78909C"), 3)  # plunger
    p.line([(6, 84), (20, 98)], rgb("90A4AE"), 5)
    p.line([a, b], shade(barrel, 0.72), 22)
    p.line([a, b], barrel, 18)
    p.line([(30, 72), (62, 40)], acc, 14, caps=False)
    p.push(37, 47, 1)
    draw_mark(p, m, 0, 0, 14, WHITE, acc)
    p.pop()
    p.line([(74, 28), (86, 16)], rgb("546E7A"), 10)
    p.circle(92, 10, 5, rgb("9E9E9E"))
    p.circle(90.5, 8.5, 1.6, rgb("E0E0E0"))


# The software pictures: an emblem drawn in white in a 100-unit box.


def emblem(p, kind, c):
    if kind == "shield":
        p.poly([(50, 8), (86, 20), (82, 58), (50, 92), (18, 58), (14, 20)], c)
        p.line([(34, 50), (46, 62), (68, 36)], rgb("000000", 0), 1, caps=False)
    elif kind == "target":
        p.ring(50, 50, 36, 8, c)
        p.circle(50, 50, 10, c)
        for a, b in (((50, 4), (50, 24)), ((50, 76), (50, 96)), ((4, 50), (24, 50)), ((76, 50), (96, 50))):
            p.line([a, b], c, 7)
    elif kind == "cube":
        p.poly([(50, 8), (88, 28), (50, 48), (12, 28)], c)
        p.poly([(12, 34), (46, 54), (46, 94), (12, 74)], alpha(c, 200))
        p.poly([(88, 34), (54, 54), (54, 94), (88, 74)], alpha(c, 150))
    elif kind == "sword":
        p.line([(22, 78), (80, 20)], c, 10)
        p.poly([(78, 10), (90, 22), (86, 14)], c)
        p.line([(14, 62), (38, 86)], c, 8)
        p.line([(12, 88), (22, 78)], c, 10)
    elif kind == "ring":
        p.ring(50, 50, 34, 14, c)
        p.ring(50, 50, 14, 6, c)
    elif kind == "star":
        pts = []
        for i in range(10):
            r = 44 if i % 2 == 0 else 19
            t = math.radians(-90 + i * 36)
            pts.append((50 + r * math.cos(t), 52 + r * math.sin(t)))
        p.poly(pts, c)
    elif kind == "gear":
        for i in range(8):
            t = math.radians(i * 45)
            p.line([(50 + 30 * math.cos(t), 50 + 30 * math.sin(t)), (50 + 42 * math.cos(t), 50 + 42 * math.sin(t))],
                   c, 14, caps=False)
        p.ring(50, 50, 24, 14, c)
    elif kind == "sparkle":
        p.poly([(44, 6), (54, 38), (86, 48), (54, 58), (44, 92), (34, 58), (4, 48), (34, 38)], c)
        p.poly([(80, 8), (84, 20), (96, 24), (84, 28), (80, 40), (76, 28), (64, 24), (76, 20)], c)
    elif kind == "gauge":
        p.arc(50, 60, 40, 40, 180, 360, c, 12)
        p.line([(50, 60), (74, 32)], c, 8)
        p.circle(50, 60, 9, c)
    elif kind == "mountain":
        p.ring(50, 50, 44, 7, c)
        p.poly([(14, 74), (40, 36), (56, 58), (66, 46), (86, 74)], c)
        p.circle(68, 28, 7, c)
    elif kind == "globe":
        p.ring(50, 50, 40, 7, c)
        p.arc(50, 50, 18, 40, 0, 360, c, 6)
        p.line([(12, 50), (88, 50)], c, 6, caps=False)
        p.arc(50, 10, 44, 22, 30, 150, c, 5)
        p.arc(50, 90, 44, 22, 210, 330, c, 5)
    else:  # "play"
        p.poly([(28, 12), (84, 50), (28, 88)], c)


SOFTWARE = {
    # name: emblem, colour
    "WINDOWS": ("ring", "1E88E5"), "MACOS": ("star", "78909C"), "LINUX": ("gear", "FB8C00"),
    "AVAST": ("shield", "F57C00"), "ESET": ("shield", "00897B"),
    "GTAV": ("target", "43A047"), "GTASA": ("target", "8D6E63"), "COD4": ("target", "5D4037"),
    "CSGO": ("target", "F9A825"), "PUBG": ("target", "FFB300"), "VALORANT": ("target", "E53935"),
    "FORTNITE": ("star", "7E57C2"), "MINECRAFT": ("cube", "689F38"), "DOTA2": ("sword", "C62828"),
    "WOT": ("sword", "6D4C41"), "WITCHER3": ("sword", "455A64"), "PORTAL2": ("ring", "0288D1"),
    "SUPERMARIO64": ("star", "E53935"), "DRIVERPACK": ("gear", "00897B"), "CCLEANER": ("sparkle", "1E88E5"),
    "GEEKBENCH": ("gauge", "3949AB"), "WALL": ("mountain", "00ACC1"), "CHROME": ("globe", "43A047"),
}


def software_look(name):
    if name in SOFTWARE:
        kind, hex_colour = SOFTWARE[name]
        return kind, rgb(hex_colour)
    kinds = ["play", "star", "ring", "gear", "cube"]
    return kinds[stable(name) % len(kinds)], maker_colour(name)


def icon_system(p, v, name):
    kind, c = software_look(name)
    c = [c, shade(c, 0.8), shade(c, 1.2), shade(c, 0.65)][v % 4]
    p.circle(62, 50, 34, rgb("90A4AE"))  # the disc peeking out of its case
    p.circle(62, 50, 32.5, rgb("E3E9ED"))
    p.pie(62, 50, 32.5, 32.5, 300, 350, rgb("F5F8FA"))
    p.pie(62, 50, 32.5, 32.5, 120, 170, rgb("D5DEE4"))
    p.circle(62, 50, 10, rgb("B0BEC5"))
    p.circle(62, 50, 4, WHITE)
    p.rimmed(8, 12, 60, 88, c, 5, 1.8)
    p.rect(8, 12, 15, 88, shade(c, 0.75), 5)
    p.rect(12, 12, 15, 88, shade(c, 0.75))
    p.push(20, 22, 0.36)
    emblem(p, kind, WHITE)
    p.pop()
    p.rect(20, 66, 54, 70, alpha(WHITE, 220), 1.5)
    p.rect(20, 74, 44, 78, alpha(WHITE, 170), 1.5)


def icon_program(p, v, name):
    kind, c = software_look(name)
    band = [shade(c, 0.7), rgb("263238")][v % 2]
    p.poly([(22, 18), (34, 8), (86, 8), (74, 18)], shade(c, 1.3))  # top
    p.poly([(74, 18), (86, 8), (86, 82), (74, 92)], shade(c, 0.7))  # side
    p.rect(14, 18, 74, 92, c, 3)
    p.rect(14, 70, 74, 82, band)
    p.push(22, 24, 0.44)
    emblem(p, kind, WHITE)
    p.pop()
    p.rect(20, 74.5, 48, 77.5, alpha(WHITE, 220), 1.2)


KIND_DRAWINGS = {"CASE": icon_case, "MB": icon_board, "CPU": icon_processor, "RAM": icon_memory,
                 "GPU": icon_card, "HDD": icon_hdd, "SSD": icon_ssd, "PS": icon_supply, "Cooler": icon_cooler,
                 "TG": icon_paste}

# catalogue list -> (icon folder, the field that names the file)
LISTS = {"pcCaseList": ("CASE", "manufacturer"), "motherBoardList": ("MB", "manufacturer"),
         "cpuList": ("CPU", "manufacturer"), "ramList": ("RAM", "manufacturer"),
         "videoCardList": ("GPU", "chipManufacturer"), "hddList": ("HDD", "manufacturer"),
         "ssdList": ("SSD", "manufacturer"), "powerSupplyList": ("PS", "manufacturer"),
         "coolerList": ("Cooler", "manufacturer"), "thermalGreaseList": ("TG", "manufacturer"),
         "osList": ("OS", "osName"), "osPList": ("OS", "programName")}

# The free system and the built-in programs live in the program, not the catalogue.
BUILT_IN = [("OS", 0, "LINUX", "system")] + [("OS", 0, n, "program")
                                            for n in ("DRIVERPACK", "CCLEANER", "GEEKBENCH", "WALL", "CHROME")]


def icon_paths():
    """(folder, icon number, name, drawing) for every icon the catalogue and the program name."""
    catalogue = json.loads((ASSETS / "catalogue.json").read_text(encoding="utf-8"))
    found = {}
    for list_name, (folder, field) in LISTS.items():
        for entry in catalogue[list_name]:
            obj = entry["obj"]
            records = [(folder, field, obj)]
            if obj.get("integratedPS") and obj.get("ps"):
                records.append(("PS", "manufacturer", obj["ps"]))
            for f, fld, o in records:
                what = "system" if list_name == "osList" else "program" if list_name == "osPList" else f
                found[(f, o["iconIndex"], o[fld])] = what
    for folder, index, name, what in BUILT_IN:
        found.setdefault((folder, index, name), what)
    return sorted((f, i, n, w) for (f, i, n), w in found.items())


def make_icons(out):
    folder_root = out / "Inventory" / "HWIcons"
    if folder_root.exists():
        shutil.rmtree(folder_root)  # icons of items no longer in the catalogue go
    for folder, index, name, what in icon_paths():
        p = Pen(256, 256)
        if what == "system":
            icon_system(p, index, name)
        elif what == "program":
            icon_program(p, index, name)
        else:
            KIND_DRAWINGS[folder](p, index, name)
        p.save(folder_root / folder / f"{index}_{name}.png")


# ---------------------------------------------------------------- world map buildings
# One building per maker (300 x 330 on the map), in five shapes, faced in the maker's colour and
# signed with the maker's logo. The map's marker pin stands above the roof.

MAP_MAKERS = ["GIGABATE", "ASROOK", "AVIDIA", "ASOS", "NSI", "COOLERMOSTER", "RMD", "GODRAM", "INTOL", "SGATE",
              "ZALMVN", "DEEPCOL", "SAMSANG", "HVPERX", "AEROCOL", "NZXN", "DW"]
GLASS = rgb("FFECB3")
GLASS_DARK = rgb("90CAF9")


def windows(p, x0, y0, cols, rows, w, h, gap_x, gap_y, fill=GLASS):
    for r in range(rows):
        for c in range(cols):
            x, y = x0 + c * (w + gap_x), y0 + r * (h + gap_y)
            p.rect(x, y, x + w, y + h, fill, 1.2)


def sign(p, name, x0, y0, x1, y1):
    p.rect(x0, y0 + 1, x1, y1 + 1, alpha(rgb("000000"), 50), 3)
    p.rect(x0, y0, x1, y1, WHITE, 3)
    h = (y1 - y0) * 0.7
    draw_wide_logo(p, name, x0 + (y1 - y0) * 0.2, y0 + (y1 - y0 - h) / 2, x1 - x0 - (y1 - y0) * 0.4, h)


def door(p, x0, y0, x1, y1, frame):
    p.rect(x0 - 1.5, y0 - 1.5, x1 + 1.5, y1, frame, 2)
    p.rect(x0, y0, x1, y1, rgb("37474F"), 1.5)
    p.rect((x0 + x1) / 2 - 0.4, y0, (x0 + x1) / 2 + 0.4, y1, rgb("546E7A"))
    p.rect(x0 + 1.5, y0 + 1.5, (x0 + x1) / 2 - 1.5, y0 + 6, alpha(GLASS_DARK, 120), 1)


def building(p, name, style):
    brand = maker_colour(name)
    face = mix(brand, rgb("455A64"), 0.55)
    dark = shade(face, 0.75)
    p.rect(0, 104, 100, 110, rgb("B0BEC5"), 2)  # the pavement
    if style == 0:  # an office block
        p.rect(4, 10, 96, 17, dark, 3)
        p.rect(7, 15, 93, 106, face, 3)
        sign(p, name, 12, 20, 88, 38)
        windows(p, 13, 44, 4, 3, 14, 10, 6.7, 6)
        door(p, 40, 90, 60, 106, brand)
        for x in (13, 73):
            p.rect(x, 92, x + 14, 102, GLASS, 1.2)
    elif style == 1:  # a stepped tower
        p.rect(22, 4, 78, 44, dark, 3)
        windows(p, 27, 9, 3, 2, 12, 10, 5, 5, GLASS_DARK)
        p.rect(4, 40, 96, 106, face, 3)
        sign(p, name, 10, 46, 90, 64)
        windows(p, 11, 70, 5, 1, 12, 9, 4.5, 0)
        door(p, 40, 88, 60, 106, brand)
        for x in (11, 25, 67, 81):
            p.rect(x, 90, x + 9, 101, GLASS, 1.2)
    elif style == 2:  # a factory with a saw roof and a chimney
        p.rect(76, 4, 88, 40, dark, 2)
        for y in (10, 20):
            p.rect(76, y, 88, y + 4, brand)
        teeth = [(4, 40)]
        for i in range(4):
            x = 4 + i * 18
            teeth += [(x, 24), (x + 18, 40)]
        teeth += [(96, 40), (96, 44), (4, 44)]
        p.poly(teeth, dark)
        for i in range(4):
            x = 4 + i * 18
            p.poly([(x + 1.5, 27), (x + 1.5, 40), (x + 15, 40)], GLASS_DARK)
        p.rect(4, 40, 96, 106, face, 3)
        sign(p, name, 10, 48, 90, 66)
        door(p, 36, 80, 64, 106, brand)
        for x in (10, 72):
            p.rect(x, 76, x + 18, 92, GLASS, 1.2)
    elif style == 3:  # a glass tower
        p.line([(50, 2), (50, 10)], rgb("546E7A"), 1.6)
        p.circle(50, 2.5, 1.8, brand)
        p.rect(14, 8, 86, 106, face, 4)
        for x in range(20, 82, 10):
            p.rect(x, 14, x + 6, 80, alpha(GLASS_DARK, 220), 1.5)
        p.rect(14, 44, 86, 46, brand)
        sign(p, name, 8, 52, 92, 70)
        door(p, 40, 88, 60, 106, brand)
        for x in (20, 68):
            p.rect(x, 88, x + 12, 100, GLASS, 1.2)
    else:  # a shop with an awning
        p.rect(4, 24, 96, 31, dark, 3)
        p.rect(6, 29, 94, 106, face, 3)
        windows(p, 12, 36, 4, 1, 15, 10, 5.7, 0)
        sign(p, name, 10, 50, 90, 68)
        for i in range(8):
            x = 4 + i * 11.5
            p.rect(x, 71, x + 11.5, 79, brand if i % 2 == 0 else WHITE)
        p.rect(4, 79, 96, 81, shade(brand, 0.8))
        p.rect(12, 84, 38, 104, GLASS_DARK, 1.5)
        p.rect(62, 84, 88, 104, GLASS_DARK, 1.5)
        door(p, 42, 84, 58, 106, brand)


def make_buildings(out):
    for i, name in enumerate(MAP_MAKERS):
        p = Pen(600, 660)
        building(p, name, i % 5)
        p.save(out / "WorldMap" / f"{name}.png")


# ---------------------------------------------------------------- main


def contact_sheet(files, target, cell=128, cols=12):
    rows = (len(files) + cols - 1) // cols
    sheet = Image.new("RGBA", (cols * cell, rows * cell), rgb("E8ECEF"))
    for i, f in enumerate(files):
        img = Image.open(f).convert("RGBA")
        img.thumbnail((cell - 8, cell - 8), Image.Resampling.LANCZOS)
        x, y = (i % cols) * cell + (cell - img.width) // 2, (i // cols) * cell + (cell - img.height) // 2
        sheet.alpha_composite(img, (x, y))
    sheet.save(target)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--sheet", help="also write a contact sheet of every picture to this file")
    ap.add_argument("--only", help="only these groups (comma-separated): avatars,logos,icons,map")
    args = ap.parse_args()
    groups = {"avatars": make_avatars, "logos": make_logos, "icons": make_icons, "map": make_buildings}
    chosen = args.only.split(",") if args.only else list(groups)
    for g in chosen:
        groups[g](SPRITES)
    if args.sheet:
        contact_sheet(sorted(SPRITES.rglob("*.png")), args.sheet)


if __name__ == "__main__":
    main()
