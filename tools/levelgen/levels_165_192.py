#!/usr/bin/env python3
"""Levels 166-193 (indexes 165-192): the last chapters begin. The hard levels chain three known mechanics in one
readable cave; breathers between them.
Run from the repository root: python3 tools/levelgen/levels_165_192.py [index...]"""
import sys

from qlevel import Level, bomb, hole_pair, hpin, pipe, portal_pair, ref, tap, vpin, wait, walk

TOP = 2.4  # walls run up under the star slots


def on_pin(y):
    """Floor a liquid stands on when it rests on a pin at height y."""
    return y + 0.17


def shaft_tank(lv, name, x0, x1, y, rows, lava=False):
    """A liquid resting on a pin at y inside a shaft whose walls stand at x0 and x1; the pin slides out right."""
    hpin(lv, name, x0 - 0.1, x1 + 0.1, y)
    return lv.lava(x0, x1, on_pin(y), rows) if lava else lv.water(x0, x1, on_pin(y), rows, deep=False)


def carrier(lv, name, x, y, legs, flower=False):
    """A flying lotus (or flower) resting at (x, y); legs are lists of (x, y) waypoints, one list per tap. The
    first point of the first leg is where it rests; a leg starts where the one before it ended."""
    ids = {}

    def mark(p):
        if p not in ids:
            ids[p] = lv.marker("%sWay%d" % (name, len(ids)), *p)
        return ids[p]

    lst = [{"Paths": [mark(p) for p in leg]} for leg in legs]
    over = {"Flyflower": {"LstTrans": lst}}
    if flower:
        over["Art:SpriteRenderer"] = {"sprite": "fly_flower"}
    return lv.prefab("FlyingLotus", name, x, y, overrides=over)


def pad(x, y):
    """Where to tap a carrier resting at (x, y): on its pad, below a rider's feet."""
    return tap(ref(x, y - 0.09))


def spring(lv, x, floor, right, left):
    """A spring pad at x on floor; right and left are the landing points (x, y) for a hero facing each way."""
    r = lv.marker("LandRight", *right)
    l_ = lv.marker("LandLeft", *left)
    lv.prefab("SpringPad", "SpringPad", x, floor, overrides={"Rail/SpringHandle:SpringManager": {"posR": r, "posL": l_}})


SPRING = {"drag": {"from": "SpringHandle", "by": [0, 200], "seconds": 0.3}}


# ---------------------------------------------------------------------------------------------------------------
def level_165():
    lv = Level("two pins in the well", "The snapping plant waits in a well between the hero and the chest, under a "
               "shaft that holds lava on the lower pin and water on the upper one. Pull the lower pin: the lava burns "
               "the plant; then the upper: the water turns the lava to stone and the hero walks over it. Walking "
               "first, he is eaten.")
    lv.frame(top=TOP)
    floor = -2.0
    lv.rock("FloorLeft", -2.5, -3.6, -0.4, floor)
    lv.rock("WellFloor", -0.4, -3.6, 0.7, floor - 0.45)
    # The far side of the well is a ramp: the hero climbs no step, however low.
    lv.rock_poly("Ramp", [(0.7, -3.6), (1.2, -3.6), (1.2, floor), (0.7, floor - 0.45)])
    lv.rock("FloorRight", 1.2, -3.6, 2.5, floor)
    lv.prefab("PlantSnap", "Plant", 0.15, floor - 0.45)
    lv.rock("ShaftLeft", -0.5, -0.6, -0.3, TOP)
    lv.rock("ShaftRight", 0.6, -0.6, 0.8, 0.2)
    shaft_tank(lv, "PinLava", -0.3, 0.6, -0.5, 3, lava=True)
    # A small cup of water is enough: each fresh stone turns the lava it touches.
    lv.rock("CupLeft", -0.3, 0.55, -0.05, TOP)
    lv.rock("CupRight", 0.45, 0.55, 0.6, TOP)
    lv.rock("ShaftRightHigh", 0.6, 0.55, 0.8, TOP)
    shaft_tank(lv, "PinWater", -0.05, 0.45, 0.65, 3)
    lv.hero(-2.0, floor)
    lv.star(-1.3, floor + 0.4)
    lv.star(1.4, floor + 0.4)
    lv.star(-0.9, 1.0, hidden=True)
    lv.treasure(2.0, floor)
    lv.write(109, [wait(0.5), tap("Star2"), wait(1.0), tap("PinLava"), wait(3.0), tap("PinWater"), wait(4.5),
                   walk(1, 2.0), wait(0.5), walk(1, 3.0)],
             [wait(0.5), walk(1, 3.0), wait(2.0)])


