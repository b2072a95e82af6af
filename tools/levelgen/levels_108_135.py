#!/usr/bin/env python3
"""Levels 109-136 (indexes 108-135): the companions and hero variants, each alone first, then with the hero
against enemies, liquids and levers. Run from the repository root: python3 tools/levelgen/levels_108_135.py [index...]"""
import sys

from qlevel import Level, ref, tap, wait, walk
from levels_057_079 import bomb, hpin, lava_tank, pipe, vpin, water_tank  # noqa: F401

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
    lv.write(91, [wait(0.5), tap_figure(1.5, floor), walk(-1, 2.0), wait(3.0), tap("Star2"), wait(1.0),
                   walk(1, 5.0)],
             [wait(0.5), walk(1, 5.0), wait(2.0)])


def level_109():
    lv = Level("the powder cellar", "A showpiece of three steps. Bumbi walks off its shelf into the worm's cellar and "
               "blows the worm up; the tank over the lava by the chest turns it to stone; only then does the hero's "
               "floor pin go, and he drops into the cellar and walks to the chest. Dropped first, he lands by the worm. "
               "Bumbi gathers the star by the worm; the hidden star falls in the hero's way.")
    lv.frame(top=TOP)
    low, up = -2.2, 0.3
    lv.rock("CellarFloor", -2.5, -3.6, 0.9, low)
    lv.rock("DipFloor", 0.9, -3.6, 1.8, low - 0.45)
    lv.rock("ChestFloor", 1.8, -3.6, 2.5, low)
    lv.lava(0.9, 1.8, low - 0.45, 3)
    lv.rock("HeroLedge", -2.5, up - 0.4, -1.9, up)
    lv.rock("HeroPost", -0.7, up - 0.4, -0.5, up + 0.9)
    hpin(lv, "PinFloor", -2.0, -0.6, up - 0.17, out=-1)
    lv.rock("BumbiShelf", 0.0, -0.9, 0.9, -0.6)
    water_tank(lv, "PinWater", 1.0, 1.8, 0.6, rows=3)
    lv.prefab("Worm", "Worm", -0.6, low)
    lv.prefab("Bumbi", "Bumbi", 0.6, -0.6)
    lv.hero(-1.3, up)
    lv.star(-0.25, low + 0.4)
    lv.star(1.35, low + 0.4)
    lv.star(-0.95, -1.0, hidden=True)
    lv.treasure(2.15, low)
    lv.write(92, [wait(0.5), tap("Star2"), wait(1.0), tap_figure(0.6, -0.6), walk(-1, 2.0), wait(3.0),
                   tap("PinWater"), wait(3.0), tap("PinFloor"), wait(2.0), walk(1, 5.0)],
             [wait(0.5), tap("PinFloor"), wait(2.0), walk(1, 5.0), wait(2.0)])


def giraffe(lv, name, x0, x1, pit):
    """A giraffe standing in a pit whose floor is at pit, wading from x0 to x1; its back is level with a floor 1.4
    above the pit floor."""
    a = lv.marker(name + "Start", x0, pit + 0.19)
    b = lv.marker(name + "End", x1, pit + 0.19)
    return lv.prefab("Giraffe", name, x0, pit + 0.19, overrides={"GirafeController": {"LstTrans": [{"Paths": [a, b]}]}})


def level_110():
    lv = Level("the giraffe's wade", "Walk onto the giraffe's back and tap it: it wades through the lava with the "
               "hero and he gathers the star over the pit. Tapped first, it leaves without him. The pin over the "
               "chest holds lava; the hidden star drops by the chest.")
    lv.frame(top=TOP)
    top, pit = -0.8, -2.2
    lv.rock("LedgeLeft", -2.5, -3.6, -1.3, top)
    lv.rock("PitFloor", -1.3, -3.6, 1.3, pit)
    lv.rock("LedgeRight", 1.3, -3.6, 2.5, top)
    lv.lava(-1.3, 1.3, pit, 3)
    giraffe(lv, "Giraffe", -0.65, 0.65, pit)
    lava_tank(lv, "PinLava", 1.5, 2.42, 0.9, wall=1.4)
    lv.hero(-2.0, top)
    lv.star(-1.45, top + 0.4)
    lv.star(0.0, top + 0.9)
    lv.star(1.6, 0.2, hidden=True)
    lv.treasure(2.1, top)
    lv.write(93, [wait(0.5), walk(1, 1.0), wait(0.3), tap(ref(-1.0, top - 0.15)), wait(2.0), tap("Star2"),
                   wait(1.0), walk(1, 3.0)],
             [wait(0.5), tap(ref(-1.0, top - 0.15)), wait(2.0), walk(1, 3.0), wait(2.0)])


