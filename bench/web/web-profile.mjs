// Where the page's start goes, from a sampling profile of its main thread in
// headless Chromium (software GL), navigation to the first frame: the time in
// each function of its own (self) and with what it calls (total), over several
// fresh loads, and the time V8 spent compiling WebAssembly. Build the page with
// function names for a readable profile (link with --profiling-funcs).
//   node bench/web/web-profile.mjs [PAGE_DIR] [RUNS] [TOP]
import { createRequire } from 'node:module';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from '../../tests/web/serve.mjs';

const pageDir = process.argv[2] || 'build/web';
const runs = Number(process.argv[3] || 5);
const top = Number(process.argv[4] || 40);
const here = dirname(fileURLToPath(import.meta.url));
const puppeteer = createRequire(join(here, '..', '..', 'tests', 'web', 'package.json'))('puppeteer-core');

const server = await serve(pageDir, { host: '127.0.0.1', port: 0 });
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
    '--ignore-gpu-blocklist', '--no-first-run', '--disable-extensions'],
});

const self = new Map();
const total = new Map();
const tree = new Map();  // call path (names joined by '\n') -> ms
const frames = [];
const timelines = [];  // the first load's samples: [ms from the profile's start, call chain]
async function profileOnce(record) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  const cdp = await page.createCDPSession();
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
  await cdp.send('Profiler.start');
  await page.goto(base);
  await page.waitForFunction(() => window.squadrunFirstFrameAt !== undefined, { timeout: 60000 });
  const { profile } = await cdp.send('Profiler.stop');
  const marks = await page.evaluate(() => Object.fromEntries(
    performance.getEntriesByType('mark').map((m) => [m.name.replace('squadrun-', ''), m.startTime])));
  marks.frame = await page.evaluate(() => window.squadrunFirstFrameAt);
  await context.close();
  if (!record) return;
  frames.push(marks);
  const byId = new Map(profile.nodes.map((node) => [node.id, node]));
  const parent = new Map();
  for (const node of profile.nodes) for (const child of node.children || []) parent.set(child, node.id);
  const name = (node) => {
    const f = node.callFrame;
    return `${f.functionName || '(anonymous)'}${f.url ? ' ' + f.url.split('/').pop() + ':' + f.lineNumber : ''}`;
  };
  let at = profile.startTime;
  const timeline = [];
  timelines.push(timeline);
  for (let i = 0; i < profile.samples.length; i += 1) {
    const ms = (profile.timeDeltas[i + 1] ?? 0) / 1000;
    at += profile.timeDeltas[i];
    let node = byId.get(profile.samples[i]);
    if (timelines.length === 1) {
      const chain = [];
      for (let n = node; n; n = byId.get(parent.get(n.id))) chain.unshift(name(n));
      timeline.push([(at - profile.startTime) / 1000, chain]);
    }
    self.set(name(node), (self.get(name(node)) || 0) + ms);
    const seen = new Set();
    const path = [];
    for (; node; node = byId.get(parent.get(node.id))) {
      const n = name(node);
      if (!seen.has(n)) total.set(n, (total.get(n) || 0) + ms);
      seen.add(n);
      path.unshift(n);
    }
    for (let depth = 1; depth <= path.length; depth += 1) {
      const key = path.slice(0, depth).join('\n');
      tree.set(key, (tree.get(key) || 0) + ms);
    }
  }
}

await profileOnce(false);  // the browser's own start-up is not the page's
for (let i = 0; i < runs; i += 1) await profileOnce(true);
await browser.close();
server.close();

const per = (ms) => (ms / runs).toFixed(1).padStart(7);
console.log(`first frame (ms): ${frames.map((m) => m.frame.toFixed(0)).join(' ')}`);
for (const [label, map] of [['self', self], ['total', total]]) {
  console.log(`\nby ${label} time, ms per load:`);
  for (const [n, ms] of [...map].sort((a, b) => b[1] - a[1]).slice(0, top)) console.log(`${per(ms)}  ${n}`);
}
// The first load in 5 ms steps: what the thread did most in each.
console.log('\nthe first load, 5 ms at a time (ms from the profile start: busy share, what most):');
const steps = new Map();
for (const [t, chain] of timelines[0]) {
  const step = Math.floor(t / 5);
  const what = chain.slice(1, 9).map((n) => n.replace(/\(.*\)/, '()').replace(/ \S+:\d+$/, '')).join(' > ');
  const entry = steps.get(step) || new Map();
  entry.set(what, (entry.get(what) || 0) + 1);
  steps.set(step, entry);
}
for (const [step, entry] of [...steps].sort((a, b) => a[0] - b[0])) {
  const all = [...entry.values()].reduce((a, b) => a + b, 0);
  const idle = [...entry].filter(([w]) => w.startsWith('(idle)')).reduce((a, [, c]) => a + c, 0);
  const [most] = [...entry].filter(([w]) => !w.startsWith('(idle)')).sort((a, b) => b[1] - a[1])[0] || ['idle'];
  console.log(`${String(step * 5).padStart(5)}  ${(100 - (100 * idle) / all).toFixed(0).padStart(3)}%  ${most.slice(0, 150)}`);
}

// The call tree, paths that took at least 1 ms a load, names cut short.
console.log('\ncall tree, ms per load:');
const short = (n) => n.replace(/\(.*\)/, '()').slice(0, 90);
for (const [key, ms] of [...tree].sort((a, b) => (a[0] < b[0] ? -1 : 1))) {
  if (ms / runs < 1) continue;
  const parts = key.split('\n');
  console.log(`${per(ms)}  ${'  '.repeat(parts.length - 1)}${short(parts[parts.length - 1])}`);
}
