// web_test.js SITE OGIVE OGIVE_SCRIPT SOURCE_DIR [--measure]
//
// The page in a real browser (Debian's chromium, headless, through
// puppeteer-core) beside the native programs: the canvas equal to the
// scripted host's snapshots of the same clicks, OGIVE.OUT from the save
// link equal to the native report on a table of jobs, the refusal, Esc,
// the --check explanation, the printed sheet. --measure prints the page's
// size, its load time and a 100,000-pass job's time beside the native one.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync, spawnSync } = require("child_process");
const puppeteer = require("puppeteer-core");
const { readPalettePng } = require("./png.js");

const [site, ogive, ogiveScript, sourceDir] = process.argv.slice(2, 6).map((arg) => path.resolve(arg));
const measure = process.argv.includes("--measure");
const patience = Number(process.env.OGIVE_TEST_PATIENCE || 1);
const kTimeout = 60000 * patience;
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "ogive-web-"));
const failures = [];

function check(ok, what) {
  if (!ok) failures.push(what);
  console.log((ok ? "ok   " : "FAIL ") + what);
}

function findChromium() {
  if (process.env.OGIVE_CHROMIUM) return process.env.OGIVE_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(":")) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error("no chromium on PATH (Debian's package chromium)");
}

// A job folder holding OGIVE.DAT with these bytes.
let folders = 0;
function jobFolder(bytes) {
  const folder = path.join(scratch, "job" + folders++);
  fs.mkdirSync(folder);
  fs.writeFileSync(path.join(folder, "OGIVE.DAT"), bytes);
  return folder;
}

// The native program headless (no display, no terminal): the first wait
// reads Esc, as Esc ends the page's run.
function runNative(folder, args = []) {
  const env = { ...process.env };
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  const started = process.hrtime.bigint();
  // Run in the folder, as the page runs its job: messages then name the
  // job file as the page names it.
  const result = spawnSync(ogive, args, { cwd: folder, env, stdio: ["ignore", "pipe", "pipe"], timeout: kTimeout });
  const ms = Number(process.hrtime.bigint() - started) / 1e6;
  const report = path.join(folder, "OGIVE.OUT");
  return {
    status: result.status,
    stdout: result.stdout.toString("latin1"),
    stderr: result.stderr.toString("latin1"),
    report: fs.existsSync(report) ? fs.readFileSync(report) : null,
    ms,
  };
}

function lines(text) {
  return text.replace(/\r\n/g, "\n").split("\n").filter((line) => line !== "");
}

async function startBrowser() {
  const args = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--user-data-dir=" + fs.mkdtempSync(path.join(scratch, "profile-"))];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  // The flags are all given here (headless among them), none added.
  return puppeteer.launch({ executablePath: findChromium(), headless: false, args });
}

async function openPage(browser) {
  const page = await browser.newPage();
  page.setDefaultTimeout(kTimeout);
  await page.setViewport({ width: 1400, height: 1000 });
  page.on("pageerror", (error) => check(false, "no error in the page: " + error.message));
  // window.print would open the print dialog: the tests print with page.pdf.
  await page.evaluateOnNewDocument(() => {
    window.print = () => { window.printCalls = (window.printCalls || 0) + 1; };
  });
  const started = Date.now();
  await page.goto("file://" + path.resolve(site, "index.html"));
  await waitIdle(page);
  return { page, loadMs: Date.now() - started };
}

// Until the run waits with every event acted on and shown.
async function waitIdle(page) {
  await page.waitForFunction(() => document.body.dataset.running === "1" && Module._web_idle() === 1);
}
async function waitRuns(page, count) {
  await page.waitForFunction((n) => Number(document.body.dataset.runs || 0) >= n, {}, count);
}
async function endRun(page) {
  const runs = await page.evaluate(() => Number(document.body.dataset.runs || 0));
  await page.focus("#screen");
  await page.keyboard.press("Escape");
  await waitRuns(page, runs + 1);
}

// A pixel of the screen as a point of the page, at the pixel's centre.
async function pagePoint(page, x, y) {
  return page.$eval("#screen", (canvas, px, py) => {
    const box = canvas.getBoundingClientRect();
    return [box.left + canvas.clientLeft + (px + 0.5) * canvas.clientWidth / 640,
      box.top + canvas.clientTop + (py + 0.5) * canvas.clientHeight / 480];
  }, x, y);
}
async function click(page, x, y, button) {
  const [px, py] = await pagePoint(page, x, y);
  await page.mouse.move(px, py);
  await page.mouse.down({ button });
  await page.mouse.up({ button });
  await waitIdle(page);
}

