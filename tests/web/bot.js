// A small player for the browser tests: reads the play dump, tries aims with the finger down, and fires where the
// ready bubble joins the largest group of its kind (candies first). Enough to win the small test levels.
'use strict';
const { qa, dump, waitForState } = require('./browser.js');

const R = 30.5;
const ROW_PITCH = 2 * R * 0.8660252948527859;
const COLS = 11;

function cellPosition(row, col) {
  return { x: 2 * col * R + R + (row % 2) * R, y: -(row * ROW_PITCH + R) };
}

function cellAt(x, y) {
  const row = Math.trunc((-y - R) / ROW_PITCH + 0.5);
  const col = Math.trunc((x - (row % 2) * R - R) / (2 * R) + 0.5);
  return { row, col };
}

function neighbours(row, col) {
  const shift = row % 2;  // odd rows sit half a bubble to the right
  return [[row, col - 1], [row, col + 1], [row - 1, col - 1 + shift], [row - 1, col + shift],
          [row + 1, col - 1 + shift], [row + 1, col + shift]].filter(([r, c]) => r >= 0 && c >= 0 && c < COLS);
}

/// The group of `kind` that a bubble of that kind landing at `at` would join (with it), and its candies.
function groupAt(board, at, kind) {
  const seen = new Set([`${at.row},${at.col}`]);
  const todo = [[at.row, at.col]];
  let size = 0, candies = 0;
  while (todo.length) {
    const [r, c] = todo.pop();
    size++;
    for (const [nr, nc] of neighbours(r, c)) {
      const key = `${nr},${nc}`;
      const cell = board[nr] && board[nr][nc];
      if (seen.has(key) || !cell || cell.kind !== kind) continue;
      seen.add(key);
      if (cell.candy) candies++;
      todo.push([nr, nc]);
    }
  }
  return { size, candies };
}

function ready(s) {
  return s.scene === 'play' && ((s.gameState === 3 && s.cannon.ready !== null && s.cannon.swapCount === 0 &&
                                 !s.bar.moving && s.popups.length === 0) || s.gameState >= 5);
}

/// Plays shots until the level is won or lost (or `maxShots` were fired); returns the last state.
async function playLevel(page, maxShots = 40) {
  for (let shot = 0; shot < maxShots; shot++) {
    const s = await waitForState(page, ready, 'the cannon to be ready');
    if (s.gameState >= 5) return s;
    const kind = s.cannon.ready;
    const onScreen = (p) => ({ x: p.x, y: s.bar.y + p.y });
    // Every bubble of the field is a place to aim at; the dump says where each aim ends.
    const targets = [];
    s.board.forEach((row, r) => row.forEach((cell, c) => { if (cell) targets.push(onScreen(cellPosition(r, c))); }));
    targets.push({ x: 360, y: s.bar.y - 30 });
    let best = null;
    await qa(page, `down ${targets[0].x.toFixed(1)} ${targets[0].y.toFixed(1)}`);
    for (const t of targets) {
      const a = await qa(page, `move ${t.x.toFixed(1)} ${t.y.toFixed(1)}\ndump`);
      const end = a.dump.pathPoints[a.dump.pathPoints.length - 1];
      if (!end) continue;
      const landing = cellAt(end.x, end.y);
      const g = groupAt(s.board, landing, kind);
      // Burst a group with a candy, else build next to a candy, else burst any group, else pair up high.
      const score = g.size >= 3 ? 100 * g.size + 1000 * g.candies : 500 * g.candies + 10 * g.size - landing.row;
      if (!best || score > best.score) best = { score, t };
    }
    const t = best ? best.t : targets[targets.length - 1];
    if (process.env.ORBVEIL_BOT_LOG) {
      console.log(`shot ${shot}: kind ${kind}, best ${JSON.stringify(best)}`);
      console.log(s.board.map((row) => row.map((x) => (x ? x.kind + (x.candy ? 'c' : ' ') : '. ').padStart(3)).join('')).join('\n'));
    }
    await qa(page, `move ${t.x.toFixed(1)} ${t.y.toFixed(1)}\nup ${t.x.toFixed(1)} ${t.y.toFixed(1)}\nwait 2`);
  }
  return dump(page);
}

module.exports = { playLevel, ready };
