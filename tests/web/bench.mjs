// bench.mjs -- figures of the browser build, printed as "web name value" lines for
// scripts/bench: the site's size, the time to the title picture (and again from the files
// kept for offline play), the level-1 tick against its waits, how late waits end, and the
// CPU the browser spends on a blank page, at the title, in the menu and in a game.
import fs from "node:fs";
import path from "node:path";
import { launch, serve } from "./harness.mjs";
import { reachMenu, site, sleep, start, waitForPicture, waitForScreen, enemies } from "./play.mjs";

const kGameDelay = 275;
// 150 readings of the mouse, each followed by Delay(1), then Delay(GameDelay).
const kWaitsPerTickMs = 150 + kGameDelay;
const kGameSeconds = 15;

const print = (name, value) => console.log(`web ${name} ${value}`);
const quantile = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
};

// The game's three files, and the whole site with its page, manifest, icons and worker.
function sizes() {
  let total = 0;
  for (const file of fs.readdirSync(site)) {
    const bytes = fs.statSync(path.join(site, file)).size;
    if (file.startsWith("juego.")) print(`${file}_bytes`, bytes);
    total += bytes;
  }
  print("site_bytes", total);
}

// CPU seconds of each of the browser's processes so far.
async function cpuTimes(browser) {
  const session = await browser.target().createCDPSession();
  const { processInfo } = await session.send("SystemInfo.getProcessInfo");
  await session.detach();
  return processInfo;
}

// The share of one core the browser spent from `before` to `after`, over `seconds`: in the
// game's renderer (the busiest one; a browser keeps spare ones), and in all its processes.
function usage(before, after, seconds) {
  const spent = after.map((process) => ({
    type: process.type,
    cpu: process.cpuTime - (before.find((p) => p.id === process.id)?.cpuTime ?? 0),
  }));
  const renderers = spent.filter((process) => process.type === "renderer").map((p) => p.cpu);
  const percent = (cpu) => ((100 * cpu) / seconds).toFixed(2);
  return {
    renderer: percent(Math.max(0, ...renderers)),
    all: percent(spent.reduce((total, process) => total + process.cpu, 0)),
  };
}

// The renderer's share of a core over a few seconds of the page as it is, once the work of
// the bench's own screen reads (and its garbage) has settled.
async function idleCpu(browser, seconds = 5) {
  await sleep(2000);
  const before = await cpuTimes(browser);
  await sleep(seconds * 1000);
  return usage(before, await cpuTimes(browser), seconds).renderer;
}

const server = await serve(site);
const { browser, close } = await launch();
try {
  sizes();
  // What an idle page costs in this run: the game's idle screens are held against it.
  const blank = await browser.newPage();
  await blank.goto("about:blank");
  print("cpu_blank_renderer_percent", await idleCpu(browser));
  await blank.close();

  const page = await browser.newPage();
  await page.setViewport({ width: 1000, height: 760 });
  const loading = Date.now();
  await page.goto(server.url);
  await start(page);
  print("load_to_ready_ms", Date.now() - loading);
  const clicked = Date.now();
  await waitForPicture(page, "portada.rle");
  print("click_to_title_ms", Date.now() - clicked);
  print("load_to_title_ms", Date.now() - loading);
  print("cpu_title_renderer_percent", await idleCpu(browser));

  await reachMenu(page);
  await page.keyboard.press("v");
  await sleep(500);
  await page.keyboard.type(String(kGameDelay));
  await page.keyboard.press("Enter");
  await waitForPicture(page, "menu.rle");

  print("cpu_menu_renderer_percent", await idleCpu(browser));

  await page.evaluate(() => {
    window.waits = [];
    Module.onWait = (begun, deadline, ended) => window.waits.push({ begun, deadline, ended });
  });
  await page.keyboard.press("j");
  await waitForScreen(page, "an enemy on the board", (shown) => enemies(shown).length > 0);
  const before = await cpuTimes(browser);
  const began = Date.now();
  await sleep(kGameSeconds * 1000);
  const game = usage(before, await cpuTimes(browser), (Date.now() - began) / 1000);
  print("cpu_game_renderer_percent", game.renderer);
  print("cpu_game_browser_percent", game.all);

  const waits = await page.evaluate(() => window.waits);
  // A tick ends with its pause; a lost game's picture and tune have long waits of their own,
  // so only waits of the pause's length count, and the median of the periods is the tick.
  const pause = (wait) => Math.abs(wait.deadline - wait.begun - kGameDelay) < 25;
  const ticks = waits.filter(pause).map((wait) => wait.ended);
  const tick = quantile(ticks.slice(1).map((end, i) => end - ticks[i]), 0.5);
  print("tick_ms", tick.toFixed(2));
  print("tick_off_percent", ((100 * Math.abs(tick - kWaitsPerTickMs)) / kWaitsPerTickMs).toFixed(2));
  const late = (list) => list.map((wait) => wait.ended - wait.deadline);
  const short = late(waits.filter((wait) => wait.deadline - wait.begun < 5));
  print("delay1_late_median_ms", quantile(short, 0.5).toFixed(3));
  print("delay1_late_p99_ms", quantile(short, 0.99).toFixed(3));

  // Played again, from the files the service worker kept at the first visit.
  await page.evaluate(() => navigator.serviceWorker.ready);
  const reloading = Date.now();
  await page.reload();
  await start(page);
  await waitForPicture(page, "portada.rle");
  print("reload_to_title_ms", Date.now() - reloading);
} finally {
  await close();
  server.close();
}
