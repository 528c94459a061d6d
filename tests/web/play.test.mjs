// The browser build end to end, in Debian's headless Chromium at a phone's 540 x 960 with
// touch: the page loads clean, a finger plays, the bot wins level 1, and progress survives a
// hidden and closed page. tools/web_test builds the game and runs this with node's runner.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import * as h from './harness.mjs';

// Where the start screen's Play button is at 540 x 960 (assets/templates/ui/screens.json).
const PLAY = { x: 270, y: 680 };
// Game seconds are wall-clock seconds here, capped at 0.1 s a frame: a slow machine plays
// slower, never differently enough to matter, so the waits are generous.
const LEVEL_WIN_SECONDS = 420;

let server;
before(async () => { server = await h.startServer(); });
after(() => server.close());

function playerPosition(dumpText) {
  const find = (objects) => {
    for (const o of objects) {
      if (o.components.some((c) => c.type === 'PlayerController')) return o.worldPosition;
      const inChild = find(o.children ?? []);
      if (inChild) return inChild;
    }
    return null;
  };
  return find(JSON.parse(dumpText).objects);
}

async function playerNow(page) {
  return playerPosition(await page.evaluate(() => Module.cagebreakDumpScene()));
}

function distance(a, b) {
  return Math.hypot(a[0] - b[0], a[2] - b[2]);
}

async function touch(client, type, points) {
  await client.send('Input.dispatchTouchEvent', { type, touchPoints: points });
}

// The time stamp of a file in the browser's IndexedDB (where the save folder is mounted),
// read past the game's in-memory copy: the store by default, or the settings.
function storedTimestamp(page, file = '/save/prefs.sqlite') {
  return page.evaluate((file) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/save');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get(file);
      get.onsuccess = () => resolve(get.result ? get.result.timestamp.getTime() : null);
      get.onerror = () => reject(get.error);
    };
  }), file);
}

async function gameReady(page) {
  await page.waitForFunction(() => typeof Module !== 'undefined' && typeof Module.cagebreakDumpScene === 'function',
                             { timeout: 60000 });
}

// Counts the colours of a screenshot inside the page, so no image library is needed here.
async function distinctColours(page) {
  const png = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const colours = new Set();
    for (let i = 0; i < pixels.length; i += 4 * 7) colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
    return colours.size;
  }, png);
}

test('a finger plays: a tap on Play starts level 1 once, a drag moves the player, a second finger steals nothing',
     { timeout: 180000 }, async () => {
  const browser = await h.launchBrowser(h.newProfile());
  try {
    const { page, seen } = await h.openGame(browser, h.siteUrl(server, '?events&fresh&seed=1'));
    await gameReady(page);
    const client = await page.createCDPSession();

    // Frames must be running before the tap, or the button is not yet laid out.
    await new Promise((r) => setTimeout(r, 1500));
    await touch(client, 'touchStart', [{ x: PLAY.x, y: PLAY.y, id: 1 }]);
    await touch(client, 'touchEnd', []);
    await h.waitFor(seen, 'level 1 to start', (s) => h.eventsNamed(s, 'level_started').length > 0, 30);
    // The browser's emulated mouse events for that touch must not count as a second tap.
    await new Promise((r) => setTimeout(r, 1000));
    const started = h.eventsNamed(seen, 'level_started');
    assert.equal(started.length, 1, JSON.stringify(started));
    assert.equal(started[0].level, 1);
    assert.equal(started[0].how, 'first');
    assert.ok(await page.evaluate(() => document.fullscreenElement !== null), 'the first tap did not go fullscreen');

    const before = await playerNow(page);
    // A drag upwards from the middle of the screen steers like the floating joystick.
    await touch(client, 'touchStart', [{ x: 270, y: 600, id: 1 }]);
    for (let y = 590; y >= 480; y -= 10) {
      await touch(client, 'touchMove', [{ x: 270, y, id: 1 }]);
      await new Promise((r) => setTimeout(r, 30));
    }
    await new Promise((r) => setTimeout(r, 1000));
    const steered = await playerNow(page);
    assert.ok(distance(before, steered) > 0.5, `the player did not move: ${before} -> ${steered}`);

    // A second finger lands and lifts while the first still holds (a touch list without it
    // lifts it): the first keeps steering, now to the right.
    await touch(client, 'touchStart', [{ x: 270, y: 480, id: 1 }, { x: 100, y: 850, id: 2 }]);
    await new Promise((r) => setTimeout(r, 300));
    await touch(client, 'touchMove', [{ x: 270, y: 480, id: 1 }]);
    for (let x = 280; x <= 380; x += 10) {
      await touch(client, 'touchMove', [{ x, y: 560, id: 1 }]);
      await new Promise((r) => setTimeout(r, 30));
    }
    const afterSecond = await playerNow(page);
    await new Promise((r) => setTimeout(r, 800));
    const stillSteering = await playerNow(page);
    assert.ok(distance(afterSecond, stillSteering) > 0.3,
              `a second finger stopped the first: ${afterSecond} -> ${stillSteering}`);
    await touch(client, 'touchEnd', []);

    assert.ok(await distinctColours(page) > 20, 'the screenshot is blank');
    // The first touch after the page went fullscreen arrives while the browser still resizes
    // it, so the browser may refuse that one touch's preventDefault (and says so); every later
    // touch is the page's own.
    const resizing = seen.errors.filter((e) => e.startsWith('Ignored attempt to cancel a touchstart event'));
    assert.ok(resizing.length <= 1, JSON.stringify(resizing));
    assert.deepEqual(seen.errors.filter((e) => !resizing.includes(e)), []);
  } finally {
    await browser.close();
  }
});

