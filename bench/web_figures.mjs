// Figures of the browser build, against the native release build on the same machine:
//   tools/web_test --figures [SECTION...]   (builds first; sections: download first-frame frame-cost stall;
//                                          none: all)
// the download (raw and gzip), navigation to the first drawn frame from loopback in headless
// Chromium, the engine's own per-frame cost of level 1's fight (headless, against the native
// release build), and the level-load stalls.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import * as h from '../tests/web/harness.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const print = (line) => console.log(line);
const sections = process.argv.slice(2);
const wanted = (section) => sections.length === 0 || sections.includes(section);
print(`machine: ${os.cpus().length} cores (nproc ${execFileSync('nproc').toString().trim()}), ${os.cpus()[0].model}`);

// --- download ---
if (wanted('download')) {
  let rawTotal = 0, gzipTotal = 0;
  for (const name of ['index.html', 'cagebreak.js', 'cagebreak.wasm', 'cagebreak.data', 'icon.svg']) {
    const bytes = fs.readFileSync(path.join(h.siteFolder, name));
    const gzip = zlib.gzipSync(bytes, { level: 9 }).length;
    rawTotal += bytes.length;
    gzipTotal += gzip;
    print(`download ${name}: ${(bytes.length / 1e6).toFixed(3)} MB raw, ${(gzip / 1e6).toFixed(3)} MB gzip`);
}
print(`download total: ${(rawTotal / 1e6).toFixed(2)} MB raw, ${(gzipTotal / 1e6).toFixed(2)} MB gzip (goal: at most 5 MB gzip)`);
}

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
if (wanted('first-frame')) {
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
}

// --- the engine's own per-frame cost of the fights: browser against native ---
// Both run the same game headless (nothing drawn: a phone rasterises on its GPU, this
// machine's browser in software), with the bot, seed 1 and the fixed 1/60 s frame, so level
// 1's fight is the very same frames in both (level 2's differs by a few frames: the C
// libraries' sin and cos differ in the last bit). The page counts its frames' time itself
// and is sampled after every batch of frames; a native run is timed whole, and a window's
// cost is the run to its end less the run to its start (loading and saving cancel out). The
// fastest of REPEATS runs counts. Level 1 is what a freshly opened page plays: the browser
// compiles the game quickly first and optimises the hot code while it runs, so its first
// seconds are slower; level 2 shows the optimised code.
const REPEATS = 5;
if (wanted('frame-cost')) {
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
// The frames from each of the first two levels' start (after its loading frame) to its win.
function fights(lines) {
  const found = [];
  for (const started of lines.filter((e) => e.event === 'level_started' && e.level <= 2)) {
    const won = lines.find((e) => e.event === 'level_won' && e.frame > started.frame);
    if (won) found.push({ level: started.level, from: started.frame + 1, to: won.frame });
  }
  if (found.length < 2) throw new Error(`the bot did not win levels 1 and 2: ${JSON.stringify(lines)}`);
  return found.slice(0, 2);
}
const sampleCosts = () => {
  const original = window.requestAnimationFrame.bind(window);
  window.cagebreakCostSamples = [];
  window.requestAnimationFrame = (callback) => original((t) => {
    callback(t);
    if (window.Module && Module.cagebreakFrameCosts) window.cagebreakCostSamples.push(JSON.parse(Module.cagebreakFrameCosts()));
  });
};
async function browserFightsMs() {
  const browser = await h.launchBrowser(h.newProfile());
  const { page, seen } = await h.openGame(browser, h.siteUrl(server, '?headless&autoplay&events&fresh&seed=1&frames=4000'),
                                          sampleCosts);
  await h.waitFor(seen, 'the headless run to end', (s) => s.console.some((l) => l.startsWith('cagebreak: exit ')), 600);
  const samples = await page.evaluate(() => window.cagebreakCostSamples);
  await browser.close();
  if (seen.errors.length) throw new Error(`the page reported errors: ${seen.errors.join('; ')}`);
  return fights(seen.events).map((f) => {
    const a = samples.find((s) => s.frames >= f.from);
    const b = samples.filter((s) => s.frames <= f.to).pop();
    return { ...f, ms: (1000 * (b.stepSeconds - a.stepSeconds)) / (b.frames - a.frames) };
  });
}
const browserBest = [];
for (let i = 0; i < REPEATS; ++i)
  (await browserFightsMs()).forEach((f, k) => { if (!browserBest[k] || f.ms < browserBest[k].ms) browserBest[k] = f; });
const nativeFights = fights(nativeRun(4000).lines);
for (const [k, f] of nativeFights.entries()) {
  let begin = Infinity, end = Infinity;
  for (let i = 0; i < REPEATS; ++i) {
    begin = Math.min(begin, nativeRun(f.from).seconds);
    end = Math.min(end, nativeRun(f.to).seconds);
  }
  const nativeMs = (1000 * (end - begin)) / (f.to - f.from);
  const b = browserBest[k];
  print(`level ${f.level}'s fight (headless, 1/60 s, seed 1; frames ${b.from}-${b.to} in the browser, ${f.from}-${f.to} native${k === 0 ? ', a fresh page' : ''}): ` +
        `browser ${b.ms.toFixed(3)} ms a frame, native release ${nativeMs.toFixed(3)} ms: ${(b.ms / nativeMs).toFixed(2)}x (goal: at most 2x)`);
}
fs.rmSync(scratch, { recursive: true, force: true });
}

// --- the level-load stall, in each thread model ---
// A level's start builds its navigation tiles: inline in the single-threaded build, on four
// workers in the threaded one (tools/web --threads, when built). The longest frame near each
// level_started event of a drawn run is that level's stall.
if (wanted('stall')) {
  const builds = [{ name: 'single-threaded', folder: h.siteFolder, isolated: false }];
  if (fs.existsSync(path.join(h.threadedSiteFolder, 'index.html')))
    builds.push({ name: 'threaded', folder: h.threadedSiteFolder, isolated: true });
  for (const build of builds) {
    const site = await h.startServer(build);
    const browser = await h.launchBrowser(h.newProfile());
    const { page, seen } = await h.openGame(browser, h.siteUrl(site, '?autoplay&events&fresh&seed=1'), firstFrameHook);
    await h.waitFor(seen, 'level 2 to start', (s) => h.eventsNamed(s, 'level_started').length > 1, 600);
    await new Promise((r) => setTimeout(r, 1000));
    const frameMs = await page.evaluate(() => window.cagebreakFrameMs);
    const costs = JSON.parse(await page.evaluate(() => Module.cagebreakFrameCosts()));
    await browser.close();
    site.close();
    // The page's own drawing work: the GL calls handed to the browser (its GPU process
    // rasterises them apart, in software here).
    print(`${build.name}: drawn run (${costs.frames} frames): engine step ${(1000 * costs.stepSeconds / costs.frames).toFixed(3)} ms ` +
          `a frame, the renderer's GL calls ${(1000 * (costs.wholeSeconds - costs.stepSeconds) / costs.frames).toFixed(3)} ms a frame`);
    const typical = [...frameMs].sort((a, b) => a - b)[Math.floor(frameMs.length / 2)];
    for (const started of h.eventsNamed(seen, 'level_started')) {
      const near = frameMs.slice(Math.max(0, started.frame - 4), started.frame + 4);
      print(`${build.name}: level ${started.level}'s load stall (drawn, SwiftShader): longest frame ` +
            `${Math.max(...near).toFixed(0)} ms near frame ${started.frame} (a typical drawn frame: ${typical.toFixed(1)} ms)`);
    }
  }
}
server.close();