async function canvasRgb(page) {
  const rgba = await page.$eval("#screen", (canvas) =>
    Array.from(canvas.getContext("2d").getImageData(0, 0, 640, 480).data));
  const rgb = Buffer.alloc(640 * 480 * 3);
  for (let i = 0; i < 640 * 480; i++) rgb.set(rgba.slice(i * 4, i * 4 + 3), i * 3);
  return rgb;
}

function differentPixels(a, b) {
  let count = 0;
  for (let i = 0; i < a.length; i += 3) {
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) count++;
  }
  return count;
}

// A job into the page through the open button, byte for byte as a user's file.
async function openJob(page, bytes) {
  const file = path.join(scratch, "upload" + folders++, "OGIVE.DAT");
  fs.mkdirSync(path.dirname(file));
  fs.writeFileSync(file, bytes);
  const input = await page.$("#open");
  await input.uploadFile(file);
  await page.waitForFunction(() => document.getElementById("status").textContent.includes("opened"));
}

// The page's run of the opened job, ended by Esc when it shows a picture.
// Both buttons together end a run as Esc does.
async function endRunByBothButtons(page) {
  const runs = await page.evaluate(() => Number(document.body.dataset.runs || 0));
  const [px, py] = await pagePoint(page, 320, 400);
  await page.mouse.move(px, py);
  await page.mouse.down({ button: "left" });
  await page.mouse.down({ button: "right" });
  await page.mouse.up({ button: "right" });
  await page.mouse.up({ button: "left" });
  await waitRuns(page, runs + 1);
}

async function runInPage(page, end = endRun) {
  const runs = await page.evaluate(() => Number(document.body.dataset.runs || 0));
  await page.click("#run");
  await page.waitForFunction((n) => Number(document.body.dataset.runs || 0) > n ||
      (document.body.dataset.running === "1" && Module._web_idle() === 1), {}, runs);
  const finished = await page.evaluate((n) => Number(document.body.dataset.runs || 0) > n, runs);
  if (!finished) await end(page);
  return page.evaluate(async () => {
    const save = document.getElementById("save");
    let bytes = null;
    if (save.getAttribute("href")) bytes = Array.from(new Uint8Array(await (await fetch(save.href)).arrayBuffer()));
    return { bytes, download: save.getAttribute("download"), status: document.getElementById("status").textContent,
      lastRun: window.ogiveLastRun };
  });
}

const example = fs.readFileSync(path.join(sourceDir, "examples", "OGIVE.DAT"));
const corpus = (name) => fs.readFileSync(path.join(sourceDir, "fuzz", "corpus", name));
function job(values, title = "Lathe job for a test ogive") {
  return Buffer.from(title + "\nSTARTOFDATA\n" + values.map((v) => v + "\n").join("") + "ENDOFDATA\n", "latin1");
}

async function pictures(page) {
  const folder = jobFolder(example);
  const script = path.join(folder, "clicks.txt");
  const clicks = [["drawn"], ["readout", 200, 300, 1], ["menu", 200, 300, 2], ["redraw", 20, 40, 1]];
  let text = "";
  for (const [name, x, y, mask] of clicks) {
    if (x !== undefined) text += `move ${x} ${y}\npress ${mask}\nrelease ${mask}\n`;
    text += `snap ${path.join(folder, name + ".png")}\n`;
  }
  fs.writeFileSync(script, text);
  execFileSync(ogiveScript, [script], { cwd: folder, stdio: "ignore", timeout: kTimeout });
  // The page opens on the example's run.
  for (const [name, x, y, mask] of clicks) {
    if (x !== undefined) await click(page, x, y, mask === 1 ? "left" : "right");
    const native = readPalettePng(fs.readFileSync(path.join(folder, name + ".png")));
    const different = differentPixels(native.rgb, await canvasRgb(page));
    check(different === 0, `the screen ${name}: equal to the scripted host's snapshot (${different} pixels differ)`);
  }
  // The middle button beeps as the program's speaker does: the timer's
  // count for 440 Hz, for 100 ms (the program waits that long, by its
  // millisecond clock: the browser's finer one may read a little less).
  await click(page, 200, 300, "middle");
  const tones = await page.evaluate(() => window.ogiveTones);
  const tone = tones[tones.length - 1] || { hz: 0, ms: 0 };
  check(tones.length === 1 && tone.hz === 1193180 / Math.floor(1193180 / 440) && tone.ms > 90 && tone.ms < 100 + 900 * patience,
    `the middle button sounds one square wave at ${tone.hz} Hz for ${Math.round(tone.ms)} ms (${JSON.stringify(tones)})`);
  const scale = await page.$eval("#screen", (canvas) => [canvas.clientWidth / 640, canvas.clientHeight / 480,
    getComputedStyle(canvas).imageRendering, canvas.tabIndex]);
  check(scale[0] === scale[1] && Number.isInteger(scale[0]) && scale[0] >= 1 && scale[2] === "pixelated" && scale[3] === 0,
    `the canvas is scaled by a whole ${scale[0]}, without smoothing, and takes the focus`);
  await endRun(page);
  const report = await page.evaluate(async () =>
    Array.from(new Uint8Array(await (await fetch(document.getElementById("save").href)).arrayBuffer())));
  check(Buffer.from(report).equals(fs.readFileSync(path.join(folder, "OGIVE.OUT"))),
    "after Redraw and Esc the saved OGIVE.OUT equals the scripted run's (two copies of the table)");
  check(await page.evaluate(() => !document.getElementById("run").disabled && document.body.dataset.running === "0"),
    "Esc ended the run and the page offers a new one");
}

