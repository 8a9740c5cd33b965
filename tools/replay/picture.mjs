// Takes a picture of a replay page in headless Chromium, opened paused at one game time.
// Usage: node tools/replay/picture.mjs PAGE.html OUT.png MM:SS[.mmm]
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
} finally {
  await browser.close();
}
