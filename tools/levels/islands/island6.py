"""Island 6, levels 126-150: everything together, the hardest island.

Long first shots at small or far barrels, with saws, bladed walls, morning stars, portals,
death rays and dart launchers mixed over every kind of turning barrel. Special clock types
1-5 are left out: in a level they are built from the normal clock's template, so they look
and play exactly like a normal barrel.
"""
import math

from levelkit import *  # noqa: F401,F403


def beside(a, b, t, off):
    """The point a fraction t along a->b, `off` units to its left (negative: right)."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    n = math.hypot(dx, dy)
    return round(a[0] + dx * t - dy / n * off, 2), round(a[1] + dy * t + dx / n * off, 2)


def bounce(a, b, t):
    """The point a fraction t along the flight a->b that bounces once off the bottom wall."""
    floor = -4.4  # the bullet's centre turns at the wall's top edge less its radius
    mb = (b[0], 2 * floor - b[1])
    x, y = a[0] + (mb[0] - a[0]) * t, a[1] + (mb[1] - a[1]) * t
    return round(x, 2), round(y if y >= floor else 2 * floor - y, 2)


L126 = (-1.8, -3.4), (1.6, 1.0), (-1.6, 3.3)
L127 = (1.8, -3.5), (-1.6, 0.5), (1.2, 3.3), (1.7, -1.0)
L128 = (0, -3.4), (-1.0, 1.2), (1.3, 3.4)
L129 = (-1.8, -3.3), (1.8, -0.8), (-1.8, 1.4), (1.5, 3.4)
L130 = (0, -3.3), (-1.7, -0.4), (1.7, 2.6), (-1.3, 3.6)
L131 = (1.7, -3.4), (-1.7, -1.6), (0, 1.2), (-1.8, 3.4), (1.8, 3.4)
L132 = (-1.6, -3.5), (1.7, -0.9), (-1.6, 1.7), (1.4, 3.5)
L133 = (0, -3.5), (-1.9, -0.2), (1.9, 1.2), (0, 3.6)
L134 = (1.8, -3.4), (-1.2, -1.4), (1.5, 1.3), (-1.6, 3.5)
L135 = (-1.8, -3.4), (1.8, -2.0), (-1.7, 0.6), (1.7, 2.2), (-0.6, 3.7)
L136 = (1.6, -3.5), (-1.7, -0.8), (1.6, 1.4), (-1.2, 3.5)
L137 = (0, -3.6), (-1.9, -1.0), (1.9, -1.0), (0, 1.0), (0, 3.6)
L138 = (-1.7, -3.4), (1.6, -1.5), (-1.6, 1.6), (1.6, 3.5)
L139 = (1.8, -3.6), (-1.8, -2.0), (1.6, 0.2), (-1.8, 1.9), (1.2, 3.7)
L140 = (0, -3.7), (-1.9, -2.1), (1.9, -0.6), (-1.9, 0.9), (1.9, 2.4), (0, 3.7)
L141 = (-1.6, -3.5), (1.8, -1.2), (0, 1.2), (-1.8, 3.4)
L142 = (1.7, -3.5), (-1.7, -1.8), (1.7, 0.6), (-1.5, 2.0), (1.2, 3.7)
L143 = (-1.8, -3.6), (1.8, -1.8), (-1.8, 0.3), (1.8, 2.2), (-1.4, 3.7)
L144 = (0, -3.6), (-1.8, -1.4), (1.8, 0.6), (-1.6, 2.4), (1.6, 3.7)
L145 = (-1.8, -3.6), (1.8, -2.4), (-1.8, -0.4), (1.8, 1.4), (-1.6, 3.0), (1.2, 3.8)
L146 = (1.8, -3.6), (-1.8, -1.6), (1.8, 0.2), (-1.8, 2.0), (1.6, 3.7)
L147 = (0, -3.7), (-1.9, -1.6), (1.9, -0.2), (-1.9, 1.6), (1.9, 3.0), (-0.8, 3.8)
L148 = (-1.8, -3.7), (1.8, -2.4), (-1.8, -0.8), (1.8, 0.8), (-1.8, 2.4), (1.6, 3.8)
L149 = (1.8, -3.7), (-1.8, -2.6), (1.8, -1.0), (-1.8, 0.6), (1.8, 2.2), (-1.8, 3.6), (0.6, 3.8)
L150 = (0, -3.7), (-1.9, -2.3), (1.9, -1.2), (-1.9, 0.3), (1.9, 1.6), (-1.6, 3.0), (1.4, 3.8)

LEVELS = [
    # 126-130: long first shots, one new hazard at a time.
    (6, [start(*L126[0], speed=3.5, direction=CCW), barrel(*L126[1], direction=CCW), obj(HAZARD, -1.7, -0.3, scale=0.8),
          barrel(*L126[2]), star(-0.95, -3.8), gem(0.38, -1.73)]),
    (10, [start(*L127[0], speed=3.2), obj(NINETYBACK, *L127[1], speed=1.0), barrel(*L127[2], direction=CCW),
          barrel(*L127[3]), obj(HAZARD, 0, -1.6, scale=0.8),
          star(*beside(L127[3], L127[2], 0.45, 0.3)), gem(*beside(L127[1], L127[2], 0.5, 0.35))]),
    (4, [start(*L128[0], speed=3.0, direction=CCW), obj(WALL_HAZARD, 0.3, -2.2, speed=0), obj(HAZARD, 0, -0.8, scale=0.9, move=(1.2, 0), wait=0.2),
          portal_pair((-1.9, -2.0), (1.9, 1.2), blue_angle=90, scale=0.7), barrel(*L128[1]), barrel(*L128[2], direction=CCW),
          star(0.4, 1.2), gem(1.31, 1.4)]),
    (5, [start(*L129[0], speed=3.0), barrel(*L129[1], direction=CCW), barrel(*L129[2]), barrel(*L129[3], direction=CCW),
          dart_launcher(0, -3.9, angle=0, every=1.2, dart_speed=4.0), star(*beside(L129[3], L129[2], 0.45, 0.0)),
          gem(*beside(L129[2], L129[3], 0.4, 0.35))]),
    (9, [start(*L130[0], speed=2.8), barrel(*L130[1], direction=CCW), death_ray(-2.3, 1.1, angle=-90, hidden=1.5,
          shown=1.0), barrel(*L130[2]), barrel(*L130[3], direction=CCW), star(*beside(L130[1], L130[3], 0.5, 0.0)),
          gem(*beside(L130[2], L130[3], 0.5, 0.35))]),
    # 131-135: turning barrels of every kind with those hazards.
    (7, [start(*L131[0], speed=3.0, direction=CCW), obj(CHANGEDIR180, *L131[1], speed=0.5), obj(REFLECTWALL, 0, -0.6),
          obj(CHANGEDIR90, *L131[2]), barrel(*L131[3]), barrel(*L131[4], direction=CCW),
          obj(HAZARD, 0, 3.4, scale=0.7), star(*beside(L131[1], L131[3], 0.6, 0.0)), gem(1.0, 2.0)]),
    (7, [start(*L132[0], speed=2.8), obj(RANDOM, *L132[1]), obj(MORNING, 0, 0.4, scale=0.8),
          barrel(*L132[2], direction=CCW), barrel(*L132[3]), star(-0.22, 2.67), gem(0.1, -2.4)]),
    (8, [start(*L133[0], speed=3.0, direction=CCW), obj(WALL_HAZARD, 0, -1.0, speed=1, wait=0.8),
          barrel(*L133[1]), barrel(*L133[2], direction=CCW), obj(WALL_HAZARD, 0, 2.4, move=(0.8, 0), wait=0.2),
          barrel(*L133[3]), star(0.05, 0.81), gem(-0.81, 0.36)]),
    (10, [start(*L134[0], speed=2.6), barrel(*L134[1], direction=CCW, move=(0.9, 0), wait=0.2),
          portal_pair((-2.0, 0.8), (2.0, 3.4), red_angle=0, blue_angle=90, scale=0.7), barrel(*L134[2]),
          obj(HAZARD, 0, 2.4, scale=0.8), barrel(*L134[3], direction=CCW), star(0.0, 3.4),
          gem(1.07, 0.37)]),
    (7, [start(*L135[0], speed=2.6), barrel(*L135[1], direction=CCW), barrel(*L135[2]), barrel(*L135[3], direction=CCW),
          barrel(*L135[4]), dart_launcher(-2.3, -1.1, angle=-90, every=1.0, dart_speed=4.5),
          dart_launcher(2.3, 1.4, angle=90, every=1.3, dart_speed=4.0), star(-0.56, 1.68),
          gem(0.88, -0.25)]),
    # 136-140: faster turns, tighter windows.
    (5, [start(*L136[0], speed=2.4, direction=CCW), obj(NINETYBACK, *L136[1], speed=0.8, direction=CW),
          death_ray(2.3, 0.3, angle=90, hidden=1.2, shown=0.8), barrel(*L136[2], direction=CCW),
          obj(HAZARD, 0.2, 2.4, scale=0.8, move=(1.0, 0), wait=0.1), barrel(*L136[3]),
          star(*beside(L136[1], L136[3], 0.5, 0.0)), gem(*beside(L136[0], L136[1], 0.6, 0.35))]),
    (16, [start(*L137[0], speed=2.4), obj(REFLECTWALL, 0, -1.8), barrel(*L137[1], direction=CCW), barrel(*L137[2]),
          obj(CHANGEDIR180, *L137[3], speed=0.5), obj(REFLECTWALL, -0.8, 2.3), obj(HAZARD, -1.4, 1.6, scale=0.7),
          barrel(*L137[4], direction=CCW), star(1.22, 1.43), gem(1.45, 0.53)]),
    (5, [start(*L138[0], speed=2.4), barrel(*L138[1], direction=CCW), portal_pair((-2.0, -0.3), (2.0, 2.2),
          blue_angle=90, scale=0.7), death_ray(0, 3.9, angle=180, hidden=1.4, shown=0.9), barrel(*L138[2]),
          barrel(*L138[3], direction=CCW), obj(HAZARD, 0, 0.2, scale=0.8), star(*beside(L138[1], L138[3], 0.5, 0.0)),
          gem(0.14, -2.57)]),
    (8, [start(*L139[0], speed=2.2, direction=CCW), obj(CHANGEDIR90, *L139[1]), barrel(*L139[2], direction=CCW),
          obj(MORNING, 0, -0.8, scale=0.7), obj(CHANGEDIR90, *L139[3], direction=CCW),
          dart_launcher(0, 3.9, angle=180, every=1.1, dart_speed=4.0), barrel(*L139[4]),
          star(*beside(L139[1], L139[3], 0.5, 0.0)), gem(1.74, 2.02)]),
    (10, [start(*L140[0], speed=2.2), barrel(*L140[1], direction=CCW), barrel(*L140[2]), barrel(*L140[3], direction=CCW),
          barrel(*L140[5], direction=CCW), obj(HAZARD, 0, -1.35, scale=0.6, move=(1.0, 0)),
          obj(HAZARD, 0, 1.65, scale=0.6, move=(-1.0, 0)), star(*beside(L140[1], L140[3], 0.5, 0.0)),
          gem(0.11, 0.14)]),
    # 141-145: portals, rays and darts over moving and random barrels.
    (8, [start(*L141[0], speed=2.4), obj(RANDOM, *L141[1]), portal_pair((0, -1.6), (-2.0, 1.4), blue_angle=-45, scale=0.7),
          barrel(*L141[2], direction=CCW), obj(REFLECTWALL, 0.2, 3.0), barrel(*L141[3]),
          star(*beside(L141[1], L141[2], 0.5, 0.0)), gem(*beside(L141[2], L141[3], 0.5, 0.35))]),
    (5, [start(*L142[0], speed=2.2, direction=CCW), barrel(*L142[1], move=(0, 1.0), wait=0.2),
          obj(WALL_HAZARD, 0, -0.6, move=(0.9, 0), wait=0.1), barrel(*L142[2], direction=CCW),
          death_ray(-2.3, 1.3, angle=-90, hidden=1.3, shown=0.8), barrel(*L142[3]), barrel(*L142[4], direction=CCW),
          star(*beside(L142[2], L142[4], 0.5, 0.0)), gem(0.09, 1.57)]),
    (11, [start(*L143[0], speed=2.2), obj(CHANGEDIR180, *L143[1], speed=0.4), barrel(*L143[2], direction=CCW),
          obj(NINETYBACK, *L143[3], speed=0.8), barrel(*L143[4]),
          dart_launcher(-2.3, -0.8, angle=-90, every=0.9, dart_speed=5.0),
          dart_launcher(2.3, 1.2, angle=90, every=1.1, dart_speed=5.0), star(*beside(L143[2], L143[4], 0.5, 0.0)),
          gem(*beside(L143[1], L143[2], 0.5, 0.35))]),
    (9, [start(*L144[0], speed=2.2, direction=CCW), barrel(*L144[1]), obj(MORNING, 0, 0.0, scale=0.7),
          portal_pair((1.9, -2.2), (-2.1, 3.7), blue_angle=-90, scale=0.7), barrel(*L144[2], direction=CCW, move=(0, 0.9), wait=0.2),
          barrel(*L144[3]), barrel(*L144[4], direction=CCW), star(*beside(L144[1], L144[3], 0.5, 0.0)),
          gem(0.14, 2.89)]),
    (9, [start(*L145[0], speed=2.0), barrel(*L145[1], direction=CCW), barrel(*L145[2]), barrel(*L145[3], direction=CCW),
          barrel(*L145[5], direction=CCW), obj(REFLECTWALL, 0, -1.4), obj(REFLECTWALL, 0, 2.3),
          obj(HAZARD, 0, 0.5, scale=0.7, move=(1.1, 0), wait=0.1), star(*beside(L145[1], L145[3], 0.5, 0.0)),
          gem(*beside(L145[3], L145[5], 0.18, -0.35))]),
    # 146-150: everything at once; the finale.
    (7, [start(*L146[0], speed=2.0, direction=CCW), obj(CHANGEDIR90, *L146[1]), barrel(*L146[2]),
          death_ray(-2.3, -0.7, angle=-90, hidden=1.1, shown=0.8), death_ray(2.3, 1.1, angle=90, hidden=1.3, shown=0.8),
          obj(RANDOM, *L146[3]), barrel(*L146[4], direction=CCW), star(*beside(L146[1], L146[3], 0.5, 0.0)),
          gem(*beside(L146[2], L146[3], 0.4, 0.35))]),
    (9, [start(*L147[0], speed=2.0), obj(NINETYBACK, *L147[2], speed=0.8, direction=CCW),
          portal_pair((-2.0, 0.0), (2.0, 1.5), blue_angle=90, scale=0.7), barrel(*L147[3], move=(0.8, 0), wait=0.2),
          dart_launcher(0, 3.9, angle=180, every=1.0, dart_speed=4.5), barrel(*L147[4], direction=CCW),
          barrel(*L147[5]), star(0.25, -1.69), gem(1.19, 1.51)]),
    (8, [start(*L148[0], speed=2.0, direction=CCW), obj(CHANGEDIR180, *L148[2], speed=0.4),
          barrel(*L148[3], direction=CCW), obj(MORNING, 0, 0.0, scale=0.7), obj(RANDOM, *L148[4]),
          obj(WALL_HAZARD, 0, 3.0, move=(0.8, 0), wait=0.1), barrel(*L148[5]), obj(HAZARD, 0, -1.6, scale=0.6),
          star(*beside(L148[2], L148[4], 0.5, 0.0)), gem(-1.6, -2.21)]),
    (10, [start(*L149[0], speed=1.8), obj(NINETYBACK, *L149[2], speed=0.7),
          barrel(*L149[3], direction=CCW, move=(0.7, 0), wait=0.1), death_ray(2.3, -0.2, angle=90, hidden=1.2, shown=0.7),
          obj(CHANGEDIR90, *L149[4]), dart_launcher(-2.3, 2.9, angle=-90, every=1.0, dart_speed=5.0),
          barrel(*L149[5]), barrel(*L149[6], direction=CCW), star(*beside(L149[2], L149[4], 0.5, 0.0)),
          gem(*beside(L149[3], L149[4], 0.5, 0.35))]),
    (12, [start(*L150[0], speed=1.8, direction=CCW), barrel(*L150[1]), obj(CHANGEDIR180, *L150[2], speed=0.4),
          obj(HAZARD, 0, -1.75, scale=0.6, move=(1.0, 0), wait=0.1), portal_pair((-2.0, 1.6), (2.1, 0.3), blue_angle=90, scale=0.7),
          barrel(*L150[3], direction=CCW), obj(MORNING, 0.0, 1.0, scale=0.6), obj(NINETYBACK, *L150[4], speed=0.7),
          death_ray(0, 3.9, angle=180, hidden=1.2, shown=0.7), barrel(*L150[5], direction=CCW),
          dart_launcher(2.3, 2.4, angle=90, every=1.0, dart_speed=5.0), barrel(*L150[6]),
          star(*beside(L150[1], L150[3], 0.5, 0.0)), gem(*beside(L150[5], L150[6], 0.3, -0.35))]),
]


# Saws close to the start shut the first shots that would skip ahead or bank off the bottom
# wall into a later barrel: the first target is the one the level means.
GUARDS = {
    129: [(-1.6, -2.3), (-1.2, -3.9)], 130: [(0.5, -2.5), (-0.6, -3.9)], 131: [(1.6, -2.5), (-0.2, -3.5)],
    132: [(-1.8, -2.6), (-0.8, -3.9)], 133: [(-0.9, -3.4), (0.6, -2.9)], 134: [(1.5, -2.3), (1.0, -3.9)],
    135: [(-1.6, -2.5), (-1.1, -3.9)], 136: [(1.5, -2.5), (0.8, -3.9)], 137: [(1.4, -2.2), (-1.0, -3.4)],
    139: [(1.6, -2.7), (-0.1, -3.7)], 140: [(0.7, -3.0), (-0.6, -2.3)], 141: [(-1.0, -2.2), (-0.8, -3.9)],
    142: [(1.6, -2.6), (-0.2, -3.5)], 144: [(0.5, -2.8), (-0.6, -1.7), (-0.9, -3.7)], 145: [(-1.9, -2.7), (-0.4, -3.9)],
    147: [(-0.4, -2.8), (0.9, -3.5)], 149: [(1.1, -2.8), (0.1, -2.7)],
}
for number, spots in GUARDS.items():
    LEVELS[number - 126][1].extend(obj(HAZARD, x, y, scale=0.55) for x, y in spots)


# Past the opener the barrels shrink: the last island asks for the finest aim (133 and 136
# and 137 keep full-size barrels, 150 mid-size: their hazards leave too little room otherwise).
def size_for(number):
    if number in (132, 138):  # open layouts: the smallest barrels of the game
        return 0.44
    return 0.85 if number in (126, 133, 136, 137) else 0.62 if number <= 130 or number == 150 else 0.5


for number, (_, objects) in enumerate(LEVELS, start=126):
    for o in objects:
        if o["clockType"] in (NORMAL, CHANGEDIR180, CHANGEDIR90, RANDOM, NINETYBACK) and not o["isShootingClock"]:
            o["scale"] = {"x": size_for(number), "y": size_for(number), "z": 1}
