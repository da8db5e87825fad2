// Browser: the browser tests' rig — a static server for build/web on 127.0.0.1, Debian's headless
// Chromium driven over the DevTools protocol on a pipe (no npm packages), and PNG screenshots
// decoded for checks of what must be on screen.

import { spawn } from "node:child_process";
import { createServer } from "node:http";
import { mkdtempSync, readFileSync, rmSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import { extname, join, normalize } from "node:path";
import { inflateSync } from "node:zlib";

const TYPES = {
  ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream",
  ".png": "image/png", ".json": "application/json",
};

// Serves the files of `root` (and nothing above it) on a free loopback port.
export async function serve(root) {
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    const file = normalize(join(root, path === "/" ? "index.html" : path));
    if (!file.startsWith(normalize(root)) || !existsSync(file)) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { "Content-Type": TYPES[extname(file)] || "application/octet-stream", "Cache-Control": "no-store" });
    response.end(readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

export function findChromium() {
  for (const path of [process.env.LANES_CHROMIUM, "/usr/bin/chromium", "/usr/bin/chromium-browser"]) {
    if (path && existsSync(path)) return path;
  }
  return null;
}

// One headless Chromium with one page; `send` speaks the DevTools protocol to that page.
export class Browser {
  static async launch({ width = 540, height = 960, touch = true, extraArgs = [] } = {}) {
    const chromium = findChromium();
    if (!chromium) throw new Error("no Chromium: run scripts/install-deps.sh --web (or set LANES_CHROMIUM)");
    const profile = mkdtempSync(join(tmpdir(), "lanes-chromium-"));
    const args = [
      "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--remote-debugging-pipe",
      "--no-first-run", "--no-default-browser-check", "--disable-background-networking", "--mute-audio",
      "--autoplay-policy=user-gesture-required", `--user-data-dir=${profile}`, `--window-size=${width},${height}`,
    ];
    if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
    args.push(...extraArgs);
    const child = spawn(chromium, args, { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
    const browser = new Browser(child, profile);
    await browser.attach(width, height, touch);
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.console = [];
    this.stderr = "";
    let buffer = Buffer.alloc(0);
    child.stderr.on("data", (d) => { this.stderr = (this.stderr + d).slice(-4000); });
    child.stdio[4].on("data", (chunk) => {
      buffer = Buffer.concat([buffer, chunk]);
      let end;
      while ((end = buffer.indexOf(0)) >= 0) {
        const message = JSON.parse(buffer.subarray(0, end).toString("utf8"));
        buffer = buffer.subarray(end + 1);
        this.dispatch(message);
      }
    });
    this.exited = new Promise((resolve) => child.on("exit", resolve));
  }

  dispatch(message) {
    if (message.id && this.pending.has(message.id)) {
      const { resolve, reject } = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (message.error) reject(new Error(`${message.error.message} (${message.error.code})`));
      else resolve(message.result);
      return;
    }
    if (message.method === "Runtime.consoleAPICalled") {
      const text = message.params.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || "")).join(" ");
      this.console.push(text);
    }
    for (const listener of this.listeners) listener(message);
  }

  raw(method, params = {}, sessionId) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    this.child.stdio[3].write(JSON.stringify(message) + "\0");
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
  }

  send(method, params = {}) { return this.raw(method, params, this.session); }

  async attach(width, height, touch) {
    const { targetId } = await this.raw("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await this.raw("Target.attachToTarget", { targetId, flatten: true });
    this.session = sessionId;
    this.targetId = targetId;
    await this.send("Runtime.enable");
    await this.send("Page.enable");
    await this.send("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: 1, mobile: touch });
    if (touch) await this.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  }

  async open(url) {
    this.console = [];
    await this.send("Page.navigate", { url });
  }

  async reload() { await this.send("Page.reload", { ignoreCache: true }); }

  // The value of a JavaScript expression in the page (awaited when it is a promise).
  async evaluate(expression) {
    const result = await this.send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
    if (result.exceptionDetails) throw new Error(`page script failed: ${result.exceptionDetails.text} in ${expression}`);
    return result.result.value;
  }

  // Polls `expression` until it is truthy; its value, or an error naming `what` after `timeoutMs`.
  async waitFor(expression, what, timeoutMs = 30000) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      let value = null;
      try { value = await this.evaluate(expression); } catch { value = null; }
      if (value) return value;
      if (Date.now() > end) throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}`);
      await new Promise((r) => setTimeout(r, 100));
    }
  }

  // The game's own view of itself (see app/web/WebProbe.cpp), or null before it runs.
  async probe() {
    return this.evaluate(`(window.Module && Module.calledRun) ? JSON.parse(Module.ccall("lanes_probe", "string")) : null`);
  }

  // The page as a PNG's bytes, and decoded.
  async screenshotPng() {
    const { data } = await this.send("Page.captureScreenshot", { format: "png" });
    return Buffer.from(data, "base64");
  }
  async screenshot() { return decodePng(await this.screenshotPng()); }

  async touch(type, points) {
    await this.send("Input.dispatchTouchEvent", { type, touchPoints: points.map(([x, y]) => ({ x, y, id: 0 })) });
  }

  // Resolves after the page's next animation frame: the game has read what came before.
  async nextFrame() {
    await this.evaluate("new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)))");
  }

  // A finger's stroke from (x, y) by (dx, dy) CSS pixels, one move per frame of the game, so that
  // the game sees it as a person's swipe however slowly the page draws.
  async swipe(x, y, dx, dy, steps = 3) {
    await this.touch("touchStart", [[x, y]]);
    for (let i = 1; i <= steps; ++i) {
      await this.nextFrame();
      await this.touch("touchMove", [[x + (dx * i) / steps, y + (dy * i) / steps]]);
    }
    await this.nextFrame();
    await this.touch("touchEnd", []);
  }

  // A key pressed and released, by its place on the keyboard (KeyboardEvent.code).
  async key(code, keyName) {
    for (const type of ["keyDown", "keyUp"]) {
      await this.send("Input.dispatchKeyEvent", { type, code, key: keyName, windowsVirtualKeyCode: 0 });
      await this.nextFrame();
    }
  }

  // A left-button drag with the mouse, one move per frame.
  async drag(x, y, dx, dy) {
    await this.send("Input.dispatchMouseEvent", { type: "mousePressed", x, y, button: "left", clickCount: 1 });
    await this.nextFrame();
    await this.send("Input.dispatchMouseEvent", { type: "mouseMoved", x: x + dx, y: y + dy, button: "left", buttons: 1 });
    await this.nextFrame();
    await this.send("Input.dispatchMouseEvent", { type: "mouseReleased", x: x + dx, y: y + dy, button: "left", clickCount: 1 });
  }

  async tap(x, y) {
    await this.touch("touchStart", [[x, y]]);
    await new Promise((r) => setTimeout(r, 50));
    await this.touch("touchEnd", []);
  }

  async close() {
    // Browser.close lets Chromium end its helper processes; a kill is for one that hangs.
    this.raw("Browser.close").catch(() => {});
    const exited = await Promise.race([this.exited.then(() => true), new Promise((r) => setTimeout(() => r(false), 5000))]);
    if (!exited) {
      this.child.kill("SIGKILL");
      await this.exited;
    }
    try {
      rmSync(this.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
    } catch (error) {
      console.log(`note: the browser profile ${this.profile} is left behind (${error.code})`);
    }
  }
}

// RGBA rows top to bottom from an 8-bit RGB or RGBA PNG (what Chromium writes).
export function decodePng(bytes) {
  let offset = 8;
  let width = 0, height = 0, colorType = 0;
  const idat = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString("ascii", offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === "IHDR") { width = body.readUInt32BE(0); height = body.readUInt32BE(4); colorType = body[9]; }
    if (type === "IDAT") idat.push(body);
    offset += 12 + length;
  }
  const channels = colorType === 6 ? 4 : 3;
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 4);
  const row = Buffer.alloc(stride), prev = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? row[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let p = src[i];
      if (filter === 1) p += a;
      else if (filter === 2) p += b;
      else if (filter === 3) p += (a + b) >> 1;
      else if (filter === 4) { const q = a + b - c; const pa = Math.abs(q - a), pb = Math.abs(q - b), pc = Math.abs(q - c); p += pa <= pb && pa <= pc ? a : pb <= pc ? b : c; }
      row[i] = p & 0xff;
    }
    for (let x = 0; x < width; ++x) {
      out[(y * width + x) * 4] = row[x * channels];
      out[(y * width + x) * 4 + 1] = row[x * channels + 1];
      out[(y * width + x) * 4 + 2] = row[x * channels + 2];
      out[(y * width + x) * 4 + 3] = channels === 4 ? row[x * channels + 3] : 255;
    }
    row.copy(prev);
  }
  return new Shot(width, height, out);
}

// A screenshot with regions named as fractions of its size (0, 0 the top-left), as the desktop's
// look tests read theirs.
export class Shot {
  constructor(width, height, rgba) { Object.assign(this, { width, height, rgba }); }
  forEach(x0, y0, x1, y1, f) {
    for (let y = Math.floor(y0 * this.height); y < Math.min(this.height, Math.floor(y1 * this.height)); ++y)
      for (let x = Math.floor(x0 * this.width); x < Math.min(this.width, Math.floor(x1 * this.width)); ++x)
        f(this.rgba, (y * this.width + x) * 4);
  }
  mean(x0, y0, x1, y1) {
    let r = 0, g = 0, b = 0, n = 0;
    this.forEach(x0, y0, x1, y1, (p, i) => { r += p[i]; g += p[i + 1]; b += p[i + 2]; ++n; });
    return n ? { r: r / n, g: g / n, b: b / n } : { r: 0, g: 0, b: 0 };
  }
  brightShare(x0, y0, x1, y1, luma) {
    let bright = 0, n = 0;
    this.forEach(x0, y0, x1, y1, (p, i) => { bright += 0.299 * p[i] + 0.587 * p[i + 1] + 0.114 * p[i + 2] > luma ? 1 : 0; ++n; });
    return n ? bright / n : 0;
  }
  colourCount() {
    const seen = new Set();
    this.forEach(0, 0, 1, 1, (p, i) => seen.add(((p[i] >> 4) << 8) | ((p[i + 1] >> 4) << 4) | (p[i + 2] >> 4)));
    return seen.size;
  }
}
