// The browser build's download and start, measured: the bytes a player
// downloads (raw and with Brotli) and the time from navigation to the first
// frame in headless Chromium (software GL), beside a bare WebGL2 page that
// clears one frame. Each run is a fresh browser profile (nothing cached).
// Further page folders (another build, say the one before a change) are
// measured in the same runs, taking turns, so that a busy machine weighs on
// all of them alike.
//   node bench/web/web-load.mjs [PAGE_DIR] [RUNS] [OTHER_PAGE_DIR...]
// CHROMIUM_ARGS adds switches to the browser's command line (say
// --js-flags=--no-wasm-lazy-compilation, to see what compiling at first call
// costs).
import { copyFileSync, existsSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { loadavg } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants } from 'node:zlib';
import { serve } from '../../tests/web/serve.mjs';

const pageDir = process.argv[2] || 'build/web';
const runs = Number(process.argv[3] || 7);
const pageDirs = [pageDir, ...process.argv.slice(4)];
const here = dirname(fileURLToPath(import.meta.url));
// puppeteer-core is installed with the web checks' packages (tests/web).
const puppeteer = createRequire(join(here, '..', '..', 'tests', 'web', 'package.json'))('puppeteer-core');
copyFileSync(join(here, 'bare-webgl2.html'), join(pageDir, 'bare-webgl2.html'));

const downloaded = ['index.html', 'version.json', 'squadrun.js', 'squadrun.wasm', 'squadrun.data'];
for (const dir of pageDirs) {
  let raw = 0;
  let brotli = 0;
  console.log(dir);
  for (const file of downloaded.filter((f) => existsSync(join(dir, f)))) {
    const bytes = readFileSync(join(dir, file));
    const packed = brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } });
    raw += bytes.length;
    brotli += packed.length;
    console.log(`  ${file.padEnd(14)} ${String(bytes.length).padStart(9)} bytes ${String(packed.length).padStart(8)} with Brotli`);
  }
  console.log(`  ${'download'.padEnd(14)} ${String(raw).padStart(9)} bytes ${String(brotli).padStart(8)} with Brotli`);
}

const servers = await Promise.all(pageDirs.map((dir) => serve(dir, { host: '127.0.0.1', port: 0 })));
const bases = servers.map((server) => `http://127.0.0.1:${server.address().port}/`);
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
    '--ignore-gpu-blocklist', '--no-first-run', '--disable-extensions',
    ...(process.env.CHROMIUM_ARGS || '').split(' ').filter((arg) => arg !== '')],
});
// The marks the page and the game set on the way (performance.mark
// "squadrun-NAME"), when the first frame was shown, and the time the page's
// main thread itself ran (CPU) from navigation to that frame, from a trace of
// its tasks: on a busy machine the waits grow with the load, this far less.
async function firstFrame(url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  await page.tracing.start({ categories: ['blink.user_timing', 'toplevel'] });
  await page.goto(url);
  await page.waitForFunction(() => window.squadrunFirstFrameAt !== undefined, { timeout: 60000 });
  const at = await page.evaluate(() => window.squadrunFirstFrameAt);
  const marks = await page.evaluate(() => Object.fromEntries(
    performance.getEntriesByType('mark').map((m) => [m.name.replace('squadrun-', ''), m.startTime])));
  const trace = JSON.parse(Buffer.from(await page.tracing.stop()).toString('utf8')).traceEvents;
  await context.close();
  return { ...marks, frame: at, cpu: mainThreadTime(trace) };
}
// Thread time from the first task after navigation to the mark
// "squadrun-first-frame", on the thread that set it (ms); NaN without it.
function mainThreadTime(events) {
  const shown = events.find((e) => e.name === 'squadrun-first-frame' && e.tts !== undefined);
  if (!shown) return NaN;
  const onMain = (e) => e.pid === shown.pid && e.tid === shown.tid;
  const navigation = events.filter((e) => onMain(e) && e.name === 'navigationStart')
    .reduce((last, e) => Math.max(last, e.ts), 0);
  const first = events.filter((e) => onMain(e) && e.tts !== undefined && e.ts >= navigation)
    .reduce((least, e) => Math.min(least, e.tts), Infinity);
  return (shown.tts - first) / 1000;
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const games = pageDirs.map(() => []);
const bare = [];
const bareCpu = [];
const loads = [];
await firstFrame(bases[0]);  // the browser's own start-up is not the page's
for (let i = 0; i < runs; i += 1) {
  loads.push(loadavg()[0]);
  const b = await firstFrame(bases[0] + 'bare-webgl2.html');
  bare.push(b.frame);
  bareCpu.push(b.cpu);
  for (let g = 0; g < pageDirs.length; g += 1) {
    games[g].push(await firstFrame(bases[g]));
  }
}
await browser.close();
for (const server of servers) server.close();
const b = median(bare);
const bc = median(bareCpu);
console.log(`machine load (1 min average) during the runs: ${Math.min(...loads).toFixed(1)} to ` +
  `${Math.max(...loads).toFixed(1)}`);
console.log(`first frame after navigation, median of ${runs}: bare WebGL2 page ${b.toFixed(0)} ms ` +
  `(runs: ${bare.map((t) => t.toFixed(0)).join(' ')}), main thread ${bc.toFixed(0)} ms`);
for (let g = 0; g < pageDirs.length; g += 1) {
  const frames = games[g].map((s) => s.frame);
  const f = median(frames);
  const fc = median(games[g].map((s) => s.cpu));
  console.log(`  ${pageDirs[g]}: game ${f.toFixed(0)} ms, ratio ${(f / b).toFixed(2)} ` +
    `(runs: ${frames.map((t) => t.toFixed(0)).join(' ')}), main thread ${fc.toFixed(0)} ms`);
  // Where the game's time goes, each mark's median in the order of the first run.
  const names = Object.keys(games[g][0]).filter((name) => name !== 'cpu' && name !== 'first-frame' &&
    games[g].every((s) => s[name] !== undefined));
  names.sort((x, y) => games[g][0][x] - games[g][0][y]);
  console.log('    ' + names.map((name) => `${name} ${median(games[g].map((s) => s[name])).toFixed(0)}`).join(', '));
}
