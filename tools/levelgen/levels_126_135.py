#!/usr/bin/env python3
"""Levels 127-136 (indexes 126-135): companions meet the liquids. After the chapter that taught each figure alone
and against enemies, here they work with water and lava: a landing to cool before the wade, a shell ride under a
lava tank, a figure whose lava is the bridge. Run from the repository root:
python3 tools/levelgen/levels_126_135.py [index...]"""
import sys

from qlevel import Level, ref, tap, wait, walk
from levels_057_079 import hpin, on_pin, water_tank  # noqa: F401
from levels_108_135 import giraffe, tap_figure  # noqa: F401

TOP = 2.4  # walls run up under the star slots


# ---------------------------------------------------------------------------------------------------------------
def level_126():
    lv = Level("cool the far shore", "The giraffe wades the lava pit, but a lava hollow waits on the far shore "
               "between its landing and the chest. Pull the pin under the water first: it turns the hollow to "
               "stone. Then walk onto the giraffe's back, tap it and walk on. Riding over first, the hero walks "
               "into the hollow. The star over the hollow is only safe once it is stone; the hidden star drops "
               "by the hero.")
    lv.frame(top=TOP)
    top, pit = -0.8, -2.2
    lv.rock("LedgeLeft", -2.5, -3.6, -1.3, top)
    lv.rock("PitFloor", -1.3, -3.6, 0.9, pit)
    # The far shore with its hollow one step from the giraffe's landing.
    lv.rock_poly("ShoreRight", [(0.9, -3.6), (2.5, -3.6), (2.5, top), (1.7, top), (1.6, top - 0.45),
                                (1.1, top - 0.45), (1.0, top), (0.9, top)])
    lv.lava(-1.3, 0.9, pit, 3)
    lv.lava(1.1, 1.6, top - 0.45, 2)
    giraffe(lv, "Giraffe", -0.65, 0.25, pit)
    water_tank(lv, "PinWater", 1.05, 1.65, 0.5, rows=3)
    lv.hero(-2.0, top)
    lv.star(-0.2, top + 0.9)
    lv.star(1.35, top + 0.4)
    lv.star(-1.6, 0.9, hidden=True)
    lv.treasure(2.15, top)
    lv.write(126, [wait(0.5), tap("PinWater"), wait(3.0), tap("Star2"), wait(1.0), walk(1, 1.0), wait(0.3),
                   tap(ref(-1.0, top - 0.15)), wait(2.0), walk(1, 3.0)],
             [wait(0.5), walk(1, 1.0), wait(0.3), tap(ref(-1.0, top - 0.15)), wait(2.0), walk(1, 3.0), wait(2.0)])


def level_127():
    lv = Level("fire on the far bank", "The giraffe wades the lava pit, but a snapping plant guards its landing. "
               "Pull the pin under the lava tank over the plant first: the lava burns it and runs down the bank "
               "into the pit. Then walk onto the giraffe's back, tap it and walk up the bank to the chest. Riding "
               "over first, the plant takes the hero. The star by the plant waits until it is gone.")
    lv.frame(top=TOP)
    top, pit = -0.8, -2.2
    lv.rock("LedgeLeft", -2.5, -3.6, -1.6, top)
    lv.rock("PitFloor", -1.6, -3.6, 0.6, pit)
    # The far bank falls towards the pit, so the burning lava drains off the hero's road.
    lv.rock_poly("Bank", [(0.6, -3.6), (2.5, -3.6), (2.5, top + 0.1), (1.7, top + 0.1), (0.6, top - 0.25)])
    lv.lava(-1.6, 0.6, pit, 3)
    giraffe(lv, "Giraffe", -0.95, -0.05, pit)
    lv.prefab("PlantSnap", "Plant", 1.15, top - 0.1)
    lv.rock("TankLeft", 0.6, 0.6, 0.8, 1.3)
    lv.rock("TankRight", 1.5, 0.6, 1.7, 1.3)
    hpin(lv, "PinLava", 0.7, 1.6, 0.7)
    lv.lava(0.8, 1.5, on_pin(0.7), 3)
    lv.hero(-2.1, top)
    lv.star(-0.5, top + 0.9)
    lv.star(1.62, top + 0.6)
    lv.star(-1.9, 0.9, hidden=True)
    lv.treasure(2.15, top + 0.1)
    lv.write(127, [wait(0.5), tap("PinLava"), wait(3.5), tap("Star2"), wait(1.0), walk(1, 1.0), wait(0.3),
                   tap(ref(-1.3, top - 0.15)), wait(2.0), walk(1, 3.0)],
             [wait(0.5), walk(1, 1.0), wait(0.3), tap(ref(-1.3, top - 0.15)), wait(2.0), walk(1, 3.0), wait(2.0)])


