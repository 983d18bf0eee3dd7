// The browser build's download and start, measured: the bytes a player
// downloads (raw and with Brotli) and the time from navigation to the first
// frame in headless Chromium (software GL), beside a bare WebGL2 page that
// clears one frame. Each run is a fresh browser profile (nothing cached).
//   node bench/web/web-load.mjs [PAGE_DIR] [RUNS]
import { copyFileSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants } from 'node:zlib';
import { serve } from '../../tests/web/serve.mjs';

const pageDir = process.argv[2] || 'build/web';
const runs = Number(process.argv[3] || 7);
const here = dirname(fileURLToPath(import.meta.url));
// puppeteer-core is installed with the web checks' packages (tests/web).
const puppeteer = createRequire(join(here, '..', '..', 'tests', 'web', 'package.json'))('puppeteer-core');
copyFileSync(join(here, 'bare-webgl2.html'), join(pageDir, 'bare-webgl2.html'));

const downloaded = ['index.html', 'version.json', 'squadrun.js', 'squadrun.wasm', 'squadrun.data'];
let raw = 0;
let brotli = 0;
for (const file of downloaded) {
  const bytes = readFileSync(join(pageDir, file));
  const packed = brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } });
  raw += bytes.length;
  brotli += packed.length;
  console.log(`${file.padEnd(14)} ${String(bytes.length).padStart(9)} bytes ${String(packed.length).padStart(8)} with Brotli`);
}
console.log(`${'download'.padEnd(14)} ${String(raw).padStart(9)} bytes ${String(brotli).padStart(8)} with Brotli`);

const server = await serve(pageDir, { host: '127.0.0.1', port: 0 });
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
    '--ignore-gpu-blocklist', '--no-first-run', '--disable-extensions'],
});
async function firstFrame(url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  await page.goto(url);
  await page.waitForFunction(() => window.squadrunFirstFrameAt !== undefined, { timeout: 60000 });
  const at = await page.evaluate(() => window.squadrunFirstFrameAt);
  const marks = await page.evaluate(() => Object.fromEntries(
    performance.getEntriesByType('mark').map((m) => [m.name.replace('squadrun-', ''), m.startTime])));
  await context.close();
  stages.push({ ...marks, frame: at });
  return at;
}
const stages = [];
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const game = [];
const bare = [];
await firstFrame(base);  // the browser's own start-up is not the page's
for (let i = 0; i < runs; i += 1) {
  bare.push(await firstFrame(base + 'bare-webgl2.html'));
  game.push(await firstFrame(base));
}
await browser.close();
server.close();
const g = median(game);
const b = median(bare);
console.log(`first frame after navigation, median of ${runs}: game ${g.toFixed(0)} ms, ` +
  `bare WebGL2 page ${b.toFixed(0)} ms, ratio ${(g / b).toFixed(2)}`);
console.log(`  game runs: ${game.map((t) => t.toFixed(0)).join(' ')}`);
console.log(`  bare runs: ${bare.map((t) => t.toFixed(0)).join(' ')}`);
// Where the game's time goes: downloading the wasm and the data, compiling and
// starting the runtime, then the game's start and its first frame.
const gameStages = stages.filter((s) => s.downloaded !== undefined);
if (gameStages.length > 0) {
  const at = (key) => median(gameStages.map((s) => s[key]));
  console.log(`  game, median: downloaded at ${at('downloaded').toFixed(0)} ms, ` +
    `runtime ready at ${at('compiled').toFixed(0)} ms, first frame at ${at('frame').toFixed(0)} ms`);
}
