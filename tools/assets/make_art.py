#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Writes the SVG art sources of Orbveil under assets/art/ (committed; a designer
# can open and edit them). Sizes come from assets/manifest.json. Run:
#   python3 tools/assets/make_art.py <repo-root>
import json
import math
import os
import random
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else "."
MAN = json.load(open(os.path.join(ROOT, "assets/manifest.json")))
SIZES = {a["name"]: a["size"] for a in MAN["assets"] if a["kind"] in ("frame", "file") and a.get("source") == "svg"}
FONT = 'font-family="DejaVu Sans" font-weight="bold"'
OUT = {}


def svg(name, body, defs=""):
    w, h = SIZES[name]
    OUT[name] = (
        f'<?xml version="1.0" encoding="UTF-8"?>\n'
        f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
        f'width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
        f'<defs>{defs}</defs>\n{body}\n</svg>\n')


def text(x, y, s, size, fill="#ffffff", stroke="#5a2a00", sw=None, anchor="middle", extra=""):
    """Outlined text: a stroked copy under a filled copy so it reads on any ground."""
    sw = sw if sw is not None else max(2, size * 0.16)
    s = s.replace("&", "&amp;").replace("<", "&lt;")
    lines = s.split("\n")
    out = []
    for i, ln in enumerate(lines):
        # The baseline is placed by hand, 0.35 em under the wanted centre line (the middle of the font's em box),
        # because the SVG renderer ignores dominant-baseline and would centre nothing: labels sat a third of
        # their height too high on every button and ribbon.
        yy = y + (i - (len(lines) - 1) / 2) * size * 1.15 + size * 0.35
        common = f'x="{x}" y="{yy:.1f}" font-size="{size}" text-anchor="{anchor}" {FONT} {extra}'
        out.append(f'<text {common} fill="none" stroke="{stroke}" stroke-width="{sw:.1f}" stroke-linejoin="round">{ln}</text>')
        out.append(f'<text {common} fill="{fill}">{ln}</text>')
    return "\n".join(out)


def grad(gid, stops, x1=0, y1=0, x2=0, y2=1):
    st = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{st}</linearGradient>'


def rgrad(gid, stops, cx=0.35, cy=0.3, r=0.75):
    st = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}">{st}</radialGradient>'


