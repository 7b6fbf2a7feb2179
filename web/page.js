// The page around the player: it hands archives to it (the demo, ?game=URL, a file picked or
// dropped), fits the picture to the screen, shows the player's notice and log, and turns
// touches and gamepads into the keys the player knows. Nothing leaves the page: files are read
// here.
'use strict';

const canvas = document.getElementById('canvas');
const screenBox = document.getElementById('screen');
const overlay = document.getElementById('overlay');
const notice = document.getElementById('notice');
const problem = document.getElementById('problem');
const fileInput = document.getElementById('file');
const keepPlace = document.getElementById('keep-place');
const logLines = document.getElementById('log-lines');
const logCount = document.getElementById('log-count');
let loggedLines = 0;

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
  loggedLines += 1;
  logCount.textContent = loggedLines === 1 ? '1 line' : loggedLines + ' lines';
}

// The player's notice, over the picture.
function showNotice(text) {
  notice.textContent = text;
}

// The player has opened an archive: the page takes the game's name for its title, and shows
// what is wrong with the file below the notice when there is nothing to play.
function gameOpened(title, detail) {
  document.title = title.replace(/[\u0000-\u001f\u007f]/g, ' ').trim() || 'rpgplay';
  problem.textContent = detail;
}

// An archive the page could not get: the player shows the notice in place of a game, as the
// window does for a file it cannot open.
function refuse(text) {
  problem.textContent = '';
  document.title = 'rpgplay';
  if (window.rpgplayReady) {
    Module.ccall('rpgplay_refuse', null, ['string'], [text]);
  } else {
    showNotice(text);
  }
}

// The picture's own size, and the least share of the room that a whole-number scale must fill:
// below it the picture takes the largest fraction that fits, sampled nearest (a phone gives
// 640 picture pixels about 390 CSS pixels).
const PICTURE_WIDTH = 640;
const PICTURE_HEIGHT = 400;
const WHOLE_SCALE_LEAST_FILL = 0.75;

// The picture's size in device pixels for a room of that many device pixels: the largest whole
// number of device pixels per picture pixel, or the largest size of the picture's shape that
// fits, in whole device pixels, where the whole number fills too little of the room.
function pictureSize(across, down) {
  const whole = Math.floor(Math.min(across / PICTURE_WIDTH, down / PICTURE_HEIGHT));
  if (whole >= 1 && Math.max(PICTURE_WIDTH * whole / across,
                             PICTURE_HEIGHT * whole / down) >= WHOLE_SCALE_LEAST_FILL) {
    return [PICTURE_WIDTH * whole, PICTURE_HEIGHT * whole];
  }
  // 640 x 400 is 8 x 5 times 80: a width of a multiple of 8 keeps the shape exact.
  const width = Math.max(8, Math.floor(Math.min(across, down * 8 / 5) / 8) * 8);
  return [width, width * 5 / 8];
}

// Sizes the picture to the room that the rest of the page leaves it: the width of its column,
// and the height of the window less everything else that should stay in view (the touch
// controls below it, the file picker and the help; not the log's lines). In full screen the
// whole screen is its room, less the touch controls.
function fitPicture() {
  const ratio = window.devicePixelRatio || 1;
  // Measured without the picture: the canvas's own layout box (see below) is shrunk to nothing
  // too, or it would widen a phone's page while it is measured.
  screenBox.style.width = screenBox.style.height = '0px';
  canvas.style.transform = 'scale(0)';
  const main = document.querySelector('main');
  const log = document.getElementById('log');
  const shownLog = log.open ? log.querySelector('pre').getBoundingClientRect().height : 0;
  let others = main.getBoundingClientRect().height - shownLog;
  if (getComputedStyle(document.getElementById('touch')).display === 'contents') {
    // The pad and the action button stand beside the picture: only what is below it counts.
    const style = getComputedStyle(main);
    others = parseFloat(style.paddingTop) + parseFloat(style.paddingBottom) +
             parseFloat(style.rowGap) + document.getElementById('below').getBoundingClientRect()
                                            .height - shownLog;
  }
  const across = document.getElementById('stage').getBoundingClientRect().width;
  const down = Math.max(window.innerHeight - others, Math.min(window.innerHeight, 160));
  const [width, height] = pictureSize(Math.floor(across * ratio), Math.floor(down * ratio));
  screenBox.style.width = (width / ratio) + 'px';
  screenBox.style.height = (height / ratio) + 'px';
  // The canvas keeps a layout box of 640 x 400 CSS pixels and is scaled onto the screen by a
  // transform: a CSS width of, say, 1280 / 3 pixels cannot be laid out exactly, and a picture a
  // device pixel narrower loses a column. The transform puts its corner on a device pixel.
  const corner = screenBox.getBoundingClientRect();
  const shift = (at) => (Math.round(at * ratio) - at * ratio) / ratio;
  canvas.style.transform = `translate(${shift(corner.left)}px, ${shift(corner.top)}px) ` +
                           `scale(${width / ratio / PICTURE_WIDTH}, ${height / ratio / PICTURE_HEIGHT})`;
  overlay.style.setProperty('--scale', String(width / ratio / PICTURE_WIDTH));
}

