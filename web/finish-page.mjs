// Finishes the page folder after every build: version.json lists the files the
// page loads with their sizes (the loading bar counts against them) and a
// version made from their contents; sw.js gets that version and list, so a new
// build replaces the cached one and an unchanged build keeps it. Each file the
// page downloads also gets a Brotli copy beside it (NAME.br) for servers that
// send it to browsers asking for Brotli.
//   node finish-page.mjs PAGE_DIR
import { createHash } from 'node:crypto';
import { existsSync, readFileSync, writeFileSync, statSync } from 'node:fs';
import { brotliCompressSync, brotliDecompressSync, constants } from 'node:zlib';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

const pageDir = process.argv[2];
const here = dirname(fileURLToPath(import.meta.url));
const loaded = ['squadrun.wasm', 'squadrun.data', 'squadrun.js'];
const cached = ['./', 'version.json', 'index.html', 'manifest.webmanifest', 'icons/icon-192.png',
  'icons/icon-512.png', 'icons/icon-maskable-512.png', ...loaded];

const hash = createHash('sha256');
for (const file of cached.filter((f) => f !== './' && f !== 'version.json')) {
  hash.update(file);
  hash.update(readFileSync(join(pageDir, file)));
}
const version = hash.digest('hex').slice(0, 16);
const sizes = Object.fromEntries(loaded.map((f) => [f, statSync(join(pageDir, f)).size]));

writeFileSync(join(pageDir, 'version.json'), JSON.stringify({ version, sizes }, null, 2) + '\n');
const worker = readFileSync(join(here, 'sw.js'), 'utf8')
  .replace('@VERSION@', version)
  .replace('@FILES@', JSON.stringify(cached));
writeFileSync(join(pageDir, 'sw.js'), worker);
for (const file of [...cached.filter((f) => f !== './' && !f.endsWith('.png')), 'sw.js']) {
  const path = join(pageDir, file);
  const packed = `${path}.br`;
  // A copy is kept when it holds the file as it is now, whatever the file
  // times say (a copied folder, or a file written again within the clock's
  // step, leaves an old copy looking new).
  const bytes = readFileSync(path);
  if (existsSync(packed)) {
    try {
      if (brotliDecompressSync(readFileSync(packed)).equals(bytes)) continue;
    } catch (e) { /* damaged: written again */ }
  }
  writeFileSync(packed, brotliCompressSync(bytes, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  }));
}
console.log(`web page ${version}: ` +
  loaded.map((f) => `${f} ${sizes[f]} bytes`).join(', '));
