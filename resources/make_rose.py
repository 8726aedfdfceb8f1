#!/usr/bin/env python3
"""Render Kelmora's background picture: a red rose with water drops lying on
a wet blue-grey surface.

Everything is drawn procedurally and deterministically (fixed random seed,
standard library only).  The result is written as a binary PPM (P6) to stdout
or to the file named by the first argument; encode it with cjpeg, e.g.

    python3 make_rose.py | cjpeg -quality 90 -baseline -outfile rose.jpg
"""

import math
import random
import sys

W, H = 400, 289
SEED = 20240617

rng = random.Random(SEED)

# Light comes from the upper left.
LIGHT_X, LIGHT_Y = -0.6, -0.8


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def smoothstep(e0, e1, x):
    t = clamp((x - e0) / (e1 - e0))
    return t * t * (3.0 - 2.0 * t)


def mix(a, b, t):
    return a + (b - a) * t


class ValueNoise:
    """Smoothly interpolated lattice noise in [0, 1]."""

    def __init__(self, seed, size=256):
        r = random.Random(seed)
        self.size = size
        self.vals = [r.random() for _ in range(size * size)]

    def __call__(self, x, y):
        s = self.size
        xi, yi = math.floor(x), math.floor(y)
        fx, fy = x - xi, y - yi
        fx = fx * fx * (3 - 2 * fx)
        fy = fy * fy * (3 - 2 * fy)
        x0, y0 = xi % s, yi % s
        x1, y1 = (x0 + 1) % s, (y0 + 1) % s
        v = self.vals
        a = v[y0 * s + x0]
        b = v[y0 * s + x1]
        c = v[y1 * s + x0]
        d = v[y1 * s + x1]
        top = a + (b - a) * fx
        bot = c + (d - c) * fx
        return top + (bot - top) * fy

    def fbm(self, x, y, octaves=4):
        total, amp, norm = 0.0, 1.0, 0.0
        for _ in range(octaves):
            total += self(x, y) * amp
            norm += amp
            amp *= 0.5
            x, y = x * 2.03 + 17.1, y * 2.03 + 5.7
        return total / norm


noise_a = ValueNoise(rng.randrange(1 << 30))
noise_b = ValueNoise(rng.randrange(1 << 30))
noise_c = ValueNoise(rng.randrange(1 << 30))

# Frame buffer: three flat lists of floats in 0..255.
R = [0.0] * (W * H)
G = [0.0] * (W * H)
B = [0.0] * (W * H)


def blend(i, col, a):
    R[i] += (col[0] - R[i]) * a
    G[i] += (col[1] - G[i]) * a
    B[i] += (col[2] - B[i]) * a


def darken(i, f):
    R[i] *= f
    G[i] *= f
    B[i] *= f


def bbox(cx, cy, rad):
    x0 = max(0, int(cx - rad) - 1)
    x1 = min(W - 1, int(cx + rad) + 1)
    y0 = max(0, int(cy - rad) - 1)
    y1 = min(H - 1, int(cy + rad) + 1)
    return x0, x1, y0, y1


# ---------------------------------------------------------------- surface --

def draw_surface():
    for y in range(H):
        for x in range(W):
            i = y * W + x
            # Soft light pool to the upper left, falling off towards the corners.
            dx, dy = (x - 110) / 260.0, (y - 70) / 220.0
            light = 0.62 + 0.48 * math.exp(-(dx * dx + dy * dy))
            light *= 0.92 + 0.08 * (1 - y / H)
            # Stone-like texture.
            tex = noise_a.fbm(x / 38.0, y / 38.0, 5)
            fine = noise_b.fbm(x / 5.0, y / 5.0, 2)
            # Wet film: large patches that are darker, bluer and glossier.
            wet = smoothstep(0.42, 0.58, noise_c.fbm(x / 90.0, y / 70.0, 3))
            base_r, base_g, base_b = 92.0, 106.0, 122.0
            k = light * (0.82 + 0.32 * tex) * (1.0 - 0.18 * wet)
            grain = (fine - 0.5) * (26.0 - 14.0 * wet)
            r = base_r * k + grain - 6 * wet
            g = base_g * k + grain - 2 * wet
            b = base_b * k + grain + 6 * wet
            # Soft glossy reflections on the wet film.
            gloss = noise_b.fbm(x / 48.0 + 3.3, y / 30.0 + 8.1, 3)
            sheen = wet * smoothstep(0.5, 0.78, gloss) * light
            r = mix(r, 176.0, sheen * 0.4)
            g = mix(g, 190.0, sheen * 0.4)
            b = mix(b, 206.0, sheen * 0.4)
            # Fine grit of the stone.
            grit = (noise_c(x / 1.3, y / 1.3) - 0.5) * 36.0
            r, g, b = r + grit, g + grit, b + grit
            R[i], G[i], B[i] = r, g, b


