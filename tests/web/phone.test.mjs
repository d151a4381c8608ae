// What a phone's browser does to the game, played in headless Chromium: the display's clock, a
// ratio-3 screen, a WebGL context taken away and given back, a store that refuses to save, and
// the game installed: played again offline from its cache, and a new build taken on a reload.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { buildDir, drag, inFreshContext, ink, launch, launchLine, openPage, phone, serve, sleep, storedPrefs, waitForLine } from './harness.mjs';

let server;
let browser;

const inContext = (body) => inFreshContext(browser, body);

before(async () => {
  server = await serve();
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

const phoneAt = (width, height, ratio) => ({
  viewport: { width, height, deviceScaleFactor: ratio, isMobile: true, hasTouch: true },
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156 Mobile Safari/537.36',
});

describe('the page on a phone', () => {
  for (const [width, height, ratio] of [[390, 844, 3], [412, 915, 2.625], [390, 844, 1]]) {
    test(`at ${width}×${height}, ratio ${ratio}: frames on the display's clock, a capped drawing the canvas's shape, the finger in its pixels`,
         () => inContext(async (context) => {
      const { page, console } = await openPage(context, server.url + '?log=1', phoneAt(width, height, ratio));
      await waitForLine(console, 'StageInitialize(1)');
      await sleep(800);
      const s = await page.evaluate(() => {
        const c = document.getElementById('canvas');
        const box = c.getBoundingClientRect();
        return { timing: Browser.mainLoop.timingMode, width: c.width, height: c.height, cssWidth: box.width, cssHeight: box.height };
      });
      assert.equal(s.timing, 1, 'the main loop is not on requestAnimationFrame');
      const pixels = s.width * s.height;
      assert.ok(pixels <= 1.5e6, `the canvas draws ${s.width}×${s.height}`);
      const wanted = Math.min(ratio * ratio * s.cssWidth * s.cssHeight, 1.5e6);
      assert.ok(pixels > wanted * 0.97, `the canvas draws ${s.width}×${s.height}, less than it may`);
      assert.ok(Math.abs(s.width / s.height - s.cssWidth / s.cssHeight) < 0.005, `${JSON.stringify(s)}: another shape`);
      const box = await (await page.$('canvas')).boundingBox();
      const middle = { x: box.x + box.width / 2, y: box.y + box.height * 0.6 };
      await drag(page, middle, { x: middle.x, y: middle.y + box.height * 0.2 });
      const shot = await launchLine(console);
      assert.ok(shot.z > 0.9 && Math.abs(shot.x) < 0.3, `${shot.line} does not go up the field`);
      assert.deepEqual(console.errors, []);
    }));
  }

  test('the rule banner of the first play draws every character', () => inContext(async (context) => {
    const { page, console } = await openPage(context, server.url + '?log=1');
    await waitForLine(console, 'StageInitialize(1)');
    await sleep(800);
    const box = await (await page.$('canvas')).boundingBox();
    // The first press begins a play: the rule comes with it ("≥" between the party and the boss).
    const cdp = await page.createCDPSession();
    const at = { x: box.x + box.width / 2, y: box.y + box.height * 0.6 };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...at, id: 1 }] });
    await waitForLine(console, 'PlayProcess', 5000);
    await sleep(1200);
    const png = await (await page.$('canvas')).screenshot({ encoding: 'base64' });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await cdp.detach();
    const banner = await ink(page, png, { x: 0.3, y: 0.3, w: 0.4, h: 0.06 });
    assert.ok(banner.colours > 20, `no banner drawn: ${JSON.stringify(banner)}`);
    assert.deepEqual(console.lines.filter((l) => l.startsWith('UI font')), []);
    assert.deepEqual(console.errors, []);
  }));
});

