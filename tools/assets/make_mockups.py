#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Screen mock-ups for checking the art against the layout the game code uses:
# each picture is placed where the game places it (y up, anchors, scales), so
# a part that is too small or too large for its children shows at once.
#   python3 tools/assets/make_mockups.py <repo-root>   (needs rsvg-convert, Debian librsvg2-bin)
import base64
import json
import os
import subprocess
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else "."
MAN = json.load(open(os.path.join(ROOT, "assets/manifest.json")))
SIZE = {a["name"]: a["size"] for a in MAN["assets"] if "size" in a}
W, H, AD = 720, 1280, 720 * 0.13
_cache = {}


def href(name):
    if name not in _cache:
        p = os.path.join(ROOT, "assets/art", os.path.splitext(name)[0] + ".svg")
        _cache[name] = "data:image/svg+xml;base64," + base64.b64encode(open(p, "rb").read()).decode()
    return _cache[name]


class N:
    """A node: a picture (or an empty box) with the game's anchor/scale/rotation rules."""

    def __init__(self, pic=None, x=0, y=0, ax=0.5, ay=0.5, s=1.0, rot=0, size=None, kids=(), label=None, fs=34):
        self.pic, self.x, self.y, self.ax, self.ay, self.s, self.rot = pic, x, y, ax, ay, s, rot
        self.size = size or (SIZE[pic] if pic else (0, 0))
        self.kids = list(kids)
        self.label, self.fs = label, fs

    def svg(self, parent_h):
        w, h = self.size
        out = [f'<g transform="translate({self.x:.1f},{parent_h - self.y:.1f}) rotate({self.rot}) scale({self.s}) '
               f'translate({-self.ax * w:.1f},{-(1 - self.ay) * h:.1f})">']
        if self.pic:
            out.append(f'<image width="{w}" height="{h}" preserveAspectRatio="none" xlink:href="{href(self.pic)}"/>')
        if self.label is not None:
            anchor = {0: "start", 0.5: "middle", 1: "end"}[self.ax]
            tx = {0: 0, 0.5: w / 2, 1: w}[self.ax]
            out.append(f'<text x="{tx}" y="{h / 2}" font-family="DejaVu Sans" font-weight="bold" font-size="{self.fs}" '
                       f'text-anchor="{anchor}" dominant-baseline="central" fill="#fff" stroke="#2a1040" stroke-width="5" '
                       f'paint-order="stroke">{self.label}</text>')
        for k in self.kids:
            out.append(k.svg(h))
        out.append("</g>")
        return "".join(out)


def label(text, x, y, ax=0.5, s=1.0):
    return N(None, x, y, ax, 0.5, s, size=(0, 0), label=text)


def page(name, nodes, h=H):
    body = "".join(n.svg(h) for n in nodes)
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="{W}" height="{h}">'
           f'<rect width="{W}" height="{h}" fill="#000"/>{body}</svg>')
    os.makedirs(os.path.join(ROOT, "docs/art/mockups"), exist_ok=True)
    src = os.path.join("/tmp", f"orbveil-mockup-{name}.svg")
    open(src, "w").write(svg)
    subprocess.run(["rsvg-convert", src, "-o", os.path.join(ROOT, f"docs/art/mockups/{name}.png")], check=True)
    os.remove(src)


def bubble(kind, row, col, extra=()):
    p = row % 2
    return N(f"bb_{kind}.png", 2 * col * 30.5 + 30.5 + p * 30.5, -(2 * row * 30.5 * 0.8660252948527859 + 30.5), kids=extra)


# play screen
field = []
for r in range(7):
    for c in range(11):
        k = [1, 2, 3, 4, 5, 6, 7, 1, 3, 5, 7][(c + r * 3) % 11]
        extra = []
        if (r, c) in [(2, 3), (4, 7)]:
            extra.append(N("bb_candy.png", 30.5, 30.5))
        if (r, c) == (3, 5):
            extra.append(N("poison.png", 30.5, 30.5))
        field.append(bubble(k, r, c, extra))
for (r, c, k) in [(5, 2, "stone_1"), (5, 3, "stone_2"), (5, 4, "stone_3"), (6, 6, "bomb"), (6, 7, "fire"), (4, 1, "lighting"),
                  (6, 1, "leaf"), (6, 9, "super"), (5, 9, "rubber"), (6, 4, "transparent"), (6, 0, "colorful")]:
    field.append(bubble(k, r, c))
