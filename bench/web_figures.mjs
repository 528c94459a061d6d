// Figures of the browser build, against the native release build on the same machine:
//   node bench/web_figures.mjs   (after tools/web, and tests/web's npm install; tools/web_figures runs all)
// the download (raw and gzip), navigation to the first drawn frame from loopback in headless
// Chromium, the engine's per-frame cost over the bot's level 1, and the longest frame (the
// level-load stall of this single-threaded build).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import * as h from '../tests/web/harness.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const print = (line) => console.log(line);
print(`machine: ${os.cpus().length} cores (nproc ${execFileSync('nproc').toString().trim()}), ${os.cpus()[0].model}`);

// --- download ---
let rawTotal = 0, gzipTotal = 0;
for (const name of ['index.html', 'cagebreak.js', 'cagebreak.wasm', 'cagebreak.data', 'icon.svg']) {
  const bytes = fs.readFileSync(path.join(h.siteFolder, name));
  const gzip = zlib.gzipSync(bytes, { level: 9 }).length;
  rawTotal += bytes.length;
  gzipTotal += gzip;
  print(`download ${name}: ${(bytes.length / 1e6).toFixed(3)} MB raw, ${(gzip / 1e6).toFixed(3)} MB gzip`);
}
print(`download total: ${(rawTotal / 1e6).toFixed(2)} MB raw, ${(gzipTotal / 1e6).toFixed(2)} MB gzip (goal: at most 5 MB gzip)`);

const server = await h.startServer();

// The end of the first animation frame that runs the game, in ms from navigation start.
const firstFrameHook = () => {
  const original = window.requestAnimationFrame.bind(window);
  window.cagebreakFrameMs = [];
  window.requestAnimationFrame = (callback) => original((t) => {
    const begin = performance.now();
    callback(t);
    if (!(window.Module && Module.calledRun)) return;
    if (window.cagebreakFirstFrame === undefined) window.cagebreakFirstFrame = performance.now();
    window.cagebreakFrameMs.push(performance.now() - begin);
  });
};

// --- navigation to the first drawn frame ---
const firstFrames = [];
for (let i = 0; i < 5; ++i) {
  const browser = await h.launchBrowser(h.newProfile());
  const page = await browser.newPage();
  await page.setViewport({ width: 540, height: 960, isMobile: true, hasTouch: true });
  await page.evaluateOnNewDocument(firstFrameHook);
  await page.goto(h.siteUrl(server, '?fresh'));
  await page.waitForFunction(() => window.cagebreakFirstFrame !== undefined, { timeout: 60000 });
  firstFrames.push(await page.evaluate(() => window.cagebreakFirstFrame));
  await browser.close();
}
firstFrames.sort((a, b) => a - b);
print(`navigation to first drawn frame: median ${firstFrames[2].toFixed(0)} ms (of 5: ${firstFrames.map((t) => t.toFixed(0)).join(', ')}; goal: at most 2000 ms)`);

// --- per-frame cost over level 1, browser ---
const browser = await h.launchBrowser(h.newProfile());
const { page, seen } = await h.openGame(browser, h.siteUrl(server, '?autoplay&events&fresh&seed=1'), firstFrameHook);
const costs = async () => JSON.parse(await page.evaluate(() => Module.cagebreakFrameCosts()));
await h.waitFor(seen, 'level 1 to start', (s) => h.eventsNamed(s, 'level_started').length > 0, 60);
const atStart = await costs();
await h.waitFor(seen, 'level 1 won', (s) => h.eventsNamed(s, 'level_won').length > 0, 600);
const atWin = await costs();
await h.waitFor(seen, 'level 2 to start', (s) => h.eventsNamed(s, 'level_started').length > 1, 60);
await new Promise((r) => setTimeout(r, 2000));
const afterNext = await costs();
const frameMs = await page.evaluate(() => window.cagebreakFrameMs);
await browser.close();
server.close();
const frames = atWin.frames - atStart.frames;
const stepMs = (1000 * (atWin.stepSeconds - atStart.stepSeconds)) / frames;
const wholeMs = (1000 * (atWin.wholeSeconds - atStart.wholeSeconds)) / frames;
// The browser's frame time follows the wall clock (up to 0.1 s), the native run's is 1/60 s, so
// a browser frame may hold several physics steps: the costs are also given per game second.
const gameSeconds = h.eventsNamed(seen, 'level_won')[0].t - h.eventsNamed(seen, 'level_started')[0].t;
const stepPerGameSecond = (1000 * (atWin.stepSeconds - atStart.stepSeconds)) / gameSeconds;
print(`browser level 1 (${frames} frames, ${gameSeconds.toFixed(1)} s of game): step ${stepMs.toFixed(3)} ms a frame ` +
      `(input + scene), ${wholeMs.toFixed(3)} ms with drawing (WebGL2 on SwiftShader); ` +
      `step ${stepPerGameSecond.toFixed(1)} ms per game second`);
