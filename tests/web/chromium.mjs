// Starts Debian's Chromium (or the one CHROMIUM names) headless for the web player's tests and
// figures.
import {execFileSync} from 'node:child_process';
import puppeteer from 'puppeteer-core';

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim();
}

// No background connections (the network may be closed); software WebGL, which is what a
// machine without a GPU has; the sandbox off only for root, where Chromium will not start with
// it.
function chromiumArguments() {
  const flags = ['--disable-gpu', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run',
                 '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) flags.push('--no-sandbox');
  return flags;
}

export function launchChromium(extraArguments = []) {
  return puppeteer.launch({executablePath: chromiumPath(),
                           args: [...chromiumArguments(), ...extraArguments], headless: true});
}
