// The browser tests: the web build served on 127.0.0.1 and played in headless Chromium.
//   node browser_test.mjs --site build/web --case menu|touch|keys|report|reload|pause|corrupt|nowebgl|nostorage [--native build/ci/lanes]
//   [--shot menu.png]
// Prints "N passed, M failed" and exits non-zero on a failure.

import { Browser, decodePng, serve } from "./Browser.mjs";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, a, i, all) => (a.startsWith("--") ? [...pairs, [a.slice(2), all[i + 1]]] : pairs), []));
const site = resolve(args.site || "build/web");
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

let passed = 0;
let failed = 0;
function check(ok, what) {
  if (ok) ++passed;
  else ++failed;
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
}

// The menu is up once the Play button can be tapped.
async function openMenu(browser, url) {
  await browser.open(url);
  await browser.waitFor(`window.Module && Module.lanesFirstFrameMs`, "the first frame", 30000);
  return browser.waitFor(`(window.Module && Module.calledRun && JSON.parse(Module.ccall("lanes_probe", "string")).playButton) || null`,
                         "the Play button", 30000);
}

// A point of the game's screen (device pixels, origin bottom-left) in the page's CSS pixels.
async function toCss(browser, point) {
  return browser.evaluate(`(() => { const c = document.getElementById("canvas"); const r = c.getBoundingClientRect();
    const s = r.width / c.width; return [r.left + ${point.x} * s, r.top + (c.height - ${point.y}) * s]; })()`);
}

async function startRun(browser, url) {
  const play = await openMenu(browser, url);
  const [x, y] = await toCss(browser, play);
  await browser.tap(x, y);
  await browser.waitFor(`JSON.parse(Module.ccall("lanes_probe", "string")).status === "running"`, "the run to start", 10000);
}

