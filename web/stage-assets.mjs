// Fills the folder that is packed into squadrun.data with the game's assets as
// the page ships them: JSON without its layout and comments (the game reads
// the very same tokens), shaders without comments and indentation, everything
// else as it is. A file that is no longer listed leaves the folder, so an
// asset removed from the repository is not shipped with the next build.
//   node stage-assets.mjs SOURCE_DIR STAGE_DIR FILE_LIST
// FILE_LIST holds one path a line, relative to SOURCE_DIR.
import { mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join, relative } from 'node:path';

// Whitespace and comments out, token by token; strings are kept whole.
export function packJson(text) {
  let out = '';
  for (let i = 0; i < text.length; i += 1) {
    const c = text[i];
    if (c === '"') {
      let end = i + 1;
      while (end < text.length && text[end] !== '"') end += text[end] === '\\' ? 2 : 1;
      out += text.slice(i, end + 1);
      i = end;
    } else if (c === '/' && text[i + 1] === '/') {
      while (i < text.length && text[i] !== '\n') i += 1;
    } else if (c === '/' && text[i + 1] === '*') {
      const end = text.indexOf('*/', i + 2);
      i = end < 0 ? text.length : end + 1;
    } else if (c !== ' ' && c !== '\t' && c !== '\n' && c !== '\r') {
      out += c;
    }
  }
  return out;
}

// GLSL: comments and leading spaces out, one statement a line as written. The
// first line (#version) and every preprocessor line stay as they are.
export function packShader(text) {
  const noBlocks = text.replace(/\/\*[\s\S]*?\*\//g, '');
  return noBlocks.split('\n')
    .map((line) => line.replace(/\/\/.*$/, '').trim())
    .filter((line) => line !== '')
    .join('\n') + '\n';
}

// The files under `dir`; folders left empty go.
function listFiles(dir) {
  const found = [];
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name);
    if (!entry.isDirectory()) {
      found.push(path);
      continue;
    }
    const inside = listFiles(path);
    if (inside.length === 0) rmSync(path, { recursive: true });
    found.push(...inside);
  }
  return found;
}

if (process.argv[1] && import.meta.url.endsWith(process.argv[1].split('/').pop())) {
  const [source, stage, list] = process.argv.slice(2);
  const files = readFileSync(list, 'utf8').split('\n').filter((line) => line !== '');
  const wanted = new Set(files);
  mkdirSync(stage, { recursive: true });
  for (const path of listFiles(stage)) {
    if (!wanted.has(relative(stage, path))) rmSync(path);
  }
  for (const file of files) {
    const from = join(source, file);
    const to = join(stage, file);
    mkdirSync(dirname(to), { recursive: true });
    if (file.endsWith('.json')) {
      writeFileSync(to, packJson(readFileSync(from, 'utf8')));
    } else if (/\.(vert|frag|glsl)$/.test(file)) {
      writeFileSync(to, packShader(readFileSync(from, 'utf8')));
    } else {
      writeFileSync(to, readFileSync(from));
    }
  }
}
