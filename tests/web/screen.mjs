// screen.mjs -- what the canvas shows, read as the game's colour indices, and what it should show
import fs from "node:fs";
import path from "node:path";

export const kWidth = 640;
export const kHeight = 480;
const kCellWidth = 8;
const kCellHeight = 16;

// The standard VGA palette, by colour index.
const kPalette = [
  [0x00, 0x00, 0x00], [0x00, 0x00, 0xaa], [0x00, 0xaa, 0x00], [0x00, 0xaa, 0xaa],
  [0xaa, 0x00, 0x00], [0xaa, 0x00, 0xaa], [0xaa, 0x55, 0x00], [0xaa, 0xaa, 0xaa],
  [0x55, 0x55, 0x55], [0x55, 0x55, 0xff], [0x55, 0xff, 0x55], [0x55, 0xff, 0xff],
  [0xff, 0x55, 0x55], [0xff, 0x55, 0xff], [0xff, 0xff, 0x55], [0xff, 0xff, 0xff],
];

// The canvas as a string of hex digits, one colour index a game pixel ("?" for no VGA
// colour); the canvas holds the picture at a whole multiple of its size.
export async function readScreen(page) {
  return page.evaluate((palette, width) => {
    const canvas = document.querySelector("canvas");
    const rgba = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    const index = new Map(palette.map(([r, g, b], i) => [(r << 16) | (g << 8) | b, i]));
    const multiple = canvas.width / width;
    let out = "";
    for (let y = 0; y < canvas.height; y += multiple) {
      for (let x = 0; x < canvas.width; x += multiple) {
        const p = (y * canvas.width + x) * 4;
        const colour = index.get((rgba[p] << 16) | (rgba[p + 1] << 8) | rgba[p + 2]);
        out += colour === undefined ? "?" : colour.toString(16);
      }
    }
    return out;
  }, kPalette, kWidth);
}

export function pixelAt(screen, x, y) {
  return parseInt(screen[y * kWidth + x], 16);
}

// A full-screen .rle picture: each byte is a run of (high nibble + 1) pixels of the low
// nibble's colour.
export function decodeRle(file) {
  let out = "";
  for (const byte of fs.readFileSync(file)) out += (byte & 15).toString(16).repeat((byte >> 4) + 1);
  return out.slice(0, kWidth * kHeight);
}

// The pixels of a square of the screen, row by row, as hex digits.
export function square(screen, x, y, size) {
  let out = "";
  for (let row = 0; row < size; ++row) out += screen.slice((y + row) * kWidth + x, (y + row) * kWidth + x + size);
  return out;
}

// A .raw digit image: 24 x 24 colour indices.
export function readRaw(file) {
  return [...fs.readFileSync(file)].map((byte) => (byte & 15).toString(16)).join("");
}

// The sprites of a sprites.cpp, by name: 24 rows of 24 hex digits each.
export function readSprites(file) {
  const sprites = {};
  const text = fs.readFileSync(file, "utf8");
  for (const [, name, body] of text.matchAll(/Sprite (\w+) = SpriteFromRows\(([^;]*)\);/g)) {
    sprites[name] = [...body.matchAll(/"([0-9A-Fa-f]{24})"/g)].map((m) => m[1]).join("").toLowerCase();
  }
  return sprites;
}

// The CP437 font the build made: 256 glyphs of 16 rows of 8 bits.
export function readFont(file) {
  const text = fs.readFileSync(file, "utf8");
  return [...text.matchAll(/\{((?:0x[0-9A-Fa-f]{2},? ?){16})\}/g)].map((m) =>
    m[1].split(",").map((byte) => parseInt(byte, 16)));
}

// The text of a row of the character grid (counted from 1), read by matching each cell's
// lit pixels (any colour but the background's) with the font; "?" where no glyph matches.
export function readText(screen, font, row, column, length, background = 0) {
  let text = "";
  for (let c = column; c < column + length; ++c) {
    const lines = [];
    for (let line = 0; line < kCellHeight; ++line) {
      let bits = 0;
      for (let x = 0; x < kCellWidth; ++x) {
        const lit = pixelAt(screen, (c - 1) * kCellWidth + x, (row - 1) * kCellHeight + line) !== background;
        if (lit) bits |= 0x80 >> x;
      }
      lines.push(bits);
    }
    const code = font.findIndex((glyph, i) => i >= 32 && glyph.every((bits, line) => bits === lines[line]));
    text += code < 0 ? "?" : code === 0xa4 ? "ñ" : String.fromCharCode(code);
  }
  return text;
}

export function dataFile(site, name) {
  return path.join(site, "..", "data", name);
}
