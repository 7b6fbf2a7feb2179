// The page around the player: it hands archives to it (the demo, ?game=URL, a file picked or
// dropped), scales the picture, shows the player's notice and log, and turns touches and
// gamepads into the keys the player knows. Nothing leaves the page: files are read here.
'use strict';

const canvas = document.getElementById('canvas');
const notice = document.getElementById('notice');
const logLines = document.getElementById('log-lines');
const logCount = document.getElementById('log-count');

// The player's key codes (as the desktop window gets them).
const ACTION = 13;
const UP = 101;
const DOWN = 103;
const LEFT = 100;
const RIGHT = 102;

// A held direction repeats as a held key does: once at once, then after a pause, often.
const REPEAT_DELAY_MS = 400;
const REPEAT_EVERY_MS = 60;

// The player holds an archive three times over while it loads it (as read by the page, in its
// file system and in its own memory, which cannot grow past 2 GB): archives are a few
// megabytes, and a file far larger than any would only bring the page down.
const MEGABYTE = 1024 * 1024;
const LARGEST_ARCHIVE = 256 * MEGABYTE;

// Emscripten's own start-up remarks are not the player's.
const TOOLCHAIN_REMARK = /^WARNING: using emscripten /;

function log(line) {
  if (TOOLCHAIN_REMARK.test(line)) return;
  logLines.textContent += line + '\n';
  logCount.textContent = String(Number(logCount.textContent) + 1);
}

// The player's notice, over the picture.
function showNotice(text) {
  notice.textContent = text;
}

// An archive the page could not get: the player shows the notice in place of a game, as the
// window does for a file it cannot open.
function refuse(text) {
  if (window.rpgplayReady) {
    Module.ccall('rpgplay_refuse', null, ['string'], [text]);
  } else {
    showNotice(text);
  }
}

// The largest whole number of device pixels per picture pixel that fits the window (at least
// one), so the picture's pixels stay square and sharp.
function fitPicture() {
  const ratio = window.devicePixelRatio || 1;
  const room = document.getElementById('touch').hidden ? 120 : 320;
  const across = Math.floor((window.innerWidth - 16) * ratio / 640);
  const down = Math.floor((window.innerHeight - room) * ratio / 400);
  const scale = Math.max(1, Math.min(across, down));
  canvas.style.width = (640 * scale / ratio) + 'px';
  canvas.style.height = (400 * scale / ratio) + 'px';
  notice.style.transform = 'scale(' + (scale / ratio) + ')';
}

// An archive's name as the player's file system takes it: no folders, never empty.
function archiveName(name) {
  const plain = String(name).replace(/[\/\\\0]/g, '_');
  return plain === '' || plain === '.' || plain === '..' ? 'game.rpg' : plain;
}

function playBytes(name, bytes) {
  const file = archiveName(name);
  Module.FS.writeFile(file, new Uint8Array(bytes));
  Module.ccall('rpgplay_open', null, ['string'], [file]);
  // The player has read the whole archive; the copy is not needed any more.
  Module.FS.unlink(file);
  window.rpgplayOpened = (window.rpgplayOpened || 0) + 1;
  canvas.focus();
}

async function playFile(file) {
  if (file.size > LARGEST_ARCHIVE) {
    refuse('cannot open ' + file.name + ': ' + Math.ceil(file.size / MEGABYTE) +
               ' MB is more than the page can hold (' + LARGEST_ARCHIVE / MEGABYTE + ' MB)');
    return;
  }
  try {
    playBytes(file.name, await file.arrayBuffer());
  } catch (error) {
    refuse('cannot open ' + file.name + ': ' + error.message);
  }
}

// ?game=URL opens an archive of this site; the demo plays otherwise.
async function playFromAddress() {
  const asked = new URLSearchParams(location.search).get('game');
  let url;
  try {
    url = new URL(asked === null ? 'demo.rpg' : asked, location.href);
  } catch (error) {
    refuse('cannot open ' + asked + ': not an address');
    return;
  }
  const name = decodeURIComponent(url.pathname.split('/').pop() || 'game.rpg');
  if (url.origin !== location.origin) {
    refuse('cannot open ' + asked + ': only archives of this site can be opened here');
    return;
  }
  try {
    const response = await fetch(url);
    if (!response.ok) {
      refuse('cannot open ' + name + ': the server answered ' + response.status);
      return;
    }
    playBytes(name, await response.arrayBuffer());
  } catch (error) {
    refuse('cannot open ' + name + ': ' + error.message);
  }
}