def level_166():
    lv = Level("the bomb goes first", "The hero waits on a pin above a worm's burrow. Pull the bomb's pin: the bomb "
               "rolls into the spinning hole in its cup and drops out of the partner onto the worm. Then pull the "
               "hero's pin and walk to the chest. Dropped first, he walks into the worm. The pin over the chest "
               "holds lava.")
    lv.frame(top=TOP)
    floor, shelf = -2.2, 0.0
    lv.rock("Floor", -2.5, -3.6, 2.5, floor)
    lv.rock("ShelfLeft", -2.5, shelf - 1.0, -2.1, shelf)
    hpin(lv, "PinHero", -2.2, -1.05, shelf - 0.17)
    lv.rock("ShelfRight", -1.1, shelf - 1.0, -0.3, shelf)
    lv.rock("CupFloor", 0.0, 0.6, 1.0, 0.8)
    lv.rock("CupLeft", -0.2, 0.6, 0.0, 1.7)
    lv.rock("CupRight", 1.0, 0.6, 1.2, 1.7)
    hpin(lv, "PinBomb", -0.1, 1.1, 1.36)
    bomb(lv, "Bomb", 0.5, 1.61)
    hole_pair(lv, "Hole", (0.5, 1.1), (0.8, -1.0))
    lv.prefab("Worm", "Worm", 0.8, floor)
    lv.rock("TankPost", 1.3, 0.25, 1.5, 0.95)
    hpin(lv, "PinLava", 1.4, 2.6, 0.35, out=-1)
    lv.lava(1.5, 2.5, on_pin(0.35), 3)
    lv.hero(-1.6, shelf)
    lv.star(-1.6, -1.5)
    lv.star(1.3, floor + 0.4)
    lv.star(-0.65, -1.35, hidden=True)
    lv.treasure(2.1, floor)
    lv.write(110, [wait(0.5), tap("PinBomb"), wait(3.0), tap("Star2"), wait(1.0), tap("PinHero"), wait(2.0),
                   walk(1, 4.5)],
             [wait(0.5), tap("PinHero"), wait(2.0), walk(1, 4.5), wait(2.0)])


def level_167():
    lv = Level("over the lava lake", "A breather: step onto the lotus and tap it; it carries the hero high over the "
               "lava lake, and sets him down by the chest. The pin over the hero holds more lava; a "
               "hidden star drops onto the far ledge.")
    lv.frame(top=TOP)
    low = -1.8
    lv.rock("LedgeLeft", -2.5, -3.6, -1.0, low)
    lv.rock("LakeFloor", -1.0, -3.6, 1.0, -3.1)
    lv.lava(-1.0, 1.0, -3.1, 4)
    lv.rock("LedgeRight", 1.0, -3.6, 2.5, low)
    lv.rock("TankPost", -1.3, 0.05, -1.1, 0.85)
    hpin(lv, "PinLava", -2.6, -1.2, 0.15)
    lv.lava(-2.5, -1.3, on_pin(0.15), 3)
    carrier(lv, "Lotus", -0.6, low, [[(-0.6, low), (-0.6, -0.4), (1.35, -0.4), (1.35, low)]])
    lv.hero(-2.0, low)
    lv.star(-1.4, low + 0.4)
    lv.star(1.6, low + 0.4)
    lv.star(1.85, 0.6, hidden=True)
    lv.treasure(2.25, low)
    lv.write(111, [wait(0.5), tap("Star2"), wait(1.0), walk(1, 1.2), wait(0.5), pad(-0.6, low), wait(4.0),
                   walk(1, 1.5)],
             [wait(0.5), tap("PinLava"), wait(4.0)])


