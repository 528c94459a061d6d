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
// How it is measured, the same on both sides:
// - The same run: headless (nothing drawn: a phone rasterises on its GPU, this machine's
//   browser in software), the bot, seed 1, the fixed 1/60 s frame, FRAMES frames. Level 1's
//   fight is the very same frames in both; level 2's differs by a few frames (the C
//   libraries' sin and cos differ in the last bit). A fight is the frames from the one after
//   its level_started event to its level_won, read from each side's own event log.
// - The game times each frame's step itself (--frame-costs, ?frame-costs in the page: the
//   input and the scene's frame, on the steady clock), so loading, saving, process start and
//   the page's own work around the frames stay out. It is wall-clock time on both sides: a
//   page has no CPU-time clock, so the native side uses the same clock and machine load hits
//   both alike. The page is served cross-origin isolated, which gives its clock 5 us steps
//   (100 us otherwise).
// - Warm-up. The browser compiles the game quickly first and optimises each function once it
//   has run enough; that takes about level 1's fight, on every page of the browser (the
//   optimised code it keeps covers little). So the pages run in two browsers: one as a player's
//   (its own tiering: level 1 partly on the quick code), one told to optimise the whole game
//   before it starts (V8's --no-liftoff --no-wasm-lazy-compilation: the code a page runs once
//   warm, from the first frame). The goal is read from the warm one; level 2 of the
//   player's browser shows the same state reached by playing. Each side and browser also has
//   one untimed run first (the file cache, the browser's caches).
// - RUNS timed runs of each, interleaved (native, player's page, warm page, native, ...).
//   Each frame's fastest time over the runs counts: another process on the machine only ever
//   adds time to a frame, and rarely to the same frame in every run, so the fastest is the
//   frame's own cost (each frame's median is printed beside it). A fight's cost is the sum
//   over its frames, divided by their count.
// - The native build runs the navigation's rebuilds on worker threads; the shipped browser
//   build (single-threaded) runs them inside the frame, where they count.
const FRAMES = 2700;
const RUNS = 7;
if (wanted('frame-cost')) {
  execFileSync('cmake', ['--preset', 'release'], { cwd: root, stdio: 'ignore' });
  execFileSync('cmake', ['--build', '--preset', 'release', '--target', 'cagebreak'], { cwd: root, stdio: 'ignore' });
  const native = path.join(root, 'build/release/bin/cagebreak');
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'cagebreak-figures-'));
  const parseCosts = (text) => new Map(text.trim().split('\n').map((l) => l.split(' ').map(Number)));
  const parseEvents = (text) => text.trim().split('\n').filter(Boolean).map((l) => JSON.parse(l));
  function nativeRun() {
    const run = fs.mkdtempSync(path.join(scratch, 'run-'));
    const save = path.join(run, 'save');
    const events = path.join(run, 'events.jsonl'), costs = path.join(run, 'costs.txt');
    execFileSync(native, ['--headless', '--autoplay', '--seed', '1', '--frames', String(FRAMES), '--save-dir', save,
                          '--events', events, '--frame-costs', costs],
                 { env: { ...process.env, ALSOFT_DRIVERS: 'null', SDL_AUDIODRIVER: 'dummy' } });
    return { costs: parseCosts(fs.readFileSync(costs, 'utf8')), events: parseEvents(fs.readFileSync(events, 'utf8')) };
  }
  const isolatedServer = await h.startServer({ isolated: true });
  const browsers = {
    player: await h.launchBrowser(h.newProfile()),
    warm: await h.launchBrowser(h.newProfile(), ['--js-flags=--no-liftoff --no-wasm-lazy-compilation']),
  };
  async function browserRun(browser) {
    const { page, seen } = await h.openGame(browser, h.siteUrl(isolatedServer, `?headless&autoplay&fresh&seed=1&frames=${FRAMES}&events&frame-costs`));
    await h.waitFor(seen, 'the headless run to end', (s) => s.console.some((l) => l.startsWith('cagebreak: exit ')), 600);
    if (seen.errors.length) throw new Error(`the page reported errors: ${seen.errors.join('; ')}`);
    const costs = await page.evaluate(() => new TextDecoder().decode(Module.FS.readFile('/frame-costs.txt')));
    await page.close();
    return { costs: parseCosts(costs), events: seen.events };
  }
  // The first two levels' fights: [{level, from, to}].
  function fights(events) {
    const found = [];
    for (const started of events.filter((e) => e.event === 'level_started' && e.level <= 2)) {
      const won = events.find((e) => e.event === 'level_won' && e.frame > started.frame);
      if (won) found.push({ level: started.level, from: started.frame + 1, to: won.frame });
    }
    if (found.length < 2) throw new Error(`the bot did not win levels 1 and 2: ${JSON.stringify(events)}`);
    return found.slice(0, 2);
  }
  const median = (values) => {
    const v = [...values].sort((a, b) => a - b);
    return v.length % 2 ? v[v.length >> 1] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
  };
  const fastest = (values) => Math.min(...values);
  const windowMs = (costs, f) => {
    let sum = 0;
    for (let frame = f.from; frame <= f.to; ++frame) sum += costs.get(frame);
    return (1000 * sum) / (f.to - f.from + 1);
  };
  // Each frame's `pick` (fastest, median) over the runs, summed over the fight: a frame's share in ms.
  const pickedWindowMs = (runs, f, pick) => {
    let sum = 0;
    for (let frame = f.from; frame <= f.to; ++frame) sum += pick(runs.map((r) => r.costs.get(frame)));
    return (1000 * sum) / (f.to - f.from + 1);
  };
  const load = [os.loadavg()[0]];
  nativeRun();
  const freshPage = await browserRun(browsers.player);
  await browserRun(browsers.warm);
  const runs = { native: [], player: [], warm: [] };
  for (let i = 0; i < RUNS; ++i) {
    runs.native.push(nativeRun());
    for (const mode of ['player', 'warm']) runs[mode].push(await browserRun(browsers[mode]));
    load.push(os.loadavg()[0]);
  }
  for (const browser of Object.values(browsers)) await browser.close();
  isolatedServer.close();
  const nativeFights = fights(runs.native[0].events);
  const browserFights = fights(runs.player[0].events);
  const sameFights = (list, expected) => list.every((r) => JSON.stringify(fights(r.events)) === JSON.stringify(expected));
  if (!sameFights(runs.native, nativeFights) || !sameFights([...runs.player, ...runs.warm, freshPage], browserFights))
    throw new Error('two runs of one build played differently; the figures would compare different frames');
  print(`frame cost: ${RUNS} timed runs each, interleaved, after one untimed each; the machine's load average ` +
        `(1 min) during them ${Math.min(...load).toFixed(1)}-${Math.max(...load).toFixed(1)} on ${os.cpus().length} cores`);
  for (let k = 0; k < 2; ++k) {
    const n = nativeFights[k], b = browserFights[k];
    const nativeMs = pickedWindowMs(runs.native, n, fastest), nativeMedianMs = pickedWindowMs(runs.native, n, median);
    print(`level ${n.level}'s fight (frames ${b.from}-${b.to} in the browser, ${n.from}-${n.to} native): native release ` +
          `${nativeMs.toFixed(3)} ms a frame (each frame's median: ${nativeMedianMs.toFixed(3)})`);
    for (const [mode, name] of [['warm', 'warm page'], ['player', "player's page"]]) {
      const ms = pickedWindowMs(runs[mode], b, fastest), medianMs = pickedWindowMs(runs[mode], b, median);
      const perRun = runs[mode].map((r, i) => windowMs(r.costs, b) / windowMs(runs.native[i].costs, n));
      print(`  ${name}: ${ms.toFixed(3)} ms, ${(ms / nativeMs).toFixed(2)}x${mode === 'warm' ? ' (goal: at most 2x)' : ''}; ` +
            `each frame's median ${medianMs.toFixed(3)} ms, ${(medianMs / nativeMedianMs).toFixed(2)}x; ` +
            `each run's own means ${Math.min(...perRun).toFixed(2)}x-${Math.max(...perRun).toFixed(2)}x`);
    }
  }
  print(`a fresh page's level 1 (the first page of a new browser, its own tiering): ` +
        `${windowMs(freshPage.costs, browserFights[0]).toFixed(3)} ms a frame`);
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
    const heapMb = await page.evaluate(() => Module.HEAP8.length / 1048576);
    await browser.close();
    site.close();
    // The page's own drawing work: the GL calls handed to the browser (its GPU process
    // rasterises them apart, in software here).
    print(`${build.name}: drawn run (${costs.frames} frames): engine step ${(1000 * costs.stepSeconds / costs.frames).toFixed(3)} ms ` +
          `a frame, the renderer's GL calls ${(1000 * (costs.wholeSeconds - costs.stepSeconds) / costs.frames).toFixed(3)} ms a frame; ` +
          `memory ${heapMb.toFixed(0)} MB at level 2`);
    const typical = [...frameMs].sort((a, b) => a - b)[Math.floor(frameMs.length / 2)];
    for (const started of h.eventsNamed(seen, 'level_started')) {
      const near = frameMs.slice(Math.max(0, started.frame - 4), started.frame + 4);
      print(`${build.name}: level ${started.level}'s load stall (drawn, SwiftShader): longest frame ` +
            `${Math.max(...near).toFixed(0)} ms near frame ${started.frame} (a typical drawn frame: ${typical.toFixed(1)} ms)`);
    }
  }
}
server.close();
