// page.js: the page around the program (ogive.js, the program compiled to
// WebAssembly with the module embedded). The job goes into OGIVE.DAT in the
// module's own folder, a run is web_run (web_main.cpp); the canvas gets the
// frames and hands on the mouse and keys, the speaker plays through Web
// Audio, OGIVE.OUT comes back as bytes for the report and the save link.
// Nothing is sent anywhere. Its names stay inside one function: ogive.js
// has global names of its own (run among them); only Module is shared.
(() => {
"use strict";

const kWidth = 640, kHeight = 480;
const page = {
  job: document.getElementById("job"),
  open: document.getElementById("open"),
  run: document.getElementById("run"),
  screen: document.getElementById("screen"),
  report: document.getElementById("report"),
  save: document.getElementById("save"),
  status: document.getElementById("status"),
  check: document.getElementById("check"),
  explanation: document.getElementById("explanation"),
  sheet: document.getElementById("sheet"),
  unit: document.getElementById("unit"),
  printView: document.getElementById("print-view"),
};
const context2d = page.screen.getContext("2d", { alpha: false });
const frame = context2d.createImageData(kWidth, kHeight);
let running = false;
let openedBytes = null;  // the job file as opened, byte for byte, until the text is edited
let printed = null;      // where the program's lines go: an array while a call runs
let saveUrl = null;
let runStarted = null;   // while a run has not yet waited for a click

// Bytes as text one character a byte (the job file's own bytes survive the
// text area unchanged), and back; a character beyond a byte as UTF-8.
function bytesToText(bytes) {
  let text = "";
  for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
  return text;
}
function textToBytes(text) {
  const out = [];
  for (const ch of text) {
    const code = ch.codePointAt(0);
    if (code < 256) out.push(code);
    else out.push(...new TextEncoder().encode(ch));
  }
  return new Uint8Array(out);
}

function setStatus(lines) { page.status.textContent = lines.join("\n"); }
function takeLine(text) {
  const line = text.replace(/\r$/, "");
  if (printed) printed.push(line);
}

// The speaker: on and off as the program switches it. The program waits
// for the tone's end without giving the browser its turn, so the tone is
// played when it ends, at its frequency and for as long as it was on.
let audio = null;
let toneStart = 0, toneHz = 0;
window.ogiveTones = [];  // every tone played, for the tests
function playTone(hz, ms) {
  window.ogiveTones.push({ hz, ms });
  if (!audio) return;
  const oscillator = audio.createOscillator();
  const gain = audio.createGain();
  oscillator.type = "square";
  oscillator.frequency.value = hz;
  gain.gain.value = 0.1;
  oscillator.connect(gain).connect(audio.destination);
  const now = audio.currentTime;
  oscillator.start(now);
  oscillator.stop(now + ms / 1000);
}
function wakeAudio() {
  const AudioContextClass = window.AudioContext || window.webkitAudioContext;
  if (!audio && AudioContextClass) audio = new AudioContextClass();
  if (audio && audio.state === "suspended") audio.resume();
}

// The canvas at the largest whole multiple of its pixels that fits, in the
// display's own pixels, so that every screen pixel is a square of them.
// Beside it the controls keep their room when the window is wide enough
// for both; else they go below.
const kSideRoom = 400;
function fitScreen() {
  const ratio = window.devicePixelRatio || 1;
  const wide = window.innerWidth - 24 - kSideRoom >= kWidth;
  const width = window.innerWidth - 24 - (wide ? kSideRoom : 0);
  const room = Math.min(width * ratio / kWidth, (window.innerHeight - 24) * ratio / kHeight);
  const scale = Math.max(1, Math.floor(room));
  page.screen.style.width = (kWidth * scale / ratio) + "px";
  page.screen.style.height = (kHeight * scale / ratio) + "px";
}
window.addEventListener("resize", fitScreen);
fitScreen();

const Module = {
  print: takeLine,
  printErr: takeLine,
  webPresent(pointer) {
    frame.data.set(Module.HEAPU8.subarray(pointer, pointer + kWidth * kHeight * 4));
    context2d.putImageData(frame, 0, 0);
  },
  webSetMode() {},
  // The run waits for a click: how long it took to get there is the job's time.
  webWaiting() {
    if (runStarted !== null) window.ogiveFirstWaitMs = performance.now() - runStarted;
    runStarted = null;
  },
  webShowPointer(visible) { page.screen.style.cursor = visible ? "default" : "none"; },
  webSpeakerOn(hz) { toneHz = hz; toneStart = performance.now(); },
  webSpeakerOff() {
    if (toneHz > 0) playTone(toneHz, performance.now() - toneStart);
    toneHz = 0;
  },
  // Once main has made the job's folder, the bundled example runs at once,
  // so the page opens on its picture.
  postRun: [() => {
    page.run.disabled = false;
    document.body.dataset.ready = "1";
    run().catch(failed);
  }],
};

function writeJob() {
  const bytes = openedBytes || textToBytes(page.job.value);
  Module.FS.writeFile("/job/OGIVE.DAT", bytes);
}
function removeReport() {
  try { Module.FS.unlink("/job/OGIVE.OUT"); } catch (e) { /* none yet */ }
}
function readReport() {
  try { return Module.FS.readFile("/job/OGIVE.OUT"); } catch (e) { return null; }
}
function showReport(bytes) {
  if (saveUrl) URL.revokeObjectURL(saveUrl);
  saveUrl = null;
  if (bytes) {
    page.report.textContent = bytesToText(bytes);
    saveUrl = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    page.save.href = saveUrl;
    page.save.classList.remove("disabled");
  } else {
    page.report.textContent = "";
    page.save.removeAttribute("href");
    page.save.classList.add("disabled");
  }
}
function busy(on) {
  running = on;
  document.body.dataset.running = on ? "1" : "0";
}

// Run, the explanation or the sheet during a run end it as Esc does, then
// do what they do.
let afterRun = null;
function endRunThen(action) {
  afterRun = action;
  Module._web_key(27);
}

async function run() {
  wakeAudio();
  if (running) {
    endRunThen(() => run().catch(failed));
    return;
  }
  busy(true);
  writeJob();
  removeReport();
  showReport(null);
  printed = [];
  setStatus(["Running: click the preview, right-click for the menu, Esc ends."]);
  page.screen.focus();
  const started = performance.now();
  runStarted = started;
  window.ogiveFirstWaitMs = null;
  const status = await Module.ccall("web_run", "number", [], [], { async: true });
  const lines = printed;
  printed = null;
  const report = readReport();
  showReport(report);
  window.ogiveLastRun = { status, ms: performance.now() - started, lines };
  lines.push(status === 0 ? "The run has ended: Run starts a new one." : "Run starts a new one.");
  setStatus(lines);
  busy(false);
  document.body.dataset.runs = String(Number(document.body.dataset.runs || 0) + 1);
  if (afterRun) {
    const action = afterRun;
    afterRun = null;
    action();
  }
}

function explain() {
  if (running) {
    endRunThen(explain);
    return;
  }
  writeJob();
  printed = [];
  Module.ccall("web_check", "number", [], []);
  page.explanation.textContent = printed.join("\n");
  printed = null;
  page.explanation.hidden = false;
}

function printSheet() {
  if (running) {
    endRunThen(printSheet);
    return;
  }
  writeJob();
  printed = [];
  const html = Module.ccall("web_sheet", "string", ["string"], [page.unit.value]);
  const lines = printed;
  printed = null;
  if (!html) {
    setStatus(lines);
    return;
  }
  page.printView.innerHTML = html;
  if (lines.length) setStatus(lines);
  window.print();
}

function openFile(file) {
  if (!file) return;
  file.arrayBuffer().then((buffer) => {
    openedBytes = new Uint8Array(buffer);
    page.job.value = bytesToText(openedBytes);
    setStatus([file.name + " opened: Run computes it."]);
  });
}

// The mouse in the screen's own pixels, whatever the scale.
function screenPoint(event) {
  const box = page.screen.getBoundingClientRect();
  const border = page.screen.clientLeft;
  const x = Math.floor((event.clientX - box.left - border) * kWidth / page.screen.clientWidth);
  const y = Math.floor((event.clientY - box.top - page.screen.clientTop) * kHeight / page.screen.clientHeight);
  return [x, y];
}
let buttons = 0;
function followButtons(event) {
  if (!running) return;
  const [x, y] = screenPoint(event);
  const now = event.buttons & 7;
  for (const mask of [1, 2, 4]) {
    if ((now & mask) !== (buttons & mask)) Module._web_button(x, y, mask, now & mask ? 1 : 0);
  }
  buttons = now;
}
page.screen.addEventListener("mousemove", (event) => {
  if (!running) return;
  const [x, y] = screenPoint(event);
  Module._web_pointer_moved(x, y);
});
page.screen.addEventListener("mousedown", (event) => {
  event.preventDefault();
  page.screen.focus();
  followButtons(event);
});
window.addEventListener("mouseup", followButtons);
page.screen.addEventListener("contextmenu", (event) => event.preventDefault());

const kKeyCodes = { Escape: 27, Enter: 13, Backspace: 8, Tab: 9 };
page.screen.addEventListener("keydown", (event) => {
  if (!running || event.ctrlKey || event.altKey || event.metaKey) return;
  let code = kKeyCodes[event.key];
  if (code === undefined && event.key.length === 1 && event.key.charCodeAt(0) < 256) code = event.key.charCodeAt(0);
  if (code === undefined) return;
  event.preventDefault();
  Module._web_key(code);
});

// What should never happen, said where the user looks.
function failed(error) {
  busy(false);
  setStatus(["The page failed: " + error]);
  throw error;
}

page.run.addEventListener("click", () => run().catch(failed));
page.check.addEventListener("click", explain);
page.sheet.addEventListener("click", printSheet);
page.open.addEventListener("change", () => openFile(page.open.files[0]));
page.job.addEventListener("input", () => { openedBytes = null; });
document.addEventListener("dragover", (event) => event.preventDefault());
document.addEventListener("drop", (event) => {
  event.preventDefault();
  if (event.dataTransfer && event.dataTransfer.files.length) openFile(event.dataTransfer.files[0]);
});

window.Module = Module;
})();
