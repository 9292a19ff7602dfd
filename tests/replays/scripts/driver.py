# SPDX-License-Identifier: MIT
"""Plays a level attempt with the desktop program, headless, through QA scripts, so that the game writes its replay.

A session keeps the script of the attempt so far. To decide what to do next it runs that script again from the
start with a few look-ahead lines (waits and dumps, or an aim swept over many directions with a dump at each)
and reads the dumps; the look-ahead lines are then dropped and only the chosen input is kept. The game is the same
from the start of every run (its random generator starts from the same state and every frame is one frame of game
time), so the kept script always reaches the state the dumps showed. The last run of the whole script writes the
replay into the data directory, from where record.py takes it.
"""

import json
import math
import os
import random
import shutil
import subprocess
import tempfile

# Where the screen's controls are, in design units (720 wide, y up), for the 1200-unit-high headless screen.
CANNON = (360.0, 173.0)           # the cannon's centre, without a banner band
WAITING = (634.0, 239.0)          # the bubble on the stand beside the cannon (a tap swaps)
PAUSE = (674.5, 1160.0)           # the pause button in the title bar
SHOP_CLOSE = (653.0, 924.0)       # the pre-level offer's close button

RADIUS = 30.5
ROW_FACTOR = 0.8660252948527859
ROW_PITCH = 2 * RADIUS * ROW_FACTOR

COLOURS = range(1, 8)
TRANSPARENT, RUBBER, STONE_1, LIGHTNING, LEAF, SUPER, BOMB, FIRE, COLOURFUL, STONE_2, STONE_3, CANDY = (
    8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19)
STONES = (STONE_1, STONE_2, STONE_3)
HELPERS = (LIGHTNING, SUPER, BOMB, FIRE)

GS_READY, GS_FAILED, GS_WON = 3, 5, 6


def cell_of(x, y):
    """The cell a point of the field's space lies in (as the game rounds it)."""
    row = int((-y - RADIUS) / ROW_PITCH + 0.5)
    col = int((x - (row % 2) * RADIUS - RADIUS) / (2 * RADIUS) + 0.5)
    return row, col


def around(row, col):
    """The six neighbours of a cell; odd rows sit half a bubble to the right."""
    if row % 2 == 0:
        cells = [(row, col - 1), (row, col + 1), (row - 1, col - 1), (row - 1, col), (row + 1, col - 1), (row + 1, col)]
    else:
        cells = [(row, col - 1), (row, col + 1), (row - 1, col), (row - 1, col + 1), (row + 1, col), (row + 1, col + 1)]
    return [(r, c) for r, c in cells if 0 <= r < 100 and 0 <= c < 11]


