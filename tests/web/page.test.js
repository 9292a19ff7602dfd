// The page's history logic (platform/web/page.js), in node without a browser or a web build: one entry of the
// page's own while the game is off its title, none on it, and the browser's back going to the game or leaving;
// and the level code a link's address carries.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { backHistory, levelCodeOfHash } = require('../../platform/web/page.js');

// A browser's session history: the page's first entry, then what pushState adds; back() beyond the first entry
// leaves the page. Each back fires popstate on the page, as the browser does, unless the page was left.
function browser() {
  const b = { entries: 1, at: 0, left: false, backsSent: 0 };
  b.history = {
    pushState() {
      b.entries = b.at + 2;  // a push drops the entries ahead of the current one
      b.at += 1;
    },
    back() { b.pressBack(); },
  };
  b.page = backHistory(b.history, () => { b.backsSent += 1; });
  b.pressBack = () => {
    if (b.at === 0) {
      b.left = true;
      return;
    }
    b.at -= 1;
    b.page.popstate();
  };
  return b;
}

test('the title pushes nothing, so the first back leaves the page', () => {
  const b = browser();
  b.page.screen(true);
  assert.strictEqual(b.entries, 1);
  b.pressBack();
  assert.strictEqual(b.left, true);
  assert.strictEqual(b.backsSent, 0);
});

test('leaving the title pushes one entry, however many screens follow', () => {
  const b = browser();
  b.page.screen(true);
  for (const title of [false, false, false]) b.page.screen(title);  // map, level, result
  assert.strictEqual(b.entries, 2);
  assert.strictEqual(b.at, 1);
});

test('back off the title goes to the game and keeps the page; back on the title then leaves', () => {
  // Each row: the screens the game shows after a back, and whether the page is left by the next one.
  const roads = [
    { name: 'map to title', after: [[true]], lastLeaves: true },
    { name: 'level to pause to map to title', after: [[false], [false], [true]], lastLeaves: true },
    { name: 'the title shows only after the game has handled back', after: [[false, true]], lastLeaves: true },
  ];
  for (const road of roads) {
    const b = browser();
    b.page.screen(true);
    b.page.screen(false);
    for (const screens of road.after) {
      b.pressBack();
      assert.strictEqual(b.left, false, road.name);
      screens.forEach((t) => b.page.screen(t));
      assert.ok(b.entries <= 2, `${road.name}: ${b.entries} entries`);
    }
    assert.strictEqual(b.backsSent, road.after.length, road.name);
    b.pressBack();
    assert.strictEqual(b.left, road.lastLeaves, road.name);
    assert.strictEqual(b.backsSent, road.after.length, `${road.name}: the leaving back reaches no game`);
  }
});

test('a title reached by the game\'s own buttons leaves at the next back', () => {
  const b = browser();
  b.page.screen(true);
  b.page.screen(false);
  b.page.screen(true);  // the map's own back button, not the browser's
  b.pressBack();
  assert.strictEqual(b.left, true);
  assert.strictEqual(b.backsSent, 0);
});

test('a popstate of an entry that is not the page\'s is left alone', () => {
  const b = browser();
  b.page.popstate();
  assert.strictEqual(b.backsSent, 0);
  assert.strictEqual(b.entries, 1);
});

test('a link\'s level code is what follows #level=, unescaped; any other address has none', () => {
  const cases = [
    ['', null],
    ['#', null],
    ['#level=', null],
    ['#levels=ov-AQ', null],
    ['#x#level=ov-AQ', null],
    ['#level=ov-AQB_-x', 'ov-AQB_-x'],
    ['#level=ov-AQ%42', 'ov-AQB'],       // escaped on the way
    ['#level=ov-AQ%E0%A4%A', 'ov-AQ%E0%A4%A'],  // a broken escape stays as it is, for the game to refuse
    ['#level=not a code', 'not a code'],  // the game says what is wrong with it
  ];
  for (const [hash, code] of cases) assert.strictEqual(levelCodeOfHash(hash), code, JSON.stringify(hash));
});
