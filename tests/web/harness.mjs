// What every browser test needs: the served build, a headless Chromium with a phone's screen
// and touch, and the game's log as the page's console shows it (?log=1).
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const sourceDir = path.resolve(here, '..', '..');
export const buildDir = process.env.SP_WEB_BUILD || path.join(sourceDir, 'build', 'web');

// A phone: 390 × 844 CSS pixels at a pixel ratio of 2, held upright, touch only (a ratio of 3
// triples the software renderer's work for no more the tests can see).
export const phone = {
  viewport: { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156 Mobile Safari/537.36',
};

// Starts scripts/serve-web on a free port, serving `dir` (the build by default); resolves with
// its address and a stop function that resolves once the server has ended.
export function serve(dir = buildDir) {
  return new Promise((resolve, reject) => {
    const server = spawn('/usr/bin/python3', [path.join(sourceDir, 'scripts', 'serve-web'), '0', '--dir', dir],
                         { stdio: ['ignore', 'pipe', 'inherit'] });
    server.on('error', reject);
    server.stdout.on('data', (chunk) => {
      const m = /http:\/\/[\d.]+:(\d+)\//.exec(String(chunk));
      if (m) {
        const ended = new Promise((r) => server.on('exit', r));
        resolve({ url: `http://127.0.0.1:${m[1]}/`, stop: () => { server.kill(); return ended; } });
      }
    });
    server.on('exit', (code) => reject(new Error(`serve-web ended with ${code}`)));
  });
}

function chromiumPath() {
  return process.env.CHROMIUM || '/usr/bin/chromium';
}

export async function launch() {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
                '--disable-component-update', '--no-first-run', '--disable-sync', '--disable-quic'];
  // Chromium refuses to start as root with its sandbox; players are never root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromiumPath(), headless: true, args });
}

// A page in a fresh profile (its own storage), with the phone's screen. `lines` collects the
// console's messages as they come: the engine log, errors, and WebGL's complaints.
export async function openPage(context, url, device = phone) {
  const page = await context.newPage();
  await page.emulate(device);
  const console = { lines: [], errors: [] };
  page.on('console', (m) => {
    console.lines.push(m.text());
    if (m.type() === 'error' || /WebGL|GL_INVALID|GL ERROR/i.test(m.text())) console.errors.push(m.text());
  });
  page.on('pageerror', (e) => console.errors.push(`uncaught: ${e.message}`));
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  return { page, console };
}

// Waits until the console has shown a line that `match` accepts; returns that line.
export async function waitForLine(console, match, timeoutMs = 20000) {
  const test = typeof match === 'string' ? (l) => l === match : (l) => match.test(l);
  const start = Date.now();
  for (;;) {
    const line = console.lines.find(test);
    if (line !== undefined) return line;
    if (Date.now() - start > timeoutMs) throw new Error(`no console line ${match} within ${timeoutMs} ms`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The stored progress: the one localStorage item whose key ends in prefs.json.
export async function storedPrefs(page) {
  return page.evaluate(() => {
    for (let i = 0; i < localStorage.length; ++i) {
      const key = localStorage.key(i);
      if (key.startsWith('slingparty:') && key.endsWith('/prefs.json')) return JSON.parse(localStorage.getItem(key));
    }
    return null;
  });
}

// A finger (or, with `pointer` 'mouse', the mouse's left button) on the canvas, in CSS pixels
// from the page's top-left: down, moves, up, one browser frame or more apart, as a thumb does.
export async function drag(page, from, to, { steps = 8, pointer = 'touch' } = {}) {
  const cdp = await page.createCDPSession();
  const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }],
  });
  const mouse = (type, x, y) => cdp.send('Input.dispatchMouseEvent', {
    type, x, y, button: 'left', buttons: type === 'mouseReleased' ? 0 : 1, clickCount: 1,
  });
  const [down, move, up] = pointer === 'mouse'
    ? [(x, y) => mouse('mousePressed', x, y), (x, y) => mouse('mouseMoved', x, y), (x, y) => mouse('mouseReleased', x, y)]
    : [(x, y) => touch('touchStart', x, y), (x, y) => touch('touchMove', x, y), (x, y) => touch('touchEnd', x, y)];
  await down(from.x, from.y);
  await sleep(120);
  for (let i = 1; i <= steps; ++i) {
    await move(from.x + ((to.x - from.x) * i) / steps, from.y + ((to.y - from.y) * i) / steps);
    await sleep(40);
  }
  await sleep(120);
  await up(to.x, to.y);
  await cdp.detach();
}

// How much of a picture is drawn: the share of its pixels that differ from its most common
// colour, and the number of colours it has (measured in the page, from a PNG screenshot).
export async function ink(page, png, region) {
  return page.evaluate(async (data, r) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const c = document.createElement('canvas');
    c.width = image.width;
    c.height = image.height;
    const g = c.getContext('2d');
    g.drawImage(image, 0, 0);
    const x = Math.round(r.x * image.width), y = Math.round(r.y * image.height);
    const w = Math.round(r.w * image.width), h = Math.round(r.h * image.height);
    const px = g.getImageData(x, y, w, h).data;
    const counts = new Map();
    for (let i = 0; i < px.length; i += 4) {
      const key = (px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | (px[i + 2] >> 3);
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    const most = Math.max(...counts.values());
    return { width: image.width, height: image.height, colours: counts.size, drawn: 1 - most / (px.length / 4) };
  }, png, region);
}

// The launch's line, once the press began a play: "ShotPlayer((x, 0, z))" after "PlayProcess".
export async function launchLine(console) {
  const line = await waitForLine(console, /^ShotPlayer\(/, 5000);
  assert.ok(console.lines.indexOf('PlayProcess') >= 0 && console.lines.indexOf('PlayProcess') < console.lines.indexOf(line),
            'the press began no play');
  const [x, , z] = /ShotPlayer\(\(([^)]*)\)\)/.exec(line)[1].split(',').map(Number);
  return { line, x, z };
}

// Plays `body(context)` in a fresh profile of `browser`, closed whatever the outcome, so that no
// game is left running to slow the next test.
export async function inFreshContext(browser, body) {
  const context = await browser.createBrowserContext();
  try {
    await body(context);
  } finally {
    await context.close();
  }
}
