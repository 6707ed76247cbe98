// phone.test.mjs -- the browser build on phones at real device pixel ratios, played with a
// finger: taps are keys where the game waits for one, the menu's key caps are its keys, quick
// taps on enemies all count, and a tab in the background stands still.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { launch, serve } from "./harness.mjs";
import { kTimeoutMs, site, waitForPicture, waitForScreen, waitForText } from "./play.mjs";
import * as screen from "./screen.mjs";
import {
  font, instantTap, openPhone, phones, sleep, tapAt, tapCap, tapEnemies, tapToMenu, waitForEnemy,
} from "./phone.mjs";

let server;
before(async () => {
  server = await serve(site);
});
after(() => server.close());

async function phoneGame(t, viewport) {
  const own = await launch();
  t.after(() => own.close());
  const page = await openPhone(own.browser, server.url, viewport);
  return { page, browser: own.browser };
}

// The pause sign: "PAUSA" four times the font's size in the middle of the screen, white.
function showsPauseSign(shown) {
  const left = (640 - 48 * 4) / 2 + 4 * 4;
  const top = (480 - 24 * 4) / 2 + 4 * 4;
  for (const [i, letter] of [..."PAUSA"].entries()) {
    const glyph = font[letter.charCodeAt(0)];
    for (let row = 0; row < 16; ++row) {
      for (let bit = 0; bit < 8; ++bit) {
        const ink = (glyph[row] & (0x80 >> bit)) !== 0;
        const pixel = screen.pixelAt(shown, left + (i * 8 + bit) * 4 + 1, top + row * 4 + 1);
        if (ink !== (pixel === 15)) return false;
      }
    }
  }
  return true;
}

describe("the browser build on a phone", () => {
  for (const [name, viewport] of Object.entries(phones)) {
    test(`${name}: a tap passes the title and the story, the menu's caps are its keys`, async (t) => {
      const { page } = await phoneGame(t, viewport);
      await tapToMenu(page);
      // A tap beside the caps is no key: the menu stays.
      await tapAt(page, 400, 300);
      await sleep(500);
      await waitForPicture(page, "menu.rle");
      await tapCap(page, "R");
      await waitForText(page, 20, 8, " Pulsa una tecla para continuar. ");
      await tapAt(page, 320, 440);
      await waitForPicture(page, "menu.rle");
      await tapCap(page, "V");
      await waitForText(page, 10, 15, " El retardo actual es de ");
      assert.deepEqual(page.errors, []);
    });
  }

  test("12 quick taps on enemies score at least 10", async (t) => {
    const { page } = await phoneGame(t, phones["412 x 915 at 2.625"]);
    await tapToMenu(page);
    await tapCap(page, "J");
    const { taps, total } = await tapEnemies(page, 12);
    assert.equal(taps, 12, `only ${taps} taps came while their enemy stood on its square`);
    assert.ok(total >= 10, `12 taps on enemies scored ${total}`);
  });

  test("taps that end before the game reads the mouse again smash their enemies too", async (t) => {
    const { page } = await phoneGame(t, phones["390 x 844 at 3"]);
    await tapToMenu(page);
    await tapCap(page, "J");
    const { taps, total } = await tapEnemies(page, 6, instantTap);
    assert.equal(taps, 6, `only ${taps} taps came while their enemy stood on its square`);
    assert.ok(total >= 5, `6 taps on enemies scored ${total}`);
  });

  // Hidden right after a hit, while its sound is fresh: the speaker would not rest yet.
  test("a tab in the background stands still, silent, and goes on at a tap", async (t) => {
    const { page, browser } = await phoneGame(t, phones["390 x 844 at 3"]);
    await tapToMenu(page);
    await tapCap(page, "J");
    const { total } = await tapEnemies(page, 3);
    assert.ok(total > 0, "no enemy was hit before the tab was hidden");
    const other = await browser.newPage();
    await other.bringToFront();
    assert.equal(await page.evaluate(() => document.visibilityState), "hidden");
    await sleep(300);
    const hidden = await page.evaluate(() => ({ waits: window.waitsEnded, audio: Module.audioContext.state }));
    assert.equal(hidden.audio, "suspended");
    await sleep(3000);
    assert.equal(await page.evaluate(() => window.waitsEnded), hidden.waits, "the game went on in the background");

    await page.bringToFront();
    await sleep(1000);
    const back = await page.evaluate(() => ({ waits: window.waitsEnded, audio: Module.audioContext.state }));
    assert.deepEqual(back, hidden, "the game went on when shown, before a tap");
    assert.ok(showsPauseSign(await screen.readScreen(page)), "the pause sign is not on the screen");

    await tapAt(page, 320, 440);
    await page.waitForFunction((waits) => window.waitsEnded > waits, { timeout: kTimeoutMs }, hidden.waits);
    // The picture without it comes with the next frame, a moment after the game goes on.
    await waitForScreen(page, "the game without the pause sign after the tap", (shown) => !showsPauseSign(shown));
    const after = await tapEnemies(page, 3);
    assert.ok(after.total > total, "the tap that ended the pause left the game stopped");
    await page.waitForFunction(() => Module.audioContext.state === "running", { timeout: kTimeoutMs });
  });
});
