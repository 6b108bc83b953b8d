#!/usr/bin/python3
"""Exact reference of the textbook model's step (Hooke's springs, gravity,
damping and bounces in SI units) and of the physics record of its scene
text, written apart from the C++ code, on the exact arithmetic of
reference_scene.py; run against the headless tool on random scenes.

  reference_newton.py --self-test
  reference_newton.py --tool PATH [--count N (150)] [--seed S] [--verbose]

The model.  Velocities are pixels per tick (the stored value, v [m/s] S Dt);
an entry (target j, rest L, length D) pulls its holder i by
(k Dt^2 / m) (D - L) (Q - P) / D pixels per tick^2 (nothing when D = 0),
gravity adds g S Dt^2 downwards.  A tick is N sub-steps of h = 1/N:
  H = P + V h/2 (bounces),  V := d^2 V + d h A(H),  P := H + V h/2 (bounces)
with d = exp(-b Dt h/2); N is the least whole number with
w |Dt| / N <= 0.1 for the bound w^2 = k (1.5 max n/|m| + 0.5 max n / min |m|)
over the moving vertices with n > 0 entries, more than 1000 an error.  Each
sub-step takes the forces at the half-drifted positions of the sub-step
before.  Then the original model's write-back and tearing.
"""

import argparse
import math
import os
import random
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import reference_scene as ref  # noqa: E402
from reference_scene import (ZERO, ONE, add, sub, mul, div, neg, sqrt, dbl, cmp, from_int,  # noqa: E402
                             from_float, to_float, MathError)

KEYS = ("k", "g", "b", "e", "S")
DEFAULTS = {"k": 50.0, "g": 9.81, "b": 0.0, "e": 0.8, "S": 100.0}
RANGES = {"k": (0, 100000), "g": (0, 100), "b": (0, 100), "e": (0, 1), "S": (1, 100000)}
TAG = "fyzika"
MAX_PHASE = 0.1
MAX_SUB_STEPS = 1000


# --------------------------------------------------------------------------
# The physics record

def split_record(text):
    """(settings or None, the rest of the text).  Settings: a dict of the
    model name and the five numbers as Doubles."""
    if not text[1:].startswith(TAG + "#"):
        return None, text
    end = text.find("%", 1)
    body = text[1:] if end < 0 else text[1:end]
    fields = body.split("#")
    if fields[-1] != "":
        raise ref.ConvertError("record ends inside a field")
    fields = fields[:-1]
    if len(fields) < 2 or fields[1] not in ("original", "newton") or len(fields) % 2:
        raise ref.ConvertError(f"bad physics record {body!r}")
    settings = {"model": fields[1], **DEFAULTS}
    seen = set()
    for key, value in zip(fields[2::2], fields[3::2]):
        if key not in KEYS or key in seen:
            raise ref.ConvertError(f"bad key {key!r}")
        seen.add(key)
        number = to_float(ref.str_to_float(value, "," if "," in value else "."))
        low, high = RANGES[key]
        if not low <= number <= high:
            raise ref.ConvertError(f"{key} out of range")
        settings[key] = number
    return settings, ("" if end < 0 else text[end:])


def record_forms(settings, sep):
    """Every acceptable text of the record, field by field."""
    fields = [[TAG], [settings["model"]]]
    for key in KEYS:
        fields += [[key], ref.float_to_str_forms(from_float(settings[key]), sep)]
    return fields


def record_text(settings, sep):
    return "%" + "".join(forms[0] + "#" for forms in record_forms(settings, sep))


# --------------------------------------------------------------------------
# The step

def bounce(x, y, vx, vy, floor, right, e):
    if cmp(y, floor) > 0:
        y = dbl(sub(floor, sub(y, floor)), "y")
        vy = dbl(mul(neg(vy), e), "v.Y")
    if cmp(x, right) > 0:
        x = dbl(sub(right, sub(x, right)), "x")
        vx = dbl(mul(neg(vx), e), "v.X")
    if x[0] < 0:
        x = neg(x)
        vx = dbl(mul(neg(vx), e), "v.X")
    if y[0] < 0:
        y = neg(y)
        vy = dbl(mul(neg(vy), e), "v.Y")
    return x, y, vx, vy


