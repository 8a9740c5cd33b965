// Starts Debian's headless Chromium through playwright-core for the replay's tests and pictures:
// no sandbox (these run as root), no GPU, and nothing that would reach for a network.
import { chromium } from "playwright-core";
import { existsSync } from "node:fs";

const Flags = [
  "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
  "--disable-background-networking", "--disable-component-update", "--disable-sync",
  "--disable-default-apps", "--disable-extensions", "--mute-audio",
];

export function chromiumPath() {
  const path = process.env.DROVER_CHROMIUM || "/usr/bin/chromium";
  if (!existsSync(path)) throw new Error(`no Chromium at ${path} (apt-get install chromium, or set DROVER_CHROMIUM)`);
  return path;
}

// Playwright gives every launch a fresh profile directory of its own and removes it after.
export async function launch() {
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args: Flags, timeout: 60000 });
}
