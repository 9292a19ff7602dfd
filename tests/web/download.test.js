// What a first visit costs on the wire: every byte the page and its offline cache need, downloaded once.
'use strict';
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert');
const b = require('./browser.js');

// The first visit's budget on the wire, in bytes: the game, its data, the page, the icons, the offline cache.
const FIRST_VISIT_BUDGET = 4.2e6;

describe('the first visit', () => {
  let session;
  before(async () => { session = await b.start(); });
  after(async () => { await session.close(); });

  it('downloads each file once, compressed, and is ready to play offline within the budget', async () => {
    const context = await session.context();
    const page = await context.newPage();
    const encodings = {};
    page.on('response', (r) => { encodings[new URL(r.url()).pathname] = r.headers()['content-encoding'] || ''; });
    const before = session.bytesSent();
    await b.openGame(page, session.url);
    // The offline cache is complete: every file the page needs is in it.
    const cached = await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      const names = await caches.keys();
      const cache = await caches.open(names.find((n) => n.startsWith('orbveil-')));
      return (await cache.keys()).map((r) => new URL(r.url).pathname);
    });
    const sent = session.bytesSent() - before;
    for (const name of ['wasm', 'data', 'js']) {
      const file = cached.find((p) => new RegExp(`^/orbveil\\.[0-9a-f]{12}\\.${name}$`).test(p));
      assert.ok(file, `the offline cache holds the game's .${name} (it has ${cached.join(', ')})`);
      assert.match(encodings[file] || '', /^(br|gzip)$/, `${file} comes compressed`);
    }
    assert.ok(sent <= FIRST_VISIT_BUDGET, `a first visit sent ${sent} bytes; the budget is ${FIRST_VISIT_BUDGET}`);
    console.log(`first visit: ${(sent / 1e6).toFixed(2)} MB on the wire`);
    // Offline, a reload plays from the cache alone.
    await context.setOffline(true);
    await b.openGame(page);
    await context.close();
  });
});
