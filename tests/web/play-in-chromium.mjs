// Plays the web page in headless Chromium (Debian's chromium, software GL),
// served from 127.0.0.1, as a player on a phone would: the page loads and
// draws its first frame, the sound waits for the first touch, a tap on the
// start button starts the run, a drag steers the squad, the buttons keep out
// of a notch, a lost GL context is said on the page and the game comes back
// with it, leaving the page saves progress to localStorage and a reload reads
// it back. Then a browser without WebGL2 and one that refuses storage, each
// told in words on the page. The game's state is read through the page's
// exported dump call. Writes screenshots at a phone's size beside the page
// folder: SCREENSHOT.png at the start panel and SCREENSHOT-mid-run.png.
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
  // Headless Chromium lets any page play sound; a phone's browser starts an
  // audio context suspended and resumes it only inside a touch, click or key
  // press. The page gets that rule here.
  await page.evaluateOnNewDocument(() => {
    class PhoneAudioContext extends window.AudioContext {
      constructor(...options) {
        super(...options);
        this.suspend();
        (window.phoneAudioContexts ||= []).push(this);
      }
      resume() {
        return navigator.userActivation.isActive ? super.resume()
          : Promise.reject(new DOMException('not allowed to start', 'NotAllowedError'));
      }
    }
    window.AudioContext = PhoneAudioContext;
  });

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
  mkdirSync(dirname(screenshot), { recursive: true });
  await page.screenshot({ path: screenshot });
  console.log(`  screenshot: ${screenshot}`);
  // A phone with a notch: the buttons under the safe area move out of it.
  const cdp = await page.target().createCDPSession();
  const gearBefore = await centreOf(page, 'GearButton');
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 47, bottom: 34 } });
  await page.evaluate(() => window.dispatchEvent(new Event('resize')));
  await waitFrames(page, 3);
  const gearAfter = await centreOf(page, 'GearButton');
  check(gearBefore && gearAfter && Math.abs(gearAfter.y - gearBefore.y - 47) < 1.5,
        'the buttons keep out of a notch (safe-area insets)',
        `gear y ${gearBefore && gearBefore.y.toFixed(1)} -> ${gearAfter && gearAfter.y.toFixed(1)}`);
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: {} });
  await page.evaluate(() => window.dispatchEvent(new Event('resize')));

  const audioBefore = await page.evaluate(() => window.squadrunAudioStates());
  check(audioBefore.length === 1 && audioBefore[0] === 'suspended',
        'the sound waits for the first touch', JSON.stringify(audioBefore));

  const start = await centreOf(page, 'StartButton');
  check(start !== null, 'the start button is laid out on the screen');
  await page.touchscreen.tap(start.x, start.y);
  await waitFrames(page, 20);
  state = await dump(page);
  check(state.panels.start === false && state.panels.gamePlay === true,
        'a tap on the start button starts the run', JSON.stringify(state.panels));
  const audioAfter = await page.evaluate(() => window.squadrunAudioStates());
  check(audioAfter.length === 1 && audioAfter[0] === 'running', 'the first touch starts the sound',
        JSON.stringify(audioAfter));
  // The phone suspends the sound (a call comes in); the next touch brings it back.
  await page.evaluate(() => window.phoneAudioContexts[0].suspend());
  await page.touchscreen.tap(phone.width * 0.5, phone.height * 0.8);
  await waitFrames(page, 5);
  const audioAgain = await page.evaluate(() => window.squadrunAudioStates());
  check(audioAgain[0] === 'running', 'a touch starts the sound again after the phone suspended it',
        JSON.stringify(audioAgain));
  state = await dump(page);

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
  // The squad chases a point that trails the finger; when the machine is busy
  // and frames run long, that point catches up in fewer, longer steps and the
  // same drag steers less far, so the check asks for a clear move, not a length.
  check(after[0] > before[0] + 0.2, 'a drag to the right steers the squad right',
        `x ${before[0].toFixed(2)} -> ${after[0].toFixed(2)}`);
  check(after[2] > before[2], 'the squad runs forward', `z ${before[2]} -> ${after[2]}`);
  // Back to the middle, where the first level's blocks break under the squad's
  // fire: on a slow machine frames run long and the run gets far before the
  // context is lost (and may be lost already: the check compares the panels
  // before and after, not a panel it expects).
  await page.touchscreen.touchStart(phone.width * 0.8, y);
  for (let step = 1; step <= 10; step += 1) {
    await page.touchscreen.touchMove(phone.width * (0.8 - 0.03 * step), y);
    await waitFrames(page, 1);
  }
  await waitFrames(page, 10);
  await page.touchscreen.touchEnd();

  await waitFrames(page, 120);
  const midRun = screenshot.replace(/\.png$/, '-mid-run.png');
  await page.screenshot({ path: midRun });
  console.log(`  screenshot: ${midRun}`);

  // The browser takes the GL context away and gives it back.
  const beforeLoss = await dump(page);
  await page.evaluate(() => {
    window.loseContext = document.getElementById('game').getContext('webgl2')
      .getExtension('WEBGL_lose_context');
    window.loseContext.loseContext();
  });
  const lostNotice = await page.waitForFunction(
    () => /graphics were lost/.test(document.getElementById('notice').textContent),
    { timeout: 10000 }).then(() => true, () => false);
  check(lostNotice, 'a lost GL context is said on the page',
        await page.$eval('#notice', (n) => n.textContent));
  const framesLost = await frames(page);
  await new Promise((resolve) => setTimeout(resolve, 300));
  check(await frames(page) === framesLost, 'no frame is drawn without a context');
  await page.evaluate(() => window.loseContext.restoreContext());
  const restored = await page.waitForFunction((n) => Module._squadrun_frames() > n + 10,
    { timeout: 20000 }, framesLost).then(() => true, () => false);
  const afterLoss = await dump(page);
  check(restored && await page.$eval('#notice', (n) => n.textContent) === '' &&
        afterLoss.store.level === beforeLoss.store.level &&
        JSON.stringify(afterLoss.panels) === JSON.stringify(beforeLoss.panels),
        'the game comes back with the context, where it was',
        `${JSON.stringify(beforeLoss.panels)} -> ${JSON.stringify(afterLoss.panels)}`);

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

  // Browsers that cannot give the game what it needs: each says so on the page.
  const refusals = [
    {
      what: 'a browser without WebGL2 says so on the page',
      before: () => {
        const getContext = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
        };
      },
      says: /cannot start: this browser offers no WebGL2/,
      plays: false,
    },
    {
      what: 'storage refused (private mode) is said on the page, and the game plays on',
      before: () => {
        Object.defineProperty(window, 'localStorage', {
          get() { throw new DOMException('The operation is insecure.', 'SecurityError'); },
        });
      },
      says: /progress cannot be saved here/,
      plays: true,
    },
  ];
  for (const refusal of refusals) {
    const other = await browser.newPage();
    await other.setViewport(phone);
    await other.evaluateOnNewDocument(refusal.before);
    await other.goto(url, { waitUntil: 'load' });
    const said = await other.waitForFunction((pattern) => new RegExp(pattern).test(
      document.getElementById('notice').textContent), { timeout: 60000 },
    refusal.says.source).then(() => true, () => false);
    const text = await other.$eval('#notice', (n) => n.textContent);
    const visible = await other.$eval('#notice', (n) => getComputedStyle(n).display !== 'none');
    const drew = await other.evaluate(() => window.squadrunFirstFrameAt !== undefined);
    check(said && visible && drew === refusal.plays, refusal.what, `"${text}", drew: ${drew}`);
    await other.close();
  }
} catch (error) {
  check(false, 'the page plays', error.message);
} finally {
  await browser.close();
  server.close();
}

console.log(`play-in-chromium: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
