// Shared by the browser tests and benchmarks: the site served on 127.0.0.1, Debian's chromium launched headless,
// and the page's QA entry (Module.orbveilQa) reached from node.
'use strict';
const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');
const { serve } = require('../../tools/web/server.js');

const ROOT = path.resolve(__dirname, '../..');
const SITE = process.env.ORBVEIL_WEB_SITE || path.join(ROOT, 'build-web/site');

/// The chromium to drive: $ORBVEIL_CHROMIUM, else the first chromium on PATH.
function chromiumPath() {
  if (process.env.ORBVEIL_CHROMIUM) return process.env.ORBVEIL_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  throw new Error('no chromium on PATH (tools/web/build.sh installs Debian\'s)');
}

/// Starts the server and a headless chromium; context(options) opens a fresh browser profile (its own storage),
/// close() ends everything.
async function start() {
  if (!fs.existsSync(path.join(SITE, 'index.html'))) throw new Error(`no site in ${SITE}: run tools/web/build.sh`);
  const server = await serve(SITE, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
                '--disable-quic', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
                '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');  // chromium refuses to start as root otherwise
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args, timeout: 60000 });
  return {
    url, browser,
    /// Bytes of bodies the server has sent since it started (compressed where it sent them compressed).
    bytesSent: () => server.bytesSent,
    context: (options = {}) => browser.newContext({ viewport: { width: 480, height: 800 }, ...options }),
    async close() {
      await browser.close().catch(() => {});
      await new Promise((r) => server.close(r));
    },
  };
}

/// Opens (or reloads) the game in `page` and waits until its first frames ran; returns the load time in ms.
async function openGame(page, url, timeoutMs = 60000) {
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.orbveilErrors = errors;
  const t0 = Date.now();
  if (url) await page.goto(url, { timeout: timeoutMs });
  else await page.reload({ timeout: timeoutMs });
  await page.waitForFunction(() => window.Module && Module.orbveilStartMs !== undefined || window.orbveilPageError,
                             null, { timeout: timeoutMs });
  const pageError = await page.evaluate(() => window.orbveilPageError || null);
  if (pageError) throw new Error(`the page says: ${pageError}`);
  await waitFrames(page, 2);
  return Date.now() - t0;
}

/// The QA answer to `text` (desktop script lines) once they have all run.
async function qa(page, text, timeoutMs = 60000) {
  const answer = await page.evaluate(([t, ms]) => Module.orbveilQaRun(t, ms), [text, timeoutMs]);
  if (!answer.ok) throw new Error(`qa "${text}": ${answer.error}`);
  return answer;
}

/// The play state (docs/qa-dump.md) now.
async function dump(page) {
  return JSON.parse(await page.evaluate(() => Module.orbveilQa('dump'))).dump;
}

/// Waits until `n` more game frames have run.
async function waitFrames(page, n) {
  await qa(page, `wait ${n}`);
}

/// Polls `check(state)` on the play state every few frames until it holds; returns that state.
async function waitForState(page, check, what, frames = 1800) {
  let state;
  for (let waited = 0; waited <= frames; waited += 10) {
    state = await dump(page);
    if (check(state)) return state;
    await waitFrames(page, 10);
  }
  const brief = state && { scene: state.scene, gameState: state.gameState, popups: state.popups, shotsLeft: state.shotsLeft,
                           cannon: state.cannon, bar: state.bar, widgets: (state.widgets || []).map((w) => w.name) };
  throw new Error(`timed out waiting for ${what}; last state: ${JSON.stringify(brief)}`);
}

module.exports = { start, openGame, qa, dump, waitFrames, waitForState, ROOT, SITE };

/// A point in design units (720 wide, origin bottom left, y up) as page pixels over the canvas.
async function toPage(page, x, y) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('canvas').getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });
  const scale = r.width / 720;
  return { x: r.left + x * scale, y: r.top + r.height - y * scale };
}

/// A real click (mouse) or tap (touch screen) at a design point, as a player's finger or mouse makes it.
async function press(page, x, y, how = 'mouse') {
  const p = await toPage(page, x, y);
  if (how === 'touch') await page.touchscreen.tap(p.x, p.y);
  else await page.mouse.click(p.x, p.y);
}

/// The named widget of the play dump (docs/qa-dump.md), or undefined.
function widget(state, name) {
  return (state.widgets || []).find((w) => w.name === name);
}

module.exports.toPage = toPage;
module.exports.press = press;
module.exports.widget = widget;

/// Closes the tips `level` opens (a first meeting with a kind of bubble), as a player taps them away; returns the
/// state once no tip is open.
async function closeTips(page, level, what) {
  await waitForState(page, (s) => s.scene === 'play' && s.level === level, what);
  for (let tips = 0; tips < 8; ++tips) {
    await waitFrames(page, 40);  // a tip opens a moment after the screen or the tip before it, and its panel lands
    const state = await dump(page);
    if (!state.tip) return state;
    const close = widget(state, 'close');
    await qa(page, `tap ${close.x} ${close.y}`);
    await waitForState(page, (s) => s.tip !== state.tip, `${what}: the tip ${state.tip} closed`, 240);
  }
  throw new Error(`${what}: more tips than a level has`);
}

/// Closes the tips `level` opens, then waits for its pre-level offer; returns that state.
async function closeTipsToOffer(page, level, what) {
  await closeTips(page, level, what);
  return waitForState(page, (s) => s.level === level && widget(s, 'shop_close'), what);
}

module.exports.closeTips = closeTips;
module.exports.closeTipsToOffer = closeTipsToOffer;
