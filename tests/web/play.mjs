// play.mjs -- a page of the site played as a player would: the start, its pictures, its
// texts and numbers, the enemies on its board
import fs from "node:fs";
import path from "node:path";
import assert from "node:assert/strict";
import * as screen from "./screen.mjs";

const source = path.resolve(import.meta.dirname, "../..");
export const build = path.resolve(process.env.JUEGO_WEB_BUILD || path.join(source, "build-web"));
export const site = path.join(build, "site");
const artifacts = path.join(build, "test-artifacts");
const font = screen.readFont(path.join(build, "platform", "font.cpp"));
const sprites = screen.readSprites(path.join(source, "enemies", "sprites.cpp"));
const picture = (name) => screen.decodeRle(screen.dataFile(site, name));
const digits = [
  "cero", "uno", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve",
].map((name) => screen.readRaw(screen.dataFile(site, `${name}.raw`)));

// Generous: the CI machine is small and shared.
export const kTimeoutMs = 30_000;
export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The first click starts the game (and its sound); the page's hooks see its tones and saves.
export async function start(page) {
  await page.waitForFunction(() => document.getElementById("texto").textContent === "Pulsa para empezar", {
    timeout: kTimeoutMs,
  });
  await page.evaluate(() => {
    window.tones = [];
    window.audioBlocks = [];
    window.stored = [];
    Module.onTone = (frequency, start, end) => window.tones.push({ frequency, start, end });
    // Each block as it went to Web Audio: its time on the audio clock and its samples.
    Module.onAudioBlock = (when, buffer) =>
      window.audioBlocks.push({ when, rate: buffer.sampleRate, samples: Array.from(buffer.getChannelData(0)) });
    Module.onStored = (name) => window.stored.push(name);
  });
  await page.click("#aviso");
}

// Waits until the screen passes the check; on a timeout the page's picture is kept.
export async function waitForScreen(page, what, check) {
  const deadline = Date.now() + kTimeoutMs;
  let shown = "";
  while (Date.now() < deadline) {
    shown = await screen.readScreen(page);
    if (check(shown)) return shown;
    await sleep(100);
  }
  fs.mkdirSync(artifacts, { recursive: true });
  const file = path.join(artifacts, `${what.replace(/\W+/g, "-")}.png`);
  await page.screenshot({ path: file });
  assert.fail(`the canvas never showed ${what} (the page is in ${file})`);
}

// The picture, where the pointer may be drawn over it: the pixels that differ fit in the
// pointer's 11 x 19 box.
export function showsPicture(shown, expected) {
  let left = 640, top = 480, right = -1, bottom = -1;
  for (let i = 0; i < expected.length; ++i) {
    if (shown[i] === expected[i]) continue;
    const x = i % 640, y = Math.floor(i / 640);
    left = Math.min(left, x), right = Math.max(right, x);
    top = Math.min(top, y), bottom = Math.max(bottom, y);
  }
  return right < 0 || (right - left < 11 && bottom - top < 19);
}

export function waitForPicture(page, name) {
  const expected = picture(name);
  return waitForScreen(page, name, (shown) => showsPicture(shown, expected));
}

export async function reachMenu(page) {
  await waitForPicture(page, "portada.rle");
  await page.keyboard.press("Space");
  await waitForPicture(page, "historia.rle");
  await page.keyboard.press("Space");
  await waitForPicture(page, "menu.rle");
}

export const textAt = (shown, row, column, length) => screen.readText(shown, font, row, column, length);

export function waitForText(page, row, column, text) {
  return waitForScreen(page, `"${text}" at row ${row}`, (shown) =>
    textAt(shown, row, column, text.length) === text);
}

// The number drawn with digit images at (x, y), or -1 where a cell holds no digit.
export function numberAt(shown, x, y) {
  let value = 0;
  for (let k = 0; k < 5; ++k) {
    const digit = digits.indexOf(screen.square(shown, x + 24 * k, y, 24));
    if (digit < 0) return -1;
    value = value * 10 + digit;
  }
  return value;
}
export const kTotalX = 490;
export const kNumbersY = 454;

// The squares of the board where an enemy stands, walking or busy.
export function enemies(shown) {
  const found = [];
  for (let row = 1; row <= 13; ++row) {
    for (let column = 1; column <= 13; ++column) {
      const x = 164 + (column - 1) * 24;
      const y = 84 + (row - 1) * 24;
      const cell = screen.square(shown, x, y, 24);
      if (cell === sprites.EnemySprite || cell === sprites.BusyEnemySprite) found.push({ x, y });
    }
  }
  return found;
}

// Where a screen pixel lies on the page, at whatever scale the canvas is shown.
export async function pagePoint(page, x, y) {
  const box = await (await page.$("canvas")).boundingBox();
  return { x: box.x + ((x + 0.5) * box.width) / 640, y: box.y + ((y + 0.5) * box.height) / 480 };
}

// Holds a press on enemies until the total counts at least `hits`; a press lasts longer
// than a tick's pause, since the game reads the mouse only between pauses.
export async function smash(page, hits, press) {
  let shown = await waitForScreen(page, "an enemy on the board", (s) => enemies(s).length > 0);
  for (let attempt = 0; attempt < 60 && numberAt(shown, kTotalX, kNumbersY) < hits; ++attempt) {
    const [target] = enemies(shown);
    if (target) await press(await pagePoint(page, target.x + 12, target.y + 12));
    shown = await screen.readScreen(page);
  }
  const total = numberAt(shown, kTotalX, kNumbersY);
  assert.ok(total >= hits, `the total shows ${total} after the presses, not ${hits} or more`);
  return total;
}