class Field:
    """The board of a dump as a dictionary of cells, with the few searches the chooser needs."""

    def __init__(self, dump):
        self.cells = {}
        for r, row in enumerate(dump.get('board') or []):
            for c, cell in enumerate(row):
                if cell:
                    self.cells[(r, c)] = cell

    def kind(self, rc):
        cell = self.cells.get(rc)
        return cell['kind'] if cell else 0

    def group(self, start, kind, cells):
        seen, todo = {start}, [start]
        while todo:
            rc = todo.pop()
            for n in around(*rc):
                if n not in seen and n in cells and cells[n]['kind'] == kind:
                    seen.add(n)
                    todo.append(n)
        return seen

    def fallers(self, cells):
        """Cells no longer held by the ceiling or a stone."""
        held = set((rc for rc in cells if rc[0] == 0 or cells[rc]['kind'] in STONES))
        todo = list(held)
        while todo:
            rc = todo.pop()
            for n in around(*rc):
                if n in cells and n not in held:
                    held.add(n)
                    todo.append(n)
        return [rc for rc in cells if rc not in held]

    def value(self, shot, land, target):
        """How good a shot of kind `shot` is that lands in `land` against `target`: candies won count most."""
        cells = dict(self.cells)
        removed = set()
        target_kind = self.kind(target) if target else 0
        if target_kind in HELPERS or (self.kind(land) in (LIGHTNING, BOMB, FIRE)):
            hit = target if target_kind in HELPERS else land
            k = self.kind(hit)
            if k == LIGHTNING:
                removed = {rc for rc in cells if rc[0] == hit[0]}
            elif k == FIRE:
                removed = {rc for rc in cells if rc[1] == hit[1] and rc[0] <= hit[0]}
            elif k == BOMB:
                removed = {rc for rc in cells if abs(rc[0] - hit[0]) <= 2 and abs(rc[1] - hit[1]) <= 2}
            elif k == SUPER:
                removed = {rc for rc in cells if cells[rc]['kind'] == shot} | {hit}
            bonus = 6
        elif shot == LIGHTNING:
            removed, bonus = {rc for rc in cells if rc[0] == land[0]}, 2
        elif shot == FIRE:
            removed, bonus = {rc for rc in cells if rc[1] == land[1] and rc[0] <= land[0]}, 2
        elif shot == BOMB:
            removed, bonus = {rc for rc in cells if abs(rc[0] - land[0]) <= 2 and abs(rc[1] - land[1]) <= 2}, 2
        elif shot == SUPER:
            removed, bonus = ({rc for rc in cells if cells[rc]['kind'] == target_kind} if target_kind in range(1, 9)
                              else set()), 2
        else:
            kind = shot
            if shot == COLOURFUL:
                if target_kind not in COLOURS:
                    return -1.0
                kind = target_kind
            cells[land] = {'kind': kind, 'candy': False, 'skull': False}
            grp = self.group(land, kind, cells)
            if len(grp) >= 3:
                removed, bonus = grp, 1
            else:
                same = sum(1 for n in around(*land) if n in cells and cells[n]['kind'] == kind)
                return 0.3 * same - 0.01 * land[0]
        removed = {rc for rc in removed if not (rc in self.cells and self.cells[rc]['kind'] in STONES)}
        rest = {rc: v for rc, v in cells.items() if rc not in removed}
        dropped = self.fallers(rest)
        gone = list(removed) + dropped
        candies = sum(1 for rc in gone if rc in self.cells and self.cells[rc]['candy'])
        return bonus + 20 * candies + len(gone)


def ready(dump):
    """The cannon can be aimed: a play screen at rest with nothing open over it."""
    return (dump.get('scene') == 'play' and dump.get('gameState') == GS_READY and not dump.get('popups')
            and not dump['bar']['moving'] and dump['cannon']['ready'] is not None
            and dump['cannon']['swapCount'] == 0)


def shop_open(dump):
    return any(w['name'] == 'shop_close' and w['enabled'] for w in dump.get('widgets', []))


def ended(dump):
    return dump.get('scene') != 'play' or dump.get('gameState') in (GS_FAILED, GS_WON)