def level_128():
    lv = Level("a stone road for Bumbi", "A breather. A lava hollow lies between Bumbi and the worm in front of the "
               "chest. Pull the pin under the water first: the hollow turns to stone. Then tap Bumbi and walk it "
               "over the stone into the worm; the blast frees the road. Sent out first, Bumbi burns in the hollow "
               "and the hero after it. Bumbi gathers the star over the hollow; the hidden star drops by the hero.")
    lv.frame(top=TOP)
    floor = -1.2
    lv.rock_poly("Floor", [(-2.5, -3.6), (2.5, -3.6), (2.5, floor), (0.15, floor), (-0.15, floor - 0.3),
                           (-0.65, floor - 0.3), (-0.95, floor), (-2.5, floor)])
    lv.lava(-0.85, 0.05, floor - 0.3, 2)
    water_tank(lv, "PinWater", -0.75, -0.05, 0.3, rows=3)
    lv.prefab("Worm", "Worm", 1.0, floor)
    lv.prefab("Bumbi", "Bumbi", -1.4, floor)
    lv.hero(-2.1, floor)
    lv.star(-0.4, floor + 0.4)
    lv.star(1.6, floor + 0.4)
    lv.star(-1.75, 0.9, hidden=True)
    lv.treasure(2.15, floor)
    lv.write(128, [wait(0.5), tap("PinWater"), wait(3.0), tap("Star2"), wait(1.0), tap_figure(-1.4, floor), wait(0.3),
                   walk(1, 3.0), wait(4.5), walk(1, 6.0)],
             [wait(0.5), tap_figure(-1.4, floor), wait(0.3), walk(1, 3.0), wait(2.0), walk(1, 3.0), wait(2.0)])


def level_129():
    lv = Level("both banks", "A showpiece of the chapter's three steps on one crossing. A worm waits in its burrow on "
               "the near bank and a snapping plant on the far one, with the giraffe's lava pit between. Pull the "
               "lava tank's pin: its lava burns the plant and runs down the bank into the pit. Tap Bumbi and walk "
               "it into the worm. Then walk the hero onto the giraffe's back, tap it and walk up to the chest. "
               "Riding over with the plant alive, it takes the hero. The hidden star drops by the hero.")
    lv.frame(top=TOP)
    top, pit = -0.9, -2.3
    lv.rock("BankLeft", -2.5, -3.6, -0.8, top)
    lv.rock("PitFloor", -0.8, -3.6, 1.1, pit)
    lv.rock_poly("BankRight", [(1.1, -3.6), (2.5, -3.6), (2.5, top + 0.3), (2.0, top + 0.3),
                                (1.85, top + 0.05), (1.1, top - 0.2)])
    lv.lava(-0.8, 1.1, pit, 3)
    giraffe(lv, "Giraffe", -0.15, 0.45, pit)
    lv.prefab("Worm", "Worm", -1.15, top)
    lv.prefab("Bumbi", "Bumbi", -1.8, top)
    lv.prefab("PlantSnap", "Plant", 1.4, top - 0.1)
    lv.rock("TankLeft", 0.9, 0.5, 1.1, 1.2)
    lv.rock("TankRight", 1.7, 0.5, 1.9, 1.2)
    hpin(lv, "PinLava", 1.0, 1.8, 0.6)
    lv.lava(1.1, 1.7, on_pin(0.6), 3)
    lv.hero(-2.3, top)
    lv.star(0.1, top + 0.9)
    lv.star(-1.15, top + 0.4)
    lv.star(-2.05, 1.0, hidden=True)
    lv.treasure(2.22, top + 0.3)
    lv.write(129, [wait(0.5), tap("PinLava"), wait(3.5), tap("Star2"), wait(1.0), tap_figure(-1.8, top), wait(0.3),
                   walk(1, 1.5), wait(4.5), walk(1, 1.8), wait(0.3), tap(ref(-0.5, top - 0.15)), wait(2.0),
                   walk(1, 3.0)],
             [wait(0.5), tap_figure(-1.8, top), wait(0.3), walk(1, 1.5), wait(4.5), walk(1, 1.8), wait(0.3),
              tap(ref(-0.5, top - 0.15)), wait(2.0), walk(1, 3.0), wait(2.0)])


LEVELS = {126: level_126, 127: level_127, 128: level_128, 129: level_129}


if __name__ == "__main__":
    for i in ([int(a) for a in sys.argv[1:]] or sorted(LEVELS)):
        LEVELS[i]()