// An archive's name as the player's file system takes it: no folders, never empty.
function archiveName(name) {
  const plain = String(name).replace(/[\/\\\0]/g, '_');
  return plain === '' || plain === '.' || plain === '..' ? 'game.rpg' : plain;
}

// `mayKeepPlace`: a file the user chose or dropped, which with "Keep my place" ticked goes on
// from the place in the game on show when it is that game's archive again (by name).
function playBytes(name, bytes, mayKeepPlace = false) {
  const file = archiveName(name);
  problem.textContent = '';
  Module.FS.writeFile(file, new Uint8Array(bytes));
  const keep = mayKeepPlace && keepPlace.checked ? 1 : 0;
  Module.ccall('rpgplay_open', null, ['string', 'number'], [file, keep]);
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
    playBytes(file.name, await file.arrayBuffer(), true);
  } catch (error) {
    refuse('cannot open ' + file.name + ': ' + error.message);
  }
}

// ?game=URL opens an archive of this site; the demo plays otherwise.
async function playFromAddress() {
  let asked = null;
  let url;
  let name;
  try {
    asked = new URLSearchParams(location.search).get('game');
    url = new URL(asked === null ? 'demo.rpg' : asked, location.href);
    name = decodeURIComponent(url.pathname.split('/').pop() || 'game.rpg');
  } catch (error) {
    // A malformed escape (%E0%A4%A): named as it stands in the address bar.
    const written = (location.search.match(/[?&]game=([^&]*)/) || [null, asked])[1];
    refuse('cannot open ' + written + ': not an address');
    return;
  }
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
  document.documentElement.classList.add('touch');
  document.getElementById('touch').hidden = false;
  document.getElementById('help-touch').hidden = false;
  document.getElementById('help-keys').hidden = true;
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
const gamepad = {direction: 0, action: false, held: null, frame: 0, seen: false};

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
  gamepad.frame = pad ? requestAnimationFrame(pollGamepads) : 0;
}

function startPollingGamepads() {
  gamepad.seen = true;
  if (!gamepad.frame) gamepad.frame = requestAnimationFrame(pollGamepads);
}

// Lets go of the pad: a direction held when the page loses the focus does not walk on.
function stopPollingGamepads() {
  cancelAnimationFrame(gamepad.frame);
  gamepad.frame = 0;
  if (gamepad.held) gamepad.held.stop();
  gamepad.held = null;
  gamepad.direction = 0;
  gamepad.action = false;
}

// Browsers tell of a pad only to a page that listens for pads (once one of its buttons has been
// pressed), and Chromium polls the pads for as long as a page listens (or has asked for them),
// which is most of what a still page costs. The page listens while it has the focus, as only
// then keys reach it too: a page in the background costs nothing for pads.
function listenForGamepads(on) {
  if (on) {
    window.addEventListener('gamepadconnected', startPollingGamepads);
    // A pad used before is asked for again; the polling stops by itself if it has gone.
    if (gamepad.seen) startPollingGamepads();
  } else {
    window.removeEventListener('gamepadconnected', startPollingGamepads);
    stopPollingGamepads();
  }
}

fileInput.addEventListener('change', () => {
  const file = fileInput.files[0];
  // Emptied once read, so that choosing the same file again (to start over) is a change too.
  fileInput.value = '';
  if (file) playFile(file);
});
document.addEventListener('dragover', (event) => event.preventDefault());
document.addEventListener('drop', (event) => {
  event.preventDefault();
  if (event.dataTransfer.files.length) playFile(event.dataTransfer.files[0]);
});
canvas.addEventListener('click', () => canvas.focus());
window.addEventListener('resize', fitPicture);

// Full screen: the button, or F (a key the game does not use); Escape leaves it, as anywhere.
function toggleFullScreen() {
  const page = document.documentElement;
  if (document.fullscreenElement) {
    document.exitFullscreen().catch(() => {});
  } else if (page.requestFullscreen) {
    page.requestFullscreen().catch(() => {});
  }
}

document.getElementById('fullscreen').addEventListener('click', () => {
  toggleFullScreen();
  canvas.focus();
});
document.addEventListener('keydown', (event) => {
  if ((event.key === 'f' || event.key === 'F') && !event.ctrlKey && !event.altKey &&
      !event.metaKey && event.target !== fileInput) {
    event.preventDefault();
    toggleFullScreen();
  }
});
document.addEventListener('fullscreenchange', () => {
  fitPicture();
  canvas.focus();
});
if (!document.fullscreenEnabled) document.getElementById('fullscreen').hidden = true;

var Module = {
  canvas: canvas,
  print: log,
  printErr: log,
  showNotice: showNotice,
  gameOpened: gameOpened,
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
window.addEventListener('focus', () => listenForGamepads(true));
window.addEventListener('blur', () => listenForGamepads(false));
listenForGamepads(document.hasFocus());
