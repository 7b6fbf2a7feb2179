// The web player in Debian's Chromium, headless: the site of build-web/site served on
// 127.0.0.1, archives opened through the page as a user would, keys, taps and a gamepad, and
// the canvas compared with the desktop window's pictures of the same game on the same keys.
//
// Environment: WEB_SITE (the built site), WEB_REFERENCE_DIR (sample.rpg and the desktop's
// pictures, from web_reference), CHROMIUM (the browser; chromium on PATH by default), and
// WEB_SHOTS (where the canvas pictures are saved for a person to look at).
import {after, before, describe, test} from 'node:test';
import assert from 'node:assert/strict';
import {copyFileSync, cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, truncateSync,
        writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';
import {PNG} from 'pngjs';
import {serveSite} from '../../scripts/serve-site.mjs';
import {launchChromium} from './chromium.mjs';

const here = resolve(import.meta.dirname ?? new URL('.', import.meta.url).pathname);
const siteDir = resolve(process.env.WEB_SITE ?? join(here, '../../build-web/site'));
const referenceDir = resolve(process.env.WEB_REFERENCE_DIR ?? join(here, '../../build-web/reference'));
const shotsDir = resolve(process.env.WEB_SHOTS ?? join(here, '../../build-web/shots'));

// The party's steps take five map updates of 112 ms; a key shows within a tick of 56 ms.
const SETTLE_MS = 400;
const STEP_MS = 1200;

const MAGENTA = [255, 0, 255];
const RED = [255, 0, 0];
const GREEN = [0, 255, 0];
const BLUE = [0, 0, 255];
const TEAL = [0, 130, 130];

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

function readPng(path) {
  return PNG.sync.read(readFileSync(path));
}

// The canvas as the page holds it, 640 x 400, saved as NAME.png.
async function canvasPicture(page, name) {
  const url = await page.$eval('#canvas', (canvas) => canvas.toDataURL('image/png'));
  const bytes = Buffer.from(url.slice(url.indexOf(',') + 1), 'base64');
  writeFileSync(join(shotsDir, name + '.png'), bytes);
  return PNG.sync.read(bytes);
}

function colourAt(picture, x, y) {
  const i = (y * picture.width + x) * 4;
  return [picture.data[i], picture.data[i + 1], picture.data[i + 2]];
}

// How many pixels differ in colour between two pictures of the same size.
function differingPixels(a, b) {
  assert.equal(a.width, b.width);
  assert.equal(a.height, b.height);
  let count = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    if (a.data[i] !== b.data[i] || a.data[i + 1] !== b.data[i + 1] || a.data[i + 2] !== b.data[i + 2]) {
      count += 1;
    }
  }
  return count;
}

function assertSameAsDesktop(picture, desktopName) {
  const desktop = readPng(join(referenceDir, desktopName + '.png'));
  assert.equal(differingPixels(picture, desktop), 0,
               `the canvas differs from ${desktopName}.png (both in ${shotsDir} and ${referenceDir})`);
}

let browser;
let server;
let origin;
let workDir;

before(async () => {
  mkdirSync(shotsDir, {recursive: true});
  // The site as deployed, with the test's archives beside the demo.
  workDir = mkdtempSync(join(tmpdir(), 'rpgplay-web-'));
  const site = join(workDir, 'site');
  cpSync(siteDir, site, {recursive: true});
  copyFileSync(join(referenceDir, 'sample.rpg'), join(site, 'sample.rpg'));
  server = await serveSite(site);
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  server?.close();
  if (workDir) rmSync(workDir, {recursive: true, force: true});
});

// A new page on the site; every error the page raises or logs fails the test at its end, but
// those the test expects.
async function openPage(t, address = '/', {setUp = async () => {}, expected = null} = {}) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error' && !(expected && expected.test(message.text()))) {
      errors.push(message.text());
    }
  });
  t.after(async () => {
    await page.close();
    assert.deepEqual(errors, [], 'the page reported errors');
  });
  await setUp(page);
  await page.goto(origin + address);
  return page;
}

async function waitForArchive(page, count = 1) {
  await page.waitForFunction((n) => (window.rpgplayOpened || 0) >= n, {timeout: 20000}, count);
  await sleep(SETTLE_MS);
}

