// The browser build played in headless Chromium with a phone's screen and touch: what a player
// on a phone meets first, and what a developer reads in the console.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { drag, inFreshContext, ink, launch, launchLine, openPage, serve, sleep, storedPrefs, waitForLine } from './harness.mjs';

let server;
let browser;

const inContext = (body) => inFreshContext(browser, body);

before(async () => {
  server = await serve();
  browser = await launch();
});

after(async () => {
  await browser?.close();
  server?.stop();
});

describe('first launch', () => {
  test('logs the start in order and stores the progress', () => inContext(async (context) => {
    const { page, console } = await openPage(context, server.url + '?log=1');
    await waitForLine(console, 'StageInitialize(1)');
    const order = ['DataCheck', 'StartProcess', 'DataSave', 'LevelInitialize(1)', 'StageInitialize(1)'];
    const at = order.map((line) => console.lines.indexOf(line));
    assert.ok(at.every((i) => i >= 0), `missing among ${JSON.stringify(console.lines.slice(0, 40))}`);
    assert.deepEqual([...at].sort((a, b) => a - b), at, 'out of order');
    const prefs = await storedPrefs(page);
    for (const key of ['vibration', 'adHide', 'level', 'money', 'playNum', 'startDateTime'])
      assert.ok(key in prefs, `stored progress lacks "${key}": ${JSON.stringify(prefs)}`);
    assert.equal(prefs.level, 1);
    assert.deepEqual(console.errors, []);
  }));

  test('a reload loads the stored progress', () => inContext(async (context) => {
    const first = await openPage(context, server.url + '?log=1');
    await waitForLine(first.console, 'StageInitialize(1)');
    const stored = await storedPrefs(first.page);
    await sleep(1200);  // a second passes, so a new first-launch time would show
    await first.page.close();
    const second = await openPage(context, server.url + '?log=1');
    await waitForLine(second.console, 'StageInitialize(1)');
    assert.ok(second.console.lines.includes('DataLoad'), 'no DataLoad after the reload');
    assert.ok(!second.console.lines.includes('DataCheck') || second.console.lines.indexOf('DataLoad') >= 0);
    const again = await storedPrefs(second.page);
    assert.equal(again.startDateTime, stored.startDateTime);
  }));
});

describe('stored progress that cannot be read', () => {
  test('is set aside with one line, and the game starts from the defaults', () => inContext(async (context) => {
    const first = await openPage(context, server.url + '?log=1');
    await waitForLine(first.console, 'StageInitialize(1)');
    const key = await first.page.evaluate(() => {
      for (let i = 0; i < localStorage.length; ++i)
        if (localStorage.key(i).endsWith('/prefs.json')) return localStorage.key(i);
      return null;
    });
    assert.ok(key, 'no stored progress');
    await first.page.evaluate((k) => localStorage.setItem(k, '{"level": 3, "money": '), key);
    await first.page.close();
    const second = await openPage(context, server.url + '?log=1');
    await waitForLine(second.console, 'StageInitialize(1)');
    // One error line (the log, switched on here, carries it too, as the desktop's --log file does).
    const aside = second.console.errors.filter((l) => l.includes('moved aside'));
    assert.equal(aside.length, 1, JSON.stringify(second.console.errors));
    assert.ok(second.console.lines.includes('LevelInitialize(1)'));
    const kept = await second.page.evaluate(() => Object.keys(localStorage).filter((k) => k.includes('.corrupt-')));
    assert.equal(kept.length, 1, 'the unreadable text was not kept aside');
  }));
});

describe('the start screen', () => {
  for (const language of ['english', 'japanese', 'chinese-simplified']) {
    test(`is a portrait with its texts drawn in ${language}`, () => inContext(async (context) => {
      const { page, console } = await openPage(context, `${server.url}?log=1&language=${language}`);
      await waitForLine(console, 'StageInitialize(1)');
      await sleep(1500);  // the title has come in
      const canvas = await page.$('canvas');
      const box = await canvas.boundingBox();
      assert.ok(box.height > box.width, `canvas ${box.width}×${box.height} is not portrait`);
      const png = await canvas.screenshot({ encoding: 'base64' });
      const whole = await ink(page, png, { x: 0, y: 0, w: 1, h: 1 });
      assert.ok(whole.height > whole.width);
      assert.ok(whole.colours > 200 && whole.drawn > 0.2, `a blank start screen: ${JSON.stringify(whole)}`);
      // The label band in the middle has letters in it, and no character went without a glyph.
      const label = await ink(page, png, { x: 0.1, y: 0.55, w: 0.8, h: 0.2 });
      assert.ok(label.colours > 20, `no label drawn: ${JSON.stringify(label)}`);
      const missing = console.lines.filter((l) => l.startsWith('UI font'));
      assert.deepEqual(missing, []);
      assert.deepEqual(console.errors, []);
    }));
  }
});