def level_168():
    lv = Level("cool the landing", "The spring pad throws the hero over the deep water into the lava hollow before "
               "the chest. Pull the tank's pin first: the water turns the lava to stone; tap the hidden star when the "
               "stone has set and it waits where he lands. Sprung first, he lands in the lava.")
    lv.frame(top=TOP)
    floor = -1.6
    lv.rock("LedgeLeft", -2.5, -3.6, -0.4, floor)
    lv.rock("PitFloor", -0.4, -3.6, 0.6, -3.2)
    lv.water(-0.4, 0.6, -3.2, 4)
    lv.rock("Rim", 0.6, -3.6, 0.75, floor)
    lv.rock("HollowFloor", 0.75, -3.6, 1.55, floor - 0.45)
    lv.lava(0.75, 1.55, floor - 0.45, 3)
    lv.rock_poly("ChestFloor", [(1.55, -3.6), (2.5, -3.6), (2.5, floor), (1.9, floor), (1.55, floor - 0.45)])
    lv.rock("TankLeft", 0.45, 0.5, 0.65, 1.3)
    lv.rock("TankRight", 1.65, 0.5, 1.85, 1.3)
    hpin(lv, "PinWater", 0.55, 1.75, 0.6)
    lv.water(0.65, 1.65, on_pin(0.6), 3, deep=False)
    spring(lv, -1.0, floor, (1.15, floor - 0.15), (-2.1, floor))
    lv.hero(-1.0, floor)
    lv.star(-2.25, floor + 0.4)
    lv.star(1.6, floor + 0.2)
    lv.star(1.15, 1.55, hidden=True)
    lv.treasure(2.2, floor)
    lv.write(112, [wait(0.5), walk(-1, 1.0), wait(0.3), walk(1, 0.95), wait(0.5), tap("PinWater"), wait(3.5),
                   tap("Star2"), wait(1.5), SPRING, wait(2.5), walk(1, 2.0)],
             [wait(0.5), SPRING, wait(3.0)])


def level_169():
    lv = Level("the long way down", "A showpiece of the whole chain: two tanks hang over the snapping plant's hollow "
               "far below. Pull the lava pin to burn the plant, the water pin to turn the lava to stone, then the gate "
               "pin: the hero walks into the blue portal, comes out of the orange one far below and walks over the "
               "stone and up the ramp to the chest. The gate opened first sends him into the plant's jaws.")
    lv.frame(top=TOP)
    top, low = 0.4, -2.6
    lv.rock("TopTier", -2.5, top - 0.5, -0.8, top)
    vpin(lv, "PinGate", -1.55, top, 0.95)
    portal_pair(lv, "Portal", (-1.15, top + 0.55), (-2.0, low + 0.55))
    lv.rock("FloorLeft", -2.5, -3.6, -0.4, low)
    lv.rock("HollowFloor", -0.4, -3.6, 1.2, low - 0.45)
    lv.rock_poly("Ramp", [(1.2, -3.6), (1.65, -3.6), (1.65, low), (1.2, low - 0.45)])
    lv.rock("FloorRight", 1.65, -3.6, 2.5, low)
    lv.prefab("PlantSnap", "Plant", 0.4, low - 0.45)
    tank = -0.9
    lv.rock("LavaWall", -0.6, tank - 0.1, -0.4, tank + 0.85)
    lv.rock("Divider", 0.3, tank - 0.1, 0.5, tank + 0.85)
    lv.rock("WaterWall", 1.2, tank - 0.1, 1.4, tank + 0.85)
    hpin(lv, "PinLava", -0.5, 0.4, tank, out=-1)
    lv.lava(-0.4, 0.3, on_pin(tank), 3)
    hpin(lv, "PinWater", 0.4, 1.3, tank)
    lv.water(0.5, 1.2, on_pin(tank), 3, deep=False)
    lv.hero(-2.2, top)
    lv.star(-1.45, top + 0.4)
    lv.star(-0.9, low + 0.4)
    lv.star(0.85, 1.5, hidden=True)
    lv.treasure(2.25, low)
    lv.write(113, [wait(0.5), tap("PinLava"), wait(3.0), tap("PinWater"), wait(4.0), tap("Star2"), wait(1.0),
                   tap("PinGate"), wait(0.8), walk(1, 2.0), wait(2.0), walk(1, 3.8)],
             [wait(0.5), tap("PinGate"), wait(0.8), walk(1, 2.0), wait(2.0), walk(1, 3.0), wait(2.0)])


