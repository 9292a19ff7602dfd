// Browser benchmarks (not tests): download size, page load to first frame, frame rate during play in headless
// chromium. Prints one line per figure; the README's "Play in a browser" section quotes them.
// Usage: node tests/web/bench.js      (after tools/web/build.sh)
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const b = require('./browser.js');

function mb(bytes) { return (bytes / 1048576).toFixed(2); }

(async () => {
  // Download size: what a first visit fetches, as gzip would send it.
  let total = 0;
  const parts = [];
  for (const name of ['orbveil.wasm', 'orbveil.js', 'orbveil.data', 'index.html', 'page.js']) {
    const body = fs.readFileSync(path.join(b.SITE, name));
    const gz = zlib.gzipSync(body, { level: 9 }).length;
    total += gz;
    parts.push(`${name} ${mb(body.length)} MB (gzip ${mb(gz)})`);
  }
  console.log(`download: ${parts.join(', ')}; total gzip ${mb(total)} MB`);

  const session = await b.start();
  try {
    // Load to first frame: navigation start to the game's first frames, fresh profile each time (no cache).
    const loads = [];
    for (let i = 0; i < 5; i++) {
      const context = await session.context();
      const page = await context.newPage();
      await b.openGame(page, session.url);
      loads.push(await page.evaluate(() => Module.orbveilFirstFrameMs));
      await context.close();
    }
    loads.sort((x, y) => x - y);
    console.log(`load to first frame (localhost, no cache): median ${loads[2].toFixed(0)} ms ` +
                `(runs: ${loads.map((x) => x.toFixed(0)).join(', ')})`);

    // Frames during play: level 1, the cannon aimed and fired every second, five seconds of browser frames.
    const context = await session.context();
    const page = await context.newPage();
    await b.openGame(page, session.url);
    await b.qa(page, 'host skipLoading\nwait 30\nlevel 1\nwait 150');
    for (const name of ['close', 'shop_close']) {
      const w = b.widget(await b.dump(page), name);
      if (w) await b.qa(page, `tap ${w.x} ${w.y}\nwait 120`);
    }
    const start = JSON.parse(await page.evaluate(() => Module.orbveilQa(''))).frame;
    const { intervals, work } = await page.evaluate(() => new Promise((resolve) => {
      const times = [], work = [];
      const shoot = setInterval(() => Module.orbveilQa('tap 300 900'), 1000);
      function tick(t) {
        times.push(t);
        work.push(Module._orbveil_frame_ms());
        if (t - times[0] < 5000) requestAnimationFrame(tick);
        else { clearInterval(shoot); resolve({ intervals: times.slice(1).map((x, i) => x - times[i]), work }); }
      }
      requestAnimationFrame(tick);
    }));
    const frames = JSON.parse(await page.evaluate(() => Module.orbveilQa(''))).frame - start;
    const seconds = intervals.reduce((a, x) => a + x, 0) / 1000;
    const sorted = [...intervals].sort((x, y) => x - y);
    const p95 = sorted[Math.floor(sorted.length * 0.95)];
    const cost = [...work].sort((x, y) => x - y);
    console.log(`play: ${(intervals.length / seconds).toFixed(1)} browser frames/s, ${(frames / seconds).toFixed(1)} game ` +
                `frames/s; time between frames p95 ${p95.toFixed(1)} ms (max ${sorted[sorted.length - 1].toFixed(1)}); ` +
                `work per frame p95 ${cost[Math.floor(cost.length * 0.95)].toFixed(2)} ms ` +
                `(max ${cost[cost.length - 1].toFixed(2)})`);
    await context.close();
  } finally {
    await session.close();
  }
})().catch((e) => { console.error(`bench: ${e.message}`); process.exit(1); });