bar = N("bar.png", 360, H - 90, 0.5, 0, kids=[N(None, 0, 0, 0, 0, size=(0, 0), kids=field)])
bar.kids[0].y = 0
title = N("title_bg.png", 360, H - 40, kids=[
    N("candy.png", 480, 40), label("12", 45, 40), N("star_bottom.png", 200, 40), N("star_value.png", 202, 40),
    N("star_frame.png", 200, 40), label("1250", 320, 40, 0), N("pause.png", 674.5, 40), label("2", 580, 40, 1), label("/5", 580, 40, 0)])
waiter = N("waiter.png", 274, 40, kids=[label("23", 55, 70 * 0.25, 0.5, 0.7)])
cannon = N(None, 360, H * 0.5 - 427 + AD, size=(61, 61), kids=[
    N("cannon.png", 30.5, 30.5, 0.5, 0.3, rot=-20), N("bb_3.png", 30.5, 35.5), N("battery.png", 30.5, -19.5), waiter,
    N("bb_6.png", 274, 66, s=0.9)])
icons = ["bb_colorful.png", "shield.png", "bb_bomb.png", "bb_lighting.png", "bb_fire.png", "bb_super.png"]
baskets = [N("basket_bg.png", 80 + 110 * i, 50 + AD, kids=[
    N(icons[i], 50, 50), N("number.png", 20, 80, kids=[label(str(i), 29, 26, 0.5, 0.68)])] + ([N("add.png", 84, 25, s=0.6)] if i == 0 else []))
    for i in range(6)]
dots = [N("dot/bl_0.png", 360 + 20 * i, H * 0.5 - 427 + AD + 60 + 40 * i, s=0.6 if i % 2 == 0 else 0.3) for i in range(8)]
page("play", [N("bg/bg_0.jpg", 360, H / 2), bar, title, cannon] + baskets + dots)

# level map, page 0 with its fifteen buttons
LAY0 = [(206, 144), (274, 274), (414, 340), (516, 448), (404, 548), (254, 554), (86, 582), (56, 736), (192, 806), (344, 750), (540, 740),
        (622, 866), (492, 974), (300, 990), (182, 1130)]
btns = []
for k, (x, y) in enumerate(LAY0):
    pic = "level_2.png" if k == 6 else ("level_1.png" if k < 9 else "level_0.png")
    kids = [N(f"star_{[3, 2, 1, 3, 0, 2, 0, 0, 0][k] if k < 9 else 0}.png", 36, 0)]
    if k < 9:
        kids.insert(0, label(str(k + 1), 36, 52, 0.5, 0.8))
    btns.append(N(pic, x, y, kids=kids))
arrow = N("arrow.png", LAY0[6][0], LAY0[6][1] + 70)
page("map", [N("bg/select_0.jpg", 0, 0, 0, 0), *btns, arrow, N("back.png", 10, 1332 - 10, 0, 1, 0.9)], 1332)

# result panel (won, three stars)
pw, ph = SIZE["win_bg.png"]
rt = SIZE["red_title.png"]
rows = [N(None, 0, 0, size=(0, 0))]
panel_kids = [N("red_title.png", 0.5 * pw, ph, kids=[N("Win.png", rt[0] / 2, rt[1] / 2, s=1.3)])]
for i, (a, r) in enumerate([(0.23, -22), (0.5, 0), (0.77, 22)]):
    panel_kids.append(N("star.png", a * pw, (1.28 if i != 1 else 1.34) * ph, rot=r))
for i, (head, val) in enumerate([("Best Score: ", "980"), ("Score: ", "1250"), ("Reward: ", "3")]):
    y = (0.42 + 0.19 * i) * ph
    panel_kids += [label(head, 0.55 * pw, y, 1), label(val, 0.55 * pw, y, 0)]
panel_kids += [N("gold_ico.png", 0.55 * pw + 40 + 32 * 0.6, (0.42 + 0.38) * ph, s=0.6),
               N("replay.png", 0.25 * pw, 0.22 * ph, s=0.9), N("next.png", 0.75 * pw, 0.22 * ph, s=0.9),
               N("close.png", pw - 36, ph - 36)]
page("result", [N("bg/bg_1.jpg", 360, H / 2), N("winLight.png", 360, 0.5 * H + 160), N("win_bg.png", 360, 0.5 * H, kids=panel_kids)])

# pre-level shop: three rows on the 658 x 720 panel, the coin widget above it
def shop_row(icon, name, desc, price, i):
    return N("conten_bg0.png", 330, 530 - 180 * i, kids=[
        label(name, 280, 140), N(icon, 60, 60), label(desc, 130, 60, 0, 0.7), label(price, 500, 93, 0.5, 0.7), N("get.png", 490, 45)])


