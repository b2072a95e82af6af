#!/usr/bin/env python3
"""Levels 137-165 (indexes 136-164): liquids routed through everything: water and lava sent through spinning
holes, pipes and gates, past enemies that burn or drown on the way.
Run from the repository root: python3 tools/levelgen/levels_136_164.py [index...]"""
import sys

from qlevel import Level, hole_pair, hpin, pipe, portal_pair, ref, tap, vpin, wait, walk

TOP = 2.4  # walls run up under the star slots
LEVELS = {}


def level(index):
    def register(fn):
        LEVELS[index] = fn
        return fn
    return register


def on_pin(y):
    """Floor a liquid stands on when it rests on a pin at height y."""
    return y + 0.17


def tank(lv, name, x0, x1, y, rows=3, liquid="water", out=1):
    """A liquid resting on a pin at y between two rock posts at x0 and x1; the pin's ring sits beyond one post."""
    lv.rock(name + "Left", x0 - 0.2, y - 0.1, x0, y + 0.3 + rows * 0.15)
    lv.rock(name + "Right", x1, y - 0.1, x1 + 0.2, y + 0.3 + rows * 0.15)
    hpin(lv, name, x0 - 0.1, x1 + 0.1, y, out=out)
    if liquid == "water":
        lv.water(x0, x1, on_pin(y), rows, deep=False)
    else:
        lv.lava(x0, x1, on_pin(y), rows)


def column(lv, x0, x1, bottom, top, hole_w=0.4):
    """A closed column between x0 and x1 whose floor (at bottom + 0.5) funnels into a hole's mouth in the middle."""
    mid = (x0 + x1) / 2
    if x0 > -2.5:
        lv.rock("ColumnLeft", x0 - 0.2, bottom, x0, top)
    lv.rock("ColumnRight", x1, bottom, x1 + 0.2, top)
    lv.rock("ColumnFloor", x0, bottom, x1, bottom + 0.5)
    lo, hi = bottom + 0.5, bottom + 0.9
    lv.rock_poly("FunnelLeft", [(x0, lo), (mid - hole_w / 2, lo), (x0, hi)])
    lv.rock_poly("FunnelRight", [(mid + hole_w / 2, lo), (x1, lo), (x1, hi)])


# ---------------------------------------------------------------------------------------------------------------
@level(100)
def lava_down_the_hole():
    lv = Level("the order through the hole", "One column, two pins: lava on the lower, water on the upper, over a "
               "funnel into a spinning hole whose partner hangs over the snapping plant that guards the chest. Lava "
               "first burns the plant, the water after it makes the stone to walk on. Water first falls on the lava "
               "pin and both set in the column; the plant lives. The hidden star drops in the hero's way.")
    lv.frame(top=TOP)
    floor = -2.2
    lv.rock("Floor", -2.5, -3.6, 2.5, floor)
    lv.prefab("PlantSnap", "Plant", 0.1, floor)
    # A low hump keeps the burning lava off the chest; the hero walks over it.
    lv.rock_poly("Hump", [(0.9, floor - 0.1), (1.7, floor - 0.1), (1.5, floor + 0.2), (1.1, floor + 0.2)])
    column(lv, -2.5, -1.4, -0.9, TOP)
    hpin(lv, "PinLava", -2.5, -1.3, 0.4)
    lv.lava(-2.5, -1.4, on_pin(0.4), 3)
    hpin(lv, "PinWater", -2.5, -1.3, 1.2)
    lv.water(-2.5, -1.4, on_pin(1.2), 3, deep=False)
    hole_pair(lv, "Hole", (-1.95, -0.2), (0.1, -0.6))
    lv.hero(-2.0, floor)
    lv.star(-0.9, floor + 0.4)
    lv.star(1.3, floor + 0.65)
    lv.star(-0.5, 1.2, hidden=True)
    lv.treasure(2.15, floor)
    lv.write(100, [tap("Star2"), wait(1.0), tap("PinLava"), wait(4.0), tap("PinWater"), wait(4.0), walk(1, 4.5)],
             [wait(0.5), tap("PinWater"), wait(3.0), tap("PinLava"), wait(4.0), walk(1, 4.5)])


