// The replay page in a real headless Chromium: drover-sim writes the replay of a run, and the
// page, opened from disk, must show what the run's printed timeline says, play, and draw.
// Usage: node tests/replay/browser_test.mjs DROVER_SIM WORK_DIR
import { execFileSync } from "node:child_process";
import { mkdirSync, statSync } from "node:fs";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { launch } from "../../tools/replay/chromium.mjs";

const [sim, workDir] = process.argv.slice(2);
if (!sim || !workDir) {
  console.error("usage: browser_test.mjs DROVER_SIM WORK_DIR");
  process.exit(2);
}
// The whole check is bounded: a hung browser fails it instead of holding up the build.
setTimeout(() => { console.error("replay browser test: still running after 180 s"); process.exit(1); }, 180000).unref();

let failures = 0;
function check(holds, what) {
  if (!holds) { failures++; console.error(`FAILED: ${what}`); }
}

// "[12:16.500] ...; money $664.41 (+$555.01); herd 0; ..." -> { ms, money, herd }
function readTimeline(stdout) {
  const events = [];
  for (const line of stdout.split("\n")) {
    const m = /^\[(\d+):(\d\d)\.(\d{3})\] (.*)$/.exec(line);
    if (!m) continue;
    const ms = Number(m[1]) * 60000 + Number(m[2]) * 1000 + Number(m[3]);
    const parts = m[4].split("; ");
    const money = parts.map((p) => /^money (-?\$\d+\.\d\d)/.exec(p)).find(Boolean);
    const herd = parts.map((p) => /^herd (\d+)$/.exec(p)).find(Boolean);
    events.push({ ms, money: money && money[1], herd: herd && herd[1] });
  }
  return events;
}
// What the timeline says held at t: the last money and herd noted at or before it.
function stateAt(events, t) {
  const s = { money: null, herd: null };
  for (const e of events) {
    if (e.ms > t) break;
    if (e.money) s.money = e.money;
    if (e.herd) s.herd = e.herd;
  }
  return s;
}
function clock(ms) {
  const p = (n, w) => String(n).padStart(w, "0");
  return `${p(Math.floor(ms / 60000), 2)}:${p(Math.floor(ms / 1000) % 60, 2)}.${p(ms % 1000, 3)}`;
}

function writeReplay(name, args) {
  const file = join(workDir, `${name}.html`);
  const stdout = execFileSync(sim, [...args, "--replay", file], { encoding: "utf8", maxBuffer: 1 << 26 });
  const owned = /^  still the mode's (\d+) characters/m.exec(stdout);
  return { file, url: pathToFileURL(resolve(file)).href, events: readTimeline(stdout), ownedAtEnd: owned && owned[1] };
}

// Opens a page and records every request it makes and every error it reports.
async function open(browser, url) {
  const page = await browser.newPage({ viewport: { width: 1280, height: 1000 } });
  const seen = { requests: [], errors: [] };
  page.on("request", (r) => seen.requests.push(r.url()));
  page.on("console", (m) => { if (m.type() === "error" || m.type() === "warning") seen.errors.push(m.text()); });
  page.on("pageerror", (e) => seen.errors.push(String(e)));
  await page.goto(url);
  await page.waitForSelector('[data-field="money"]:not(:empty)');
  return { page, seen };
}
const shown = async (page, name) => (await page.textContent(`[data-field="${name}"]`)).trim();

async function showsTimelineAt(page, events, t, how) {
  const want = stateAt(events, t);
  if (how === "hash") await page.evaluate((h) => { location.hash = h; }, `#t=${clock(t)}`);
  await page.waitForFunction((c) => document.querySelector('[data-field="time"]').textContent === c, clock(t),
                             { timeout: 5000 });
  const money = await shown(page, "money"), herd = await shown(page, "herd");
  check(money === want.money, `at ${clock(t)} the page shows money ${money}, the timeline ${want.money}`);
  check(herd === want.herd, `at ${clock(t)} the page shows herd ${herd}, the timeline ${want.herd}`);
}

// Not blank: many colours, and no one colour covering nearly all of it.
async function notBlank(browser, png) {
  const page = await browser.newPage();
  const r = await page.evaluate(async (b64) => {
    const img = new Image();
    img.src = "data:image/png;base64," + b64;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = img.width; c.height = img.height;
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data, counts = new Map();
    for (let i = 0; i < px.length; i += 4) {
      const k = (px[i] << 16) | (px[i + 1] << 8) | px[i + 2];
      counts.set(k, (counts.get(k) || 0) + 1);
    }
    return { colours: counts.size, top: Math.max(...counts.values()) / (px.length / 4), w: c.width, h: c.height };
  }, png.toString("base64"));
  await page.close();
  return r;
}