describe('a lost WebGL context', () => {
  test('stops the drawing with a line on the page, and once given back the game draws on where it was', () => inContext(async (context) => {
    const { page, console } = await openPage(context, server.url + '?log=1');
    await waitForLine(console, 'StageInitialize(1)');
    await sleep(1000);
    const stored = await storedPrefs(page);
    await page.evaluate(() => {
      window.loseContext = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
      window.loseContext.loseContext();
    });
    await page.waitForSelector('#notice:not([hidden])', { timeout: 5000 });
    const said = await page.$eval('#notice', (e) => e.textContent);
    assert.match(said, /picture/);
    const framesLost = await page.evaluate(() => window.slingparty.framesMade);
    await sleep(800);
    assert.ok(await page.evaluate(() => window.slingparty.framesMade) > framesLost, 'the game stopped');
    await page.evaluate(() => window.loseContext.restoreContext());
    await waitForLine(console, 'Graphics: the GL context is back, its objects made again', 5000);
    await page.waitForSelector('#notice[hidden]', { timeout: 5000 });
    await sleep(1000);
    // The same start screen, its 3D and its texts, drawn again from the new context's objects.
    const png = await (await page.$('canvas')).screenshot({ encoding: 'base64' });
    const whole = await ink(page, png, { x: 0, y: 0, w: 1, h: 1 });
    assert.ok(whole.colours > 200 && whole.drawn > 0.2, `a blank screen after the restore: ${JSON.stringify(whole)}`);
    const label = await ink(page, png, { x: 0.1, y: 0.55, w: 0.8, h: 0.2 });
    assert.ok(label.colours > 20, `no label after the restore: ${JSON.stringify(label)}`);
    assert.deepEqual(await storedPrefs(page), stored);
    // And it plays on.
    const box = await (await page.$('canvas')).boundingBox();
    const middle = { x: box.x + box.width / 2, y: box.y + box.height * 0.6 };
    await drag(page, middle, { x: middle.x, y: middle.y + box.height * 0.2 });
    await launchLine(console);
    assert.deepEqual(console.errors, []);
  }));
});

describe('a store that refuses to save', () => {
  test('says so on the page once, and the game plays on', () => inContext(async (context) => {
    const refuse = () => {
      Storage.prototype.setItem = function () { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
      // Counts the times the notice comes up.
      document.addEventListener('DOMContentLoaded', () => {
        const notice = document.getElementById('notice');
        window.noticesShown = [];
        new MutationObserver(() => { if (!notice.hidden) window.noticesShown.push(notice.textContent); })
          .observe(notice, { attributes: true, attributeFilter: ['hidden'] });
      });
    };
    const page = await context.newPage();
    await page.evaluateOnNewDocument(refuse);
    await page.emulate(phone);
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    await page.goto(server.url + '?log=1', { waitUntil: 'domcontentloaded' });
    await waitForLine({ lines }, 'StageInitialize(1)');
    await sleep(500);
    assert.equal(await page.$eval('#notice', (e) => e.hidden ? '' : e.textContent), "Progress can't be saved in this browser");
    const box = await (await page.$('canvas')).boundingBox();
    const middle = { x: box.x + box.width / 2, y: box.y + box.height * 0.6 };
    await drag(page, middle, { x: middle.x, y: middle.y + box.height * 0.2 });
    await launchLine({ lines });
    await sleep(2000);  // the launch's end saves again
    const failures = lines.filter((l) => l.includes("browser's storage")).length;
    assert.ok(failures >= 1, 'no save was tried');
    assert.deepEqual(await page.evaluate(() => window.noticesShown), ["Progress can't be saved in this browser"]);
  }));
});

// The files of the build that the page and its service worker fetch, copied to a folder of the
// test's own, so that a test can make a new build of it.
function copyBuild() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'slingparty-build-'));
  for (const f of ['index.html', 'page.js', 'page.css', 'download-sizes.json', 'slingparty.js', 'slingparty.wasm',
                   'slingparty.data', 'slingparty.webmanifest', 'service-worker.js', 'icons/icon-192.png', 'icons/icon-512.png']) {
    fs.mkdirSync(path.dirname(path.join(dir, f)), { recursive: true });
    fs.copyFileSync(path.join(buildDir, f), path.join(dir, f));
  }
  return dir;
}

// Waits until the page is controlled by the build's worker and its cache holds every file.
async function installed(page) {
  return page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    for (let i = 0; i < 200 && !navigator.serviceWorker.controller; ++i) await new Promise((r) => setTimeout(r, 50));
    const names = (await caches.keys()).filter((n) => n.startsWith('slingparty-'));
    const cache = await caches.open(names[0]);
    return { names, files: (await cache.keys()).map((r) => new URL(r.url).pathname).sort(),
             controlled: !!navigator.serviceWorker.controller };
  });
}

