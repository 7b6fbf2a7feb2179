// Figures of the web player, for people, not a test: the time from starting to load the page to
// the first picture of the demo, and what the browser does on the demo's title and standing on
// its start map (a 640 x 400 picture): the page's wake-ups and frames a second, and the CPU.
//   node measure.mjs SITE [SECONDS] [LOADS]
// CPU is the share of one core that the browser's processes (all of them: the page's, the
// GPU process that runs the software WebGL, the browser's own) use, from /proc. For scale, the
// same is measured for a page that only clears a canvas of the same size as often as the
// player draws: what the browser costs for that many frames whatever a page draws.
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {serveSite} from '../../scripts/serve-site.mjs';
import {launchChromium} from './chromium.mjs';

const site = process.argv[2] || '../../build-web/site';
const seconds = Number(process.argv[3] || 10);
const loads = Number(process.argv[4] || 5);
const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK'], {encoding: 'utf8'}));
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

function cpuTicks(pid) {
  const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
  return Number(fields[11]) + Number(fields[12]);
}

// The process and all its descendants.
function processTree(root) {
  const parents = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const fields = readFileSync(`/proc/${entry}/stat`, 'utf8').split(') ')[1].split(' ');
      parents.set(Number(entry), Number(fields[1]));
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

// What a thread is for, by its name: SwiftShader's rasteriser runs one "Thread<NN>" per core in
// the GPU process; the browser polls for gamepads in its own thread while a page listens for
// them.
function threadKind(type, name) {
  if (type === 'gpu-process' && /^Thread<\d+>$/.test(name)) return 'rasteriser threads';
  if (name === 'Gamepad polling') return 'gamepad polling';
  return null;
}

// CPU ticks of the process tree by Chromium's process type (the page's "renderer", the
// "gpu-process" that runs the software WebGL, the browser itself...), by the kinds of thread
// above, and in all.
function treeTicks(root) {
  const ticks = {all: 0};
  for (const pid of processTree(root)) {
    try {
      const type = (readFileSync(`/proc/${pid}/cmdline`, 'utf8').match(/--type=([a-z-]+)/) ??
                    [null, 'browser'])[1];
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
  return ticks;
}

const server = await serveSite(site);
const address = `http://127.0.0.1:${server.address().port}/`;
const browser = await launchChromium();

// The first picture: the first animation frame at which the canvas's centre is not black any
// more (the title), in milliseconds since the navigation started.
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

const pid = browser.process().pid;
async function measure(page, what) {
  await sleep(2000);
  const before = treeTicks(pid);
  const counted = await page.evaluate(() => ({...window.counted}));
  await sleep(seconds * 1000);
  const after = treeTicks(pid);
  const now = await page.evaluate(() => ({...window.counted}));
  const share = (type) => (100 * ((after[type] ?? 0) - (before[type] ?? 0)) / ticksPerSecond /
                           seconds).toFixed(1) + '%';
  const parts = Object.keys(after).filter((type) => type !== 'all')
                    .map((type) => `${type} ${share(type)}`).join(', ');
  const rate = (key) => ((now[key] - counted[key]) / seconds).toFixed(1);
  console.log(`browser ${what}: ${share('all')} of one core over ${seconds} s; ` +
              `${rate('timers')} wake-ups and ${rate('frames')} frames a second (${parts})`);
  return (now.frames - counted.frames) / seconds;
}

const page = await browser.newPage();
await page.setViewport({width: 800, height: 700});
await page.evaluateOnNewDocument(countWakeUpsAndFrames);
await page.goto(address);
await page.waitForFunction(() => window.rpgplayOpened, {timeout: 30000});
const picture = await page.$eval('#canvas', (c) => c.getBoundingClientRect().width);
if (Math.round(picture) !== 640) console.log(`(the picture is ${picture} CSS pixels wide)`);
await measure(page, 'on the demo\'s title');
await page.keyboard.press('Enter');
const frames = await measure(page, 'standing on the demo\'s start map');
await page.close();

// The browser's own cost of that many frames: a page that clears its canvas and does nothing
// else (served from a folder of its own, with the site's policy).
const folder = mkdtempSync(join(tmpdir(), 'rpgplay-baseline-'));
writeFileSync(join(folder, 'index.html'), readFileSync(join(site, 'index.html'), 'utf8')
    .replace(/<body>[^]*<\/body>/, '<body><canvas id="canvas" width="640" height="400"></canvas>' +
             '<script src="clear.js"></script></body>'));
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
const baselineServer = await serveSite(folder);
const baseline = await browser.newPage();
await baseline.setViewport({width: 800, height: 700});
await baseline.evaluateOnNewDocument(countWakeUpsAndFrames);
await baseline.goto(`http://127.0.0.1:${baselineServer.address().port}/`);
await measure(baseline, 'on a page that only clears its canvas as often');
baselineServer.close();
rmSync(folder, {recursive: true, force: true});
await browser.close();
server.close();
