// Starts Debian's Chromium (or the one CHROMIUM names) for the web player's tests and figures.
import {execFileSync} from 'node:child_process';
import puppeteer from 'puppeteer-core';

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim();
}

// How the browser draws WebGL and its own frames on a machine without a GPU:
// - 'swiftshader': headless, its own software renderer (what the tests use: it needs no X
//   server and is the same everywhere);
// - 'system': in a window of the X server that DISPLAY names, through ANGLE on the system's
//   OpenGL (Mesa's llvmpipe here), the GL the desktop player draws with;
// - 'system-headless': the same GL through EGL, headless.
const drawing = {
  swiftshader: {headless: true, flags: ['--disable-gpu', '--enable-unsafe-swiftshader']},
  system: {headless: false,
           flags: ['--ozone-platform=x11', '--use-gl=angle', '--use-angle=gl',
                   '--ignore-gpu-blocklist', '--window-size=800,700', '--window-position=0,0']},
  // The same GL, headless: no window, so nothing goes to an X server.
  'system-headless': {headless: true,
                      flags: ['--use-gl=angle', '--use-angle=gl-egl', '--ignore-gpu-blocklist']},
};

// No background connections (the network may be closed); the sandbox off only for root, where
// Chromium will not start with it.
function chromiumArguments(gl) {
  const flags = [...drawing[gl].flags, '--disable-quic', '--no-first-run',
                 '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) flags.push('--no-sandbox');
  return flags;
}

export function launchChromium(extraArguments = [], gl = 'swiftshader') {
  if (!drawing[gl]) throw new Error(`no such way of drawing: ${gl}`);
  return puppeteer.launch({executablePath: chromiumPath(), headless: drawing[gl].headless,
                           args: [...chromiumArguments(gl), ...extraArguments]});
}
