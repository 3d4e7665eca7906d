"""The building blocks of the level designs in islands/: one function a kind of object.

Positions are world units (the view is x -2.8125..2.8125, y -5..5, the bottom wall's top at
y -4.5); angles are degrees, counter-clockwise, 0 pointing up. See docs/levels.md.
"""
import math

# Clock types (docs/levels.md has what each does).
NORMAL, BIG_BULLET, FILL_GRID, SPEED_UP, SPEED_DOWN, WALL = 0, 1, 2, 3, 4, 5
HAZARD, WALL_HAZARD, STAR, CHANGEDIR180, CHANGEDIR90, RANDOM, NINETYBACK = 6, 7, 8, 9, 10, 11, 12
MORNING, REFLECTWALL, BULLET_DARTS, PORTAL, GEM, SAW, LIGHTNING = 13, 14, 15, 16, 17, 18, 19
DART_HAZARD, DRAGGABLE, PORTAL_ASSEMBLER = 20, 21, 22
CW, CCW = 0, 1


def rotation(angle):
    half = math.radians(angle) / 2
    return {"x": 0, "y": 0, "z": round(math.sin(half), 6), "w": round(math.cos(half), 6)}


def obj(kind, x, y, angle=0.0, shooting=False, speed=3.0, direction=CW, scale=0.85, move=(0, 0), wait=0.0,
        velocity=0, portals=()):
    return {
        "rotation": rotation(angle),
        "isShootingClock": shooting,
        "clockType": kind,
        "arrowRoratingDirection": direction,
        "movementVector": {"x": move[0], "y": move[1], "z": 0},
        "movementVelocity": velocity,
        "waitTime": wait,
        "arrowRotatingSpeed": speed,
        "position": {"x": x, "y": y},
        "scale": {"x": scale, "y": scale, "z": 1},
        "portals": list(portals),
    }


def barrel(x, y, **kw):
    return obj(NORMAL, x, y, **kw)


def start(x, y, kind=NORMAL, **kw):
    return obj(kind, x, y, shooting=True, **kw)


def star(x, y):
    return obj(STAR, x, y, scale=1)


def gem(x, y):
    return obj(GEM, x, y, scale=1)


def portal_pair(red, blue, red_angle=0.0, blue_angle=0.0, scale=1.0):
    """A red and a blue portal: the bullet entering one leaves the other."""
    def place(at, angle):
        return {"rotation": rotation(angle), "position": {"x": at[0], "y": at[1]},
                "scale": {"x": scale, "y": scale, "z": 1}}
    return obj(PORTAL_ASSEMBLER, 0, 0, scale=1, portals=[place(red, red_angle), place(blue, blue_angle)])


def death_ray(x, y, angle=0.0, hidden=1.5, shown=1.0, scale=1.0):
    """A ray hidden `hidden` s, then shown `shown` s, over and over."""
    return obj(LIGHTNING, x, y, angle=angle, wait=hidden, velocity=shown, scale=scale)


def dart_launcher(x, y, angle=0.0, every=2.0, dart_speed=3.0, scale=1.0):
    """A launcher firing a dart every `every` s at `dart_speed` units a second."""
    return obj(DART_HAZARD, x, y, angle=angle, wait=every, velocity=dart_speed, scale=scale)
