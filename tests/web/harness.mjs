// harness.mjs -- the site served on 127.0.0.1 and a fresh headless Chromium to play it in
import http from "node:http";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
};

// Serves the folder as a plain static host does: files by name, 404 for anything else.
export async function serve(folder) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://host").pathname);
    const file = path.join(root, name === "/" ? "index.html" : name);
    if (!file.startsWith(root + path.sep)) {
      response.writeHead(404).end();
      return;
    }
    fs.readFile(file, (error, bytes) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { "content-type": types[path.extname(file)] || "text/plain" });
      response.end(bytes);
    });
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

// A browser on a profile of its own, so no test sees another's IndexedDB.
export async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "zurpiloneros-chromium-"));
  const args = [
    "--disable-gpu",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--autoplay-policy=no-user-gesture-required",
  ];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args,
    userDataDir: profile,
    protocolTimeout: 120_000,
  });
  return {
    browser,
    async close() {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

const siteTypes = { ...types, ".png": "image/png", ".webmanifest": "application/manifest+json" };

// Serves the folder under a path of the host (prefix, "/" to "/.../"), as a host of many sites
// does. alter(name, bytes) gives what a file is served as: other bytes, or null for none (a
// missing or broken file). stop() closes every connection too: the host has gone away.
export async function serveAt(folder, prefix, alter = (name, bytes) => bytes) {
  const root = path.resolve(folder);
  const sockets = new Set();
  const server = http.createServer(async (request, response) => {
    const pathname = decodeURIComponent(new URL(request.url, "http://host").pathname);
    const name = pathname === prefix ? "index.html" : pathname.slice(prefix.length);
    const file = path.join(root, name);
    const bytes = pathname.startsWith(prefix) && file.startsWith(root + path.sep) &&
                  await fs.promises.readFile(file).catch(() => null);
    const served = bytes ? await alter(name, bytes) : null;
    if (!served) {
      response.writeHead(404, { "content-type": "text/html" }).end("<h1>404</h1>");
      return;
    }
    response.writeHead(200, { "content-type": siteTypes[path.extname(file)] || "text/plain" });
    response.end(served);
  });
  server.on("connection", (socket) => {
    sockets.add(socket);
    socket.on("close", () => sockets.delete(socket));
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}${prefix}`,
    stop() {
      server.close();
      for (const socket of sockets) socket.destroy();
    },
  };
}
