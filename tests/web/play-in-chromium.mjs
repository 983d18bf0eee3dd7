// Plays the web page in headless Chromium (Debian's chromium, software GL),
// served from 127.0.0.1, as a player on a phone would: the page loads and
// draws its first frame, a tap on the start button starts the run, a drag
// steers the squad, leaving the page saves progress to localStorage and a
// reload reads it back. The game's state is read through the page's exported
// dump call. Writes a screenshot at a phone's size beside the page folder.
//   node play-in-chromium.mjs PAGE_DIR [SCREENSHOT.png]
import puppeteer from 'puppeteer-core';
import { mkdirSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { serve } from './serve.mjs';

const pageDir = process.argv[2] || 'build/web';
const screenshot = process.argv[3] || resolve(pageDir, '..', 'web-check', 'phone.png');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const phone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

let passed = 0;
let failed = 0;
function check(ok, what, detail = '') {
  if (ok) {
    passed += 1;
    console.log(`  ok   ${what}`);
  } else {
    failed += 1;
    console.log(`  FAIL ${what}${detail ? ': ' + detail : ''}`);
  }
  return ok;
}

const server = await serve(pageDir, { host: '127.0.0.1', port: 0 });
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  args: [
    '--no-sandbox',  // CI runs as root
    '--enable-unsafe-swiftshader',
    '--use-angle=swiftshader',
    '--enable-webgl',
    '--ignore-gpu-blocklist',
    '--no-first-run',
    '--disable-extensions',
  ],
});

const dump = (page) => page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._squadrun_dump())));
const frames = (page) => page.evaluate(() => Module._squadrun_frames());
const waitFrames = async (page, count) => {
  const start = await frames(page);
  await page.waitForFunction((until) => Module._squadrun_frames() >= until, { timeout: 30000 },
    start + count);
};
// The centre of an element of the game's interface, in page coordinates.
async function centreOf(page, name) {
  return page.evaluate((elementName) => {
    const rect = JSON.parse(Module.ccall('squadrun_element_rect', 'string', ['string'],
      [elementName]));
    if (!rect) return null;
    const canvas = document.getElementById('game').getBoundingClientRect();
    return { x: canvas.left + rect.x + rect.width / 2, y: canvas.top + rect.y + rect.height / 2 };
  }, name);
}

try {
  const page = await browser.newPage();
  const messages = [];
  page.on('console', (m) => messages.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => messages.push(`pageerror: ${e.message}`));
  await page.setViewport(phone);

  console.log(`play-in-chromium: ${url} at ${phone.width}x${phone.height} CSS pixels`);
  await page.goto(url, { waitUntil: 'load' });
  const drew = await page.waitForFunction(() => window.squadrunFirstFrameAt !== undefined,
    { timeout: 60000 }).then(() => true, () => false);
  const notice = await page.$eval('#notice', (n) => n.textContent);
  check(drew, 'the page loads and draws its first frame', notice || messages.slice(-5).join(' | '));
  if (!drew) throw new Error('no first frame');
  const firstFrameAt = await page.evaluate(() => window.squadrunFirstFrameAt);
  console.log(`  first frame ${firstFrameAt.toFixed(0)} ms after navigation`);
  await waitFrames(page, 5);

  const canvas = await page.$eval('#game', (c) => ({ width: c.width, height: c.height }));
  check(canvas.width === phone.width * phone.deviceScaleFactor &&
        canvas.height === phone.height * phone.deviceScaleFactor,
        'the canvas fills the phone screen in device pixels', JSON.stringify(canvas));
  check(notice === '', 'no notice on the page', notice);

  let state = await dump(page);
  check(state.panels.start === true, 'the start panel is up', JSON.stringify(state.panels));

  const start = await centreOf(page, 'StartButton');
  check(start !== null, 'the start button is laid out on the screen');
  await page.touchscreen.tap(start.x, start.y);
  await waitFrames(page, 20);
  state = await dump(page);
  check(state.panels.start === false && state.panels.gamePlay === true,
        'a tap on the start button starts the run', JSON.stringify(state.panels));

  const before = state.player.position;
  const y = phone.height * 0.8;
  await page.touchscreen.touchStart(phone.width * 0.5, y);
  for (let step = 1; step <= 10; step += 1) {
    await page.touchscreen.touchMove(phone.width * (0.5 + 0.03 * step), y);
    await waitFrames(page, 1);
  }
  await waitFrames(page, 10);
  await page.touchscreen.touchEnd();
  state = await dump(page);
  const after = state.player.position;
  check(after[0] > before[0] + 0.5, 'a drag to the right steers the squad right',
        `x ${before[0].toFixed(2)} -> ${after[0].toFixed(2)}`);
  check(after[2] > before[2], 'the squad runs forward', `z ${before[2]} -> ${after[2]}`);

  mkdirSync(dirname(screenshot), { recursive: true });
  await page.screenshot({ path: screenshot });
  console.log(`  screenshot: ${screenshot}`);

  // Leaving the page (another tab, the home button) saves progress.
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  const saved = await page.evaluate(() => localStorage.getItem('squadrun.settings'));
  const savedValues = saved ? JSON.parse(saved).values : {};
  check(saved !== null && savedValues.level && savedValues.level[0] === state.store.level,
        'leaving the page saves progress to localStorage', saved || 'nothing saved');

  await page.evaluate(() => {
    const saved = JSON.parse(localStorage.getItem('squadrun.settings'));
    saved.values.Money = [777, 0];  // a value the game did not write: its seal does not match
    localStorage.setItem('squadrun.settings', JSON.stringify(saved));
  });
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => window.squadrunFirstFrameAt !== undefined, { timeout: 60000 });
  state = await dump(page);
  check(state.store.level === JSON.parse(saved).values.level[0] && state.store.Money !== 777,
        'a reload reads the saved progress back and leaves out what the game did not write',
        JSON.stringify(state.store));

  const errors = messages.filter((m) => m.startsWith('pageerror') || m.startsWith('error'));
  check(errors.length === 0, 'no errors in the console', errors.join(' | '));
  await page.close();
} catch (error) {
  check(false, 'the page plays', error.message);
} finally {
  await browser.close();
  server.close();
}

console.log(`play-in-chromium: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