async function openThroughFileInput(page, path, opened) {
  const input = await page.$('#file');
  await input.uploadFile(path);
  await waitForArchive(page, opened);
}

// The left edge of the sample's NPC (a white square) on the canvas, or -1: it stands one tile
// right of the party's start, so after n steps right from the start it is at 300 - 40 (n - 1).
function npcLeftEdge(picture) {
  for (let x = 0; x < picture.width; x += 1) {
    for (let y = 0; y < picture.height; y += 20) {
      const [r, g, b] = colourAt(picture, x, y);
      if (r === 255 && g === 255 && b === 255) return x;
    }
  }
  return -1;
}

// Whether a pixel lies within `width` pixels outside the edge of the area of a colour: where a
// box of that colour has its border.
function borderRing(picture, colour, width) {
  let [left, top, right, bottom] = [picture.width, picture.height, -1, -1];
  for (let y = 0; y < picture.height; y += 1) {
    for (let x = 0; x < picture.width; x += 1) {
      if (colourAt(picture, x, y).join() === colour.join()) {
        [left, top] = [Math.min(left, x), Math.min(top, y)];
        [right, bottom] = [Math.max(right, x), Math.max(bottom, y)];
      }
    }
  }
  const inside = (x, y, grow) => x >= left - grow && x <= right + grow && y >= top - grow &&
                                 y <= bottom + grow;
  return (x, y) => inside(x, y, width) && !inside(x, y, 0);
}

async function noticeText(page) {
  return page.$eval('#notice', (element) => element.textContent);
}