def level_170():
    lv = Level("up and over", "A breather after the long way down: the deep water bars the floor, so walk into the "
               "first blue portal, out onto the shelf above the water, through the second one and down beside the "
               "chest. The pin over the shelf holds lava: pulled, it floods the way.")
    lv.frame(top=TOP)
    low, shelf = -2.4, -0.5
    lv.rock("FloorLeft", -2.5, -3.6, -0.5, low)
    lv.rock("PitFloor", -0.5, -3.6, 0.9, -3.2)
    lv.water(-0.5, 0.9, -3.2, 4)
    lv.rock("FloorRight", 0.9, -3.6, 2.5, low)
    lv.rock("Shelf", -0.7, shelf - 0.8, 1.1, shelf)
    portal_pair(lv, "PortalA", (-1.0, low + 0.55), (-0.35, shelf + 0.55))
    portal_pair(lv, "PortalB", (0.75, shelf + 0.55), (1.35, low + 0.55))
    lv.rock("TankLeft", -0.7, 0.9, -0.5, 1.6)
    lv.rock("TankRight", 0.9, 0.9, 1.1, 1.6)
    hpin(lv, "PinLava", -0.6, 1.0, 1.0)
    lv.lava(-0.5, 0.9, on_pin(1.0), 2)
    lv.hero(-2.1, low)
    lv.star(0.2, shelf + 0.4)
    lv.star(-1.55, low + 0.4)
    lv.star(1.65, -0.3, hidden=True)
    lv.treasure(2.15, low)
    lv.write(114, [wait(0.5), tap("Star2"), wait(1.5), walk(1, 2.0), wait(1.5), walk(1, 2.0), wait(1.5),
                   walk(1, 2.0)],
             [wait(0.5), tap("PinLava"), wait(3.0), walk(1, 2.0), wait(2.0)])


def level_171():
    lv = Level("a bomb behind the wall", "The pipe leads through the wall into the worm's room. Pull the pin first: "
               "the bomb drops onto the worm, then walk through the pipe to the chest. Through the pipe first, the "
               "hero walks into the worm. The pin over the hero holds lava.")
    lv.frame(top=TOP)
    floor = -1.4
    lv.rock("Floor", -2.5, -3.6, 2.5, floor)
    lv.rock("Wall", -0.5, floor, -0.3, TOP)
    pipe(lv, "Pipe", -0.75, floor)
    lv.rock("TankPost", -1.6, 0.45, -1.4, 1.25)
    hpin(lv, "PinLava", -2.6, -1.5, 0.55)
    lv.lava(-2.5, -1.6, on_pin(0.55), 3)
    lv.prefab("Worm", "Worm", 0.7, floor)
    lv.rock("PostLeft", 0.2, 0.55, 0.35, 1.3)
    lv.rock("PostRight", 1.05, 0.55, 1.2, 1.3)
    hpin(lv, "PinBomb", 0.25, 1.15, 0.65)
    bomb(lv, "Bomb", 0.7, 0.95)
    lv.hero(-2.2, floor)
    lv.star(-1.5, floor + 0.4)
    lv.star(1.45, floor + 0.4)
    lv.star(0.03, -0.2, hidden=True)
    lv.treasure(2.1, floor)
    lv.write(115, [wait(0.5), tap("PinBomb"), wait(2.5), tap("Star2"), wait(1.0), walk(1, 2.0), wait(2.5),
                   walk(1, 4.0)],
             [wait(0.5), walk(1, 2.0), wait(2.5), walk(1, 4.0), wait(2.0)])


LEVELS = {109: level_165, 110: level_166, 111: level_167, 112: level_168, 113: level_169, 114: level_170, 115: level_171}


if __name__ == "__main__":
    for i in ([int(a) for a in sys.argv[1:]] or sorted(LEVELS)):
        LEVELS[i]()
