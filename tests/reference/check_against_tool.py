#!/usr/bin/python3
"""Runs `massspring-sim step` on many random scenes and compares its output,
byte for byte, with the exact reference in reference_scene.py.

  check_against_tool.py --tool PATH [--count N (400)] [--seed S] [--verbose]

Each scene comes from its own seed (S + index), so a failing case can be run
again alone with --seed <its seed> --count 1.  Besides the random scenes a set
of scenes must end in an error (a zero rest length with tearing on, an
overflow); there the tool must exit with status 1, print one line on standard
error and nothing on standard output, and the same file must load and write
back with --steps 0.
"""

import argparse
import collections
import os
import random
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import reference_scene as ref  # noqa: E402

SIZES = [(679, 530), (679, 530), (800, 400), (320, 240), (1920, 1080), (64, 40), (1000, 31), (7, 900)]
DTS = ["0.005", "0.005", "0.001", "0.01", "0.0166", "0.05", "0.1", "1", "-0.005", "0.0049999999999999999"]


# --------------------------------------------------------------------------
# Random scenes

def real_text(rng, value, sep):
    """A text for a real that the reader takes: the written form, a full
    17-digit form, or a long decimal that must be rounded when read."""
    style = rng.random()
    if style < 0.4:
        text = ref.float_to_str(ref.from_float(value), ".")
    elif style < 0.8:
        text = repr(value)
        if text.endswith(".0"):
            text = text[:-2]
        if rng.random() < 0.5:
            text = text.replace("e", "E")
    else:
        # 20 to 28 significant digits around the value
        text = "%.*e" % (rng.randint(19, 27), value)
        mant, exp = text.split("e")
        text = mant + "E" + str(int(exp))
        if rng.random() < 0.5 and -5 < int(exp) < 10:
            text = repr(float(text)) if rng.random() < 0.2 else ("%.25f" % value).rstrip("0").rstrip(".")
    if text in ("-0", "-0.0"):
        text = "0"
    return text.replace(".", sep)


def random_mass(rng):
    p = rng.random()
    if p < 0.2:
        return 0.0
    if p < 0.55:
        return rng.uniform(0.5, 10)
    if p < 0.7:
        return float(rng.randint(1, 10))
    if p < 0.77:
        return 10 ** rng.uniform(-4, -1)
    if p < 0.85:
        return 10 ** rng.uniform(2, 12)
    return -rng.uniform(0.1, 10)


def random_position(rng, w, floor):
    p = rng.random()
    if p < 0.6:
        return rng.uniform(0, w), rng.uniform(0, max(floor, 1))
    if p < 0.7:
        return float(rng.randint(0, w)), float(rng.randint(0, max(floor, 0)))
    if p < 0.78:
        return rng.uniform(0, w), floor + rng.uniform(0, 150)
    if p < 0.86:
        return w + rng.uniform(0, 150), rng.uniform(0, max(floor, 1))
    if p < 0.9:
        return -rng.uniform(0, 100), -rng.uniform(0, 100)
    if p < 0.95:
        # on a bound or inside the rest band
        return rng.choice([0.0, float(w), rng.uniform(0, w)]), rng.choice(
            [float(floor), floor - 0.5, floor - 1.0, floor - 1 + 1e-9, 0.0])
    return rng.uniform(-1e4, 1e4), rng.uniform(-1e4, 1e4)


def random_velocity(rng, w, floor):
    p = rng.random()
    if p < 0.45:
        return 0.0, 0.0
    if p < 0.75:
        return rng.uniform(-3, 3), rng.uniform(-3, 3)
    if p < 0.85:
        # fast enough to cross the area and be reflected twice in one step
        return rng.choice([-1, 1]) * rng.uniform(w, 2.5 * w), rng.choice([-1, 1]) * rng.uniform(floor, 2.5 * floor)
    if p < 0.9:
        return rng.uniform(-1e-9, 1e-9), rng.uniform(-0.99, 0.99)
    return rng.uniform(-200, 200), rng.uniform(-200, 200)


