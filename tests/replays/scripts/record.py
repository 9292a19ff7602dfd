#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Records the replay corpus (tests/replays/corpus/) and the level files it was recorded on (tests/replays/levels/).

    tests/replays/scripts/record.py --build build              # every attempt
    tests/replays/scripts/record.py --build build NAME...      # only these

Each attempt below is played by the desktop program, headless, from a fresh data directory (the progress it starts
from imported with orbveil-data), through QA scripts that driver.py writes as it goes. The game writes the replay;
it is copied into the corpus unchanged. Re-recording replaces the corpus: do it only on purpose (see README.md).
"""

import argparse
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import driver  # noqa: E402
from driver import Session, ended  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, '..', '..', '..'))
CORPUS = os.path.join(ROOT, 'tests', 'replays', 'corpus')
LEVELS = os.path.join(ROOT, 'tests', 'replays', 'levels', 'levelsout')

# ---- Level files of the corpus's own -----------------------------------------------------------------------------
# Codes as in the game's level files: 1-7 colours, 8-14 a colour with a candy, 15-21 a colour with a skull,
# 22 transparent, 23 rubber, 24 stone, 25 lightning, 26 leaf, 27 super, 28 bomb, 29 fire, 30 colourful,
# 31 cracked stone, 32 broken stone, 33 candy bubble.

OWN_LEVELS = {
    # Helpers on the exposed row, candies beside them.
    201: (14, [
        '1,1,2,2,3,3,1,1,2,2,3',
        '1,2,2,3,3,1,1,2,2,3,3',
        '2,9,3,3,1,10,1,2,2,8,3',
        '25,2,3,28,1,1,3,29,2,27,3',
    ]),
    # Obstacles: stones in their three stages, rubber, a leaf, colourful bubbles, skulls, a candy bubble and a
    # screen of transparent bubbles in front.
    202: (18, [
        '1,1,2,2,3,24,3,1,1,2,2',
        '1,23,2,3,3,31,1,1,2,23,2',
        '2,8,26,3,15,32,16,1,9,2,2',
        '3,3,30,1,1,33,2,2,30,3,3',
        '22,22,1,22,22,2,22,22,3,22,22',
    ]),
    # Four colours for the props to act on; candies deep in.
    203: (16, [
        '1,1,2,2,3,3,4,4,1,1,2',
        '2,3,3,4,4,1,1,2,2,3,3',
        '3,4,10,1,2,2,3,11,4,1,1',
        '4,1,1,2,3,12,4,4,1,2,2',
        '1,2,3,3,4,1,1,2,3,3,4',
        '2,3,4,1,15,2,3,16,1,2,3',
    ]),
    # A small field for the bought props and the arrow keys.
    204: (6, [
        '1,1,2,2,3,3,1,1,2,2,3',
        '2,2,3,8,1,1,2,9,3,3,1',
        '3,3,1,1,2,2,3,3,1,1,2',
    ]),
    # Three shots only: out of bubbles soon, and bought again.
    205: (3, [
        '1,2,3,4,5,1,2,3,4,5,1',
        '2,3,4,5,1,2,3,4,5,1,2',
        '3,4,12,1,2,3,4,5,13,2,3',
        '4,5,1,2,3,4,5,1,2,3,4',
    ]),
    # A field for a restart from the pause menu.
    206: (12, [
        '1,1,2,2,3,3,1,1,2,2,3',
        '2,3,3,8,1,1,2,9,3,3,1',
    ]),
    # The last colours, with candies and skulls on them.
    208: (10, [
        '5,5,6,6,7,7,5,5,6,6,7',
        '6,7,7,5,5,6,6,7,7,5,5',
        '7,14,5,19,6,13,7,20,5,21,6',
    ]),
    # Played under a banner band.
    207: (10, [
        '1,1,2,2,3,3,1,1,2,2,3',
        '2,2,3,3,1,1,2,2,3,3,1',
        '3,8,1,1,2,2,3,3,1,9,2',
    ]),
}


def progress(coins=0, props=None, levels=(), best=0):
    """Saved progress as orbveil-data imports it; `levels` holds (level, stars, score) of levels played before."""
    return {'format': 'orbveil-progress', 'version': 1, 'game': '0.1', 'coins': coins, 'currentLevel': 1,
            'bestLevel': best, 'props': list(props or [0] * 12), 'sound': True, 'music': True, 'lastGiftTime': 0,
            'giftCount': 0, 'levels': [{'level': n, 'stars': st, 'score': sc} for n, st, sc in levels]}


def widget(dump, name):
    for w in dump.get('widgets', []):
        if w['name'] == name and w['enabled']:
            return w['x'], w['y']
    raise RuntimeError('no widget %r on the screen: %s' % (name, [w['name'] for w in dump.get('widgets', [])]))


def tap_widget(s, dump, name, settle=30):
    """Taps a widget where it stands after `settle` frames (pop-ups slide in)."""
    s.add('wait %d' % settle)
    x, y = widget(s.state(), name)
    s.add('tap %.1f %.1f' % (x, y))


def has_popup(name):
    return lambda d: name in d.get('popups', [])


def has_widget(name):
    return lambda d: any(w['name'] == name and w['enabled'] for w in d.get('widgets', []))


def close_offer(s, how='tap'):
    """Waits for the pre-level offer and closes it unbought (a tap on its close button, or the back key)."""
    d = s.wait_until(has_widget('shop_close'))
    s.add('wait 20')
    if how == 'tap':
        tap_widget(s, d, 'shop_close')
    else:
        s.add('key back')
    return s.wait_until(lambda x: not driver.shop_open(x))


def wait_result(s):
    """Waits until the result screen is up (the attempt's outcome is taken as it opens)."""
    return s.wait_until(has_popup('GameOver'), step=5, limit=3000)


def decline_out_of_bubbles(s, how='tap'):
    d = s.wait_until(has_widget('shop_close'))
    s.add('wait 15')
    if how == 'tap':
        tap_widget(s, d, 'shop_close')
    else:
        s.add('key back')
    s.wait_until(lambda x: not driver.shop_open(x))


def play_out(s, shots, **how):
    """Plays until the attempt ends or `shots` shots are fired; an offer of more bubbles is declined."""
    d = s.play(shots, **how)
    while not ended(d) and 'ShoppingLayer' in d.get('popups', []):
        decline_out_of_bubbles(s)
        d = s.wait_ready()
        if not ended(d):
            d = s.play(shots, **how)
    return d


# ---- The attempts --------------------------------------------------------------------------------------------

def level001_won_touch(build):
    """Level 1 on a first attempt: its tip closed by touch, the offer's two free props, touch aims and swaps; won."""
    s = Session(build, 1, seed=11)
    d = s.wait_until(has_widget('close'))
    s.add('wait 10')
    tap_widget(s, d, 'close')
    close_offer(s)
    d = play_out(s, 40)
    wait_result(s)
    return s


def level002_lost_keys(build):
    """Level 2 on a first attempt: its swap tip closed by Return and the offer by the back key, aims by the arrow
    keys fired in turn by Up, Space and Return, swaps by touch, shots aimed anyhow; out of bubbles, the offer of more
    closed by the back key; lost."""
    s = Session(build, 2, seed=22)
    s.wait_until(lambda d: d.get('popups') and d['gameState'] == 3)
    s.add('wait 40', 'key return')
    close_offer(s, how='key')
    d = s.wait_ready()
    turn = 0
    while not ended(d) and not d.get('popups'):
        fire = ('up', 'space', 'return')[turn % 3]
        s.key_shot(d, fire=fire, aim='random')
        turn += 1
        d = s.wait_ready()
    if not ended(d):
        decline_out_of_bubbles(s, how='key')
    wait_result(s)
    return s


def level005_left_menu(build):
    """Level 5 (transparent bubbles) played before: a finger held through the opening scroll, three touch shots,
    reduce motion switched on from the pause menu, two more; then the pause menu's way to the map: left."""
    s = Session(build, 5, progress=progress(levels=[(5, 1, 900)], best=5), seed=55)
    s.add('wait 8', 'down 360 700', 'wait 40', 'up 360 700')
    close_offer(s)
    d = s.play(3)
    s.add('wait 10', 'tap %.1f %.1f' % driver.PAUSE)
    d = s.wait_until(has_widget('motion'))
    s.add('wait 10')
    tap_widget(s, d, 'motion')
    s.add('wait 10')
    tap_widget(s, d, 'resume')
    d = s.play(2)
    s.add('wait 10', 'tap %.1f %.1f' % driver.PAUSE)
    d = s.wait_until(has_widget('menu'))
    s.add('wait 10')
    tap_widget(s, d, 'menu')
    s.add('wait 60')
    return s


def level044_left_closed(build):
    """Level 44 on a first attempt: the shield tip, a shield from the stock on the skulls' field, touch shots; the
    window closes mid-level: left."""
    s = Session(build, 44, progress=progress(props=[0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0], best=44), seed=44)
    d = s.wait_until(has_widget('close'))
    s.add('wait 10')
    tap_widget(s, d, 'close')
    close_offer(s)
    d = s.wait_ready()
    s.add('tap 190 50')
    d = s.play(4)
    s.add('tap 190 50')
    d = s.play(2)
    return s


def level046_touch(build):
    """Level 46, seven shots, skulls, colourful, lightning and super bubbles: touch shots, the offer of more bubbles
    declined; lost."""
    s = Session(build, 46, progress=progress(levels=[(46, 1, 500)], best=46), seed=46)
    close_offer(s)
    play_out(s, 30, aim='random')
    wait_result(s)
    return s


def own201_won_helpers(build):
    """Lightning, bomb, fire and super bubbles on the field, hit by touch shots; won."""
    s = Session(build, 201, level_file=own_level(201), progress=progress(levels=[(201, 1, 100)], best=201), seed=201)
    close_offer(s)
    play_out(s, 30)
    wait_result(s)
    return s


def own202_obstacles(build):
    """Stones (whole, cracked, broken), rubber, a leaf, colourful bubbles, skulls, a candy bubble and transparent
    bubbles, by touch; played to its end."""
    s = Session(build, 202, level_file=own_level(202), progress=progress(levels=[(202, 1, 100)], best=202), seed=202)
    close_offer(s)
    play_out(s, 40)
    wait_result(s)
    return s


def own203_won_props(build):
    """Every prop button used from the stock (colourful, shield, bomb, lightning, fire, super), each shot by touch;
    won or played to its end."""
    s = Session(build, 203, level_file=own_level(203),
                progress=progress(props=[1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0], levels=[(203, 1, 100)], best=203),
                seed=203)
    close_offer(s)
    d = s.wait_ready()
    # Fire and super first and aimed anyhow, so that the field lasts until every button has been used.
    for prop in (4, 5, 1, 0, 2, 3):
        if ended(d):
            break
        s.add('tap %d 50' % (80 + 110 * prop))
        d = s.wait_until(lambda x: driver.ready(x) or ended(x), step=3)
        s.add('wait 60')
        d = s.play(1, aim='random')
    play_out(s, 30)
    wait_result(s)
    return s


def own204_won_bought_keys(build):
    """The offer's three props bought with coins (eight more bubbles, the aim line, double coins), arrow-key aims
    fired by Return; won."""
    s = Session(build, 204, level_file=own_level(204), progress=progress(coins=500, levels=[(204, 1, 100)], best=204),
                seed=204)
    d = s.wait_until(has_widget('get_9'))
    s.add('wait 20')
    for name in ('get_9', 'get_10', 'get_11'):
        tap_widget(s, d, name)
        d = s.wait_until(lambda x: not has_widget(name)(x), step=2)
        s.add('wait 10')
    tap_widget(s, s.state(), 'shop_close')
    s.wait_until(lambda x: not driver.shop_open(x))
    d = s.wait_ready()
    while not ended(d) and not d.get('popups'):
        s.key_shot(d, fire='return')
        d = s.wait_ready()
    if not ended(d) and 'ShoppingLayer' in d.get('popups', []):
        decline_out_of_bubbles(s)
    wait_result(s)
    return s


def own205_lost_bought_more(build):
    """Three shots aimed anyhow; out of bubbles, eight more bought in the shop that opens and the shop closed; then
    out again and declined; lost."""
    s = Session(build, 205, level_file=own_level(205), progress=progress(coins=300, levels=[(205, 1, 100)], best=205),
                seed=205)
    close_offer(s)
    d = s.play(10, aim='random')
    d = s.wait_until(has_widget('get_8'))
    s.add('wait 15')
    tap_widget(s, d, 'get_8')
    s.wait_until(lambda x: not has_widget('get_8')(x), step=2)
    s.add('wait 10')
    tap_widget(s, d, 'shop_close')
    s.wait_until(lambda x: not driver.shop_open(x))
    d = s.play(20, aim='random')
    if not ended(d):
        decline_out_of_bubbles(s)
    wait_result(s)
    return s


def own206_left_restart(build):
    """Two touch shots, then the pause menu's restart: the attempt is left (the restarted one is not kept)."""
    s = Session(build, 206, level_file=own_level(206), progress=progress(levels=[(206, 1, 100)], best=206), seed=206)
    close_offer(s)
    s.play(2)
    s.add('wait 10', 'tap %.1f %.1f' % driver.PAUSE)
    d = s.wait_until(has_widget('restart'))
    s.add('wait 10')
    tap_widget(s, d, 'restart')
    s.add('wait 60')
    s.keep = 0  # the first attempt
    return s


def own207_won_banner(build):
    """Under a phone's banner band (the cannon and the prop buttons lifted), touch shots and swaps; won."""
    s = Session(build, 207, level_file=own_level(207), progress=progress(levels=[(207, 1, 100)], best=207),
                qa={'banner': True}, seed=207)
    close_offer(s)
    play_out(s, 30)
    wait_result(s)
    return s


def own208_colours(build):
    """The fifth to seventh colours, candies and skulls on them, by touch; played to its end."""
    s = Session(build, 208, level_file=own_level(208), progress=progress(levels=[(208, 1, 100)], best=208), seed=208)
    close_offer(s)
    play_out(s, 30)
    wait_result(s)
    return s


PLANS = {
    'level001-won-touch': level001_won_touch,
    'level002-lost-keys': level002_lost_keys,
    'level005-left-menu': level005_left_menu,
    'level044-left-closed': level044_left_closed,
    'level046-lost-touch': level046_touch,
    'own201-won-helpers': own201_won_helpers,
    'own202-lost-obstacles': own202_obstacles,
    'own203-won-props': own203_won_props,
    'own204-won-bought-keys': own204_won_bought_keys,
    'own205-lost-bought-more': own205_lost_bought_more,
    'own206-left-restart': own206_left_restart,
    'own207-won-banner': own207_won_banner,
    'own208-won-colours': own208_colours,
}

BUILD = None


def own_level(n):
    """Writes the corpus's own level n into tests/replays/levels/ (encoded with the game's codec) and returns it."""
    shots, rows = OWN_LEVELS[n]
    text = '{"s":%d,"e":"%s"}' % (shots, '\\n'.join(rows))
    os.makedirs(LEVELS, exist_ok=True)
    path = os.path.join(LEVELS, '%d.b' % n)
    out = subprocess.run([os.path.join(BUILD, 'tools/data/orbveil-data'), 'encode'], input=text.encode(),
                         stdout=subprocess.PIPE, check=True).stdout
    with open(path, 'wb') as f:
        f.write(out)
    return path


def main():
    global BUILD
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('--build', default=os.path.join(ROOT, 'build'), help='the build tree holding orbveil')
    ap.add_argument('names', nargs='*', help='attempts to record (default: all)')
    args = ap.parse_args()
    BUILD = os.path.abspath(args.build)
    driver.BUILD = BUILD
    names = args.names or list(PLANS)
    os.makedirs(CORPUS, exist_ok=True)
    for name in names:
        s = PLANS[name](BUILD)
        files = s.finish()
        keep = getattr(s, 'keep', -1)
        if not files:
            raise RuntimeError(name + ': the game wrote no replay')
        text = files[keep]
        with open(os.path.join(CORPUS, name + '.txt'), 'w') as f:
            f.write(text)
        level = int(text.split('\n')[2].split()[1])
        if not s.level_file:
            shutil.copyfile(os.path.join(ROOT, 'res', 'levelsout', '%d.b' % level), os.path.join(LEVELS, '%d.b' % level))
        end = [line for line in text.split('\n') if line.startswith('end ')][0]
        print('%-28s %s (%d runs)' % (name, end, s.runs))
        s.close()


if __name__ == '__main__':
    main()