def star_path(cx, cy, ro, ri, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = ro if i % 2 == 0 else ri
        a = math.radians(rot + i * 180 / n)
        pts.append(f"{cx + r * math.cos(a):.2f},{cy + r * math.sin(a):.2f}")
    return "M" + " L".join(pts) + " Z"


# ---------------------------------------------------------------- bubbles
# Seven colours, each with its own symbol so colour-blind players can tell them apart.
COLOURS = {
    1: ("#ff8a8a", "#e8202a", "#7a0010", "heart"),
    2: ("#ffc27a", "#ff7a00", "#8a3300", "square"),
    3: ("#fff59a", "#f5c800", "#8a6a00", "star"),
    4: ("#a8f5a0", "#2fbf2f", "#0d5a14", "triangle"),
    5: ("#a8f4ff", "#14b8d8", "#005468", "cross"),
    6: ("#9ab8ff", "#2a52e0", "#0a1a72", "drop"),
    7: ("#e3a8ff", "#9a2ad8", "#45056a", "diamond"),
}


def symbol(kind, c):
    s = 'fill="#ffffff" fill-opacity="0.92" stroke="%s" stroke-width="2" stroke-linejoin="round"' % c
    if kind == "heart":
        return f'<path d="M30.5,42 C18,33 19,22 25,21.5 C28,21.3 30,23.5 30.5,25.5 C31,23.5 33,21.3 36,21.5 C42,22 43,33 30.5,42 Z" {s}/>'
    if kind == "square":
        return f'<rect x="21.5" y="21.5" width="18" height="18" rx="3" {s}/>'
    if kind == "star":
        return f'<path d="{star_path(30.5, 31.5, 12, 5.2)}" {s}/>'
    if kind == "triangle":
        return f'<path d="M30.5,19.5 L42,40 L19,40 Z" {s}/>'
    if kind == "cross":
        return f'<path d="M26.5,19.5 h8 v7 h7 v8 h-7 v7 h-8 v-7 h-7 v-8 h7 Z" {s}/>'
    if kind == "drop":
        return f'<path d="M30.5,18.5 C36,26 40,30 40,34.5 C40,40 35.5,43 30.5,43 C25.5,43 21,40 21,34.5 C21,30 25,26 30.5,18.5 Z" {s}/>'
    if kind == "diamond":
        return f'<path d="M30.5,18 L42,30.5 L30.5,43 L19,30.5 Z" {s}/>'
    return ""


def gloss(gid):
    """Shared glossy highlight of every bubble."""
    return (f'<ellipse cx="23" cy="17" rx="12" ry="7.5" transform="rotate(-30 23 17)" fill="url(#{gid}h)"/>'
            f'<circle cx="42" cy="44" r="3" fill="#ffffff" fill-opacity="0.35"/>')


def hl_def(gid):
    return grad(gid + "h", [(0, "#ffffff"), (1, "#ffffff00")], 0, 0, 0, 1).replace(
        '<stop offset="0" stop-color="#ffffff"/>', '<stop offset="0" stop-color="#ffffff" stop-opacity="0.95"/>').replace(
        '<stop offset="1" stop-color="#ffffff00"/>', '<stop offset="1" stop-color="#ffffff" stop-opacity="0.1"/>')


def ball(name, light, mid, dark, inner="", rim=None):
    gid = "g"
    defs = rgrad(gid, [(0, light), (0.55, mid), (1, dark)]) + hl_def(gid)
    rim = rim or dark
    body = (f'<circle cx="30.5" cy="30.5" r="29" fill="url(#{gid})" stroke="{rim}" stroke-width="2"/>'
            f'{inner}{gloss(gid)}')
    svg(name, body, defs)


for k, (l, m, d, sym) in COLOURS.items():
    ball(f"bb_{k}.png", l, m, d, symbol(sym, d))

# kind 0: an empty, pale placeholder ring (the level editor fills empty cells with it)
svg("bb_0.png", '<circle cx="30.5" cy="30.5" r="28" fill="#ffffff" fill-opacity="0.18" stroke="#ffffff" '
    'stroke-opacity="0.7" stroke-width="2" stroke-dasharray="6 4"/>')

# transparent: clear glass, mostly see-through with a bright rim
svg("bb_transparent.png",
    '<circle cx="30.5" cy="30.5" r="28.5" fill="url(#t)" stroke="#e8fbff" stroke-width="2.5"/>'
    '<circle cx="30.5" cy="30.5" r="24" fill="none" stroke="#ffffff" stroke-opacity="0.35" stroke-width="1.5"/>'
    '<ellipse cx="22" cy="17" rx="11" ry="6" transform="rotate(-30 22 17)" fill="#ffffff" fill-opacity="0.8"/>'
    '<path d="M40,46 q6,-4 7,-11" stroke="#ffffff" stroke-width="2.5" fill="none" stroke-linecap="round" stroke-opacity="0.7"/>',
    rgrad("t", [(0, "#ffffff30"), (0.8, "#bfefff40"), (1, "#bfefffa0")], 0.5, 0.5, 0.5))


def rock(name, light, mid, dark, cracks=0, seed=1):
    rnd = random.Random(seed)
    pts = []
    for i in range(11):
        a = 2 * math.pi * i / 11
        r = 27.5 + rnd.uniform(-1.8, 1.2)
        pts.append(f"{30.5 + r * math.cos(a):.1f},{30.5 + r * math.sin(a):.1f}")
    shape = "M" + " L".join(pts) + " Z"
    spots = "".join(
        f'<circle cx="{rnd.uniform(14, 47):.1f}" cy="{rnd.uniform(14, 47):.1f}" r="{rnd.uniform(1.5, 3.2):.1f}" fill="{dark}" fill-opacity="0.35"/>'
        for _ in range(6))
    crack_paths = [
        "M30,4 L27,16 L33,24 L29,33",
        "M55,26 L44,29 L38,37 L41,47",
        "M8,38 L19,36 L25,43 L22,55",
        "M29,33 L20,27 L11,24",
        "M38,37 L32,44 L34,57",
    ]
    cr = "".join(f'<path d="{p}" fill="none" stroke="#3a2400" stroke-width="{2.6 if i < 3 else 2}" stroke-linejoin="round" stroke-linecap="round"/>'
                 for i, p in enumerate(crack_paths[:cracks]))
    body = (f'<path d="{shape}" fill="url(#r)" stroke="{dark}" stroke-width="2.2" stroke-linejoin="round"/>'
            f'{spots}<path d="M12,22 Q20,8 36,8" stroke="#ffffff" stroke-opacity="0.55" stroke-width="3" fill="none" stroke-linecap="round"/>{cr}')
    svg(name, body, rgrad("r", [(0, light), (0.6, mid), (1, dark)]))


rock("bb_rubber.png", "#d8d8d8", "#8c8c8c", "#3c3c3c", 0, 3)
rock("bb_stone_1.png", "#fff3a0", "#e0b020", "#6a4a00", 0, 5)
rock("bb_stone_2.png", "#fff3a0", "#e0b020", "#6a4a00", 2, 5)
rock("bb_stone_3.png", "#fff3a0", "#d8a018", "#6a4a00", 5, 5)

BOLT = "M34,8 L18,34 L29,34 L24,54 L43,25 L32,25 L38,8 Z"
ball("bb_lighting.png", "#c8b8ff", "#5a3ae0", "#1a0a6a",
     f'<path d="{BOLT}" fill="#fff23a" stroke="#7a4a00" stroke-width="2" stroke-linejoin="round"/>')
LEAF = ('<path d="M17,45 C14,27 27,14 46,14 C47,32 36,46 17,45 Z" fill="#e8ffb0" stroke="#1e5a0a" stroke-width="2" stroke-linejoin="round"/>'
        '<path d="M19,43 C26,34 33,27 42,19" stroke="#1e5a0a" stroke-width="2" fill="none" stroke-linecap="round"/>')
ball("bb_leaf.png", "#d8ffb0", "#6ac830", "#1e5a0a", LEAF)
# super: a pale silver pearl with a dark eight-pointed burst. Every colour bubble carries a white symbol on its
# colour, so a dark mark on a pale ball is told from all of them by its lightness alone, and from the yellow
# bubble's five-pointed star by its shape.
ball("bb_super.png", "#ffffff", "#e2e5f2", "#7a809e",
     f'<path d="{star_path(30.5, 31, 20, 9, 8, -90)}" fill="#232a6e" stroke="#ffffff" stroke-width="1.5" stroke-linejoin="round"/>'
     '<circle cx="30.5" cy="31" r="5.5" fill="#ffd23a" stroke="#232a6e" stroke-width="1.5"/>', rim="#3a4060")
ball("bb_bomb.png", "#8a8a9a", "#30303a", "#050508",
     '<rect x="34" y="4" width="11" height="9" rx="2" transform="rotate(35 39 8)" fill="#b0b0b8" stroke="#202020" stroke-width="1.5"/>'
     '<path d="M44,6 q5,-6 10,-2" stroke="#8a5a20" stroke-width="2.5" fill="none"/>'
     f'<path d="{star_path(55, 4, 6, 2.4, 6)}" fill="#ffe040" stroke="#ff6000" stroke-width="1"/>'
     '<circle cx="30.5" cy="34" r="7" fill="none" stroke="#ff4a3a" stroke-width="3"/>'
     '<path d="M30.5,24 v4 M30.5,40 v4 M20.5,34 h4 M36.5,34 h4" stroke="#ff4a3a" stroke-width="3"/>')
FLAME = ('<path d="M30.5,52 C18,52 15,40 21,30 C23,36 26,37 27,35 C24,26 29,16 36,11 C35,20 45,26 43,39 C42,47 37,52 30.5,52 Z" '
         'fill="#ffdd33" stroke="#b02000" stroke-width="2" stroke-linejoin="round"/>'
         '<path d="M30.5,50 C25,50 23,44 26,39 C28,42 30,42 31,40 C30,35 33,31 36,29 C36,35 40,39 38,44 C37,48 34,50 30.5,50 Z" fill="#ff7a10"/>')
ball("bb_fire.png", "#ffb09a", "#f0401a", "#6a0a00", FLAME)
# colourful: a rainbow wheel
seg = []
rc = ["#ff3030", "#ff9a00", "#ffe000", "#30d030", "#20c8f0", "#3050ff", "#b040f0"]
for i, c in enumerate(rc):
    a0, a1 = 2 * math.pi * i / 7 - math.pi / 2, 2 * math.pi * (i + 1) / 7 - math.pi / 2
    seg.append(f'<path d="M30.5,30.5 L{30.5 + 29 * math.cos(a0):.2f},{30.5 + 29 * math.sin(a0):.2f} A29,29 0 0 1 '
               f'{30.5 + 29 * math.cos(a1):.2f},{30.5 + 29 * math.sin(a1):.2f} Z" fill="{c}"/>')
svg("bb_colorful.png", "".join(seg) +
    '<circle cx="30.5" cy="30.5" r="29" fill="url(#s)" stroke="#ffffff" stroke-width="2"/>'
    # a white ring between the wheel and its middle: no colour bubble has a ring, in colour or in grey
    '<circle cx="30.5" cy="30.5" r="17" fill="none" stroke="#202030" stroke-width="6"/>'
    '<circle cx="30.5" cy="30.5" r="17" fill="none" stroke="#ffffff" stroke-width="3.5"/>'
    '<circle cx="30.5" cy="30.5" r="8" fill="#ffffff" stroke="#7a3ad0" stroke-width="2"/>' + gloss("g"),
    rgrad("s", [(0, "#ffffff90"), (0.6, "#ffffff00"), (1, "#00000040")]) + hl_def("g"))

CHERRY = ('<path d="M24,36 C26,24 31,16 40,12 M37,36 C37,26 38,19 40,12" stroke="#3a7a10" stroke-width="2.6" fill="none" stroke-linecap="round"/>'
          '<path d="M40,12 C45,9 50,11 52,15 C47,17 43,16 40,12 Z" fill="#5ac020" stroke="#2a5a08" stroke-width="1.2"/>'
          '<circle cx="22" cy="41" r="9.5" fill="url(#c)" stroke="#6a0010" stroke-width="2"/>'
          '<circle cx="38" cy="41" r="9.5" fill="url(#c)" stroke="#6a0010" stroke-width="2"/>'
          '<ellipse cx="19" cy="37.5" rx="3" ry="2" fill="#ffffff" fill-opacity="0.85"/>'
          '<ellipse cx="35" cy="37.5" rx="3" ry="2" fill="#ffffff" fill-opacity="0.85"/>')
CHERRY_DEF = rgrad("c", [(0, "#ff8a9a"), (0.6, "#e0102a"), (1, "#8a0018")])
# The candy on a bubble: a cherry filling the lower right, large enough to read on a phone, while the bubble's
# colour symbol in the middle stays readable (colour is never told by hue alone).
svg("bb_candy.png", '<circle cx="30.5" cy="30.5" r="28" fill="#ffffff" fill-opacity="0.12" stroke="#ffe0ea" stroke-width="1.5" stroke-opacity="0.8"/>'
    + f'<g transform="translate(22,21) scale(0.75)">{CHERRY}</g>', CHERRY_DEF)
svg("candy.png", f'<g transform="scale({50/61:.4f})">{CHERRY}</g>', CHERRY_DEF)

SKULL = ('<path d="M20,4 C9,4 3,11 3,19 C3,25 6,28 9,30 L9,36 L31,36 L31,30 C34,28 37,25 37,19 C37,11 31,4 20,4 Z" '
         'fill="#f4f0e8" stroke="#2a1a30" stroke-width="2.4" stroke-linejoin="round"/>'
         '<circle cx="13" cy="20" r="5" fill="#3a1050"/><circle cx="27" cy="20" r="5" fill="#3a1050"/>'
         '<path d="M20,25 L17.5,30 L22.5,30 Z" fill="#3a1050"/>'
         '<path d="M14,32 v4 M20,32 v4 M26,32 v4" stroke="#2a1a30" stroke-width="2"/>')
svg("poison.png", '<circle cx="20" cy="20" r="19" fill="#7a1a9a" fill-opacity="0.55"/>' + SKULL)

SHIELD = "M30,4 C38,8 46,9 54,9 C54,32 46,48 30,57 C14,48 6,32 6,9 C14,9 22,8 30,4 Z"
svg("shield.png", f'<path d="{SHIELD}" fill="url(#sh)" fill-opacity="0.85" stroke="#0a3a8a" stroke-width="3" stroke-linejoin="round"/>'
    '<path d="M30,12 L30,50 M14,22 L46,22" stroke="#ffffff" stroke-width="4" stroke-opacity="0.85"/>',
    grad("sh", [(0, "#9ad8ff"), (1, "#1a6ae0")]))
svg("aimat_ico.png", '<circle cx="30.5" cy="30.5" r="22" fill="none" stroke="#ff2a4a" stroke-width="4"/>'
    '<circle cx="30.5" cy="30.5" r="22" fill="none" stroke="#ffffff" stroke-width="1.2"/>'
    '<path d="M30.5,1 L38,13 L23,13 Z" fill="#ff2a4a" stroke="#ffffff" stroke-width="1.5"/>'
    '<path d="M30.5,14 v33 M14,30.5 h33" stroke="#ff2a4a" stroke-width="3"/><circle cx="30.5" cy="30.5" r="4" fill="#ffffff" stroke="#ff2a4a" stroke-width="2"/>')


def mini_ball(cx, cy, r, c):
    return (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{c}" stroke="#00000066" stroke-width="1.5"/>'
            f'<ellipse cx="{cx - r * 0.35}" cy="{cy - r * 0.4}" rx="{r * 0.4}" ry="{r * 0.25}" fill="#ffffff" fill-opacity="0.8"/>')


svg("addbubble_ico.png", mini_ball(20, 40, 14, "#e8202a") + mini_ball(44, 42, 14, "#2a52e0") + mini_ball(32, 22, 14, "#2fbf2f")
    + text(46, 16, "+8", 20, "#fff23a", "#7a2a00", 4))


def coin(cx, cy, r):
    return (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#coin)" stroke="#8a5000" stroke-width="2"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r * 0.7}" fill="none" stroke="#fff2a0" stroke-width="1.5"/>'
            f'<text x="{cx}" y="{cy}" font-size="{r * 1.1:.1f}" text-anchor="middle" dominant-baseline="central" {FONT} fill="#b06a00">$</text>')


COIN_DEF = rgrad("coin", [(0, "#fff8b0"), (0.6, "#ffc820"), (1, "#d08000")])
svg("gold_ico.png", coin(24, 40, 18) + coin(40, 28, 20), COIN_DEF)

# ---------------------------------------------------------------- play screen parts
svg("bar.png", '<rect x="0" y="0" width="720" height="16" fill="url(#b)"/><rect x="0" y="12" width="720" height="4" fill="#3a1a5a"/>',
    grad("b", [(0, "#d8b0ff"), (1, "#7a3ac0")]))
svg("title_bg.png", '<rect x="0" y="0" width="720" height="80" fill="url(#t)"/>'
    '<rect x="0" y="72" width="720" height="8" fill="#2a0a4a"/><rect x="0" y="0" width="720" height="4" fill="#ffffff" fill-opacity="0.4"/>'
    '<rect x="8" y="12" width="74" height="56" rx="14" fill="#2a0a4a" fill-opacity="0.45"/>'
    '<rect x="440" y="12" width="200" height="56" rx="14" fill="#2a0a4a" fill-opacity="0.45"/>',
    grad("t", [(0, "#b070f0"), (1, "#5a1aa0")]))
svg("star_bottom.png", '<rect x="1" y="1" width="178" height="26" rx="13" fill="#2a0a3a" stroke="#140020" stroke-width="2"/>')
svg("star_value.png", '<rect x="0" y="0" width="176" height="22" rx="11" fill="url(#v)"/><rect x="8" y="3" width="160" height="6" rx="3" fill="#ffffff" fill-opacity="0.5"/>',
    grad("v", [(0, "#fff27a"), (1, "#ff9a00")]))
marks = "".join(f'<path d="{star_path(2 + 180 * p, 17, 13, 5.5)}" fill="#ffe040" stroke="#7a3a00" stroke-width="2" stroke-linejoin="round"/>'
                for p in (0.08, 0.5, 0.75))  # a win earns one star, 50 % two, 75 % three
svg("star_frame.png", '<rect x="2" y="4" width="180" height="26" rx="13" fill="none" stroke="#ffffff" stroke-width="3"/>' + marks)
svg("pause.png", '<circle cx="34" cy="34" r="31" fill="url(#p)" stroke="#2a0a4a" stroke-width="3"/>'
    '<rect x="22" y="20" width="9" height="28" rx="3" fill="#ffffff"/><rect x="37" y="20" width="9" height="28" rx="3" fill="#ffffff"/>',
    rgrad("p", [(0, "#ffd080"), (1, "#ff6a00")]))
burst = star_path(100, 100, 98, 55, 12, -90)
svg("bomb_effect_1.png", f'<path d="{burst}" fill="url(#e)"/><circle cx="100" cy="100" r="45" fill="#ffffff" fill-opacity="0.9"/>',
    rgrad("e", [(0, "#ffffff"), (0.4, "#fff060"), (0.75, "#ff7a00"), (1, "#ff2a0000")], 0.5, 0.5, 0.5))
svg("fire_effect_4.png", '<path d="M20,100 C4,100 0,80 6,62 C10,70 12,70 13,66 C10,45 16,24 22,0 C26,24 38,42 36,70 C38,68 40,66 40,62 C42,82 36,100 20,100 Z" fill="url(#f)"/>'
    '<path d="M20,98 C11,98 9,86 13,76 C16,80 18,80 19,76 C18,64 21,54 24,46 C27,58 32,66 30,82 C29,92 25,98 20,98 Z" fill="#fff6a0"/>',
    grad("f", [(0, "#ffd000"), (0.6, "#ff5a00"), (1, "#c01000")], 0, 0, 0, 1))
rnd = random.Random(11)
pts = " ".join(f"{x},{36 + rnd.uniform(-24, 24):.1f}" for x in range(0, 721, 24))
svg("lighting_0.png", f'<rect x="0" y="20" width="720" height="32" fill="url(#l)"/>'
    f'<polyline points="{pts}" fill="none" stroke="#a0c8ff" stroke-width="10" stroke-linejoin="round" stroke-opacity="0.6"/>'
    f'<polyline points="{pts}" fill="none" stroke="#ffffff" stroke-width="4" stroke-linejoin="round"/>',
    grad("l", [(0, "#6aa0ff00"), (0.5, "#c8e0ff"), (1, "#6aa0ff00")]))
# the combo count follows at the picture's bottom right, so the word sits low to share its baseline
svg("combo.png", text(100, 44, "COMBO", 46, "url(#c)", "#6a0030", 8), grad("c", [(0, "#fff27a"), (1, "#ff4a8a")]))
svg("basket_bg.png", '<rect x="4" y="8" width="92" height="88" rx="22" fill="url(#k)" stroke="#5a2a00" stroke-width="3"/>'
    '<rect x="12" y="14" width="76" height="16" rx="8" fill="#ffffff" fill-opacity="0.45"/>',
    grad("k", [(0, "#ffe8a0"), (1, "#e09a30")]))
svg("number.png", '<ellipse cx="28" cy="25" rx="26" ry="23" fill="#e8202a" stroke="#ffffff" stroke-width="3"/>')
svg("add.png", '<circle cx="25" cy="25" r="23" fill="url(#a)" stroke="#0a4a0a" stroke-width="2.5"/>'
    '<path d="M25,12 v26 M12,25 h26" stroke="#ffffff" stroke-width="7" stroke-linecap="round"/>',
    rgrad("a", [(0, "#b0ff90"), (1, "#20a020")]))

# cannon: barrel (pivot 30 % up from its bottom), base and the waiting bubble's stand
svg("cannon.png", '<path d="M28,0 L68,0 L76,120 L20,120 Z" fill="url(#c)" stroke="#1a1a4a" stroke-width="3" stroke-linejoin="round"/>'
    '<rect x="24" y="0" width="48" height="16" rx="5" fill="#ffd040" stroke="#7a4a00" stroke-width="3"/>'
    '<rect x="36" y="20" width="8" height="90" rx="4" fill="#ffffff" fill-opacity="0.4"/>'
    '<circle cx="48" cy="119" r="46" fill="url(#h)" stroke="#1a1a4a" stroke-width="3"/>'
    '<circle cx="48" cy="119" r="36" fill="#1a1a4a" fill-opacity="0.35"/>',
    grad("c", [(0, "#7aa0ff"), (1, "#2a3a9a")], 0, 0, 1, 0) + rgrad("h", [(0, "#b0c8ff"), (1, "#2a3a9a")]))
svg("battery.png", '<path d="M10,90 C10,40 50,14 110,14 C170,14 210,40 210,90 Z" fill="url(#b)" stroke="#2a0a4a" stroke-width="3"/>'
    '<path d="M40,86 C42,52 70,32 110,32 C150,32 178,52 180,86" fill="none" stroke="#ffd040" stroke-width="5"/>'
    '<path d="M30,44 C50,24 80,18 110,18" fill="none" stroke="#ffffff" stroke-opacity="0.5" stroke-width="5" stroke-linecap="round"/>',
    grad("b", [(0, "#c080ff"), (1, "#4a1a8a")]))
svg("waiter.png", '<path d="M4,2 C4,28 18,36 28,38 M106,2 C106,28 92,36 82,38" fill="none" stroke="#4a1a8a" stroke-width="7" stroke-linecap="round"/>'
    '<path d="M4,2 C4,28 18,36 28,38 M106,2 C106,28 92,36 82,38" fill="none" stroke="#c080ff" stroke-width="3" stroke-linecap="round"/>'
    '<rect x="14" y="36" width="82" height="32" rx="14" fill="url(#w)" stroke="#2a0a4a" stroke-width="3"/>',
    grad("w", [(0, "#c080ff"), (1, "#4a1a8a")]))

# ---------------------------------------------------------------- UI (second sheet)
CAPTIONS = {"Win.png": "YOU WIN!", "Fail.png": "FAILED", "Shop.png": "SHOP", "Tip.png": "TIP", "Help2.png": "HELP",
            "Confirm.png": "CONFIRM", "Reward.png": "REWARD", "pause2.png": "PAUSE"}
for n, t in CAPTIONS.items():
    w, h = SIZES[n]
    size = 44 if len(t) <= 6 else 40
    svg(n, text(w / 2, h / 2, t, size, "url(#c)", "#5a0a00", 8), grad("c", [(0, "#ffffff"), (0.5, "#fff6b0"), (1, "#ffc030")]))

svg("red_title.png", '<path d="M0,40 L50,30 L50,96 L0,106 L22,72 Z" fill="#a0101a" stroke="#4a0008" stroke-width="3" stroke-linejoin="round"/>'
    '<path d="M440,40 L390,30 L390,96 L440,106 L418,72 Z" fill="#a0101a" stroke="#4a0008" stroke-width="3" stroke-linejoin="round"/>'
    '<rect x="34" y="8" width="372" height="84" rx="18" fill="url(#r)" stroke="#4a0008" stroke-width="4"/>'
    '<rect x="50" y="14" width="340" height="18" rx="9" fill="#ffffff" fill-opacity="0.35"/>',
    grad("r", [(0, "#ff6a5a"), (1, "#c0101a")]))


def panel(name, w, h, caps_x, caps_y, fill="#fff3dc", border="#8a4a10", rx=40):
    # Corners, edges and a flat middle, so that nine-slice stretching keeps the look.
    svg(name, f'<rect x="3" y="3" width="{w - 6}" height="{h - 6}" rx="{rx}" fill="url(#o)" stroke="{border}" stroke-width="6"/>'
        f'<rect x="18" y="18" width="{w - 36}" height="{h - 36}" rx="{rx - 14}" fill="{fill}" stroke="#e0a860" stroke-width="3"/>',
        grad("o", [(0, "#ffcf70"), (1, "#f09a30")]))


panel("popup_bg1.png", 348, 304, 150, 150)
panel("help.png", 658, 315, 300, 150)
svg("win_bg.png", '<rect x="3" y="3" width="594" height="494" rx="44" fill="url(#o)" stroke="#8a4a10" stroke-width="6"/>'
    '<rect x="20" y="20" width="560" height="460" rx="30" fill="#fff3dc" stroke="#e0a860" stroke-width="3"/>'
    '<rect x="23" y="62" width="554" height="270" rx="20" fill="#ffe2b0"/>',
    grad("o", [(0, "#ffcf70"), (1, "#f09a30")]))
rays = "".join(
    f'<path d="M320,320 L{320 + 320 * math.cos(math.radians(a - 6)):.1f},{320 + 320 * math.sin(math.radians(a - 6)):.1f} '
    f'L{320 + 320 * math.cos(math.radians(a + 6)):.1f},{320 + 320 * math.sin(math.radians(a + 6)):.1f} Z" fill="url(#w)"/>'
    for a in range(0, 360, 30))
svg("winLight.png", rays, rgrad("w", [(0, "#fffbe0"), (0.5, "#fff0a0b0"), (1, "#ffe06000")], 0.5, 0.5, 0.5).replace(
    'gradientUnits', 'gradientUnits').replace('<radialGradient id="w"', '<radialGradient id="w" gradientUnits="userSpaceOnUse" fx="320" fy="320"').replace(
    'cx="0.5" cy="0.5" r="0.5"', 'cx="320" cy="320" r="320"'))
svg("star.png", f'<path d="{star_path(55, 58, 52, 23)}" fill="url(#s)" stroke="#8a4a00" stroke-width="4" stroke-linejoin="round"/>'
    f'<path d="{star_path(55, 58, 34, 15)}" fill="#ffffff" fill-opacity="0.3"/>',
    rgrad("s", [(0, "#fffbc0"), (0.6, "#ffd020"), (1, "#ff9000")]))
svg("close.png", '<circle cx="36" cy="36" r="32" fill="url(#x)" stroke="#5a0008" stroke-width="4"/>'
    '<path d="M24,24 L48,48 M48,24 L24,48" stroke="#ffffff" stroke-width="8" stroke-linecap="round"/>',
    rgrad("x", [(0, "#ff9a8a"), (1, "#d01020")]))

BTN = {"green": ("#a8f070", "#2f9a1a", "#124a05"), "orange": ("#ffd070", "#f07a10", "#6a2a00"),
       "blue": ("#90d0ff", "#2a6ae0", "#0a2a6a"), "grey": ("#e0e0e0", "#9a9a9a", "#4a4a4a"),
       "purple": ("#e0a0ff", "#8a3ad0", "#3a0a6a")}


def button(name, label, scheme, icon="", size=None, tx=None):
    w, h = SIZES[name]
    l, m, d = BTN[scheme]
    size = size or int(h * 0.42)
    tx = tx if tx is not None else w / 2
    svg(name, f'<rect x="3" y="5" width="{w - 6}" height="{h - 8}" rx="{h * 0.3:.1f}" fill="{d}"/>'
        f'<rect x="3" y="3" width="{w - 6}" height="{h - 12}" rx="{h * 0.3:.1f}" fill="url(#b)" stroke="{d}" stroke-width="3"/>'
        f'<rect x="{h * 0.25:.1f}" y="8" width="{w - h * 0.5:.1f}" height="{h * 0.22:.1f}" rx="{h * 0.11:.1f}" fill="#ffffff" fill-opacity="0.4"/>'
        + icon + text(tx, h / 2 - 3, label, size, "#ffffff", d, size * 0.2),
        grad("b", [(0, l), (1, m)]))


def triangle_icon(cx, cy, s, c="#ffffff"):
    return f'<path d="M{cx - s * 0.5},{cy - s * 0.6} L{cx + s * 0.6},{cy} L{cx - s * 0.5},{cy + s * 0.6} Z" fill="{c}" stroke="#00000055" stroke-width="2"/>'


def replay_icon(cx, cy, r):
    return (f'<path d="M{cx + r},{cy} A{r},{r} 0 1 1 {cx},{cy - r}" fill="none" stroke="#ffffff" stroke-width="6" stroke-linecap="round"/>'
            f'<path d="M{cx - 4},{cy - r - 9} L{cx + 10},{cy - r} L{cx - 4},{cy - r + 9} Z" fill="#ffffff"/>')


button("replay.png", "RETRY", "orange", replay_icon(40, 42, 16), 30, 120)
button("next.png", "NEXT", "green", triangle_icon(158, 42, 30), 34, 88)
button("tobuyok.png", "OK", "green", "", 40)
button("get.png", "GET", "green", "", 30)
button("buyed.png", "BOUGHT", "grey", "", 26)
button("free.png", "FREE", "blue", "", 30)
button("play.png", "PLAY", "green", triangle_icon(60, 60, 56), 60, 175)
button("menu.png", "MENU", "blue", "", 40)
button("restart.png", "RESTART", "orange", "", 38)
button("resume.png", "RESUME", "green", "", 40)

# children are placed y-up from the bottom left: icon (60, 60), price (500, 93), button (490, 45)
svg("conten_bg0.png", '<rect x="2" y="2" width="596" height="166" rx="24" fill="#ffe9c4" stroke="#c08040" stroke-width="4"/>'
    '<path d="M4,26 Q4,4 26,4 H574 Q596,4 596,26 V50 H4 Z" fill="#f6c27a"/>'
    '<circle cx="60" cy="110" r="44" fill="#ffffff" stroke="#e0b070" stroke-width="3"/>'
    '<rect x="420" y="59" width="160" height="36" rx="18" fill="#fff8e8" stroke="#e0b070" stroke-width="2"/>' + coin(440, 77, 14), COIN_DEF)
svg("conten_bg1.png", '<rect x="2" y="2" width="596" height="141" rx="24" fill="#ffe9c4" stroke="#c08040" stroke-width="4"/>'
    '<path d="M4,26 Q4,4 26,4 H574 Q596,4 596,26 V34 H4 Z" fill="#f6c27a"/>'
    '<circle cx="60" cy="85" r="42" fill="#ffffff" stroke="#e0b070" stroke-width="3"/>')
svg("my_coins.png", '<rect x="30" y="22" width="280" height="56" rx="28" fill="#3a1a5a" fill-opacity="0.85" stroke="#ffd040" stroke-width="4"/>'
    + coin(50, 50, 34), COIN_DEF)


def round_button(name, icon, scheme="blue", crossed=False):
    l, m, d = BTN[scheme]
    cross = '<path d="M22,78 L78,22" stroke="#ff2a2a" stroke-width="9" stroke-linecap="round"/><path d="M22,78 L78,22" stroke="#ffffff" stroke-width="3" stroke-linecap="round"/>' if crossed else ""
    svg(name, f'<circle cx="50" cy="52" r="46" fill="{d}"/><circle cx="50" cy="48" r="45" fill="url(#b)" stroke="{d}" stroke-width="3"/>'
        '<ellipse cx="50" cy="22" rx="28" ry="10" fill="#ffffff" fill-opacity="0.4"/>' + icon + cross,
        grad("b", [(0, l), (1, m)]))


SPEAKER = ('<path d="M24,40 h12 l16,-14 v44 l-16,-14 h-12 Z" fill="#ffffff" stroke="#0a2a6a" stroke-width="2" stroke-linejoin="round"/>'
           '<path d="M60,36 q8,12 0,24 M66,28 q14,20 0,40" stroke="#ffffff" stroke-width="5" fill="none" stroke-linecap="round"/>')
NOTE = ('<path d="M40,66 V28 L70,22 V58" stroke="#ffffff" stroke-width="6" fill="none" stroke-linejoin="round"/>'
        '<ellipse cx="33" cy="66" rx="9" ry="7" fill="#ffffff"/><ellipse cx="63" cy="60" rx="9" ry="7" fill="#ffffff"/>')
round_button("sound_on.png", SPEAKER)
round_button("sound_off.png", SPEAKER, "grey", True)
round_button("music_on.png", NOTE)
round_button("music_off.png", NOTE, "grey", True)
# The reduce-motion switch of the pause dialog: a ball bouncing along a wave (crossed out: motion reduced).
MOTION = ('<path d="M18,62 q10,-16 20,0 t20,0 t20,0" stroke="#ffffff" stroke-width="6" fill="none" stroke-linecap="round"/>'
          '<circle cx="66" cy="34" r="10" fill="#ffffff" stroke="#0a2a6a" stroke-width="2"/>'
          '<path d="M40,36 h12 M36,28 h10" stroke="#ffffff" stroke-width="4" stroke-linecap="round"/>')
round_button("motion_on.png", MOTION)
round_button("motion_off.png", MOTION, "grey", True)
round_button("btn_help.png", text(50, 48, "?", 58, "#ffffff", "#0a2a6a", 6), "green")
gear = star_path(50, 48, 34, 26, 8, 0)
round_button("baseButton.png", f'<path d="{gear}" fill="#ffffff" stroke="#3a0a6a" stroke-width="2" stroke-linejoin="round"/>'
             '<circle cx="50" cy="48" r="11" fill="#8a3ad0" stroke="#3a0a6a" stroke-width="2"/>', "purple")
round_button("back.png", '<path d="M58,24 L32,48 L58,72" stroke="#ffffff" stroke-width="12" fill="none" stroke-linecap="round" stroke-linejoin="round"/>', "orange")

# level-map buttons: a disc with room for the number at (36, 52); the star badge goes at (36, 0)
for i, (l, m, d) in enumerate([("#d0d0d8", "#8a8a9a", "#3a3a4a"), ("#a8d8ff", "#2a7ae0", "#0a2a6a"), ("#ffe070", "#ff9a00", "#7a3a00")]):
    lock = ('<rect x="24" y="30" width="24" height="20" rx="4" fill="#5a5a6a"/>'
            '<path d="M28,31 v-6 a8,8 0 0 1 16,0 v6" stroke="#5a5a6a" stroke-width="5" fill="none"/>') if i == 0 else ""
    svg(f"level_{i}.png", f'<ellipse cx="36" cy="72" rx="26" ry="7" fill="#000000" fill-opacity="0.25"/>'
        f'<circle cx="36" cy="32" r="30" fill="url(#b)" stroke="{d}" stroke-width="4"/>'
        '<ellipse cx="30" cy="16" rx="16" ry="7" fill="#ffffff" fill-opacity="0.55"/>' + lock,
        rgrad("b", [(0, l), (0.6, m), (1, d)]))
for n in range(4):
    st = ""
    for k in range(3):
        on = k < n
        cx = 18 + 27 * k
        cy = 19 if k != 1 else 15
        st += (f'<path d="{star_path(cx, cy, 14, 6)}" fill="{"#ffd020" if on else "#6a5a7a"}" '
               f'stroke="{"#8a4a00" if on else "#2a1a3a"}" stroke-width="2.5" stroke-linejoin="round"/>')
    svg(f"star_{n}.png", st)
svg("arrow.png", '<path d="M18,4 h28 v44 h14 L32,80 L4,48 h14 Z" fill="url(#a)" stroke="#7a0020" stroke-width="4" stroke-linejoin="round"/>'
    '<rect x="24" y="8" width="6" height="38" rx="3" fill="#ffffff" fill-opacity="0.5"/>',
    grad("a", [(0, "#ff9ab0"), (1, "#e0103a")]))


def clouds(name, flip):
    rnd = random.Random(7 if flip else 8)
    c = ""
    for i in range(14):
        x = i * 56 + rnd.uniform(-10, 10)
        if flip:
            # The bottom bank stays below about 62 units: level 1's button sits at 144 on the first page, and
            # its stars (down to about 76 while the current button pulses) must show whole above it.
            r = rnd.uniform(22, 32)
            y = 200 - rnd.uniform(14, 28)
        else:
            r = rnd.uniform(40, 70)
            y = rnd.uniform(70, 120)
        c += f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r:.1f}" fill="#ffffff"/>'
    band = '<rect x="0" y="172" width="720" height="28" fill="#ffffff"/>' if flip else '<rect x="0" y="0" width="720" height="80" fill="#ffffff"/>'
    svg(name, f'<g fill-opacity="0.96">{band}{c}</g>')


