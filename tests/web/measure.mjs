// Figures of the web player next to the desktop player's, for people, not a test: the time from
// starting to load the page to the first picture of the demo, and the CPU that each player uses
// on the demo's title and standing on its start map (a 640 x 400 picture both), with the page's
// wake-ups and frames a second.
//   node measure.mjs SITE [SECONDS] [LOADS]
// With DISPLAY set (an X server of its own: xvfb-run) and RPGPLAY_DESKTOP naming the desktop
// player (RPGPLAY_DEMO its archive), the desktop player is measured in that X server, and the
// browser three ways: drawing as the desktop does (in a window of the same X server, through
// the system's OpenGL), headless on the same OpenGL, and headless with its own software
// renderer (SwiftShader), as the tests run it. Without them, only the last.
// CPU is the share of one core used, from /proc: by the browser's processes (all of them: the
// page's, the GPU process that runs WebGL and composites, the browser's own) and, where the
// frames go to it, the X server. For scale, the same is measured for a page that only clears a
// canvas of the same size as often as the player draws: what the browser costs for that many
// frames whatever a page draws.
import {execFileSync, spawn} from 'node:child_process';
import {mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {serveSite} from '../../scripts/serve-site.mjs';
import {launchChromium} from './chromium.mjs';

const site = process.argv[2] || '../../build-web/site';
const seconds = Number(process.argv[3] || 10);
const loads = Number(process.argv[4] || 5);
const desktopPlayer = process.env.RPGPLAY_DESKTOP;
const desktopDemo = process.env.RPGPLAY_DEMO;
const withDisplay = Boolean(process.env.DISPLAY && desktopPlayer && desktopDemo);
const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK'], {encoding: 'utf8'}));
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const percent = (share) => share.toFixed(1) + '%';

function statFields(path) {
  return readFileSync(`/proc/${path}/stat`, 'utf8').split(') ')[1].split(' ');
}

function cpuTicks(path) {
  const fields = statFields(path);
  return Number(fields[11]) + Number(fields[12]);
}

// The process and all its descendants.
function processTree(root) {
  const parents = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      parents.set(Number(entry), Number(statFields(entry)[1]));
    } catch {
      // Gone meanwhile.
    }
  }
  const tree = [root];
  for (let i = 0; i < tree.length; i += 1) {
    for (const [pid, parent] of parents) {
      if (parent === tree[i]) tree.push(pid);
    }
  }
  return tree;
}

// The X server of DISPLAY (xvfb-run starts "Xvfb :N ...").
function xServer() {
  const wanted = process.env.DISPLAY;
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const words = readFileSync(`/proc/${entry}/cmdline`, 'utf8').split('\0');
      if (/(^|\/)X(vfb|org)?$/.test(words[0]) && words.includes(wanted)) return Number(entry);
    } catch {
      // Gone meanwhile.
    }
  }
  return null;
}

// What a thread is for, by its name: SwiftShader's rasteriser runs one "Thread<NN>" per core in
// the GPU process, Mesa's llvmpipe one "llvmpipe-N" per core in whatever process draws; the
// browser polls for gamepads in its own thread while a page listens for them.
function threadKind(type, name) {
  if (type === 'gpu-process' && /^Thread<\d+>$/.test(name)) return 'SwiftShader threads';
  if (/^llvmpipe-\d+$/.test(name)) return 'llvmpipe threads';
  if (name === 'Gamepad polling') return 'gamepad polling';
  return null;
}

// CPU ticks of the process trees by Chromium's process type (the page's "renderer", the
// "gpu-process", the browser itself...; the X server as "X server"), by the kinds of thread
// above, and in all.
function treeTicks(roots) {
  const ticks = {all: 0};
  for (const [root, rootType] of roots) {
    for (const pid of processTree(root)) {
      try {
        const type = rootType ?? (readFileSync(`/proc/${pid}/cmdline`, 'utf8')
                                      .match(/--type=([a-z-]+)/) ?? [null, 'browser'])[1];
        const used = cpuTicks(pid);
        ticks[type] = (ticks[type] ?? 0) + used;
        ticks.all += used;
        for (const task of readdirSync(`/proc/${pid}/task`)) {
          const name = readFileSync(`/proc/${pid}/task/${task}/comm`, 'utf8').trim();
          const kind = threadKind(type, name);
          if (kind) ticks[kind] = (ticks[kind] ?? 0) + cpuTicks(`${pid}/task/${task}`);
        }
      } catch {
        // Gone meanwhile.
      }
    }
  }
  return ticks;
}

// The CPU of the process trees over `seconds`, after two seconds to settle, as shares of one
// core by the keys of treeTicks; `count` reads what else is counted, at the start and the end.
async function cpuShares(roots, count = async () => ({})) {
  await sleep(2000);
  const before = treeTicks(roots);
  const first = await count();
  await sleep(seconds * 1000);
  const after = treeTicks(roots);
  const last = await count();
  const shares = {};
  for (const key of Object.keys(after)) {
    shares[key] = 100 * (after[key] - (before[key] ?? 0)) / ticksPerSecond / seconds;
  }
  return {shares, first, last};
}