def random_rest(rng, allow_zero):
    p = rng.random()
    if p < 0.45:
        return float(rng.randint(10, 100))
    if p < 0.8:
        return rng.uniform(10, 100)
    if p < 0.85:
        return -rng.uniform(1, 100)
    if p < 0.9:
        return 10 ** rng.uniform(-6, -1)
    if p < 0.95:
        return rng.uniform(100, 1000)
    if allow_zero:
        return 0.0
    return rng.uniform(1, 10)


def first_velocity(m, vx, vy, dt):
    """The velocity a vertex without springs has after the forces of one step
    (before the rest rule), for placing it so that it lands exactly on a
    bound."""
    m, vx, vy, dt = (ref.from_float(t) for t in (m, vx, vy, dt))
    out = []
    for g, v in zip(ref.GRAVITY, (vx, vy)):
        f = ref.dbl(ref.add(ref.mul(ref.ZERO, m), ref.mul(ref.mul(g, m), ref.FIVE)))
        out.append(ref.to_float(ref.dbl(ref.mul(ref.add(ref.div(ref.mul(dt, f), m), v), ref.C098))))
    return out


def land_on_bound(rng, vert, w, floor, dt):
    """Moves a vertex without springs so that its first move ends exactly on
    one of the four bounds (where a bound test must not reflect it)."""
    m = vert[2]
    side = rng.choice(["ground", "right", "left", "top"])
    speed = rng.uniform(1.5, 40)
    if side in ("ground", "top"):
        vert[4] = speed if side == "ground" else -speed
    else:
        vert[3] = speed if side == "right" else -speed
    vx1, vy1 = first_velocity(m, vert[3], vert[4], dt)
    if side == "ground" and vy1 >= 1:
        vert[1] = float(floor) - vy1
    elif side == "top" and vy1 < 0:
        vert[1] = -vy1
    elif side == "right" and vx1 > 0:
        vert[0] = float(w) - vx1
    elif side == "left" and vx1 < 0:
        vert[0] = -vx1


def lattice(rng, w, floor, tearing):
    """Fixed vertices on a grid with equal springs, so that many springs have
    the same ratio and the order of the scan decides which one tears; a few
    free vertices hang from it."""
    cols, rows = rng.randint(2, 5), rng.randint(1, 4)
    step = rng.choice([40, 60, 100])
    rest = step / rng.choice([2.5, 4, 5, 8])   # a ratio of exactly 4 does not tear
    x0, y0 = rng.randint(0, 50), rng.randint(0, 60)
    verts = [[float(x0 + c * step), float(y0 + r * step), 0.0, 0.0, 0.0, []]
             for r in range(rows) for c in range(cols)]
    for r in range(rows):
        for c in range(cols):
            i = r * cols + c
            for j in ([i + 1] if c + 1 < cols else []) + ([i + cols] if r + 1 < rows else []):
                if rng.random() < 0.8:
                    verts[i][5].append((j, rest))
                    verts[j][5].append((i, rest))
    for _ in range(rng.randint(0, 3)):
        j = rng.randrange(len(verts))
        verts.append([verts[j][0] + rng.uniform(-20, 20), verts[j][1] + rng.uniform(10, 60),
                      rng.uniform(0.5, 5), 0.0, 0.0, [(j, rng.uniform(10, 60))]])
        verts[j][5].append((len(verts) - 1, verts[-1][5][0][1]))
    return verts


