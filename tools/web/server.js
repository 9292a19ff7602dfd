// A static file server for the browser build, on 127.0.0.1 only (tools/web/serve.sh; the browser tests use it too).
// Usage: node tools/web/server.js SITE_DIR [PORT]   (PORT 0 picks a free one)
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
};

// orbveil.0123456789ab.wasm and the like: the build names the big files by the hash of their content.
const CONTENT_NAMED = /^orbveil\.[0-9a-f]{12}\.[a-z]+$/;

/// True when an Accept-Encoding header takes `name` (and does not refuse it with q=0).
function acceptsEncoding(header, name) {
  return header.split(',').some((part) => {
    const [token, ...params] = part.trim().split(';');
    if (token.trim().toLowerCase() !== name) return false;
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    return !q || Number(q.slice(2)) > 0;
  });
}

/// Serves `dir`; resolves with the listening server (its port in server.address().port).
function serve(dir, port) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    let name = decodeURIComponent((req.url || '/').split('?')[0]);
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    // The build keeps a gzip and a brotli copy beside each file: the smaller one the browser takes is sent.
    const accepts = String(req.headers['accept-encoding'] || '');
    const encodings = [['br', '.br'], ['gzip', '.gz']].filter(([name]) => acceptsEncoding(accepts, name));
    const send = (body, encoding) => {
      const headers = {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        // A file named by its content never changes; every other one is checked at each visit.
        'Cache-Control': CONTENT_NAMED.test(path.basename(file)) ? 'public, max-age=31536000, immutable' : 'no-cache',
        'Content-Length': body.length,
        'Vary': 'Accept-Encoding',
      };
      if (encoding) headers['Content-Encoding'] = encoding;
      if (req.method !== 'HEAD') server.bytesSent += body.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
    };
    const tryEncoded = (i) => {
      if (i >= encodings.length) {
        fs.readFile(file, (err, body) => {
          if (err) res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
          else send(body, null);
        });
        return;
      }
      fs.readFile(file + encodings[i][1], (err, body) => (err ? tryEncoded(i + 1) : send(body, encodings[i][0])));
    };
    tryEncoded(0);
  });
  server.bytesSent = 0;  // bodies sent so far, as they went on the wire (the browser tests count a first visit)
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

module.exports = { serve, acceptsEncoding };

if (require.main === module) {
  const dir = process.argv[2];
  const port = Number(process.argv[3] || 8080);
  serve(dir, port).then((s) => console.log(`Orbveil on http://127.0.0.1:${s.address().port}/ (Ctrl-C stops)`),
                        (e) => { console.error(`serve: ${e.message}`); process.exit(1); });
}