const describe = (shares) => Object.keys(shares).filter((key) => key !== 'all')
                                 .map((key) => `${key} ${percent(shares[key])}`).join(', ');

// The desktop player in the X server, on the title and, after Return, standing on the map.
async function measureDesktop() {
  const player = spawn(desktopPlayer, [desktopDemo], {stdio: 'ignore'});
  let window = '';
  for (let i = 0; i < 50 && !window; i += 1) {
    await sleep(200);
    try {
      window = execFileSync('xdotool', ['search', '--name', 'GUI Test'], {encoding: 'utf8'})
                   .split('\n')[0];
    } catch {
      // Not shown yet.
    }
  }
  if (!window) throw new Error('the desktop player shows no window');
  const roots = [[player.pid, 'player'], [xServer(), 'X server']];
  const result = {};
  for (const [scene, what] of [['title', 'on the demo\'s title'],
                               ['map', 'standing on the demo\'s start map']]) {
    if (scene === 'map') execFileSync('xdotool', ['key', '--window', window, 'Return']);
    const {shares} = await cpuShares(roots);
    console.log(`desktop ${what}: ${percent(shares.all)} of one core over ${seconds} s ` +
                `(${describe(shares)})`);
    result[scene] = shares;
  }
  player.kill();
  return result;
}

