"""Island 3, levels 51-75."""
from levelkit import *  # noqa: F401,F403

LEVELS = []
