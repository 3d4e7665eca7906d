"""Island 1, levels 1-25: one new idea at a time, with generous hit windows."""
from levelkit import *  # noqa: F401,F403

LEVELS = [
    # 1-6: the shot, the turning arrow, the bottom wall, chains and bullet time. The first two
    # countdowns leave a newcomer a whole turn of the arrow to find the moment.
    # 1: one tap into a big, near barrel; the floor catches the low shots too. The tap hint
    # sits between the two, so both stay clear of it.
    (5, [start(0, -3.85, speed=4, scale=0.9), barrel(0, -1.0, scale=2.4), star(-0.85, -2.05)]),
    # 2: wait for the arrow to come round to a barrel across the view; the star asks for a
    # shot a little to the left.
    (5, [start(-1.2, -3.2, speed=3.5), barrel(1.0, 0.6, scale=1.1), star(-0.03, -0.07)]),
    # 3: a wall stands between the barrels: only a shot off the floor gets under it.
    (5, [start(-1.4, -2.5, speed=3.5, direction=CCW), obj(REFLECTWALL, 0, -2.2, angle=90),
          barrel(1.4, -2.5, scale=1.2), star(0.45, -4.05)]),
    # 4: a chain of three barrels up the view, turning both ways; the star is under the first
    # leg, for a shot off the floor.
    (6, [start(-1.1, -3.5, speed=3.5), barrel(0.9, -2.2, scale=1.0), barrel(-1.1, 0.6, direction=CCW),
          barrel(1.0, 3.2), star(-0.28, -4.15)]),
    # 5: four barrels in a diamond, taken in any order; the star lies on the long way up.
    (8, [start(0, -3.5, speed=3), barrel(-1.5, -2.0, scale=1.0, direction=CCW), barrel(1.5, -2.0, scale=1.0),
          barrel(0, 1.0), barrel(-1.5, 3.0, direction=CCW), star(-1.5, 0.5)]),
    # 6: fast arrows and small barrels: bullet time (a tap on the barrel) makes them easy.
    (6, [start(-1.4, -3.3, speed=2), barrel(1.2, 0.0, scale=0.6, speed=2, direction=CCW),
          barrel(-1.0, 2.8, scale=0.6), star(0.05, 2.27)]),
    # 7-11: the quarter-turn barrel, the first saws and the reflecting wall.
    # 7: the quarter-turn barrel: its arrow snaps, so wait for it to face the barrel.
    (6, [start(-1.5, -3), obj(CHANGEDIR90, -1.5, -0.8, direction=CCW), barrel(1.5, -0.8), star(0.75, -1.97),
          gem(-1.05, -2.0)]),
    # 8: the first saw, between the start and the barrels; the star lies close to it.
    (8, [start(0, -3), obj(HAZARD, 0, -0.3, scale=0.9), barrel(-1.5, -1.3, scale=1.0), obj(CHANGEDIR90, 1.8, 2.5),
          barrel(-1.8, 2.5, direction=CCW), star(-0.53, -1.65), gem(0.3, 2.1)]),
    # 9: a saw between two columns of barrels.
    (8, [start(1.6, -3.2), barrel(1.6, -1.0, scale=1.0), obj(HAZARD, 0, 1.5, scale=0.8), barrel(-1.6, 0, direction=CCW),
          barrel(-1.6, 3), star(-1.15, 1.5), gem(0, 0.35)]),
    # 10: the reflecting wall at the top; a saw between the first barrels.
    (5, [start(0, -3.5, speed=2.5), obj(REFLECTWALL, 0, 3.6), barrel(-1.7, -0.5), barrel(1.7, -0.5, direction=CCW),
          obj(HAZARD, 0, -0.5, scale=0.7), barrel(0, 2.0), star(-0.95, 1.3), gem(0.8, 0.5)]),
    # 11: two quarter-turn barrels round a saw.
    (8, [start(-1.7, -3), obj(CHANGEDIR90, 1.7, -3, direction=CCW), obj(CHANGEDIR90, 1.7, 1), barrel(-1.7, 1),
          obj(HAZARD, 0, -1, scale=0.8), star(0, 1), gem(1.3, -1.0)]),
    # 12-16: half-turn and random barrels, moving barrels and saws, the swing barrel.
    # 12: the half-turn barrel: shoot while it flips.
    (8, [start(0, -3.2), obj(CHANGEDIR180, 0, -0.6, speed=0.6, scale=1.0), barrel(-1.8, 3), barrel(1.8, 3, direction=CCW),
          star(-0.68, 1.76), gem(1.05, 1.2)]),
    # 13: two random barrels.
    (7, [start(-1.5, -3.2), obj(RANDOM, 1.5, -1), obj(RANDOM, -1.5, 1.2), barrel(1.5, 3.2),
          star(0, 0.1), gem(1.1, 1.1)]),
    # 14: a barrel that moves once the bullet is in it; the star is off the floor.
    (4, [start(0, -3.3), barrel(0, -1.0, scale=1.1, move=(1.6, 0), wait=0.4), barrel(0, 3.2, direction=CCW),
          star(0.3, -4.1), gem(-0.5, 1.8)]),
    # 15: a saw sliding across the legs.
    (5, [start(-1.6, -3.2), barrel(1.6, -1.6, direction=CCW), obj(HAZARD, 0, 0.2, scale=0.9, move=(1.4, 0)),
          barrel(-1.6, 1.6), barrel(1.6, 3.3, direction=CCW), star(0.65, 0.0), gem(1.2, 1.0)]),
    # 16: the swing barrel: a quarter turn and back.
    (7, [start(0, -3.3), obj(NINETYBACK, 0, 0, speed=1, direction=CCW), barrel(-2, 0), barrel(0, 3.4),
          star(-0.76, 2.93), gem(-0.7, 1.5)]),
    # 17-20: bladed walls and morning stars, then the barrels mixed.
    # 17: a bladed wall rising and falling across the first leg.
    (7, [start(-1.6, -3.3), obj(WALL_HAZARD, 0, -0.8, move=(0, 0.8), wait=0.5), barrel(-1.6, 1),
          barrel(1.6, 1, direction=CCW), barrel(0, 3.5), star(0.95, -0.7), gem(-0.5, 2.05)]),
    # 18: the morning star and a swing barrel.
    (8, [start(1.8, -3.3), obj(MORNING, 0, -0.5, scale=0.9), barrel(-1.8, -0.5, direction=CCW), barrel(1.8, 2),
          obj(NINETYBACK, -1.8, 3.3, speed=1.2), star(1.32, 1.16), gem(0.7, 1.65)]),
    # 19: a moving barrel past a saw.
    (8, [start(0, -3.6, speed=2.2), barrel(-1.9, -1.5, move=(0, 1.2), wait=0.3), obj(HAZARD, 0, 0.6, scale=0.8),
          barrel(1.9, 1, direction=CCW), barrel(-1.2, 3.2, direction=CCW), barrel(1.5, 3.6), star(0.2, 2.75),
          gem(1.3, 2.25)]),
    # 20: half-turn, random and quarter-turn barrels.
    (8, [start(0, -3.5, speed=2.5), obj(CHANGEDIR180, -1.7, -1, speed=0.5), obj(RANDOM, 1.7, 1),
          obj(CHANGEDIR90, -1.7, 3, direction=CCW), barrel(1.7, 3.5), star(-0.02, 1.97), gem(-1.3, 1.0)]),
    # 21-25: everything together.
    # 21: a reflecting wall over the start and a half-turn barrel.
    (10, [start(0, -3.5), obj(REFLECTWALL, 0, -1.2), barrel(-1.9, -2.2, direction=CCW), barrel(1.9, -2.2),
          obj(CHANGEDIR180, 0, 1.5, speed=0.5), barrel(0, 3.6, direction=CCW), star(0.9, -1.75),
          gem(-1.25, -0.2)]),
    # 22: morning star, swing and a moving barrel.
    (11, [start(1.7, -3.5), obj(MORNING, 0, -2, scale=0.8), barrel(-1.7, -2, direction=CCW),
          obj(NINETYBACK, -1.7, 1, speed=0.8), barrel(1.7, 1, move=(-1.2, 0), wait=0.6), obj(RANDOM, 0, 3.4),
          star(0, 1), gem(-1.15, 2.4)]),
    # 23: a zigzag of six barrels between two saws.
    (11, [start(0, -3.6, speed=2), barrel(-1.8, -1.8, direction=CCW), barrel(1.8, -0.4), barrel(-1.8, 1,
          direction=CCW), barrel(1.8, 2.4), barrel(0, 3.7, direction=CCW), obj(HAZARD, 0, -1.1, scale=0.6),
          obj(HAZARD, 0, 1.7, scale=0.6), star(0.18, 0.77), gem(-0.6, 2.15)]),
    # 24: a bladed wall, half-turn, random, morning star and swing.
    (8, [start(-1.8, -3.5), obj(WALL_HAZARD, 0, -2, move=(0, 0.6), wait=0.2), obj(CHANGEDIR180, 1.8, -1, speed=0.4),
          obj(RANDOM, -1.8, 1), obj(MORNING, 0, 1, scale=0.7), obj(NINETYBACK, 1.8, 3, speed=0.9), barrel(-1.6, 3.7),
          star(1.8, 1), gem(-1.4, -1.2)]),
    # 25: quarter-turn, a moving barrel, two saws and a random barrel.
    (6, [start(0, -3.6, speed=1.8), obj(CHANGEDIR90, 1.9, -2.2), barrel(0, -0.6, move=(1.5, 0), wait=0.2),
          obj(HAZARD, -1.5, 1, scale=0.7), obj(HAZARD, 1.5, 1, scale=0.7), obj(RANDOM, 0, 1.8),
          barrel(1.8, 3.6, direction=CCW), star(0.5, 1.0),
          gem(0.9, 2.3)]),
]
