// scripts/serve-web on a build folder of its own making: it serves the game's files and nothing
// else, and a browser that has a file already hears "not modified". Needs node and python only:
//   node --test tests/web/server.test.mjs
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe, test } from 'node:test';
import zlib from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));
const script = path.resolve(here, '..', '..', 'scripts', 'serve-web');

let dir;
let outside;
let server;
let base;

before(async () => {
  dir = fs.mkdtempSync(path.join(os.tmpdir(), 'serve-web-'));
  outside = fs.mkdtempSync(path.join(os.tmpdir(), 'serve-web-outside-'));
  const write = (name, text) => {
    fs.mkdirSync(path.dirname(path.join(dir, name)), { recursive: true });
    fs.writeFileSync(path.join(dir, name), text);
  };
  for (const name of ['index.html', 'page.js', 'page.css', 'slingparty.js', 'slingparty.wasm', 'slingparty.data',
                      'download-sizes.json', 'slingparty.webmanifest', 'service-worker.js', 'icons/icon-192.png',
                      'fonts/DejaVuSans.ttf'])
    write(name, `the game's ${name}\n`.repeat(40));
  // What a build folder holds besides the game.
  for (const name of ['CMakeCache.txt', 'build.ninja', 'compile_commands.json', 'deps/build-sdl2.log',
                      'deps/install/lib/libSDL2.a', 'icons/notes.txt', 'fonts/.subset-x/chars.txt', '.hidden.js',
                      'CMakeFiles/slingparty.dir/main.cpp.o'])
    write(name, 'not for the browser\n');
  fs.writeFileSync(path.join(outside, 'secret.js'), 'outside the build\n');
  fs.symlinkSync(path.join(outside, 'secret.js'), path.join(dir, 'icons', 'away.png'));
  server = spawn('/usr/bin/python3', [script, '0', '--dir', dir], { stdio: ['ignore', 'pipe', 'inherit'] });
  base = await new Promise((resolve, reject) => {
    server.stdout.on('data', (chunk) => {
      const m = /http:\/\/[\d.]+:(\d+)\//.exec(String(chunk));
      if (m) resolve(`http://127.0.0.1:${m[1]}`);
    });
    server.on('exit', (code) => reject(new Error(`serve-web ended with ${code}`)));
  });
});

after(() => {
  server?.kill();
  fs.rmSync(dir, { recursive: true, force: true });
  fs.rmSync(outside, { recursive: true, force: true });
});

const get = (url, headers = {}) => fetch(base + url, { headers });

describe('the files served', () => {
  for (const url of ['/', '/index.html', '/?language=japanese', '/page.js', '/page.css', '/slingparty.js',
                     '/slingparty.wasm', '/slingparty.data', '/download-sizes.json', '/slingparty.webmanifest',
                     '/service-worker.js', '/icons/icon-192.png', '/fonts/DejaVuSans.ttf']) {
    test(`${url} is the game's`, async () => {
      const response = await get(url);
      assert.equal(response.status, 200);
      assert.match(await response.text(), /^the game's /);
    });
  }

  for (const url of ['/CMakeCache.txt', '/build.ninja', '/compile_commands.json', '/deps/build-sdl2.log',
                     '/deps/install/lib/libSDL2.a', '/icons/notes.txt', '/fonts/.subset-x/chars.txt', '/.hidden.js',
                     '/CMakeFiles/slingparty.dir/main.cpp.o', '/icons/away.png', '/icons/../CMakeCache.txt',
                     '/%2e%2e/secret.js', '/icons', '/missing.js']) {
    test(`${url} is not found`, async () => {
      const response = await get(url);
      assert.equal(response.status, 404);
      assert.doesNotMatch(await response.text(), /not for the browser|outside the build/);
    });
  }
});

describe('a file the browser has', () => {
  test('is answered 304 while it is the same, and sent again once a build changes it', async () => {
    const first = await get('/page.js', { 'Accept-Encoding': 'identity' });
    const tag = first.headers.get('etag');
    assert.ok(tag, 'no ETag');
    assert.equal(first.headers.get('cache-control'), 'no-cache');
    await first.text();
    const again = await get('/page.js', { 'Accept-Encoding': 'identity', 'If-None-Match': tag });
    assert.equal(again.status, 304);
    assert.equal(again.headers.get('etag'), tag);
    assert.equal((await again.arrayBuffer()).byteLength, 0);
    // A weak form of the tag, among others, matches too.
    const weak = await get('/page.js', { 'Accept-Encoding': 'identity', 'If-None-Match': `"other", W/${tag}` });
    assert.equal(weak.status, 304);

    fs.writeFileSync(path.join(dir, 'page.js'), "the game's page.js, built again\n");
    const rebuilt = await get('/page.js', { 'Accept-Encoding': 'identity', 'If-None-Match': tag });
    assert.equal(rebuilt.status, 200);
    assert.notEqual(rebuilt.headers.get('etag'), tag);
    assert.equal(await rebuilt.text(), "the game's page.js, built again\n");
  });

  test('compressed has a tag of its own, and its body unpacks to the file', async () => {
    // node's fetch asks for gzip and unpacks it itself; a plain request shows the bytes sent.
    const http = await import('node:http');
    const ask = (headers) => new Promise((resolve, reject) => {
      http.get(base + '/slingparty.data', { headers }, (res) => {
        const parts = [];
        res.on('data', (p) => parts.push(p));
        res.on('end', () => resolve({ res, body: Buffer.concat(parts) }));
      }).on('error', reject);
    });
    const packed = await ask({ 'Accept-Encoding': 'gzip' });
    const plain = await ask({});
    assert.equal(packed.res.headers['content-encoding'], 'gzip');
    assert.equal(zlib.gunzipSync(packed.body).toString(), plain.body.toString());
    assert.notEqual(packed.res.headers.etag, plain.res.headers.etag);
    const notModified = await ask({ 'Accept-Encoding': 'gzip', 'If-None-Match': packed.res.headers.etag });
    assert.equal(notModified.res.statusCode, 304);
  });
});
