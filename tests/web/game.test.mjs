// game.test.mjs -- the browser build played in a real headless Chromium, each scenario on a
// fresh browser profile: the pictures, the delay screen, a game by mouse and by touch, its
// sound, and the top ten kept in IndexedDB across a reload and a closed page.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { launch, serve } from "./harness.mjs";
import {
  enemies, kTimeoutMs, pagePoint, reachMenu, site, sleep, smash, start, textAt, waitForPicture,
  waitForScreen, waitForText,
} from "./play.mjs";

let server;
before(async () => {
  server = await serve(site);
});
after(() => server.close());

// A page of the site on its own profile, with the game started by a click.
async function openGame(t, { browser, touch = false, viewport = { width: 1000, height: 760 }, beforeLoad } = {}) {
  const own = browser ? null : await launch();
  const page = await (browser || own.browser).newPage();
  t.after(async () => {
    if (own) await own.close();
  });
  page.requests = [];
  page.on("request", (request) => page.requests.push(request.url()));
  page.errors = [];
  page.on("pageerror", (error) => page.errors.push(error.message));
  await page.setViewport({ ...viewport, hasTouch: touch });
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  await page.goto(server.url);
  await start(page);
  return { page, browser: browser || own.browser };
}

const mousePress = (page) => async ({ x, y }) => {
  await page.mouse.move(x, y);
  await page.mouse.down();
  await sleep(450);
  await page.mouse.up();
};

const touchPress = (page) => async ({ x, y }) => {
  await page.touchscreen.touchStart(x, y);
  await sleep(450);
  await page.touchscreen.touchEnd();
};

// A game from the menu: hits, Escape, the name asked and typed, the table showing it.
async function playAndEnterName(page, name) {
  await page.keyboard.press("j");
  const total = await smash(page, 3, mousePress(page));
  // The pointer, shown over the texts to come, out of their way: the board's far corner.
  const corner = await pagePoint(page, 476, 396);
  await page.mouse.move(corner.x, corner.y);
  await page.keyboard.press("Escape");
  await waitForText(page, 15, 10, " Introduce tu nombre jefe : ");
  await page.keyboard.type(name);
  await page.keyboard.press("Enter");
  const table = await waitForText(page, 6, 30, name);
  return { total, table };
}

// What reached Web Audio holds the hit sound: from its first sample the speaker sounds for
// the five tones' 5 ms without a silent half millisecond (a gap between two tones).
function assertHitSounds(blocks) {
  assert.ok(blocks.length > 0, "no sound reached Web Audio");
  const rate = blocks[0].rate;
  const samples = blocks.sort((a, b) => a.when - b.when).flatMap((block) => block.samples);
  const first = samples.findIndex((sample) => Math.abs(sample) > 0.02);
  assert.ok(first >= 0, "the blocks sent to Web Audio are silent");
  const hit = samples.slice(first, first + Math.round(0.005 * rate));
  let quiet = 0;
  let longestQuiet = 0;
  for (const sample of hit) {
    quiet = Math.abs(sample) < 0.005 ? quiet + 1 : 0;
    longestQuiet = Math.max(longestQuiet, quiet);
  }
  assert.ok(longestQuiet < 0.0005 * rate, `a gap of ${longestQuiet} silent samples in the hit sound`);
  assert.ok(hit.slice(Math.round(0.004 * rate)).some((sample) => Math.abs(sample) > 0.02),
            "the hit sound ends before its fifth tone");
}

describe("the browser build", () => {
  test("the title, the story and the menu show their pictures, from this host alone", async (t) => {
    const { page } = await openGame(t);
    await reachMenu(page);
    assert.equal(await page.$$eval("canvas", (all) => all.length), 1);
    const foreign = page.requests.filter((url) => !url.startsWith(server.url));
    assert.deepEqual(foreign, []);
    assert.deepEqual(page.errors, []);
  });

  test("a delay typed on the delay screen is shown the next time", async (t) => {
    const { page } = await openGame(t);
    await reachMenu(page);
    await page.keyboard.press("v");
    await waitForText(page, 10, 15, " El retardo actual es de ");
    await page.keyboard.type("321");
    await page.keyboard.press("Enter");
    await waitForPicture(page, "menu.rle");
    await page.keyboard.press("v");
    await waitForText(page, 10, 41, "321");
  });

  test("clicks smash enemies, with the hit's five tones, and the name goes into the table",
       async (t) => {
    // Twice the size: the pointer is read in screen pixels at any scale.
    const { page } = await openGame(t, { viewport: { width: 1400, height: 1100 } });
    await reachMenu(page);
    const { total, table } = await playAndEnterName(page, "Ana");
    assert.equal(textAt(table, 6, 18, String(total).length), String(total));

    const tones = await page.evaluate(() => window.tones);
    const first = tones.findIndex((tone) => tone.frequency === 440 && tone.end - tone.start === 1000);
    assert.ok(first >= 0, "no hit sound among the tones");
    const chirp = tones.slice(first, first + 5);
    assert.deepEqual(chirp.map((tone) => tone.frequency), [440, 540, 640, 540, 440]);
    for (let i = 1; i < chirp.length; ++i) {
      assert.equal(chirp[i].start, chirp[i - 1].end, "the hit's tones follow each other without a gap");
    }
    assertHitSounds(await page.evaluate(() => window.audioBlocks));
  });

  test("on a phone's screen the menu's keys are buttons, and a touch on an enemy smashes it",
       async (t) => {
    const { page } = await openGame(t, { touch: true, viewport: { width: 400, height: 700 } });
    await reachMenu(page);
    await page.tap("#teclas button[data-key=j]");
    await smash(page, 1, touchPress(page));
  });

  test("the top ten outlive a page closed in a game, and a reload", async (t) => {
    const { page, browser } = await openGame(t);
    await reachMenu(page);
    await playAndEnterName(page, "Bea");
    await page.keyboard.press("Space");
    await waitForPicture(page, "menu.rle");
    await page.keyboard.press("j");
    await waitForScreen(page, "an enemy on the board", (s) => enemies(s).length > 0);
    await page.close();

    const { page: again } = await openGame(t, { browser });
    await reachMenu(again);
    await again.keyboard.press("r");
    await waitForText(again, 6, 30, "Bea");
    await again.keyboard.press("Space");
    await waitForPicture(again, "menu.rle");
    await again.keyboard.press("Escape");
    await again.waitForFunction(() => document.getElementById("texto").textContent === "El juego ha terminado.", {
      timeout: kTimeoutMs,
    });
    await again.waitForFunction(() => window.stored.length > 0, { timeout: kTimeoutMs });
    assert.deepEqual(await again.evaluate(() => window.stored), ["records.txt"]);

    await again.reload();
    await start(again);
    await reachMenu(again);
    await again.keyboard.press("r");
    await waitForText(again, 6, 30, "Bea");
  });

  test("a save the browser refuses shows the file error on the page", async (t) => {
    const { page } = await openGame(t, {
      beforeLoad: () => {
        indexedDB.open = () => {
          throw new DOMException("The user denied permission to access the database.", "SecurityError");
        };
      },
    });
    await reachMenu(page);
    await page.keyboard.press("Escape");
    await page.waitForFunction(() => document.getElementById("aviso").classList.contains("fatal"), {
      timeout: kTimeoutMs,
    });
    const message = await page.$eval("#texto", (element) => element.textContent);
    assert.match(message, /^Error de fichero: no se pudo guardar "records\.txt" en el navegador \(.+\)\.$/);
  });
});
