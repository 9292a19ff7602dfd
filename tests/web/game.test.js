// The browser build in Debian's chromium, headless: the page, the screens a player goes through, saving, offline
// play, touch on a phone-sized screen. Run by .ci/run after the desktop suite (tests/web/run.sh).
'use strict';
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const b = require('./browser.js');
const { playLevel, ready } = require('./bot.js');

// Where the game's parts lie on a 720 x 1200 screen (the 480 x 800 page) and on a phone's taller one alike:
// the title's play button and the map's first levels keep their place above the bottom edge.
const PLAY_BUTTON = [360, 360];  // no banner band raises it (the host shows no banner)
const MAP_LEVEL_1 = [206, 144];

let session;
before(async () => { session = await b.start(); });
after(async () => { if (session) await session.close(); });

async function toTitle(page) {
  await b.qa(page, 'host skipLoading');
  return b.waitForState(page, (s) => s.scene === 'title', 'the title screen', 600);
}

// From the title to level 1 with real clicks or taps, closing its tip and the pre-level offer.
async function titleToLevel1(page, how) {
  await b.press(page, ...PLAY_BUTTON, how);
  await b.waitForState(page, (s) => s.scene === 'map', 'the level map');
  await b.waitFrames(page, 30);
  await b.press(page, ...MAP_LEVEL_1, how);
  await b.waitForState(page, (s) => s.scene === 'play' && b.widget(s, 'close'), 'the level tip');
  await b.waitFrames(page, 60);
  const tipClose = b.widget(await b.dump(page), 'close');
  await b.press(page, tipClose.x, tipClose.y, how);
  await b.waitForState(page, (s) => b.widget(s, 'shop_close'), 'the pre-level offer');
  await b.waitFrames(page, 60);  // the panel slides in
  return b.dump(page);
}

