// The web player in Debian's Chromium, headless: the site of build-web/site served on
// 127.0.0.1, archives opened through the page as a user would, keys, taps and a gamepad, and
// the canvas compared with the desktop window's pictures of the same game on the same keys.
//
// Environment: WEB_SITE (the built site), WEB_REFERENCE_DIR (sample.rpg, checker.rpg and the
// desktop's pictures, from web_reference), CHROMIUM (the browser; chromium on PATH by default),
// and WEB_SHOTS (where the canvas pictures and the page's screenshots are saved for a person to
// look at).
import {after, before, describe, test} from 'node:test';
import assert from 'node:assert/strict';
import {copyFileSync, cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync,
        truncateSync, writeFileSync} from 'node:fs';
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
  copyFileSync(join(referenceDir, 'checker.rpg'), join(site, 'checker.rpg'));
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
// Whatever the page's security policy refused is kept in window.refused, and fails the test
// unless it expects it.
async function openPage(t, address = '/', {setUp = async () => {}, expected = null,
                                         refusals = false} = {}) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error' && !(expected && expected.test(message.text()))) {
      errors.push(message.text());
    }
  });
  await page.evaluateOnNewDocument(() => {
    window.refused = [];
    document.addEventListener('securitypolicyviolation',
                              (event) => window.refused.push(event.effectiveDirective));
  });
  t.after(async () => {
    const refused = await page.evaluate(() => window.refused).catch(() => []);
    await page.close();
    assert.deepEqual(errors, [], 'the page reported errors');
    if (!refusals) assert.deepEqual(refused, [], 'the security policy refused something');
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

// In the page: whether the picture is shown `width` CSS pixels across (the canvas is scaled by
// a transform, so its own client width stays 640).
function shownWidthIs(width) {
  return Math.round(document.getElementById('canvas').getBoundingClientRect().width) === width;
}

function overlap(a, b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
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
    assert.equal(await page.title(), 'The Lantern of Brookhollow', 'the title of its browse text');
    assert.equal(await page.$eval('#file', (input) => input.labels[0].textContent),
                 'Play your own game:');
    assert.equal(await page.$eval('#log-count', (element) => element.textContent), 'no lines');

    // Scaled by whole numbers where they fill the room, else by the largest fraction.
    const size = async (width) => {
      await page.waitForFunction(shownWidthIs, {timeout: 2000}, width).catch(() => {});
      return page.$eval('#canvas', (c) => {
        const box = c.getBoundingClientRect();
        return [Math.round(box.width), Math.round(box.height), c.width, c.height];
      });
    };
    assert.deepEqual(await size(640), [640, 400, 640, 400]);
    await page.setViewport({width: 1400, height: 1000});
    assert.deepEqual(await size(1280), [1280, 800, 640, 400]);
    await page.setViewport({width: 1200, height: 1000});
    assert.deepEqual(await size(1184), [1184, 740, 640, 400], 'twice would not fit, once is half');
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

    // The same file chosen again starts the game again from its title.
    await openThroughFileInput(page, join(referenceDir, 'sample.rpg'), 3);
    assertSameAsDesktop(await canvasPicture(page, 'web-title-again'), 'desktop-title');
    assert.equal(await page.title(), 'sample.rpg', 'a game without names is called by its file');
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

    // The window's notice, and below it what is wrong with the file.
    const broken = (name, bytes) => {
      writeFileSync(join(workDir, name), bytes);
      return join(workDir, name);
    };
    const sampleBytes = readFileSync(sample);
    const cases = [
      // One lump no rule knows, then bytes that are no lump.
      ['broken.rpg', Buffer.concat([Buffer.from('README\0'), Buffer.from([0, 0, 10, 0]),
                                    Buffer.alloc(10, 7), Buffer.from([0xff, 0xfe, 0x01])]),
       /^this is not a game archive: no lump of a game could be read from its 24 bytes$/],
      ['empty.rpg', Buffer.alloc(0), /^the file is empty \(0 bytes\)$/],
      ['cut.rpg', sampleBytes.subarray(0, 2048),
       /^the archive is cut short: lump "SAMPLE\.[A-Z0-9]+" at offset \d+ should hold \d+ bytes, but the file ends after \d+ of them$/],
    ];
    let opened = 2;
    for (const [name, bytes, detail] of cases) {
      await openThroughFileInput(page, broken(name, bytes), ++opened);
      assert.equal(await noticeText(page), name + ': the archive holds no map');
      assert.match(await page.$eval('#problem', (element) => element.textContent), detail, name);
    }
    const log = await page.$eval('#log-lines', (element) => element.textContent);
    assert.match(log, /^README :: 10$/m);
    assert.match(log, /^rpgplay: broken\.rpg: the archive holds no map$/m);
    assert.match(log, /^rpgplay: broken\.rpg: this is not a game archive/m);
    assert.match(log, /^rpgplay: cannot open huge\.rpg: 300 MB/m);
    const lines = log.split('\n').length - 1;
    assert.equal(await page.$eval('#log-count', (element) => element.textContent), `${lines} lines`);

    await openThroughFileInput(page, sample, ++opened);
    assert.equal(await noticeText(page), '');
    assert.equal(await page.$eval('#problem', (element) => element.textContent), '');
    assert.deepEqual(colourAt(await canvasPicture(page, 'web-after-broken'), 320, 200), MAGENTA);
  });

  test('with "Keep my place" the same archive chosen again goes on from the same place',
       async (t) => {
    const page = await openPage(t);
    await waitForArchive(page);
    const sample = join(referenceDir, 'sample.rpg');
    await openThroughFileInput(page, sample, 2);
    await page.keyboard.press('Enter');
    await sleep(SETTLE_MS);
    await page.keyboard.press('ArrowRight');
    await sleep(STEP_MS);
    await page.click('#keep-place');

    await openThroughFileInput(page, sample, 3);
    const kept = await canvasPicture(page, 'web-kept-place');
    assert.deepEqual(colourAt(kept, 320, 200), RED, 'on the map, not the title');
    assert.deepEqual(colourAt(kept, 80, 40), BLUE, 'one step right of the start, as before');
    assertSameAsDesktop(kept, 'desktop-step');

    // A broken file of that name leaves the game running, with the reason over it.
    mkdirSync(join(workDir, 'keep'), {recursive: true});
    const broken = join(workDir, 'keep', 'sample.rpg');
    writeFileSync(broken, 'not an archive');
    await openThroughFileInput(page, broken, 4);
    assert.match(await noticeText(page), /the archive holds no map/);
    assert.deepEqual(colourAt(await canvasPicture(page, 'web-kept-broken'), 80, 40), BLUE);
    await openThroughFileInput(page, sample, 5);
    assert.equal(await noticeText(page), '');

    // Another archive (by its name, here the same bytes) starts from its title, ticked or not.
    const other = join(workDir, 'keep', 'other.rpg');
    copyFileSync(sample, other);
    await openThroughFileInput(page, other, 6);
    assert.deepEqual(colourAt(await canvasPicture(page, 'web-other-game'), 320, 200), MAGENTA);
  });

  test('an archive dropped on the page plays', async (t) => {
    const page = await openPage(t);
    await waitForArchive(page);
    const bytes = readFileSync(join(referenceDir, 'sample.rpg')).toString('base64');
    await page.evaluate((encoded) => {
      const data = Uint8Array.from(atob(encoded), (c) => c.charCodeAt(0));
      const transfer = new DataTransfer();
      transfer.items.add(new File([data], 'dropped.rpg'));
      document.getElementById('help-keys').dispatchEvent(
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
    await page.goto(origin + '/?game=%E0%A4%A');
    await page.waitForFunction(() => document.getElementById('notice').textContent !== '');
    assert.equal(await noticeText(page), 'cannot open %E0%A4%A: not an address');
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
      assert.ok(!overlap(box, canvasBox), selector + ' lies over the picture');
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

  test('a gamepad walks with the d-pad and the stick and acts with its first button, and only ' +
       'while the page has the focus', async (t) => {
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

    // The browser polls pads for as long as the page listens for them.
    const session = await page.createCDPSession();
    const padListeners = async () => {
      const {result} = await session.send('Runtime.evaluate', {expression: 'window'});
      const {listeners} = await session.send('DOMDebugger.getEventListeners',
                                             {objectId: result.objectId});
      return listeners.filter((listener) => listener.type === 'gamepadconnected').length;
    };
    assert.equal(await padListeners(), 1);
    await page.evaluate(() => { window.testPad.buttons[15].pressed = true; });
    await sleep(SETTLE_MS);
    await page.evaluate(() => dispatchEvent(new Event('blur')));
    assert.equal(await padListeners(), 0, 'a page without the focus does not listen for pads');
    await sleep(STEP_MS);
    const stopped = await canvasPicture(page, 'pad-blurred');
    await sleep(STEP_MS);
    assert.equal(differingPixels(await canvasPicture(page, 'pad-blurred-later'), stopped), 0,
                 'the party stops when the page loses the focus, the d-pad still held');
    await page.evaluate(() => dispatchEvent(new Event('focus')));
    assert.equal(await padListeners(), 1);
    await sleep(STEP_MS);
    assert.ok(differingPixels(await canvasPicture(page, 'pad-focused'), stopped) > 0,
              'back in focus, the held d-pad walks on');
  });
});

// The picture's device pixels on screen: the viewport's screenshot cut to the canvas.
async function shownPicture(page, name) {
  const ratio = await page.evaluate(() => window.devicePixelRatio);
  const box = await page.$eval('#canvas', (canvas) => {
    const r = canvas.getBoundingClientRect();
    return [r.x, r.y, r.width, r.height];
  });
  const shot = PNG.sync.read(await page.screenshot({path: join(shotsDir, name + '.png')}));
  const [left, top] = [Math.round(box[0] * ratio), Math.round(box[1] * ratio)];
  const [width, height] = [Math.round(box[2] * ratio), Math.round(box[3] * ratio)];
  const picture = new PNG({width, height});
  PNG.bitblt(shot, picture, left, top, width, height, 0, 0);
  return picture;
}

// The runs of one colour along a row (or a column) of a picture, without the first and the
// last, which the edge may cut: [colour, length] pairs.
function innerRuns(picture, along, index) {
  const length = along === 'row' ? picture.width : picture.height;
  const at = (i) => colourAt(picture, along === 'row' ? i : index, along === 'row' ? index : i).join();
  const runs = [];
  for (let i = 0; i < length; i += 1) {
    if (runs.length && runs[runs.length - 1][0] === at(i)) {
      runs[runs.length - 1][1] += 1;
    } else {
      runs.push([at(i), 1]);
    }
  }
  return runs.slice(1, -1);
}

describe('the page on every screen', () => {
  // Phones held upright and sideways and two common desktop windows, at 1, 2 and 3 device
  // pixels a CSS pixel. `whole`: whether a whole number of device pixels a picture pixel fills
  // the room, or the picture takes the largest fraction that fits.
  const screens = [
    {width: 390, height: 844, touch: true, whole: [false, true, false]},
    {width: 844, height: 390, touch: true, whole: [false, false, true]},
    {width: 1280, height: 800, touch: false, whole: [false, true, true]},
    {width: 1920, height: 1080, touch: false, whole: [true, true, true]},
  ];
  for (const screen of screens) {
    for (const ratio of [1, 2, 3]) {
      const name = `${screen.width}x${screen.height}@${ratio}`;
      test(`${name}: the picture fits, sharp, with the controls around it`, async (t) => {
        const page = await openPage(t, '/?game=checker.rpg', {
          setUp: (p) => p.setViewport({width: screen.width, height: screen.height,
                                       deviceScaleFactor: ratio, isMobile: screen.touch,
                                       hasTouch: screen.touch}),
        });
        await waitForArchive(page);
        const canvasBox = await (await page.$('#canvas')).boundingBox();
        const picture = await shownPicture(page, 'layout-' + name);
        const scale = picture.width / 640;

        // The shape of the game's picture, in whole device pixels, inside the window.
        assert.equal(picture.width * 5, picture.height * 8, `${picture.width} x ${picture.height}`);
        assert.equal(picture.width % 640 === 0, screen.whole[ratio - 1],
                     `${picture.width} device pixels across`);
        assert.ok(canvasBox.x >= 0 && canvasBox.y >= 0 &&
                  canvasBox.x + canvasBox.width <= screen.width + 0.5 &&
                  canvasBox.y + canvasBox.height <= screen.height + 0.5, 'inside the window');
        const [scrollWidth, scrollHeight] = await page.evaluate(
            () => [document.documentElement.scrollWidth, document.documentElement.scrollHeight]);
        assert.ok(scrollWidth <= screen.width, 'no scrolling sideways');
        if (screen.width === 390 && ratio === 3) {
          assert.ok(canvasBox.width >= 0.9 * screen.width, `${canvasBox.width} CSS pixels across`);
        }

        // Sharp: the title's one-pixel squares (two window pixels each way) come out as squares
        // of magenta and green only, none more than one device pixel wider than another.
        const sizes = [Math.floor(2 * scale), Math.ceil(2 * scale)];
        for (const along of ['row', 'column']) {
          const count = along === 'row' ? picture.height : picture.width;
          for (let i = 3; i < count; i += Math.floor(count / 7)) {
            const runs = innerRuns(picture, along, i);
            assert.ok(runs.length >= 190, `${along} ${i}: ${runs.length} squares`);
            for (const [colour, size] of runs) {
              assert.ok(colour === MAGENTA.join() || colour === [0, 255, 0].join(),
                        `${along} ${i}: colour ${colour}, blurred`);
              assert.ok(sizes.includes(size), `${along} ${i}: a square ${size} wide, not ${sizes}`);
            }
          }
        }

        // The help and the controls that this screen has.
        const shown = (selector) => page.$eval(selector, (e) => e.getClientRects().length > 0);
        assert.equal(await shown('#help-touch'), screen.touch);
        assert.equal(await shown('#help-keys'), !screen.touch);
        assert.equal(await shown('#touch button'), screen.touch);
        if (screen.touch) {
          const pad = await (await page.$('#pad')).boundingBox();
          const action = await (await page.$('#action')).boundingBox();
          assert.ok(!overlap(pad, canvasBox) && !overlap(action, canvasBox));
          if (screen.width > screen.height) {
            assert.ok(pad.x + pad.width <= canvasBox.x, 'the pad left of the picture');
            assert.ok(action.x >= canvasBox.x + canvasBox.width, 'the button right of it');
            assert.ok(scrollHeight <= screen.height, 'the page does not scroll');
          } else {
            assert.ok(pad.y >= canvasBox.y + canvasBox.height, 'the pad below the picture');
          }
        }
      });
    }
  }

  test('on a phone the notice and what is wrong with the file can be read', async (t) => {
    const page = await openPage(t, '/', {
      setUp: (p) => p.setViewport({width: 390, height: 844, deviceScaleFactor: 3, isMobile: true,
                                   hasTouch: true}),
    });
    await waitForArchive(page);
    const empty = join(workDir, 'nothing.rpg');
    writeFileSync(empty, '');
    await openThroughFileInput(page, empty, 2);
    await shownPicture(page, 'layout-phone-notice');
    const box = async (selector) => (await page.$(selector)).boundingBox();
    const [canvasBox, noticeBox, problemBox] =
        [await box('#canvas'), await box('#notice'), await box('#problem')];
    for (const selector of ['#notice', '#problem']) {
      const size = await page.$eval(selector, (e) => parseFloat(getComputedStyle(e).fontSize));
      assert.ok(size >= 12, `${selector}: ${size} CSS pixels high`);
    }
    assert.equal(await page.$eval('#problem', (e) => e.textContent), 'the file is empty (0 bytes)');
    assert.ok(problemBox.y >= noticeBox.y + noticeBox.height, 'below the notice');
    for (const text of [noticeBox, problemBox]) {
      assert.ok(text.x >= canvasBox.x && text.x + text.width <= canvasBox.x + canvasBox.width &&
                text.y + text.height <= canvasBox.y + canvasBox.height, 'on the picture');
    }
  });

  test('full screen, from its key or its button, shows the largest picture the screen holds',
       async (t) => {
    const page = await openPage(t);
    await page.setViewport({width: 1280, height: 800});
    await waitForArchive(page);
    const width = () => page.$eval('#canvas', (c) => Math.round(c.getBoundingClientRect().width));
    const before = await width();
    await page.keyboard.press('f');
    await page.waitForFunction(() => document.fullscreenElement !== null, {timeout: 5000});
    await page.waitForFunction(shownWidthIs, {timeout: 5000}, 1280);
    assert.deepEqual(await page.$eval('#canvas', (c) => {
      const r = c.getBoundingClientRect();
      return [r.x, r.y, r.width, r.height].map(Math.round);
    }), [0, 0, 1280, 800]);
    await page.keyboard.press('f');
    await page.waitForFunction(() => document.fullscreenElement === null, {timeout: 5000});
    await page.waitForFunction(shownWidthIs, {timeout: 5000}, before);
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement !== null, {timeout: 5000});
    assert.equal(await page.evaluate(() => document.activeElement.id), 'canvas');
  });

  test('the page sleeps on the still title and wakes once a tick on a text box', async (t) => {
    const page = await openPage(t, '/', {
      setUp: (p) => p.evaluateOnNewDocument(() => {
        window.timers = 0;
        const schedule = window.setTimeout;
        window.setTimeout = function (...rest) {
          window.timers += 1;
          return schedule.apply(this, rest);
        };
      }),
    });
    await page.setViewport({width: 800, height: 700});
    await waitForArchive(page);
    await openThroughFileInput(page, join(referenceDir, 'sample.rpg'), 2);
    const timersOver = async (ms) => {
      const before = await page.evaluate(() => window.timers);
      await sleep(ms);
      return (await page.evaluate(() => window.timers)) - before;
    };
    assert.equal(await timersOver(1500), 0, 'wake-ups on the title');
    // On the NPC's text box the tick goes on (it moves the tiles and a choice's colour).
    for (const key of ['Enter', 'ArrowRight', 'ArrowDown', 'Enter']) {
      await page.keyboard.press(key);
      await sleep(STEP_MS);
    }
    assert.deepEqual(colourAt(await canvasPicture(page, 'idle-textbox'), 600, 150), TEAL);
    const ticks = await timersOver(2000);
    assert.ok(ticks >= 1 && ticks <= Math.ceil(2000 / 56) + 1, `${ticks} wake-ups in 2 s`);
  });
});

describe('the site keeps to its own files', () => {
  test('its policy comes as a header too, and the page plays under it', async (t) => {
    const response = await fetch(origin + '/');
    const page = await response.text();
    const policy = page.match(/http-equiv="Content-Security-Policy" content="([^"]*)"/)[1];
    assert.match(policy, /script-src 'self' 'wasm-unsafe-eval'/);
    assert.equal(response.headers.get('content-security-policy'), policy);
    assert.equal((await fetch(origin + '/demo.rpg')).headers.get('content-security-policy'),
                 policy);
    // openPage fails the test on anything the policy refuses.
    const played = await openPage(t);
    await waitForArchive(played);
    await played.keyboard.press('Enter');
    await sleep(SETTLE_MS);
    assert.equal(await noticeText(played), '');
  });

  test('markup in an archive is shown as text, and a script that got in would not run',
       async (t) => {
    const page = await openPage(t, '/', {expected: /Content Security Policy/, refusals: true});
    await waitForArchive(page);
    const markup = '<img src=x onerror="window.injected=1">';
    const hostile = join(workDir, 'hostile.rpg');
    writeFileSync(hostile, Buffer.concat([readFileSync(join(referenceDir, 'sample.rpg')),
                                          Buffer.from(markup + '\0'), Buffer.from([0, 0, 5, 0]),
                                          Buffer.from('<b>x')]));
    await openThroughFileInput(page, hostile, 2);
    assert.match(await page.$eval('#log-lines', (e) => e.textContent),
                 /^<img src=x onerror="window\.injected=1"> :: 5$/m);
    assert.equal(await page.$$eval('#log img, #log b', (found) => found.length), 0);

    // Were a flaw in the page ever to put markup into it, the policy refuses its scripts.
    await page.evaluate(() => {
      document.body.insertAdjacentHTML('beforeend', '<img src="data:," onload="window.injected=2">');
      const script = document.createElement('script');
      script.textContent = 'window.injected = 3;';
      document.body.append(script);
    });
    await sleep(SETTLE_MS);
    assert.equal(await page.evaluate(() => window.injected), undefined);
    // (Each is refused by the header's policy and by the meta tag's.)
    assert.deepEqual([...new Set(await page.evaluate(() => window.refused))].sort(),
                     ['script-src-attr', 'script-src-elem']);
  });

  test('the server refuses paths that lead out of the folder, through links too', async () => {
    const folder = join(workDir, 'links');
    mkdirSync(join(folder, 'site'), {recursive: true});
    writeFileSync(join(folder, 'secret.txt'), 'secret');
    writeFileSync(join(folder, 'site', 'index.html'), '<p>page</p>');
    symlinkSync(join(folder, 'secret.txt'), join(folder, 'site', 'out.txt'));
    symlinkSync(join(folder, 'site', 'index.html'), join(folder, 'site', 'in.html'));
    const links = await serveSite(join(folder, 'site'));
    try {
      const address = `http://127.0.0.1:${links.address().port}`;
      const status = async (path) => (await fetch(address + path)).status;
      assert.equal(await status('/'), 200);
      assert.equal(await status('/in.html'), 200, 'a link that stays inside');
      assert.equal(await status('/out.txt'), 403, 'a link out of the folder');
      assert.equal(await status('/..%2fsecret.txt'), 403);
      assert.equal(await status('/missing.txt'), 404);
      assert.equal(await status('/%E0%A4%A'), 400);
    } finally {
      links.close();
    }
  });
});
