// The replay's player: reads the run from the page, draws the map, the panel, the money chart
// and the timeline for one moment of game time, and moves that moment on while playing.
"use strict";
(function () {
  const data = JSON.parse(document.getElementById("replay-data").textContent);

  const StrayFromCentreM = 15;   // cows farther than this from the herd's centre are strays
  const TrailMs = 8000;          // length of the trails behind moving characters
  const FollowMinSpanM = 120;    // the least the map shows across while it follows the action
  const Speeds = [1, 2, 4, 8, 16, 32, 64, 128, 256];
  const DefaultSpeed = 16;

  // What each kind of character looks like on the map, drawn in this order (riders over horses).
  const Looks = {
    cow_dead:      { colour: "#9a9a9a", label: "dead cow" },
    cowboy_horse:  { colour: "#8a5a2b", label: "horse" },
    rustler_horse: { colour: "#5b3a1e", label: "rustler's horse" },
    cow:           { colour: "#6b3f1f", label: "cow" },
    stray:         { colour: "#e07b00", label: "stray (over " + StrayFromCentreM + " m from the centre)" },
    cowboy:        { colour: "#1f5fbf", label: "cowboy" },
    rustler:       { colour: "#c0221b", label: "rustler" },
    player:        { colour: "#111111", label: "player" },
    centre:        { colour: "#6b3f1f", label: "herd's centre" },
    blip:          { colour: "#d4a017", label: "blip" },
    camp:          { colour: "#2e7d32", label: "camp" },
    other:         { colour: "#8c8c8c", label: "other character" },
  };
  // How near the player must be for a camp's prompt, by the camp's blip label.
  const CampReachM = { "Buy Cows": 5, "Sell Cows": 40 };
  const MarkKinds = [
    ["purchase", "#6b3f1f", "purchase"], ["hire", "#1f5fbf", "hire"], ["wages", "#7b3fb0", "wages"],
    ["sale", "#2e7d32", "sale"], ["raid", "#c0221b", "raid"], ["desertion", "#e07b00", "desertion"],
  ];
  const MarkColour = Object.fromEntries(MarkKinds.map(function (k) { return [k[0], k[1]]; }));

  // ---- the run, unpacked ------------------------------------------------------------------
  const startMs = data.startMs, endMs = Math.max(data.endMs, data.startMs);
  const sampleMs = [];
  data.samples.reduce(function (t, d) { t += d; sampleMs.push(t); return t; }, 0);
  const tracks = data.tracks.map(function (t) {
    const n = t.p.length / 2, xs = new Float64Array(n), ys = new Float64Array(n);
    let x = 0, y = 0;
    for (let i = 0; i < n; i++) {
      x += t.p[2 * i]; y += t.p[2 * i + 1];
      xs[i] = x / 10; ys[i] = y / 10;
    }
    return {
      handle: t.h, role: t.role, name: t.name || "", from: t.from, to: t.to, dead: t.dead, letGo: t.letGo,
      s: t.s, xs: xs, ys: ys,
    };
  });
  const byHandle = new Map(tracks.map(function (t) { return [t.handle, t]; }));

  // The last entry of a list of [gameMs, ...] at or before t (the first one before it starts).
  function lastAt(list, t) {
    let lo = 0, hi = list.length - 1, found = -1;
    while (lo <= hi) {
      const mid = (lo + hi) >> 1;
      if (list[mid][0] <= t) { found = mid; lo = mid + 1; } else { hi = mid - 1; }
    }
    return found;
  }
  function sampleIndexAt(t) {
    let lo = 0, hi = sampleMs.length - 1, found = -1;
    while (lo <= hi) {
      const mid = (lo + hi) >> 1;
      if (sampleMs[mid] <= t) { found = mid; lo = mid + 1; } else { hi = mid - 1; }
    }
    return found;
  }

  // Where a character is at t: between two samples, on the straight line joining them.
  function positionAt(tr, t, i) {
    const n = tr.xs.length, k = i - tr.s;
    if (k < 0) return [tr.xs[0], tr.ys[0]];
    if (k >= n - 1) return [tr.xs[n - 1], tr.ys[n - 1]];
    const t0 = sampleMs[i], t1 = sampleMs[i + 1], f = t1 > t0 ? Math.min(1, Math.max(0, (t - t0) / (t1 - t0))) : 0;
    return [tr.xs[k] + (tr.xs[k + 1] - tr.xs[k]) * f, tr.ys[k] + (tr.ys[k + 1] - tr.ys[k]) * f];
  }

  // Everything on the map at t.
  function sceneAt(t) {
    const i = sampleIndexAt(t), shown = [];
    for (const tr of tracks) {
      if (t < tr.from || t > tr.to) continue;
      const p = positionAt(tr, t, i);
      shown.push({
        tr: tr, x: p[0], y: p[1], i: i, dead: tr.dead >= 0 && t >= tr.dead, letGo: tr.letGo >= 0 && t >= tr.letGo,
      });
    }
    let cx = 0, cy = 0, cows = 0;
    for (const c of shown) if (c.tr.role === "cow" && !c.dead) { cx += c.x; cy += c.y; cows++; }
    const centre = cows ? { x: cx / cows, y: cy / cows } : null;
    for (const c of shown) {
      c.look = Looks[c.tr.role] ? c.tr.role : "other";
      if (c.tr.role === "cow") {
        if (c.dead) c.look = "cow_dead";
        else if (centre && Math.hypot(c.x - centre.x, c.y - centre.y) > StrayFromCentreM) c.look = "stray";
      }
    }
    return { shown: shown, centre: centre };
  }

  // ---- text as the timeline prints it -----------------------------------------------------
  function pad(n, w) { return String(n).padStart(w, "0"); }
  function clock(ms) {
    ms = Math.max(0, Math.round(ms));
    return pad(Math.floor(ms / 60000), 2) + ":" + pad(Math.floor(ms / 1000) % 60, 2) + "." + pad(ms % 1000, 3);
  }
  function money(cents) {
    const m = Math.abs(cents);
    return (cents < 0 ? "-" : "") + "$" + Math.floor(m / 100) + "." + pad(m % 100, 2);
  }
  // "#t=MM:SS" or "#t=MM:SS.mmm" -> ms, or null.
  function parseFragment(hash) {
    const m = /^#t=(\d+):([0-5]?\d)(?:\.(\d{1,3}))?$/.exec(hash);
    if (!m) return null;
    return Number(m[1]) * 60000 + Number(m[2]) * 1000 + (m[3] ? Number(m[3].padEnd(3, "0")) : 0);
  }

  // ---- page furniture ---------------------------------------------------------------------
  const $ = function (id) { return document.getElementById(id); };
  const field = function (name) { return document.querySelector('[data-field="' + name + '"]'); };
  $("about").textContent = data.about + (data.passed ? "" : " (some expectations failed: see the timeline)");

  const speedSelect = $("speed");
  for (const s of Speeds) {
    const o = document.createElement("option");
    o.value = String(s); o.textContent = s + "x";
    if (s === DefaultSpeed) o.selected = true;
    speedSelect.appendChild(o);
  }
  const scrub = $("scrub");
  scrub.min = String(startMs); scrub.max = String(endMs);
  $("length").textContent = "of " + clock(endMs);

  const timelineList = $("timeline");
  const timelineItems = data.timeline.map(function (e) {
    const li = document.createElement("li"), tm = document.createElement("time");
    tm.textContent = clock(e[0]);
    li.appendChild(tm);
    li.appendChild(document.createTextNode(e[1]));
    li.addEventListener("click", function () { seek(e[0]); });
    timelineList.appendChild(li);
    return li;
  });

  function swatch(look, alpha) {
    const c = document.createElement("canvas"), g = c.getContext("2d");
    c.width = 14; c.height = 14;
    g.globalAlpha = alpha || 1;
    drawGlyph(g, look, 7, 7, 1);
    return c;
  }
  for (const look of ["player", "cow", "stray", "cow_dead", "centre", "cowboy", "cowboy_horse", "rustler", "blip", "camp"]) {
    const li = document.createElement("li");
    li.appendChild(swatch(look));
    li.appendChild(document.createTextNode(Looks[look].label));
    $("legend").appendChild(li);
  }
  const letGo = document.createElement("li");
  letGo.appendChild(swatch("cow", 0.35));
  letGo.appendChild(document.createTextNode("faint: handed back to the game"));
  $("legend").appendChild(letGo);
  for (const k of MarkKinds) {
    const li = document.createElement("li"), sw = document.createElement("span");
    sw.style.background = k[1];
    li.appendChild(sw);
    li.appendChild(document.createTextNode(k[2] + " (" + data.marks.filter(function (m) { return m[1] === k[0]; }).length + ")"));
    $("marks-legend").appendChild(li);
  }

  // ---- the map ----------------------------------------------------------------------------
  const mapCanvas = $("map");
  const view = { cx: 0, cy: 0, mPerPx: 1 };
  let follow = true;

  function sizeCanvas(c) {
    const r = c.getBoundingClientRect(), dpr = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(r.width * dpr)), h = Math.max(1, Math.round(r.height * dpr));
    if (c.width !== w || c.height !== h) { c.width = w; c.height = h; }
    return { w: r.width, h: r.height, dpr: dpr };
  }

  // The smallest box that holds every place a character was at, with a margin.
  function actionBounds() {
    let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
    for (const tr of tracks) {
      for (let k = 0; k < tr.xs.length; k++) {
        x0 = Math.min(x0, tr.xs[k]); x1 = Math.max(x1, tr.xs[k]);
        y0 = Math.min(y0, tr.ys[k]); y1 = Math.max(y1, tr.ys[k]);
      }
    }
    if (!isFinite(x0)) { x0 = -50; x1 = 50; y0 = -50; y1 = 50; }
    return { x0: x0, y0: y0, x1: x1, y1: y1 };
  }
  function fitView(span) {
    const size = mapCanvas.getBoundingClientRect();
    const b = actionBounds();
    const w = Math.max(b.x1 - b.x0, span || 100), h = Math.max(b.y1 - b.y0, span || 100);
    view.cx = (b.x0 + b.x1) / 2; view.cy = (b.y0 + b.y1) / 2;
    view.mPerPx = Math.max(w / Math.max(1, size.width - 60), h / Math.max(1, size.height - 60));
  }
  // Frames everyone on the map at this moment, with room around them.
  function followAction(scene, size) {
    let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
    for (const c of scene.shown) {
      x0 = Math.min(x0, c.x); x1 = Math.max(x1, c.x); y0 = Math.min(y0, c.y); y1 = Math.max(y1, c.y);
    }
    if (!isFinite(x0)) return;
    view.cx = (x0 + x1) / 2; view.cy = (y0 + y1) / 2;
    const w = Math.max((x1 - x0) * 1.3, FollowMinSpanM), h = Math.max((y1 - y0) * 1.3, FollowMinSpanM);
    view.mPerPx = Math.max(w / Math.max(1, size.w), h / Math.max(1, size.h));
  }
  function toScreen(x, y, size) {
    return [size.w / 2 + (x - view.cx) / view.mPerPx, size.h / 2 - (y - view.cy) / view.mPerPx];
  }

  function drawGlyph(g, look, x, y, z) {
    const c = Looks[look].colour;
    g.fillStyle = c; g.strokeStyle = c; g.lineWidth = 1.5;
    g.beginPath();
    switch (look) {
      case "cow": case "stray": case "cow_dead": case "other":
        g.arc(x, y, 3.5 * z, 0, 2 * Math.PI); g.fill();
        if (look === "stray") { g.beginPath(); g.arc(x, y, 6 * z, 0, 2 * Math.PI); g.stroke(); }
        if (look === "cow_dead") {
          g.strokeStyle = "#444"; g.beginPath();
          g.moveTo(x - 3 * z, y - 3 * z); g.lineTo(x + 3 * z, y + 3 * z);
          g.moveTo(x + 3 * z, y - 3 * z); g.lineTo(x - 3 * z, y + 3 * z); g.stroke();
        }
        break;
      case "cowboy_horse": case "rustler_horse":
        g.ellipse(x, y, 7 * z, 4 * z, 0, 0, 2 * Math.PI); g.fill();
        break;
      case "cowboy": case "rustler":
        g.arc(x, y, 4 * z, 0, 2 * Math.PI); g.fill();
        g.strokeStyle = "#fff"; g.stroke();
        break;
      case "player":
        g.moveTo(x, y - 7 * z); g.lineTo(x + 6 * z, y + 5 * z); g.lineTo(x - 6 * z, y + 5 * z); g.closePath();
        g.fill(); g.strokeStyle = "#fff"; g.stroke();
        break;
      case "centre":
        g.moveTo(x - 6 * z, y); g.lineTo(x + 6 * z, y); g.moveTo(x, y - 6 * z); g.lineTo(x, y + 6 * z); g.stroke();
        g.beginPath(); g.arc(x, y, 3 * z, 0, 2 * Math.PI); g.stroke();
        break;
      case "blip":
        g.moveTo(x, y - 5 * z); g.lineTo(x + 4 * z, y); g.lineTo(x, y + 5 * z); g.lineTo(x - 4 * z, y); g.closePath();
        g.fill();
        break;
      case "camp":
        g.moveTo(x, y - 7 * z); g.lineTo(x + 7 * z, y + 5 * z); g.lineTo(x - 7 * z, y + 5 * z); g.closePath();
        g.fill();
        break;
    }
  }

  function niceLength(m) {
    const p = Math.pow(10, Math.floor(Math.log10(m)));
    for (const f of [1, 2, 5, 10]) if (f * p >= m) return f * p;
    return 10 * p;
  }
  function distanceText(m) { return m >= 1000 ? (m / 1000).toFixed(1) + " km" : Math.round(m) + " m"; }

  function drawMap(t) {
    const size = sizeCanvas(mapCanvas), g = mapCanvas.getContext("2d");
    g.setTransform(size.dpr, 0, 0, size.dpr, 0, 0);
    g.fillStyle = "#e9e2cf"; g.fillRect(0, 0, size.w, size.h);
    const scene = sceneAt(t);
    if (follow) followAction(scene, size);
    drawGrid(g, size);

    // The player's way so far, faintly; then trails: the places of the last few seconds, fading.
    const i = sampleIndexAt(t);
    const player = tracks.find(function (tr) { return tr.role === "player"; });
    if (player && i > player.s) {
      g.strokeStyle = "rgba(17,17,17,0.25)"; g.lineWidth = 1; g.setLineDash([2, 4]);
      g.beginPath();
      const last = Math.min(i - player.s, player.xs.length - 1), every = Math.max(1, Math.floor(last / 2000));
      for (let k = 0; k <= last; k += every) {
        const p = toScreen(player.xs[k], player.ys[k], size);
        if (k === 0) g.moveTo(p[0], p[1]); else g.lineTo(p[0], p[1]);
      }
      g.stroke(); g.setLineDash([]);
    }
    for (const c of scene.shown) {
      if (c.dead) continue;
      const tr = c.tr;
      const k1 = Math.min(i - tr.s, tr.xs.length - 1);
      let k0 = k1;
      while (k0 > 0 && sampleMs[tr.s + k0 - 1] >= t - TrailMs) k0--;
      if (k1 <= k0) continue;
      let moved = Math.hypot(tr.xs[k1] - tr.xs[k0], tr.ys[k1] - tr.ys[k0]);
      if (moved < 0.5) continue;
      g.strokeStyle = Looks[c.look === "cow_dead" ? "cow" : c.look].colour;
      g.lineWidth = c.tr.role === "cow" ? 1 : 2;
      let prev = toScreen(c.x, c.y, size);
      for (let k = k1; k >= k0; k--) {
        const p = toScreen(tr.xs[k], tr.ys[k], size);
        g.globalAlpha = 0.5 * (1 - (t - sampleMs[tr.s + k]) / TrailMs);
        g.beginPath(); g.moveTo(prev[0], prev[1]); g.lineTo(p[0], p[1]); g.stroke();
        prev = p;
      }
      g.globalAlpha = 1;
    }

    // Before the first frame the camps' blips are shown as the first frame placed them.
    const blipIndex = Math.max(0, lastAt(data.blips, t)), blips = data.blips.length ? data.blips[blipIndex][1] : [];
    drawCamps(g, size, blips);

    const order = ["other", "cow_dead", "cowboy_horse", "rustler_horse", "cow", "stray", "cowboy", "rustler", "player"];
    // Characters the mode has handed back to the game are drawn faintly.
    for (const look of order) {
      for (const c of scene.shown) {
        if (c.look !== look) continue;
        const p = toScreen(c.x, c.y, size);
        g.globalAlpha = c.letGo ? 0.35 : 1;
        drawGlyph(g, look, p[0], p[1], 1);
      }
    }
    g.globalAlpha = 1;
    if (scene.centre) {
      const p = toScreen(scene.centre.x, scene.centre.y, size);
      drawGlyph(g, "centre", p[0], p[1], 1);
    }

    // Blips on characters: a marker just above the character.
    const here = new Map(scene.shown.map(function (c) { return [c.tr.handle, c]; }));
    for (const b of blips) {
      if (b[0] === 0) continue;
      const c = here.get(b[0]);
      if (!c) continue;
      const p = toScreen(c.x, c.y, size);
      drawGlyph(g, "blip", p[0], p[1] - 9, 0.6);
    }

    // Names of the riders.
    g.font = "12px system-ui, sans-serif"; g.textAlign = "left"; g.textBaseline = "middle";
    for (const c of scene.shown) {
      const name = c.tr.name || (c.tr.role === "player" ? "player" : "");
      if (!name) continue;
      const p = toScreen(c.x, c.y, size);
      label(g, name + (c.dead ? " (dead)" : ""), p[0] + 9, p[1] - 8, Looks[c.look].colour);
    }
    drawScaleBar(g, size);
  }

  function label(g, text, x, y, colour) {
    g.lineWidth = 3; g.strokeStyle = "rgba(255,255,255,0.85)"; g.strokeText(text, x, y);
    g.fillStyle = colour; g.fillText(text, x, y);
  }

  function drawGrid(g, size) {
    const step = niceLength(view.mPerPx * 120);
    g.strokeStyle = "rgba(0,0,0,0.06)"; g.lineWidth = 1;
    const x0 = view.cx - size.w / 2 * view.mPerPx, x1 = view.cx + size.w / 2 * view.mPerPx;
    const y0 = view.cy - size.h / 2 * view.mPerPx, y1 = view.cy + size.h / 2 * view.mPerPx;
    g.beginPath();
    for (let x = Math.ceil(x0 / step) * step; x <= x1; x += step) {
      const p = toScreen(x, 0, size); g.moveTo(p[0], 0); g.lineTo(p[0], size.h);
    }
    for (let y = Math.ceil(y0 / step) * step; y <= y1; y += step) {
      const p = toScreen(0, y, size); g.moveTo(0, p[1]); g.lineTo(size.w, p[1]);
    }
    g.stroke();
  }

  // Camps on the map are drawn where they are; camps off the map point the way from its edge.
  function drawCamps(g, size, blips) {
    g.font = "12px system-ui, sans-serif"; g.textBaseline = "middle";
    const margin = 18, placed = [];
    // Labels at the edge move aside until they clear the ones already placed.
    function clear(x, y, w) {
      for (let tries = 0; tries < 8; tries++) {
        const hit = placed.find(function (r) { return Math.abs(r.y - y) < 14 && x < r.x + r.w && r.x < x + w; });
        if (!hit) break;
        y += y > size.h / 2 ? -14 : 14;
      }
      placed.push({ x: x, y: y, w: w });
      return y;
    }
    for (const b of blips) {
      if (b[0] !== 0) continue;
      const p = toScreen(b[2], b[3], size);
      const inside = p[0] >= margin && p[0] <= size.w - margin && p[1] >= margin && p[1] <= size.h - margin;
      if (inside) {
        g.fillStyle = "rgba(46,125,50,0.12)";
        g.beginPath(); g.arc(p[0], p[1], (CampReachM[b[1]] || 0) / view.mPerPx, 0, 2 * Math.PI); g.fill();
        drawGlyph(g, "camp", p[0], p[1], 1);
        const onLeft = p[0] + 10 + g.measureText(b[1]).width > size.w - 4;
        g.textAlign = onLeft ? "right" : "left";
        label(g, b[1], onLeft ? p[0] - 10 : p[0] + 10, p[1] + 2, Looks.camp.colour);
        continue;
      }
      const cx = size.w / 2, cy = size.h / 2, dx = p[0] - cx, dy = p[1] - cy;
      const f = Math.min((size.w / 2 - margin) / Math.abs(dx || 1e-9), (size.h / 2 - margin) / Math.abs(dy || 1e-9));
      const ex = cx + dx * f, ey = cy + dy * f, a = Math.atan2(dy, dx);
      g.fillStyle = Looks.camp.colour;
      g.beginPath();
      g.moveTo(ex + 9 * Math.cos(a), ey + 9 * Math.sin(a));
      g.lineTo(ex + 7 * Math.cos(a + 2.4), ey + 7 * Math.sin(a + 2.4));
      g.lineTo(ex + 7 * Math.cos(a - 2.4), ey + 7 * Math.sin(a - 2.4));
      g.closePath(); g.fill();
      const away = Math.hypot(b[2] - view.cx, b[3] - view.cy);
      const text = b[1] + " " + distanceText(away);
      const right = ex > size.w / 2, w = g.measureText(text).width;
      const lx = ex - 12 * Math.cos(a), ly = clear(right ? lx - w : lx, ey - 12 * Math.sin(a) + (ey > size.h / 2 ? -6 : 6), w);
      g.textAlign = right ? "right" : "left";
      label(g, text, lx, ly, Looks.camp.colour);
    }
  }

  function drawScaleBar(g, size) {
    const metres = niceLength(view.mPerPx * 100), px = metres / view.mPerPx;
    const x = size.w - px - 16, y = size.h - 18;
    g.strokeStyle = "#2b2620"; g.lineWidth = 2;
    g.beginPath(); g.moveTo(x, y - 5); g.lineTo(x, y); g.lineTo(x + px, y); g.lineTo(x + px, y - 5); g.stroke();
    g.font = "12px system-ui, sans-serif"; g.textAlign = "center"; g.textBaseline = "bottom";
    label(g, distanceText(metres), x + px / 2, y - 4, "#2b2620");
  }

  // Zoom with the wheel about the pointer, pan by dragging.
  function stopFollowing() { follow = false; $("follow").checked = false; }
  mapCanvas.addEventListener("wheel", function (e) {
    e.preventDefault();
    stopFollowing();
    const r = mapCanvas.getBoundingClientRect(), size = { w: r.width, h: r.height };
    const mx = view.cx + (e.clientX - r.left - size.w / 2) * view.mPerPx;
    const my = view.cy - (e.clientY - r.top - size.h / 2) * view.mPerPx;
    const k = Math.exp(e.deltaY * 0.0015);
    view.mPerPx = Math.min(50, Math.max(0.02, view.mPerPx * k));
    view.cx = mx - (e.clientX - r.left - size.w / 2) * view.mPerPx;
    view.cy = my + (e.clientY - r.top - size.h / 2) * view.mPerPx;
    render();
  }, { passive: false });
  let drag = null;
  mapCanvas.addEventListener("pointerdown", function (e) {
    drag = { x: e.clientX, y: e.clientY, cx: view.cx, cy: view.cy };
    mapCanvas.setPointerCapture(e.pointerId);
  });
  mapCanvas.addEventListener("pointermove", function (e) {
    if (!drag) return;
    if (follow) stopFollowing();
    view.cx = drag.cx - (e.clientX - drag.x) * view.mPerPx;
    view.cy = drag.cy + (e.clientY - drag.y) * view.mPerPx;
    render();
  });
  mapCanvas.addEventListener("pointerup", function () { drag = null; });
  $("fit").addEventListener("click", function () {
    stopFollowing(); fitView(); render();
  });
  $("follow").addEventListener("change", function (e) {
    follow = e.target.checked;
    if (!follow) fitView();
    render();
  });

  // ---- the panel --------------------------------------------------------------------------
  function overlayValue(texts, prefix) {
    for (const x of texts) if (x[0].startsWith(prefix)) return x[0].slice(prefix.length);
    return null;
  }
  // The figures the overlay showed last, for every screen: in frames where the mode draws no
  // overlay (hidden, or the mode waiting out a pause) they stand as they were last shown.
  const figures = [];
  data.screens.reduce(function (last, s) {
    const texts = s[1][0];
    const herd = overlayValue(texts, "Herd size: ");
    const now = herd === null ? last : {
      herd: herd,
      hired: overlayValue(texts, "Cowboys hired: "),
      reputation: overlayValue(texts, "Reputation: "),
      names: texts.filter(function (x) { return x[0].startsWith("  ") && x[0].indexOf(" (Skill:") > 0; })
        .map(function (x) { return x[0].trim(); }),
    };
    figures.push(now);
    return now;
  }, null);

  let shownScreen = -2, shownCash = -2, shownNote = null;
  function drawPanel(t) {
    field("time").textContent = clock(t);
    const oi = Math.max(0, lastAt(data.owned, t));
    field("owned").textContent = data.owned.length ? String(data.owned[oi][1]) : "–";
    const ci = lastAt(data.cash, t), cashIndex = ci < 0 && data.cash.length ? 0 : ci;
    if (cashIndex !== shownCash) {
      shownCash = cashIndex;
      field("money").textContent = cashIndex >= 0 ? money(data.cash[cashIndex][1]) : "–";
    }
    const si = lastAt(data.screens, t);
    if (si !== shownScreen) {
      shownScreen = si;
      const screen = si >= 0 ? data.screens[si][1] : [[], []];
      const texts = screen[0], prompts = screen[1];
      // The status line is the text drawn low on the screen; the overlay is the rest.
      const status = texts.filter(function (x) { return x[2] > 0.8; });
      const overlay = texts.filter(function (x) { return x[2] <= 0.8; }).sort(function (a, b) { return a[2] - b[2]; });
      const f = si >= 0 ? figures[si] : null;
      const overlayDrawn = overlay.some(function (x) { return x[0].startsWith("Herd size: "); });
      for (const name of ["herd", "cowboys", "reputation"]) {
        field(name).classList.toggle("as-last-shown", !overlayDrawn);
        field(name).title = overlayDrawn ? "" : "no overlay drawn now: as it last showed";
      }
      field("herd").textContent = f ? f.herd : "–";
      field("reputation").textContent = f && f.reputation !== null ? f.reputation : "–";
      field("cowboys").textContent = f && f.hired !== null ? f.hired + (f.names.length ? ": " + f.names.join(", ") : "") : "–";
      const box = $("overlay");
      box.textContent = "";
      if (!overlay.length) {
        const d = document.createElement("div");
        d.className = "hidden-note"; d.textContent = "(no overlay drawn)";
        box.appendChild(d);
      }
      for (const x of overlay) {
        const d = document.createElement("div");
        d.textContent = x[0]; d.style.color = x[4];
        box.appendChild(d);
      }
      $("status").textContent = status.map(function (x) { return x[0]; }).join("\n");
      $("status").style.color = status.length ? status[0][4] : "";
      const list = $("prompts");
      list.textContent = "";
      for (const p of prompts.length ? prompts : [null]) {
        const li = document.createElement("li");
        if (p === null) { li.className = "none"; li.textContent = "none"; } else li.textContent = p;
        list.appendChild(li);
      }
    }
    let note = null;
    for (const n of data.notifications) if (n[0] <= t && t < n[0] + n[1]) note = n;
    if (note !== shownNote) {
      shownNote = note;
      $("notification").hidden = !note;
      $("notification").textContent = note ? note[2] + ": " + note[3] : "";
    }
  }

  // ---- the money chart --------------------------------------------------------------------
  const chartCanvas = $("chart");
  const chartPad = { l: 64, r: 16, t: 12, b: 26 };
  let chartBase = null;
  function chartScale(size) {
    let lo = 0, hi = 0;
    for (const c of data.cash) { lo = Math.min(lo, c[1]); hi = Math.max(hi, c[1]); }
    if (hi === lo) hi = lo + 100;
    hi += (hi - lo) * 0.08;
    const w = size.w - chartPad.l - chartPad.r, h = size.h - chartPad.t - chartPad.b;
    return {
      x: function (t) { return chartPad.l + (endMs > startMs ? (t - startMs) / (endMs - startMs) : 0) * w; },
      y: function (c) { return chartPad.t + (1 - (c - lo) / (hi - lo)) * h; },
      t: function (x) { return startMs + (x - chartPad.l) / w * (endMs - startMs); },
      lo: lo, hi: hi,
    };
  }
  function drawChartBase(size) {
    const off = document.createElement("canvas");
    off.width = chartCanvas.width; off.height = chartCanvas.height;
    const g = off.getContext("2d"), s = chartScale(size);
    g.setTransform(size.dpr, 0, 0, size.dpr, 0, 0);
    g.fillStyle = "#fff"; g.fillRect(0, 0, size.w, size.h);
    g.font = "11px system-ui, sans-serif"; g.fillStyle = "#7a6f60"; g.strokeStyle = "#eee6d6"; g.lineWidth = 1;
    const step = niceLength((s.hi - s.lo) / 4);
    g.textAlign = "right"; g.textBaseline = "middle";
    for (let c = Math.ceil(s.lo / step) * step; c <= s.hi; c += step) {
      const y = s.y(c);
      g.beginPath(); g.moveTo(chartPad.l, y); g.lineTo(size.w - chartPad.r, y); g.stroke();
      g.fillText(money(c), chartPad.l - 6, y);
    }
    const tStep = niceLength((endMs - startMs) / 8 / 60000) * 60000 || 60000;
    g.textAlign = "center"; g.textBaseline = "top";
    for (let t = Math.ceil(startMs / tStep) * tStep; t <= endMs; t += tStep) {
      g.fillText(clock(t).slice(0, 5), s.x(t), size.h - chartPad.b + 6);
    }
    // Money as a step line: it changes at an instant and holds until the next change.
    g.strokeStyle = "#2b2620"; g.lineWidth = 1.5; g.beginPath();
    data.cash.forEach(function (c, k) {
      const x = s.x(c[0]), y = s.y(c[1]);
      if (k === 0) g.moveTo(s.x(startMs), y); else g.lineTo(x, s.y(data.cash[k - 1][1]));
      g.lineTo(x, y);
    });
    if (data.cash.length) g.lineTo(s.x(endMs), s.y(data.cash[data.cash.length - 1][1]));
    g.stroke();
    for (const m of data.marks) {
      const ci = lastAt(data.cash, m[0]), x = s.x(m[0]);
      const y = ci >= 0 ? s.y(data.cash[ci][1]) : s.y(0);
      g.strokeStyle = MarkColour[m[1]]; g.globalAlpha = 0.35;
      g.beginPath(); g.moveTo(x, chartPad.t); g.lineTo(x, size.h - chartPad.b); g.stroke();
      g.globalAlpha = 1; g.fillStyle = MarkColour[m[1]];
      g.beginPath(); g.arc(x, y, 4, 0, 2 * Math.PI); g.fill();
    }
    return off;
  }
  function drawChart(t) {
    const size = sizeCanvas(chartCanvas), g = chartCanvas.getContext("2d");
    if (!chartBase || chartBase.width !== chartCanvas.width || chartBase.height !== chartCanvas.height) {
      chartBase = drawChartBase(size);
    }
    g.setTransform(1, 0, 0, 1, 0, 0);
    g.drawImage(chartBase, 0, 0);
    g.setTransform(size.dpr, 0, 0, size.dpr, 0, 0);
    const x = chartScale(size).x(t);
    g.strokeStyle = "#2b2620"; g.lineWidth = 1.5; g.setLineDash([4, 3]);
    g.beginPath(); g.moveTo(x, chartPad.t); g.lineTo(x, size.h - chartPad.b); g.stroke();
    g.setLineDash([]);
  }
  chartCanvas.addEventListener("click", function (e) {
    const r = chartCanvas.getBoundingClientRect(), s = chartScale({ w: r.width, h: r.height });
    let t = s.t(e.clientX - r.left);
    // A click near a mark goes to the mark itself.
    let best = null;
    for (const m of data.marks) {
      const dx = Math.abs(s.x(m[0]) - (e.clientX - r.left));
      if (dx <= 5 && (!best || dx < best.dx)) best = { dx: dx, t: m[0] };
    }
    if (best) t = best.t;
    seek(t);
  });

  // ---- the timeline -----------------------------------------------------------------------
  let shownEvent = -2;
  function drawTimeline(t) {
    const k = lastAt(data.timeline, t);
    if (k === shownEvent) return;
    const lo = Math.min(k, shownEvent), hi = Math.max(k, shownEvent);
    for (let j = Math.max(0, lo); j <= hi && j < timelineItems.length; j++) {
      timelineItems[j].classList.toggle("future", j > k);
    }
    if (shownEvent === -2) timelineItems.forEach(function (li, j) { li.classList.toggle("future", j > k); });
    if (shownEvent >= 0 && timelineItems[shownEvent]) timelineItems[shownEvent].classList.remove("now");
    shownEvent = k;
    const li = timelineItems[k];
    if (!li) return;
    li.classList.add("now");
    const top = li.offsetTop - timelineList.offsetTop, bottom = top + li.offsetHeight;
    if (top < timelineList.scrollTop || bottom > timelineList.scrollTop + timelineList.clientHeight) {
      timelineList.scrollTop = Math.max(0, top - timelineList.clientHeight / 2);
    }
  }

  // ---- playing ----------------------------------------------------------------------------
  let now = startMs, playing = false, lastFrame = 0;
  function render() {
    drawMap(now);
    drawPanel(now);
    drawChart(now);
    drawTimeline(now);
    scrub.value = String(Math.round(now));
  }
  function keepInFragment() {
    history.replaceState(null, "", "#t=" + clock(now));
  }
  function seek(t) {
    now = Math.min(endMs, Math.max(startMs, t));
    if (!playing) keepInFragment();
    render();
  }
  function setPlaying(on) {
    if (on && now >= endMs) now = startMs;
    playing = on;
    $("play").textContent = on ? "Pause" : "Play";
    $("play").dataset.action = on ? "pause" : "play";
    if (on) { lastFrame = performance.now(); requestAnimationFrame(tick); } else keepInFragment();
  }
  function tick(wall) {
    if (!playing) return;
    const speed = Number(speedSelect.value);
    now += Math.max(0, wall - lastFrame) * speed;
    lastFrame = wall;
    if (now >= endMs) { now = endMs; render(); setPlaying(false); return; }
    render();
    requestAnimationFrame(tick);
  }
  function step(ms) { setPlaying(false); seek(now + ms); }

  $("play").addEventListener("click", function () { setPlaying(!playing); });
  $("back").addEventListener("click", function () { step(-1000); });
  $("forward").addEventListener("click", function () { step(1000); });
  for (const b of document.querySelectorAll("#controls button, #map-tools button")) {
    b.addEventListener("mousedown", function (e) { e.preventDefault(); });  // keys stay with the page
  }
  scrub.addEventListener("input", function () { seek(Number(scrub.value)); });
  document.addEventListener("keydown", function (e) {
    if (e.target && e.target.tagName === "SELECT") return;
    if (e.key === " " || e.code === "Space") { e.preventDefault(); setPlaying(!playing); }
    else if (e.key === "ArrowLeft") { e.preventDefault(); step(-1000); }
    else if (e.key === "ArrowRight") { e.preventDefault(); step(1000); }
  });
  function openFragment() {
    const t = parseFragment(location.hash);
    if (t === null) return false;
    setPlaying(false);
    seek(t);
    return true;
  }
  window.addEventListener("hashchange", openFragment);
  window.addEventListener("resize", function () { chartBase = null; if (!follow) fitView(); render(); });

  fitView();
  if (!openFragment()) render();
})();