describe('the game in a desktop-sized page', () => {
  let context, page;
  before(async () => {
    context = await session.context();
    page = await context.newPage();
  });
  after(async () => { await context.close(); });

  it('loads our page with its manifest, icon, licences and service worker and reaches the title screen', async () => {
    await b.openGame(page, session.url);
    const head = await page.evaluate(() => ({
      manifest: document.querySelector('link[rel=manifest]').href,
      icon: document.querySelector('link[rel=icon]').href,
      license: document.querySelector('link[rel=license]').href,
      licenceLink: document.getElementById('licences').href,
      title: document.title,
    }));
    assert.equal(head.title, 'Orbveil');
    const manifest = await (await page.request.get(head.manifest)).json();
    assert.equal(manifest.orientation, 'portrait');
    assert.ok((await page.request.get(head.icon)).ok());
    // The loading screen links the licences file beside the page; it names every library compiled in.
    assert.equal(head.licenceLink, head.license);
    const licences = await page.request.get(head.license);
    assert.ok(licences.ok());
    const text = await licences.text();
    for (const part of ['SDL2', 'SDL2_image', 'SDL2_ttf', 'SDL2_mixer', 'FreeType', 'zlib', 'libpng', 'libjpeg-turbo',
                        'libogg', 'libvorbis', 'pugixml', 'RapidJSON', 'stb', 'DejaVu Sans', 'Emscripten']) {
      assert.ok(text.includes(part), `licenses.txt does not name ${part}`);
    }
    // The loading screen lasts only as long as the loading: the title comes by itself within a few frames.
    await b.waitForState(page, (s) => s.scene === 'title', 'the title screen without a skipLoading', 60);
    assert.deepEqual(page.orbveilErrors, []);
  });

  it('goes title, map, level 1 by mouse; three shots lower the shots counter by three', async () => {
    const offer = await titleToLevel1(page, 'mouse');
    // The sound device is the browser's Web Audio, opened at start and playing after the first clicks.
    assert.equal(await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state),
                 'running');
    const close = b.widget(offer, 'shop_close');
    await b.press(page, close.x, close.y, 'mouse');
    let s = await b.waitForState(page, ready, 'the cannon to be ready');
    const shots = s.shotsLeft;
    assert.ok(shots >= 3, `level 1 has ${shots} shots`);
    for (let i = 1; i <= 3; i++) {
      await b.waitFrames(page, 20);  // the new bubble rolls into the barrel
      await b.press(page, 360, 900, 'mouse');
      s = await b.waitForState(page, (st) => st.shotsLeft === shots - i && ready(st), `shot ${i}`);
    }
    assert.equal(s.shotsLeft, shots - 3);
  });

  it('takes Escape and the browser\'s back as the game\'s back key', async () => {
    let s = await b.waitForState(page, ready, 'the cannon to be ready');
    const before = s.popups.length;
    await page.keyboard.press('Escape');
    s = await b.waitForState(page, (st) => st.popups.length > before, 'the pause menu after Escape', 120);
    await b.waitFrames(page, 60);
    let resume = b.widget(await b.dump(page), 'resume');
    await b.press(page, resume.x, resume.y, 'mouse');
    await b.waitForState(page, (st) => st.popups.length === before, 'the pause menu closed', 240);
    await b.waitFrames(page, 30);
    await page.evaluate(() => history.back());
    await b.waitForState(page, (st) => st.popups.length > before, 'the pause menu after the back gesture', 120);
    assert.ok(page.url().startsWith(session.url), 'the page stays');
    await b.waitFrames(page, 60);
    resume = b.widget(await b.dump(page), 'resume');
    await b.press(page, resume.x, resume.y, 'mouse');
    await b.waitForState(page, (st) => st.popups.length === before, 'the pause menu closed', 240);
  });

  it('wins a small test level, shows the result screen, and keeps the progress across a reload and offline', async () => {
    // Test level 1 played as level 5; the tips it opens are closed as a player closes them.
    const level = fs.readFileSync(path.join(b.ROOT, 'tests/data/levels/levelsout/1.b'));
    await page.evaluate((bytes) => {
      try { Module.FS.mkdir('/orbveil/levelsout'); } catch (e) { /* there already */ }
      Module.FS.writeFile('/orbveil/levelsout/5.b', new Uint8Array(bytes));
    }, [...level]);
    // The map has looked the level up already; any write through the game's files forgets resolved names.
    await b.qa(page, 'dump /tmp/orbveil-qa.json\nlevel 5');
    await b.closeTipsToOffer(page, 5, 'the pre-level offer of level 5');
    await b.waitFrames(page, 60);
    const offer = await b.dump(page);
    assert.equal(offer.level, 5);
    const close = b.widget(offer, 'shop_close');
    await b.qa(page, `tap ${close.x} ${close.y}`);
    const end = await playLevel(page);
    assert.equal(end.gameState, 6, `the level is won (candies left: ${end.candies && end.candies.left})`);
    const result = await b.waitForState(page, (s) => s.popups.includes('GameOver') && b.widget(s, 'result_next'),
                                        'the result screen', 3600);
    await b.waitFrames(page, 180);
    const next = b.widget(await b.dump(page), 'result_next');
    await b.qa(page, `tap ${next.x} ${next.y}`);
    const level6 = await b.waitForState(page, (s) => s.scene === 'play' && s.level === 6, 'level 6');
    assert.ok(level6.coins > 0 || result.coins > 0, 'the win earned coins');
    // Every save is stored in IndexedDB; wait for the last store to end, then reload.
    await page.waitForFunction(() => Module.orbveilStores > 0 && !Module.orbveilStorePending, null, { timeout: 20000 });
    const coins = level6.coins;
    const saved = await page.evaluate(() => Module.FS.readdir('/orbveil').filter((n) => /^season\d+\.b$/.test(n)));
    assert.ok(saved.length > 0, 'season files in the writable folder');

    // Offline from here: the service worker serves the page and the game.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await context.setOffline(true);
    try {
      await b.openGame(page);
      const files = await page.evaluate(() => Module.FS.readdir('/orbveil'));
      for (const name of saved) assert.ok(files.includes(name), `${name} came back from IndexedDB`);
      await b.qa(page, 'level 1');
      const s = await b.waitForState(page, (st) => st.scene === 'play', 'a play screen after the reload');
      assert.equal(s.coins, coins, 'the coin balance was kept');
    } finally {
      await context.setOffline(false);
    }
  });
});

