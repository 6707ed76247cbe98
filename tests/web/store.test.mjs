// store.test.mjs -- the top ten in the browser are never lost: two tabs at once keep both
// names, a crashed tab keeps the name entered, and a store left broken is repaired
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { launch, serve } from "./harness.mjs";
import { kTimeoutMs, site, waitForPicture } from "./play.mjs";
import {
  enterName, namesInTopTen, openPhone, phones, sleep, tapAt, tapToMenu, typeName, waitForNameInTopTen,
} from "./phone.mjs";

let server;
before(async () => {
  server = await serve(site);
});
after(() => server.close());

const viewport = phones["390 x 844 at 3"];

async function ownBrowser(t) {
  const own = await launch();
  t.after(() => own.close());
  return own.browser;
}

// A new tab's top ten, read from the menu.
async function topTenOfNewTab(browser) {
  const page = await openPhone(browser, server.url, viewport);
  await tapToMenu(page);
  return namesInTopTen(page);
}

// Two tabs of the site at once, each in the menu with the table it loaded (empty).
async function twoTabsAtMenu(browser) {
  const tabs = [];
  for (let i = 0; i < 2; ++i) {
    tabs.push(await openPhone(browser, server.url, viewport));
    await tapToMenu(tabs[i]);
  }
  return tabs;
}

// The name's table was shown and stored; back to the menu.
async function enterAndLeave(page, name) {
  await enterName(page, name);
  await page.waitForFunction(() => window.stored.length > 0, { timeout: kTimeoutMs });
  await tapAt(page, 320, 440);
  await waitForPicture(page, "menu.rle");
}

// What the site's database holds, written from a page of its origin before the game runs.
const brokenStores = {
  "a directory record at the records path": async () => {
    await new Promise((resolve, reject) => {
      const request = indexedDB.open("/partida", 21);
      request.onupgradeneeded = () => request.result.createObjectStore("FILE_DATA").createIndex("timestamp", "timestamp");
      request.onsuccess = () => {
        const db = request.result;
        const transaction = db.transaction(["FILE_DATA"], "readwrite");
        transaction.objectStore("FILE_DATA").put({ timestamp: new Date(), mode: 0o40755 }, "/partida/records.txt");
        transaction.oncomplete = () => (db.close(), resolve());
        transaction.onerror = () => reject(transaction.error);
      };
      request.onerror = () => reject(request.error);
    });
  },
  "a database of a later version, without the files' store": async () => {
    await new Promise((resolve, reject) => {
      const request = indexedDB.open("/partida", 99);
      request.onupgradeneeded = () => request.result.createObjectStore("otra");
      request.onsuccess = () => (request.result.close(), resolve());
      request.onerror = () => reject(request.error);
    });
  },
};

describe("the top ten in the browser", () => {
  test("two tabs at once both keep their names", async (t) => {
    const browser = await ownBrowser(t);
    const [first, second] = await twoTabsAtMenu(browser);
    // Each saves a name in turn.
    await first.bringToFront();
    await enterAndLeave(first, "Ana");
    await second.bringToFront();
    await enterAndLeave(second, "Bea");
    await first.bringToFront();
    await enterAndLeave(first, "Cid");
    const names = await topTenOfNewTab(browser);
    assert.deepEqual([...names].sort(), ["Ana", "Bea", "Cid"]);
  });

  // Another tab holds the table while it saves; this one's save waits for it, or two saves at
  // once would each write the table without the other's name.
  test("a name entered while another tab saves is saved after it", async (t) => {
    const browser = await ownBrowser(t);
    const other = await browser.newPage();
    await other.goto(server.url);
    await other.evaluate(() => new Promise((held) => {
      navigator.locks.request("zurpiloneros /partida/records.txt", () => new Promise((release) => {
        window.releaseTable = release;
        held();
      }));
    }));
    const page = await openPhone(browser, server.url, viewport);
    await tapToMenu(page);
    await typeName(page, "Hugo");
    await sleep(2000);
    assert.deepEqual(await page.evaluate(() => window.stored), [], "saved while another tab held the table");
    await other.evaluate(() => window.releaseTable());
    await waitForNameInTopTen(page, "Hugo");
    assert.deepEqual(await page.evaluate(() => window.stored), ["records.txt"]);
  });

  // A closing page saves at once, without waiting for the lock: it saves the other tab's name too.
  test("a tab closed after another tab's name was entered keeps that name", async (t) => {
    const browser = await ownBrowser(t);
    const [first, second] = await twoTabsAtMenu(browser);
    await enterAndLeave(second, "Fede");
    await first.bringToFront();
    await waitForPicture(first, "menu.rle");
    await first.close();
    assert.deepEqual(await topTenOfNewTab(browser), ["Fede"]);
  });

  test("a tab that crashes right after a name is entered keeps it", async (t) => {
    const browser = await ownBrowser(t);
    const page = await openPhone(browser, server.url, viewport);
    await tapToMenu(page);
    await enterName(page, "Dora");
    const session = await page.createCDPSession();
    // The renderer dies without answering.
    const crashed = new Promise((resolve) => page.once("error", resolve));
    session.send("Page.crash").catch(() => {});
    await crashed;
    assert.deepEqual(await topTenOfNewTab(browser), ["Dora"]);
  });

  test("a browser that refuses Web Locks still saves the name", async (t) => {
    const browser = await ownBrowser(t);
    const page = await openPhone(browser, server.url, viewport, () => {
      navigator.locks.request = () => Promise.reject(new DOMException("The request was denied.", "SecurityError"));
    });
    await tapToMenu(page);
    await enterAndLeave(page, "Gil");
    assert.deepEqual(await topTenOfNewTab(browser), ["Gil"]);
  });

  for (const [name, breakStore] of Object.entries(brokenStores)) {
    test(`${name} is repaired by the next save`, async (t) => {
      const browser = await ownBrowser(t);
      const setup = await browser.newPage();
      // The site, not started: its game has not opened the database.
      await setup.goto(server.url);
      await setup.evaluate(breakStore);
      await setup.close();

      const page = await openPhone(browser, server.url, viewport);
      await tapToMenu(page);
      await enterAndLeave(page, "Eva");
      assert.equal(await page.evaluate(() => document.getElementById("aviso").classList.contains("fatal")), false);
      assert.deepEqual(page.errors, []);
      assert.deepEqual(await topTenOfNewTab(browser), ["Eva"]);
    });
  }
});
