// Browser benchmark (a report, not a test): game steps and drawn frames a second on a 390 x 844 phone, at pixel
// ratio 1 and 3, with DevTools' CPU throttling off and at 4x (a stand-in for a low-end phone), while aiming and
// while shots fly; beside it the display callbacks an empty WebGL page gets under the same throttle. The game
// keeps real time when its callbacks come slower: about 60 steps a second whatever the drawn frames; each line
// ends with the drawing buffer's size, which the game lowers while its frames fall behind.
// Usage: node tests/web/frames-bench.js [SECONDS]      (after tools/web/build.sh; default 3 s a run, 5 runs)
'use strict';
const b = require('./browser.js');

const SECONDS = Number(process.argv[2] || 3);
const RUNS = 5;

function median(values) {
  const s = [...values].sort((x, y) => x - y);
  return s[Math.floor(s.length / 2)];
}

// Runs `scenario` in the page for SECONDS and returns { steps, drawn, callbacks } a second.
async function measure(page, scenario) {
  return page.evaluate(([scenario, seconds]) => new Promise((resolve) => {
    const steps0 = Module._orbveil_game_steps ? Module._orbveil_game_steps() : 0;
    const drawn0 = Module._orbveil_drawn_frames ? Module._orbveil_drawn_frames() : 0;
    let callbacks = 0, x = 100, dir = 1;
    let timer = 0;
    // The QA entry takes one request at a time: a line is sent when the one before has run.
    const idle = () => !JSON.parse(Module.orbveilQa('')).running;
    const send = (line) => { if (idle()) Module.orbveilQa(line); };
    if (scenario === 'aiming') {
      Module.orbveilQa('down 360 700');
      timer = setInterval(() => {
        x += dir * 12;
        if (x > 620 || x < 100) dir = -dir;
        send(`move ${x} 700`);
      }, 16);
    } else if (scenario === 'shooting') {
      timer = setInterval(() => send('tap 300 900'), 700);
      send('tap 420 900');
    }
    const t0 = performance.now();
    function tick(t) {
      callbacks++;
      if (t - t0 < seconds * 1000) { requestAnimationFrame(tick); return; }
      clearInterval(timer);
      const s = (performance.now() - t0) / 1000;
      const result = { steps: ((Module._orbveil_game_steps ? Module._orbveil_game_steps() : 0) - steps0) / s,
                drawn: ((Module._orbveil_drawn_frames ? Module._orbveil_drawn_frames() : 0) - drawn0) / s,
                callbacks: callbacks / s };
      // Aiming ends with the finger let go low on the screen, where it fires nothing.
      const finish = () => {
        if (!idle()) { setTimeout(finish, 10); return; }
        if (scenario === 'aiming') Module.orbveilQa('up 360 100');
        const settle = () => (idle() ? resolve(result) : setTimeout(settle, 10));
        settle();
      };
      finish();
    }
    requestAnimationFrame(tick);
  }), [scenario, SECONDS]);
}

async function emptyWebGl(page) {
  await page.setContent('<canvas id="c" width="390" height="844"></canvas>');
  return page.evaluate((seconds) => new Promise((resolve) => {
    const gl = document.getElementById('c').getContext('webgl');
    let n = 0;
    const t0 = performance.now();
    function tick(t) {
      n++;
      gl.clearColor(n % 2, 0, 0, 1);
      gl.clear(gl.COLOR_BUFFER_BIT);
      if (t - t0 < seconds * 1000) requestAnimationFrame(tick);
      else resolve(n / ((performance.now() - t0) / 1000));
    }
    requestAnimationFrame(tick);
  }), SECONDS);
}

(async () => {
  const session = await b.start();
  try {
    for (const ratio of [1, 3]) {
      const context = await session.context({ viewport: { width: 390, height: 844 }, deviceScaleFactor: ratio });
      const page = await context.newPage();
      const cdp = await context.newCDPSession(page);
      await b.openGame(page, session.url);
      await b.qa(page, 'host skipLoading\nwait 30\nlevel 1\nwait 150');
      for (const name of ['close', 'shop_close']) {
        const w = b.widget(await b.dump(page), name);
        if (w) await b.qa(page, `tap ${w.x} ${w.y}\nwait 120`);
      }
      for (const rate of [1, 4]) {
        await cdp.send('Emulation.setCPUThrottlingRate', { rate });
        for (const scenario of ['aiming', 'shooting']) {
          const runs = [];
          for (let i = 0; i < RUNS; i++) {
            runs.push(await measure(page, scenario));
            // A level that ends on the way (shots run out, or won) starts again, so every run plays.
            await b.waitFrames(page, 30);
            const state = (await b.dump(page)) || {};
            if (state.scene !== 'play' || !(state.shotsLeft > 5)) {
              await b.qa(page, 'level 1\nwait 150');
              for (const name of ['close', 'shop_close']) {
                const w = b.widget(await b.dump(page), name);
                if (w) await b.qa(page, `tap ${w.x} ${w.y}\nwait 120`);
              }
            }
          }
          const line = ['steps', 'drawn', 'callbacks'].map((k) => `${k} ${median(runs.map((r) => r[k])).toFixed(1)}/s`);
          // The drawing buffer the game settled on: lowered from the device's ratio while frames fell behind.
          const buffer = await page.evaluate(() => {
            const c = document.getElementById('canvas');
            return `${c.width} x ${c.height} at ${Module._orbveil_buffer_ratio ? Module._orbveil_buffer_ratio() : 0}`;
          });
          console.log(`ratio ${ratio}, throttle ${rate}x, ${scenario}: ${line.join(', ')} (median of ${RUNS}); ` +
                      `buffer ${buffer} px per CSS px at the end`);
        }
      }
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
      await context.close();
    }
    for (const rate of [1, 4]) {
      const context = await session.context({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 });
      const page = await context.newPage();
      const cdp = await context.newCDPSession(page);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate });
      const runs = [];
      for (let i = 0; i < RUNS; i++) runs.push(await emptyWebGl(page));
      console.log(`empty WebGL page, ratio 3, throttle ${rate}x: callbacks ${median(runs).toFixed(1)}/s`);
      await context.close();
    }
  } finally {
    await session.close();
  }
})().catch((e) => { console.error(`frames-bench: ${e.message}`); process.exit(1); });
