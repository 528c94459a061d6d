#!/usr/bin/env python3
"""Works out the expected values in smooth_damp_test.cpp and number_text_test.cpp on its own,
without the C++ code: smooth damping with every operation rounded to single precision (through
struct), and number texts from the exact binary value of each float (through decimal).

Run it after adding a case and paste the printed rows: python3 tests/engine/math/expected_values.py
"""
import math
import struct
from decimal import ROUND_HALF_EVEN, Decimal, getcontext

getcontext().prec = 200
INF = float("inf")


def f(x):
    """Rounds a Python float (double) to the nearest single-precision value."""
    return struct.unpack("f", struct.pack("f", x))[0]


# --- smooth damping, in the operation order of engine/math/smooth_damp.cpp ---------------

def step(smooth_time, dt):
    t = smooth_time if smooth_time > f(0.0001) else f(0.0001)
    omega = f(2.0 / t)
    x = f(omega * dt)
    denom = f(f(f(1.0 + x) + f(f(f(0.48) * x) * x)) + f(f(f(f(0.235) * x) * x) * x))
    return omega, f(1.0 / denom)


def max_gap(max_speed, smooth_time):
    t = smooth_time if smooth_time > f(0.0001) else f(0.0001)
    return f((max_speed if max_speed > 0 else 0.0) * t)


def smooth_damp_scalar(p, t, v, smooth_time, dt, max_speed=INF):
    p, t, v, smooth_time, dt, max_speed = map(f, (p, t, v, smooth_time, dt, max_speed))
    omega, k = step(smooth_time, dt)
    m = max_gap(max_speed, smooth_time)
    g = f(p - t)
    g = m if g > m else (-m if g < -m else g)
    moved_target = f(p - g)
    tmp = f(f(v + f(omega * g)) * dt)
    v = f(f(v - f(omega * tmp)) * k)
    r = f(moved_target + f(f(g + tmp) * k))
    if f(f(t - p) * f(r - t)) > 0:
        r, v = t, 0.0
    return r, v


def sub(a, b): return [f(x - y) for x, y in zip(a, b)]
def add(a, b): return [f(x + y) for x, y in zip(a, b)]
def mul(a, s): return [f(x * s) for x in a]


def dot(a, b):
    acc = f(a[0] * b[0])
    for x, y in zip(a[1:], b[1:]):
        acc = f(acc + f(x * y))
    return acc


def smooth_damp_vec(p, t, v, smooth_time, dt, max_speed=INF):
    p, t, v = [f(x) for x in p], [f(x) for x in t], [f(x) for x in v]
    smooth_time, dt, max_speed = f(smooth_time), f(dt), f(max_speed)
    omega, k = step(smooth_time, dt)
    m = max_gap(max_speed, smooth_time)
    g = sub(p, t)
    sqr = dot(g, g)
    if sqr > f(m * m):
        g = mul(g, f(m / f(math.sqrt(sqr))))
    moved_target = sub(p, g)
    tmp = mul(add(v, mul(g, omega)), dt)
    v = mul(sub(v, mul(tmp, omega)), k)
    r = add(moved_target, mul(add(g, tmp), k))
    if dot(sub(t, p), sub(r, t)) > 0:
        r, v = t, [0.0] * len(p)
    return r, v


# --- number texts ------------------------------------------------------------------------

def format_float(x):
    x = f(x)
    if math.isnan(x): return "NaN"
    if math.isinf(x): return "-Infinity" if x < 0 else "Infinity"
    if x == 0: return "0"
    d = abs(Decimal(x))  # the exact binary value
    e = d.adjusted()
    q = d.scaleb(-e).quantize(Decimal("1.000000"), rounding=ROUND_HALF_EVEN)
    if q >= 10:  # 9.9999995 rounded up to 10.000000
        q, e = Decimal("1.000000"), e + 1
    digits = str(q).replace(".", "").rstrip("0") or "0"
    if e >= 7 or e < -4:
        text = digits[0] + ("." + digits[1:] if len(digits) > 1 else "")
        text += "E" + ("-" if e < 0 else "+") + "%02d" % abs(e)
    elif e < 0:
        text = "0." + "0" * (-e - 1) + digits
    else:
        n = e + 1
        text = digits + "0" * (n - len(digits)) if len(digits) <= n else digits[:n] + "." + digits[n:]
    return ("-" if x < 0 else "") + text


