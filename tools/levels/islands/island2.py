"""Island 2, levels 26-50: the turning clocks and the hazards, deeper than island 1."""
import math

from levelkit import *  # noqa: F401,F403


def beside(a, b, t, off):
    """The point a fraction t of the way from a to b, moved off units to the left of a->b.

    Pick-ups go here so that the shot taking them still reaches b, but only when timed."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    n = math.hypot(dx, dy)
    return round(a[0] + dx * t - dy / n * off, 2), round(a[1] + dy * t + dx / n * off, 2)


def pick(kind, at):
    return obj(kind, at[0], at[1], scale=1)


# A bladed wall that does not slide steps a quarter turn every beat while its speed is above 0.
def stepping_wall(x, y, beat, angle=0.0, direction=CW, scale=1.0):
    return obj(WALL_HAZARD, x, y, angle=angle, speed=1, wait=beat, direction=direction, scale=scale)


def sliding_wall(x, y, move, wait, angle=0.0, scale=1.0):
    return obj(WALL_HAZARD, x, y, angle=angle, speed=0, move=move, wait=wait, scale=scale)


def level26():
    # The quarter-turn clock again, plainly: wait for it to face the next barrel.
    a, q, b, c = (0, -3.2), (-1.6, -1.2), (1.6, -1.2), (-1.6, 2.8)
    return (6, [start(*a, speed=3.5), obj(CHANGEDIR90, *q, scale=1), barrel(*b, direction=CCW), barrel(*c),
                pick(STAR, beside(b, c, 0.5, 0.2)), pick(GEM, beside(a, q, 0.5, 0.4))])


def level27():
    # A half-turn clock between two barrels: either side first.
    a, h, l, r, t = (0, -3.4), (0, -0.6), (-1.9, -0.6), (1.9, -0.6), (0, 3.1)
    return (9, [start(*a), obj(CHANGEDIR180, *h, angle=90, speed=0.5), barrel(*l, direction=CCW), barrel(*r),
                barrel(*t, direction=CCW), pick(STAR, beside(l, t, 0.55, -0.3)), pick(GEM, beside(r, t, 0.5, -0.45))])


def level28():
    # Two random clocks in a column: read each jump.
    a, r1, r2, b = (-1.5, -3.3), (1.6, -1.6), (1.6, 1.9), (-1.7, 1.9)
    return (5, [start(*a), obj(RANDOM, *r1), obj(RANDOM, *r2), barrel(*b, direction=CCW),
                pick(STAR, beside(r2, b, 0.5, 0.35)), pick(GEM, beside(a, r1, 0.5, -0.4))])


def level29():
    # The swing clock: shoot on the swing, up or aslant.
    a, s, b1, b2 = (0, -3.3), (0, -0.8), (-1.9, 1.1), (1.8, 3.2)
    return (8, [start(*a), obj(NINETYBACK, *s, speed=1, direction=CCW, scale=1), barrel(*b1), barrel(*b2, direction=CCW),
                pick(STAR, beside(b1, b2, 0.5, -0.35)), pick(GEM, beside(a, s, 0.5, 0.45))])


def level30():
    # A moving saw between three barrels; still ones guard the top and the straight way up.
    a, b1, b2, b3 = (1.7, -3.3), (-1.7, -1.6), (1.7, 1.2), (-1.7, 3.3)
    return (8, [start(*a), barrel(*b1, direction=CCW), obj(HAZARD, 0, -0.2, scale=0.8, move=(1.3, 0)),
                barrel(*b2), obj(HAZARD, 0, 2.9, scale=0.6), barrel(*b3, direction=CCW), obj(HAZARD, 1.7, -1.2, scale=0.6),
                pick(STAR, beside(b2, b3, 0.5, 0.4)), pick(GEM, beside(a, b1, 0.5, 0.45))])


def level31():
    # A stepping bladed wall: the low shot passes only while it lies flat.
    a, b1, b2, c = (-1.8, -3.3), (-1.8, 0), (1.8, 0), (0, 3.2)
    return (10, [start(*a), barrel(*b1, direction=CCW), stepping_wall(0, 0.7, 1.0), barrel(*b2), barrel(*c, direction=CCW),
                pick(STAR, beside(b1, b2, 0.75, -0.3)), pick(GEM, beside(b2, c, 0.5, -0.45))])


def level32():
    # A bladed wall slides across the way up: shoot through the gap.
    a, b1, b2, b3 = (0, -3.4), (0, 0.4), (-1.8, 3.0), (1.8, 3.0)
    return (8, [start(*a), sliding_wall(-1.4, -1.4, (2.8, 0), 0.6, scale=0.8), barrel(*b1, direction=CCW, scale=1), barrel(*b2),
                barrel(*b3, direction=CCW), pick(STAR, beside(b1, b3, 0.6, 0.22)), pick(GEM, beside(b1, b2, 0.5, 0.4))])


def level33():
    # The morning star sweeps across the long diagonal; a saw bars the way straight up.
    a, b1, b2, b3 = (1.8, -3.3), (-1.8, -2.2), (1.8, 0.2), (-1.5, 2.8)
    return (8, [start(*a), barrel(*b1, direction=CCW), obj(MORNING, 0, -0.4, scale=0.75), barrel(*b2), obj(HAZARD, 1.8, -1.5, scale=0.6),
                barrel(*b3, direction=CCW), pick(STAR, beside(b2, b3, 0.5, 0.4)), pick(GEM, beside(a, b1, 0.5, -0.4))])


def level34():
    # A swing clock fans over three barrels; a stepping wall guards the top one.
    a, s, b1, b2, t = (0, -3.4), (0, -0.8), (-1.9, 1.1), (1.9, 1.1), (0, 3.3)
    return (12, [start(*a), obj(NINETYBACK, *s, angle=45, speed=1.2), barrel(*b1, direction=CCW), barrel(*b2),
                stepping_wall(0, 1.6, 0.9, angle=90), barrel(*t, direction=CCW),
                pick(STAR, beside(b1, t, 0.5, 0.4)), pick(GEM, beside(a, s, 0.5, -0.45))])


def level35():
    # A half-turn clock beside a morning star.
    a, h, l, r, t = (-1.6, -3.4), (0, 0.3), (-1.9, 0.3), (1.9, 0.3), (1.6, 3.3)
    return (6, [start(*a), obj(CHANGEDIR180, *h, angle=90, speed=0.4), barrel(*l), barrel(*r, direction=CCW),
                obj(MORNING, -0.3, 2.6, scale=0.7), barrel(*t),
                pick(STAR, beside(a, r, 0.5, 0.4)), pick(GEM, beside(r, t, 0.5, 0.4))])


def level36():
    # A saw hides the top barrel: bank the shot off a reflecting wall.
    a, b1, b2 = (0, -3.4), (0, 2.8), (1.9, 0.8)
    return (8, [start(*a), obj(HAZARD, 0, -0.3, scale=0.9), obj(REFLECTWALL, -2.1, -0.3, angle=90, scale=1),
                barrel(*b1, direction=CCW), barrel(*b2), pick(STAR, (-1.14, -1.54)),
                pick(GEM, beside(b2, b1, 0.5, -0.45))])


def level37():
    # A barrel slides across the middle; saws wait behind it and on the way up.
    a, m, t = (-1.8, -3.4), (-0.6, -0.6), (1.8, 3.0)
    return (6, [start(*a), barrel(*m, move=(1.4, 0), wait=0.3), obj(HAZARD, 0, 1.5, scale=0.8), barrel(-1.8, 2.2),
                barrel(*t, direction=CCW), obj(HAZARD, -1.8, -1.0, scale=0.6), pick(STAR, (0.6, 2.4)), pick(GEM, beside(a, m, 0.5, -0.4))])


def level38():
    # A moving barrel feeds a quarter-turn clock.
    a, m, q, t = (1.7, -3.4), (-0.8, -1.2), (-1.8, 1.8), (1.7, 1.8)
    return (9, [start(*a, direction=CCW), barrel(*m, move=(0, 1.0), wait=0.2), obj(CHANGEDIR90, *q, direction=CCW),
                barrel(*t), barrel(0, 3.6, direction=CCW), obj(HAZARD, 0, 0.6, scale=0.7),
                pick(STAR, beside(q, t, 0.5, 0.4)), pick(GEM, beside(a, m, 0.5, 0.45))])


def level39():
    # A half-turn clock banks its shot off a slanted wall; a saw shuts the short cut.
    a, h, b1, b2 = (-1.6, -3.4), (-1.6, -0.6), (1.7, -0.5), (1.5, 3.2)
    return (5, [start(*a), obj(CHANGEDIR180, *h, angle=0, speed=0.5), obj(REFLECTWALL, -1.6, 1.4, angle=30),
                barrel(*b1, direction=CCW), barrel(*b2), obj(HAZARD, 0.5, 1.6, scale=0.7), obj(HAZARD, 0, -2.0, scale=0.7),
                pick(STAR, beside(b1, b2, 0.6, 0.22)), pick(GEM, beside(b1, b2, 0.45, -0.4))])


def level40():
    # Two saws slide into each other's gap; a random clock waits behind them.
    a, r, b1, b2 = (0, -3.4), (0, 0.5), (-1.9, 0.5), (0.4, 3.3)
    return (7, [start(*a, speed=2.6), obj(HAZARD, -1.6, -1.4, scale=0.7, move=(1.3, 0)),
                obj(HAZARD, 1.6, -1.4, scale=0.7, move=(-1.3, 0)), obj(RANDOM, *r, scale=1), barrel(*b1), barrel(*b2, direction=CCW),
                pick(STAR, beside(b1, b2, 0.5, 0.35)), pick(GEM, beside(r, b2, 0.5, 0.45))])


def level41():
    # Quarter-turns round a moving saw.
    a, q1, q2, b = (-1.8, -3.3), (1.8, -3.3), (1.8, 0.8), (-1.8, 0.8)
    return (7, [start(*a), obj(CHANGEDIR90, *q1, direction=CCW), obj(CHANGEDIR90, *q2, direction=CCW),
                obj(HAZARD, 0, -1.2, scale=0.8, move=(0, 1.0)), barrel(*b), barrel(0, 3.4, direction=CCW),
                pick(STAR, beside(b, (0, 3.4), 0.6, -0.35)), pick(GEM, beside(a, q1, 0.5, 0.4))])


def level42():
    # A random clock beside a morning star, then a stepping wall.
    a, r, b1, b2 = (1.6, -3.4), (-1.6, -1.0), (-1.6, 2.6), (1.7, 2.6)
    return (7, [start(*a, direction=CCW), obj(MORNING, 0.6, -0.6, scale=0.7), obj(RANDOM, *r), barrel(*b1),
                stepping_wall(0, 2.0, 1.1), barrel(*b2, direction=CCW), barrel(1.7, -0.2),
                pick(STAR, beside(b1, b2, 0.5, 0.35)), pick(GEM, beside(r, b1, 0.5, -0.45))])


def level43():
    # A swing clock, a moving barrel and a bank off the side wall.
    a, s, m = (1.8, -3.4), (1.8, -0.4), (-0.6, 1.6)
    return (8, [start(*a, speed=2.6), obj(NINETYBACK, *s, speed=0.9), barrel(*m, move=(-1.2, 0), wait=0.4),
                obj(REFLECTWALL, 2.15, 2.4, angle=90), barrel(0.6, 3.5, direction=CCW), obj(HAZARD, 0.1, -1.4, scale=0.7),
                pick(STAR, (1.7, 1.9)), pick(GEM, beside(a, s, 0.5, 0.45))])


def level44():
    # A sliding wall, a half-turn clock and two saws.
    a, h, l, r, t = (0, -3.5), (0, 0.2), (-1.9, 0.2), (1.9, 0.2), (0, 3.4)
    return (11, [start(*a, speed=2.4), sliding_wall(-1.5, -1.6, (3.0, 0), 0.1), obj(CHANGEDIR180, *h, angle=90, speed=0.4),
                barrel(*l, direction=CCW), barrel(*r), obj(HAZARD, -1.0, 2.0, scale=0.6), obj(HAZARD, 1.0, 2.0, scale=0.6),
                barrel(*t, direction=CCW), pick(STAR, (0, 1.6)), pick(GEM, beside(a, l, 0.85, -0.4))])


def level45():
    # Twin morning stars and two quarter-turns.
    a, q1, q2, t = (0, -3.4), (-1.9, -1.2), (1.9, 1.6), (-1.6, 3.4)
    return (7, [start(*a, speed=2.4), obj(CHANGEDIR90, *q1), obj(MORNING, 0, -0.8, scale=0.6),
                obj(CHANGEDIR90, -1.9, 1.6, direction=CCW), obj(MORNING, 0, 2.6, scale=0.6), obj(CHANGEDIR90, *q2),
                barrel(*t), pick(STAR, (0, 1.6)), pick(GEM, beside(a, q1, 0.5, 0.45))])


def level46():
    # A fast start, a moving barrel over a sliding wall, a swing at the top.
    a, m, s, t = (-1.8, -3.5), (1.0, -1.0), (-1.6, 2.0), (1.8, 3.4)
    return (4, [start(*a, speed=2.2), barrel(*m, move=(0, -1.2), wait=0.2, direction=CCW),
                sliding_wall(1.4, 0.6, (-2.8, 0), 0.2), obj(NINETYBACK, *s, angle=-90, speed=0.8, direction=CCW),
                barrel(*t), obj(HAZARD, 0, 3.0, scale=0.6), barrel(1.8, 1.6, direction=CCW),
                pick(STAR, beside(a, m, 0.6, 0.4)), pick(GEM, beside(a, m, 0.45, -0.4))])


def level47():
    # Random clocks round a morning star, saws at the sides.
    a, r1, r2, t = (0, -3.5), (0, -0.6), (-1.9, 2.0), (1.9, 2.0)
    return (7, [start(*a, speed=2.2, direction=CCW), obj(RANDOM, *r1), obj(MORNING, 0, 2.0, scale=0.7),
                obj(RANDOM, *r2), obj(HAZARD, -1.9, -0.6, scale=0.7), obj(HAZARD, 1.9, -0.6, scale=0.7, move=(0, 0.8)),
                barrel(*t, direction=CCW), barrel(0, 3.7), pick(STAR, (-1.0, 0.7)), pick(GEM, beside(a, r1, 0.5, 0.45))])


def level48():
    # Half-turns up the left, past two stepping walls.
    a, h1, h2, b, t = (1.8, -3.5), (-1.8, -2.0), (-1.8, 1.2), (1.8, 1.2), (0, 3.6)
    return (7, [start(*a, speed=2.2), stepping_wall(0, -2.0, 0.8), obj(CHANGEDIR180, *h1, speed=0.4),
                obj(CHANGEDIR180, *h2, angle=-90, speed=0.4), stepping_wall(0, 1.9, 0.8, direction=CCW),
                barrel(*b, direction=CCW), barrel(*t),
                pick(STAR, beside(a, h1, 0.5, 0.4)), pick(GEM, beside(a, b, 0.5, 0.28))])


def level49():
    # A moving barrel, a swing and a random clock between two moving saws.
    a, m, s, r, t = (0, -3.5), (-1.6, -1.2), (1.6, 0.6), (-1.6, 2.4), (1.6, 3.5)
    return (11, [start(*a, speed=2.0), barrel(*m, move=(0, 1.0), wait=0.1), obj(HAZARD, 0, -0.3, scale=0.7, move=(1.2, 0)),
                obj(NINETYBACK, *s, angle=90, speed=0.8), obj(RANDOM, *r), obj(HAZARD, 0, 2.9, scale=0.6, move=(-1.0, 0)),
                barrel(*t, direction=CCW), pick(STAR, beside(s, r, 0.5, 0.4)), pick(GEM, beside(a, m, 0.5, -0.3))])


def level50():
    # Everything: quarter-turn, half-turn and swing clocks, a sliding wall and a morning star.
    a, q, h, s, t = (-1.8, -3.5), (1.8, -2.4), (1.8, 1.0), (-1.8, 1.0), (0, 3.6)
    return (9, [start(*a, speed=2.0), obj(CHANGEDIR90, *q, direction=CCW), sliding_wall(-1.4, -1.2, (2.8, 0), 0.1),
                obj(CHANGEDIR180, *h, angle=90, speed=0.4), obj(NINETYBACK, *s, speed=0.8, direction=CW),
                obj(MORNING, 0, 0.2, scale=0.6), barrel(*t, direction=CCW),
                pick(STAR, beside(s, t, 0.55, -0.35)), pick(GEM, beside(a, q, 0.5, 0.3))])


# Each countdown is ceil(1.3 x the solver's best time + 1.0).
LEVELS = [globals()[f"level{n}"]() for n in range(26, 51)]