class Session:
    """One attempt being written: the program, its data directory's starting files and the script so far."""

    def __init__(self, build, level, level_file=None, progress=None, qa=None, seed=1):
        self.build = build
        self.level = level
        self.level_file = level_file  # a level file of our own, put at DATA_DIR/levelsout/N.b
        self.progress = progress      # saved progress imported before the run (orbveil-data import)
        self.qa = qa                  # the desktop host's answers (orbveil --qa)
        self.lines = []
        self.pick = random.Random(seed)
        self.work = tempfile.mkdtemp(prefix='orbveil-corpus-')
        self.template = os.path.join(self.work, 'template')
        os.makedirs(self.template)
        if level_file:
            os.makedirs(os.path.join(self.template, 'levelsout'))
            shutil.copyfile(level_file, os.path.join(self.template, 'levelsout', '%d.b' % level))
        if progress is not None:
            subprocess.run([os.path.join(build, 'tools/data/orbveil-data'), 'import', self.template],
                           input=json.dumps(progress).encode(), check=True, stdout=subprocess.DEVNULL)
            for name in os.listdir(self.template):
                if name.startswith('backup-'):
                    shutil.rmtree(os.path.join(self.template, name))
        self.runs = 0

    # ---- Running the program ---------------------------------------------------------------------------------

    def run(self, extra=(), dumps=0):
        """Runs the script so far and `extra`; `{dumpN}` in an extra line names dump file N. Returns the dumps and
        the data directory the run left."""
        self.runs += 1
        data = os.path.join(self.work, 'data')
        shutil.rmtree(data, ignore_errors=True)
        shutil.copytree(self.template, data)
        names = [os.path.join(self.work, 'dump-%d.json' % i) for i in range(dumps)]
        for n in names:
            if os.path.exists(n):
                os.remove(n)
        script = os.path.join(self.work, 'script.txt')
        with open(script, 'w') as f:
            for line in list(self.lines) + [e.format(**{'dump%d' % i: n for i, n in enumerate(names)}) for e in extra]:
                f.write(line + '\n')
        cmd = [os.path.join(self.build, 'platform/desktop/orbveil'), '--headless', '--data-dir', data,
               '--level', str(self.level), '--script', script]
        if self.qa is not None:
            qa = os.path.join(self.work, 'qa.json')
            with open(qa, 'w') as f:
                json.dump(self.qa, f)
            cmd += ['--qa', qa]
        subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        out = []
        for n in names:
            with open(n) as f:
                out.append(json.load(f))
        return out, data

    def state(self):
        return self.run(['dump {dump0}'], 1)[0][0]

    def wait_until(self, test, step=3, limit=1200):
        """Waits (whole `step`s of frames) until `test` holds for a dump; returns that dump."""
        extra = []
        for i in range(limit // step):
            extra += ['wait %d' % step, 'dump {dump%d}' % i]
        dumps, _ = self.run(extra, limit // step)
        for i, d in enumerate(dumps):
            if test(d):
                self.lines.append('wait %d' % (step * (i + 1)))
                return d
        raise RuntimeError('level %d: nothing happened in %d frames' % (self.level, limit))

    def wait_ready(self):
        """Waits until the cannon can be aimed, a shop is open or the attempt has ended; returns the dump."""
        return self.wait_until(lambda d: ready(d) or ended(d) or shop_open(d))

    def add(self, *lines):
        self.lines.extend(lines)

    # ---- Choosing a shot -------------------------------------------------------------------------------------

    def cannon(self, dump):
        return CANNON[0], CANNON[1] + (self.qa or {}).get('banner', False) * 93.6

    def touch_points(self, dump):
        """Screen points that aim the cannon over the upward half-circle, each on the screen."""
        cx, cy = self.cannon(dump)
        points = []
        for deg in range(17, 164):
            a = math.radians(deg)
            reach = min(340 / abs(math.cos(a)) if abs(math.cos(a)) > 1e-6 else 1e9, 900 / math.sin(a))
            x, y = cx + math.cos(a) * reach, cy + math.sin(a) * reach
            if y > cy + 100:
                points.append((round(x, 1), round(y, 1)))
        return points

    def paths(self, probe, count):
        """Runs `probe` (aims followed by dumps) and returns one (landing cell, target cell) per dump."""
        dumps, _ = self.run(probe, count)
        out = []
        for d in dumps:
            pts = d.get('pathPoints') or []
            if not pts:
                out.append(None)
                continue
            land = cell_of(pts[-1]['x'], pts[-1]['y'])
            t = d.get('collisionRowCol')
            out.append((land, (t['row'], t['col']) if t else None))
        return out

    def best(self, dump, options, kinds):
        """The best of `options` (index, (landing, target)) for each kind in `kinds`: a list of (value, index)."""
        field = Field(dump)
        result = []
        for kind in kinds:
            scored = []
            for i, o in options:
                if o is None:
                    continue
                scored.append((field.value(kind, o[0], o[1]) + self.pick.random() * 0.05, i))
            scored.sort(reverse=True)
            result.append(scored[0] if scored else (-9, None))
        return result

    def choose(self, dump, options, kinds, aim):
        """The best options for each kind, or for `aim` 'random' any option that hits something (and no swap)."""
        if aim == 'best':
            return self.best(dump, options, kinds)
        valid = [i for i, o in options if o is not None]
        return [(0, self.pick.choice(valid))]

    def touch_shot(self, dump, swap_by='touch', aim='best'):
        """Aims by touch at the best landing (swapping first when the waiting bubble does clearly better) and fires."""
        points = self.touch_points(dump)
        probe = ['aim %.1f %.1f' % points[0]]
        for i, p in enumerate(points):
            probe += ['move %.1f %.1f' % p, 'dump {dump%d}' % i]
        options = list(enumerate(self.paths(probe, len(points))))
        ready_kind, waiting_kind = dump['cannon']['ready'], dump['cannon']['waiting']
        kinds = [ready_kind] + ([waiting_kind] if waiting_kind is not None else [])
        scores = self.choose(dump, options, kinds, aim)
        choice = scores[0]
        if len(scores) > 1 and scores[1][0] > scores[0][0] + 3 and scores[1][1] is not None:
            self.swap(swap_by)
            dump = self.wait_ready()
            if ended(dump):
                return dump
            choice = scores[1]
        x, y = points[choice[1]]
        # A finger put down a little off the aim, dragged onto it, and lifted.
        x0, y0 = points[max(0, choice[1] - 3)]
        self.add('down %.1f %.1f' % (x0, y0), 'wait %d' % self.pick.randint(1, 3), 'move %.1f %.1f' % (x, y),
                 'wait %d' % self.pick.randint(0, 2), 'up %.1f %.1f' % (x, y))
        return None

    def swap(self, by):
        """Swaps the ready and the waiting bubble: a tap on the waiting one, or a key (`by` names it)."""
        if by == 'touch':
            self.add('tap %.1f %.1f' % (WAITING[0], WAITING[1] + (self.qa or {}).get('banner', False) * 93.6))
        else:
            self.add('key ' + by)

    def key_shot(self, dump, fire='up', swap_by='touch', aim='best'):
        """Turns the aim with the arrow keys to the best landing, swapping first (by `swap_by`) when the waiting bubble
        does clearly better, and fires with `fire`. Only keys a replay file of format 1 holds are pressed: no Tab,
        Shift or S."""
        # Two sweeps from where the aim stands, one to each side, each press dumped (the aim stops at 75.5 degrees).
        n = 76
        options = []
        for key, sign in (('left', -1), ('right', 1)):
            probe = []
            for i in range(n):
                probe += ['key ' + key, 'dump {dump%d}' % i]
            for i, o in enumerate(self.paths(probe, n)):
                options.append((sign * (i + 1), o))
        ready_kind, waiting_kind = dump['cannon']['ready'], dump['cannon']['waiting']
        kinds = [ready_kind] + ([waiting_kind] if waiting_kind is not None else [])
        scores = self.choose(dump, options, kinds, aim)
        choice = scores[0]
        if len(scores) > 1 and scores[1][0] > scores[0][0] + 3 and scores[1][1] is not None:
            self.swap(swap_by)
            dump = self.wait_ready()
            if ended(dump):
                return dump
            choice = scores[1]
        off = choice[1]
        self.add(*(['key left' if off < 0 else 'key right'] * abs(off)))
        self.add('wait %d' % self.pick.randint(0, 2), 'key ' + fire)
        return None

    def play(self, shots, mode='touch', until=None, **how):
        """Plays up to `shots` shots (or until `until(dump)` holds); returns the last dump."""
        dump = self.wait_ready()
        for _ in range(shots):
            if ended(dump) or (until and until(dump)):
                return dump
            if dump.get('popups'):
                return dump
            if mode == 'touch':
                self.touch_shot(dump, **how)
            else:
                self.key_shot(dump, **how)
            dump = self.wait_ready()
        return dump

    # ---- The replay ------------------------------------------------------------------------------------------

    def finish(self, tail_frames=120):
        """Runs the whole script (plus a tail) once more and returns the replay files it left, oldest first."""
        self.add('wait %d' % tail_frames)
        _, data = self.run()
        rdir = os.path.join(data, 'replays')
        files = sorted(os.listdir(rdir)) if os.path.isdir(rdir) else []
        out = []
        for name in files:
            with open(os.path.join(rdir, name)) as f:
                out.append(f.read())
        return out

    def close(self):
        shutil.rmtree(self.work, ignore_errors=True)