const cases = {
  async menu(browser, url) {
    await openMenu(browser, url);
    const firstFrameMs = await browser.evaluate("Module.lanesFirstFrameMs");
    console.log(`first frame ${firstFrameMs.toFixed(0)} ms after navigation`);
    await sleep(1000);
    const png = await browser.screenshotPng();
    if (args.shot) writeFileSync(args.shot, png);
    const shot = decodePng(png);
    check(shot.colourCount() > 20, "the menu is not a blank frame");
    check(shot.brightShare(0, 0, 1, 0.1, 180) > 0.01, "the coins and best score are drawn in the top bar");
    const sky = shot.mean(0.2, 0.15, 0.8, 0.3);
    check(sky.b > sky.r, "the sky behind the carousel is blue");
    const hidden = await browser.evaluate(`document.getElementById("overlay").classList.contains("hidden")`);
    check(hidden, "the loading overlay is gone once the game draws");
  },

  async touch(browser, url) {
    await startRun(browser, url);
    const probe = () => browser.probe();
    check((await probe()).status === "running", "a tap on Play starts a run");
    await browser.waitFor(`JSON.parse(Module.ccall("lanes_probe", "string")).motion === "running"`, "the runner to run", 10000);
    // Each stroke crosses most of the screen in one frame: a fast swipe even when the page draws
    // slowly (the speed is measured over the frame's real time).
    const [left, top] = await toCss(browser, { x: 0, y: 960 });
    const at = (fx, fy) => [left + fx * 540, top + fy * 960];
    const strokes = [
      [at(0.1, 0.5), 430, 0, (p) => p.lane === "right", "a swipe right moves the runner to the right lane"],
      [at(0.9, 0.5), -430, 0, (p) => p.lane === "middle", "a swipe left moves it back to the middle"],
      [at(0.5, 0.85), 0, -670, (p) => p.motion === "jumping", "a swipe up makes it jump"],
      [at(0.5, 0.15), 0, 670, (p) => p.motion === "sliding", "a swipe down makes it slide"],
    ];
    // The first run is the tutorial: on a slow page the runner can meet an obstacle before a stroke
    // and crash. The game rightly ignores swipes until it has set the track back, so the stroke is
    // made again then, as a player would; the lane is kept through it.
    const steerable = `(() => { const p = JSON.parse(Module.ccall("lanes_probe", "string"));
                                 return p.motion === "running" && !p.rewinding; })()`;
    const watch = async (done) => {
      for (const end = Date.now() + 10000; Date.now() < end; await sleep(50)) {
        const p = await probe();
        if (done(p)) return "done";
        if (p.motion === "dead") return "crashed";
      }
      return "nothing";
    };
    for (const [[x, y], dx, dy, done, what] of strokes) {
      let seen = "crashed";
      for (let attempt = 0; attempt < 3 && seen === "crashed"; ++attempt) {
        await browser.waitFor(steerable, "the runner to run on a still track", 10000);
        // Watched from the stroke's start: on a slow page a jump can be over before the finger lifts.
        [seen] = await Promise.all([watch(done), browser.swipe(x, y, dx, dy, 1)]);
        if (seen === "crashed") console.log(`the runner crashed before "${what}" took; the stroke is made again`);
      }
      check(seen === "done", what);
    }
  },

  async report(browser, url) {
    const seed = args.seed || "1";
    await browser.open(`${url}?autoplay&seed=${seed}&runs=1`);
    await browser.waitFor(`window.Module && Module.lanesExitCode !== undefined`, "the pilot's run", 180000);
    const line = browser.console.find((t) => t.startsWith("{\"score\""));
    check(line !== undefined, "the pilot's run prints its report to the console");
    if (!args.native) { check(false, "the desktop build to compare with (--native build/ci/lanes)"); return; }
    const data = mkdtempSync(join(tmpdir(), "lanes-native-"));
    const native = execFileSync(args.native, ["--headless", "--autoplay", "--seed", seed, "--runs", "1", "--report", "json", "--data-dir", data],
                                { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] });
    rmSync(data, { recursive: true, force: true });
    const expected = JSON.parse(native.split("\n").find((t) => t.startsWith("{")));
    const got = line ? JSON.parse(line) : {};
    for (const field of Object.keys(expected)) {
      check(JSON.stringify(got[field]) === JSON.stringify(expected[field]),
            `report field ${field}: browser ${JSON.stringify(got[field])}, desktop ${JSON.stringify(expected[field])}`);
    }
  },

  async reload(browser, url) {
    await browser.open(`${url}?autoplay&seed=2&runs=2&save`);
    await browser.waitFor(`window.Module && Module.lanesExitCode !== undefined`, "the pilot's two runs", 240000);
    await browser.waitFor(`Module.lanesSavesPersisted > 0`, "a save to reach IndexedDB", 10000);
    const before = await browser.probe();
    check(before.coins > 0 && before.topScore > 0, `the runs earned coins and a best score (${before.coins}, ${before.topScore})`);
    await openMenu(browser, url);
    const after = await browser.probe();
    check(after.coins === before.coins, `a reload keeps the coins (${after.coins})`);
    check(after.topScore === before.topScore, `a reload keeps the best score (${after.topScore})`);
  },

  async pause(browser, url) {
    await startRun(browser, url);
    await sleep(500);
    const audio = () => browser.evaluate(`Module.lanesAudioContexts.map((c) => c.state).join(",")`);
    check((await audio()).includes("running"), `the tap on Play unlocked the game's audio (${await audio()})`);
    const setHidden = (hidden) => browser.evaluate(`(() => {
      Object.defineProperty(document, "hidden", { value: ${hidden}, configurable: true });
      Object.defineProperty(document, "visibilityState", { value: "${hidden ? "hidden" : "visible"}", configurable: true });
      document.dispatchEvent(new Event("visibilitychange")); })()`);
    await setHidden(true);
    const hidden = await browser.probe();
    check(hidden.status === "paused" && hidden.timeScale === 0, `hiding the page pauses the run (${hidden.status}, time scale ${hidden.timeScale})`);
    await sleep(300);
    check(!(await audio()).includes("running"), `the page's audio is suspended while it is hidden (${await audio()})`);
    await setHidden(false);
    await sleep(500);
    const shown = await browser.probe();
    check(shown.status === "paused", "showing it again leaves the run paused for the player to resume");
  },


  // A desktop browser: the arrow keys steer and a mouse drag is a swipe.
  async keys(browser, url) {
    const play = await openMenu(browser, url);
    const [px, py] = await toCss(browser, play);
    await browser.drag(px, py, 0, 0);
    await browser.waitFor(`JSON.parse(Module.ccall("lanes_probe", "string")).status === "running"`, "a click on Play to start the run", 10000);
    check(true, "a mouse click on Play starts a run in a page wider than the game");
    await browser.waitFor(`JSON.parse(Module.ccall("lanes_probe", "string")).motion === "running"`, "the runner to run", 10000);
    const lane = async (want) => {
      for (const end = Date.now() + 10000; Date.now() < end; await sleep(50)) if ((await browser.probe()).lane === want) return true;
      return false;
    };
    await browser.key("ArrowRight", "ArrowRight");
    check(await lane("right"), "the right arrow key moves the runner to the right lane");
    const [left, top] = await toCss(browser, { x: 0, y: 960 });
    const [seen] = await Promise.all([lane("middle"), browser.drag(left + 0.9 * 540, top + 0.5 * 960, -430, 0)]);
    check(seen, "a mouse drag to the left moves it back to the middle");
  },

  // A damaged save in IndexedDB is kept aside and the game starts from a new one.
  async corrupt(browser, url) {
    await openMenu(browser, url);
    await browser.evaluate(`new Promise((done, fail) => { Module.FS.writeFile("/save/save.kv", "not a save");
      Module.FS.syncfs(false, (e) => (e ? fail(e) : done())); })`);
    await openMenu(browser, url);
    const files = await browser.evaluate(`Module.FS.readdir("/save").filter((f) => f !== "." && f !== "..").sort().join(",")`);
    check(files.includes("save.kv.bad-1"), `the damaged save is kept aside (${files})`);
    check(browser.console.some((t) => t.includes("is not a usable save")), "the console says why the save was set aside");
    const probe = await browser.probe();
    check(probe.coins === 0 && probe.topScore === 0, "the game starts from a new save");
  },

  // A browser without WebGL 2 gets a plain message, not a blank page.
  async nowebgl(browser, url) {
    await browser.open(url);
    const text = await browser.waitFor(`(() => { const m = document.getElementById("message").textContent;
      return m.includes("WebGL 2") ? m : null; })()`, "the WebGL 2 message", 20000);
    check(text.includes("needs WebGL 2"), `the page says what is missing: "${text}"`);
  },

  // A private window without IndexedDB: the game plays on and says nothing is saved.
  async nostorage(browser, url) {
    await browser.send("Page.addScriptToEvaluateOnNewDocument",
                       { source: `Object.defineProperty(window, "indexedDB", { value: undefined, configurable: true });` });
    const play = await openMenu(browser, url);
    check(play !== null, "the menu comes up without storage");
    check(browser.console.some((t) => t.includes("playing on without saving")), "the console says the game is not saved");
  },
};

// Some cases need a browser started differently.
// The desktop browser is wider than the game, so the canvas sits in the middle of the page.
const launchOptions = { nowebgl: { extraArgs: ["--disable-3d-apis"] }, keys: { touch: false, width: 1000, height: 960 } };

const run = cases[args.case];
if (!run) {
  console.error(`unknown case '${args.case}'; one of ${Object.keys(cases).join(", ")}`);
  process.exit(2);
}
const server = await serve(site);
const browser = await Browser.launch(launchOptions[args.case] || {});
try {
  await run(browser, server.url);
} catch (error) {
  check(false, `${args.case}: ${error.message}`);
  console.log(browser.console.slice(-15).join("\n"));
} finally {
  await browser.close();
  server.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 && passed > 0 ? 0 : 1);