def draw_rose_shadow(cx, cy, rad):
    sx, sy = cx + 12, cy + 14
    x0, x1, y0, y1 = bbox(sx, sy, rad + 30)
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            d = math.hypot(x - sx, y - sy)
            f = 1.0 - 0.45 * (1.0 - smoothstep(rad - 25, rad + 28, d))
            darken(y * W + x, f)


# ------------------------------------------------------------ stem & leaf --

def draw_stem(pts, width):
    """A thick shaded polyline (x, y) list, drawn with round joints."""
    for (ax, ay), (bx, by) in zip(pts, pts[1:]):
        lx, ly = bx - ax, by - ay
        ln2 = lx * lx + ly * ly
        x0, x1 = int(min(ax, bx) - width - 2), int(max(ax, bx) + width + 2)
        y0, y1 = int(min(ay, by) - width - 2), int(max(ay, by) + width + 2)
        nx, ny = -ly / math.sqrt(ln2), lx / math.sqrt(ln2)
        for y in range(max(0, y0), min(H, y1 + 1)):
            for x in range(max(0, x0), min(W, x1 + 1)):
                t = clamp(((x - ax) * lx + (y - ay) * ly) / ln2)
                px, py = ax + lx * t, ay + ly * t
                d = math.hypot(x - px, y - py)
                # Shadow first, slightly offset.
                ds = math.hypot(x - px - 3, y - py - 4)
                i = y * W + x
                if ds < width + 3 and d >= width:
                    darken(i, 0.75 + 0.25 * smoothstep(width - 1, width + 3, ds))
                a = clamp(width + 0.5 - d)
                if a > 0:
                    side = ((x - px) * nx + (y - py) * ny) / width  # -1..1
                    shade = 0.65 + 0.45 * (0.5 - 0.5 * side) - 0.25 * side * side
                    col = (58 * shade, 96 * shade, 40 * shade)
                    blend(i, col, a)


def draw_leaf(cx, cy, ang, length, width):
    ca, sa = math.cos(ang), math.sin(ang)
    x0, x1, y0, y1 = bbox(cx, cy, length * 0.6)
    half = length / 2
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            dx, dy = x - cx, y - cy
            u = dx * ca + dy * sa          # along the leaf
            v = -dx * sa + dy * ca         # across
            t = u / half                   # -1..1
            if abs(t) >= 1:
                continue
            # Pointed tip, rounded base, small serrations.
            prof = (1 - t * t) ** 0.8 * (1.0 - 0.25 * t)
            serr = 1.0 + 0.05 * math.sin(u * 0.9)
            hw = width / 2 * prof * serr
            i = y * W + x
            if abs(v) < hw + 4 and abs(v) >= hw:
                darken(i, 0.85)
            a = clamp(hw - abs(v) + 0.5)
            if a <= 0:
                continue
            s = v / max(hw, 1e-3)          # -1..1 across the blade
            shade = 0.8 + 0.25 * (-s) * (1 if sa >= 0 else -1) * 0.6
            shade *= 0.9 + 0.2 * (1 - abs(s))
            # Midrib and lateral veins.
            rib = math.exp(-(v / 1.2) ** 2)
            vein_phase = (u - abs(v) * 1.3) / 9.0
            vein = math.exp(-((vein_phase - round(vein_phase)) * 4.0) ** 2) * 0.5
            g = 0.9 + 0.2 * noise_b(x / 3.0, y / 3.0)
            col = [44 * shade * g, 92 * shade * g, 42 * shade * g]
            lift = rib * 0.6 + vein * 0.35
            col = [c + (c2 - c) * lift for c, c2 in zip(col, (120, 160, 90))]
            blend(i, col, a)


