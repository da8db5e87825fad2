// The browser build's budgets: download size (gzip, as a server sends it), first frame from a
// local server in headless Chromium, and the frame time of a drawn pilot run.
//   node bench/web/bench_web.mjs [--site build/web] [--frames 180]

import { Browser, serve } from "../../tests/web/Browser.mjs";
import { readFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { gzipSync } from "node:zlib";

const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, a, i, all) => (a.startsWith("--") ? [...pairs, [a.slice(2), all[i + 1]]] : pairs), []));
const site = resolve(args.site || "build/web");
const frames = Number(args.frames || 180);

let total = 0;
for (const file of ["lanes.wasm", "lanes.data", "lanes.js", "index.html", "lanes-page.js"]) {
  const bytes = readFileSync(join(site, file));
  const packed = gzipSync(bytes, { level: 9 }).length;
  total += packed;
  console.log(`${file}: ${(bytes.length / 1e6).toFixed(2)} MB, ${(packed / 1e6).toFixed(2)} MB gzip`);
}
console.log(`download: ${(total / 1e6).toFixed(2)} MB gzip (budget 15 MB)`);

const server = await serve(site);
const browser = await Browser.launch();
try {
  const firsts = [];
  for (let i = 0; i < 3; ++i) {
    await browser.open(server.url);
    firsts.push(await browser.waitFor("window.Module && Module.lanesFirstFrameMs", "the first frame", 60000));
  }
  firsts.sort((a, b) => a - b);
  console.log(`first frame: ${firsts[1].toFixed(0)} ms median of 3 page loads (budget 3000 ms)`);

  await browser.open(`${server.url}?autoplay&seed=1`);
  await browser.waitFor("window.Module && Module.lanesFirstFrameMs", "the first frame", 60000);
  await new Promise((r) => setTimeout(r, 3000));  // into the pilot's run
  const times = await browser.evaluate(`new Promise((done) => { const t = []; let last = performance.now();
    function frame(now) { t.push(now - last); last = now; if (t.length < ${frames}) requestAnimationFrame(frame); else done(t); }
    requestAnimationFrame(frame); })`);
  times.sort((a, b) => a - b);
  const at = (q) => times[Math.min(times.length - 1, Math.floor(q * times.length))];
  console.log(`frame time, pilot run drawn at 540x960 by SwiftShader: ${at(0.5).toFixed(1)} ms median, ${at(0.99).toFixed(1)} ms 99th percentile over ${frames} frames`);
} finally {
  await browser.close();
  server.close();
}