// The first picture: the first animation frame at which the canvas's centre is not black any
// more (the title), in milliseconds since the navigation started.
async function measureFirstPicture(browser, address) {
  const times = [];
  for (let i = 0; i < loads; i += 1) {
    const page = await browser.newPage();
    await page.setCacheEnabled(false);
    await page.evaluateOnNewDocument(() => {
      const look = () => {
        const canvas = document.getElementById('canvas');
        const gl = canvas && canvas.getContext('webgl', {preserveDrawingBuffer: true});
        if (window.rpgplayOpened && gl) {
          const pixel = new Uint8Array(4);
          gl.readPixels(320, 200, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
          if (pixel[0] || pixel[1] || pixel[2]) {
            window.firstPicture = performance.now();
            return;
          }
        }
        requestAnimationFrame(look);
      };
      requestAnimationFrame(look);
    });
    await page.goto(address);
    await page.waitForFunction(() => window.firstPicture, {timeout: 30000});
    times.push(await page.evaluate(() => window.firstPicture));
    await page.close();
  }
  times.sort((a, b) => a - b);
  console.log(`first picture after ${times.map((t) => t.toFixed(0)).join(', ')} ms ` +
              `(median ${times[Math.floor(times.length / 2)].toFixed(0)} ms of ${loads} loads)`);
}

// Counts, in the page, the timers it sets (the player's loop wakes by them) and the frames it
// draws (each begins with a clear).
function countWakeUpsAndFrames() {
  window.counted = {timers: 0, frames: 0};
  const schedule = window.setTimeout;
  window.setTimeout = function (...rest) {
    window.counted.timers += 1;
    return schedule.apply(this, rest);
  };
  const clear = WebGLRenderingContext.prototype.clear;
  WebGLRenderingContext.prototype.clear = function (...rest) {
    window.counted.frames += 1;
    return clear.apply(this, rest);
  };
}

async function openCounted(browser, address) {
  const page = await browser.newPage();
  await page.setViewport({width: 800, height: 700});
  await page.evaluateOnNewDocument(countWakeUpsAndFrames);
  await page.goto(address);
  return page;
}

// A site of a page that clears its canvas as often as `frames` a second and does nothing else
// (with the player's site's policy).
async function serveClearingPage(frames) {
  const folder = mkdtempSync(join(tmpdir(), 'rpgplay-baseline-'));
  writeFileSync(join(folder, 'index.html'), readFileSync(join(site, 'index.html'), 'utf8')
      .replace(/<body>[^]*<\/body>/, '<body><canvas id="canvas" width="640" height="400">' +
               '</canvas><script src="clear.js"></script></body>'));
  writeFileSync(join(folder, 'clear.js'), `
    const gl = document.getElementById('canvas').getContext('webgl',
        {alpha: false, depth: true, antialias: false, preserveDrawingBuffer: true});
    let n = 0;
    const frame = () => {
      setTimeout(frame, ${Math.round(1000 / Math.max(frames, 0.1))});
      n += 1;
      gl.clearColor(n % 2, 0.5, 0.2, 1);
      gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
    };
    frame();`);
  const server = await serveSite(folder);
  return {address: `http://127.0.0.1:${server.address().port}/`,
          close: () => {
            server.close();
            rmSync(folder, {recursive: true, force: true});
          }};
}

// The browser drawing in one way (chromium.mjs): the demo's title, its start map and the page
// that only clears.
async function measureBrowser(address, gl, label) {
  const browser = await launchChromium([], gl);
  const roots = [[browser.process().pid, null]];
  if (gl === 'system') roots.push([xServer(), 'X server']);
  const result = {};
  try {
    if (gl === 'swiftshader') await measureFirstPicture(browser, address);
    const page = await openCounted(browser, address);
    // A browser that cannot draw WebGL this way gets the page's notice and no game.
    const started = await (await page.waitForFunction(() => {
      const notice = document.getElementById('notice').textContent;
      return window.rpgplayOpened ? {notice: ''} : notice && {notice};
    }, {timeout: 30000})).jsonValue();
    if (started.notice) throw new Error(started.notice);
    // The player's own context (asked for only once the player has made it).
    const renderer = await page.evaluate(() => {
      const context = document.getElementById('canvas').getContext('webgl');
      const names = context.getExtension('WEBGL_debug_renderer_info');
      return context.getParameter(names ? names.UNMASKED_RENDERER_WEBGL : context.RENDERER);
    });
    console.log(`browser, ${label}: WebGL by ${renderer}`);
    const picture = await page.$eval('#canvas', (c) => c.getBoundingClientRect().width);
    if (Math.round(picture) !== 640) console.log(`(the picture is ${picture} CSS pixels wide)`);
    result.title = await measurePage(page, roots, 'on the demo\'s title');
    await page.keyboard.press('Enter');
    result.map = await measurePage(page, roots, 'standing on the demo\'s start map');
    await page.close();
    const clearing = await serveClearingPage(result.map.frames);
    const baseline = await openCounted(browser, clearing.address);
    result.clearing = await measurePage(baseline, roots,
                                        'on a page that only clears its canvas as often');
    clearing.close();
  } finally {
    await browser.close();
  }
  return result;
}

// The page's CPU, wake-ups and frames a second over `seconds`.
async function measurePage(page, roots, what) {
  const {shares, first, last} =
      await cpuShares(roots, () => page.evaluate(() => ({...window.counted})));
  const rate = (key) => (last[key] - first[key]) / seconds;
  console.log(`  ${what}: ${percent(shares.all)} of one core over ${seconds} s; ` +
              `${rate('timers').toFixed(1)} wake-ups and ${rate('frames').toFixed(1)} frames ` +
              `a second (${describe(shares)})`);
  return {shares, frames: rate('frames'), wakeUps: rate('timers')};
}

// One line of the table: CPU shares by what used them, as shares of one core.
const COLUMNS = [['all', 'all'], ['renderer', 'page (desktop: player)'], ['gpu-process', 'GPU process'],
                 ['rasteriser', 'of it rasteriser threads'], ['browser', 'browser'],
                 ['gamepad polling', 'of it gamepad polling'], ['X server', 'X server']];

function row(what, scene, shares, extra = '') {
  const cell = (key) => {
    const value = key === 'rasteriser'
                      ? (shares['SwiftShader threads'] ?? 0) + (shares['llvmpipe threads'] ?? 0)
                      : shares[key];
    return value === undefined ? '' : percent(value);
  };
  return `| ${what} | ${scene} | ${COLUMNS.map(([key]) => cell(key)).join(' | ')} | ${extra} |`;
}

const server = await serveSite(site);
const address = `http://127.0.0.1:${server.address().port}/`;
const desktop = withDisplay ? await measureDesktop() : null;
const setups = [['swiftshader', 'headless, SwiftShader (as the tests run it)']];
if (withDisplay) {
  setups.unshift(['system', 'in the X server, ANGLE on Mesa\'s OpenGL (as the desktop draws)'],
                 ['system-headless', 'headless, ANGLE on Mesa\'s OpenGL through EGL']);
}
const browsers = [];
for (const [gl, label] of setups) {
  try {
    browsers.push([label, await measureBrowser(address, gl, label)]);
  } catch (error) {
    // Another machine's GL may not serve every setup: the others are still worth having.
    console.log(`browser, ${label}: not measured (${error.message})`);
  }
}
server.close();

// The table, and the comparison: all of the browser's processes (with the X server where its
// frames go) standing on the map, against the desktop player with its X server.
console.log(`\n| player | scene | ${COLUMNS.map(([, name]) => name).join(' | ')} | ` +
            'wake-ups, frames a second; map against the desktop |');
console.log(`|${' --- |'.repeat(COLUMNS.length + 3)}`);
if (desktop) {
  const player = (shares) => ({...shares, renderer: shares.player});
  console.log(row('desktop', 'title', player(desktop.title)));
  console.log(row('desktop', 'map', player(desktop.map)));
}
for (const [label, result] of browsers) {
  for (const scene of ['title', 'map', 'clearing']) {
    const {shares, frames, wakeUps} = result[scene];
    const times = desktop && scene === 'map'
                      ? `; ${(shares.all / desktop.map.all).toFixed(1)} times the desktop`
                      : '';
    const name = scene === 'clearing' ? 'a page that only clears as often' : scene;
    console.log(row(`browser, ${label}`, name, shares,
                    `${wakeUps.toFixed(1)}, ${frames.toFixed(1)}${times}`));
  }
}
if (desktop) {
  for (const [label, result] of browsers) {
    const times = result.map.shares.all / desktop.map.all;
    console.log(`standing on the map, the browser ${label} takes ${times.toFixed(1)} times the ` +
                `desktop player's CPU: the goal of at most 1.5 is ${times <= 1.5 ? '' : 'not '}met`);
  }
}