def half_drift(x, y, vx, vy, half, floor, right, e):
    hx = dbl(add(x, mul(vx, half)), "x")
    hy = dbl(add(y, mul(vy, half)), "y")
    return bounce(hx, hy, vx, vy, floor, right, e)


def sub_steps(scene, settings, moves, dt):
    """The number of sub-steps, worked out in Doubles."""
    most_per_mass, most_entries, least_mass, stiffest = 0.0, 0.0, math.inf, -1
    for i, v in enumerate(scene.vertices):
        if not moves[i] or not v.springs:
            continue
        m = abs(to_float(v.mass))
        n = float(len(v.springs))
        if n / m > most_per_mass:
            most_per_mass, stiffest = n / m, i
        most_entries = max(most_entries, n)
        least_mass = min(least_mass, m)
    omega = 0.0 if stiffest < 0 else math.sqrt(
        settings["k"] * (1.5 * most_per_mass + 0.5 * most_entries / least_mass))
    needed = omega * abs(to_float(dt)) / MAX_PHASE
    if not needed <= MAX_SUB_STEPS:
        raise MathError("overflow", "too many sub-steps")
    return max(1, math.ceil(needed))


def newton_step(scene, settings, tearing, dt):
    vs = scene.vertices
    floor, right = from_int(scene.floor_y), from_int(scene.right_x)
    e = from_float(settings["e"])
    moves = [v.mass[0] != 0 and i != scene.dragged for i, v in enumerate(vs)]
    n = sub_steps(scene, settings, moves, dt)
    step = div(ONE, from_int(n))
    half = div(step, from_int(2))
    kept = from_float(math.exp(to_float(dbl(mul(neg(mul(from_float(settings["b"]), dt)), half)))))
    kept2, kept_step = mul(kept, kept), mul(kept, step)
    spring = mul(mul(from_float(settings["k"]), dt), dt)
    gravity = mul(mul(mul(from_float(settings["g"]), from_float(settings["S"])), dt), dt)

    work = [[v.x, v.y, v.vx, v.vy] for v in vs]
    halves = []
    for i, w in enumerate(work):
        if moves[i]:
            hx, hy, w[2], w[3] = half_drift(*w, half, floor, right, e)
            halves.append((hx, hy))
        else:
            halves.append((w[0], w[1]))
    for s in range(n):
        last = s == n - 1
        nxt = []
        for i, v in enumerate(vs):
            w = work[i]
            if not moves[i]:
                nxt.append((w[0], w[1]))
                continue
            hx, hy = halves[i]
            sx = sy = ZERO
            for sp in v.springs:
                qx, qy = halves[sp.target]
                dx, dy = sub(qx, hx), sub(qy, hy)
                d = sqrt(add(mul(dx, dx), mul(dy, dy)))
                if d[0] != 0:
                    stretch = div(sub(d, sp.rest), d)
                    sx = add(sx, mul(stretch, dx))
                    sy = add(sy, mul(stretch, dy))
            per_mass = div(spring, v.mass)
            ax, ay = mul(per_mass, sx), add(mul(per_mass, sy), gravity)
            vx = dbl(add(mul(kept2, w[2]), mul(kept_step, ax)), "v.X")
            vy = dbl(add(mul(kept2, w[3]), mul(kept_step, ay)), "v.Y")
            x, y, vx, vy = half_drift(hx, hy, vx, vy, half, floor, right, e)
            if not last:
                nx, ny, vx, vy = half_drift(x, y, vx, vy, half, floor, right, e)
                nxt.append((nx, ny))
            else:
                nxt.append(None)
            w[:] = [x, y, vx, vy]
        halves = nxt
    for v, w in zip(vs, work):
        v.x, v.y, v.vx, v.vy = w
    if tearing:
        scene.tear()