const reportJobs = [
  ["the flat tool (the example)", example],
  ["the round nose (ended by both buttons)", job(["ds = 1.0", "toolt = 0", "wt = 0.1", "dxd = 0.05", "ogdiam = 0.75", "oglength = 1.0"])],
  ["a long job (2,000 passes)", job(["ds = 2.0", "toolt = 1", "wt = 0.05", "dxd = 0.001", "ogdiam = 1.5", "oglength = 2.0"])],
  ["a CR LF job file", corpus("crlf.dat")],
  ["a job wider than the stock", corpus("ogive_wider_than_stock.dat")],
  ["a job of no length (no passes)", corpus("no_length.dat")],
  ["a flagged job (ds = 1,5)", job(["ds = 1,5", "toolt = 1", "wt = 0.1", "dxd = 0.1", "ogdiam = 0.75", "oglength = 1.0"])],
  ["a refused job (a value beyond single precision)", corpus("huge_exponents.dat")],
  ["near a hemisphere", corpus("near_hemisphere.dat")],
  ["high bytes in the title", corpus("high_bytes.dat")],
];

// And every job of the fuzzer's seed corpus: the edges of the numbers,
// where the page's arithmetic could part from the native one.
const corpusJobs = fs.readdirSync(path.join(sourceDir, "fuzz", "corpus")).sort()
  .map((name) => ["the corpus' " + name, corpus(name)]);

async function reports(page) {
  for (const [name, bytes] of [...reportJobs, ...corpusJobs]) {
    const native = runNative(jobFolder(bytes));
    await openJob(page, bytes);
    const web = await runInPage(page, name === reportJobs[1][0] ? endRunByBothButtons : endRun);
    const saved = web.bytes ? Buffer.from(web.bytes) : null;
    const same = native.report === null ? saved === null : saved !== null && saved.equals(native.report);
    check(same, `${name}: OGIVE.OUT from the save link equals the native report` +
      (native.report === null ? " (none written)" : ` (${native.report.length} bytes)`));
    if (saved) check(web.download === "OGIVE.OUT", `${name}: the link saves as OGIVE.OUT`);
    const status = web.status.replace(/\r/g, "");
    const missing = [...lines(native.stdout), ...lines(native.stderr)].filter((line) => !status.includes(line));
    check(missing.length === 0, `${name}: the status shows what the program printed` +
      (missing.length ? `; missing: ${JSON.stringify(missing)}` : ""));
    if (native.status !== 0) {
      check(status.includes("INVALID JOB IN DATA FILE: ") && web.bytes === null,
        `${name}: the refusal in the status line, nothing to save`);
    }
    check(web.lastRun.status === native.status, `${name}: the run's status ${web.lastRun.status} is the native ${native.status}`);
  }
}

// A file dropped on the page opens as the open button opens it, byte for byte.
async function droppedJob(page) {
  const bytes = corpus("crlf.dat");
  const native = runNative(jobFolder(bytes));
  await page.evaluate((data) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(data)], "OGIVE.DAT"));
    document.getElementById("status").textContent = "";
    document.body.dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, Array.from(bytes));
  await page.waitForFunction(() => document.getElementById("status").textContent.includes("opened"));
  const web = await runInPage(page);
  check(web.bytes !== null && Buffer.from(web.bytes).equals(native.report),
    "a job file dropped on the page runs byte for byte (CR LF kept): the native report");
}

async function explanation(page) {
  const bytes = reportJobs[6][1];
  const native = runNative(jobFolder(bytes), ["--check"]);
  await openJob(page, bytes);
  // Asked for during a run, the explanation ends the run first.
  const runs = await page.evaluate(() => Number(document.body.dataset.runs || 0));
  await page.click("#run");
  await waitIdle(page);
  await page.click("#check");
  await waitRuns(page, runs + 1);
  await page.waitForFunction(() => !document.getElementById("explanation").hidden);
  const text = await page.$eval("#explanation", (pre) => pre.textContent);
  check(text === lines(native.stdout).join("\n") && text.includes("flag:"),
    "one click, during a run too, shows the same explanation as ogive --check");
}