describe('the web player', () => {
  test('plays the demo on load, its title as on the desktop', async (t) => {
    const page = await openPage(t);
    await page.setViewport({width: 800, height: 700});
    await waitForArchive(page);
    assertSameAsDesktop(await canvasPicture(page, 'web-demo-title'), 'desktop-demo-title');
    assert.equal(await noticeText(page), '');
    assert.equal(await page.$eval('#touch', (element) => element.hidden), true,
                 'no touch controls without a touch screen');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'canvas');

    // Scaled by whole numbers to fit: twice the size in a window that has room for it.
    const size = async (width) => {
      await page.waitForFunction((w) => document.getElementById('canvas').clientWidth === w,
                                 {timeout: 2000}, width).catch(() => {});
      return page.$eval('#canvas', (c) => [c.clientWidth, c.clientHeight, c.width, c.height]);
    };
    assert.deepEqual(await size(640), [640, 400, 640, 400]);
    await page.setViewport({width: 1400, height: 1000});
    assert.deepEqual(await size(1280), [1280, 800, 640, 400]);
    await page.setViewport({width: 1200, height: 1000});
    assert.deepEqual(await size(640), [640, 400, 640, 400]);
  });

  test('an archive from the file input: title, map and a step as on the desktop', async (t) => {
    const page = await openPage(t);
    // Shorter than the page, so that a key that scrolled it would show.
    await page.setViewport({width: 700, height: 450});
    await waitForArchive(page);
    await openThroughFileInput(page, join(referenceDir, 'sample.rpg'), 2);

    const title = await canvasPicture(page, 'web-title');
    assert.deepEqual(colourAt(title, 320, 200), MAGENTA);
    assertSameAsDesktop(title, 'desktop-title');

    await page.keyboard.press('Enter');
    await sleep(SETTLE_MS);
    const map = await canvasPicture(page, 'web-map');
    assert.deepEqual(colourAt(map, 320, 200), RED, 'the party at the centre');
    assert.deepEqual(colourAt(map, 80, 40), GREEN);
    assertSameAsDesktop(map, 'desktop-map');

    await page.keyboard.press('ArrowRight');
    await sleep(STEP_MS);
    const step = await canvasPicture(page, 'web-step');
    assert.deepEqual(colourAt(step, 80, 40), BLUE, 'the map scrolled by one column');
    assert.deepEqual(colourAt(step, 320, 200), RED);
    assertSameAsDesktop(step, 'desktop-step');

    // The text box: its text as on the desktop. Browsers draw lines one pixel wide only, so of
    // the box's two-pixel border one pixel shows; nothing else may differ.
    await page.keyboard.press('ArrowDown');
    await sleep(SETTLE_MS);
    await page.keyboard.press('Enter');
    await sleep(SETTLE_MS);
    const box = await canvasPicture(page, 'web-textbox');
    const desktopBox = readPng(join(referenceDir, 'desktop-textbox.png'));
    const ring = borderRing(desktopBox, TEAL, 3);
    let elsewhere = 0;
    for (let y = 0; y < box.height; y += 1) {
      for (let x = 0; x < box.width; x += 1) {
        const same = colourAt(box, x, y).join() === colourAt(desktopBox, x, y).join();
        if (!same && !ring(x, y)) elsewhere += 1;
      }
    }
    assert.equal(elsewhere, 0, 'pixels differ from desktop-textbox.png off the box border');
    assert.deepEqual(colourAt(box, 600, 150), TEAL);

    // Arrows and Space are the game's: the page does not scroll.
    for (const key of ['ArrowDown', 'Space', 'ArrowDown']) {
      await page.keyboard.press(key);
    }
    await sleep(SETTLE_MS);
    assert.equal(await page.evaluate(() => window.scrollY), 0);
  });

  test('a broken or too large file shows the notice, and the log what the player printed',
       async (t) => {
    const page = await openPage(t);
    await waitForArchive(page);
    const sample = join(referenceDir, 'sample.rpg');

    // A file far larger than any archive is refused before it is read, in place of the game.
    const huge = join(workDir, 'huge.rpg');
    writeFileSync(huge, '');
    truncateSync(huge, 300 * 1024 * 1024);
    await (await page.$('#file')).uploadFile(huge);
    await page.waitForFunction(() => document.getElementById('notice').textContent !== '');
    assert.equal(await noticeText(page),
                 'cannot open huge.rpg: 300 MB is more than the page can hold (256 MB)');
    await openThroughFileInput(page, sample, 2);
    assert.equal(await noticeText(page), '', 'a good archive takes the notice away');

    // One lump no rule knows, then bytes that are no lump: nothing to play.
    const broken = join(workDir, 'broken.rpg');
    writeFileSync(broken, Buffer.concat([Buffer.from('README\0'), Buffer.from([0, 0, 10, 0]),
                                         Buffer.alloc(10, 7), Buffer.from([0xff, 0xfe, 0x01])]));
    await openThroughFileInput(page, broken, 3);
    assert.equal(await noticeText(page), 'broken.rpg: the archive holds no map');
    const log = await page.$eval('#log-lines', (element) => element.textContent);
    assert.match(log, /^README :: 10$/m);
    assert.match(log, /^rpgplay: broken\.rpg: the archive holds no map$/m);
    assert.match(log, /^rpgplay: cannot open huge\.rpg: 300 MB/m);

    await openThroughFileInput(page, sample, 4);
    assert.equal(await noticeText(page), '');
    assert.deepEqual(colourAt(await canvasPicture(page, 'web-after-broken'), 320, 200), MAGENTA);
  });

  test('an archive dropped on the page plays', async (t) => {
    const page = await openPage(t);
    await waitForArchive(page);
    const bytes = readFileSync(join(referenceDir, 'sample.rpg')).toString('base64');
    await page.evaluate((encoded) => {
      const data = Uint8Array.from(atob(encoded), (c) => c.charCodeAt(0));
      const transfer = new DataTransfer();
      transfer.items.add(new File([data], 'dropped.rpg'));
      document.getElementById('help').dispatchEvent(
          new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true}));
    }, bytes);
    await waitForArchive(page, 2);
    assert.deepEqual(colourAt(await canvasPicture(page, 'web-dropped'), 320, 200), MAGENTA);
  });

  test('?game= opens an archive of the same site, and only of it', async (t) => {
    const page = await openPage(t, '/?game=sample.rpg', {expected: /status of 404/});
    await waitForArchive(page);
    assert.deepEqual(colourAt(await canvasPicture(page, 'web-game-address'), 320, 200), MAGENTA);

    await page.goto(origin + '/?game=' + encodeURIComponent('http://192.0.2.1/game.rpg'));
    await page.waitForFunction(() => document.getElementById('notice').textContent !== '');
    assert.match(await noticeText(page), /only archives of this site/);
    await page.goto(origin + '/?game=missing.rpg');
    await page.waitForFunction(() => document.getElementById('notice').textContent !== '');
    assert.equal(await noticeText(page), 'cannot open missing.rpg: the server answered 404');
  });

  test('a browser without WebGL is told so, without errors', async () => {
    const plain = await launchChromium(['--disable-webgl']);
    try {
      const page = await plain.newPage();
      const errors = [];
      page.on('pageerror', (error) => errors.push(error.message));
      await page.goto(origin + '/');
      await page.waitForFunction(() => document.getElementById('notice').textContent !== '',
                                 {timeout: 20000});
      assert.equal(await noticeText(page), 'This browser cannot draw with WebGL.');
      await sleep(SETTLE_MS);
      assert.deepEqual(errors, []);
    } finally {
      await plain.close();
    }
  });

  test('on a touch screen the pad and the action button play, a held direction walks on', async (t) => {
    const page = await openPage(t, '/', {
      setUp: (p) => p.setViewport({width: 800, height: 900, deviceScaleFactor: 2, isMobile: true,
                                   hasTouch: true}),
    });
    await waitForArchive(page);
    assert.equal(await page.$eval('#touch', (element) => element.hidden), false);
    await openThroughFileInput(page, join(referenceDir, 'sample.rpg'), 2);

    // Beside or below the picture, never over it.
    const canvasBox = await (await page.$('#canvas')).boundingBox();
    const centre = async (selector) => {
      const box = await (await page.$(selector)).boundingBox();
      assert.ok(box.y >= canvasBox.y + canvasBox.height || box.x >= canvasBox.x + canvasBox.width,
                selector + ' lies over the picture');
      return [box.x + box.width / 2, box.y + box.height / 2];
    };
    const action = await centre('#action');
    const right = await centre('#pad button[aria-label=Right]');

    await page.touchscreen.tap(...action);
    await sleep(SETTLE_MS);
    assertSameAsDesktop(await canvasPicture(page, 'touch-map'), 'desktop-map');
    await page.touchscreen.tap(...right);
    await sleep(STEP_MS);
    assertSameAsDesktop(await canvasPicture(page, 'touch-step'), 'desktop-step');

    await page.touchscreen.touchStart(...right);
    await sleep(1600);
    await page.touchscreen.touchEnd();
    await sleep(STEP_MS);
    const walked = await canvasPicture(page, 'touch-held');
    assert.ok(npcLeftEdge(walked) <= 300 - 40 * 2, 'holding Right walks at least two more tiles');
    await sleep(STEP_MS);
    assert.equal(differingPixels(await canvasPicture(page, 'touch-released'), walked), 0,
                 'the party stops when the pad is let go');
  });

  test('a gamepad walks with the d-pad and the stick and acts with its first button', async (t) => {
    // A standard-mapping pad whose buttons and stick the test moves.
    const stubGamepad = () => {
      const pad = {id: 'test pad', index: 0, connected: true, mapping: 'standard',
                   axes: [0, 0, 0, 0],
                   buttons: Array.from({length: 17}, () => ({pressed: false, value: 0}))};
      window.testPad = pad;
      Object.defineProperty(navigator, 'getGamepads', {value: () => [pad, null, null, null]});
      // As a browser does once a button of a pad has been pressed.
      addEventListener('load', () => dispatchEvent(new Event('gamepadconnected')));
    };
    const page = await openPage(t, '/', {setUp: (p) => p.evaluateOnNewDocument(stubGamepad)});
    await page.setViewport({width: 800, height: 700});
    await waitForArchive(page);
    await openThroughFileInput(page, join(referenceDir, 'sample.rpg'), 2);
    const hold = async (change, ms) => {
      await page.evaluate(`(${change})(window.testPad, true)`);
      await sleep(ms);
      await page.evaluate(`(${change})(window.testPad, false)`);
    };

    await hold((pad, on) => { pad.buttons[0].pressed = on; }, 100);
    await sleep(SETTLE_MS);
    assertSameAsDesktop(await canvasPicture(page, 'pad-map'), 'desktop-map');
    await hold((pad, on) => { pad.axes[0] = on ? 1 : 0; }, 150);
    await sleep(STEP_MS);
    assertSameAsDesktop(await canvasPicture(page, 'pad-step'), 'desktop-step');
    await hold((pad, on) => { pad.buttons[15].pressed = on; }, 1600);
    await sleep(STEP_MS);
    assert.ok(npcLeftEdge(await canvasPicture(page, 'pad-held')) <= 300 - 40 * 2,
              'holding the d-pad walks at least two more tiles');
  });
});