def level_111():
    lv = Level("the snail's shell", "Walk onto the snail's shell and tap it: it crawls through the deep water to the "
               "far shore, and the hero gathers the star over the water on the way; the star behind him waits for a step back. Walking on without it, he drops "
               "into the water. The pin over the hero holds lava; the hidden star drops in front of him.")
    lv.frame(top=TOP)
    top, pit = -0.6, -1.6
    lv.rock("ShoreLeft", -2.5, -3.6, -1.6, top)
    lv.rock("PitFloor", -1.6, -3.6, 1.2, pit)
    lv.rock("LedgeRight", 1.2, -3.6, 2.5, top)
    lv.water(-1.6, 1.2, pit, 3)
    a = lv.marker("SnailStart", 0.7, pit)
    b = lv.marker("SnailEnd", -1.35, pit)
    lv.prefab("Snail", "Snail", 0.7, pit, overrides={"Snail": {"pathPoints": [a, b], "duration": 3.0}})
    lava_tank(lv, "PinLava", 1.5, 2.42, 1.0, wall=1.4)
    lv.hero(1.8, top)
    lv.star(-0.4, top + 0.55)
    lv.star(2.2, top + 0.4)
    lv.star(1.5, 0.6, hidden=True)
    lv.treasure(-2.05, top)
    lv.write(94, [wait(0.5), tap("Star2"), wait(1.0), walk(1, 0.4), wait(0.3), walk(-1, 1.1), wait(0.3), tap(ref(0.25, pit + 0.3)),
                   wait(3.5), walk(-1, 2.0)],
             [wait(0.5), walk(-1, 3.0), wait(2.0)])


def level_112():
    lv = Level("the umbrella", "Tap the umbrella figure and walk it to the hero: he takes its umbrella. Walk him off "
               "the ledge and tap the lotus: he glides down slowly, through the star under the ledge, and lands on "
               "the lotus as it passes; it carries him over the lava to the chest. Without the umbrella he drops "
               "before the lotus comes.")
    lv.frame(top=TOP)
    up, mid = 0.2, -1.6
    lv.rock("HeroLedge", 0.9, up - 0.3, 2.5, up)
    lv.rock("ChestLedge", -2.5, -3.6, -1.0, mid)
    lv.rock("PitFloor", -1.0, -3.6, 2.5, -3.3)
    lv.lava(-1.0, 2.5, -3.3, 2)
    a = lv.marker("LotusStart", 1.35, mid)
    b = lv.marker("LotusEnd", -0.55, mid)
    lv.prefab("FlyingLotus", "Lotus", 1.35, mid, overrides={"Flyflower": {"LstTrans": [{"Paths": [a, b]}], "Speed": 0.6}})
    lv.prefab("HeroUmbrella", "Hero", 1.5, up)
    lv.prefab("UmbrellaFigure", "UmbrellaFigure", 2.2, up, overrides={"UmbruController": {"TypeForword": "Left"}})
    lv.star(0.75, -0.5)
    lv.star(0.0, mid + 0.5)
    lv.star(-1.35, 0.3, hidden=True)
    lv.treasure(-1.95, mid)
    lv.write(95, [wait(0.5), tap("Star2"), wait(1.0), tap_figure(2.2, up), walk(-1, 0.6), wait(0.3), walk(-1, 1.0),
                   wait(0.3), tap("Lotus"), wait(4.5), walk(-1, 3.0)],
             [wait(0.5), walk(-1, 1.0), tap("Lotus"), wait(3.0)])