async function sheet(page, unit) {
  const bytes = reportJobs[2][1];
  const native = runNative(jobFolder(bytes));
  await openJob(page, bytes);
  await page.select("#unit", unit);
  const prints = await page.evaluate(() => window.printCalls || 0);
  await page.click("#sheet");
  check(await page.evaluate((n) => (window.printCalls || 0) === n + 1, prints), `the sheet (${unit || "no template"}) asks the browser to print`);
  const pdf = path.join(scratch, `sheet-${unit || "plain"}.pdf`);
  await page.pdf({ path: pdf, format: "A4", preferCSSPageSize: true });
  const text = execFileSync("pdftotext", ["-layout", pdf, "-"]).toString("latin1");
  const printed = new Set(text.split("\n").map((line) => line.trim().split(/\s+/).slice(0, 4).join(" ")));
  const rows = lines(native.report.toString("latin1")).filter((line) => /^\s*\d+\s/.test(line))
    .map((line) => line.trim().split(/\s+/).join(" "));
  const missing = rows.filter((row) => !printed.has(row));
  check(rows.length === 2000 && missing.length === 0,
    `the printed sheet holds every row of the report (${rows.length} rows, ${missing.length} missing${missing.length ? ": " + missing[0] : ""})`);
  check(/page 1 of \d+/.test(text) && text.includes("caliber = ") && text.includes("Lathe job for a test ogive"),
    "the printed sheet has its header, page numbers and the job's values");
  if (unit) {
    // A tile is 170 mm wide in CSS millimetres (96 CSS pixels to the inch
    // on paper) and its drawing 170 units wide: one unit a millimetre, so
    // the scale bar prints true at 100 %.
    await page.emulateMediaType("print");
    const tile = await page.$eval("#print-view .tile svg", (svg) => [svg.getBoundingClientRect().width, svg.viewBox.baseVal.width]);
    await page.emulateMediaType(null);
    check(Math.abs(tile[0] - 170 / 25.4 * 96) < 0.01 && tile[1] === 170, `a template tile is 170 mm wide, its drawing in mm (${tile})`);
    check(text.includes(unit === "mm" ? "scale bar 100 mm" : "scale bar 4 in"), `the template in ${unit} has its scale bar`);
  }
}

async function refusedSheet(page) {
  await openJob(page, corpus("huge_exponents.dat"));
  const prints = await page.evaluate(() => window.printCalls || 0);
  await page.click("#sheet");
  const status = await page.$eval("#status", (line) => line.textContent);
  check(status.includes("INVALID JOB IN DATA FILE: ") && (await page.evaluate(() => window.printCalls || 0)) === prints,
    "a refused job's sheet: the refusal in the status line, nothing printed");
}

async function measureFigures(browser) {
  const files = fs.readdirSync(site);
  const size = files.reduce((sum, name) => sum + fs.statSync(path.join(site, name)).size, 0);
  console.log(`page: ${files.join(", ")}: ${size} bytes`);
  const loads = [];
  for (let k = 0; k < 5; k++) {
    const { page, loadMs } = await openPage(browser);
    loads.push(loadMs);
    await page.close();
  }
  console.log(`load from disk to the example's picture: ${loads.join(", ")} ms`);
  const bytes = job(["ds = 2.0", "toolt = 1", "wt = 0.05", "dxd = 0.00002", "ogdiam = 1.5", "oglength = 2.0"]);
  const native = [1, 2, 3].map(() => runNative(jobFolder(bytes)).ms);
  const { page } = await openPage(browser);
  await endRun(page);
  await openJob(page, bytes);
  const web = [];
  for (let k = 0; k < 3; k++) {
    await page.click("#run");
    await waitIdle(page);
    web.push(await page.evaluate(() => window.ogiveFirstWaitMs));
    await endRun(page);
  }
  console.log(`100,000 passes, from Run to the preview waiting for a click: page ${web.map((ms) => ms.toFixed(0)).join(", ")} ms; ` +
    `native (whole headless run) ${native.map((ms) => ms.toFixed(0)).join(", ")} ms`);
}

(async () => {
  const browser = await startBrowser();
  try {
    if (measure) {
      await measureFigures(browser);
      return;
    }
    const { page } = await openPage(browser);
    await pictures(page);
    await reports(page);
    await droppedJob(page);
    await explanation(page);
    await sheet(page, "");
    await sheet(page, "mm");
    await sheet(page, "in");
    await refusedSheet(page);
  } finally {
    await browser.close();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
  if (failures.length) {
    console.log(`${failures.length} failed`);
    process.exit(1);
  }
})().catch((error) => {
  console.log("FAIL " + (error.stack || error));
  process.exit(1);
});
