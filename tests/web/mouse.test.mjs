// mouse.test.mjs -- a mouse in the browser keeps the desktop's rule for short clicks, unless
// the page's settings ask for every click to count
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { launch, serve } from "./harness.mjs";
import { reachMenu, site, start } from "./play.mjs";
import { clickAt, tapEnemies } from "./phone.mjs";

let server;
before(async () => {
  server = await serve(site);
});
after(() => server.close());

test("with the page's setting on, 12 quick clicks on enemies score at least 10", async (t) => {
  const own = await launch();
  t.after(() => own.close());
  const page = await own.browser.newPage();
  await page.setViewport({ width: 1000, height: 760 });
  await page.goto(server.url);
  await page.click("#clics");
  // Kept for the next visit.
  await page.reload();
  assert.ok(await page.$eval("#clics", (box) => box.checked), "the setting was not kept");
  await start(page);
  await reachMenu(page);
  await page.keyboard.press("j");
  const { taps, total } = await tapEnemies(page, 12, clickAt);
  assert.equal(taps, 12, `only ${taps} taps came while their enemy stood on its square`);
  assert.ok(total >= 10, `12 clicks on enemies scored ${total}`);
});
