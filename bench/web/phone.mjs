// Frames on a phone's screen, measured in Debian's headless Chromium (software WebGL 2): 20 s of
// real-time play with the finger on a 390 × 844 page at a pixel ratio of 3, the finger pulling
// and releasing a launch every few seconds, as a player does.
//   node bench/web/phone.mjs [--seconds S] [--ratio R]
// Reports the page's animation frames a second (requestAnimationFrame callbacks, what the
// display shows), the 95th-percentile and the longest gap between them, the game's own frames a
// second, and the canvas's drawing size. Target: at least 25 animation frames a second at the
// capped drawing size on this machine's software renderer.
import { drag, launch, openPage, serve, sleep, waitForLine } from '../../tests/web/harness.mjs';

const option = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at >= 0 ? Number(process.argv[at + 1]) : fallback;
};
const seconds = option('--seconds', 20);
const ratio = option('--ratio', 3);
const device = {
  viewport: { width: 390, height: 844, deviceScaleFactor: ratio, isMobile: true, hasTouch: true },
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156 Mobile Safari/537.36',
};

const server = await serve();
const browser = await launch();
try {
  const context = await browser.createBrowserContext();
  const { page, console } = await openPage(context, server.url + '?log=1&mute=1', device);
  await waitForLine(console, 'StageInitialize(1)', 60000);
  await sleep(1000);
  // The page's own record of its animation frames, from now on.
  await page.evaluate(() => {
    window.benchFrames = [];
    window.benchGameFrames = window.slingparty.framesMade;
    const step = (t) => { window.benchFrames.push(t); requestAnimationFrame(step); };
    requestAnimationFrame(step);
  });
  const box = await (await page.$('canvas')).boundingBox();
  const start = Date.now();
  let launches = 0;
  while (Date.now() - start < seconds * 1000) {
    // A pull down and a little to a side, alternating: the launch goes up the field.
    const from = { x: box.x + box.width / 2, y: box.y + box.height * 0.6 };
    const side = launches % 2 ? 0.08 : -0.08;
    await drag(page, from, { x: from.x + box.width * side, y: from.y + box.height * 0.2 });
    ++launches;
    await sleep(2500);
  }
  const r = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { times: window.benchFrames, gameFrames: window.slingparty.framesMade - window.benchGameFrames,
             width: c.width, height: c.height, cssWidth: c.getBoundingClientRect().width };
  });
  const span = (r.times[r.times.length - 1] - r.times[0]) / 1000;
  const gaps = r.times.slice(1).map((t, i) => t - r.times[i]).sort((a, b) => a - b);
  const p95 = gaps[Math.floor(gaps.length * 0.95)];
  console.lines.length = 0;
  process.stdout.write(
    `${seconds} s of play with the finger (${launches} launches) at a pixel ratio of ${ratio}, 390×844:\n` +
    `  animation frames: ${(gaps.length / span).toFixed(1)} a second, 95th-percentile gap ${p95.toFixed(1)} ms, ` +
    `longest ${gaps[gaps.length - 1].toFixed(1)} ms (target ≥ 25 a second)\n` +
    `  game frames: ${(r.gameFrames / span).toFixed(1)} a second\n` +
    `  drawing size: ${r.width}×${r.height} = ${((r.width * r.height) / 1e6).toFixed(2)} million pixels ` +
    `(${(r.width / r.cssWidth).toFixed(2)} pixels a CSS pixel)\n`);
  await context.close();
} finally {
  await browser.close();
  await server.stop();
}
