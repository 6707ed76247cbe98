// page.test.mjs -- the page around the game, as phones and desktops show it: the game's size
// at real device pixel ratios, in both orientations, with the phone's keyboard open and at a
// zoom; the site installed and played again with no network, from a folder of its host;
// every load failure, and a fault of the game, told in Spanish; a reload in a game; the
// keyboard and a screen reader after the end.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { launch, serveAt } from "./harness.mjs";
import {
  build, enemies, kTimeoutMs, reachMenu, site, sleep, smash, waitForPicture, waitForScreen,
} from "./play.mjs";

const artifacts = path.join(build, "test-artifacts");
const textOf = (page) => page.$eval("#texto", (element) => element.textContent);

let browser;
let closeBrowser;
before(async () => {
  ({ browser, close: closeBrowser } = await launch());
});
after(() => closeBrowser());

let server;
before(async () => {
  server = await serveAt(site, "/");
});
after(() => server.stop());

// A page of its own browser context (no service worker nor store of another test), or of the
// browser's own profile, as a player's (a private window cannot install a site).
async function openPage(t, viewport, { own = true } = {}) {
  const context = own ? await browser.createBrowserContext() : browser.defaultBrowserContext();
  const page = await context.newPage();
  t.after(() => (own ? context.close() : page.close()));
  page.errors = [];
  page.on("pageerror", (error) => page.errors.push(error.message));
  await page.setViewport(viewport);
  return page;
}

async function waitForText(page, wanted) {
  await page.waitForFunction((text) => document.getElementById("texto").textContent === text,
                             { timeout: kTimeoutMs }, wanted);
}

// The first touch or click starts the game, as a player's does.
async function begin(page, touch) {
  await waitForText(page, "Pulsa para empezar");
  if (touch) await page.tap("#aviso");
  else await page.click("#aviso");
}

// Where the page put the game and its controls, in CSS pixels.
function layout(page) {
  return page.evaluate(() => {
    const box = (element) => {
      const { x, y, width, height } = element.getBoundingClientRect();
      return { x, y, width, height, right: x + width, bottom: y + height };
    };
    const canvas = document.querySelector("canvas");
    return {
      ratio: devicePixelRatio,
      viewport: { width: innerWidth, height: innerHeight },
      scroll: { width: document.documentElement.scrollWidth, height: document.documentElement.scrollHeight },
      room: box(document.querySelector("main")),
      canvas: box(canvas),
      backing: { width: canvas.width, height: canvas.height },
      crisp: getComputedStyle(canvas).imageRendering === "pixelated",
      buttons: [...document.querySelectorAll("#mando button")].filter((b) => b.offsetParent).map(box),
      help: [...document.querySelectorAll(".ayuda")].filter((p) => p.offsetParent).map((p) => p.innerText).join(" "),
    };
  });
}

// Every game pixel of the canvas is a square of the same colour: drawn pixel for pixel.
function blocksUniform(page) {
  return page.evaluate(() => {
    const canvas = document.querySelector("canvas");
    const multiple = canvas.width / 640;
    const rgba = new Uint32Array(canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data.buffer);
    for (let y = 0; y < canvas.height; ++y) {
      for (let x = 0; x < canvas.width; ++x) {
        const corner = (y - (y % multiple)) * canvas.width + (x - (x % multiple));
        if (rgba[y * canvas.width + x] !== rgba[corner]) return false;
      }
    }
    return true;
  });
}

// The game at the largest 4:3 size the room holds, sharp, inside a page that never scrolls.
function assertFits(shown, what) {
  const { ratio, canvas, room, viewport, scroll, backing } = shown;
  const devicePixel = 1 / ratio + 1e-3;
  assert.ok(Math.abs(canvas.width * 3 - canvas.height * 4) <= 4 * devicePixel, `${what}: the game is not 4:3`);
  assert.ok(canvas.x >= room.x - devicePixel && canvas.right <= room.right + devicePixel &&
            canvas.y >= room.y - devicePixel && canvas.bottom <= room.bottom + devicePixel,
            `${what}: the game leaves its room`);
  assert.ok(canvas.width >= room.width - 4 * devicePixel || canvas.height >= room.height - 4 * devicePixel,
            `${what}: the game is ${canvas.width} x ${canvas.height} in a room of ${room.width} x ${room.height}`);
  assert.ok(scroll.width <= viewport.width && scroll.height <= viewport.height, `${what}: the page scrolls`);
  // The canvas holds the largest whole multiple of the picture that its size in device
  // pixels holds; pixel for pixel exactly where that multiple is its size.
  const device = Math.round(canvas.width * ratio);
  const multiple = Math.max(1, Math.floor(device / 640));
  assert.deepEqual(backing, { width: 640 * multiple, height: 480 * multiple }, what);
  assert.equal(shown.crisp, device === 640 * multiple, `${what}: crisp at ${device} device pixels`);
}