# ------------------------------------------------------------------- rose --

DEEP = (64.0, 2.0, 10.0)
MID = (160.0, 10.0, 24.0)
LIGHT = (222.0, 44.0, 52.0)


def rose_colour(f):
    """f in 0..1: 0 is the deepest shadow, 1 the lit lip of a petal."""
    if f < 0.6:
        t = f / 0.6
        return [mix(a, b, t) for a, b in zip(DEEP, MID)]
    t = (f - 0.6) / 0.4
    return [mix(a, b, t) for a, b in zip(MID, LIGHT)]


def draw_petal(cx, cy, ang, start, length, width, depth, seed):
    """One cupped petal pointing outwards from (cx, cy) at angle ang.

    start:  distance of the petal base from the flower centre
    depth:  0 for the outermost ring (lit, open), up to 1 for inner petals
    """
    ca, sa = math.cos(ang), math.sin(ang)
    uc = start + length * 0.5
    a_ax, b_ax = length * 0.5, width * 0.5
    px, py = cx + ca * uc, cy + sa * uc
    x0, x1, y0, y1 = bbox(px, py, max(a_ax, b_ax) * 1.35)
    pr = random.Random(seed)
    wob_ph = pr.random() * 6.28
    wob_k = pr.choice((2, 3))
    notch = pr.uniform(-0.25, 0.25)
    # Is the petal turned towards the light?
    facing = -(ca * LIGHT_X + sa * LIGHT_Y)
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            dx, dy = x - cx, y - cy
            u = dx * ca + dy * sa - uc
            v = -dx * sa + dy * ca
            th = math.atan2(v / b_ax, u / a_ax)
            # Wavy outer margin; the base is tucked under the earlier petals.
            edge = 1.0 + 0.07 * math.sin(th * wob_k + wob_ph) * max(0.0, math.cos(th))
            # Small notch in the middle of the lip, as rose petals have.
            edge -= 0.06 * math.exp(-((th - notch) / 0.22) ** 2)
            e = math.sqrt((u / a_ax) ** 2 + (v / b_ax) ** 2) / edge
            i = y * W + x
            if e >= 1.0:
                # Soft shadow cast on what lies beneath.
                if e < 1.22:
                    darken(i, 0.62 + 0.38 * smoothstep(1.0, 1.22, e))
                continue
            a = clamp((1.0 - e) * b_ax * 1.2)
            t = (u / a_ax + 1.0) * 0.5                  # 0 at base, 1 at lip
            s = v / b_ax                                # -1..1 across
            # Cupped: lighter towards the lip, dark at the base.
            f = 0.18 + 0.62 * t ** 1.3
            # One side of the cup catches more light than the other.
            f += 0.12 * s * (ca * LIGHT_Y - sa * LIGHT_X) * -1
            f += 0.10 * facing * t
            f -= 0.22 * depth * (1 - t)
            # Rolled lip: a bright band just inside the outer margin.
            if u > 0:
                lip = smoothstep(0.72, 0.93, e) * (1 - smoothstep(0.95, 1.0, e))
                f += 0.28 * lip * (0.6 + 0.4 * math.cos(th))
            # Fine veins running outwards.
            f += 0.018 * math.sin(s * 31.0 + noise_a(x / 7.0, y / 7.0) * 4.0)
            f += 0.09 * (noise_a.fbm(x / 14.0 + seed, y / 14.0, 3) - 0.5)
            f += 0.07 * (noise_b(x / 1.5, y / 1.5) - 0.5)
            # Thin dark outline where the petal ends.
            f *= 1.0 - 0.45 * smoothstep(0.9, 1.0, e)
            col = rose_colour(clamp(f))
            # Wet sheen where a lip faces the light.
            if u > 0 and facing > 0:
                wet = smoothstep(0.8, 0.92, e) * (1 - smoothstep(0.93, 0.98, e))
                wet *= facing * smoothstep(0.45, 0.8, noise_c(x / 6.0, y / 6.0)) * 0.55
                col = [c + (h - c) * wet for c, h in zip(col, (255.0, 190.0, 195.0))]
            blend(i, col, a)


