#!/usr/bin/python3
"""Exact reference of the scene engine: the scene text, the number text form
and the simulation step, written apart from the C++ code so the two can be
checked against each other.

Every real is held exactly as a dyadic rational, a pair (n, e) meaning
n * 2**e with n an int.  Two rounding functions stand in for the hardware:

  ext(n, e)  rounds to the 80-bit extended format: 64-bit significand, round to
             nearest with ties to even.  Its exponent range is taken as
             unbounded: for finite Double inputs no intermediate of the step
             comes anywhere near the extended limits.
  dbl(n, e)  rounds to Double: 53-bit significand, ties to even, subnormals
             down to 2**-1074, and an overflow error for a result beyond the
             Double range.  It is applied on every assignment (:=).

Every operation of the step is written out one by one, each extended result
rounded with ext, each assignment with dbl, so an assignment of an extended
expression rounds twice (to extended, then to Double) just as the machine does.

Run with --self-test to check the reference against known results of a step,
the number text forms and the scene text.
"""

import math
import re
import sys
from fractions import Fraction

# --------------------------------------------------------------------------
# Exact dyadic arithmetic with the two roundings

ZERO = (0, 0)
EXT_BITS = 64
DBL_BITS = 53
DBL_MIN_LSB = -1074      # exponent of the smallest subnormal's unit
DBL_LIMIT_EXP = 1024     # a value >= 2**1024 does not fit


class MathError(Exception):
    """An error that ends a step: 'overflow', 'zero divide' or 'invalid'."""

    def __init__(self, kind, where):
        super().__init__(f"{kind} in {where}")
        self.kind = kind
        self.where = where


def _round(n, e, bits, min_lsb=None):
    """n * 2**e rounded to `bits` significant bits, ties to even; with
    min_lsb the unit of the last place is at least 2**min_lsb."""
    if n == 0:
        return ZERO
    neg = n < 0
    a = -n if neg else n
    shift = a.bit_length() - bits
    if min_lsb is not None and e + shift < min_lsb:
        shift = min_lsb - e
    if shift <= 0:
        return (n, e)
    q = a >> shift
    r = a & ((1 << shift) - 1)
    half = 1 << (shift - 1)
    if r > half or (r == half and (q & 1)):
        q += 1
    if q == 0:
        return ZERO
    return (-q if neg else q, e + shift)


def ext(v):
    return _round(v[0], v[1], EXT_BITS)


def dbl(v, where="assignment"):
    """Assignment to a Double: round, and fail when the value does not fit."""
    r = _round(v[0], v[1], DBL_BITS, DBL_MIN_LSB)
    if r[0] != 0 and abs(r[0]).bit_length() + r[1] > DBL_LIMIT_EXP:
        raise MathError("overflow", where)
    return r


def _add_exact(x, y):
    (n1, e1), (n2, e2) = x, y
    if n1 == 0:
        return y
    if n2 == 0:
        return x
    if e1 <= e2:
        return (n1 + (n2 << (e2 - e1)), e1)
    return ((n1 << (e1 - e2)) + n2, e2)


def add(x, y):
    return ext(_add_exact(x, y))


def sub(x, y):
    return ext(_add_exact(x, (-y[0], y[1])))


def mul(x, y):
    return ext((x[0] * y[0], x[1] + y[1]))


def neg(x):
    return (-x[0], x[1])


def div(x, y, where="division"):
    """Extended quotient, correctly rounded."""
    n1, e1 = x
    n2, e2 = y
    if n2 == 0:
        raise MathError("invalid" if n1 == 0 else "zero divide", where)
    if n1 == 0:
        return ZERO
    sign = -1 if (n1 < 0) != (n2 < 0) else 1
    a, b = abs(n1), abs(n2)
    s = max(0, EXT_BITS + 3 - (a.bit_length() - b.bit_length()))
    q, r = divmod(a << s, b)
    # q has at least EXT_BITS + 2 bits; a sticky bit below it keeps the
    # rounding of the true quotient.
    return ext((sign * ((q << 1) | (1 if r else 0)), e1 - e2 - s - 1))