const figures = [];
after(() => {
  if (figures.length > 0) console.log(`# the game's size, in CSS pixels:\n${figures.map((f) => `#   ${f}`).join("\n")}`);
});

// Looks at the page as it is now, and keeps its picture for a person to look at.
async function measure(page, name) {
  await waitForPicture(page, "portada.rle");
  const shown = await layout(page);
  assertFits(shown, name);
  assert.ok(await blocksUniform(page), `${name}: the picture is not drawn pixel for pixel`);
  fs.mkdirSync(artifacts, { recursive: true });
  await page.screenshot({ path: path.join(artifacts, `fit-${name}.png`) });
  const { canvas, viewport } = shown;
  figures.push(`${name}: ${canvas.width.toFixed(1)} x ${canvas.height.toFixed(1)} in ${viewport.width} x ${viewport.height} ` +
               `(${Math.round((100 * canvas.width) / viewport.width)} % of the width, ` +
               `${Math.round((100 * canvas.height) / viewport.height)} % of the height)`);
  return shown;
}

describe("the page fits the screen", () => {
  const phones = [
    { name: "phone-390x844-at-3", width: 390, height: 844, deviceScaleFactor: 3 },
    { name: "phone-412x915-at-2.625", width: 412, height: 915, deviceScaleFactor: 2.625 },
  ];
  for (const phone of phones) {
    test(`${phone.name}, held upright and then turned: the game fills it beside or above the buttons`, async (t) => {
      const upright = { ...phone, isMobile: true, hasTouch: true, isLandscape: false };
      const page = await openPage(t, upright);
      await page.goto(server.url);
      await begin(page, true);
      const portrait = await measure(page, `${phone.name}-portrait`);
      // Upright the game takes the whole width, with the buttons under it.
      assert.ok(portrait.canvas.width >= phone.width - 1, `${portrait.canvas.width} of ${phone.width} wide`);
      assert.ok(portrait.buttons.length >= 8);
      for (const button of portrait.buttons) assert.ok(button.y >= portrait.canvas.bottom - 1, "a button over the game");
      // The help speaks of fingers: no key of a desktop's keyboard, nor its mouse.
      assert.match(portrait.help, /Toca/);
      assert.doesNotMatch(portrait.help, /F5|F11|Esc\b|Intro|Tab|ratón|rueda/);

      await page.setViewport({ ...upright, width: phone.height, height: phone.width, isLandscape: true });
      const landscape = await measure(page, `${phone.name}-landscape`);
      // Turned, the game takes the whole height, with the buttons beside it, all on screen.
      assert.ok(landscape.canvas.height >= phone.width - 1, `${landscape.canvas.height} of ${phone.width} high`);
      for (const button of landscape.buttons) {
        assert.ok(button.x >= landscape.canvas.right - 1, "a button over or under the game");
        assert.ok(button.bottom <= phone.width + 0.5 && button.height >= 40, "a button off the screen or too small for a finger");
      }

      // The phone's keyboard, open for a name, takes more than half the height: the game
      // takes what is left, the buttons' column scrolls.
      const open = { ...upright, width: phone.height, height: Math.round(phone.width * 0.45), isLandscape: true };
      await page.setViewport(open);
      const typing = await measure(page, `${phone.name}-landscape-keyboard-open`);
      assert.ok(typing.canvas.height >= open.height - 1, `${typing.canvas.height} of ${open.height} high`);
      await page.setViewport({ ...open, height: phone.width });

      // Full screen (the phone may refuse to lock its orientation), and back.
      await page.tap("#completa");
      await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: kTimeoutMs });
      assertFits(await layout(page), `${phone.name}-full-screen`);
      await page.tap("#completa");
      await page.waitForFunction(() => document.fullscreenElement === null, { timeout: kTimeoutMs });

      // The buttons beside the game reach a game, and a finger on an enemy there smashes it.
      const key = (name) => page.tap(`#teclas button[data-key="${name}"]`);
      await key("Enter");
      await waitForPicture(page, "historia.rle");
      await key("Enter");
      await waitForPicture(page, "menu.rle");
      await key("j");
      await smash(page, 1, async ({ x, y }) => {
        await page.touchscreen.touchStart(x, y);
        await sleep(450);  // longer than a tick's pause: the game reads the board between them
        await page.touchscreen.touchEnd();
      });
      assert.deepEqual(page.errors, []);
    });
  }

  test("a desktop: twice the size pixel for pixel, and at a zoom of 125 % larger than at 100 %", async (t) => {
    const page = await openPage(t, { width: 1440, height: 960 });
    await page.goto(server.url);
    await begin(page, false);
    const twice = await measure(page, "desktop-1440x960");
    assert.ok(twice.crisp && twice.canvas.width === 1280, `${twice.canvas.width} wide`);

    // The zoom of a 1280 x 800 window: fewer CSS pixels, each of 1.25 device pixels.
    await page.setViewport({ width: 1280, height: 800 });
    const plain = await measure(page, "desktop-1280x800");
    await page.setViewport({ width: 1024, height: 640, deviceScaleFactor: 1.25 });
    const zoomed = await measure(page, "desktop-1280x800-at-125-percent");
    assert.ok(zoomed.canvas.width * 1.25 >= plain.canvas.width - 4,
              `${zoomed.canvas.width} CSS pixels at 125 % against ${plain.canvas.width} at 100 %`);
    assert.match(zoomed.help, /ratón/);
  });
});

