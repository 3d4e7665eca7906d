"""Island 5, levels 101-125."""
from levelkit import *  # noqa: F401,F403

LEVELS = []