clouds("hide_0.png", True)
clouds("hide_1.png", False)
GIFT = ('<rect x="14" y="{y1}" width="92" height="{h1}" rx="8" fill="url(#g)" stroke="#6a0010" stroke-width="3"/>'
        '<rect x="8" y="{y0}" width="104" height="26" rx="8" fill="url(#g)" stroke="#6a0010" stroke-width="3"/>'
        '<rect x="52" y="{y0}" width="16" height="{h2}" fill="#ffd040" stroke="#8a5000" stroke-width="2"/>'
        '<path d="M60,{y0} C40,{yb} 30,{yc} 44,{yc} C52,{yc} 58,{yd} 60,{y0} C62,{yd} 68,{yc} 76,{yc} C90,{yc} 80,{yb} 60,{y0} Z" fill="#ffd040" stroke="#8a5000" stroke-width="2.5"/>')
svg("goldgift.png", GIFT.format(y0=46, y1=70, h1=56, h2=80, yb=20, yc=22, yd=30) + coin(98, 108, 16), grad("g", [(0, "#ff6a7a"), (1, "#c0102a")]) + COIN_DEF)
svg("goldgift_s.png", f'<g transform="translate(20,0) scale(0.75)">{GIFT.format(y0=46, y1=70, h1=56, h2=80, yb=20, yc=22, yd=30)}</g>'
    '<rect x="10" y="88" width="110" height="22" rx="11" fill="#3a1a5a" fill-opacity="0.6"/>', grad("g", [(0, "#c0a0ff"), (1, "#6a3ac0")]))