def random_case(seed):
    """A scene file text and tool options, all from one seed."""
    rng = random.Random(seed)
    w, h = rng.choice(SIZES)
    floor = h - 30
    sep = "," if rng.random() < 0.2 else "."
    tearing = rng.random() < 0.6
    dt_text = rng.choice(DTS + [repr(rng.uniform(0.0005, 0.05))]) if rng.random() < 0.75 else None
    dt = float(dt_text or "0.005")

    if rng.random() < 0.1:
        tearing = True
        verts = lattice(rng, w, floor, tearing)
        n = len(verts)
    else:
        n = rng.choice([1, 2, 3, rng.randint(1, 10), rng.randint(1, 40), rng.randint(20, 40)])
        verts = []
        for _ in range(n):
            x, y = random_position(rng, w, floor)
            vx, vy = random_velocity(rng, w, floor)
            verts.append([x, y, random_mass(rng), vx, vy, []])
        # springs: two-way pairs, duplicates, self entries, one-way entries
        pairs = int(n * rng.uniform(0, 2))
        for _ in range(pairs):
            a, b = rng.randrange(n), rng.randrange(n)
            rest = random_rest(rng, not tearing)
            kind = rng.random()
            if kind < 0.75 or a == b:
                verts[a][5].append((b, rest))
                if a != b:
                    verts[b][5].append((a, rest))
            elif kind < 0.9:
                verts[a][5].append((b, rest))
            else:
                for _ in range(2):
                    verts[a][5].append((b, rest))
                    verts[b][5].append((a, rest))
        if n > 1 and rng.random() < 0.1:
            verts[0][5].append((0, random_rest(rng, not tearing)))
        for v in verts:
            rng.shuffle(v[5])
    dragged = rng.randrange(n) if rng.random() < 0.2 else -1

    exact = set()
    for i, v in enumerate(verts):
        if not v[5] and v[2] != 0 and i != dragged and rng.random() < 0.3:
            land_on_bound(rng, v, w, floor, dt)
            exact.add(i)

    parts = []
    for i, v in enumerate(verts):
        if i in exact:
            fields = [repr(val).replace(".", sep) for val in v[:5]]
        else:
            fields = [real_text(rng, val, sep) for val in v[:5]]
        count = len(v[5])
        fields.append(str(count) if count or rng.random() < 0.9 else rng.choice(["-1", "-0", "00"]))
        for t, r in v[5]:
            fields += [str(t), real_text(rng, r, sep)]
        parts.append("%" + "".join(f + "#" for f in fields))
    text = "".join(parts)
    raw = text + "\r\n"
    p = rng.random()
    if p < 0.1:
        raw = text
    elif p < 0.2:
        # line breaks anywhere are dropped by the file reader
        cut = sorted(rng.randrange(len(text) + 1) for _ in range(3))
        raw = text[:cut[0]] + "\r\n" + text[cut[0]:cut[1]] + "\n" + text[cut[1]:cut[2]] + "\r" + text[cut[2]:] + "\r\n"
    elif p < 0.25:
        raw = text + "\x1a" + "%garbage#"

    opts = {}
    if rng.random() < 0.85 or exact:
        steps = rng.choice([rng.randint(1, 5), rng.randint(1, 30)])
        opts["--steps"] = str(0 if rng.random() < 0.05 and not exact else steps)
    if (w, h) != (679, 530) or rng.random() < 0.5:
        opts["--size"] = f"{w}x{h}"
    if dt_text is not None:
        opts["--dt"] = dt_text
    if not tearing or rng.random() < 0.5:
        opts["--tearing"] = "on" if tearing else "off"
    if dragged >= 0:
        opts["--dragged"] = str(dragged)
    opts["--decimal-separator"] = sep
    return raw, opts