describe('the game on a phone-sized touch screen (390 x 844 at device pixel ratio 3)', () => {
  let context, page;
  before(async () => {
    context = await session.context({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true,
                                      hasTouch: true });
    page = await context.newPage();
  });
  after(async () => { await context.close(); });

  it('draws sharp, takes one tap as one touch, aims by dragging, and never scrolls', async () => {
    await b.openGame(page, session.url);
    const size = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight, dpr: devicePixelRatio };
    });
    assert.equal(size.dpr, 3);
    assert.equal(size.cssW, 390);
    assert.equal(size.cssH, 844);
    assert.equal(size.w, 390 * 3);
    assert.equal(size.h, 844 * 3);
    await toTitle(page);
    const offer = await titleToLevel1(page, 'touch');
    // The offer's close button lies over the field: a second, mouse copy of the tap would fire a shot.
    const close = b.widget(offer, 'shop_close');
    await b.press(page, close.x, close.y, 'touch');
    let s = await b.waitForState(page, ready, 'the cannon to be ready');
    await b.waitFrames(page, 30);
    s = await b.dump(page);
    const shots = s.shotsLeft;
    assert.equal(s.gameState, 3, 'no shot was fired by the tap that closed the offer');

    // One finger: down, drag, release fires once.
    const cdp = await context.newCDPSession(page);
    const from = await b.toPage(page, 200, 600), to = await b.toPage(page, 500, 900);
    const point = (p) => [{ x: p.x, y: p.y, id: 1 }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
    for (let i = 1; i <= 5; i++) {
      const p = { x: from.x + (to.x - from.x) * i / 5, y: from.y + (to.y - from.y) * i / 5 };
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(p) });
    }
    await b.waitFrames(page, 2);
    const aiming = await b.dump(page);
    assert.ok(aiming.pathPoints.length > 0, 'the drag shows the aim path');
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    s = await b.waitForState(page, (st) => st.shotsLeft === shots - 1 && ready(st), 'the shot');
    await b.waitFrames(page, 30);
    assert.equal((await b.dump(page)).shotsLeft, shots - 1, 'one release, one shot');
    assert.deepEqual(await page.evaluate(() => [window.scrollX, window.scrollY, visualViewport.scale]), [0, 0, 1]);

    // What the screen shows is the game: many colours, not a blank or one-colour canvas.
    const shot = await page.locator('#canvas').screenshot();
    const colours = await page.evaluate(async (png) => {
      const img = await createImageBitmap(new Blob([new Uint8Array(png)], { type: 'image/png' }));
      const c = new OffscreenCanvas(img.width, img.height);
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      const d = g.getImageData(0, 0, img.width, img.height).data;
      const seen = new Set();
      for (let i = 0; i < d.length; i += 4 * 97) seen.add((d[i] >> 4) << 8 | (d[i + 1] >> 4) << 4 | (d[i + 2] >> 4));
      return seen.size;
    }, [...shot]);
    assert.ok(colours > 40, `the screenshot has ${colours} colours`);

    // Turned to landscape, the game stays a portrait box in the middle, still sharp, still playing.
    await page.setViewportSize({ width: 844, height: 390 });
    await b.waitFrames(page, 10);
    const turned = await page.evaluate(() => {
      const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
      return { w: c.width, h: c.height, left: r.left, cssW: r.width, cssH: r.height,
               ratio: Module._orbveil_buffer_ratio() };
    });
    assert.ok(turned.cssH <= 390 && turned.cssW < turned.cssH, `a portrait box: ${JSON.stringify(turned)}`);
    assert.ok(Math.abs(turned.left - (844 - turned.cssW) / 2) <= 1, 'centred');
    // Sharp at the buffer's ratio: the device's 3, or a step lower if a slow machine fell behind while playing.
    assert.equal(turned.w, Math.floor(turned.cssW * turned.ratio));
    assert.equal((await b.dump(page)).scene, 'play');
  });
});