def g9(x):
    if x == INF: return "kNoMaxSpeed"
    s = "%.9g" % x
    return s + ("" if "e" in s or "." in s else ".0") + "f"


def vec(a): return "{" + ", ".join(g9(x) for x in a) + "}"


if __name__ == "__main__":
    dt60 = f(1 / 60)
    print("// SmoothDamp(float): current, target, velocity, smoothTime, dt, maxSpeed -> value, velocity")
    for c in [(0, 10, 0, 0.3, dt60, INF), (10, -2, -1, 1, 0.1, INF), (0, 10, 0, 0.5, 0.02, 2),
              (3, 1, -0.5, 0.2, 0.05, 1.5), (0, 10, 0, 0.5, 0.02, -3), (0, 5, 0, 0, dt60, INF),
              (0, 1, 100, 0.3, 0.1, INF), (0.1, 0.7, 3, 0.2, 0, INF)]:
        r, v = smooth_damp_scalar(*c)
        print(", ".join(g9(f(x)) for x in c) + " -> " + g9(r) + ", " + g9(v))
    p, v = 0.0, 0.0
    for _ in range(30):
        p, v = smooth_damp_scalar(p, 10, v, 0.3, dt60)
    print("// 30 steps 0 -> 10, smooth time 0.3, dt 1/60:", g9(p), g9(v))

    print("// SmoothDamp(Vec3 / Vec2)")
    for c in [((1, 2, 3), (4, -2, 3), (0, 0, 0), 0.25, 0.02, INF),
              ((1, 2, 3), (4, -2, 3), (0, 0, 0), 0.25, 0.02, 5),
              ((2, 0.5, -1), (0, 1, 0), (0.3, -0.2, 0.1), 0.4, 0.02, 8),
              ((0, 0, 0), (1, 0, 0), (50, 0, 0), 0.3, 0.1, INF),
              ((0.1, -0.3, 0.7), (5, 5, 5), (1, 2, 3), 0.5, 0, INF),
              ((0, 0), (3, 4), (0, 0), 0.3, dt60, INF), ((0, 0), (3, 4), (1, -1), 0.3, dt60, 2)]:
        r, v = smooth_damp_vec(*c)
        print(", ".join(vec(x) for x in c[:3]) + ", " + ", ".join(g9(f(x)) for x in c[3:]) +
              " -> " + vec(r) + ", " + vec(v))
    p, v = [2, 0.5, -1], [0, 0, 0]
    for _ in range(20):
        p, v = smooth_damp_vec(p, (0, 1, 0), v, 0.4, 0.02, 3)
    print("// coin: 20 steps (2, 0.5, -1) -> (0, 1, 0), smooth time 0.4, dt 0.02, max 3:", vec(p), vec(v))

    print("// FormatFloat")
    for x in [150, 12.5, 0.1, 0.3, 0.0001, -3, 1234567, 9999999, 1e7, 12345678, 1e10, 1e-5,
              -2.5e-6, 1.234e-5, 0.00012345678, 1 / 3, 2 / 3, -1234.5678, 1e6, 123456.7, 16777216,
              3.4028235e38, 1.401298e-45, 1234567.5, 1234568.5, 1234566.5, -1234567.5, 12345665,
              12345675, 865.8177490234375, 1346.3905029296875, 9.9999996e-5, 9999999.5]:
        print("%-22r %s" % (f(x), format_float(x)))