// Presses that come from touch controls or a gamepad, with a held direction repeating.
class HeldKey {
  constructor(press) {
    this.press = press;
    this.timer = null;
  }
  start() {
    this.stop();
    this.press();
    this.timer = setTimeout(() => {
      this.timer = setInterval(this.press, REPEAT_EVERY_MS);
    }, REPEAT_DELAY_MS);
  }
  stop() {
    clearTimeout(this.timer);
    clearInterval(this.timer);
    this.timer = null;
  }
}

function pressSpecial(code) {
  if (Module._rpgplay_special) Module._rpgplay_special(code);
}

function pressKey(code) {
  if (Module._rpgplay_key) Module._rpgplay_key(code);
}

function isTouchDevice() {
  return 'ontouchstart' in window || navigator.maxTouchPoints > 0 ||
         window.matchMedia('(pointer: coarse)').matches;
}

function setUpTouch() {
  if (!isTouchDevice()) return;
  document.getElementById('touch').hidden = false;
  for (const button of document.querySelectorAll('#touch button')) {
    const special = Number(button.dataset.special || 0);
    const held = special ? new HeldKey(() => pressSpecial(special))
                         : new HeldKey(() => pressKey(Number(button.dataset.key)));
    const release = (event) => {
      event.preventDefault();
      button.classList.remove('held');
      held.stop();
    };
    button.addEventListener('touchstart', (event) => {
      event.preventDefault();
      button.classList.add('held');
      if (special) {
        held.start();
      } else {
        held.press();
      }
    }, {passive: false});
    button.addEventListener('touchend', release, {passive: false});
    button.addEventListener('touchcancel', release, {passive: false});
  }
}

// The first gamepad: d-pad (standard buttons 12 to 15) and left stick walk, the first face
// button acts.
const gamepad = {direction: 0, action: false, held: null, polling: false};

function gamepadDirection(pad) {
  const pressed = (i) => pad.buttons[i] && pad.buttons[i].pressed;
  const x = pad.axes[0] || 0;
  const y = pad.axes[1] || 0;
  if (pressed(12) || y < -0.5) return UP;
  if (pressed(13) || y > 0.5) return DOWN;
  if (pressed(14) || x < -0.5) return LEFT;
  if (pressed(15) || x > 0.5) return RIGHT;
  return 0;
}

function pollGamepads() {
  const pads = navigator.getGamepads ? Array.from(navigator.getGamepads() || []) : [];
  const pad = pads.find((p) => p && p.connected !== false);
  const direction = pad ? gamepadDirection(pad) : 0;
  if (direction !== gamepad.direction) {
    if (gamepad.held) gamepad.held.stop();
    gamepad.held = direction ? new HeldKey(() => pressSpecial(direction)) : null;
    if (gamepad.held) gamepad.held.start();
    gamepad.direction = direction;
  }
  const action = Boolean(pad && pad.buttons[0] && pad.buttons[0].pressed);
  if (action && !gamepad.action) pressKey(ACTION);
  gamepad.action = action;
  // Polled only while a pad is there: a page without one costs nothing for it.
  if (pad) {
    requestAnimationFrame(pollGamepads);
  } else {
    gamepad.polling = false;
  }
}

function startPollingGamepads() {
  if (gamepad.polling) return;
  gamepad.polling = true;
  requestAnimationFrame(pollGamepads);
}

document.getElementById('file').addEventListener('change', (event) => {
  if (event.target.files.length) playFile(event.target.files[0]);
});
document.addEventListener('dragover', (event) => event.preventDefault());
document.addEventListener('drop', (event) => {
  event.preventDefault();
  if (event.dataTransfer.files.length) playFile(event.dataTransfer.files[0]);
});
canvas.addEventListener('click', () => canvas.focus());
window.addEventListener('resize', fitPicture);

var Module = {
  canvas: canvas,
  print: log,
  printErr: log,
  showNotice: showNotice,
  failed: showNotice,
  preRun: [() => {
    Module.FS.mkdir('/archives');
    Module.FS.chdir('/archives');
  }],
  playerReady: () => {
    window.rpgplayReady = true;
    playFromAddress();
  },
};

setUpTouch();
fitPicture();
canvas.focus();
// Browsers tell of a pad once one of its buttons has been pressed; one already known when the
// page loads is polled at once.
window.addEventListener('gamepadconnected', startPollingGamepads);
startPollingGamepads();