describe('the drawing buffer when frames fall behind (390 x 844 at device pixel ratio 3)', () => {
  it('is lowered a step at a time while display callbacks are slow, with input still right, and comes back', async () => {
    const context = await session.context({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true,
                                            hasTouch: true });
    try {
      const page = await context.newPage();
      await b.openGame(page, session.url);
      await toTitle(page);
      // Every width the canvas takes, as the page sees it.
      await page.evaluate(() => {
        const c = document.getElementById('canvas');
        window.widthsSeen = [c.width];
        setInterval(() => { if (c.width !== window.widthsSeen[window.widthsSeen.length - 1]) window.widthsSeen.push(c.width); }, 20);
      });
      const widths = () => page.evaluate(() => window.widthsSeen);
      assert.deepEqual(await widths(), [390 * 3]);

      // A display that calls back 20 times a second, a third of what the game wants.
      await page.evaluate(() => {
        window.realAnimationFrame = window.requestAnimationFrame;
        window.requestAnimationFrame = (f) => setTimeout(() => f(performance.now()), 50);
      });
      const reached = (width, timeout) => page.waitForFunction((w) => window.widthsSeen[window.widthsSeen.length - 1] === w,
                                                               width, { timeout });
      await reached(390, 30000);
      assert.deepEqual(await widths(), [1170, 780, 585, 390]);
      const low = await page.evaluate(() => {
        const c = document.getElementById('canvas');
        return { h: c.height, cssW: c.clientWidth, cssH: c.clientHeight, ratio: Module._orbveil_buffer_ratio() };
      });
      assert.deepEqual(low, { h: 844, cssW: 390, cssH: 844, ratio: 1 });
      // The game's layout and its input follow: the title's play button is where it was, and a tap opens the map.
      await b.press(page, ...PLAY_BUTTON, 'touch');
      await b.waitForState(page, (s) => s.scene === 'map', 'the level map at the lowest buffer', 600);

      // The display keeps up again: the buffer climbs back one step at a time. How far it climbs is the machine's
      // (headless chromium draws WebGL on the processor: on two cores the device's full ratio may not keep up), so
      // the test asks for the first step, which the lowest buffer keeps up with anywhere.
      await page.evaluate(() => { window.requestAnimationFrame = window.realAnimationFrame; });
      await reached(585, 60000);
      assert.deepEqual((await widths()).slice(0, 5), [1170, 780, 585, 390, 585]);
      assert.equal((await b.dump(page)).scene, 'map');
      assert.deepEqual(page.orbveilErrors, []);
    } finally {
      await context.close();
    }
  });
});

