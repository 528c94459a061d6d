// What the browser tests share: a static server for build/web on 127.0.0.1, Debian's
// Chromium with WebGL2 on SwiftShader (no GPU here) and touch, and a page whose console
// lines, game events and errors are collected as they come.
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const siteFolder = path.resolve(here, '../../build/web');

const mimeTypes = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                    '.data': 'application/octet-stream', '.svg': 'image/svg+xml' };

export const threadedSiteFolder = path.resolve(here, '../../build/web-threads');

// `isolated`: with the cross-origin isolation headers a threaded build needs.
export function startServer({ folder = siteFolder, isolated = false } = {}) {
  if (!fs.existsSync(path.join(folder, 'index.html')))
    throw new Error(`${folder}/index.html is missing: run tools/web first`);
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(folder, name === '/' ? 'index.html' : name);
    if (!file.startsWith(folder) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    // no-cache with a validator: a rebuilt game is never mixed with an old one, and a page
    // loaded again in the same browser reuses what the browser kept (its compiled code too).
    const stat = fs.statSync(file);
    const tag = `"${stat.size}-${stat.mtimeMs}"`;
    const headers = { 'Content-Type': mimeTypes[path.extname(file)] ?? 'application/octet-stream',
                      'Cache-Control': 'no-cache', ETag: tag };
    if (isolated) {
      headers['Cross-Origin-Opener-Policy'] = 'same-origin';
      headers['Cross-Origin-Embedder-Policy'] = 'require-corp';
    }
    if (req.headers['if-none-match'] === tag) {
      res.writeHead(304, headers).end();
      return;
    }
    res.writeHead(200, headers);
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

export function siteUrl(server, query = '') {
  return `http://127.0.0.1:${server.address().port}/${query}`;
}

// A profile folder kept across browser launches, so saved progress can be checked after a
// closed browser.
export function newProfile() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'cagebreak-profile-'));
}

export function launchBrowser(profile, extraArgs = []) {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--autoplay-policy=no-user-gesture-required', '--disable-background-timer-throttling', ...extraArgs],
  });
}

// Opens `url` at a phone's 540 x 960 with touch. Returns the page and what it has said so far.
// `beforeLoad`, when given, runs in the page before any of its scripts.
export async function openGame(browser, url, beforeLoad) {
  const page = await browser.newPage();
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  const seen = { errors: [], events: [], console: [] };
  page.on('pageerror', (e) => seen.errors.push(String(e)));
  page.on('console', (m) => {
    const text = m.text();
    seen.console.push(text);
    if (text.startsWith('cagebreak-event ')) seen.events.push(JSON.parse(text.slice('cagebreak-event '.length)));
    if (m.type() === 'error') seen.errors.push(text);
  });
  await page.goto(url, { waitUntil: 'load' });
  return { page, seen };
}

// Resolves once `predicate(seen)` holds; fails after `seconds`, naming what it waited for.
export async function waitFor(seen, what, predicate, seconds) {
  const deadline = Date.now() + seconds * 1000;
  while (!predicate(seen)) {
    if (Date.now() > deadline)
      throw new Error(`waited ${seconds} s for ${what}; events so far: ` +
                      JSON.stringify(seen.events.slice(-8)) + '; errors: ' + JSON.stringify(seen.errors));
    await new Promise((r) => setTimeout(r, 100));
  }
}

export function eventsNamed(seen, name) {
  return seen.events.filter((e) => e.event === name);
}