def hand(x, y, s=1.0):
    return (f'<g transform="translate({x},{y}) scale({s})">'
            '<path d="M20,0 C26,0 28,4 28,10 V38 L34,36 C40,34 44,38 44,42 L46,40 C52,38 56,42 56,46 L58,45 C64,44 68,48 68,54 '
            'V74 C68,92 58,100 42,100 C28,100 20,94 14,84 L2,62 C-2,54 6,48 12,54 L12,10 C12,4 14,0 20,0 Z" '
            'fill="#ffe2c4" stroke="#7a4a2a" stroke-width="3" stroke-linejoin="round"/></g>')


svg("tip_swap_bubble.png", '<rect x="4" y="4" width="252" height="62" rx="20" fill="#ffffff" fill-opacity="0.92" stroke="#8a3ad0" stroke-width="4"/>'
    + text(130, 35, "Tap to swap", 30, "#8a3ad0", "#ffffff", 3)
    # the ready bubble is 55 right of and 100 below the tip's centre: the arrow points at it
    + '<path d="M175,72 L195,72 L195,94 L209,94 L185,118 L161,94 L175,94 Z" fill="#ff3a6a" stroke="#ffffff" stroke-width="3" stroke-linejoin="round"/>')
svg("tip_finger.png", '<circle cx="28" cy="14" r="12" fill="none" stroke="#ffffff" stroke-width="4" stroke-opacity="0.9"/>'
    '<circle cx="28" cy="14" r="20" fill="none" stroke="#ffffff" stroke-width="3" stroke-opacity="0.5"/>' + hand(8, 16, 1.0))