shop = N("help.png", 360, H / 2, size=(658, 720), kids=[
    N("red_title.png", 330, 700, kids=[N("Shop.png", 0.5 * rt[0], 0.6 * rt[1])]),
    N("close.png", 658 - 36, 720 - 36),
    shop_row("addbubble_ico.png", "Bubble", "Get 8 more bubbles.", "50", 0),
    shop_row("aimat_ico.png", "AimLine", "Improve targeting", "100", 1),
    shop_row("gold_ico.png", "Double", "Double the gold coins.", "15", 2)])
coins = N("my_coins.png", 360, H / 2 + 480, kids=[label("12345", 165, 50), N("add.png", 280, 50, s=1.1)])
page("shop", [N("bg/bg_2.jpg", 360, H / 2), shop, coins])

# pause menu on the 650 x 550 dialog panel
pp = (650, 550)
pause = N("popup_bg1.png", 360, H / 2, size=pp, kids=[
    N("red_title.png", pp[0] / 2, pp[1], kids=[N("pause2.png", rt[0] / 2, 0.6 * rt[1])]),
    N("sound_on.png", pp[0] / 2 - 180, pp[1] / 2 + 125), N("music_off.png", pp[0] / 2 - 180, pp[1] / 2), N("btn_help.png", pp[0] / 2 - 180, pp[1] / 2 - 125),
    N("menu.png", pp[0] / 2 + 65, pp[1] / 2 + 125), N("restart.png", pp[0] / 2 + 65, pp[1] / 2), N("resume.png", pp[0] / 2 + 65, pp[1] / 2 - 125),
    N("close.png", pp[0] - 36, pp[1] - 36)])
page("pause", [N("bg/bg_3.jpg", 360, H / 2), pause])

# title screen
gw, gh = SIZE["gift.png"]
page("title", [N("bg/start_bg.jpg", 360, H / 2), N("gift.png", W - gw, H - gh, kids=[N("giftDlg.png", 0.82 * gw, 1.08 * gh, s=1.2)]),
               N("play.png", 360, AD + 360), N("baseButton.png", 50, H - 60, s=0.8),
               N("goldgift.png", 640, H - 70, s=0.8, kids=[N("starsLz.png", 113, 113), N("starsLz.png", 60, 136), N("starsLz.png", -2, 60)]),
               N("loading.png", 360, H * 0.22)])
print("wrote docs/art/mockups/*.png")

# help sheet: five rows on the 658 x 900 panel
HELP = [("Bubble", "bb_2.png", "Match 3 or more of one color"), ("Leaf", "bb_leaf.png", "Turns into a color bubble when"),
        ("Gray stone", "bb_rubber.png", "Cannot be destroyed by color"), ("Skull", "poison.png", "Makes 5 color bubbles"),
        ("Yellow Stone", "bb_stone_1.png", "Cracks when the bubbles")]
helpp = N("help.png", 360, H / 2, size=(658, 900), kids=[
    N("red_title.png", 329, 900, kids=[N("Help2.png", rt[0] / 2, rt[1] / 2, s=1.3)]), N("close.png", 658 - 36, 900 - 36)] + [
    N("conten_bg1.png", 330, 740 - 150 * i, kids=[label(n, 280, 135, 0.5, 0.8), N(p, 60, 60), label(d, 130, 60, 0, 0.6)])
    for i, (n, p, d) in enumerate(HELP)])
page("help", [N("bg/start_bg.jpg", 360, H / 2), helpp])

# collection tip and the pointer tips over the play screen
tip = N("popup_bg1.png", 360, H / 2, size=(650, 550), kids=[
    N("red_title.png", 325, 550, kids=[N("Tip.png", rt[0] / 2, rt[1] / 2, s=1.3)]), N("close.png", 650 - 36, 550 - 36),
    label("Level goal", 325, 400), N("candy.png", 245, 280), N("candy.png", 325, 280), N("candy.png", 405, 280),
    label("Collect all the candies", 325, 175, 0.5, 0.8), label("to complete the level.", 325, 140, 0.5, 0.8)])
cell = (2 * 2 * 30.5 + 30.5 + 30.5, H - 90 - (2 * 5 * 30.5 * 0.8660252948527859 + 30.5))
page("collection_tip", [N("bg/bg_0.jpg", 360, H / 2), bar, title, cannon, tip])
page("pointer_tips", [N("bg/bg_0.jpg", 360, H / 2), bar, title, cannon,
              N("tip_swap_bubble.png", 360 - 55, H * 0.5 - 427 + AD + 100),
              N("tip_finger.png", 610, H / 2 - 100), N("tip_long_press.png", 410, H / 2),
              N("tip_yellow_stone.png", cell[0] + 183, cell[1] - 91.5)])