@level(101)
def over_the_wall():
    lv = Level("water over the wall", "A breather: the water tank's funnel sends it through a spinning hole over the "
               "wall, onto the lava beyond. Cool it, then walk through the pipe and over the stone. Through the pipe "
               "first, the hero walks into the lava. The pin over the chest holds more lava.")
    lv.frame(top=TOP)
    floor = -2.0
    lv.rock("Floor", -2.5, -3.6, 0.1, floor)
    lv.rock("DipFloor", 0.1, -3.6, 1.4, floor - 0.5)
    lv.rock("FloorRight", 1.4, -3.6, 2.5, floor)
    lv.lava(0.1, 1.4, floor - 0.5, 3)
    lv.rock("PipeWall", -0.6, floor, -0.4, TOP)
    pipe(lv, "Pipe", -0.85, floor)
    column(lv, -2.5, -1.4, -0.5, 1.6)
    hpin(lv, "PinWater", -2.5, -1.3, 0.6)
    lv.water(-2.5, -1.4, on_pin(0.6), 4, deep=False)
    hole_pair(lv, "Hole", (-1.95, 0.2), (0.75, -0.6))
    tank(lv, "PinLava", 1.5, 2.5, 0.5, rows=3, liquid="lava", out=-1)
    lv.hero(-2.1, floor)
    lv.star(-1.45, floor + 0.4)
    lv.star(0.75, floor + 0.45)
    lv.star(0.05, 1.2, hidden=True)
    lv.treasure(2.0, floor)
    lv.write(101, [wait(0.5), tap("PinWater"), wait(4.5), tap("Star2"), wait(2.0), walk(1, 2.5), wait(1.0),
                   walk(1, 4.0)],
             [wait(0.5), walk(1, 2.5), wait(1.0), walk(1, 4.0)])


@level(102)
def it_falls_up():
    lv = Level("it falls up", "The chest hangs from the ceiling past a pit in the ceiling rock; the lava lies in the "
               "floor's dip under it. Pour the tank on the lava first, then press the gravity switch: the hero falls "
               "onto the ceiling and walks over the stone that fell up into the pit. Flipped first, the lava falls up "
               "into the pit in his way. A star waits on the floor past the dip, for a walk before the flip.")
    lv.frame(top=2.9, bottom=-4.2)
    floor, ceil = -2.4, 1.3
    lv.rock("FloorLeft", -2.5, -4.2, -0.6, floor)
    lv.rock("DipFloor", -0.6, -4.2, 0.8, floor - 0.5)
    lv.rock("FloorRight", 0.8, -4.2, 2.5, floor)
    lv.lava(-0.6, 0.8, floor - 0.5, 3)
    lv.rock("CeilLeft", -2.5, ceil, -0.6, 2.9)
    lv.rock("CeilPit", -0.6, ceil + 0.25, 0.8, 2.9)
    lv.rock("CeilRight", 0.8, ceil, 2.5, 2.9)
    tank(lv, "PinWater", -0.5, 0.7, -0.85, rows=3, out=-1)
    lv.prefab("GravitySwitch", "GravitySwitch", -2.1, -0.6)
    lv.hero(-1.8, floor)
    lv.star(-1.8, 0.2)
    lv.star(0.1, ceil - 0.45)
    lv.star(1.6, floor + 0.4)
    lv.add({"prefab": "Treasure", "name": "Treasure", "position": [2.0, ceil - 0.3], "scale": [1, -1]})
    lv.write(102, [wait(0.5), tap("PinWater"), wait(4.0), tap("GravitySwitch"), wait(2.0), walk(1, 4.5)],
             [wait(0.5), tap("GravitySwitch"), wait(3.0)])