describe('the pointer', () => {
  test('a touch press on the field starts a play and the sound (an AudioWorklet, no warning), and its drag and release launch away from the pull', () => inContext(async (context) => {
    const { page, console } = await openPage(context, server.url + '?log=1');
    await waitForLine(console, 'StageInitialize(1)');
    await sleep(1000);
    const audio = () => page.evaluate(() => Module.spAudio && Module.spAudio.context && Module.spAudio.context.state);
    assert.equal(await audio(), 'suspended', 'sound before any touch');  // as browsers require
    const box = await (await page.$('canvas')).boundingBox();
    const middle = { x: box.x + box.width / 2, y: box.y + box.height * 0.6 };
    // Pulled down the screen: the launch goes up the field, towards the boss (+z).
    await drag(page, middle, { x: middle.x, y: middle.y + box.height * 0.2 });
    const shot = await launchLine(console);
    assert.ok(shot.z > 0.9 && Math.abs(shot.x) < 0.3, `${shot.line} does not go up the field`);
    assert.equal(await audio(), 'running', 'the first touch did not start the sound');
    // The output is an AudioWorklet at 48 kHz, and nothing in the console says it is out of date
    // (the ScriptProcessorNode it replaced was).
    assert.equal(await page.evaluate(() => Module.spAudio.context.sampleRate), 48000);
    assert.ok(await page.evaluate(() => Module.spAudio.node instanceof AudioWorkletNode));
    assert.deepEqual(console.lines.filter((l) => /deprecat|ScriptProcessor/i.test(l)), []);
    assert.deepEqual(console.errors, []);
  }));

  test('the mouse plays as the finger does', () => inContext(async (context) => {
    const desktop = { viewport: { width: 900, height: 800, deviceScaleFactor: 1 } };
    const { page, console } = await openPage(context, server.url + '?log=1', desktop);
    await waitForLine(console, 'StageInitialize(1)');
    await sleep(1000);
    const box = await (await page.$('canvas')).boundingBox();
    const middle = { x: box.x + box.width / 2, y: box.y + box.height * 0.6 };
    // Pulled down and to the right, below the character: the launch goes up the field, leftwards.
    await drag(page, middle, { x: middle.x + box.width * 0.15, y: box.y + box.height * 0.97 }, { pointer: 'mouse' });
    const shot = await launchLine(console);
    assert.ok(shot.z > 0.5 && shot.x < -0.1, `${shot.line} does not go up the field and left`);
    assert.deepEqual(console.errors, []);
  }));
});

describe('a hidden tab', () => {
  test('pauses the game, and its return is no jump in time', () => inContext(async (context) => {
    const { page, console } = await openPage(context, server.url + '?log=1');
    await waitForLine(console, 'StageInitialize(1)');
    await sleep(500);
    const shown = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { value: h, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    // A hidden tab gets no frames: here the page's thread is held for the two seconds. (Headless
    // Chromium never again gives animation frames to a page it has frozen, so freezing the page
    // would stop the game for good.) The frames come back a moment before the tab says it is
    // shown, as some browsers do.
    const before = await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { value: true, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
      const made = window.slingparty.framesMade;
      for (const start = performance.now(); performance.now() - start < 2000;) {
        // away
      }
      return made;
    });
    await sleep(300);
    await shown(false);
    await sleep(600);
    const { framesMade, frameSeconds } = await page.evaluate(() => window.slingparty);
    const after = frameSeconds.slice(frameSeconds.length - (framesMade - before));
    assert.ok(after.length > 0, 'no frame after the return');
    // The first frame back counts one frame of the game's time, not the two seconds away.
    assert.ok(after[0] < 0.05, `the first frame back counted ${after[0]} s`);
    assert.deepEqual(console.errors, []);
  }));
});

describe('the address', () => {
  for (const [search, words] of [
    ['?speed=9', "unknown parameter 'speed'"],
    ['?autoplay=yes', "'autoplay' takes 1 or 0"],
    ['?culture=xx-not-a-culture', 'culture'],
    ['?seed=', "'seed' needs a value"],
  ]) {
    test(`${search} shows one line and starts no game`, () => inContext(async (context) => {
      const { page, console } = await openPage(context, server.url + search + '&log=1');
      await page.waitForSelector('#problem:not([hidden])', { timeout: 10000 });
      const text = await page.$eval('#problem', (e) => e.textContent);
      assert.ok(!text.includes('\n') && text.includes(words), `the page says: ${text}`);
      assert.ok(console.errors.some((l) => l.includes(words)), 'not in the console');
      await sleep(500);
      assert.ok(!console.lines.includes('DataCheck') && !console.lines.includes('DataLoad'), 'a game started');
    }));
  }
});

describe('a level played by the built-in player', () => {
  test('raises no uncaught error and no WebGL error', { timeout: 240000 }, () => inContext(async (context) => {
    const { console } = await openPage(context, server.url + '?log=1&autoplay=1&seed=3');
    // The level ends cleared (level 2 begins) or lost (level 1 begins again); either way it was
    // played to its end, retries and their offers included.
    const start = Date.now();
    while (!console.lines.includes('LevelInitialize(2)') &&
           console.lines.filter((l) => l === 'LevelInitialize(1)').length < 2) {
      assert.ok(Date.now() - start < 200000, 'the level did not end within 200 s');
      await sleep(200);
    }
    assert.deepEqual(console.errors, []);
  }));
});
