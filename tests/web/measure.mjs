// Figures of the web player, for people, not a test: the time from starting to load the page to
// the first picture of the demo, and the CPU the browser uses on the demo's title and standing
// on its start map.
//   node measure.mjs SITE [SECONDS] [LOADS]
// CPU is the share of one core that the browser's processes (all of them: the page's, the
// GPU process that runs the software WebGL, the browser's own) use, from /proc.
import {execFileSync} from 'node:child_process';
import {readFileSync, readdirSync} from 'node:fs';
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

// CPU ticks of the process tree by Chromium's process type (the page's "renderer", the
// "gpu-process" that runs the software WebGL, the "browser" itself...) and in all.
function treeTicks(root) {
  const ticks = {all: 0};
  for (const pid of processTree(root)) {
    try {
      const type = (readFileSync(`/proc/${pid}/cmdline`, 'utf8').match(/--type=([a-z-]+)/) ??
                    [null, 'browser'])[1];
      const used = cpuTicks(pid);
      ticks[type] = (ticks[type] ?? 0) + used;
      ticks.all += used;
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

const page = await browser.newPage();
await page.setViewport({width: 800, height: 700});
await page.goto(address);
await page.waitForFunction(() => window.rpgplayOpened, {timeout: 30000});
const pid = browser.process().pid;
async function cpuShare(what) {
  await sleep(2000);
  const before = treeTicks(pid);
  await sleep(seconds * 1000);
  const after = treeTicks(pid);
  const share = (type) => (100 * ((after[type] ?? 0) - (before[type] ?? 0)) / ticksPerSecond /
                           seconds).toFixed(1) + '%';
  const parts = Object.keys(after).filter((type) => type !== 'all')
                    .map((type) => `${type} ${share(type)}`).join(', ');
  console.log(`browser ${what}: ${share('all')} of one core over ${seconds} s (${parts})`);
}
await cpuShare('on the demo\'s title');
await page.keyboard.press('Enter');
await cpuShare('standing on the demo\'s start map');
await browser.close();
server.close();
