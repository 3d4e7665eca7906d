"""Island 3, levels 51-75: portals.

A red and blue pair: the bullet entering either portal leaves the other half a second later,
from 0.6 past its centre, along the way that portal points (angle 0 up, 90 left, -90 right).
"""
from levelkit import *  # noqa: F401,F403


def blades(x, y, angle=0.0, **kw):
    """A bladed wall; standing still unless given a move."""
    kw.setdefault("speed", 0)
    return obj(WALL_HAZARD, x, y, angle=angle, **kw)


def saw(x, y, scale=0.8, **kw):
    return obj(HAZARD, x, y, scale=scale, **kw)


def floor(y, xs=(-2.2, 0.0, 2.2)):
    """A row of bladed walls across the view at height y: only a portal gets the bullet past it."""
    return [blades(x, y, scale=1.2) for x in xs]


LEVELS = [
    # 51-55: portals alone.
    # 51: a wall of blades splits the view; the portal is the way up; the star waits behind a bounce.
    (4, [start(-1.4, -3.2, speed=3.5), *floor(-0.6), portal_pair((1.4, -2.0), (-1.5, 1.2), 0, -90),
          barrel(1.5, 1.2, direction=CCW), barrel(-0.3, 3.3), star(0.0, -3.9), gem(0.94, 2.54)]),
    # 52: a barrel below feeds the portal; the star is behind a bounce on the way to that barrel.
    (9, [start(0, -3.3), barrel(-1.7, -1.6, direction=CCW), *floor(0.2), portal_pair((1.6, -1.4), (1.7, 2.0), 0, 90),
          barrel(-1.6, 2.0), barrel(0.4, 3.6, direction=CCW), star(-0.75, -3.9), gem(-1.16, 2.89)]),
    # 53: the blue portal fires down at the bottom wall; the bounce carries the bullet on.
    (9, [start(-1.6, 3.3, direction=CCW), portal_pair((1.6, 3.3), (-1.8, 0.0), 0, -155), *floor(2.0),
          barrel(1.5, -2.0), barrel(-0.6, 0.3, direction=CCW), star(0.52, -3.6), gem(0.78, -0.55)]),
    # 54: two walls, two pairs: up one floor at a time.
    (9, [start(1.6, -3.3, speed=3.5, direction=CCW), *floor(-1.3), portal_pair((-1.6, -2.5), (1.8, -0.2), 0, 90),
          barrel(-1.6, -0.2), portal_pair((0.9, 0.7), (1.7, 2.8), 0, 90), *floor(1.5), barrel(-1.6, 2.8, direction=CCW),
          barrel(0.2, 3.7), star(-0.25, 0.45), gem(-0.1, -3.29)]),
    # 55: a portal works both ways: going back through it gives the star.
    (6, [start(0, -3.4), portal_pair((-1.8, -1.4), (1.8, 1.6), 0, 90), *floor(-0.2, xs=(0.0, 2.2)),
          barrel(-0.6, 1.6, direction=CCW), barrel(-1.8, 3.2), star(-1.8, 0.6), gem(-0.84, 2.67)]),
    # 56-60: portals with turning barrels and saws.
    # 56: a saw closes the short cut; a quarter-turn barrel lines up the portal.
    (5, [start(-1.5, -3.3), obj(CHANGEDIR90, 1.6, -3.0, direction=CCW), saw(0.05, -2.3), *floor(-0.4),
          portal_pair((1.6, -1.3), (-1.7, 1.2), 0, -90), barrel(1.6, 1.2, direction=CCW), barrel(-1.4, 3.4),
          star(0.57, -3.9), gem(0.05, -3.6)]),
    # 57: the blue portal hands the bullet to a half-turn barrel.
    (7, [start(1.6, -3.3, speed=2.8), *floor(-0.8), portal_pair((-1.7, -2.0), (-1.7, 0.8), 0, -90),
          obj(CHANGEDIR180, 1.5, 0.8, speed=0.5), barrel(1.5, 3.4, direction=CCW), barrel(-1.5, 3.0),
          star(0.0, -3.9), gem(0.11, -3.07)]),
    # 58: random barrels either side of a pair; a saw sits on the short cut.
    (9, [start(0, -3.4, speed=2.8), obj(RANDOM, -1.7, -1.6), saw(0.85, -2.5), *floor(0.0),
          portal_pair((1.7, -1.6), (1.7, 1.8), 0, 90), obj(RANDOM, -1.5, 1.8), barrel(-1.5, 3.6, direction=CCW),
          star(-0.72, -3.9), gem(-0.52, -2.19)]),
    # 59: a swing barrel lines up the portal; the star is behind a bounce on the way to it.
    (10, [start(-1.5, -3.4, direction=CCW), obj(NINETYBACK, 1.6, -2.0, speed=1, direction=CCW), *floor(0.4),
          portal_pair((1.6, -0.5), (-1.7, 2.0), 0, -90), barrel(1.6, 2.0), barrel(-0.6, 3.6, direction=CCW),
          star(0.05, -3.8), gem(0.49, 2.32)]),
    # 60: two pairs; quarter-turn barrels pick the portals and a saw closes the short cut.
    (8, [start(0, -3.4, speed=2.6), obj(CHANGEDIR90, -1.8, -2.6), saw(-0.9, -2.3, scale=0.7), *floor(-0.4),
          portal_pair((-1.8, -1.2), (1.8, 0.8), 0, 90), obj(CHANGEDIR90, -1.4, 0.8, direction=CCW),
          portal_pair((-1.4, 2.6), (1.8, 2.2), 0, 90), barrel(0.2, 2.2), barrel(1.5, 3.7, direction=CCW),
          star(-1.08, -3.8), gem(0.98, 2.57)]),
    # 61-65: portals with moving barrels, saws and bladed walls.
    # 61: a saw slides across the blue portal's line: the half-second wait is the timing.
    (6, [start(1.5, -3.3), *floor(-0.4), portal_pair((-1.6, -2.0), (-1.7, 1.0), 0, -90),
          saw(0.0, 1.0, move=(0, 1.1)), barrel(1.6, 1.0, direction=CCW), barrel(-0.6, 3.3), star(0.74, 2.38),
          gem(0.1, -3.02)]),
    # 62: a moving barrel takes aim at the portal while it slides.
    (7, [start(-1.6, -3.4, speed=2.8), barrel(0, -1.6, move=(1.6, 0), wait=0.3), *floor(0.8),
          portal_pair((1.6, -0.3), (1.8, 2.4), 0, 90), barrel(-1.6, 2.4, direction=CCW), barrel(0.6, 3.7),
          star(-0.88, -3.8), gem(-0.44, 2.7)]),
    # 63: a bladed wall rises and falls across the blue portal's exit.
    (5, [start(0, -3.4, speed=2.6, direction=CCW), barrel(-1.8, -1.8), *floor(-0.5),
          portal_pair((1.8, -1.2), (-1.8, 1.8), 0, -90), blades(0.0, 1.8, angle=90, move=(1.1, 0), wait=0.3),
          barrel(1.7, 1.8, direction=CCW), barrel(0.0, 3.7), star(0.0, -1.85), gem(-1.17, -2.9)]),
    # 64: three floors: a moving barrel in the middle one aims for the second portal.
    (5, [start(1.7, -3.4, direction=CCW), *floor(-1.0), portal_pair((-1.7, -2.6), (1.8, 0.0), 0, 90),
          barrel(-0.4, 0.0, move=(0, 0.5), wait=0.2), saw(0.6, 1.15, scale=0.6), portal_pair((1.8, 1.0), (-1.6, 3.0), 0, -90),
          *floor(1.9), barrel(1.7, 3.0, direction=CCW), star(-0.34, -3.8), gem(0.15, -2.68)]),
    # 65: a saw slides between a quarter-turn barrel and the portal above it.
    (5, [start(-1.6, -3.4, speed=2.5), obj(CHANGEDIR90, 1.6, -3.0), saw(1.6, -2.2, move=(0.7, 0)), *floor(-0.4),
          portal_pair((1.6, -1.3), (-1.6, 1.0), 0, -90), barrel(1.5, 1.0, direction=CCW), barrel(-1.2, 3.4),
          star(0.49, -3.9), gem(-0.3, -2.85)]),
    # 66-70: portals with reflecting walls and morning stars.
    # 66: a bank shot off a reflecting wall, round a bladed wall, into the portal.
    (9, [start(0, -3.4, speed=2.8), obj(REFLECTWALL, -2.1, -1.8, angle=90), blades(0.0, -1.7),
          portal_pair((-1.0, -0.4), (1.7, 1.0), 0, 90), *floor(0.4, xs=(0.4, 2.2)), barrel(-0.6, 1.0, direction=CCW),
          barrel(1.6, 3.4), star(-1.3, -3.31), gem(0.02, 2.2)]),
    # 67: a morning star swings through the blue portal's line.
    (7, [start(1.6, -3.4, direction=CCW), *floor(-1.0), portal_pair((-1.6, -2.2), (-1.6, 1.0), 0, -90),
          obj(MORNING, 0.0, 0.2, scale=0.8), barrel(1.7, 1.0), barrel(-1.5, 3.4, direction=CCW),
          star(-0.42, 2.18), gem(-0.13, -3.15)]),
    # 68: the blue portal fires at a reflecting wall; the rebound finds the barrel.
    (9, [start(-1.6, -3.4, speed=2.6, direction=CCW), barrel(1.7, -2.0), *floor(0.0),
          portal_pair((-1.8, -0.8), (1.6, 1.4), 0, 45), obj(REFLECTWALL, -0.4, 3.4), barrel(-1.8, 1.75),
          barrel(1.5, 3.6, direction=CCW), star(0.0, -3.9), gem(-0.1, -2.35)]),
    # 69: a morning star guards the short way; the moving barrel's way to the portal passes it too.
    (10, [start(0, -3.5, speed=2.5), barrel(-1.7, -1.6, move=(0, 0.6), wait=0.3), obj(MORNING, 0.3, -1.4, scale=0.7),
          *floor(0.4), portal_pair((1.8, -1.6), (1.8, 1.8), 0, 90), barrel(-1.6, 1.8, direction=CCW),
          barrel(0.6, 3.6), star(-0.29, 2.44), gem(-1.1, -2.77)]),
    # 70: two pairs and a reflecting wall across the middle.
    (5, [start(1.6, -3.5, speed=2.5, direction=CCW), obj(REFLECTWALL, 0.0, 0.2), portal_pair((-1.8, -2.2), (-1.8, 1.4), 0, -90),
          barrel(1.7, 1.4, direction=CCW), portal_pair((1.7, 3.6), (-1.8, -0.8), 0, -90), barrel(1.6, -0.8),
          barrel(-0.2, 3.5), star(0.0, 1.4), gem(-0.2, -2.6)]),
    # 71-75: everything together.
    # 71: quarter-turn barrels and a portal; a sliding bladed wall in the floor opens a risky short cut.
    (6, [start(-1.7, -3.5, speed=2.4), obj(CHANGEDIR90, 1.7, -3.5, direction=CCW), *floor(0.0, xs=(-2.2, 2.2)),
          blades(0.0, 0.0, move=(0.8, 0), wait=0.2), portal_pair((1.7, -1.5), (-1.7, 1.4), 0, -90),
          obj(CHANGEDIR90, 1.7, 1.4), barrel(1.7, 3.4, direction=CCW), barrel(-1.6, 3.4), star(1.02, -3.9),
          gem(0.0, -3.15)]),
    # 72: a half-turn barrel feeds the pair; a morning star sweeps the way out of it.
    (8, [start(0, -3.5, speed=2.4, direction=CCW), obj(CHANGEDIR180, -1.7, -2.0, angle=-90, speed=0.5), *floor(-0.6),
          portal_pair((1.8, -2.0), (1.8, 0.6), 0, 90), obj(MORNING, 0.0, 1.2, scale=0.7), barrel(-1.7, 0.6),
          barrel(1.5, 3.4, direction=CCW), star(-0.64, 1.97), gem(-1.1, -3.05)]),
    # 73: a moving barrel, a sliding saw over the blue portal's line and a swing barrel at the top.
    (9, [start(1.6, -3.5, speed=2.3), barrel(-1.4, -2.2, move=(0, 0.5), wait=0.2), *floor(0.0),
          portal_pair((1.6, -1.2), (-1.8, 1.6), 0, -90), saw(0.2, 2.2, move=(0, 0.7)), barrel(1.7, 1.6, direction=CCW),
          obj(NINETYBACK, -1.4, 3.5, speed=0.9), barrel(1.6, 3.5), star(0.15, -3.9),
          gem(-0.05, -3.05)]),
    # 74: random and quarter-turn barrels and a morning star round a pair.
    (10, [start(-1.7, -3.5, speed=2.2, direction=CCW), obj(RANDOM, 1.7, -3.5), *floor(-0.4),
          portal_pair((1.7, -1.6), (-1.8, 1.0), 0, -90), obj(MORNING, 0.0, 1.8, scale=0.7), obj(CHANGEDIR90, 1.6, 1.0),
          barrel(1.6, 3.5), barrel(-1.6, 2.6, direction=CCW), star(0.09, 2.73), gem(0.0, -3.15)]),
    # 75: three floors: a moving barrel past a saw, a half-turn barrel, a sliding saw at the last portal.
    (9, [start(0, -3.6, speed=2.2), barrel(1.6, -2.4, move=(0, 0.5), wait=0.2), saw(0.1, -1.9, scale=0.6),
          *floor(-1.0), portal_pair((-1.8, -2.4), (1.8, 0.0), 0, 90), obj(CHANGEDIR180, -1.6, 0.0, speed=0.5),
          portal_pair((-1.6, 1.5), (1.8, 3.3), 0, 90), *floor(2.3), saw(0.2, 3.3, move=(0, 0.5)),
          barrel(-1.7, 3.3, direction=CCW), star(0.68, -2.68), gem(-0.4, -2.85)]),
]