mkdirSync(workDir, { recursive: true });
const drive = writeReplay("cattle-drive", []);
const driveBytes = statSync(drive.file).size;
console.log(`replay of the default drive: ${driveBytes} bytes, ${drive.events.length} timeline events`);
check(driveBytes < 1 << 20, `the default drive's page stays small enough to mail: ${driveBytes} bytes, at most 1 MiB`);
const browser = await launch();
try {
  // Opened from disk: no request but the page itself, no error; a few fresh loads at #t= times.
  const money = drive.events.filter((e) => e.money);
  const sale = money[money.length - 1];
  const fresh = [sale.ms, sale.ms - 1, 150000];
  let first = null;
  for (const t of fresh) {
    const o = await open(browser, `${drive.url}#t=${clock(t)}`);
    await showsTimelineAt(o.page, drive.events, t, "load");
    check(await o.page.getAttribute("#play", "data-action") === "play", `opened at #t=${clock(t)} paused`);
    if (t === sale.ms) {
      const owned = await shown(o.page, "owned");
      check(owned === drive.ownedAtEnd, `at the end the mode owns ${owned} characters, the summary says ${drive.ownedAtEnd}`);
    }
    check(o.seen.requests.length === 1 && o.seen.requests[0].startsWith(drive.url.split("#")[0]),
          `the page asks for nothing but itself: ${JSON.stringify(o.seen.requests)}`);
    check(o.seen.errors.length === 0, `no console error: ${JSON.stringify(o.seen.errors)}`);
    if (first) await o.page.close(); else first = o;
  }

  // Every change of money or herd, at its moment and a millisecond before, through the fragment.
  const page = first.page;
  let moments = 0;
  for (const e of drive.events.filter((x) => x.money || x.herd)) {
    for (const t of [e.ms - 1, e.ms]) {
      if (stateAt(drive.events, t).money === null) continue;  // before the first frame
      await showsTimelineAt(page, drive.events, t, "hash");
      moments++;
    }
  }
  console.log(`money and herd checked at ${moments + fresh.length} moments`);

  // Playing moves the clock on; the right arrow steps one second.
  await page.evaluate(() => { location.hash = "#t=02:00.000"; });
  await page.waitForFunction(() => document.querySelector('[data-field="time"]').textContent === "02:00.000");
  await page.keyboard.press("ArrowRight");
  check(await shown(page, "time") === "02:01.000", "the right arrow steps a second on");
  await page.keyboard.press("Space");
  await page.waitForTimeout(1000);
  await page.click("#play");
  const after = await shown(page, "time");
  check(after > "02:01.000", `playing moves the clock on (02:01.000 became ${after})`);

  // Space toggles once even with the play button focused; clicking the timeline or the chart goes there.
  await page.focus("#play");
  await page.keyboard.press("Space");
  check(await page.getAttribute("#play", "data-action") === "pause", "space on the focused play button plays");
  await page.keyboard.press("Space");
  check(await page.getAttribute("#play", "data-action") === "play", "space again pauses");
  const wages = drive.events.findIndex((e) => e.ms > 300000 && e.money);
  await page.locator("#timeline li").nth(wages).click();
  check(await shown(page, "time") === clock(drive.events[wages].ms), "a click on the timeline goes to its moment");
  check(await shown(page, "money") === drive.events[wages].money, "and shows the money it noted");
  const chart = await page.locator("#chart").boundingBox();
  await page.mouse.click(chart.x + chart.width / 2, chart.y + chart.height / 2);
  const half = (await shown(page, "time")).split(/[:.]/).map(Number);
  const clicked = half[0] * 60000 + half[1] * 1000 + half[2], length = sale.ms;
  check(clicked > 0.4 * length && clicked < 0.6 * length, `a click mid-chart goes mid-run (${clock(clicked)})`);

  // A picture of the page: not blank.
  await page.evaluate(() => { location.hash = "#t=04:00.000"; });
  await page.waitForFunction(() => document.querySelector('[data-field="time"]').textContent === "04:00.000");
  const png = await page.screenshot({ path: join(workDir, "cattle-drive.png") });
  const look = await notBlank(browser, png);
  check(look.colours > 50 && look.top < 0.8, `the screenshot is not blank (${JSON.stringify(look)})`);
  check(first.seen.errors.length === 0, `no console error while playing: ${JSON.stringify(first.seen.errors)}`);
  check(first.seen.requests.length === 1, `no request while playing: ${JSON.stringify(first.seen.requests)}`);

  // Other runs: a raid, and an idle run with every run option.
  for (const [name, args, mark] of [["rustler-raid", ["rustler-raid"], "raid"],
                                    ["idle", ["--idle", "--minutes", "1.5", "--seed", "3", "--fps", "20"], null]]) {
    const r = writeReplay(name, args);
    const o = await open(browser, `${r.url}#t=${clock(r.events[r.events.length - 1].ms)}`);
    const last = r.events[r.events.length - 1].ms;
    await showsTimelineAt(o.page, r.events, last, "load");
    if (mark) {
      const marks = await o.page.evaluate(() => JSON.parse(document.getElementById("replay-data").textContent).marks);
      check(marks.some((m) => m[1] === mark), `the ${name} replay marks a ${mark}`);
    }
    check(o.seen.errors.length === 0 && o.seen.requests.length === 1, `${name} replay opens cleanly: ${JSON.stringify(o.seen)}`);
    await o.page.close();
  }
} finally {
  await browser.close();
}
if (failures) {
  console.error(`replay browser test: ${failures} failure(s)`);
  process.exit(1);
}
console.log("replay browser test: every check passed");
