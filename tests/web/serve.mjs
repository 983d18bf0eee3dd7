// Serves the web page folder over HTTP, Brotli-compressed for browsers that
// ask for it (the build's NAME.br copies, or compressed here once). `make
// serve-web` runs it on every address of the machine so a phone on the same
// network can open the game; the checks import it and serve on 127.0.0.1 only.
//   node serve.mjs PAGE_DIR [--host ADDRESS] [--port N]
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { networkInterfaces } from 'node:os';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { brotliCompressSync, brotliDecompressSync, constants } from 'node:zlib';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
};

/// Starts serving `root`; resolves to the server once it listens.
export function serve(root, { host = '127.0.0.1', port = 0 } = {}) {
  const base = resolve(root);
  const compressed = new Map();  // path -> { source, bytes }
  const server = createServer(async (request, response) => {
    try {
      const url = new URL(request.url, 'http://localhost');
      let path = normalize(join(base, decodeURIComponent(url.pathname)));
      if (path !== base && !path.startsWith(base + sep)) {
        response.writeHead(403).end();
        return;
      }
      if (url.pathname.endsWith('/')) path = join(path, 'index.html');
      const bytes = await readFile(path);
      const type = types[extname(path)] || 'application/octet-stream';
      const headers = {
        'Content-Type': type,
        // The page's own files name the build; the offline cache keeps the rest.
        'Cache-Control': 'no-cache',
      };
      let body = bytes;
      if (/\bbr\b/.test(request.headers['accept-encoding'] || '') && type !== 'image/png') {
        let cached = compressed.get(path);
        if (!cached || !cached.source.equals(bytes)) {
          // The build's copy beside the file, when it holds this very file:
          // file times do not tell (a copied folder, or a file written again
          // within the clock's step, leaves an old copy looking new).
          let packed = null;
          try {
            packed = await readFile(path + '.br');
            if (!brotliDecompressSync(packed).equals(bytes)) packed = null;
          } catch (e) {
            packed = null;  // no copy beside it, or not Brotli
          }
          cached = {
            source: bytes,
            bytes: packed || brotliCompressSync(bytes, {
              params: { [constants.BROTLI_PARAM_QUALITY]: 5 },
            }),
          };
          compressed.set(path, cached);
        }
        body = cached.bytes;
        headers['Content-Encoding'] = 'br';
        headers['Vary'] = 'Accept-Encoding';
      }
      headers['Content-Length'] = body.length;
      response.writeHead(200, headers);
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch (error) {
      response.writeHead(error.code === 'ENOENT' ? 404 : 500, { 'Content-Type': 'text/plain' });
      response.end(error.code === 'ENOENT' ? 'not found\n' : 'error\n');
    }
  });
  return new Promise((resolvePromise, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolvePromise(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const at = args.indexOf(name);
    return at >= 0 ? args[at + 1] : fallback;
  };
  const root = args[0] || 'build/web';
  const host = option('--host', '0.0.0.0');
  const port = Number(option('--port', '8080'));
  const server = await serve(root, { host, port });
  const actual = server.address().port;
  console.log(`Serving ${root} on port ${actual}. Open on this machine: http://localhost:${actual}/`);
  if (host === '0.0.0.0') {
    for (const addresses of Object.values(networkInterfaces())) {
      for (const a of addresses || []) {
        if (a.family === 'IPv4' && !a.internal) {
          console.log(`On a phone on the same network: http://${a.address}:${actual}/`);
        }
      }
    }
  }
  console.log('Ctrl-C stops.');
}