const kPhone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const kDesktop = { width: 1000, height: 760 };

describe("the site, installed", () => {
  test("a phone can install it, and after one visit it plays with no network, from a folder of its host",
       async (t) => {
    const host = await serveAt(site, "/juegos/zurpiloneros/");
    t.after(() => host.stop());
    const page = await openPage(t, kPhone, { own: false });
    const requests = [];
    page.on("request", (request) => requests.push(request.url()));
    await page.goto(host.url);
    await begin(page, true);
    await waitForPicture(page, "portada.rle");
    const session = await page.createCDPSession();
    assert.deepEqual((await session.send("Page.getInstallabilityErrors")).installabilityErrors, []);
    assert.deepEqual(requests.filter((url) => !url.startsWith(host.url)), [], "a file asked outside the site's folder");
    await page.evaluate(() => navigator.serviceWorker.ready);

    host.stop();
    await page.reload();
    await begin(page, true);
    await reachMenu(page);
    assert.deepEqual(page.errors, []);
  });

  test("a new version on the host replaces the one kept", async (t) => {
    let version = "uno";
    const host = await serveAt(site, "/", (name, bytes) => {
      if (name === "sw.js") return String(bytes).replace(/kVersion = "\w+"/, `kVersion = "${version}"`);
      if (name === "index.html") return String(bytes).replace("<title>Zurpiloneros", `<title>${version}`);
      return bytes;
    });
    t.after(() => host.stop());
    const page = await openPage(t, kDesktop);
    await page.goto(host.url);
    await page.evaluate(() => navigator.serviceWorker.ready);
    assert.equal(await page.title(), "uno");

    // The browser looks for a new service worker at each visit: the page, shown from the old
    // version, is loaded again from the new one, whose files replace the old version's.
    version = "dos";
    await page.reload();
    for (const deadline = Date.now() + kTimeoutMs; await page.title().catch(() => "") !== "dos";) {
      assert.ok(Date.now() < deadline, "the new version was never shown");
      await sleep(100);
    }
    assert.deepEqual((await page.evaluate(() => caches.keys())).map((name) => name.split(" ").pop()), ["dos"]);
  });
});

