// Takes a picture of a replay page in headless Chromium, opened paused at one game time. The
// overlay's lines the picture shows go into it as well, as a text chunk of "overlay: " lines, so
// that tools/check-replay-picture.sh can tell a picture the overlay has moved on from.
// Usage: node tools/replay/picture.mjs PAGE.html OUT.png MM:SS[.mmm]
import { readFileSync, writeFileSync } from "node:fs";
import { resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { launch } from "./chromium.mjs";

const [pagePath, out, at] = process.argv.slice(2);
if (!pagePath || !out || !/^\d+:\d\d(\.\d{1,3})?$/.test(at || "")) {
  console.error("usage: picture.mjs PAGE.html OUT.png MM:SS[.mmm]");
  process.exit(2);
}
const browser = await launch();
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  await page.goto(`${pathToFileURL(resolve(pagePath)).href}#t=${at}`);
  await page.waitForSelector('[data-field="money"]:not(:empty)');
  if (errors.length) throw new Error(`the page failed: ${errors.join("; ")}`);
  await page.screenshot({ path: out, fullPage: true });
  const overlay = await page.$$eval("#overlay > div:not(.hidden-note)", (lines) => lines.map((d) => d.textContent));
  writeFileSync(out, withTextChunk(readFileSync(out), "Drover overlay", "\n" + overlay.map((l) => `overlay: ${l}\n`).join("")));
} finally {
  await browser.close();
}

// The PNG with a tEXt chunk (keyword, NUL, Latin-1 text) right after its header chunk.
function withTextChunk(png, keyword, text) {
  const data = Buffer.concat([Buffer.from(keyword, "latin1"), Buffer.from([0]), Buffer.from(text, "latin1")]);
  const type = Buffer.from("tEXt", "latin1");
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([type, data])));
  const afterHeader = 8 + 12 + png.readUInt32BE(8);  // signature, then IHDR's length, type, data, CRC
  return Buffer.concat([png.subarray(0, afterHeader), length, type, data, crc, png.subarray(afterHeader)]);
}

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) {
    c ^= b;
    for (let k = 0; k < 8; k++) c = c & 1 ? (c >>> 1) ^ 0xedb88320 : c >>> 1;
  }
  return (c ^ 0xffffffff) >>> 0;
}
