// Packs the page's assets into squadrun.data, every file one after another,
// and writes the script that makes them the game's files in the browser
// (load-assets.js with the list of where each file is, put before the game's
// own script at the link).
//   node pack-assets.mjs DATA_OUT SCRIPT_OUT SCRIPT_TEMPLATE PATH=SOURCE...
// Each PATH=SOURCE puts a file, or a folder with everything in it, at PATH.
import { readFileSync, readdirSync, statSync, writeFileSync, existsSync } from 'node:fs';
import { join } from 'node:path';

// The files under `source` (itself when it is a file), each with its path.
function filesOf(path, source) {
  if (!statSync(source).isDirectory()) return [[path, source]];
  return readdirSync(source).sort().flatMap((name) => filesOf(`${path}/${name}`, join(source, name)));
}

// Writes `bytes` unless the file already holds them, so that an unchanged
// pack keeps its time and what was made from it.
function writeIfChanged(file, bytes) {
  if (existsSync(file) && readFileSync(file).equals(bytes)) return;
  writeFileSync(file, bytes);
}

if (process.argv[1] && import.meta.url.endsWith(process.argv[1].split('/').pop())) {
  const [dataOut, scriptOut, template, ...mounts] = process.argv.slice(2);
  const files = mounts.flatMap((mount) => {
    const at = mount.indexOf('=');
    return filesOf(mount.slice(0, at), mount.slice(at + 1));
  }).sort((a, b) => (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0));
  const parts = [];
  const list = [];
  let size = 0;
  for (const [path, source] of files) {
    const bytes = readFileSync(source);
    list.push([path, size, size + bytes.length]);
    parts.push(bytes);
    size += bytes.length;
  }
  writeIfChanged(dataOut, Buffer.concat(parts));
  const script = readFileSync(template, 'utf8')
    .replace('@FILES@', JSON.stringify(list))
    .replace('@SIZE@', String(size));
  writeIfChanged(scriptOut, Buffer.from(script));
}