describe("a load that fails says why, in Spanish", () => {
  const without = (file) => (name, bytes) => (name === file ? null : bytes);
  const cases = [
    { what: "juego.data missing", alter: without("juego.data"),
      message: /^No se pudo cargar el juego: el servidor no tiene juego\.data \(error 404\)\.$/ },
    { what: "juego.data cut short",
      alter: (name, bytes) => (name === "juego.data" ? bytes.subarray(0, bytes.length - 1000) : bytes),
      message: /^No se pudo cargar el juego: el fichero juego\.data está dañado\.$/ },
    // A host that answers every unknown name with a page of its own.
    { what: "juego.wasm answered with a web page",
      alter: (name, bytes) => (name === "juego.wasm" ? "<!doctype html><p>Not found</p>" : bytes),
      message: /^No se pudo cargar el juego: el fichero juego\.wasm está dañado\.$/ },
    { what: "juego.data never coming", alter: (name, bytes) => (name === "juego.data" ? new Promise(() => {}) : bytes),
      message: /^No se pudo cargar el juego: la descarga de juego\.data se ha detenido\. Comprueba la conexión/ },
    // A valid module, but not the game's.
    { what: "juego.wasm of another build",
      alter: (name, bytes) => (name === "juego.wasm" ? Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]) : bytes),
      message: /^No se pudo poner en marcha el juego: sus ficheros están dañados o son de versiones distintas\.$/ },
    { what: "juego.js cut short", uncaught: true,
      alter: (name, bytes) => (name === "juego.js" ? bytes.subarray(0, bytes.length / 2) : bytes),
      message: /^No se pudo cargar el juego: el fichero juego\.js está dañado\.$/ },
    { what: "juego.js missing", alter: without("juego.js"),
      message: /^No se pudo cargar el juego: el servidor no tiene juego\.js\.$/ },
    { what: "a browser without WebAssembly",
      beforeLoad: () => delete globalThis.WebAssembly,
      message: /^Este navegador no puede ejecutar el juego: no tiene WebAssembly\. Prueba con uno actual\.$/ },
    { what: "the page opened as a file", url: () => `file://${site}/index.html`,
      message: /^El juego no se puede abrir como un fichero del disco: ábrelo desde un servidor web/ },
  ];
  for (const { what, alter, beforeLoad, url, message, uncaught } of cases) {
    test(what, async (t) => {
      const host = await serveAt(site, "/", alter);
      t.after(() => host.stop());
      const page = await openPage(t, kDesktop);
      if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
      await page.goto(url ? url() : host.url);
      await page.waitForFunction(() => !document.getElementById("texto").textContent.startsWith("Cargando"),
                                 { timeout: kTimeoutMs });
      assert.match(await textOf(page), message);
      assert.ok(await page.$eval("#aviso", (notice) => notice.checkVisibility()), "the message is hidden");
      await page.click("#aviso");
      assert.match(await textOf(page), message, "a click started the game anyway");
      // A script cut short is the browser's to report; nothing else is left uncaught.
      if (!uncaught) assert.deepEqual(page.errors, []);
    });
  }

  test("JavaScript turned off", async (t) => {
    const page = await openPage(t, kDesktop);
    await page.setJavaScriptEnabled(false);
    await page.goto(server.url);
    const shown = await page.$eval("#aviso", (notice) => notice.innerText.trim());
    assert.equal(shown, "Zurpiloneros necesita JavaScript: actívalo en el navegador para jugar.");
  });
});

describe("the page around a game", () => {
  test("the game stopped by a fault of its own", async (t) => {
    const page = await openPage(t, kDesktop);
    await page.goto(server.url);
    await waitForText(page, "Pulsa para empezar");
    // The game's first wait fails in the page's side of it.
    await page.evaluate(() => {
      Module.onWait = () => {
        throw new RangeError("a fault of the game");
      };
    });
    await page.click("#aviso");
    await page.waitForFunction(() => document.getElementById("aviso").classList.contains("fatal"), { timeout: kTimeoutMs });
    assert.equal(await textOf(page), "El juego se ha detenido por un error interno.");
    assert.deepEqual(page.errors, []);
  });

  test("a page closed or reloaded in a game raises no uncaught error", async (t) => {
    const page = await openPage(t, kDesktop);
    // What the page could not catch is kept where the next page of the tab can read it.
    await page.evaluateOnNewDocument(() => {
      const keep = (what) => sessionStorage.setItem("uncaught", `${sessionStorage.getItem("uncaught") || ""}${what}\n`);
      addEventListener("error", (event) => keep(event.error?.message ?? event.message));
      addEventListener("unhandledrejection", (event) => keep(String(event.reason)));
    });
    await page.goto(server.url);
    await begin(page, false);
    await reachMenu(page);
    await page.keyboard.press("j");
    await waitForScreen(page, "an enemy on the board", (shown) => enemies(shown).length > 0);
    await page.reload();
    await waitForText(page, "Pulsa para empezar");
    assert.equal(await page.evaluate(() => sessionStorage.getItem("uncaught")), null);
    assert.deepEqual(page.errors, []);
  });

  test("a screen reader names the game, and after the end Tab and Enter play again", async (t) => {
    const page = await openPage(t, kDesktop);
    await page.goto(server.url);
    const tree = await page.accessibility.snapshot();
    const named = (node) => (node.role === "image" && node.name) || node.children?.map(named).find(Boolean);
    assert.equal(named(tree), "Zurpiloneros: la pantalla del juego");

    await begin(page, false);
    await reachMenu(page);
    await page.keyboard.press("Escape");
    await waitForText(page, "El juego ha terminado.");
    await page.keyboard.press("Tab");
    assert.equal(await page.evaluate(() => document.activeElement.textContent), "Jugar otra vez");
    await Promise.all([page.waitForNavigation(), page.keyboard.press("Enter")]);
    await waitForText(page, "Pulsa para empezar");
  });
});