def error_cases(base_seed):
    """Scenes that must end in an error, with a note of which error."""
    rng = random.Random(base_seed * 7919 + 17)
    cases = []

    def scene(verts, sep="."):
        return "".join("%" + "".join(f + "#" for f in
                                     [*(real_text(rng, float(a), sep) for a in v[:5]), str(len(v[5]))]
                                     + [f for t, r in v[5] for f in (str(t), real_text(rng, float(r), sep))])
                       for v in verts) + "\r\n"

    for k in range(3):
        x = rng.uniform(50, 600)
        y = rng.uniform(50, 300)
        zero = rng.choice([0.0, -0.0])
        verts = [[x, y, 0, 0, 0, [(1, zero)]], [x + rng.uniform(-40, 40), y + 30, 1.5, 0, 0, [(0, zero)]],
                 [100, 100, 2, 0.5, 0, []]]
        cases.append(("zero rest length, tearing on", scene(verts),
                      {"--steps": str(rng.randint(1, 5)), "--tearing": "on"}))
    verts = [[200, 200, 0, 0, 0, [(1, 0)]], [200, 200, 0, 0, 0, [(0, 0)]]]
    cases.append(("zero rest length between coincident vertices", scene(verts), {"--tearing": "on"}))
    verts = [[100, 100, 3, 0, 0, [(2, 50)]], [150, 100, 0, 0, 0, [(2, 0)]], [300, 100, 2, 0, 0, [(0, 50)]]]
    cases.append(("zero rest length in a one-way entry towards a higher index", scene(verts), {"--steps": "2"}))
    verts = [[100, 100, 1, 0, 0, []], [150, 100, 2, 0, 0, [(1, 0)]]]
    cases.append(("zero rest length in a self entry (0/0)", scene(verts), {"--steps": "1"}))
    cases.append(("overflow of a force (tiny mass)",
                  scene([[100, 100, 1e-300, 0, 0, [(1, 50)]], [300, 100, 0, 0, 0, [(0, 50)]]]),
                  {"--steps": "1"}))
    cases.append(("overflow of a position",
                  scene([[1e308, 100, 1, 1.5e308, 0, []]]), {"--steps": "1", "--size": "800x400"}))
    cases.append(("overflow of a velocity",
                  scene([[100, 100, 1, 0, 1.79e308, []], [5, 5, 0, 0, 0, []]]), {"--dt": "1e307"}))
    cases.append(("overflow of a tearing ratio",
                  scene([[100, 100, 0, 0, 0, [(1, 1e-310)]], [300, 100, 0, 0, 0, [(0, 1e-310)]]]),
                  {"--tearing": "on"}))
    cases.append(("overflow after a few steps (a very light vertex)",
                  scene([[100, 100, 1e-120, 0, 0, [(1, 10)]], [300, 100, 0, 0, 0, [(0, 10)]]]),
                  {"--steps": "30", "--tearing": "off"}))
    for _, text, opts in cases:
        opts.setdefault("--decimal-separator", ".")
    return cases


# --------------------------------------------------------------------------
# Reference run and comparison

def reference_run(raw, opts, stats=None):
    """(fields, None) for a scene text, or (None, error) when a step ends in
    an error."""
    w, h = (int(t) for t in opts.get("--size", "679x530").split("x"))
    sep = opts["--decimal-separator"]
    scene = ref.load_text(ref.file_text(raw), sep, w, h)
    scene.dragged = int(opts.get("--dragged", "-1"))
    scene.stats = stats
    dt = ref.str_to_float(opts.get("--dt", "0.005"))
    tearing = opts.get("--tearing", "on") == "on"
    try:
        for _ in range(int(opts.get("--steps", "1"))):
            scene.step(tearing, dt)
    except ref.MathError as err:
        return None, err
    return ref.save_fields(scene, sep), None


def run_tool(tool, path, opts):
    args = [tool, "step", path]
    for k, v in opts.items():
        args += [k, v]
    res = subprocess.run(args, capture_output=True, timeout=60)
    return args, res


