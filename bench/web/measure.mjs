// Figures of the browser build, measured in Debian's headless Chromium (software WebGL 2):
//   node bench/web/measure.mjs [--runs N]
// - download: every file the page fetches, as built and gzip-compressed (as scripts/serve-web
//   sends them);
// - start-up: from navigation to the first frame the game made, drawn on a phone-sized page;
// - speed: frames of a level played by the built-in player, headless in the page (nothing
//   drawn, frames as fast as the page allows) and natively (build/release, --headless), in the
//   same run, as simulated frames per second of wall time.
// Targets: download ≤ 8 MB as built and ≤ 3 MB compressed; start-up ≤ 3 s.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { buildDir, launch, openPage, phone, serve } from '../../tests/web/harness.mjs';
import { frames, hasNative, median, nativeRun, pageRun } from './speed.mjs';

const runs = Number(process.argv[process.argv.indexOf('--runs') + 1]) || 5;
const mb = (bytes) => (bytes / 1e6).toFixed(2) + ' MB';

// ---- download ----
const files = ['index.html', 'page.js', 'page.css', 'download-sizes.json', 'slingparty.webmanifest', 'service-worker.js', 'slingparty.js', 'slingparty.wasm', 'slingparty.data'];
let raw = 0, packed = 0;
console.log('file                 as built   gzip');
for (const f of files) {
  const bytes = fs.readFileSync(path.join(buildDir, f));
  const gz = zlib.gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  packed += gz;
  console.log(`${f.padEnd(20)} ${mb(bytes.length).padStart(9)} ${mb(gz).padStart(9)}`);
}
console.log(`${'total'.padEnd(20)} ${mb(raw).padStart(9)} ${mb(packed).padStart(9)}   (targets 8 MB, 3 MB)`);

const server = await serve();
const browser = await launch();
try {
  // ---- start-up ----
  const starts = [];
  for (let i = 0; i < runs; ++i) {
    const context = await browser.createBrowserContext();
    const { page } = await openPage(context, server.url, phone);
    await page.waitForFunction(() => window.slingparty && window.slingparty.firstFrameMs, { timeout: 30000 });
    starts.push(await page.evaluate(() => window.slingparty.firstFrameMs));
    await context.close();
  }
  console.log(`navigation to first frame: median ${median(starts).toFixed(0)} ms of ${runs} ` +
              `(${starts.map((t) => t.toFixed(0)).join(', ')}; target 3000)`);

  // ---- speed ----
  const web = [], native = [];
  for (let i = 0; i < runs; ++i) {
    web.push(await pageRun(browser, server.url));
    if (hasNative()) native.push(nativeRun());
  }
  const f = (xs, key) => median(xs.map((x) => x[key])).toFixed(0);
  console.log(`a level played headless, ${frames} frames, frames/s (medians of ${runs}): ` +
              `page ${f(web, 'wall')} (inside its frames ${f(web, 'compute')})` +
              (native.length ? `, native ${f(native, 'whole')} (whole process; its frames alone ${f(native, 'frames')})` +
                               `, page/native ${(median(web.map((x) => x.wall)) / median(native.map((x) => x.whole))).toFixed(2)}`
                             : ', no native release build to compare'));
} finally {
  await browser.close();
  server.stop();
}
