"""Island 6, levels 126-150."""
from levelkit import *  # noqa: F401,F403

LEVELS = []
