// Level codes in the browser, in Debian's chromium, headless: a link "…/#level=CODE" opens its level at the start
// and when the hash changes, a bad one says so over the title; the menu's "Paste level code" reads the browser's
// clipboard when it is allowed and says so when it is not. Run by tests/web/run.sh.
'use strict';
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('child_process');
const path = require('path');
const b = require('./browser.js');

const REFUSED = 'The browser did not allow reading the clipboard.';

// The code of packaged level N, made by the data tool of the desktop build ($ORBVEIL_DATA_TOOL, else build/).
function levelCode(n) {
  const tool = process.env.ORBVEIL_DATA_TOOL || path.join(b.ROOT, 'build/tools/data/orbveil-data');
  return execFileSync(tool, ['level-code', String(n), '--res', path.join(b.ROOT, 'res')]).toString().trim();
}

// Which cells of the field hold a bubble, row by row: the level's shape, whatever colour shift it was drawn with.
function shape(state) {
  return (state.board || []).map((row) => row.map((cell) => (cell ? 'o' : '.')).join('')).join('/');
}

async function toTitle(page) {
  await b.qa(page, 'host skipLoading');
  return b.waitForState(page, (s) => s.scene === 'title', 'the title screen', 600);
}

async function noticeAfter(page, act) {
  await page.evaluate(() => { window.orbveilNotice = ''; });
  await act();
  return (await page.waitForFunction(() => window.orbveilNotice, null, { timeout: 20000 })).jsonValue();
}

async function pasteFromMenu(page) {
  await page.click('#menu-button');
  await page.click('#paste-code');
}

let session, level5;
before(async () => {
  session = await b.start();
  // The shape of packaged level 5 as its own play screen shows it, for the pasted copies to be compared with.
  const context = await session.context();
  const page = await context.newPage();
  await b.openGame(page, session.url);
  await toTitle(page);
  await b.qa(page, 'level 5');
  level5 = shape(await b.waitForState(page, (s) => s.scene === 'play' && s.level === 5 && s.board, 'level 5'));
  await context.close();
});
after(async () => { if (session) await session.close(); });

describe('a link with a level code', () => {
  it('opens the level of `orbveil-data level-code 5` on a fresh profile and takes the hash off the address', async () => {
    const context = await session.context();
    const page = await context.newPage();
    const code = levelCode(5);
    await b.openGame(page, `${session.url}#level=${code}`);
    const historyBefore = await page.evaluate(() => history.length);
    assert.equal(await page.evaluate(() => location.hash), '');
    await b.qa(page, 'host skipLoading');  // the level opens once the title has shown
    const play = await b.waitForState(page, (s) => s.scene === 'play' && s.board, 'the pasted level');
    assert.equal(play.level, 1, 'it stands in for the current level, the first on a fresh profile');
    assert.equal(play.shotsLeft, 14, 'level 5 gives 14 shots');
    assert.equal(shape(play), level5);
    assert.match(await page.evaluate(() => window.orbveilNotice), /Level opened from its code/);
    // Reading the link added no entry: the page has as many as one opened without a hash, and one more (its own,
    // as for any screen off the title) once the level shows.
    const plain = await context.newPage();
    await plain.goto(session.url);
    assert.equal(historyBefore, await plain.evaluate(() => history.length));
    assert.equal(await page.evaluate(() => history.length), historyBefore + 1);
    assert.deepEqual(page.orbveilErrors, []);
    await context.close();
  });

  it('opens the level when the hash changes to a link, and a bad one says why over the title', async () => {
    const context = await session.context();
    const page = await context.newPage();
    await b.openGame(page, session.url);
    await toTitle(page);
    const good = levelCode(5);
    const cases = [
      { name: 'a good code', code: good, says: /Level opened/, scene: 'play' },
      { name: 'a cut code', code: good.slice(0, -5), says: /^No level opened: .*cut short/, scene: 'title' },
      { name: 'a changed letter', code: good.slice(0, 20) + (good[20] === 'A' ? 'B' : 'A') + good.slice(21),
        says: /^No level opened: .*damaged/, scene: 'title' },
      { name: 'no code at all', code: 'hello', says: /^No level opened: not a level code/, scene: 'title' },
    ];
    for (const c of cases) {
      const said = await noticeAfter(page, () => page.evaluate((h) => { location.hash = h; }, `#level=${c.code}`));
      assert.match(said, c.says, c.name);
      const state = await b.waitForState(page, (s) => s.scene === c.scene && (c.scene !== 'play' || s.board), c.scene);
      if (c.scene === 'play') assert.equal(shape(state), level5, c.name);
      assert.equal(await page.evaluate(() => location.hash), '', c.name);
    }
    assert.deepEqual(page.orbveilErrors, []);
    await context.close();
  });
});

describe('the menu\'s Paste level code', () => {
  it('reads the clipboard when the browser allows it and opens the level', async () => {
    const context = await session.context({ permissions: ['clipboard-read', 'clipboard-write'] });
    const page = await context.newPage();
    await b.openGame(page, session.url);
    await toTitle(page);
    await page.evaluate((code) => navigator.clipboard.writeText(code), levelCode(5));
    const said = await noticeAfter(page, () => pasteFromMenu(page));
    assert.match(said, /Level opened from its code/);
    const play = await b.waitForState(page, (s) => s.scene === 'play' && s.board, 'the pasted level');
    assert.equal(shape(play), level5);
    // Something that is no code leaves the level on screen and says why.
    await page.evaluate(() => navigator.clipboard.writeText('a shopping list'));
    assert.match(await noticeAfter(page, () => pasteFromMenu(page)), /^No level opened: not a level code/);
    await b.waitFrames(page, 40);
    assert.equal((await b.dump(page)).scene, 'play');
    assert.deepEqual(page.orbveilErrors, []);
    await context.close();
  });

  it('says the browser did not allow it when reading the clipboard is refused, and the game plays on', async () => {
    const context = await session.context();
    const page = await context.newPage();
    await b.openGame(page, session.url);
    await toTitle(page);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Browser.setPermission', { permission: { name: 'clipboard-read' }, setting: 'denied',
                                              origin: new URL(session.url).origin });
    assert.equal(await noticeAfter(page, () => pasteFromMenu(page)), REFUSED);
    await b.waitFrames(page, 10);
    assert.equal((await b.dump(page)).scene, 'title');
    assert.deepEqual(page.orbveilErrors, []);
    await context.close();
  });
});