# --------------------------------------------------------------------------
# Self-test: figures worked out by hand

def self_test():
    failures = []

    def check(name, cond):
        if not cond:
            failures.append(name)

    dt = from_float(0.005)
    settings = {"model": "newton", **DEFAULTS}
    # Free fall: one tick from rest moves g S Dt^2 / 2 = 0.0122625 px.
    sc = ref.Scene()
    sc.vertices.append(ref.Vertex(from_float(300.0), from_float(100.0), ONE, ZERO, ZERO))
    newton_step(sc, settings, True, dt)
    v = sc.vertices[0]
    check("fall: y", abs(to_float(v.y) - 100.0122625) < 1e-12)
    check("fall: v", abs(to_float(v.vy) - 0.024525) < 1e-15)
    # A stiff light vertex takes several sub-steps: w^2 = 1000 (1.5 / 0.05 + 0.5 / 0.05).
    sc = ref.Scene()
    sc.vertices.append(ref.Vertex(from_float(300.0), from_float(20.0), ZERO, ZERO, ZERO,
                                  [ref.Spring(1, from_float(100.0))]))
    sc.vertices.append(ref.Vertex(from_float(300.0), from_float(140.0), from_float(0.05), ZERO, ZERO,
                                  [ref.Spring(0, from_float(100.0))]))
    check("sub-steps", sub_steps(sc, dict(settings, k=1000.0), [False, True], dt) == 10)
    # The record.
    text = "%fyzika#newton#g#1,62#k#12.5#%1#2#3#0#0#0#"
    got, rest = split_record(text)
    check("record", got["g"] == 1.62 and got["k"] == 12.5 and got["S"] == 100 and rest == "%1#2#3#0#0#0#")
    check("record text", record_text(dict(settings, g=1.62), ".")
          == "%fyzika#newton#k#50#g#1.62#b#0#e#0.8#S#100#")
    # The reading of vertex records alone refuses the record.
    try:
        ref.load_text(record_text(settings, ".") + "%1#2#3#0#0#0#")
        check("vertex reading refuses the record", False)
    except ref.ConvertError:
        pass
    for f in failures:
        print("FAILED:", f)
    print(f"self-test: {len(failures)} failed")
    return 1 if failures else 0


# --------------------------------------------------------------------------
# Random scenes against the tool

def random_case(rng):
    """(file text, tool options, settings)."""
    w, h = rng.choice([(679, 530), (679, 530), (320, 240), (800, 400)])
    floor = h - 30
    sep = rng.choice([".", ","])
    settings = {"model": "newton", "k": rng.choice([50.0, 5.0, 400.0, 2500.0, 0.0, rng.uniform(1, 1000)]),
                "g": rng.choice([9.81, 1.62, 24.79, 0.0]), "b": rng.choice([0.0, 0.0, 0.5, rng.uniform(0, 5)]),
                "e": rng.choice([0.8, 1.0, 0.0, rng.uniform(0, 1)]), "S": rng.choice([100.0, 50.0, 1.0, 2000.0])}
    count = rng.randint(1, 12)
    verts = []
    for _ in range(count):
        p = rng.random()
        mass = 0.0 if p < 0.2 else (rng.uniform(0.05, 10) if p < 0.9 else -rng.uniform(0.5, 5))
        x = rng.uniform(-20, w + 20)
        y = rng.uniform(-20, floor + 20)
        vx, vy = (0.0, 0.0) if rng.random() < 0.5 else (rng.uniform(-8, 8), rng.uniform(-8, 8))
        verts.append([x, y, mass, vx, vy, []])
    for _ in range(rng.randint(0, 2 * count)):
        a, b = rng.randrange(count), rng.randrange(count)
        rest = rng.choice([float(rng.randint(5, 120)), rng.uniform(1, 150)])
        verts[a][5].append((b, rest))
        if rng.random() < 0.85:
            verts[b][5].append((a, rest))
    body = ""
    for x, y, m, vx, vy, springs in verts:
        fields = [x, y, m, vx, vy]
        body += "%" + "".join(ref.float_to_str(from_float(f), sep) + "#" for f in fields)
        body += str(len(springs)) + "#" + "".join(
            f"{t}#{ref.float_to_str(from_float(r), sep)}#" for t, r in springs)
    opts = {"--steps": str(rng.choice([1, 2, 5, 20])), "--size": f"{w}x{h}",
            "--dt": rng.choice(["0.005", "0.005", "0.01", "0.001"]),
            "--tearing": rng.choice(["on", "off"]), "--decimal-separator": sep}
    if count > 1 and rng.random() < 0.3:
        opts["--dragged"] = str(rng.randrange(count))
    return record_text(settings, sep) + body + "\r\n", opts, settings