@level(103)
def fire_then_flood():
    lv = Level("fire, then flood", "Showpiece: two columns high on either side, lava on the right, water on the left, "
               "each over a funnel into its own spinning hole; both holes open over the worm's burrow between the "
               "hero and the chest. Lava first burns the worm, the water after it sets the stone to walk on; forget the "
               "water and the hero walks into the lava. A star waits behind the hero.")
    lv.frame(top=TOP)
    low = -2.4
    lv.rock("FloorLeft", -2.5, -3.6, -0.2, low)
    lv.rock("Burrow", -0.2, -3.6, 1.0, low - 0.3)
    lv.rock("FloorRight", 1.0, -3.6, 2.5, low)
    lv.prefab("Worm", "Worm", 0.4, low - 0.3)
    lv.rock_poly("HumpLeft", [(-1.15, low - 0.1), (-0.35, low - 0.1), (-0.55, low + 0.2), (-0.95, low + 0.2)])
    lv.rock_poly("Hump", [(1.15, low - 0.1), (1.95, low - 0.1), (1.75, low + 0.2), (1.35, low + 0.2)])
    column(lv, -2.5, -1.4, -0.2, TOP)
    hpin(lv, "PinWater", -2.5, -1.3, 0.95)
    lv.water(-2.5, -1.4, on_pin(0.95), 4, deep=False)
    hole_pair(lv, "HoleWater", (-1.95, 0.5), (-0.05, -1.0))
    column(lv, 1.45, 2.5, -0.2, TOP)
    hpin(lv, "PinLava", 1.25, 2.6, 0.95, out=-1)
    lv.lava(1.45, 2.5, on_pin(0.95), 2)
    hole_pair(lv, "HoleLava", (1.975, 0.5), (0.8, -1.0))
    lv.hero(-1.7, low)
    lv.star(-2.2, low + 0.4)
    lv.star(0.4, -1.9)
    lv.star(-1.5, -0.6, hidden=True)
    lv.treasure(2.2, low)
    lv.write(103, [wait(0.5), tap("PinLava"), wait(3.5), tap("PinWater"), wait(4.0), tap("Star2"), wait(1.5),
                   walk(-1, 0.6), wait(0.3), walk(1, 7.0)],
             [wait(0.5), tap("PinLava"), wait(3.5), walk(1, 5.0)])


@level(104)
def hole_to_hole():
    lv = Level("hole to hole", "A breather: the water drops through the left column's spinning hole into the right "
               "column, down its funnel and through the second hole onto the lava in the hero's way. Pull the one pin, "
               "watch it travel, walk over the stone. Walked first, the hero steps into the lava.")
    lv.frame(top=TOP)
    floor = -2.2
    lv.rock("Floor", -2.5, -3.6, 0.0, floor)
    lv.rock("DipFloor", 0.0, -3.6, 1.3, floor - 0.5)
    lv.rock("FloorRight", 1.3, -3.6, 2.5, floor)
    lv.lava(0.0, 1.3, floor - 0.5, 3)
    column(lv, -2.5, -1.4, -0.2, TOP)
    hpin(lv, "PinWater", -2.5, -1.3, 0.95)
    lv.water(-2.5, -1.4, on_pin(0.95), 4, deep=False)
    column(lv, 1.45, 2.5, 0.0, 1.9)
    ia, ib, ic, id_ = (lv.next_id + k for k in range(1, 5))
    lv.add({"id": ia, "prefab": "SpinHole", "name": "HoleAIn", "position": [-1.95, 0.5],
            "overrides": {"SpinPortal": {"positionOut": ib}}})
    lv.add({"id": ib, "prefab": "SpinHole", "name": "HoleAOut", "position": [1.975, 1.5],
            "overrides": {"SpinPortal": {"positionOut": ia}}})
    lv.add({"id": ic, "prefab": "SpinHole", "name": "HoleBIn", "position": [1.975, 0.7],
            "overrides": {"SpinPortal": {"positionOut": id_}}})
    lv.add({"id": id_, "prefab": "SpinHole", "name": "HoleBOut", "position": [0.65, -0.5],
            "overrides": {"SpinPortal": {"positionOut": ic}}})
    lv.hero(-2.0, floor)
    lv.star(-0.4, floor + 0.4)
    lv.star(0.65, floor + 0.4)
    lv.star(-1.65, -0.6, hidden=True)
    lv.treasure(2.0, floor)
    lv.write(104, [wait(0.5), tap("PinWater"), wait(5.0), tap("Star2"), wait(1.5), walk(1, 5.0)],
             [wait(0.5), walk(1, 3.0), wait(2.0)])