test('the bot wins level 1, and a hidden, then closed page comes back at the saved level',
     { timeout: 600000 }, async () => {
  const profile = h.newProfile();
  let browser = await h.launchBrowser(profile);
  try {
    const { page, seen } = await h.openGame(browser, h.siteUrl(server, '?autoplay&events&fresh&seed=1'));
    await h.waitFor(seen, 'the bot to win level 1', (s) => h.eventsNamed(s, 'level_won').length > 0, LEVEL_WIN_SECONDS);
    await h.waitFor(seen, 'level 2 to start',
                    (s) => h.eventsNamed(s, 'level_started').some((e) => e.level === 2), 60);
    assert.ok(await distinctColours(page) > 20, 'the screenshot is blank');

    // The phone sends the page to the background; then the browser goes away altogether,
    // with no other event in between.
    await page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      Object.defineProperty(document, 'hidden', { value: true, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    const written = await page.evaluate(() => Module.FS.stat('/save/prefs.sqlite').mtime.getTime());
    await new Promise((r) => setTimeout(r, 1500));
    assert.equal(await storedTimestamp(page), written, 'hiding the page did not write the store to IndexedDB');
    // The settings live in its folder (written as the page took its size).
    const settingsWritten = await page.evaluate(() => Module.FS.stat('/save/settings/settings.json').mtime.getTime());
    assert.equal(await storedTimestamp(page, '/save/settings/settings.json'), settingsWritten,
                 'the settings did not reach IndexedDB');
    assert.deepEqual(seen.errors, []);
    await browser.close();

    browser = await h.launchBrowser(profile);
    const again = await h.openGame(browser, h.siteUrl(server, '?autoplay&events&seed=1'));
    await gameReady(again.page);
    assert.equal(await storedTimestamp(again.page), written, 'the store did not outlive the closed browser');
    await h.waitFor(again.seen, 'a level to start', (s) => h.eventsNamed(s, 'level_started').length > 0, 60);
    assert.equal(h.eventsNamed(again.seen, 'level_started')[0].level, 2, JSON.stringify(again.seen.events.slice(0, 4)));
    assert.deepEqual(again.seen.errors, []);
    await again.page.close();

    // ?fresh starts over: the stored save is gone.
    const fresh = await h.openGame(browser, h.siteUrl(server, '?autoplay&events&fresh&seed=1'));
    await h.waitFor(fresh.seen, 'a level to start', (s) => h.eventsNamed(s, 'level_started').length > 0, 60);
    assert.equal(h.eventsNamed(fresh.seen, 'level_started')[0].level, 1);
    assert.deepEqual(fresh.seen.errors, []);
  } finally {
    await browser.close();
  }
});

test('a page that cannot play says why instead of staying blank', { timeout: 120000 }, async () => {
  const noWebGl2 = () => {
    const original = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : original.call(this, kind, ...rest);
    };
  };
  const cases = [
    { what: 'no WebGL2', query: '', beforeLoad: noWebGl2, message: /needs WebGL2/ },
    { what: 'a bad parameter', query: '?seed=abc', message: /could not start: --seed takes a whole number/ },
  ];
  const browser = await h.launchBrowser(h.newProfile());
  try {
    for (const c of cases) {
      const { page } = await h.openGame(browser, h.siteUrl(server, c.query), c.beforeLoad);
      await page.waitForFunction((source) => new RegExp(source).test(document.getElementById('message').textContent),
                                 { timeout: 30000 }, c.message.source).catch(() => {});
      const shown = await page.evaluate(() => getComputedStyle(document.getElementById('overlay')).display !== 'none' &&
                                              document.getElementById('message').textContent);
      assert.match(String(shown), c.message, c.what);
      await page.close();
    }
  } finally {
    await browser.close();
  }
});
