// Browser builds side by side: the same level played headless in the page of each build folder
// and natively, interleaved run by run, so that a busy machine slows them all alike:
//   node bench/web/compare.mjs [--runs N] [--visit V] FOLDER...   (e.g. build/web build/web-o2)
// --visit 3 measures the third load of the page in one profile (the browser's cached code).
import { launch, serve } from '../../tests/web/harness.mjs';
import { frames, hasNative, median, nativeRun, pageRun } from './speed.mjs';

const args = process.argv.slice(2);
const at = args.indexOf('--runs');
const runs = at >= 0 ? Number(args.splice(at, 2)[1]) : 3;
const atVisit = args.indexOf('--visit');
const visit = atVisit >= 0 ? Number(args.splice(atVisit, 2)[1]) : 1;
const folders = args;
if (!folders.length) {
  console.error('usage: node bench/web/compare.mjs [--runs N] [--visit V] FOLDER...');
  process.exit(2);
}

const servers = [];
for (const folder of folders) servers.push(await serve(folder));
const browser = await launch();
try {
  const pages = folders.map(() => []);
  const native = [];
  for (let i = 0; i < runs; ++i) {
    for (let b = 0; b < folders.length; ++b) pages[b].push(await pageRun(browser, servers[b].url, visit));
    if (hasNative()) native.push(nativeRun());
  }
  const m = (xs, key) => median(xs.map((x) => x[key]));
  const nativeWhole = native.length ? m(native, 'whole') : NaN;
  const nativeFrames = native.length ? m(native, 'frames') : NaN;
  console.log(`${frames} frames of a level, headless, frames/s, medians of ${runs} interleaved runs` +
              (visit > 1 ? `, the page's visit ${visit} in its profile` : ''));
  console.log(`native: whole process ${nativeWhole.toFixed(0)}, its frames alone ${nativeFrames.toFixed(0)}`);
  for (let b = 0; b < folders.length; ++b) {
    const wall = m(pages[b], 'wall'), compute = m(pages[b], 'compute');
    console.log(`${folders[b]}: page ${wall.toFixed(0)} (${(wall / nativeWhole).toFixed(2)} of native), ` +
                `inside its frames ${compute.toFixed(0)} (${(compute / nativeFrames).toFixed(2)} of native's frames)`);
  }
} finally {
  await browser.close();
  for (const s of servers) await s.stop();
}
