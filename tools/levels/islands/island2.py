"""Island 2, levels 26-50."""
from levelkit import *  # noqa: F401,F403

LEVELS = []