def level_113():
    lv = Level("the lava figure", "Tap the lava figure and walk it to the edge of its shelf: the action button pours "
               "its lava onto the worm below. Pull the pin under the water: the water turns the lava to stone and "
               "the hero walks over it to the chest. Walking the hero first, the worm takes him. The figure can "
               "fetch the star at the back of its shelf first; the hidden star drops on the hero's road.")
    lv.frame(top=TOP)
    floor = -1.2
    # The burrow sits in a shallow dip that keeps the lava from the chest.
    lv.rock_poly("Floor", [(-2.5, -3.6), (2.5, -3.6), (2.5, floor), (1.15, floor), (0.85, floor - 0.3),
                           (0.25, floor - 0.3), (-0.05, floor), (-2.5, floor)])
    lv.rock("Shelf", 0.95, 0.4, 2.5, 0.7)
    lv.rock("CupLeft", -1.5, 0.8, -1.3, 1.7)
    lv.rock("CupRight", -0.1, 0.8, 0.05, 1.7)
    lv.pin("PinWater", -0.65, 0.8, scale=[0.5, 1])
    lv.water(-1.3, -0.1, 0.9, 3, deep=False)
    lv.prefab("Worm", "Worm", 0.55, floor - 0.3)
    lv.prefab("LavaFigure", "LavaFigure", 1.6, 0.7)
    lv.hero(-2.1, floor)
    lv.star(2.25, 1.1)
    lv.star(-0.6, floor + 0.4)
    lv.star(-1.4, -0.3, hidden=True)
    lv.treasure(1.95, floor)
    lv.write(96, [wait(0.5), tap("Star2"), wait(1.0), tap_figure(1.6, 0.7), walk(1, 0.5), wait(0.3),
                   walk(-1, 1.1), wait(0.2), tap("ActionButton"), wait(2.5), tap("PinWater"), wait(3.0),
                   walk(1, 4.5)],
             [wait(0.5), walk(1, 4.5), wait(2.0)])

def level_114():
    lv = Level("a bomb for the far shore", "The giraffe wades the lava, but a worm waits on the far shore. Pull the "
               "pin under the bomb first: it drops on the worm. Then walk onto the giraffe's back, tap it, and walk "
               "on to the chest. Riding over and walking on first, the worm takes the hero.")
    lv.frame(top=TOP)
    top, pit = -0.8, -2.2
    lv.rock("LedgeLeft", -2.5, -3.6, -1.9, top)
    lv.rock("PitFloor", -1.9, -3.6, 0.7, pit)
    lv.rock("LedgeRight", 0.7, -3.6, 2.5, top)
    lv.lava(-1.9, 0.7, pit, 3)
    giraffe(lv, "Giraffe", -1.25, 0.05, pit)
    lv.rock("CupLeft", 0.85, 0.5, 1.0, 1.4)
    lv.rock("CupRight", 1.8, 0.5, 1.95, 1.4)
    hpin(lv, "PinBomb", 0.95, 1.85, 0.6)
    bomb(lv, "Bomb", 1.4, 0.85)
    lv.prefab("Worm", "Worm", 1.4, top)
    lv.hero(-2.3, top)
    lv.star(-1.0, top + 0.9)
    lv.star(-0.2, top + 0.9)
    lv.star(0.95, 0.0, hidden=True)
    lv.treasure(2.15, top)
    lv.write(97, [wait(0.5), tap("PinBomb"), wait(2.5), tap("Star2"), wait(1.0), walk(1, 0.8), wait(0.3),
                   tap(ref(-1.6, top - 0.15)), wait(2.0), walk(1, 3.0)],
             [wait(0.5), walk(1, 0.8), wait(0.3), tap(ref(-1.6, top - 0.15)), wait(2.0), walk(1, 3.0), wait(2.0)])