def sqrt(x):
    """Extended square root of a non-negative value, correctly rounded."""
    n, e = x
    if n == 0:
        return ZERO
    assert n > 0
    s = max(0, 2 * (EXT_BITS + 3) - n.bit_length())
    if (e - s) % 2:
        s += 1
    m = n << s
    r = math.isqrt(m)
    sticky = 1 if r * r != m else 0
    return ext(((r << 1) | sticky, (e - s) // 2 - 1))


def cmp(x, y):
    """-1, 0 or 1 as x is below, equal to or above y (exact)."""
    n, _ = _add_exact(x, (-y[0], y[1]))
    return (n > 0) - (n < 0)


def from_int(i):
    return (i, 0)


def from_float(f):
    if not math.isfinite(f):
        raise ValueError("not a finite Double")
    n, d = f.as_integer_ratio()
    return (n, -(d.bit_length() - 1))


def to_fraction(v):
    n, e = v
    return Fraction(n * 2 ** e) if e >= 0 else Fraction(n, 2 ** -e)


def to_float(v):
    n, e = v
    return math.ldexp(float(n), e) if abs(n) < 2 ** 53 else float(to_fraction(v))


# Constants of the step.
C08 = div(from_int(4), from_int(5))       # the extended value nearest to 0.8
C098 = div(from_int(49), from_int(50))    # the extended value nearest to 0.98
FIVE = from_int(5)
ONE = from_int(1)
GRAVITY = (from_int(0), from_float(9.81))  # (0, the Double nearest to 9.81)


# --------------------------------------------------------------------------
# Scene model

class Spring:
    __slots__ = ("target", "rest")

    def __init__(self, target, rest):
        self.target = target
        self.rest = rest


class Vertex:
    __slots__ = ("x", "y", "mass", "vx", "vy", "springs")

    def __init__(self, x, y, mass, vx, vy, springs=None):
        self.x, self.y, self.mass, self.vx, self.vy = x, y, mass, vx, vy
        self.springs = springs if springs is not None else []


class Scene:
    def __init__(self, width=679, height=530):
        self.vertices = []
        self.floor_y = height - 30
        self.right_x = width
        self.dragged = -1
        self.stats = None   # a collections.Counter to count what the steps met

    # -- editing used by the step
    def remove_spring(self, frm, target):
        lst = self.vertices[frm].springs
        for k, s in enumerate(lst):
            if s.target == target:
                del lst[k]
                return

    def disconnect(self, a, b):
        self.remove_spring(a, b)
        self.remove_spring(b, a)

    def _count(self, what):
        if self.stats is not None:
            self.stats[what] += 1

    def _count_bounds(self, x, y, floor, right):
        for name, c in (("on the ground line", cmp(y, floor)), ("on the right wall", cmp(x, right)),
                        ("on the left edge", x[0]), ("on the top edge", y[0])):
            if c == 0:
                self._count(name + " after the move")
        if cmp(y, floor) > 0:
            self._count("ground bounce")
        if cmp(x, right) > 0:
            self._count("right bounce")
            if cmp(sub(right, sub(x, right)), ZERO) < 0:
                self._count("right then left")

    # -- the step
    def step(self, tearing, dt):
        """One simulation step.  dt is a dyadic Double.  Raises MathError for
        an error that ends the step; an error in the forces leaves the scene as
        it was, one in the tearing pass comes after the write-back."""
        vs = self.vertices
        pos = [(v.x, v.y) for v in vs]
        work = [[v.x, v.y, v.vx, v.vy] for v in vs]
        masses = [v.mass for v in vs]
        floor = from_int(self.floor_y)
        right = from_int(self.right_x)
        rest_line = from_int(self.floor_y - 1)

        for i, v in enumerate(vs):
            m = masses[i]
            if m[0] == 0 or i == self.dragged:
                continue
            px, py = pos[i]
            fx = ZERO
            fy = ZERO
            for s in v.springs:
                tx, ty = pos[s.target]
                dx = sub(tx, px)
                dy = sub(ty, py)
                dist = sqrt(add(mul(dx, dx), mul(dy, dy)))
                d = dbl(sub(s.rest, dist), "d")
                k = mul(mul(C08, d), div(ONE, mul(m, m)))
                fx = dbl(sub(fx, mul(k, dx)), "F.X")
                fy = dbl(sub(fy, mul(k, dy)), "F.Y")
            # gravity
            fx = dbl(add(mul(fx, m), mul(mul(GRAVITY[0], m), FIVE)), "F.X")
            fy = dbl(add(mul(fy, m), mul(mul(GRAVITY[1], m), FIVE)), "F.Y")
            w = work[i]
            x, y, vx, vy = w
            # velocity
            vx = dbl(mul(add(div(mul(dt, fx), m), vx), C098), "v.X")
            vy = dbl(mul(add(div(mul(dt, fy), m), vy), C098), "v.Y")
            # rest
            if cmp(y, rest_line) > 0 and cmp((abs(vy[0]), vy[1]), ONE) < 0:
                vy = ZERO
                self._count("rest")
            # move
            x = dbl(add(x, vx), "x")
            y = dbl(add(y, vy), "y")
            # bounce: ground, right wall, left edge, top edge
            if self.stats is not None:
                self._count_bounds(x, y, floor, right)
            grounded = False
            if cmp(y, floor) > 0:
                y = dbl(sub(floor, sub(y, floor)), "y")
                vy = dbl(mul(neg(vy), C08), "v.Y")
                grounded = True
            if cmp(x, right) > 0:
                x = dbl(sub(right, sub(x, right)), "x")
                vx = dbl(mul(neg(vx), C08), "v.X")
            if x[0] < 0:
                x = neg(x)
                vx = dbl(mul(neg(vx), C08), "v.X")
            if y[0] < 0:
                y = neg(y)
                vy = dbl(mul(neg(vy), C08), "v.Y")
                if grounded:
                    self._count("ground then top")
            w[:] = [x, y, vx, vy]

        # write back
        for v, w in zip(vs, work):
            v.vx, v.vy = w[2], w[3]
            v.x, v.y = w[0], w[1]

        if tearing:
            self.tear()

    def tear(self):
        """The most stretched spring tears when it is longer than 4 rest
        lengths (the first of the largest ratios, entries held by the higher
        end).  Raises MathError for a rest length 0."""
        vs = self.vertices
        best = ZERO
        cand = None
        for i, v in enumerate(vs):
            for s in v.springs:
                t = vs[s.target]
                dx = sub(t.x, v.x)
                dy = sub(t.y, v.y)
                dist = sqrt(add(mul(dx, dx), mul(dy, dy)))
                r = dbl(div(dist, s.rest, "tearing ratio"), "tearing ratio")
                if s.target < i and cmp(r, best) > 0:
                    best = r
                    cand = (i, s.target)
                elif s.target < i and cmp(r, best) == 0 and best[0] and cand != (i, s.target):
                    self._count("equal ratio of another pair")
        if cand is not None and cmp(best, from_int(4)) > 0:
            self.disconnect(*cand)
            self._count("tear")


# --------------------------------------------------------------------------
# Number text form

_POW5 = {}


def _pow5(k):
    p = _POW5.get(k)
    if p is None:
        p = _POW5[k] = 5 ** k
    return p


def _decimal_digits(v):
    """Exact decimal expansion of |v| > 0: (digit string, exponent of the
    first digit)."""
    n, e = v
    a = abs(n)
    if e >= 0:
        s = str(a << e)
        return s, len(s) - 1
    k = -e
    s = str(a * _pow5(k))
    return s, len(s) - 1 - k


def _round_digits_half_up(digits, x, count):
    """Round a digit string to `count` digits, a 5 or more in the next digit
    rounding up (the digits after it are not looked at)."""
    head = digits[:count].ljust(count, "0")
    nxt = digits[count] if len(digits) > count else "0"
    q = int(head)
    if nxt >= "5":
        q += 1
        if q == 10 ** count:
            q = 10 ** (count - 1)
            x += 1
    return str(q), x


def _round_digits_nearest(digits, x, count, ties_up):
    head = digits[:count].ljust(count, "0")
    rest = digits[count:]
    q = int(head)
    if rest:
        tail = rest.rstrip("0")
        if tail:
            first = tail[0]
            above_half = first > "5" or (first == "5" and len(tail) > 1)
            tie = first == "5" and len(tail) == 1
            if above_half or (tie and (ties_up or q % 2 == 1)):
                q += 1
                if q == 10 ** count:
                    q = 10 ** (count - 1)
                    x += 1
    return str(q), x


def _layout(digits, x, negative, sep):
    digits = digits.rstrip("0")
    n = len(digits)
    if -4 <= x <= 14:
        if x >= 0:
            if n <= x + 1:
                text = digits + "0" * (x + 1 - n)
            else:
                text = digits[: x + 1] + sep + digits[x + 1:]
        else:
            text = "0" + sep + "0" * (-x - 1) + digits
    else:
        text = digits[0]
        if n > 1:
            text += sep + digits[1:]
        text += "E" + ("-" if x < 0 else "") + str(abs(x))
    return ("-" if negative else "") + text


def float_to_str_forms(v, sep="."):
    """Every acceptable text of a Double: the first is the one of the exact
    rule (the 16th significant digit of the exact value decides, 5 or more
    rounding up); the others come from rounding to 18 digits first, which the
    number form also allows for values next to a 15-digit midpoint."""
    if v[0] == 0:
        return ["0"]
    digits, x = _decimal_digits(v)
    negative = v[0] < 0
    d15, x15 = _round_digits_half_up(digits, x, 15)
    forms = [_layout(d15, x15, negative, sep)]
    for ties_up in (False, True):
        d18, x18 = _round_digits_nearest(digits, x, 18, ties_up)
        d, xx = _round_digits_half_up(d18, x18, 15)
        text = _layout(d, xx, negative, sep)
        if text not in forms:
            forms.append(text)
    return forms


def float_to_str(v, sep="."):
    return float_to_str_forms(v, sep)[0]


def int_to_str(i):
    return str(i)


class ConvertError(Exception):
    pass


def str_to_float(text, sep="."):
    """The Double nearest to the decimal text; accepts optional spaces, a
    sign, digits with at most one separator, an optional exponent."""
    s = re.escape(sep)
    if not re.fullmatch(r" *[+-]?(\d+(" + s + r"\d*)?|" + s + r"\d+)([eE][+-]?\d+)? *", text):
        raise ConvertError(f"'{text}' is not a real")
    f = float(text.strip().replace(sep, "."))
    if math.isinf(f):
        raise ConvertError(f"'{text}' is too large")
    return from_float(f)


def str_to_int(text):
    if not re.fullmatch(r" *[+-]?\d+", text):
        raise ConvertError(f"'{text}' is not an integer")
    i = int(text)
    if not -2 ** 31 <= i < 2 ** 31:
        raise ConvertError(f"'{text}' is out of range")
    return i


# --------------------------------------------------------------------------
# Scene text

FIELD_LABELS = ("X", "Y", "Mass", "VX", "VY", "N")


def file_text(raw):
    """The text the load command hands to the reader: CR and LF dropped
    wherever they stand, character 26 ends the text."""
    cut = raw.find("\x1a")
    if cut >= 0:
        raw = raw[:cut]
    return raw.replace("\r", "").replace("\n", "")


def load_text(text, sep=".", width=679, height=530):
    """A new scene from a scene text (read whole or not at all)."""
    scene = Scene(width, height)
    pos = 0
    end = len(text)

    def field():
        nonlocal pos
        h = text.find("#", pos)
        if h < 0:
            raise ConvertError(f"text ends inside a record at {pos}")
        f = text[pos:h]
        pos = h + 1
        return f

    while pos < end:
        pos += 1  # the '%'
        x, y, mass, vx, vy = (str_to_float(field(), sep) for _ in range(5))
        v = Vertex(x, y, mass, vx, vy)
        count = str_to_int(field())
        for _ in range(count):
            t = str_to_int(field())
            r = str_to_float(field(), sep)
            v.springs.append(Spring(t, r))
        scene.vertices.append(v)
    for v in scene.vertices:
        for s in v.springs:
            if not 0 <= s.target < len(scene.vertices):
                raise ConvertError(f"target {s.target} names no vertex")
    return scene


def save_fields(scene, sep="."):
    """The scene text as a list of fields: (vertex, label, acceptable texts,
    value); the text itself is '%' before each record's first field and '#'
    after every field."""
    out = []
    for i, v in enumerate(scene.vertices):
        for label, val in zip(FIELD_LABELS[:5], (v.x, v.y, v.mass, v.vx, v.vy)):
            out.append((i, label, float_to_str_forms(val, sep), val))
        out.append((i, "N", [int_to_str(len(v.springs))], len(v.springs)))
        for k, s in enumerate(v.springs):
            out.append((i, f"Target {k}", [int_to_str(s.target)], s.target))
            out.append((i, f"RestLength {k}", float_to_str_forms(s.rest, sep), s.rest))
    return out


def exact_decimal(v):
    """The exact decimal value of a dyadic Double."""
    n, e = v
    if e >= 0:
        return str(n << e)
    k = -e
    s = str(abs(n) * _pow5(k)).rjust(k + 1, "0")
    s = s[:-k] + "." + s[-k:]
    return ("-" if n < 0 else "") + s.rstrip("0").rstrip(".")


def save_text(scene, sep="."):
    parts = []
    for i, label, forms, _ in save_fields(scene, sep):
        if label == "X":
            parts.append("%")
        parts.append(forms[0] + "#")
    return "".join(parts)


# --------------------------------------------------------------------------
# Self-test: known results of the step, the number text forms and the scene text

def _close(v, expected, decimals):
    return abs(to_fraction(v) - _frac(expected)) <= _frac(5) / 10 ** (decimals + 1)


def _frac(s):
    return Fraction(str(s))


def _scene(verts, width=679, height=530):
    sc = Scene(width, height)
    for (x, y, m, vx, vy, springs) in verts:
        sc.vertices.append(Vertex(*(from_float(float(a)) for a in (x, y, m, vx, vy)),
                                  [Spring(t, from_float(float(r))) for t, r in springs]))
    return sc


def _ratio(sc, i, k):
    v = sc.vertices[i]
    s = v.springs[k]
    t = sc.vertices[s.target]
    dx, dy = sub(t.x, v.x), sub(t.y, v.y)
    return dbl(div(sqrt(add(mul(dx, dx), mul(dy, dy))), s.rest))


def self_test():
    failures = []

    def check(name, cond):
        if not cond:
            failures.append(name)

    DT = from_float(0.005)

    # The constants.
    check("0.8 extended", to_fraction(C08) == _round_fraction(_frac("0.8"), 64))
    check("0.98 extended", to_fraction(C098) == _round_fraction(_frac("0.98"), 64))

    # A fixed vertex and a hanging vertex of mass 2, one step.
    sc = _scene([(100, 100, 0, 0, 0, [(1, 50)]), (100, 180, 2, 0, 0, [(0, 50)])])
    sc.step(True, DT)
    v0, v1 = sc.vertices
    check("worked: vertex 0 unchanged",
          [to_fraction(a) for a in (v0.x, v0.y, v0.vx, v0.vy)] == [100, 100, 0, 0])
    check("worked: x", to_fraction(v1.x) == 100)
    check("worked: y", _close(v1.y, "177.888345", 6))
    check("worked: v.X", v1.vx == ZERO)
    check("worked: v.Y", _close(v1.vy, "-2.111655", 6))
    check("worked: ratio 0", _close(_ratio(sc, 0, 0), "1.5577669", 7))
    check("worked: ratio 1", _close(_ratio(sc, 1, 0), "1.5577669", 7))
    check("worked: no tear", len(v0.springs) == 1 and len(v1.springs) == 1)
    # Ten digits agree with a plain Double computation.
    check("worked: ten digits", float("%.10g" % to_float(v1.y)) == float("%.10g" % 177.888345))

    # Table: rest on the ground band.
    sc = _scene([(200, 499.5, 1, 0, 0.5, [])])
    sc.step(True, DT)
    v = sc.vertices[0]
    check("rest: stays", to_fraction(v.x) == 200 and to_fraction(v.y) == _frac("499.5")
          and v.vy == ZERO and v.vx == ZERO)

    # Table: ground bounce.
    sc = _scene([(200, 499, 1, 0, 3, [])])
    sc.step(True, DT)
    v = sc.vertices[0]
    check("bounce: y", _close(v.y, "497.819655", 6))
    check("bounce: v.Y", _close(v.vy, "-2.544276", 6))

    # Table: ground bounce then right wall.
    sc = _scene([(678, 499, 1, 2, 3, [])])
    sc.step(True, DT)
    v = sc.vertices[0]
    check("corner: x", _close(v.x, "678.04", 2))
    check("corner: y", _close(v.y, "497.819655", 6))
    check("corner: v.X", _close(v.vx, "-1.568", 3))
    check("corner: v.Y", _close(v.vy, "-2.544276", 6))

    # Table: two free vertices pulled together.
    sc = _scene([(100, 100, 1, 0, 0, [(1, 50)]), (200, 100, 1, 0, 0, [(0, 50)])])
    sc.step(True, DT)
    a, b = sc.vertices
    check("pair: velocities", _close(a.vx, "19.6", 1) and _close(a.vy, "0.240345", 6)
          and _close(b.vx, "-19.6", 1) and _close(b.vy, "0.240345", 6))
    check("pair: positions", _close(a.x, "119.6", 1) and _close(a.y, "100.240345", 6)
          and _close(b.x, "180.4", 1) and _close(b.y, "100.240345", 6))
    check("pair: ratio", _close(_ratio(sc, 1, 0), "1.216", 3))
    check("pair: no tear", len(a.springs) == 1 and len(b.springs) == 1)

    # Table: two fixed vertices far apart: the spring tears.
    sc = _scene([(100, 100, 0, 0, 0, [(1, 50)]), (400, 100, 0, 0, 0, [(0, 50)])])
    sc.step(True, DT)
    check("fixed pair tears", sc.vertices[0].springs == [] and sc.vertices[1].springs == []
          and to_fraction(sc.vertices[1].x) == 400)

    # Table: three fixed vertices, the first found spring tears.
    sc = _scene([(0, 100, 0, 0, 0, [(1, 50)]), (300, 100, 0, 0, 0, [(0, 50), (2, 50)]),
                 (600, 100, 0, 0, 0, [(1, 50)])])
    sc.step(True, DT)
    s0, s1, s2 = (v.springs for v in sc.vertices)
    check("three: 0-1 torn", s0 == [] and [(s.target, to_fraction(s.rest)) for s in s1] == [(2, 50)]
          and [s.target for s in s2] == [1])

    # Edge cases: below the ground and beyond the wall, FFloorY 370, FRightX 800.
    sc = _scene([(200, 450, 1, 0, 0, []), (900, 100, 1, 0, 0, [])], 800, 400)
    sc.step(True, DT)
    a, b = sc.vertices
    check("below ground", to_fraction(a.x) == 200 and to_fraction(a.y) == 290
          and a.vx == ZERO and a.vy == ZERO)
    check("beyond wall", to_fraction(b.x) == 700 and _close(b.y, "100.240345", 6)
          and b.vx == ZERO and _close(b.vy, "0.240345", 6))

    # Edge case: on the ground line moving down slowly.
    sc = _scene([(300, 500, 1, 0, 0.5, [])])
    sc.step(True, DT)
    v = sc.vertices[0]
    check("on ground line", to_fraction(v.y) == 500 and v.vy == ZERO)

    # Edge case: free fall gains 0.24525 before the damping, whatever the mass.
    for m in (1, 7.5, 1e-3, 1e6):
        sc = _scene([(300, 100, m, 0, 0, [])])
        sc.step(True, DT)
        check(f"fall m={m}", _close(sc.vertices[0].vy, "0.240345", 6))

    # Edge cases: the dragged vertex, a self entry, a one-way entry, negative rest.
    sc = _scene([(100, 100, 1, 3, 4, [(1, 10)]), (400, 100, 1, 0, 0, [(1, 10)])])
    sc.dragged = 0
    sc.step(True, DT)
    a, b = sc.vertices
    check("dragged keeps", to_fraction(a.x) == 100 and to_fraction(a.vx) == 3
          and to_fraction(a.vy) == 4)
    check("self entry: no force", b.vx == ZERO and _close(b.vy, "0.240345", 6))
    check("entries towards higher targets never tear", len(a.springs) == 1 and len(b.springs) == 1)
    sc = _scene([(100, 100, 1, 0, 0, []), (400, 100, 1, 0, 0, [(1, 10), (0, 10)])])
    sc.dragged = 0
    sc.step(True, DT)
    a, b = sc.vertices
    check("one-way pulls its holder only", b.vx[0] < 0 and to_fraction(a.x) == 100)
    check("one-way tears", a.springs == [] and [s.target for s in b.springs] == [1])
    sc = _scene([(100, 100, 0, 0, 0, [(1, -50)]), (400, 100, 0, 0, 0, [(0, -50)])])
    sc.step(True, DT)
    check("negative rest: no tear", len(sc.vertices[1].springs) == 1)

    # Errors: zero rest length with tearing, and an overflow in the forces.
    sc = _scene([(100, 100, 0, 0, 0, [(1, 0)]), (100, 150, 1, 0, 0, [(0, 0)])])
    try:
        sc.step(True, DT)
        check("zero rest: error", False)
    except MathError as err:
        check("zero rest: zero divide", err.kind == "zero divide")
        check("zero rest: written back", to_fraction(sc.vertices[1].y) != 150)
        check("zero rest: no tear", len(sc.vertices[1].springs) == 1)
    sc = _scene([(100, 100, 0, 0, 0, [(1, 0)]), (100, 100, 0, 0, 0, [(0, 0)])])
    try:
        sc.step(True, DT)
        check("coincident zero rest: error", False)
    except MathError as err:
        check("coincident zero rest: invalid", err.kind == "invalid")
    sc = _scene([(100, 100, 0, 0, 0, [(1, 0)]), (100, 150, 1, 0, 0, [(0, 0)])])
    sc.step(False, DT)
    check("zero rest without tearing", True)
    sc = _scene([(100, 100, 1e-300, 0, 0, [(1, 50)]), (300, 100, 0, 0, 0, [])])
    try:
        sc.step(True, DT)
        check("overflow: error", False)
    except MathError as err:
        check("overflow: kind", err.kind == "overflow")
        check("overflow: scene unchanged", to_fraction(sc.vertices[0].x) == 100)

    # Number text form.
    table = [(0.0, "0"), (-0.0, "0"), (100.0, "100"), (-0.75, "-0.75"), (1 / 3, "0.333333333333333"),
             (2 / 3, "0.666666666666667"), (123.5, "123.5"), (0.0001, "0.0001"),
             (0.000012345, "1.2345E-5"), (0.00001, "1E-5"), (1e15 - 1, "9" * 15), (1e15, "1E15"),
             (2.0 ** 60, "1.15292150460685E18"),
             # a 5 exactly in the 16th digit rounds up, whatever the 15th digit
             (1234567890123445.0, "1.23456789012345E15"),
             (1234567890123455.0, "1.23456789012346E15"),
             (-0.5, "-0.5"), (5e-324, "4.94065645841247E-324"),
             (1.7976931348623157e308, "1.79769313486232E308")]
    for value, text in table:
        check(f"FloatToStr({value!r})", float_to_str(from_float(value)) == text)
        if text != "0" and float(text) == value:
            check(f"StrToFloat({text})", str_to_float(text) == from_float(value))
    check("comma", float_to_str(from_float(-0.75), ",") == "-0,75")

    # Two vertices joined by a spring, as scene text.
    sc = _scene([(200, 100, 0, 0, 0, [(1, 50)]), (200, 151.25, 4.5, 0, -0.75, [(0, 50)])])
    text = "%200#100#0#0#0#1#1#50#%200#151.25#4.5#0#-0.75#1#0#50#"
    check("save", save_text(sc) == text and len(text) == 53)
    check("save comma", save_text(sc, ",") == text.replace(".", ","))
    check("load and save", save_text(load_text(file_text(text + "\r\n"))) == text)
    check("load comma", save_text(load_text(text.replace(".", ","), ","), ",")
          == text.replace(".", ","))
    for bad in ("%1.5#", "%1#2#3#4#5#1#7#8#", "%1,5#2#3#4#5#0#"):
        try:
            load_text(bad)
            check(f"load rejects {bad}", False)
        except ConvertError:
            pass
    check("empty", save_text(load_text("")) == "")

    for f in failures:
        print("FAILED:", f)
    print(f"self-test: {len(failures)} failed")
    return 1 if failures else 0


def _round_fraction(fr, bits):
    """A Fraction rounded to `bits` significant bits, for checking the
    constants another way."""
    if fr == 0:
        return fr
    e = math.floor(math.log2(abs(fr))) - bits + 1
    while abs(fr) / Fraction(2) ** e >= 2 ** bits:
        e += 1
    while abs(fr) / Fraction(2) ** e < 2 ** (bits - 1):
        e -= 1
    return round(fr / Fraction(2) ** e) * Fraction(2) ** e


def main(argv):
    if "--self-test" in argv:
        return self_test()
    # Otherwise: reference_scene.py FILE [--steps N] [--size WxH] [--dt S]
    #            [--tearing on|off] [--dragged I] [--decimal-separator C]
    import argparse
    p = argparse.ArgumentParser()
    p.add_argument("file")
    p.add_argument("--steps", type=int, default=1)
    p.add_argument("--size", default="679x530")
    p.add_argument("--dt", default="0.005")
    p.add_argument("--tearing", default="on")
    p.add_argument("--dragged", type=int, default=-1)
    p.add_argument("--decimal-separator", default=".")
    a = p.parse_args(argv)
    w, h = (int(t) for t in a.size.split("x"))
    with open(a.file, encoding="latin-1", newline="") as fh:
        text = file_text(fh.read())
    sep = a.decimal_separator
    sc = load_text(text, sep, w, h)
    sc.dragged = a.dragged
    try:
        for _ in range(a.steps):
            sc.step(a.tearing == "on", str_to_float(a.dt))
    except MathError as err:
        print(err, file=sys.stderr)
        return 1
    sys.stdout.write(save_text(sc, sep) + "\r\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