svg("tip_long_press.png", '<rect x="4" y="4" width="352" height="102" rx="26" fill="#ffffff" fill-opacity="0.92" stroke="#2a6ae0" stroke-width="4"/>'
    + text(180, 55, "Press and hold to aim,\nthen let go to shoot", 26, "#2a4ab0", "#ffffff", 3))
svg("tip_yellow_stone.png", '<path d="M4,4 L40,24 L310,24 Q316,24 316,30 V130 Q316,136 310,136 H30 Q24,136 24,130 V44 Z" fill="#ffffff" fill-opacity="0.95" stroke="#d0900a" stroke-width="4" stroke-linejoin="round"/>'
    + text(170, 80, "Burst bubbles next to\nthe yellow stone\nto crack it open!", 22, "#8a5000", "#ffffff", 3))

# ---------------------------------------------------------------- image files
svg("loading.png", '<rect x="2" y="14" width="396" height="32" rx="16" fill="#2a0a4a" fill-opacity="0.8" stroke="#ffffff" stroke-width="3"/>'
    + "".join(mini_ball(30 + 48 * i, 30, 11, c) for i, c in enumerate(["#e8202a", "#ff7a00", "#f5c800", "#2fbf2f", "#14b8d8", "#2a52e0", "#9a2ad8", "#e8202a"])))