describe('saved progress in IndexedDB', () => {
  it('keeps every change made just before the tab is closed, with no wait, 20 times in a row', async () => {
    // A watched video's coins are a change of progress like a win (saved at the end of the frame it happens in).
    // A tab closed at once, a killed browser or a phone dropping the page ends it before IndexedDB's asynchronous
    // store of that save ends; here no store ever ends (the page's syncfs to IndexedDB is made to do nothing), and
    // the tab is closed the moment the game shows the coins.
    const context = await session.context();
    try {
      // The play screen's state shows the stored balance.
      const openOnLevel1 = async (p) => {
        await b.openGame(p, session.url);
        await toTitle(p);
        await b.qa(p, 'level 1');
        return (await b.waitForState(p, (st) => st.scene === 'play' && st.coins !== undefined, 'level 1')).coins;
      };
      const storesNeverEnd = (p) => p.evaluate(() => {
        const real = Module.FS.syncfs;
        Module.FS.syncfs = (populate, done) => { if (populate) real(populate, done); };
      });
      let page = await context.newPage();
      let coins = await openOnLevel1(page);
      for (let round = 1; round <= 20; ++round) {
        await storesNeverEnd(page);
        await b.qa(page, 'host callcppSeeOverRewardsVideo');
        const want = coins + 50;
        await b.waitForState(page, (st) => st.coins === want, `round ${round}: the video's coins`, 60);
        await page.close();
        page = await context.newPage();
        const after = await openOnLevel1(page);
        assert.equal(after, want, `round ${round}: the coins after closing the tab at once and opening it again`);
        coins = after;
      }
      // With IndexedDB's stores ending again, the journal empties once IndexedDB has everything.
      await page.waitForFunction(() => Module.orbveilStores > 0 && !Module.orbveilStorePending, null, { timeout: 20000 });
      const left = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('orbveil-journal:')));
      assert.deepEqual(left, []);
    } finally {
      await context.close();
    }
  });

  it('keeps a won level when the tab is closed with no wait on the result screen, 20 times in a row', async () => {
    // The sound-mix test's level, won in four shots (the desktop kill test plays it the same way); each win adds
    // its coins. As above, no IndexedDB store ever ends, and the tab is closed the moment the result screen shows.
    const level = [...fs.readFileSync(path.join(b.ROOT, 'tests/mix/level100.b'))];
    // The first round meets the level's tips (closed as a player closes them); the rounds after it, none. The
    // pre-level offer opens only when the player can buy from it, and 'decline' closes it when it is open.
    const start = ['dump /tmp/orbveil-qa.json', 'level 100'].join('\n');
    const win = ['wait 90', 'decline', 'wait 60', 'tap 335 980', 'wait 100', 'tap 122 1030', 'wait 100',
                 'tap 610 1030', 'wait 100', 'tap 335 1075'].join('\n');
    // Level 100 as the page's export gives it (stars and score), or undefined.
    const level100 = (p) => p.evaluate(() => JSON.parse(JSON.parse(Module.ccall('orbveil_export_progress', 'string',
                                                                                   [], [])).text)
                                         .levels.find((l) => l.level === 100));
    const openOnLevel1 = async (p) => {
      await b.openGame(p, session.url);
      await toTitle(p);
      await b.qa(p, 'level 1');
      return (await b.waitForState(p, (st) => st.scene === 'play' && st.coins !== undefined, 'level 1')).coins;
    };
    const context = await session.context();
    try {
      let page = await context.newPage();
      let coins = await openOnLevel1(page);
      for (let round = 1; round <= 20; ++round) {
        await page.evaluate((bytes) => {
          const real = Module.FS.syncfs;
          Module.FS.syncfs = (populate, done) => { if (populate) real(populate, done); };
          try { Module.FS.mkdir('/orbveil/levelsout'); } catch (e) { /* there already */ }
          Module.FS.writeFile('/orbveil/levelsout/100.b', new Uint8Array(bytes));
          Module.orbveilJournal.put('/orbveil/levelsout/100.b');  // the level itself outlives the tab too
        }, level);
        await b.qa(page, start);
        await b.closeTips(page, 100, `round ${round}: level 100`);
        await b.qa(page, win);
        // Won: a tap skips the win's ending (its rules still run to their end), as a player in a hurry does.
        await b.waitForState(page, (st) => st.gameState === 6, `round ${round}: the winning shot`, 1200);
        await b.qa(page, 'tap 360 600');
        const result = await b.waitForState(page, (st) => st.popups.includes('GameOver'), `round ${round}: the win`,
                                            1200);
        assert.equal(result.gameState, 6, `round ${round}: the level is won`);
        assert.ok(result.coins > coins, `round ${round}: the win earned coins`);
        await page.close();
        page = await context.newPage();
        const after = await openOnLevel1(page);
        assert.equal(after, result.coins, `round ${round}: the coins after closing the tab at once and opening it again`);
        const kept = await level100(page);
        assert.ok(kept && kept.stars > 0 && kept.score > 0, `round ${round}: level 100's stars and score: ${kept}`);
        coins = after;
      }
    } finally {
      await context.close();
    }
  });

  it('refuses a second tab on the same progress, and pauses a hidden page', async () => {
    const context = await session.context();
    try {
      const first = await context.newPage();
      await b.openGame(first, session.url);
      const second = await context.newPage();
      await second.goto(session.url);
      await second.waitForFunction(() => window.orbveilPageError, null, { timeout: 30000 });
      assert.match(await second.evaluate(() => window.orbveilPageError), /already open in another tab/);
      await second.close();

      // Hidden: no game frame runs (five frames' wait never ends); shown again, the game goes on.
      await first.evaluate(() => Module._orbveil_page_hidden(1));
      const hidden = await first.evaluate(() => Module.orbveilQaRun('wait 5', 1000));
      assert.equal(hidden.ok, false, 'frames ran on a hidden page');
      await first.evaluate(() => Module._orbveil_page_hidden(0));
      await first.waitForFunction(() => !JSON.parse(Module.orbveilQa('')).running, null, { timeout: 10000 });
      await b.waitFrames(first, 5);
    } finally {
      await context.close();
    }
  });

  it('exports the progress from the page menu and imports a file all or nothing, with one message', async () => {
    const context = await session.context();
    try {
      const page = await context.newPage();
      const onLevel1 = async () => {
        await toTitle(page);
        await b.qa(page, 'level 1');
        return b.waitForState(page, (st) => st.scene === 'play' && st.coins !== undefined, 'level 1');
      };
      await b.openGame(page, session.url);
      const coins = (await onLevel1()).coins;
      await b.qa(page, 'host callcppSeeOverRewardsVideo');
      await b.waitForState(page, (st) => st.coins === coins + 50, "the video's coins", 60);

      // Export: the download is the data tool's text, holding the coins just earned.
      await page.click('#menu-button');
      const [download] = await Promise.all([page.waitForEvent('download'), page.click('#export')]);
      assert.equal(download.suggestedFilename(), 'orbveil-progress.json');
      const text = fs.readFileSync(await download.path(), 'utf8');
      const exported = JSON.parse(text);
      assert.equal(exported.format, 'orbveil-progress');
      assert.equal(exported.coins, coins + 50);

      const importFile = async (name, body) => {
        await page.click('#menu-button');
        const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#import')]);
        await chooser.setFiles({ name, mimeType: 'application/json', buffer: Buffer.from(body) });
      };
      // Refused whole: one message naming the field, and the game goes on with its progress as it was.
      const cases = [
        { name: 'inconsistent.json', body: text.replace(/"currentLevel": \d+/, '"currentLevel": 50'),
          named: /currentLevel/ },
        { name: 'torn.json', body: text.slice(0, text.length / 2), named: /not JSON/ },
      ];
      for (const c of cases) {
        await page.evaluate(() => { window.orbveilNotice = ''; });
        await importFile(c.name, c.body);
        const said = await (await page.waitForFunction(() => window.orbveilNotice)).jsonValue();
        assert.match(said, c.named, c.name);
        assert.match(said, /Nothing was changed/, c.name);
        const s = await b.dump(page);
        assert.equal(s.coins, coins + 50, `${c.name}: the coins are as they were`);
      }

      // Taken: the page starts the game again on the imported progress and says so.
      const wanted = text.replace(/"coins": \d+/, '"coins": 777');
      await Promise.all([page.waitForEvent('load', { timeout: 30000 }), importFile('mine.json', wanted)]);
      await page.waitForFunction(() => window.Module && Module.calledRun && window.orbveilNotice, null,
                                 { timeout: 60000 });
      assert.match(await page.evaluate(() => window.orbveilNotice), /Progress imported/);
      assert.equal((await onLevel1()).coins, 777);
      assert.deepEqual(page.orbveilErrors, []);
    } finally {
      await context.close();
    }
  });

  it('keeps an unreadable season file beside it as .bad and starts from the defaults', async () => {
    const context = await session.context();
    try {
      const page = await context.newPage();
      await b.openGame(page, session.url);
      await page.evaluate(() => new Promise((resolve, reject) => {
        Module.FS.writeFile('/orbveil/season0.b', 'not a saved game');
        Module.FS.syncfs(false, (err) => (err ? reject(err) : resolve()));
      }));
      await b.openGame(page);
      await toTitle(page);
      await b.waitFrames(page, 30);
      const files = await page.evaluate(() => Module.FS.readdir('/orbveil'));
      assert.ok(files.includes('season0.b.bad'), `the unreadable file is kept: ${files}`);
      const now = await page.evaluate(() => {
        const f = Module.FS.analyzePath('/orbveil/season0.b');
        return f.exists ? Module.FS.readFile('/orbveil/season0.b', { encoding: 'utf8' }) : null;
      });
      assert.notEqual(now, 'not a saved game', 'the garbage is not read again');
      assert.equal(await page.evaluate(() => Module.FS.readFile('/orbveil/season0.b.bad', { encoding: 'utf8' })),
                   'not a saved game');
      assert.deepEqual(page.orbveilErrors, []);
    } finally {
      await context.close();
    }
  });
});

