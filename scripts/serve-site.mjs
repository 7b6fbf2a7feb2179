// Serves a folder of static files for trying the web player and for its tests:
//   node scripts/serve-site.mjs FOLDER [PORT] [HOST]
// Port 0 (the default) takes any free port; the host is 127.0.0.1 unless given (0.0.0.0 serves
// other machines too). The first line printed is the address. Only files inside the folder are
// served, read-only: a path that leaves it, also through a symbolic link, is refused. Every
// answer carries the Content-Security-Policy of the folder's index.html.
import {createServer} from 'node:http';
import {readFileSync} from 'node:fs';
import {readFile, realpath, stat} from 'node:fs/promises';
import {networkInterfaces} from 'node:os';
import {extname, join, normalize, resolve, sep} from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
};

// The policy the page states in its meta tag, so that the header says the same; a folder
// without one gets a policy that allows only its own files.
export function sitePolicy(folder) {
  try {
    const page = readFileSync(join(folder, 'index.html'), 'utf8');
    const tag = page.match(/<meta\s+http-equiv="Content-Security-Policy"\s+content="([^"]*)"/i);
    if (tag) return tag[1];
  } catch {
    // No page: the default below.
  }
  return "default-src 'self'";
}

function inside(root, path) {
  return path === root || path.startsWith(root + sep);
}

export async function serveSite(folder, port = 0, host = '127.0.0.1') {
  const root = await realpath(resolve(folder));
  const policy = sitePolicy(root);
  const server = createServer(async (request, response) => {
    const refuse = (status) => response.writeHead(status, {'Content-Security-Policy': policy}).end();
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      refuse(400);
      return;
    }
    const asked = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    if (!inside(root, asked) || asked.includes('\0')) {
      refuse(403);
      return;
    }
    let file;
    try {
      // Where the path really leads, links followed: it must still be inside the folder.
      file = await realpath(asked);
      if (!(await stat(file)).isFile()) throw new Error('not a file');
    } catch {
      refuse(404);
      return;
    }
    if (!inside(root, file)) {
      refuse(403);
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, {
        'Content-Type': types[extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
        'Content-Security-Policy': policy,
        'X-Content-Type-Options': 'nosniff',
      });
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch {
      refuse(404);
    }
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => done(server));
  });
}

// The addresses by which other machines may reach this one, for a server on every interface.
function networkAddresses() {
  return Object.values(networkInterfaces()).flat()
      .filter((entry) => entry && !entry.internal && entry.family === 'IPv4')
      .map((entry) => entry.address);
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const host = process.argv[4] || '127.0.0.1';
  const server = await serveSite(process.argv[2] || '.', Number(process.argv[3] || 0), host);
  const port = server.address().port;
  const local = host === '0.0.0.0' ? '127.0.0.1' : host;
  console.log(`http://${local}:${port}/`);
  if (host === '0.0.0.0') {
    for (const address of networkAddresses()) {
      console.log(`  from other machines: http://${address}:${port}/`);
    }
  }
}