def draw_bud(cx, cy, rad, seed):
    """Tightly wrapped centre: nested, offset discs painted from the outside
    in, so each leaves a crescent - a petal lip with a dark gap inside it."""
    pr = random.Random(seed)
    r = rad
    ang = pr.uniform(0, 2 * math.pi)
    ox, oy = cx, cy
    while r > 2.5:
        x0, x1, y0, y1 = bbox(ox, oy, r + 5)
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                dx, dy = x - ox, y - oy
                d = math.hypot(dx, dy)
                i = y * W + x
                if d >= r:
                    if d < r + 4:
                        darken(i, 0.55 + 0.45 * smoothstep(r, r + 4, d))
                    continue
                q = d / r
                th = math.atan2(dy, dx)
                lit = 0.5 - 0.5 * (math.cos(th) * LIGHT_X + math.sin(th) * LIGHT_Y)
                f = 0.22 + 0.5 * smoothstep(0.35, 0.92, q) * (0.55 + 0.45 * lit)
                f *= 0.55 + 0.45 * min(1.0, r / rad + 0.35)
                f *= 1.0 - 0.5 * smoothstep(0.93, 1.0, q)
                f += 0.05 * (noise_b(x / 3.0, y / 3.0) - 0.5)
                blend(i, rose_colour(clamp(f)), clamp(r - d + 0.5))
        # Next, smaller wrap sits off-centre, turning round the spiral.
        step = r * pr.uniform(0.2, 0.3)
        ang += pr.uniform(1.7, 2.5)
        ox += math.cos(ang) * step * 0.95
        oy += math.sin(ang) * step * 0.95
        r -= step


def draw_rose(cx, cy):
    pr = random.Random(SEED + 1)
    rings = [
        # count, start, length, width, depth, twist
        (6, 8, 86, 74, 0.0, 0.0),
        (5, 6, 66, 60, 0.35, 0.45),
        (5, 4, 48, 46, 0.6, 1.1),
        (4, 2, 34, 34, 0.85, 0.3),
    ]
    n = 0
    for count, start, length, width, depth, twist in rings:
        for k in range(count):
            ang = twist + k * 2 * math.pi / count + pr.uniform(-0.18, 0.18)
            ln = length * pr.uniform(0.9, 1.08)
            wd = width * pr.uniform(0.9, 1.1)
            draw_petal(cx, cy, ang, start, ln, wd, depth, SEED + 100 + n)
            n += 1
    draw_bud(cx + 2, cy + 1, 24, SEED + 50)


# ------------------------------------------------------------------ drops --