describe('the daily puzzle', () => {
  let context, page;
  before(async () => {
    context = await session.context();
    page = await context.newPage();
    await b.openGame(page, session.url);
  });
  after(async () => { await context.close(); });

  it('makes every puzzle of the digest list the desktop build made', async () => {
    const list = fs.readFileSync(path.join(b.ROOT, 'tests', 'data', 'daily-digests.txt'), 'utf8')
      .split('\n').filter((line) => line && !line.startsWith('#'));
    assert.equal(list.length, 365);
    // A few dozen dates a request, so that no frame runs for long; a digest that differs fails its line.
    for (let i = 0; i < list.length; i += 30) {
      const lines = list.slice(i, i + 30).map((line) => `daily-digest ${line}`).join('\n');
      await b.qa(page, lines, 120000);
    }
  });
});

describe('progress saved by a newer version of the game', () => {
  it('is neither loaded nor saved over: the page says to reload and the game does not start', async () => {
    const context = await session.context();
    try {
      // A player's progress, then the version file a newer page writes beside it (through the journal as well,
      // as a newer page closed at once would leave it).
      let page = await context.newPage();
      await b.openGame(page, session.url);
      await toTitle(page);
      await b.qa(page, 'host callcppSeeOverRewardsVideo');
      await page.waitForFunction(() => Module.orbveilStores > 0 && !Module.orbveilStorePending, null, { timeout: 20000 });
      const before = await page.evaluate(() => {
        Module.FS.writeFile('/orbveil/saves.version', '2\n');
        Module.orbveilStore('/orbveil/saves.version');
        return Array.from(Module.FS.readFile('/orbveil/season14.b'));
      });
      await page.waitForFunction(() => Module.orbveilStores > 1 && !Module.orbveilStorePending, null, { timeout: 20000 });
      await page.close();

      page = await context.newPage();
      await assert.rejects(b.openGame(page, session.url),
                           /saved by a newer version of Orbveil\. Reload the page to update\./);
      const shown = await page.evaluate(() => ({
        message: document.getElementById('message').textContent,
        canvas: getComputedStyle(document.getElementById('canvas')).display,
        started: Module.orbveilStartMs !== undefined,
        general: Array.from(Module.FS.readFile('/orbveil/season14.b')),
        version: Module.FS.readFile('/orbveil/saves.version', { encoding: 'utf8' }),
      }));
      assert.equal(shown.message, 'This progress was saved by a newer version of Orbveil. Reload the page to update.');
      assert.equal(shown.canvas, 'none');
      assert.equal(shown.started, false);
      assert.deepEqual(shown.general, before);
      assert.equal(shown.version, '2\n');
      await page.close();
    } finally {
      await context.close();
    }
  });
});

describe('a browser without what the game needs', () => {
  const cases = [
    { what: 'WebGL', expect: /WebGL/, init: () => {
      const real = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
        return /webgl/.test(type) ? null : real.call(this, type, ...rest);
      };
    } },
    { what: 'WebAssembly', expect: /WebAssembly/, init: () => { delete window.WebAssembly; } },
  ];
  for (const c of cases) {
    it(`gets a clear message instead of a black canvas without ${c.what}`, async () => {
      const context = await session.context();
      try {
        const page = await context.newPage();
        await page.addInitScript(c.init);
        await page.goto(session.url);
        const text = await page.locator('#message').innerText({ timeout: 10000 });
        assert.match(text, c.expect);
        assert.equal(await page.locator('#canvas').isVisible(), false);
      } finally {
        await context.close();
      }
    });
  }
});