svg("icon.png", '<rect x="4" y="4" width="152" height="152" rx="34" fill="url(#i)" stroke="#2a0a4a" stroke-width="4"/>'
    + mini_ball(58, 98, 30, "#e8202a") + mini_ball(104, 98, 30, "#2a52e0") + mini_ball(81, 58, 30, "#f5c800"),
    grad("i", [(0, "#c080ff"), (1, "#4a1a8a")]))
svg("circle.png", '<circle cx="50" cy="50" r="40" fill="none" stroke="#ffffff" stroke-opacity="0.25" stroke-width="10"/>'
    '<path d="M50,10 A40,40 0 0 1 90,50" fill="none" stroke="#ffffff" stroke-width="10" stroke-linecap="round"/>')
svg("toast.png", '<rect x="1" y="1" width="62" height="62" rx="20" fill="#000000" fill-opacity="0.7" stroke="#ffffff" stroke-opacity="0.6" stroke-width="2"/>')
svg("gift.png", f'<g transform="translate(8,6) scale(0.72)">{GIFT.format(y0=46, y1=70, h1=56, h2=80, yb=20, yc=22, yd=30)}</g>',
    grad("g", [(0, "#7ad0ff"), (1, "#1a6ae0")]))
svg("giftDlg.png", '<path d="M30,2 C46,2 58,10 58,22 C58,34 46,42 30,42 C26,42 22,41 19,40 L6,48 L10,36 C5,32 2,27 2,22 C2,10 14,2 30,2 Z" fill="#ff3a3a" stroke="#ffffff" stroke-width="3"/>')
SPARK = lambda c, s: (f'<path d="M{s/2},0 Q{s*0.56},{s*0.44} {s},{s/2} Q{s*0.56},{s*0.56} {s/2},{s} Q{s*0.44},{s*0.56} 0,{s/2} Q{s*0.44},{s*0.44} {s/2},0 Z" fill="url(#{c})"/>')
svg("starsLz.png", SPARK("s", 32) + '<circle cx="16" cy="16" r="5" fill="#ffffff"/>',
    rgrad("s", [(0, "#ffffff"), (0.5, "#fff3a0"), (1, "#ffc000")], 0.5, 0.5, 0.5))