def first_difference(fields, out, sep):
    """None when `out` is one of the texts the fields allow, followed by CR LF;
    otherwise a description of the first place where it differs."""
    pos = 0
    for vertex, label, forms, value in fields:
        if label == "X":
            if out[pos:pos + 1] != "%":
                return f"vertex {vertex}: record does not begin with '%' at offset {pos}: {out[pos:pos + 40]!r}"
            pos += 1
        h = out.find("#", pos)
        got = out[pos:h] if h >= 0 else out[pos:]
        if got not in forms:
            line = f"vertex {vertex}, field {label}: reference {' or '.join(forms)}, tool {got!r}"
            if isinstance(value, tuple):
                line += f"\n  reference Double exactly {ref.exact_decimal(value)}"
                try:
                    line += f"\n  tool text read back     {ref.exact_decimal(ref.str_to_float(got, sep))}"
                except ref.ConvertError:
                    pass
            return line
        pos = h + 1
    if out[pos:] != "\r\n":
        return f"after the last field: expected CR LF, tool wrote {out[pos:pos + 60]!r}"
    return None


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--tool", required=True)
    ap.add_argument("--count", type=int, default=400)
    ap.add_argument("--seed", type=int, default=20240)
    ap.add_argument("--verbose", action="store_true")
    a = ap.parse_args(argv)

    stats = collections.Counter() if a.verbose else None
    passed = failed = 0
    errors_seen = 0
    started = time.time()
    with tempfile.TemporaryDirectory(prefix="massspring-ref-") as tmp:
        path = os.path.join(tmp, "scene.txt")

        def write(raw):
            with open(path, "w", encoding="latin-1", newline="") as fh:
                fh.write(raw)

        def report(title, raw, args, lines):
            print(f"MISMATCH {title}")
            print("  command:", " ".join(args))
            print("  scene file:", repr(raw) if len(raw) < 4000 else repr(raw[:4000]) + " ...")
            for line in lines:
                print("  " + line)

        for idx in range(a.count):
            seed = a.seed + idx
            raw, opts = random_case(seed)
            write(raw)
            fields, err = reference_run(raw, opts, stats)
            args, res = run_tool(a.tool, path, opts)
            out = res.stdout.decode("latin-1")
            errtext = res.stderr.decode("utf-8", "replace").strip()
            problem = None
            if err is not None:
                errors_seen += 1
                if res.returncode != 1 or res.stdout:
                    problem = [f"reference: the step ends with {err}; tool: exit {res.returncode}",
                               f"tool stdout: {out[:200]!r}", f"tool stderr: {errtext!r}"]
            elif res.returncode != 0:
                problem = [f"reference: text of {len(fields)} fields; tool: exit {res.returncode}",
                           f"tool stderr: {errtext!r}"]
            else:
                diff = first_difference(fields, out, opts["--decimal-separator"])
                if diff:
                    problem = [diff, "tool output: " + (repr(out) if len(out) < 3000 else repr(out[:3000]) + " ...")]
            if problem:
                failed += 1
                report(f"seed {seed}", raw, args, problem)
            else:
                passed += 1
                if a.verbose:
                    print(f"ok seed {seed}: {' '.join(args[3:])}" + (f" (error: {err})" if err else ""))

        for title, raw, opts in error_cases(a.seed):
            write(raw)
            fields, err = reference_run(raw, opts)
            args, res = run_tool(a.tool, path, opts)
            problems = []
            if err is None:
                problems.append("the reference itself finds no error here (case is broken)")
            if res.returncode != 1:
                problems.append(f"tool exit status {res.returncode}, expected 1")
            if res.stdout:
                problems.append(f"tool wrote to stdout: {res.stdout[:200]!r}")
            lines = res.stderr.decode("utf-8", "replace").splitlines()
            if len(lines) != 1 or not lines[0].strip():
                problems.append(f"tool stderr should be one line: {lines!r}")
            # the same file loads and writes back without steps
            opts0 = dict(opts, **{"--steps": "0"})
            fields0, _ = reference_run(raw, opts0)
            args0, res0 = run_tool(a.tool, path, opts0)
            if res0.returncode != 0:
                problems.append(f"with --steps 0 the tool fails: {res0.stderr.decode('utf-8', 'replace').strip()!r}")
            else:
                diff = first_difference(fields0, res0.stdout.decode("latin-1"), opts["--decimal-separator"])
                if diff:
                    problems.append("with --steps 0: " + diff)
            if problems:
                failed += 1
                report(f"error case '{title}' (reference: {err})", raw, args, problems)
            else:
                passed += 1
                if a.verbose:
                    print(f"ok error case '{title}': {err}; tool: {lines[0] if lines else ''}")

    if stats is not None:
        print("what the random scenes met:", ", ".join(f"{k} {v}" for k, v in sorted(stats.items())))
    print(f"reference: {passed} passed, {failed} failed"
          f" ({errors_seen} random scenes ended in an error; {time.time() - started:.1f} s)")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
