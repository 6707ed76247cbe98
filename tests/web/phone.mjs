// phone.mjs -- the site on a phone as its player holds it: real device pixel ratios, a finger
// for the title, the menu's key caps and the enemies, tabs brought to the front and crashed
import path from "node:path";
import assert from "node:assert/strict";
import * as screen from "./screen.mjs";
import { build, enemies, kTimeoutMs, numberAt, kNumbersY, kTotalX, pagePoint, sleep, waitForPicture,
  waitForScreen, waitForText } from "./play.mjs";

const source = path.resolve(import.meta.dirname, "../..");
const sprites = screen.readSprites(path.join(source, "enemies", "sprites.cpp"));
export const font = screen.readFont(path.join(build, "platform", "font.cpp"));

const phone = { isMobile: true, hasTouch: true };
export const phones = {
  "390 x 844 at 3": { ...phone, width: 390, height: 844, deviceScaleFactor: 3 },
  "412 x 915 at 2.625": { ...phone, width: 412, height: 915, deviceScaleFactor: 2.625 },
  "844 x 390 at 3": { ...phone, width: 844, height: 390, deviceScaleFactor: 3 },
};

// Where the menu picture draws its key caps: the middle of each.
const caps = { J: [74, 118], O: [74, 176], R: [74, 234], V: [74, 292], A: [74, 350], Esc: [84, 408] };

// A tab of the browser on the phone, its game started by a finger on the page's notice;
// beforeLoad runs in the page before its own scripts.
export async function openPhone(browser, url, viewport, beforeLoad) {
  const page = await browser.newPage();
  page.errors = [];
  page.on("pageerror", (error) => page.errors.push(error.message));
  await page.setViewport(viewport);
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  await page.goto(url);
  await page.waitForFunction(() => document.getElementById("texto").textContent === "Pulsa para empezar", {
    timeout: kTimeoutMs,
  });
  await page.evaluate(() => {
    window.stored = [];
    window.waitsEnded = 0;
    Module.onStored = (name) => window.stored.push(name);
    Module.onWait = () => ++window.waitsEnded;
  });
  await page.tap("#aviso");
  return page;
}

// A quick tap, as a finger gives it: down and up at once, at a pixel of the game's screen.
export async function tapAt(page, x, y) {
  const point = await pagePoint(page, x, y);
  await page.touchscreen.tap(point.x, point.y);
}

export const tapCap = (page, key) => tapAt(page, ...caps[key]);

// Taps the middle of the screen until the picture shows, as a player taps on through a
// screen that does not answer yet (the story's tune).
export async function tapUntilPicture(page, name) {
  const deadline = Date.now() + kTimeoutMs;
  const check = waitForPicture(page, name).then(() => true);
  let shown = false;
  check.then(() => (shown = true), () => {});
  while (!shown && Date.now() < deadline) {
    await tapAt(page, 320, 240);
    await sleep(400);
  }
  return check;
}

// The title passed by a tap, the story by taps, the menu shown.
export async function tapToMenu(page) {
  await waitForPicture(page, "portada.rle");
  await tapAt(page, 320, 240);
  await waitForPicture(page, "historia.rle");
  await tapUntilPicture(page, "menu.rle");
}

// The enemies on the board, those that stay a step first (busy on a computer).
function targets(shown) {
  const staying = (cell) => screen.square(shown, cell.x, cell.y, 24) === sprites.BusyEnemySprite;
  return enemies(shown).sort((a, b) => staying(b) - staying(a));
}

const totalHits = (shown) => numberAt(shown, kTotalX, kNumbersY);

export async function waitForEnemy(page) {
  return waitForScreen(page, "an enemy on the board", (shown) => enemies(shown).length > 0);
}

// A quick click of a mouse: down and up at once.
export async function clickAt(page, x, y) {
  const point = await pagePoint(page, x, y);
  await page.mouse.click(point.x, point.y);
}

// A tap lifted as soon as it touched: the page has both ends of it before the game reads
// the mouse again, as when the game is busy drawing.
export async function instantTap(page, x, y) {
  const point = await pagePoint(page, x, y);
  await page.evaluate(({ x, y }) => {
    const canvas = document.querySelector("canvas");
    const touch = new Touch({ identifier: 1, target: canvas, clientX: x, clientY: y });
    const event = (type, touches) =>
      new TouchEvent(type, { touches, targetTouches: touches, changedTouches: [touch], bubbles: true, cancelable: true });
    canvas.dispatchEvent(event("touchstart", [touch]));
    canvas.dispatchEvent(event("touchend", []));
  }, point);
}

// As a quick player does, each tap aims at an enemy just after the enemies stepped: it lands
// on the square where the enemy stands until the next step. The total the screen shows after.
export async function tapEnemies(page, count, press = tapAt) {
  let shown = await waitForEnemy(page);
  let taps = 0;
  const deadline = Date.now() + 4 * kTimeoutMs;
  while (taps < count && Date.now() < deadline) {
    const before = JSON.stringify(enemies(shown));
    const waited = Date.now();
    do {
      shown = await screen.readScreen(page);
    } while (JSON.stringify(enemies(shown)) === before && Date.now() - waited < 1500);
    const [target] = targets(shown);
    if (!target) continue;
    const hits = totalHits(shown);
    const aimed = screen.square(shown, target.x, target.y, 24);
    await press(page, target.x + 12, target.y + 12);
    // The hit shows in the total before the next aim.
    const tapped = Date.now();
    do {
      shown = await screen.readScreen(page);
    } while (totalHits(shown) === hits && Date.now() - tapped < 600);
    // A tap that missed an enemy which had stepped off its square was late, a loaded
    // machine's and not the game's: it counts for nothing. One that missed an enemy still
    // standing there was lost.
    if (totalHits(shown) === hits && screen.square(shown, target.x, target.y, 24) !== aimed) continue;
    ++taps;
  }
  return { taps, total: totalHits(shown) };
}

// A game from the menu's J cap, a few enemies smashed and Escape, the name typed and entered.
export async function typeName(page, name) {
  await tapCap(page, "J");
  const { total } = await tapEnemies(page, 3);
  assert.ok(total > 0, "no enemy was hit");
  await page.keyboard.press("Escape");
  await waitForText(page, 15, 10, " Introduce tu nombre jefe : ");
  await page.keyboard.type(name);
  await page.keyboard.press("Enter");
}

export const waitForNameInTopTen = (page, name) =>
  waitForScreen(page, `${name} in the top ten`, (shown) => namesShown(shown).includes(name));

// The same, and the table shows the name.
export async function enterName(page, name) {
  await typeName(page, name);
  await waitForNameInTopTen(page, name);
}

// The names in the top ten's rows, without the game's line in its empty places.
function namesShown(shown) {
  const names = [];
  for (let row = 6; row < 16; ++row) names.push(screen.readText(shown, font, row, 30, 20).trim());
  return names.filter((name) => name !== "" && !name.startsWith("Aqu"));
}

// The names of the top ten as a new tab shows them: the menu's R, the table's rows.
export async function namesInTopTen(page) {
  await tapCap(page, "R");
  return namesShown(await waitForText(page, 20, 8, " Pulsa una tecla para continuar. "));
}

export { sleep };