svg("winStar.png", f'<path d="{star_path(16, 17, 15, 6.5)}" fill="url(#s)"/>',
    rgrad("s", [(0, "#ffffff"), (0.5, "#fff6a0"), (1, "#ffd000")], 0.5, 0.5, 0.6))
svg("bubble_exp.png", '<circle cx="12" cy="12" r="11" fill="url(#d)"/>',
    rgrad("d", [(0, "#ffffff"), (0.6, "#ffffffc0"), (1, "#ffffff00")], 0.5, 0.5, 0.5))

# the little dots: the aim line (bl_0, white) and the burst particles of each kind
DOTC = {"0": "#ffffff", "transparent": "#d8f6ff", "rubber": "#a0a0a0", "stone_1": "#ffd030", "stone_2": "#ffd030", "stone_3": "#ffd030",
        "lighting": "#8a6aff", "leaf": "#7ad040", "super": "#ffe070", "bomb": "#505060", "fire": "#ff6a20", "colorful": "#ff60d0", "candy": "#ff2a4a"}
for k, (l, m, d, s) in COLOURS.items():
    DOTC[str(k)] = m
for k, c in DOTC.items():
    # The aim dots (bl_0) are white with a dark rim and a soft shadow, so they read on the pale sky as well as
    # on the dark backgrounds; the particle dots keep their white rim.
    rim = 'stroke="#10204a" stroke-width="3.5"' if k == "0" else 'stroke="#ffffff" stroke-width="1.5" stroke-opacity="0.9"'
    shadow = '<circle cx="12.5" cy="13" r="11.2" fill="#000000" fill-opacity="0.45"/>' if k == "0" else ""
    r = 8.6 if k == "0" else 10.5
    body = (shadow + f'<circle cx="12" cy="12" r="{r}" fill="url(#d)" {rim}/>'
            '<circle cx="9" cy="8.5" r="3" fill="#ffffff" fill-opacity="0.85"/>')
    # The aim dot's picture is half as large again (36 px, drawn at 0.6 and 0.3), so it reads from arm's length.
    if k == "0":
        body = f'<g transform="scale(1.5)">{body}</g>'
    svg(f"dot/bl_{k}.png", body, rgrad("d", [(0, "#ffffff"), (0.35, c), (1, c)], 0.4, 0.35, 0.7))

# ---------------------------------------------------------------- backgrounds and map pages
THEMES = [
    ("#7ad0ff", "#d8f4ff", "#6ac84a", "#3a9a2a"),   # meadow
    ("#ffb07a", "#ffe6c0", "#f0d090", "#d0a060"),   # beach at dusk
    ("#8ab0ff", "#e8f0ff", "#ffffff", "#c8d8f0"),   # snow
    ("#ff9ad8", "#ffe0f4", "#c890ff", "#9a60e0"),   # candy land
]


def bokeh(rnd, w, h, n, col):
    return "".join(f'<circle cx="{rnd.uniform(0, w):.1f}" cy="{rnd.uniform(0, h):.1f}" r="{rnd.uniform(10, 60):.1f}" '
                   f'fill="{col}" fill-opacity="{rnd.uniform(0.08, 0.25):.2f}"/>' for _ in range(n))


def hills(w, h, c1, c2, y0):
    return (f'<path d="M0,{y0} C{w * 0.25},{y0 - 90} {w * 0.5},{y0 + 40} {w},{y0 - 60} V{h} H0 Z" fill="{c1}"/>'
            f'<path d="M0,{y0 + 120} C{w * 0.3},{y0 + 40} {w * 0.7},{y0 + 180} {w},{y0 + 90} V{h} H0 Z" fill="{c2}"/>')


rnd = random.Random(7)
w, h = SIZES["bg/start_bg.jpg"]
# a heap of bubbles along the bottom and a few floating up the sides, clear of the logo and the play button
heap = [(round(rnd.uniform(10, 710)), round(rnd.uniform(1330, 1560)), round(rnd.uniform(30, 52))) for _ in range(30)]
side = [(round(rnd.choice([rnd.uniform(20, 80), rnd.uniform(640, 700)])), round(rnd.uniform(700, 1250)), round(rnd.uniform(16, 30)))
        for _ in range(10)]
balls = "".join(mini_ball(x, y, r, COLOURS[rnd.randint(1, 7)][1]) for x, y, r in sorted(heap + side, key=lambda t: t[1]))
svg("bg/start_bg.jpg", f'<rect width="{w}" height="{h}" fill="url(#s)"/>' + bokeh(rnd, w, h, 50, "#ffffff") + balls
    + text(360, 520 - 130 * 0.35, "Orbveil", 130, "url(#t)", "#3a0a6a", 18)
    + text(360, 630 - 40 * 0.35, "bubble shooter", 40, "#ffffff", "#3a0a6a", 7),
    grad("s", [(0, "#5a2ab0"), (0.5, "#c070e0"), (1, "#ffb0d0")]) + grad("t", [(0, "#fff6b0"), (1, "#ff9a30")]))

PAGES = [a for a in MAN["assets"] if a["kind"] == "page"]
LAYOUTS = [[tuple(p) for p in pg["layout"]] for pg in PAGES]


