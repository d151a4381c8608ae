// A level played by the built-in player, headless, in the page and natively: the figures that
// bench/web/measure.mjs prints and that bench/web/compare.mjs sets side by side.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import { openPage, sleep, sourceDir } from '../../tests/web/harness.mjs';

// 100 s of play at 30 frames a second: a level and more (SP_BENCH_FRAMES to play longer).
export const frames = Number(process.env.SP_BENCH_FRAMES) || 3000;
export const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// One run in the page at `url` (a server of a build folder): frames a second of the page's wall
// time from the first frame to the last, and of the time spent inside those frames alone
// (without the page's gaps between its turns). `visit` > 1 loads the page that many times in one
// profile and measures the last: from the third on, Chromium starts from the optimised code it
// cached rather than compiling the wasm afresh.
export async function pageRun(browser, url, visit = 1) {
  const context = await browser.createBrowserContext();
  try {
    const { page } = await openPage(context, 'about:blank');
    for (let v = 1; v < visit; ++v) await playOnce(page, url);
    return await playOnce(page, url);
  } finally {
    await context.close();
    await sleep(200);
  }
}

async function playOnce(page, url) {
  await page.goto(`${url}?autoplay=1&seed=3&headless=1&frames=${frames}`, { waitUntil: 'domcontentloaded' });
  // Polled on a timer: polling on animation frames would add callbacks of its own.
  await page.waitForFunction(() => window.slingparty && window.slingparty.lastFrameMs,
                             { timeout: 120000, polling: 100 });
  const s = await page.evaluate(() => window.slingparty);
  return { wall: ((s.frames - 1) * 1000) / (s.lastFrameMs - s.firstFrameMs),
           compute: s.busyMs ? ((s.frames - 1) * 1000) / s.busyMs : NaN };
}

const exe = path.join(sourceDir, 'build', 'release', 'slingparty');
export const hasNative = () => fs.existsSync(exe);

function nativeSeconds(n) {
  // A fresh store each run, as each browser run gets a fresh profile: a run that found the last
  // one's progress would play a later level.
  const dataDir = fs.mkdtempSync('/tmp/slingparty-bench-');
  try {
    const t = process.hrtime.bigint();
    execFileSync(exe, ['--headless', '--autoplay', '--seed', '3', '--frames', String(n), '--data-dir', dataDir]);
    return Number(process.hrtime.bigint() - t) / 1e9;
  } finally {
    fs.rmSync(dataDir, { recursive: true, force: true });
  }
}

// One native run (build/release): frames a second of the whole process, start-up included, and
// of its frames after the first alone (the same run less a run of one frame, the page's measure).
export function nativeRun() {
  const whole = nativeSeconds(frames);
  const one = nativeSeconds(1);
  return { whole: frames / whole, frames: (frames - 1) / (whole - one) };
}