@level(105)
def open_the_dam():
    lv = Level("the dam", "The water stands on the high shelf behind a gate pin; the lava waits in its tank right over "
               "the snapping plant. Burn the plant first, then open the gate: the water runs off the shelf's end through "
               "the empty tank onto the burning lava and sets it. Opened first, the water falls into the full tank and "
               "sets the lava there; the plant lives. The hidden star drops on the hero.")
    lv.frame(top=TOP)
    floor = -2.2
    lv.rock("Floor", -2.5, -3.6, 2.5, floor)
    lv.prefab("PlantSnap", "Plant", 0.9, floor)
    # A low hump keeps the burning lava off the chest; the hero walks over it.
    lv.rock_poly("HumpLeft", [(-0.85, floor - 0.1), (-0.15, floor - 0.1), (-0.35, floor + 0.2), (-0.65, floor + 0.2)])
    lv.rock_poly("Hump", [(1.4, floor - 0.1), (2.1, floor - 0.1), (1.9, floor + 0.2), (1.6, floor + 0.2)])
    lv.rock("Shelf", -2.5, 0.1, 0.5, 0.4)
    vpin(lv, "PinGate", -0.45, 0.4, 0.95)
    lv.water(-2.5, -0.55, 0.4, 4, deep=False)
    tank(lv, "PinLava", 0.6, 1.35, -0.8, rows=2, liquid="lava")
    lv.hero(-2.0, floor)
    lv.star(-1.2, floor + 0.4)
    lv.star(1.75, floor + 0.65)
    lv.star(-1.65, -0.75, hidden=True)
    lv.treasure(2.25, floor)
    lv.write(105, [wait(0.5), tap("PinLava"), wait(3.5), tap("PinGate"), wait(4.0), tap("Star2"), wait(1.5),
                   walk(1, 6.0)],
             [wait(0.5), tap("PinGate"), wait(4.0), tap("PinLava"), wait(3.5), walk(1, 6.0)])


@level(106)
def down_to_the_plant():
    lv = Level("down to the plant", "The hero's ledge ends in a gate pin before a blue portal; the orange one sets him "
               "down on the cave floor, beside the snapping plant that guards the chest. The high column on the right "
               "holds lava under water over a funnel into a spinning hole above the plant: lava first, water after, "
               "and only then the gate. Through the portal first, the hero lands by the plant's jaws. A star waits "
               "behind the orange portal.")
    lv.frame(top=TOP)
    low = -2.2
    lv.rock("Floor", -2.5, -3.6, 2.5, low)
    lv.prefab("PlantSnap", "Plant", 0.5, low)
    lv.rock_poly("HumpLeft", [(-0.8, low - 0.1), (0.2, low - 0.1), (-0.1, low + 0.15), (-0.5, low + 0.15)])
    lv.rock_poly("Hump", [(1.05, low - 0.1), (1.75, low - 0.1), (1.55, low + 0.2), (1.25, low + 0.2)])
    ledge = 0.5
    lv.rock("Ledge", -2.5, 0.2, -0.5, ledge)
    vpin(lv, "PinGate", -1.35, ledge, 1.05)
    portal_pair(lv, "Portal", (-0.9, ledge + 0.55), (-1.9, low + 0.55))
    column(lv, 1.45, 2.5, -0.4, TOP)
    hpin(lv, "PinLava", 1.25, 2.6, 0.6, out=-1)
    lv.lava(1.45, 2.5, on_pin(0.6), 2)
    hpin(lv, "PinWater", 1.25, 2.6, 1.15, out=-1)
    lv.water(1.45, 2.5, on_pin(1.15), 3, deep=False)
    hole_pair(lv, "Hole", (1.975, 0.3), (0.5, -0.5))
    lv.hero(-2.1, ledge)
    lv.star(-2.2, low + 0.4)
    lv.star(-1.1, low + 0.4)
    lv.star(-0.25, -0.7, hidden=True)
    lv.treasure(2.15, low)
    lv.write(106, [wait(0.5), tap("PinLava"), wait(4.0), tap("PinWater"), wait(4.0), tap("Star2"), wait(1.5),
                   tap("PinGate"), wait(1.0), walk(1, 2.0), wait(1.5), walk(-1, 0.5), wait(0.3), walk(1, 6.5)],
             [wait(0.5), tap("PinGate"), wait(1.0), walk(1, 2.0), wait(1.5), walk(1, 6.0)])