def catmull(pts):
    """A smooth path through every point (Catmull-Rom turned into cubic Beziers)."""
    d = f"M{pts[0][0]:.1f},{pts[0][1]:.1f}"
    for i in range(len(pts) - 1):
        p0 = pts[max(i - 1, 0)]
        p1, p2 = pts[i], pts[i + 1]
        p3 = pts[min(i + 2, len(pts) - 1)]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += f" C{c1[0]:.1f},{c1[1]:.1f} {c2[0]:.1f},{c2[1]:.1f} {p2[0]:.1f},{p2[1]:.1f}"
    return d


def decoration(theme, x, y, s, rnd):
    if theme == 0:   # trees
        return (f'<rect x="{x - 5 * s:.1f}" y="{y:.1f}" width="{10 * s:.1f}" height="{24 * s:.1f}" fill="#7a4a20"/>'
                f'<circle cx="{x:.1f}" cy="{y - 8 * s:.1f}" r="{22 * s:.1f}" fill="#2f8a2a"/><circle cx="{x - 8 * s:.1f}" cy="{y - 14 * s:.1f}" r="{9 * s:.1f}" fill="#5ac040"/>')
    if theme == 1:   # palms and shells
        return (f'<path d="M{x:.1f},{y + 30 * s:.1f} q{6 * s:.1f},{-24 * s:.1f} 0,{-48 * s:.1f}" stroke="#8a5a20" stroke-width="{6 * s:.1f}" fill="none"/>'
                + "".join(f'<ellipse cx="{x + 16 * s * math.cos(a):.1f}" cy="{y - 20 * s + 8 * s * math.sin(a):.1f}" rx="{18 * s:.1f}" ry="{6 * s:.1f}" '
                          f'transform="rotate({math.degrees(a):.0f} {x + 16 * s * math.cos(a):.1f} {y - 20 * s + 8 * s * math.sin(a):.1f})" fill="#3aa03a"/>'
                          for a in (0.3, 2.8, 4.2, 5.4)))
    if theme == 2:   # snowy pines
        return (f'<path d="M{x:.1f},{y - 40 * s:.1f} L{x + 22 * s:.1f},{y + 10 * s:.1f} L{x - 22 * s:.1f},{y + 10 * s:.1f} Z" fill="#2a6a5a"/>'
                f'<path d="M{x:.1f},{y - 40 * s:.1f} L{x + 9 * s:.1f},{y - 20 * s:.1f} L{x - 9 * s:.1f},{y - 20 * s:.1f} Z" fill="#ffffff"/>'
                f'<rect x="{x - 4 * s:.1f}" y="{y + 10 * s:.1f}" width="{8 * s:.1f}" height="{12 * s:.1f}" fill="#6a4a2a"/>')
    # lollipops
    c = rnd.choice(["#ff4a8a", "#ffd040", "#4ad0ff", "#9a5aff"])
    return (f'<rect x="{x - 3 * s:.1f}" y="{y:.1f}" width="{6 * s:.1f}" height="{36 * s:.1f}" fill="#ffffff" stroke="#c0a0c0"/>'
            f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{18 * s:.1f}" fill="{c}" stroke="#ffffff" stroke-width="{4 * s:.1f}"/>'
            f'<path d="M{x - 10 * s:.1f},{y:.1f} a{10 * s:.1f},{10 * s:.1f} 0 0 1 {20 * s:.1f},0" stroke="#ffffff" stroke-width="{3 * s:.1f}" fill="none"/>')


# play backgrounds: the theme of the map pages, its scenery along the bottom below the cannon
for i, (sky, sky2, g1, g2) in enumerate(THEMES):
    rnd = random.Random(100 + i)
    w, h = SIZES[f"bg/bg_{i}.jpg"]
    scenery = "".join(decoration(i, rnd.uniform(20, 700), rnd.uniform(h - 230, h - 60), rnd.uniform(1.0, 1.6), rnd) for _ in range(9))
    svg(f"bg/bg_{i}.jpg", f'<rect width="{w}" height="{h}" fill="url(#s)"/>' + bokeh(rnd, w, h, 40, "#ffffff")
        + hills(w, h, g1, g2, h - 260) + scenery + f'<rect width="{w}" height="{h}" fill="#000000" fill-opacity="0.12"/>',
        grad("s", [(0, sky), (1, sky2)]))

PATHC = [(pg["pathColour"], pg["pathEdge"]) for pg in PAGES]
for i, (sky, sky2, g1, g2) in enumerate(THEMES):
    w, h = SIZES[f"bg/select_{i}.jpg"]
    rnd = random.Random(200 + i)
    # the page's own coordinates have y up; SVG has y down
    pts = [(x, h - y) for x, y in LAYOUTS[i]]
    nxt = LAYOUTS[(i + 1) % 4][0]
    # run straight out of the top where the next page's path comes in from its bottom
    pts = [(LAYOUTS[i][0][0], h + 40)] + pts + [(nxt[0], 60), (nxt[0], -40)]
    path = catmull(pts)
    deco = ""
    for _ in range(60):
        x, y = rnd.uniform(20, 700), rnd.uniform(20, h - 20)
        near = min(math.hypot(x - px, y - py) for px, py in pts)
        if near < 85:
            continue
        # also keep away from the straight segments between the points
        ok = True
        for a, b in zip(pts, pts[1:]):
            for t in (0.25, 0.5, 0.75):
                if math.hypot(x - (a[0] + (b[0] - a[0]) * t), y - (a[1] + (b[1] - a[1]) * t)) < 75:
                    ok = False
        if ok:
            deco += decoration(i, x, y, rnd.uniform(0.8, 1.3), rnd)
    spots = "".join(f'<circle cx="{x}" cy="{y}" r="40" fill="{PATHC[i][1]}" fill-opacity="0.45"/>'
                    f'<circle cx="{x}" cy="{y}" r="34" fill="{PATHC[i][0]}"/>' for x, y in pts[1:16])
    svg(f"bg/select_{i}.jpg", f'<rect width="{w}" height="{h}" fill="url(#s)"/>'
        + bokeh(rnd, w, h, 30, "#ffffff")
        + f'<path d="M0,{h * 0.35:.0f} C200,{h * 0.30:.0f} 500,{h * 0.42:.0f} 720,{h * 0.33:.0f} V{h} H0 Z" fill="{g1}" fill-opacity="0.55"/>'
        + f'<path d="M0,{h * 0.7:.0f} C260,{h * 0.62:.0f} 460,{h * 0.78:.0f} 720,{h * 0.66:.0f} V{h} H0 Z" fill="{g2}" fill-opacity="0.45"/>'
        + deco
        + f'<path d="{path}" fill="none" stroke="{PATHC[i][1]}" stroke-width="46" stroke-linecap="round" stroke-linejoin="round"/>'
        + f'<path d="{path}" fill="none" stroke="{PATHC[i][0]}" stroke-width="34" stroke-linecap="round" stroke-linejoin="round"/>'
        + f'<path d="{path}" fill="none" stroke="#ffffff" stroke-opacity="0.7" stroke-width="4" stroke-dasharray="14 16" stroke-linecap="round"/>'
        + spots,
        grad("s", [(0, g1), (1, g2)]) if i != 1 else grad("s", [(0, "#ffe0a0"), (1, "#f0b870")]))

# ---------------------------------------------------------------- write
missing = [n for n, a in SIZES.items() if n not in OUT]
if missing:
    sys.exit("no art for: " + ", ".join(missing))
for n, s in OUT.items():
    p = os.path.join(ROOT, "assets/art", os.path.splitext(n)[0] + ".svg")
    os.makedirs(os.path.dirname(p), exist_ok=True)
    with open(p, "w") as f:
        f.write(s)
print(f"wrote {len(OUT)} SVG files")