def reference_run(raw, opts):
    w, h = (int(t) for t in opts["--size"].split("x"))
    sep = opts["--decimal-separator"]
    settings, rest = split_record(ref.file_text(raw))
    scene = ref.load_text(rest, sep, w, h)
    scene.dragged = int(opts.get("--dragged", "-1"))
    dt = ref.str_to_float(opts["--dt"])
    try:
        for _ in range(int(opts["--steps"])):
            newton_step(scene, settings, opts["--tearing"] == "on", dt)
    except MathError as err:
        return None, None, err
    return record_forms(settings, sep), ref.save_fields(scene, sep), None


def check_tool(tool, count, seed, verbose):
    import check_against_tool as vertices  # the vertex records' comparison
    rng = random.Random(seed)
    passed = failed = errors = 0
    started = time.time()
    with tempfile.TemporaryDirectory(prefix="massspring-newton-") as tmp:
        path = os.path.join(tmp, "scene.txt")
        for index in range(count):
            raw, opts, _ = random_case(rng)
            with open(path, "w", encoding="latin-1", newline="") as fh:
                fh.write(raw)
            record, fields, err = reference_run(raw, opts)
            args, res = vertices.run_tool(tool, path, opts)
            out = res.stdout.decode("latin-1")
            problem = None
            if err is not None:
                errors += 1
                if res.returncode != 1 or res.stdout:
                    problem = f"reference: {err}; tool: exit {res.returncode}, {out[:200]!r}"
            elif res.returncode != 0:
                problem = f"tool: exit {res.returncode}: {res.stderr.decode('utf-8', 'replace').strip()}"
            else:
                pos = 1 if out.startswith("%") else -1
                for forms in record:
                    end = out.find("#", pos)
                    if pos < 0 or end < 0 or out[pos:end] not in forms:
                        problem = f"physics record: expected {forms}, tool {out[max(pos, 0):end]!r}"
                        break
                    pos = end + 1
                if problem is None:
                    problem = vertices.first_difference(fields, out[pos:], opts["--decimal-separator"])
            if problem:
                failed += 1
                print(f"MISMATCH case {index} (seed {seed}): {' '.join(args)}\n  scene: {raw!r}\n  {problem}")
            else:
                passed += 1
                if verbose:
                    print(f"ok case {index}: {' '.join(args[3:])}" + (f" (error: {err})" if err else ""))
    print(f"textbook reference: {passed} passed, {failed} failed"
          f" ({errors} ended in an error; {time.time() - started:.1f} s)")
    return 1 if failed else 0


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--self-test", action="store_true")
    ap.add_argument("--tool")
    ap.add_argument("--count", type=int, default=150)
    ap.add_argument("--seed", type=int, default=3030)
    ap.add_argument("--verbose", action="store_true")
    a = ap.parse_args(argv)
    if a.self_test:
        return self_test()
    if not a.tool:
        ap.error("--tool or --self-test")
    return check_tool(a.tool, a.count, a.seed, a.verbose)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
