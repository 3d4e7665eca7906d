"""Island 5, levels 101-125: the draggable barrel (a slingshot clock: drag it and let go, the
shot leaves against the pull). The shooting clock always turns; the slings come later in the
chain. Each level hides its last clock from every turning clock that could finish without a
drag (a saw, a bladed wall over the start), and points each sling's resting arrow, which a
plain tap fires, where it leads nowhere."""
from levelkit import *  # noqa: F401,F403


def sling(x, y, scale=0.6, **kw):
    # Small, so that the turning shot into it is a precise one.
    return obj(DRAGGABLE, x, y, scale=scale, **kw)


def blades(x, y, angle=0.0, scale=1.0):
    """A still bladed wall, 2 wide at scale 1: it shields the turning clocks from the last one."""
    return obj(WALL_HAZARD, x, y, angle=angle, speed=0, scale=scale)


LEVELS = [
    # 101-105: the sling alone.
    # 101: one sling, the star just off its line.
    (8, [start(0, -3.4, speed=3.5), sling(1.5, 0.4, scale=0.45), obj(HAZARD, -0.75, -0.1, scale=0.9),
          barrel(-1.5, 3.2, direction=CCW), star(0.04, 2.45), gem(0.6, -1.5)]),
    # 102: the star waits behind a bounce off the bottom wall.
    (5, [start(-1.6, -3.3), sling(1.6, -0.4, scale=0.55), obj(HAZARD, -0.7, 0, scale=0.9), barrel(0.2, 3.3),
          star(0.85, -2.5), gem(-0.1, -1.75)]),
    # 103: two slings in a row; the last clock sits above a bladed wall.
    (5, [start(1.7, -3.4, direction=CCW), sling(-1.5, -1.0), sling(1.6, 1.2), blades(-1.4, 2.2),
          barrel(-1.6, 3.4), star(0.26, 2.67), gem(0.1, 0.2)]),
    # 104: a quick start, a turning clock, then the sling up the left side.
    (10, [start(0, -3.6, speed=2.5, direction=CCW), barrel(1.7, -1.4, scale=0.6), sling(-1.9, 0.5, angle=90),
          blades(-0.6, 2.0), obj(HAZARD, -1.2, 1.0, scale=0.8),
          barrel(-1.8, 3.4, direction=CCW), star(0.11, -0.05), gem(0.75, -2.35)]),
    # 105: a slow start under a bladed wall; the star under a bounce.
    (9, [start(1.8, -3.5, speed=4), blades(1.3, -2.4), sling(-1.8, -2.2, angle=-90),
          barrel(1.6, 2.4, speed=2.5, direction=CCW), barrel(-1.5, 3.6), star(0.3, -1.0), gem(0.05, 2.85)]),
    # 106-110: past hazards.
    # 106: a saw hides the last clock: bounce under it.
    (8, [start(-1.8, -3.4), sling(-1.8, 0.8, scale=0.7), obj(HAZARD, 0, 0.8, scale=0.9), obj(HAZARD, 0.3, -1.3, scale=0.9),
          barrel(1.8, 0.8), star(-1.35, -1.2), gem(1.35, -1.0)]),
    # 107: a saw in the way, a reflecting wall above it.
    (4, [start(-1.5, -3.4), sling(1.7, -0.5, scale=0.52), obj(HAZARD, 0, 0.15, scale=0.9),
          obj(HAZARD, -1.6, -1.3, scale=0.9),
          obj(REFLECTWALL, 0, 3.7), barrel(-1.7, 0.8, direction=CCW), star(0.45, 2.5), gem(0.75, 1.4)]),
    # 108: a saw slides across the sling's line.
    (7, [start(0, -3.5, speed=2.8), sling(-1.6, 0, scale=0.45), obj(HAZARD, 0, 1.6, scale=0.8, move=(1.5, 0), wait=0.2),
          obj(HAZARD, 0.8, -0.1, scale=0.8), barrel(1.6, 3.3, direction=CCW), star(-0.96, 1.3), gem(-0.7, -1.8)]),
    # 109: darts cross the sling's line.
    (4, [start(1.6, -3.4, direction=CCW), sling(-1.7, -0.8, scale=0.7), obj(HAZARD, 1.45, -0.9, scale=0.8),
          dart_launcher(2.3, 1.2, angle=90, every=1.2, dart_speed=4), barrel(1.2, 3.4), star(-0.33, 1.98),
          gem(0, -2.0)]),
    # 110: a death ray across the middle.
    (5, [start(-1.6, -3.4), sling(1.7, -0.9, scale=0.7), obj(HAZARD, -1.45, -1.3, scale=0.8),
          death_ray(-2.3, 1.0, angle=-90, hidden=1.2, shown=1.0), barrel(-1.3, 3.3, direction=CCW),
          star(0.4, 1.65), gem(0.1, -2.0)]),
    # 111-115: portals.
    # 111: a portal beside the plain line leads through the star.
    (7, [start(0, -3.5), blades(1.0, -2.3), sling(-1.7, 0.2, scale=0.52),
          portal_pair((1.6, -0.8), (-1.0, 3.3), red_angle=-90, blue_angle=-90), barrel(1.6, 3.3, direction=CCW),
          star(0.3, 3.3), gem(-0.8, -1.6)]),
    # 112: a saw blocks the plain line: through the portal.
    (7, [start(1.6, -3.4, speed=3.2), blades(1.4, -2.3), sling(-1.6, -0.9, angle=-90),
          obj(HAZARD, 0.05, 1.05, scale=0.9), portal_pair((1.8, -1.8), (-1.7, 3.0), red_angle=-90, blue_angle=-90),
          barrel(1.7, 3.0), star(0.2, -0.95), gem(0, -2.0)]),
    # 113: off the bottom wall into the portal.
    (8, [start(-1.7, -3.3, direction=CCW), sling(1.7, -1.0, scale=0.52), obj(HAZARD, 0, 0.5, scale=0.8),
          obj(HAZARD, -1.8, -1.0, scale=0.8), portal_pair((-1.9, 1.2), (1.9, 2.0), red_angle=180, blue_angle=90),
          barrel(-1.6, 2.0), star(0.43, -1.32), gem(0.0, -2.0)]),
    # 114: a portal under a sliding saw.
    (5, [start(-1.7, -3.5, speed=2.6), blades(-1.3, -2.2), sling(1.7, -2.0, scale=0.45),
          obj(HAZARD, 0.05, 0.65, scale=0.9),
          portal_pair((-1.9, 1.2), (1.9, 3.3), red_angle=90, blue_angle=90),
          obj(HAZARD, -0.1, 3.3, scale=0.8, move=(0, 0.6), wait=0.3), barrel(-1.6, 3.3, direction=CCW),
          star(0.2, -0.06), gem(0.1, -2.95)]),
    # 115: a portal to a fast clock past a saw; the start sees only the sling.
    (7, [start(-1.9, -3.6, speed=3.5), blades(-1.1, -2.5, scale=1.4), sling(1.8, -3.3, angle=90),
          obj(HAZARD, 1.05, 0.4, scale=0.8), portal_pair((1.8, 1.0), (-1.9, 2.6), blue_angle=-90),
          barrel(0.6, 2.6, speed=2.2, direction=CCW), barrel(-1.5, 0.9), star(-0.55, 1.15), gem(0.6, -3.25)]),
    # 116-120: slings among turning, moving and special clocks.
    # 116: a sling into a moving clock.
    (10, [start(1.8, -3.6), blades(1.6, -2.4), sling(-1.8, -2.0, angle=-90, scale=0.45),
          barrel(1.6, 1.0, move=(0, 1.2), wait=0.3),
          barrel(-1.6, 3.4, direction=CCW), star(0.27, 2.56), gem(-0.1, -0.3)]),
    # 117: a half-turn clock, a sling and a saw: bounce round it; the star asks for a pull a
    # little steeper than the plain one.
    (9, [start(1.6, -3.5, speed=3.2, direction=CCW), obj(HAZARD, 1.6, -1.8, scale=0.6),
          obj(CHANGEDIR180, -1.6, -1.2, speed=0.5), obj(HAZARD, 0, -0.6, scale=0.8), sling(-1.6, 2.2),
          obj(HAZARD, 0, 1.1, scale=0.8), barrel(1.6, 0), star(-0.8, 0.0), gem(0, -2.2)]),
    # 118: a random clock, then a sling across a death ray.
    (10, [start(-1.7, -3.4), blades(-1.5, -2.0), obj(RANDOM, 1.5, -1.4), obj(HAZARD, 0, -0.4, scale=0.8),
          sling(1.5, 2.4, scale=0.85),
          death_ray(-0.3, -2.4, hidden=1.0, shown=0.8), barrel(-1.6, 0.6), star(0.2, 1.1), gem(0.6, -2.05)]),
    # 119: a swing clock up to a sling, then past a rising saw.
    (12, [start(0, -3.6, speed=2.4, direction=CCW), blades(-1.0, -2.4),
          obj(NINETYBACK, 1.8, -0.4, speed=1.0, scale=0.6),
          sling(1.8, 3.0), obj(HAZARD, 0, 1.0, scale=0.8, move=(0, 1.2), wait=0.2), barrel(-1.7, -1.2),
          star(-1.15, 0.15), gem(0.8, -1.9)]),
    # 120: two slings: a bounce, then a reflecting wall over a saw.
    (10, [start(1.7, -3.6), sling(-1.7, -1.8, angle=-90), obj(HAZARD, 0, -0.2, scale=0.8), sling(1.8, 1.4),
          obj(HAZARD, 0.1, 1.1, scale=0.8), obj(REFLECTWALL, 0, 3.2), barrel(-1.6, 0.8, direction=CCW, scale=0.6),
          star(1.39, 2.45), gem(0, -2.55)]),
    # 121-125: everything together.
    # 121: two slings through darts and a death ray.
    (8, [start(-1.6, -3.6, speed=2.5, direction=CCW), sling(1.8, -1.2, angle=-90),
          dart_launcher(2.3, 0.3, angle=90, every=1.0, dart_speed=5), sling(-1.7, 1.8),
          death_ray(0, -3.9, hidden=1.2, shown=1.0), barrel(1.4, 3.6), star(0.35, 0.65), gem(0.2, -2.3)]),
    # 122: a sling, a moving clock and a portal round a saw.
    (9, [start(-1.8, -3.6, speed=2.2), blades(-1.6, -2.4), sling(1.8, -2.2, angle=90, scale=0.45),
          barrel(-0.2, 0.8, move=(1.2, 0), wait=0.2, direction=CCW), obj(HAZARD, 0.9, 2.2, scale=0.8),
          portal_pair((-1.9, 2.4), (-0.6, 3.5), blue_angle=-90), barrel(1.6, 3.5), star(0.8, 3.5), gem(0.1, -3.05)]),
    # 123: a quarter-turn clock, a sling and a bounce between saws.
    (8, [start(1.8, -3.6, speed=2.6), blades(1.6, -2.5), obj(CHANGEDIR90, -1.7, -3.0, scale=0.6), sling(-1.7, 0.6),
          obj(HAZARD, -0.1, 2.0, scale=0.8), obj(HAZARD, 1.2, -1.6, scale=0.7), barrel(1.5, 3.4, direction=CCW),
          star(0.7, -1.3), gem(0.05, -3.15)]),
    # 124: two slings, a portal and a death ray over both.
    (5, [start(-1.7, -3.6, speed=2.2), blades(-1.5, -2.4), sling(1.9, -1.9, angle=-90),
          portal_pair((-1.9, 0.2), (1.9, 2.0), blue_angle=90), sling(-0.6, 2.0),
          death_ray(0.6, -3.9, hidden=1.0, shown=1.0), barrel(1.7, -0.2, direction=CCW), star(0.1, 2.0),
          gem(0.1, -2.6)]),
    # 125: the finale: a half-turn clock, the sling and a bounce between saws, with darts
    # crossing the top.
    (8, [start(-1.8, -3.6, speed=2.6, direction=CCW), blades(-1.6, -2.5), obj(CHANGEDIR180, 1.7, -3.0, speed=0.4, scale=0.6),
          sling(1.7, 0.6), obj(HAZARD, 0.1, 2.0, scale=0.8), obj(HAZARD, -1.2, -1.6, scale=0.7),
          dart_launcher(2.3, 2.7, angle=90, every=1.6, dart_speed=3), barrel(-1.5, 3.4),
          star(-0.7, -1.3), gem(-0.05, -3.15)]),
]