def level_115():
    lv = Level("two worms", "A breather: two worms on one road. Bumbi's pin drops Bumbi on the near worm and its "
               "blast ends it; the bomb's pin drops the bomb on the far one. Bumbi gathers the star under its cup "
               "as it falls. Walking before both are gone, a worm takes the hero.")
    lv.frame(top=TOP)
    floor = -1.2
    lv.rock("Floor", -2.5, -3.6, 2.5, floor)
    lv.rock("BumbiCupLeft", -1.35, 0.1, -1.2, 1.4)
    lv.rock("BumbiCupRight", -0.4, 0.1, -0.25, 1.4)
    hpin(lv, "PinBumbi", -1.3, -0.3, 0.2, out=-1)
    lv.prefab("Bumbi", "Bumbi", -0.8, 0.3)
    lv.rock("BombCupLeft", 0.6, 0.3, 0.75, 1.1)
    lv.rock("BombCupRight", 1.45, 0.3, 1.6, 1.1)
    hpin(lv, "PinBomb", 0.65, 1.55, 0.4)
    bomb(lv, "Bomb", 1.1, 0.65)
    lv.prefab("Worm", "Worm", -0.8, floor)
    lv.prefab("Worm", "WormFar", 1.1, floor)
    lv.hero(-2.1, floor)
    lv.star(0.15, floor + 0.4)
    lv.star(-0.8, -0.5)
    lv.star(-1.7, 0.9, hidden=True)
    lv.treasure(2.1, floor)
    lv.write(98, [wait(0.5), tap("PinBumbi"), wait(3.5), tap("PinBomb"), wait(2.5), tap("Star2"), wait(1.0),
                   walk(1, 5.0)],
             [wait(0.5), tap("PinBomb"), wait(2.5), walk(1, 5.0), wait(2.0)])

def level_116():
    lv = Level("the snail and Bumbi", "Bumbi waits on a high shelf over the worm on the far shore. Tap Bumbi and walk "
               "it off the shelf: the worm drags it down and the blast ends the worm. Then walk the hero onto the "
               "snail's shell and tap it: it crawls through the deep water to the far shore. Riding over first, "
               "the hero walks into the worm.")
    lv.frame(top=TOP)
    top, pit = -0.9, -1.9
    lv.rock("ShoreLeft", -2.5, -3.6, -0.6, top)
    lv.rock("PitFloor", -0.6, -3.6, 2.5, pit)
    lv.rock("LedgeRight", 1.9, pit, 2.5, top)
    lv.water(-0.6, 1.9, pit, 3)
    a = lv.marker("SnailStart", 1.4, pit)
    b = lv.marker("SnailEnd", -0.35, pit)
    lv.prefab("Snail", "Snail", 1.4, pit, overrides={"Snail": {"pathPoints": [a, b], "duration": 3.0}})
    lv.rock("BumbiShelf", -2.5, 0.3, -1.4, 0.6)
    lv.prefab("Bumbi", "Bumbi", -2.0, 0.6)
    lv.prefab("Worm", "Worm", -1.15, top)
    lv.hero(2.2, top)
    lv.star(-1.2, 0.0)
    lv.star(0.6, top + 0.55)
    lv.star(-0.75, 0.6, hidden=True)
    lv.treasure(-2.1, top)
    lv.write(99, [wait(0.5), tap_figure(-2.0, 0.6), walk(1, 1.5), wait(3.0), tap("Star2"), wait(1.0),
                   walk(-1, 0.55), wait(0.3), tap(ref(0.95, pit + 0.3)), wait(3.5), walk(-1, 3.0)],
             [wait(0.5), walk(-1, 0.55), wait(0.3), tap(ref(0.95, pit + 0.3)), wait(3.5), walk(-1, 3.0), wait(2.0)])


LEVELS = {99: level_116, 98: level_115, 97: level_114, 96: level_113, 95: level_112, 94: level_111, 93: level_110, 91: level_108, 92: level_109}


if __name__ == "__main__":
    for i in ([int(a) for a in sys.argv[1:]] or sorted(LEVELS)):
        LEVELS[i]()