// A level's start builds its navigation tiles inline (single-threaded): the longest frame
// near each level_started event is that level's load stall.
const typical = [...frameMs].sort((a, b) => a - b)[Math.floor(frameMs.length / 2)];
for (const started of h.eventsNamed(seen, 'level_started')) {
  const near = frameMs.slice(Math.max(0, started.frame - 4), started.frame + 4);
  print(`browser level ${started.level} load stall: longest frame ${Math.max(...near).toFixed(0)} ms near frame ${started.frame} ` +
        `(a typical frame: ${typical.toFixed(1)} ms; the longest of the run: ${(1000 * afterNext.longestWholeSeconds).toFixed(0)} ms at frame ${afterNext.longestFrame})`);
}

// --- per-frame cost over level 1, native release, headless (no drawing) ---
execFileSync('cmake', ['--preset', 'release'], { cwd: root, stdio: 'ignore' });
execFileSync('cmake', ['--build', '--preset', 'release', '--target', 'cagebreak'], { cwd: root, stdio: 'ignore' });
const native = path.join(root, 'build/release/bin/cagebreak');
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'cagebreak-figures-'));
function nativeRun(frameCount) {
  const events = path.join(scratch, `events-${frameCount}.jsonl`);
  const save = fs.mkdtempSync(path.join(scratch, 'save-'));
  const start = process.hrtime.bigint();
  execFileSync(native, ['--headless', '--autoplay', '--seed', '1', '--frames', String(frameCount), '--save-dir', save,
                        '--events', events],
               { env: { ...process.env, ALSOFT_DRIVERS: 'null', SDL_AUDIODRIVER: 'dummy' } });
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  const lines = fs.readFileSync(events, 'utf8').trim().split('\n').filter(Boolean).map((l) => JSON.parse(l));
  return { seconds, lines };
}
const probe = nativeRun(3000);
const nativeStart = probe.lines.find((e) => e.event === 'level_started').frame;
const nativeWin = probe.lines.find((e) => e.event === 'level_won')?.frame;
if (!nativeWin) throw new Error('the native bot did not win level 1 within 3000 frames');
const shortRun = nativeRun(nativeStart);
const longRun = nativeRun(nativeWin);
const nativeMs = (1000 * (longRun.seconds - shortRun.seconds)) / (nativeWin - nativeStart);
const nativeGameSeconds = probe.lines.find((e) => e.event === 'level_won').t -
                          probe.lines.find((e) => e.event === 'level_started').t;
const nativePerGameSecond = (1000 * (longRun.seconds - shortRun.seconds)) / nativeGameSeconds;
print(`native release level 1 (${nativeWin - nativeStart} frames, headless): ${nativeMs.toFixed(3)} ms a frame ` +
      `(the same step: input + scene); ${nativePerGameSecond.toFixed(1)} ms per game second`);
print(`browser / native step per game second: ${(stepPerGameSecond / nativePerGameSecond).toFixed(2)}x (goal: at most 2x)`);
fs.rmSync(scratch, { recursive: true, force: true });
