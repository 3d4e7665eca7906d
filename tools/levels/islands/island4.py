"""Island 4, levels 76-100."""
from levelkit import *  # noqa: F401,F403

LEVELS = []