@level(107)
def the_long_slide():
    lv = Level("the long slide", "A breather: the water tank's pin lets the water down a long rock slide over the "
               "hero's head; it runs off the slide's end onto the lava in his way. The pin over the chest holds more "
               "lava: leave it. Walked at first, the hero steps into the lava. A star waits behind the hero.")
    lv.frame(top=TOP)
    floor = -2.2
    lv.rock("Floor", -2.5, -3.6, 0.3, floor)
    lv.rock("DipFloor", 0.3, -3.6, 1.5, floor - 0.5)
    lv.rock("FloorRight", 1.5, -3.6, 2.5, floor)
    lv.lava(0.3, 1.5, floor - 0.5, 3)
    lv.rock_poly("Slide", [(-2.5, 0.3), (0.5, -0.6), (0.5, -0.3), (-2.5, 0.65)])
    tank(lv, "PinWater", -2.3, -1.2, 1.1, rows=4)
    tank(lv, "PinLava", 1.3, 2.3, 0.6, rows=3, liquid="lava", out=-1)
    lv.hero(-1.6, floor)
    lv.star(-0.6, floor + 0.4)
    lv.star(0.9, floor + 0.45)
    lv.star(-2.2, floor + 0.4)
    lv.treasure(2.05, floor)
    lv.write(107, [wait(0.5), tap("PinWater"), wait(5.0), walk(-1, 1.0), wait(0.3), walk(1, 6.0)],
             [wait(0.5), walk(1, 3.0), wait(2.0)])


def spring(lv, x, floor, right, left):
    """A spring pad at x on floor; right and left are the landing points (x, y) for a hero facing each way."""
    r = lv.marker("LandRight", *right)
    l_ = lv.marker("LandLeft", *left)
    lv.prefab("SpringPad", "SpringPad", x, floor, overrides={"Rail/SpringHandle:SpringManager": {"posR": r, "posL": l_}})


SPRING = {"drag": {"from": "SpringHandle", "by": [0, 200], "seconds": 0.3}}


@level(108)
def cool_the_landing():
    lv = Level("cool the landing", "The spring pad throws the hero over the deep water onto the high ledge, where a "
               "lava pool fills the landing. The water comes to it down the far column's funnel and a spinning hole "
               "high over the landing, clear of his flight: pour it first, then pull the spring's handle. Thrown "
               "first, he lands in the lava.")
    lv.frame(top=TOP)
    low, high = -1.8, -0.9
    lv.rock("LedgeLeft", -2.5, -3.6, -0.6, low)
    lv.rock("PitFloor", -0.6, -3.6, 0.9, -3.2)
    lv.water(-0.6, 0.9, -3.2, 4)
    lv.rock("LedgeRight", 0.9, -3.6, 1.1, high)
    lv.rock("LandingFloor", 1.1, -3.6, 2.0, high - 0.4)
    lv.rock("LedgeEnd", 2.0, -3.6, 2.5, high)
    lv.lava(1.1, 2.0, high - 0.4, 2)
    column(lv, -2.5, -1.4, 0.2, TOP)
    hpin(lv, "PinWater", -2.5, -1.3, 1.3)
    lv.water(-2.5, -1.4, on_pin(1.3), 3, deep=False)
    hole_pair(lv, "Hole", (-1.95, 0.9), (1.55, 1.25))
    spring(lv, -0.9, low, (1.55, high), (-2.1, low))
    lv.hero(-0.9, low)
    lv.star(-2.2, low + 0.4)
    lv.star(0.3, 0.3)
    lv.star(1.55, -0.1)
    lv.treasure(2.25, high)
    lv.write(108, [wait(0.5), tap("PinWater"), wait(4.5), walk(-1, 1.0), wait(0.3), walk(1, 0.95), wait(0.5), SPRING,
                   wait(2.0)],
             [wait(0.5), SPRING, wait(3.0)])


if __name__ == "__main__":
    for i in sorted(int(a) for a in sys.argv[1:]) or sorted(LEVELS):
        LEVELS[i]()