describe('installed', () => {
  test('the manifest names the game, its portrait and its icons', async () => {
    const manifest = await (await fetch(server.url + 'slingparty.webmanifest')).json();
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.orientation, 'portrait');
    assert.ok(manifest.name && manifest.short_name && manifest.start_url && manifest.theme_color && manifest.background_color);
    for (const size of [192, 512]) {
      const icon = manifest.icons.find((i) => i.sizes === `${size}x${size}`);
      assert.ok(icon, `no ${size} px icon`);
      const png = Buffer.from(await (await fetch(server.url + icon.src)).arrayBuffer());
      assert.equal(png.toString('latin1', 1, 4), 'PNG');
      assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [size, size]);
    }
  });

  test('a second visit with the server stopped plays from the cache', { timeout: 120000 }, () => inContext(async (context) => {
    const own = await serve();
    let stopped = false;
    try {
      const first = await openPage(context, own.url + '?log=1');
      await waitForLine(first.console, 'StageInitialize(1)');
      const cached = await installed(first.page);
      assert.ok(cached.controlled, 'no service worker controls the page');
      for (const f of ['/index.html', '/page.js', '/slingparty.js', '/slingparty.wasm', '/slingparty.data', '/download-sizes.json'])
        assert.ok(cached.files.includes(f), `${f} is not in the cache: ${cached.files}`);
      await first.page.close();
      await own.stop();
      stopped = true;
      const second = await openPage(context, own.url + '?log=1&language=japanese');
      await waitForLine(second.console, 'StageInitialize(1)');
      assert.ok(second.console.lines.includes('DataLoad'), 'the progress of the first visit is not there');
      await sleep(1000);
      const png = await (await second.page.$('canvas')).screenshot({ encoding: 'base64' });
      const whole = await ink(second.page, png, { x: 0, y: 0, w: 1, h: 1 });
      assert.ok(whole.colours > 200, `a blank screen offline: ${JSON.stringify(whole)}`);
      assert.deepEqual(second.console.errors, []);
    } finally {
      if (!stopped) await own.stop();
    }
  }));

  test('a reload after a new build takes the new build, and keeps it for offline play', { timeout: 120000 }, () => inContext(async (context) => {
    const dir = copyBuild();
    const own = await serve(dir);
    let stopped = false;
    try {
      const { page, console } = await openPage(context, own.url + '?log=1');
      await waitForLine(console, 'StageInitialize(1)');
      const before = await installed(page);
      assert.equal(before.names.length, 1);
      // A new build: a changed page script and the worker of another version.
      fs.appendFileSync(path.join(dir, 'page.js'), "\nwindow.slingpartyBuild = 'new';\n");
      const worker = fs.readFileSync(path.join(dir, 'service-worker.js'), 'utf8');
      const version = /const version = '([^']+)'/.exec(worker)[1];
      fs.writeFileSync(path.join(dir, 'service-worker.js'), worker.replace(version, 'new-' + version));
      console.lines.length = 0;
      await page.reload({ waitUntil: 'domcontentloaded' });
      await waitForLine(console, 'StageInitialize(1)');
      assert.equal(await page.evaluate(() => window.slingpartyBuild), 'new', 'the reload ran the old page');
      // The new worker takes over, and only the new build's cache is left.
      let names = [];
      for (let i = 0; i < 100; ++i) {
        names = await page.evaluate(async () => (await caches.keys()).filter((n) => n.startsWith('slingparty-')));
        if (names.length === 1 && names[0] === 'slingparty-new-' + version) break;
        await sleep(100);
      }
      assert.deepEqual(names, ['slingparty-new-' + version]);
      await own.stop();
      stopped = true;
      console.lines.length = 0;
      await page.reload({ waitUntil: 'domcontentloaded' });
      await waitForLine(console, 'StageInitialize(1)');
      assert.equal(await page.evaluate(() => window.slingpartyBuild), 'new', 'offline, the old build came back');
    } finally {
      if (!stopped) await own.stop();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  }));
});
