#!/usr/bin/env python3
"""Levels 109-136 (indexes 108-135): the companions and hero variants, each alone first, then with the hero
against enemies, liquids and levers. Run from the repository root: python3 tools/levelgen/levels_108_135.py [index...]"""
import sys

from qlevel import Level, ref, tap, wait, walk
from levels_057_079 import hpin, lava_tank, pipe, vpin, water_tank  # noqa: F401

TOP = 2.4  # walls run up under the star slots


def tap_figure(x, y):
    """A tap on a figure standing at (x, y): on its body, not between its feet."""
    return tap(ref(x, y + 0.5))


# ---------------------------------------------------------------------------------------------------------------
def level_108():
    lv = Level("Bumbi clears the road", "A worm waits in its burrow between the hero and the chest. Tap Bumbi and "
               "walk it left into the worm: the worm drags it down, Bumbi blows up and the road is free. The pin "
               "over the hero holds lava. Bumbi picks up the star on its way; the hidden star drops by the chest.")
    lv.frame(top=TOP)
    floor = -1.2
    lv.rock("Floor", -2.5, -3.6, 2.5, floor)
    lava_tank(lv, "PinLava", -2.5, -1.3, 0.6, wall=-1.2)
    lv.prefab("Worm", "Worm", 0.0, floor)
    lv.prefab("Bumbi", "Bumbi", 1.5, floor)
    lv.hero(-2.0, floor)
    lv.star(-1.0, floor + 0.4)
    lv.star(0.75, floor + 0.4)
    lv.star(1.6, 1.2, hidden=True)
    lv.treasure(2.1, floor)
    lv.write(108, [wait(0.5), tap_figure(1.5, floor), walk(-1, 2.0), wait(3.0), tap("Star2"), wait(1.0),
                   walk(1, 5.0)],
             [wait(0.5), walk(1, 5.0), wait(2.0)])


LEVELS = {108: level_108}


if __name__ == "__main__":
    for i in ([int(a) for a in sys.argv[1:]] or sorted(LEVELS)):
        LEVELS[i]()