def draw_drop(cx, cy, rx, ry):
    """A water drop: cast shadow, refracted and inverted content, dark rim,
    bright caustic on the side away from the light, and a glint."""
    rad = max(rx, ry)
    x0, x1, y0, y1 = bbox(cx + 2, cy + 2, rad * 1.6)
    snap = {}
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            i = y * W + x
            snap[(x, y)] = (R[i], G[i], B[i])

    def sample(x, y):
        xi = min(max(int(round(x)), x0), x1)
        yi = min(max(int(round(y)), y0), y1)
        return snap[(xi, yi)]

    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            i = y * W + x
            nx, ny = (x - cx) / rx, (y - cy) / ry
            rho = math.hypot(nx, ny)
            if rho >= 1.0:
                # Shadow falls to the lower right.
                sx, sy = (x - cx - rx * 0.28) / rx, (y - cy - ry * 0.32) / ry
                srho = math.hypot(sx, sy)
                if srho < 1.15:
                    darken(i, 0.6 + 0.4 * smoothstep(0.75, 1.15, srho))
                continue
            a = clamp((1.0 - rho) * rad + 0.5)
            # Lens: content shrunk and flipped.
            c = sample(cx - nx * rx * 0.6, cy - ny * ry * 0.6)
            # Darker upper-left half, light focused at the lower right.
            along = nx * LIGHT_X + ny * LIGHT_Y        # >0 towards the light
            k = 0.95 - 0.2 * along
            caustic = math.exp(-((nx - 0.35) ** 2 + (ny - 0.42) ** 2) / 0.09)
            col = [ch * k + caustic * (0.55 * (255 - ch)) for ch in c]
            # Dark rim.
            rim = smoothstep(0.7, 1.0, rho)
            col = [ch * (1.0 - 0.5 * rim) for ch in col]
            # Glint and a faint secondary one.
            g1 = math.exp(-((nx + 0.38) ** 2 + (ny + 0.4) ** 2) / 0.04)
            g2 = 0.35 * math.exp(-((nx - 0.45) ** 2 + (ny - 0.5) ** 2) / 0.012)
            gl = clamp(g1 + g2)
            col = [ch + (250 - ch) * gl for ch in col]
            blend(i, col, a)


def scatter_drops(cx, cy):
    pr = random.Random(SEED + 7)
    drops = []
    # Drops on the petals.
    for _ in range(9):
        ang = pr.uniform(0, 2 * math.pi)
        d = pr.uniform(28, 74)
        r = pr.uniform(3.5, 7.0)
        drops.append((cx + math.cos(ang) * d, cy + math.sin(ang) * d, r, r * pr.uniform(0.85, 1.1)))
    # Drops on the surface, kept clear of the flower.
    tries = 0
    while len(drops) < 30 and tries < 500:
        tries += 1
        x, y = pr.uniform(8, W - 8), pr.uniform(8, H - 8)
        if math.hypot(x - cx, y - cy) < 112:
            continue
        r = pr.choice((2.2, 2.8, 3.5, 4.5, 6.0, 8.0, 10.0))
        if any(math.hypot(x - a, y - b) < r + max(c, d) + 4 for a, b, c, d in drops):
            continue
        drops.append((x, y, r * pr.uniform(0.95, 1.25), r))
    for x, y, rx, ry in drops:
        draw_drop(x, y, rx, ry)


# ------------------------------------------------------------------ main --

def finish():
    """Vignette plus a little sensor-like grain, so it does not look painted."""
    grain = random.Random(SEED + 3)
    for y in range(H):
        for x in range(W):
            i = y * W + x
            dx, dy = (x - W / 2) / (W / 2), (y - H / 2) / (H / 2)
            darken(i, 1.0 - 0.22 * smoothstep(0.5, 1.5, dx * dx + dy * dy))
            n = grain.gauss(0.0, 6.0)
            R[i] += n
            G[i] += n
            B[i] += n


def render():
    cx, cy = 238.0, 136.0
    draw_surface()
    draw_rose_shadow(cx, cy, 92)
    draw_stem([(cx - 40, cy + 40), (cx - 100, cy + 82), (cx - 170, cy + 120), (cx - 250, cy + 170)], 4.5)
    draw_leaf(cx - 112, cy + 52, math.radians(205), 92, 36)
    draw_leaf(cx - 58, cy + 98, math.radians(115), 70, 28)
    draw_rose(cx, cy)
    scatter_drops(cx, cy)
    finish()
    out = bytearray()
    for i in range(W * H):
        out += bytes(min(255, int(clamp(c[i], 0, 255) + 0.5)) for c in (R, G, B))
    return b"P6\n%d %d\n255\n" % (W, H) + bytes(out)


def main():
    data = render()
    if len(sys.argv) > 1:
        with open(sys.argv[1], "wb") as fh:
            fh.write(data)
    else:
        sys.stdout.buffer.write(data)


if __name__ == "__main__":
    main()
