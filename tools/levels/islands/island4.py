"""Island 4, levels 76-100: death rays and dart launchers; the draggable barrel at 100."""
import math

from levelkit import *  # noqa: F401,F403


def side(a, b, t, off):
    """The point a fraction t along a->b, `off` units to its left (negative: right)."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    n = math.hypot(dx, dy)
    return round(a[0] + dx * t - dy / n * off, 2), round(a[1] + dy * t + dx / n * off, 2)


def pick(kind, a, b, t, off):
    x, y = side(a, b, t, off)
    return star(x, y) if kind == STAR else gem(x, y)


# A ray lying across the view from its left or right edge, a launcher aimed across it.
def gate(y, hidden, shown, from_left=True):
    return death_ray(-2.3 if from_left else 2.3, y, angle=-90 if from_left else 90, hidden=hidden, shown=shown)


def darts(y, every, speed, from_left=True):
    return dart_launcher(-2.3 if from_left else 2.3, y, angle=-90 if from_left else 90, every=every,
                         dart_speed=speed)


L76 = (0, -3.2), (-1.5, 1.0), (1.3, 3.2)
L77 = (-1.6, -3.0), (1.6, -1.2), (-1.6, 0.9), (1.6, 3.0)
L78 = (0, -3.3), (-1.3, 1.6), (1.5, 3.3)
L79 = (-1.4, -3.2), (1.5, -0.2), (-1.5, 2.0), (1.2, 3.6)
L80 = (1.5, -3.3), (-1.4, 0.2), (1.5, 2.4)
L81 = (-2.0, -3.7), (1.8, -2.0), (-1.8, 0.6), (1.8, 2.4), (-1.2, 3.7)
L82 = (-1.8, -3.2), (1.8, -1.2), (-1.8, 1.0), (1.8, 3.0)
L83 = (0, -3.4), (-1.9, -0.6), (1.9, 1.0), (-0.6, 3.6)
L84 = (-1.6, -3.3), (0, -0.5), (0, 3.4)
L85 = (0.0, -3.7), (-1.6, -0.4), (1.6, -0.4), (-1.4, 3.3)
L86 = (-1.6, -3.3), (1.6, 2.2), (-1.4, 3.7)
L87 = (0, -3.4), (0, 0.3), (-1.8, 2.0), (1.8, 2.0)
L88 = (0, -3.3), (1.6, 0.2), (-1.6, 2.6), (1.2, 3.7)
L89 = (0, -3.7), (0, 0.6), (-1.9, 0.6), (1.9, 0.6), (0, 3.4)
L90 = (-1.7, -3.3), (1.7, -0.4), (-1.7, 2.8), (1.5, 3.7)
L91 = (1.9, -3.4), (-1.8, -1.6), (-1.8, 2.4), (1.7, 3.4)
L92 = (-1.8, -2.0), (1.8, -2.0), (0, 1.5), (-1.5, 3.5)
L93 = (0, -3.4), (-1.8, 2.0), (1.6, 0.6)
L94 = (1.2, -3.6), (-1.5, -1.0), (1.5, 1.0), (0, 3.5)
L95 = (-1.8, -3.3), (1.8, -2.0), (-1.8, 1.6), (1.8, 3.4)
L96 = (0, -3.4), (-1.8, -1.2), (1.8, -1.2), (1.8, 2.6)
L97 = (0, -3.5), (-1.8, 0.0), (1.8, 0.0), (0, 3.5)
L98 = (-1.8, -3.4), (1.8, -2.2), (-1.6, 0.4), (1.6, 1.6), (-1.4, 3.6)
L99 = (1.8, -3.6), (-1.8, -2.2), (1.6, 0.4), (-1.6, 3.0)
L100 = (0, -3.3), (-1.4, 0.2), (1.4, 3.0)

LEVELS = [
    # 76-80: the death ray and the dart launcher, alone and plainly.
    # 76: a ray across the first leg: wait for it to go out.
    (9, [start(*L76[0], speed=2.8), gate(-1.0, 1.5, 1.0), barrel(*L76[1], direction=CCW), barrel(*L76[2]),
          star(-1.47, -0.41), pick(GEM, L76[0], L76[1], 0.7, -0.35)]),
    # 77: a ray hanging down the middle, crossed by every leg; the star behind a bounce.
    (5, [start(*L77[0]), death_ray(0, 3.9, angle=180, hidden=1.2, shown=1.2), barrel(*L77[1], direction=CCW),
          barrel(*L77[2], speed=3.5), barrel(*L77[3], direction=CCW), star(0.15, -3.3),
          pick(GEM, L77[0], L77[1], 0.3, 0.3)]),
    # 78: slow darts across the first leg: slip between them.
    (8, [start(*L78[0], speed=3.5), darts(-0.5, 1.2, 3.0), barrel(*L78[1], direction=CCW), barrel(*L78[2]),
          pick(STAR, L78[0], L78[1], 0.45, 0.45), pick(GEM, L78[0], L78[1], 0.4, -0.3)]),
    # 79: darts from both sides, on two beats.
    (8, [start(*L79[0], direction=CCW), darts(-1.2, 1.0, 3.5), darts(1.2, 1.4, 3.0, from_left=False),
          barrel(*L79[1]), barrel(*L79[2], direction=CCW, speed=2.8), barrel(*L79[3]),
          pick(STAR, L79[1], L79[2], 0.5, 0.45), pick(GEM, L79[0], L79[1], 0.4, -0.2)]),
    # 80: a ray and a rain of darts.
    (10, [start(*L80[0], speed=3.4), gate(-1.5, 1.6, 0.9), barrel(*L80[1], direction=CCW),
          dart_launcher(0, 3.9, angle=180, every=1.0, dart_speed=4.0), barrel(*L80[2]),
          star(1.27, -2.31), pick(GEM, L80[1], L80[2], 0.3, 0.35)]),
    # 81-85: with turning barrels, saws and quarter-turns.
    # 81: a ray on a fast zigzag, turning both ways.
    (7, [start(*L81[0], speed=2.4), barrel(*L81[1], direction=CCW, speed=2.2), gate(-0.6, 1.4, 1.4, False),
          obj(HAZARD, -1.8, -1.4, scale=0.7), barrel(*L81[2]), barrel(*L81[3], direction=CCW, speed=2.6),
          barrel(*L81[4]),
          pick(STAR, L81[3], L81[4], 0.72, 0.42), pick(GEM, L81[0], L81[1], 0.4, 0.3)]),
    # 82: darts falling through the middle of a zigzag.
    (5, [start(*L82[0]), dart_launcher(0, 3.9, angle=180, every=0.5, dart_speed=4.5),
          barrel(*L82[1], direction=CCW), barrel(*L82[2]), barrel(*L82[3], direction=CCW),
          pick(STAR, L82[1], L82[2], 0.7, 0.45), pick(GEM, L82[0], L82[1], 0.3, 0.3)]),
    # 83: a saw in the middle, a ray guarding the top.
    (11, [start(*L83[0], speed=3.3), obj(HAZARD, 0.75, -1.6, scale=0.8), barrel(*L83[1], direction=CCW),
          barrel(*L83[2]), gate(2.3, 1.3, 1.0), barrel(*L83[3], direction=CCW),
          star(-1.7, -1.69), pick(GEM, L83[0], L83[1], 0.4, 0.3)]),
    # 84: a sliding barrel shooting across darts.
    (6, [start(*L84[0], speed=2.4), barrel(*L84[1], move=(1.5, 0), wait=0.3), darts(1.6, 1.1, 3.5, from_left=False),
          barrel(*L84[2], direction=CCW), pick(STAR, L84[0], L84[1], 0.5, 0.5),
          pick(GEM, L84[0], L84[1], 0.4, -0.3)]),
    # 85: a slanted ray under a quarter-turn barrel.
    (6, [start(*L85[0]), death_ray(-2.3, -3.9, angle=-45, hidden=1.0, shown=1.6),
          obj(CHANGEDIR90, *L85[1], direction=CCW), barrel(*L85[2], direction=CCW), barrel(*L85[3]),
          star(-1.52, -1.59), pick(GEM, L85[0], L85[2], 0.5, -0.3)]),
    # 86-90: with portals, walls and moving things.
    # 86: a saw blocks the way up; a portal goes round it, its exit through a ray.
    (7, [start(*L86[0]), portal_pair((1.6, -3.3), (-1.8, 2.2), blue_angle=-90), obj(HAZARD, 0, -0.65, scale=0.8),
          death_ray(0, 3.9, angle=180, hidden=1.6, shown=0.8), barrel(*L86[1], direction=CCW), barrel(*L86[2]),
          star(1.35, 0.87), pick(GEM, L86[1], L86[2], 0.25, -0.3)]),
    # 87: darts under a wall to bounce off.
    (6, [start(*L87[0]), darts(-1.5, 1.0, 3.5), barrel(*L87[1], direction=CCW), barrel(*L87[2]),
          obj(HAZARD, 0, 2.0, scale=0.8), obj(REFLECTWALL, 0, 3.6), barrel(*L87[3], direction=CCW),
          star(0.7, 2.9), pick(GEM, L87[0], L87[1], 0.3, 0.3)]),
    # 88: two rays on different beats.
    (6, [start(*L88[0], speed=2.8), gate(-1.0, 1.8, 0.6), barrel(*L88[1], direction=CCW), gate(1.4, 1.5, 0.5, False),
          barrel(*L88[2]), barrel(*L88[3], direction=CCW), star(-1.55, 0.71),
          pick(GEM, L88[0], L88[1], 0.4, 0.3)]),
    # 89: a half-turn barrel between two lanes of darts.
    (8, [start(*L89[0]), obj(CHANGEDIR180, *L89[1], angle=90, speed=0.5, scale=0.75), barrel(*L89[2]),
          barrel(*L89[3], direction=CCW), barrel(*L89[4]),
          dart_launcher(-1.0, 3.9, angle=180, every=1.2, dart_speed=4.0),
          dart_launcher(1.0, -3.9, angle=0, every=1.2, dart_speed=4.0),
          pick(STAR, L89[3], L89[4], 0.6, 0.45), pick(GEM, L89[0], L89[1], 0.4, 0.3)]),
    # 90: a sliding saw and a ray.
    (5, [start(*L90[0]), obj(HAZARD, 0, -1.2, scale=0.7, move=(1.3, 0), wait=0.2), barrel(*L90[1], direction=CCW),
          gate(1.6, 1.2, 1.2), barrel(*L90[2]), barrel(*L90[3], direction=CCW),
          star(0.46, -2.05), pick(GEM, L90[0], L90[1], 0.4, 0.22)]),
    # 91-95: mixes.
    # 91: a swing barrel between two lanes of darts.
    (8, [start(*L91[0], speed=3.4), darts(-2.6, 0.7, 3.5), obj(NINETYBACK, *L91[1], speed=1.0),
          darts(0.5, 0.9, 4.0, from_left=False), barrel(*L91[2], direction=CCW), barrel(*L91[3]),
          star(-0.89, -2.54), pick(GEM, L91[1], L91[2], 0.4, -0.5)]),
    # 92: a bounce off the bottom wall under a ray.
    (9, [start(*L92[0]), obj(HAZARD, 0, -2.0, scale=0.9), gate(-3.6, 1.4, 1.0), barrel(*L92[1], direction=CCW),
          barrel(*L92[2]), barrel(*L92[3], direction=CCW), pick(STAR, L92[2], L92[3], 0.72, 0.42),
          pick(GEM, L92[0], L92[2], 0.4, -0.3)]),
    # 93: a portal across a lane of falling darts.
    (5, [start(*L93[0]), portal_pair((-1.9, -0.6), (1.8, 2.0), blue_angle=90, scale=0.8),
          dart_launcher(0, 3.9, angle=180, every=0.7, dart_speed=4.0), barrel(*L93[1], direction=CCW),
          barrel(*L93[2]), pick(STAR, L93[1], L93[2], 0.5, 0.45), pick(GEM, L93[0], (-1.9, -0.6), 0.5, -0.5)]),
    # 94: two sliding barrels either side of a rising ray.
    (11, [start(*L94[0]), barrel(*L94[1], move=(0, 1.0), wait=0.2, direction=CCW), death_ray(0, -3.9, hidden=1.2,
          shown=0.8), barrel(*L94[2], move=(0, -1.0), wait=0.2), barrel(*L94[3], direction=CCW),
          pick(STAR, L94[2], L94[3], 0.5, 0.45), pick(GEM, L94[0], L94[1], 0.3, -0.3)]),
    # 95: a morning star, a ray and darts.
    (5, [start(*L95[0], speed=2.4), obj(MORNING, 0, 0.3, scale=0.8), death_ray(0, -3.9, hidden=1.0, shown=1.4),
          barrel(*L95[1], direction=CCW), barrel(*L95[2]), darts(2.6, 1.0, 4.0), barrel(*L95[3], direction=CCW),
          star(1.48, 1.85), pick(GEM, L95[0], L95[1], 0.3, 0.38)]),
    # 96-99: the hardest.
    # 96: a quarter-turn barrel firing through a sliding bladed wall, then up through darts.
    (6, [start(*L96[0]), obj(CHANGEDIR90, *L96[1]), barrel(*L96[2], direction=CCW),
          obj(WALL_HAZARD, 0, -1.2, move=(0, 1.0), wait=0.3), darts(0.8, 0.7, 4.0), barrel(*L96[3]),
          pick(STAR, L96[2], L96[3], 0.72, 0.42), pick(GEM, L96[0], L96[1], 0.5, 0.33)]),
    # 97: two slanted rays crossing, a portal over them.
    (11, [start(*L97[0], speed=2.6), death_ray(-2.3, -3.0, angle=-60, hidden=1.0, shown=1.0),
          death_ray(2.3, -3.0, angle=60, hidden=1.5, shown=1.0), barrel(*L97[1], direction=CCW),
          portal_pair((1.8, -2.4), (-1.8, 2.4), blue_angle=-90), barrel(*L97[2]), barrel(*L97[3], direction=CCW),
          pick(STAR, L97[1], L97[2], 0.5, 0.5), pick(GEM, L97[1], L97[3], 0.5, -0.3)]),
    # 98: moving barrels, darts from both sides and a saw.
    (7, [start(*L98[0], speed=2.4), barrel(*L98[1], direction=CCW, move=(0, 0.8), wait=0.2),
          darts(-1.0, 0.7, 4.0), obj(HAZARD, 0, -0.6, scale=0.7), barrel(*L98[2], move=(0.8, 0), wait=0.2),
          darts(-2.8, 1.2, 3.5, from_left=False), barrel(*L98[3], direction=CCW), barrel(*L98[4]),
          star(0.86, -2.99), pick(GEM, L98[2], L98[3], 0.5, -0.5)]),
    # 99: ray, darts, a portal over them and a sliding barrel; the star only through the portal.
    (10, [start(*L99[0], speed=2.4), gate(-2.9, 1.0, 1.2), barrel(*L99[1], direction=CCW),
          barrel(*L99[2], move=(-0.8, 0), wait=0.2), portal_pair((-2.0, 1.2), (2.0, 3.0), blue_angle=90),
          darts(2.2, 1.0, 4.0, from_left=False), barrel(*L99[3], direction=CCW), star(0.3, 3.0),
          pick(GEM, L99[1], L99[2], 0.3, 0.3)]),
    # 100: the draggable barrel: pull it away from the last barrel and let go.
    (8, [start(*L100[0], speed=3.5), obj(DRAGGABLE, *L100[1]), barrel(*L100[2]),
          pick(STAR, L100[1], L100[2], 0.5, 0.55), pick(GEM, L100[0], L100[1], 0.7, -0.45)]),
]


# From level 79 the barrels to aim at are smaller, as the island gets harder (not on 100, the
# draggable barrel's first level).
for number, (_, objects) in enumerate(LEVELS, start=76):
    for o in objects:
        if o["clockType"] == NORMAL and not o["isShootingClock"] and 79 <= number < 100:
            o["scale"] = {"x": 0.7, "y": 0.7, "z": 1}
