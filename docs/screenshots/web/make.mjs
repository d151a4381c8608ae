// The README's pictures of the browser build: the game on a phone-sized page, upright, and on a
// wide desktop window with bars at the sides.
//   node docs/screenshots/web/make.mjs      (with build/web built)
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { launch, openPage, serve, sleep, waitForLine } from '../../../tests/web/harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const shots = [
  ['phone.png', { viewport: { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true } }, ''],
  ['phone_ja.png', { viewport: { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true } }, '&language=japanese'],
  ['desktop.png', { viewport: { width: 1280, height: 720, deviceScaleFactor: 1 } }, ''],
];
const server = await serve();
const browser = await launch();
try {
  for (const [file, device, extra] of shots) {
    const context = await browser.createBrowserContext();
    const { page, console } = await openPage(context, `${server.url}?log=1&seed=1${extra}`, device);
    await waitForLine(console, 'StageInitialize(1)');
    await sleep(2500);  // the title has come in
    await page.screenshot({ path: path.join(here, file) });
    await context.close();
  }
} finally {
  await browser.close();
  server.stop();
}
