#!/usr/bin/env python3
"""Levels 58-80 (indexes 57-79): portals, pipes, spinning holes, spring pads, the gravity switch, bubbles and the
flying carriers, each alone first, then with pins, water, lava, stones and enemies.
Run from the repository root: python3 tools/levelgen/levels_057_079.py [index...]"""
import sys

from qlevel import Level, bomb, hole_pair, hpin, pipe, portal_pair, ref, tap, vpin, wait, walk

TOP = 2.4  # walls run up under the star slots


def on_pin(y):
    """Floor a liquid stands on when it rests on a pin at height y."""
    return y + 0.17


# ---------------------------------------------------------------------------------------------------------------
def level_57():
    lv = Level("blue to orange", "Pull the gate pin and walk into the blue portal: the orange one sets the hero down "
               "beyond the deep water, by the chest. The pin over the hero holds lava. The hidden star drops onto the "
               "far ledge.")
    lv.frame(top=TOP)
    floor = -0.6
    lv.rock("LedgeLeft", -2.5, -3.6, -0.4, floor)
    lv.rock("PitFloor", -0.4, -3.6, 0.9, -3.0)
    lv.rock("LedgeRight", 0.9, -3.6, 2.5, floor)
    lv.water(-0.4, 0.9, -3.0, 4)
    lv.rock("CupWall", -1.3, 0.55, -1.1, 1.6)
    hpin(lv, "PinLava", -2.6, -1.45, 0.7)
    lv.lava(-2.5, -1.3, on_pin(0.7), 3)
    vpin(lv, "PinGate", -1.0, floor, 0.4)
    portal_pair(lv, "Portal", (-0.65, floor + 0.55), (1.2, floor + 0.55))
    lv.hero(-2.0, floor)
    lv.star(-1.35, floor + 0.4)
    lv.star(1.6, floor + 0.4)
    lv.star(1.45, 1.3, hidden=True)
    lv.treasure(2.15, floor)
    lv.write(57, [tap("Star2"), wait(1.5), tap("PinGate"), wait(1.0), walk(1, 2.5), wait(1.0), walk(1, 2.0)],
             [wait(0.5), tap("PinLava"), wait(4.0)])


def level_58():
    lv = Level("portal drop", "Pour the tank on the lava by the chest first, then pull the hero's floor pin: he falls "
               "into the blue portal and comes out of the orange one, and walks over the stone. Dropped first, he "
               "walks into the lava. The hidden star falls beside the stone.")
    lv.frame(top=TOP)
    shelf = 0.5
    lv.rock("ShaftLeft", -2.5, -3.6, -2.2, shelf)
    lv.rock("ShaftFloor", -2.2, -3.6, -1.2, -2.6)
    lv.rock("ShaftRight", -1.2, -3.6, -0.9, shelf)
    hpin(lv, "PinFloor", -2.3, -1.15, shelf - 0.17)
    portal_pair(lv, "Portal", (-1.7, -2.6 + 0.55), (-0.5, -2.0 + 0.55))
    floor = -2.0
    lv.rock("FloorLeft", -0.9, -3.6, -0.2, floor)
    lv.rock("DipFloor", -0.2, -3.6, 1.3, -2.4)
    lv.rock("FloorRight", 1.3, -3.6, 2.5, floor)
    lv.lava(-0.2, 1.3, -2.4, 3)
    lv.rock("TankLeft", -0.45, 0.7, -0.25, 1.6)
    lv.rock("TankRight", 1.35, 0.7, 1.55, 1.6)
    hpin(lv, "PinWater", -0.35, 1.45, 0.8)
    lv.water(-0.25, 1.35, on_pin(0.8), 3, deep=False)
    lv.hero(-1.7, shelf)
    lv.star(-1.7, -0.9)
    lv.star(0.55, floor + 0.45)
    lv.star(-0.55, 0.2, hidden=True)
    lv.treasure(2.1, floor)
    lv.write(58, [tap("Star2"), wait(1.0), tap("PinWater"), wait(3.5), tap("PinFloor"), wait(3.5), walk(1, 4.0)],
             [wait(0.5), tap("PinFloor"), wait(3.5), walk(1, 4.0)])


def level_59():
    lv = Level("portal relay", "Two portal pairs lead through three chambers. Pour the tank on the middle chamber's "
               "lava first, then open the gate: the blue portal takes the hero down to the middle, where he walks "
               "back over the stone into the second blue portal and comes out beside the chest. Opened first, the "
               "gate lets him walk into the lava.")
    lv.frame(top=TOP)
    top, mid, low = 0.5, -1.2, -3.3
    lv.rock("TopFloor", -2.5, 0.1, -0.3, top)
    lv.rock("TopWall", -0.15, 0.1, 0.05, 1.3)
    lv.rock("TankRight", 1.65, 0.35, 1.85, 1.5)
    hpin(lv, "PinWater", -0.15, 1.75, 0.45)
    lv.water(0.1, 1.65, on_pin(0.45), 3, deep=False)
    vpin(lv, "PinGate", -1.55, top, 1.0)
    lv.hero(-2.1, top)
    portal_pair(lv, "PortalA", (-0.55, top + 0.55), (1.95, mid + 0.55))
    lv.rock("MidLeft", -2.5, -1.6, -0.2, mid)
    lv.rock("DipFloor", -0.2, -1.95, 1.3, -1.62)
    lv.rock("MidRight", 1.3, -1.6, 2.5, mid)
    lv.lava(-0.2, 1.3, -1.62, 2)
    portal_pair(lv, "PortalB", (-1.95, mid + 0.55), (-1.95, low + 0.55))
    lv.rock("LowFloor", -2.5, -3.6, 2.5, low)
    lv.star(-1.15, top + 0.45)
    lv.star(0.55, mid + 0.5)
    lv.star(0.0, low + 0.45)
    lv.treasure(2.0, low)
    lv.write(59, [wait(0.5), tap("PinWater"), wait(3.5), tap("PinGate"), wait(0.8), walk(1, 2.0), wait(1.5),
                  walk(-1, 5.0), wait(1.5), walk(1, 5.0)],
             [wait(0.5), tap("PinGate"), wait(0.8), walk(1, 2.0), wait(1.5), walk(-1, 5.0)])


def level_60():
    lv = Level("the spinning hole", "Pull the floor pin: the hero falls into the spinning hole and drops out of its "
               "partner beside the chest. The pin over the chest holds lava; the hidden star drops where he lands.")
    lv.frame(top=TOP)
    shelf = 0.3
    lv.rock("BlockLeft", -2.5, -3.6, -0.5, shelf)
    lv.rock("ShaftFloor", -0.5, -3.6, 0.5, -3.0)
    lv.rock("BlockRight", 0.5, -3.6, 0.8, 1.3)
    hpin(lv, "PinFloor", -0.6, 0.55, shelf - 0.17)
    floor = -1.0
    lv.rock("LedgeRight", 0.8, -3.6, 2.5, floor)
    hole_pair(lv, "Hole", (0.0, -2.6), (1.15, floor + 0.6))
    lv.rock("CupLeft", 1.0, 0.65, 1.2, 1.5)
    hpin(lv, "PinLava", 1.1, 2.45, 0.75, out=-1)
    lv.lava(1.2, 2.5, on_pin(0.75), 3)
    lv.hero(0.0, shelf)
    # Clear of the partner hole, which would send the falling star away.
    lv.star(1.78, 0.2, hidden=True)
    lv.star(0.0, -1.4)
    lv.star(1.15, 0.15)
    lv.treasure(2.2, floor)
    lv.write(60, [tap("Star0"), wait(1.5), tap("PinFloor"), wait(2.5), walk(1, 3.0)],
             [wait(0.5), tap("PinLava"), wait(4.0)])


def level_61():
    lv = Level("water through the hole", "A spinning hole takes anything that falls in. Pull the tank's pin so the "
               "water pours into the hole and rains out of its partner onto the lava, then open the gate and walk "
               "over the stone. The gate opened first lets the hero walk into the lava.")
    lv.frame(top=TOP)
    floor = -1.8
    lv.rock("Floor", -2.5, -3.6, 0.0, floor)
    lv.rock("DipFloor", 0.0, -3.6, 1.4, -2.3)
    lv.rock("FloorRight", 1.4, -3.6, 2.5, floor)
    lv.lava(0.0, 1.4, -2.3, 3)
    lv.rock("Shelf", -2.5, -0.6, -0.75, -0.4)
    lv.rock("TankWall", -1.15, 0.85, -0.95, 1.6)
    hpin(lv, "PinWater", -2.6, -1.05, 0.95)
    lv.water(-2.5, -1.15, on_pin(0.95), 4, deep=False)
    hole_pair(lv, "Hole", (-1.8, -0.1), (0.7, 0.6))
    vpin(lv, "PinGate", -0.55, floor, -0.3)
    lv.hero(-2.0, floor)
    lv.star(-1.2, floor + 0.4)
    lv.star(0.7, floor + 0.5)
    lv.star(-1.55, -0.95, hidden=True)
    lv.treasure(2.1, floor)
    lv.write(61, [tap("Star2"), wait(1.0), tap("PinWater"), wait(4.5), tap("PinGate"), wait(0.8), walk(1, 4.5)],
             [wait(0.5), tap("PinGate"), wait(0.8), walk(1, 4.5)])


def lava_tank(lv, name, x0, x1, y, rows=3, wall=None, out=1):
    """Lava resting on a pin at y between x0 and x1, with an optional rock post at x = wall holding its open side."""
    if wall is not None:
        lv.rock(name + "Wall", wall - 0.1, y - 0.15, wall + 0.1, y + 0.25 + rows * 0.15)
    hpin(lv, name, x0 - 0.1 if out > 0 else x0, x1 if out > 0 else x1 + 0.1, y, out=out)
    lv.lava(x0, x1, on_pin(y), rows)


def water_tank(lv, name, x0, x1, y, rows=3, walls=True, out=1):
    """Water resting on a pin at y between two rock posts at x0 and x1."""
    if walls:
        lv.rock(name + "Left", x0 - 0.2, y - 0.1, x0, y + 0.3 + rows * 0.15)
        lv.rock(name + "Right", x1, y - 0.1, x1 + 0.2, y + 0.3 + rows * 0.15)
    hpin(lv, name, x0 - 0.1, x1 + 0.1, y, out=out)
    lv.water(x0, x1, on_pin(y), rows, deep=False)


def level_62():
    lv = Level("the pipe", "Walk left into the pipe: it takes the hero through the wall to the chest. The pin over "
               "the chest holds lava. Tap the hidden star and it drops in the hero's way.")
    lv.frame(top=TOP)
    floor = -1.0
    lv.rock("Floor", -2.5, -3.6, 2.5, floor)
    lv.rock("PipeWall", 0.15, floor, 0.35, TOP)
    pipe(lv, "Pipe", 0.6, floor, left=True)
    lava_tank(lv, "PinLava", -2.5, -1.3, 0.5, wall=-1.2)
    lv.hero(1.9, floor)
    lv.star(1.3, floor + 0.4)
    lv.star(1.3, 0.9, hidden=True)
    lv.star(-0.8, floor + 0.4)
    lv.treasure(-2.0, floor)
    lv.write(62, [tap("Star1"), wait(1.5), walk(-1, 2.2), wait(2.0), walk(-1, 3.0)],
             [wait(0.5), tap("PinLava"), wait(4.0)])


def level_63():
    lv = Level("the plant behind the wall", "The pipe leads into the snapping plant's den. Drop the lava on the plant, "
               "quench it with the water, then walk through the pipe and over the stone to the chest. Through the "
               "pipe first, the hero walks into the plant's jaws.")
    lv.frame(top=TOP)
    floor = -2.0
    lv.rock("Floor", -2.5, -3.6, -0.1, floor)
    lv.rock("DipFloor", -0.1, -3.6, 1.1, floor - 0.4)
    lv.rock("FloorRight", 1.1, -3.6, 2.5, floor)
    lv.rock("PipeWall", -0.9, floor, -0.7, TOP)
    pipe(lv, "Pipe", -1.15, floor)
    lv.prefab("PlantSnap", "Plant", 0.5, floor - 0.4)
    lava_tank(lv, "PinLava", -0.1, 1.1, -0.6, rows=2, wall=1.2)
    lv.rock("LavaLeft", -0.7, -0.75, -0.1, -0.55)
    water_tank(lv, "PinWater", -0.1, 1.1, 0.7, rows=3)
    lv.hero(-2.0, floor)
    lv.star(-1.6, floor + 0.4)
    lv.star(0.5, floor + 0.5)
    lv.star(-2.0, 0.3, hidden=True)
    lv.treasure(1.8, floor)
    lv.write(63, [tap("Star2"), wait(0.5), tap("PinLava"), wait(2.5), tap("PinWater"), wait(3.0), walk(1, 3.0),
                  wait(0.5), walk(1, 4.0)],
             [wait(0.5), walk(1, 3.0), wait(0.5), walk(1, 3.0)])


def spring(lv, x, floor, right, left):
    """A spring pad at x on floor; right and left are the landing points (x, y) for a hero facing each way."""
    r = lv.marker("LandRight", *right)
    l_ = lv.marker("LandLeft", *left)
    lv.prefab("SpringPad", "SpringPad", x, floor, overrides={"Rail/SpringHandle:SpringManager": {"posR": r, "posL": l_}})


SPRING = {"drag": {"from": "SpringHandle", "by": [0, 200], "seconds": 0.3}}


def level_64():
    lv = Level("spring pad", "Pull the spring's handle down and let go: the pad throws the hero over the deep water "
               "onto the high ledge by the chest, through the stars of its arc. Walking in, he drowns. One star waits "
               "behind the spring's handle.")
    lv.frame(top=TOP)
    low, high = -1.6, -0.6
    lv.rock("LedgeLeft", -2.5, -3.6, -0.6, low)
    lv.rock("PitFloor", -0.6, -3.6, 1.0, -3.2)
    lv.rock("LedgeRight", 1.0, -3.6, 2.5, high)
    lv.water(-0.6, 1.0, -3.2, 4)
    spring(lv, -0.9, low, (1.5, high), (-2.1, low))
    lv.hero(-0.9, low)
    lv.star(-2.2, low + 0.4)
    lv.star(0.56, 0.55)
    lv.star(1.35, 0.3)
    lv.treasure(2.1, high)
    lv.write(64, [wait(0.5), walk(-1, 1.0), wait(0.3), walk(1, 0.95), wait(0.5), SPRING, wait(2.5)],
             [wait(0.5), walk(1, 3.0)])


def level_65():
    lv = Level("face the way you fly", "The pad throws the hero the way he faces. Walked onto from the right he faces "
               "left and flies into the lava: walk past the pad, turn, step back on facing the chest, then pull the "
               "handle.")
    lv.frame(top=TOP)
    mid, high = -1.6, -0.4
    lv.rock("LavaFloor", -2.5, -3.6, -1.6, -2.7)
    lv.lava(-2.5, -1.6, -2.7, 3)
    lv.rock("Ledge", -1.6, -3.6, 0.4, mid)
    lv.rock("PitFloor", 0.4, -3.6, 1.3, -3.2)
    lv.water(0.4, 1.3, -3.2, 4)
    lv.rock("LedgeRight", 1.3, -3.6, 2.5, high)
    spring(lv, -0.6, mid, (1.6, high), (-2.05, -2.1))
    lv.hero(0.0, mid)
    lv.star(-1.35, mid + 0.4)
    lv.star(0.95, 0.9)
    lv.star(1.6, 0.7, hidden=True)
    lv.treasure(2.1, high)
    lv.write(65, [tap("Star2"), wait(1.0), walk(-1, 1.0), wait(0.3), walk(1, 0.45), wait(0.5), SPRING, wait(2.5)],
             [wait(0.5), walk(-1, 0.4), wait(0.5), SPRING, wait(3.0)])


def level_66():
    lv = Level("upside down", "Press the gravity switch: the hero falls up onto the ceiling and walks along it over the "
               "snapping plant to the chest hanging there. Walking on the floor he is eaten. A star waits on the "
               "ceiling behind him.")
    lv.frame(top=TOP)
    floor, ceil = -2.0, 1.5
    lv.rock("Floor", -2.5, -3.6, 2.5, floor)
    lv.prefab("PlantSnap", "Plant", 0.2, floor)
    lv.rock("Ceiling", -2.5, ceil, 2.5, TOP)
    lv.prefab("GravitySwitch", "GravitySwitch", -2.1, 0.2)
    lv.hero(-1.7, floor)
    lv.star(-1.6, -0.4)
    lv.star(0.2, ceil - 0.45)
    lv.star(-2.2, ceil - 0.45)
    lv.add({"prefab": "Treasure", "name": "Treasure", "position": [1.9, ceil - 0.3], "scale": [1, -1]})
    lv.write(66, [wait(0.5), tap("GravitySwitch"), wait(2.0), walk(-1, 0.5), wait(0.3), walk(1, 4.5)],
             [wait(0.5), walk(1, 3.0)])


def level_67():
    lv = Level("there and back", "Press the switch: the hero falls onto the ceiling and walks along it over the "
               "snapping plant until the rock stops him; press it again and he drops beside the chest. Pressed again "
               "too soon, he drops into the plant's jaws.")
    lv.frame(top=2.8, bottom=-4.2)
    # A flip turns a standing figure over about its feet: the rock under and over it must be thicker than he is tall.
    floor, ceil = -2.4, 1.3
    lv.rock("Floor", -2.5, -4.2, 2.5, floor)
    lv.prefab("PlantSnap", "Plant", -0.3, floor)
    lv.rock("Ceiling", -2.5, ceil, 2.5, 2.8)
    lv.rock("Stop", 1.1, 0.4, 2.5, ceil)
    lv.prefab("GravitySwitch", "GravitySwitch", -2.1, -0.3)
    lv.hero(-1.8, floor)
    lv.star(-1.8, -0.6)
    lv.star(-0.3, ceil - 0.45)
    lv.star(0.85, -1.2)
    lv.treasure(2.0, floor)
    lv.write(67, [wait(0.5), tap("GravitySwitch"), wait(2.0), walk(1, 3.0), wait(0.5), tap("GravitySwitch"), wait(2.0),
                  walk(1, 2.0)],
             [wait(0.5), tap("GravitySwitch"), wait(2.0), walk(1, 1.0), wait(0.3), tap("GravitySwitch"), wait(3.0)])


def level_68():
    lv = Level("the bubble creature", "Walk into the bubble creature: it blows the hero away in a bubble on the far "
               "side of the deep water. Tap the bubble to pop it over the ledge and walk to the chest. The lava pin "
               "over the ledge bursts the rising bubble.")
    lv.frame(top=TOP)
    floor = -1.4
    lv.rock("LedgeLeft", -2.5, -3.6, -0.3, floor)
    lv.rock("PitFloor", -0.3, -3.6, 0.9, -3.0)
    lv.rock("LedgeRight", 0.9, -3.6, 2.5, floor)
    lv.water(-0.3, 0.9, -3.0, 4)
    blow = lv.marker("BlowAt", 1.35, floor + 1.0)
    lv.prefab("BubbleCreature", "BubbleCreature", -0.9, floor, overrides={"SpawnBubble": {"positionBubble": blow}})
    lava_tank(lv, "PinLava", 0.9, 2.42, 1.2, rows=3, wall=0.8)
    lv.hero(-2.1, floor)
    lv.star(-1.35, floor + 0.4)
    lv.star(1.35, floor + 0.55)
    lv.star(-2.1, 0.6, hidden=True)
    lv.treasure(2.1, floor)
    lv.write(68, [wait(0.3), tap("Star2"), wait(1.2), walk(-1, 0.3), wait(0.2), walk(1, 1.8), wait(1.5), tap("Bubble"), wait(1.5), walk(1, 2.0)],
             [wait(0.3), walk(1, 1.5), wait(1.0), tap("PinLava"), wait(4.0)])


def level_69():
    lv = Level("pipe, portal, spring", "Three ways to travel in one cave: walk through the pipe, step onto the floor "
               "pin and pull it to drop into the blue portal; the orange one sets the hero down between two lava pits. "
               "Walk him left onto the spring pad, so that he faces the chest, and pull the handle. Walking on to the "
               "right drops him into the lava.")
    lv.frame(top=TOP)
    top = 0.9
    lv.rock("TopLeft", -2.5, 0.5, -0.4, top)
    lv.rock("PipeWall", -1.0, top, -0.8, TOP)
    pipe(lv, "Pipe", -1.25, top)
    hpin(lv, "PinFloor", -0.5, 0.7, top - 0.17)
    lv.rock("TopRight", 0.6, -0.5, 2.5, top)
    lv.rock("TopWall", 0.6, top, 0.8, TOP)
    base = -0.5
    lv.rock("ShaftLeft", -0.6, base - 0.3, -0.4, 0.5)
    lv.rock("PortalBase", -0.4, base - 0.3, 0.6, base)
    low = -2.6
    portal_pair(lv, "Portal", (0.1, base + 0.55), (1.4, low + 0.55))
    lv.rock("ChestLedge", -2.5, -3.6, -1.4, low)
    lv.rock("PitLeftFloor", -1.4, -3.6, -0.2, -3.2)
    lv.lava(-1.4, -0.2, -3.2, 3)
    lv.rock("PadLedge", -0.2, -3.6, 1.7, low)
    lv.rock("PitRightFloor", 1.7, -3.6, 2.5, -3.2)
    lv.lava(1.7, 2.5, -3.2, 3)
    spring(lv, 0.45, low, (2.1, -2.7), (-1.95, low))
    lv.hero(-2.0, top)
    lv.star(-0.25, top + 0.4)
    lv.star(-0.6, -1.5)
    lv.star(0.95, -1.2, hidden=True)
    lv.treasure(-2.05, low)
    lv.write(69, [wait(0.5), walk(1, 2.5), wait(2.0), walk(1, 1.2), wait(0.3), tap("PinFloor"), wait(3.5),
                  tap("Star2"), wait(1.0), walk(-1, 0.7), wait(0.5), SPRING, wait(2.5)],
             [wait(0.5), walk(1, 2.5), wait(2.0), walk(1, 1.2), wait(0.3), tap("PinFloor"), wait(3.5), walk(1, 1.5),
              wait(3.0)])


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


def level_70():
    lv = Level("the flying lotus", "Step onto the lotus and tap it: it rises and carries the hero over the deep water "
               "to the high ledge. Tapped while empty it flies off alone, and the hero walks into the water.")
    lv.frame(top=TOP)
    low, high = -1.6, -0.8
    lv.rock("LedgeLeft", -2.5, -3.6, -0.9, low)
    lv.rock("PoolFloor", -0.9, -3.6, 1.3, -3.2)
    lv.rock("LedgeRight", 1.3, -3.6, 2.5, high)
    lv.water(-0.9, 1.3, -3.2, 4)
    carrier(lv, "Lotus", -0.45, low, [[(-0.45, low), (-0.45, -0.3), (0.85, -0.3), (0.85, high)]])
    lv.hero(-2.0, low)
    lv.star(-1.35, low + 0.4)
    lv.star(0.2, 0.2)
    lv.star(1.7, 0.8, hidden=True)
    lv.treasure(2.15, high)
    lv.write(70, [wait(0.5), walk(1, 1.15), wait(0.5), pad(-0.45, low), wait(2.5), tap("Star2"), wait(1.0),
                  walk(1, 2.0)],
             [wait(0.5), pad(-0.45, low), wait(2.5), walk(1, 2.5)])


def level_71():
    lv = Level("the flying flower", "The flower flies one leg per tap. Ride it up over the wall and down over the "
               "deep water, tap again and it rises beside the chest's high ledge. Stepping off after the first leg "
               "drops the hero into the water.")
    lv.frame(top=TOP)
    floor, ledge = -2.0, 0.6
    lv.rock("Floor", -2.5, -3.6, 0.0, floor)
    lv.rock("Wall", -0.2, floor, 0.2, 0.3)
    lv.rock("PoolFloor", 0.0, -3.6, 2.5, -3.2)
    lv.water(0.2, 2.5, -3.2, 4)
    lv.rock("ChestLedge", 1.6, ledge - 0.4, 2.5, ledge)
    top, over = 0.6, -0.7
    carrier(lv, "Flower", -0.9, floor, [[(-0.9, floor), (-0.9, top), (0.65, top), (0.65, over)],
                                        [(0.65, over), (1.1, ledge)]], flower=True)
    lv.hero(-2.0, floor)
    lv.star(-1.5, floor + 0.4)
    lv.star(0.0, top + 0.5)
    lv.star(1.7, 1.4, hidden=True)
    lv.treasure(2.15, ledge)
    lv.write(71, [wait(0.5), walk(1, 0.85), wait(0.5), pad(-0.9, floor), wait(4.0), tap("Star2"), pad(0.65, over),
                  wait(2.0), walk(1, 2.0)],
             [wait(0.5), walk(1, 0.85), wait(0.5), pad(-0.9, floor), wait(4.0), walk(1, 2.0), wait(2.0)])


def level_72():
    lv = Level("a bomb through the hole", "A worm waits in its burrow between the hero and the chest. Pull the pin: "
               "the bomb falls into the spinning hole in its closed cup, drops out of the partner onto the worm, and "
               "the way is free. Walking first, the hero is dragged down.")
    lv.frame(top=TOP)
    floor = -2.0
    lv.rock("Floor", -2.5, -3.6, 2.5, floor)
    lv.rock("CupFloor", -2.1, -0.3, -1.1, -0.1)
    lv.rock("CupLeft", -2.5, -0.3, -2.1, 1.0)
    lv.rock("CupRight", -1.1, -0.3, -0.9, 1.0)
    hole_pair(lv, "Hole", (-1.6, 0.2), (0.9, -0.6))
    hpin(lv, "PinBomb", -2.2, -1.0, 1.1)
    bomb(lv, "Bomb", -1.6, 1.35)
    lv.prefab("Worm", "Worm", 0.9, floor)
    lv.hero(-2.0, floor)
    lv.star(-0.6, floor + 0.4)
    lv.star(1.5, floor + 0.4)
    lv.star(0.2, 0.9, hidden=True)
    lv.treasure(2.1, floor)
    lv.write(72, [wait(0.5), tap("Star2"), wait(0.5), tap("PinBomb"), wait(2.5), walk(1, 4.0)],
             [wait(0.5), walk(1, 3.5), wait(2.0)])


def level_73():
    lv = Level("pop onto stone", "The bubble creature blows the hero over the deep water, above a lava pit by the "
               "chest. Pour the tank on the lava first, then ride the bubble and pop it over the stone. Popped "
               "before the water has come, the hero falls into the lava.")
    lv.frame(top=TOP)
    floor = -1.4
    lv.rock("LedgeLeft", -2.5, -3.6, -0.3, floor)
    lv.rock("PitFloor", -0.3, -3.6, 0.7, -3.0)
    lv.water(-0.3, 0.7, -3.0, 4)
    lv.rock("LedgeRight", 0.7, -3.6, 0.8, floor)
    lv.rock("DipFloor", 0.8, -3.6, 1.8, floor - 0.45)
    lv.rock("ChestFloor", 1.8, -3.6, 2.5, floor)
    lv.lava(0.8, 1.8, floor - 0.45, 3)
    water_tank(lv, "PinWater", 0.85, 1.75, 1.1, rows=3)
    blow = lv.marker("BlowAt", 1.3, -0.4)
    lv.prefab("BubbleCreature", "BubbleCreature", -1.0, floor, overrides={"SpawnBubble": {"positionBubble": blow}})
    lv.hero(-2.1, floor)
    lv.star(-1.55, floor + 0.4)
    lv.star(1.3, -0.95)
    lv.star(-2.1, 0.4, hidden=True)
    lv.treasure(2.15, floor)
    lv.write(73, [wait(0.3), tap("Star2"), wait(1.2), tap("PinWater"), wait(3.0), walk(1, 1.5), wait(2.0),
                  tap("Bubble"), wait(1.5), walk(1, 2.0)],
             [wait(0.3), walk(1, 1.5), wait(2.0), tap("Bubble"), wait(3.0)])


def level_74():
    lv = Level("two pipes", "A breather: walk through one pipe, then the next, to the chest. The pin over the "
               "chest holds lava; a star waits in each room.")
    lv.frame(top=TOP)
    floor = -1.4
    lv.rock("Floor", -2.5, -3.6, 2.5, floor)
    lv.rock("WallA", -0.9, floor, -0.7, TOP)
    pipe(lv, "PipeA", -1.15, floor)
    lv.rock("WallB", 0.9, floor, 1.1, TOP)
    pipe(lv, "PipeB", 0.65, floor)
    lava_tank(lv, "PinLava", 1.2, 2.5, 0.6, wall=1.1, out=-1)
    lv.hero(-2.2, floor)
    lv.star(-1.6, floor + 0.4)
    lv.star(0.0, floor + 0.4)
    lv.star(0.0, 0.9, hidden=True)
    lv.treasure(2.1, floor)
    lv.write(74, [wait(0.5), walk(1, 2.0), wait(2.5), tap("Star2"), wait(1.2), walk(1, 2.0), wait(2.5),
                  walk(1, 2.0)],
             [wait(0.5), tap("PinLava"), wait(4.0)])


def level_75():
    lv = Level("spring over the plant", "The hero stands right of the spring pad. Walk left onto it, so that he "
               "faces the chest, and pull the handle: the pad throws him over the snapping plant onto the chest's "
               "ledge. Walking on past the pad feeds him to the plant.")
    lv.frame(top=TOP)
    floor, ledge = -2.4, -1.4
    lv.rock("ChestLedge", -2.5, -3.6, -1.3, ledge)
    lv.rock("Floor", -1.3, -3.6, 2.5, floor)
    lv.prefab("PlantSnap", "Plant", -0.6, floor)
    spring(lv, 0.8, floor, (2.0, floor), (-1.75, ledge))
    lv.hero(1.7, floor)
    lv.star(2.25, floor + 0.4)
    lv.star(-0.6, -0.25)
    lv.star(-1.5, ledge + 1.6, hidden=True)
    lv.treasure(-2.1, ledge)
    lv.write(75, [wait(0.5), walk(1, 0.3), wait(0.3), walk(-1, 0.75), wait(0.5), tap("Star2"), SPRING, wait(2.5)],
             [wait(0.5), walk(-1, 2.5), wait(2.0)])


def level_76():
    lv = Level("lotus and lava", "The lotus carries the hero over the lava pit to the far ledge, where more lava lies "
               "between him and the chest. Pour the tank on that lava before the flight, then fly and walk over the "
               "stone. Flown first, he lands beside the lava and walks into it.")
    lv.frame(top=TOP)
    low, high = -1.8, -0.8
    lv.rock("LedgeLeft", -2.5, -3.6, -1.0, low)
    lv.rock("PitFloor", -1.0, -3.6, 0.6, -3.0)
    lv.lava(-1.0, 0.6, -3.0, 3)
    lv.rock("Landing", 0.6, -3.6, 1.0, high)
    lv.rock("DipFloor", 1.0, -3.6, 1.8, high - 0.45)
    lv.rock("ChestFloor", 1.8, -3.6, 2.5, high)
    lv.lava(1.0, 1.8, high - 0.45, 3)
    water_tank(lv, "PinWater", 1.0, 1.8, 0.8, rows=3)
    carrier(lv, "Lotus", -1.45, low, [[(-1.45, low), (-1.45, -0.1), (0.15, -0.1), (0.15, high)]])
    lv.hero(-2.1, low)
    lv.star(-0.65, 0.45)
    lv.star(1.4, -0.35)
    lv.star(-1.2, 1.0, hidden=True)
    lv.treasure(2.15, high)
    lv.write(76, [wait(0.5), tap("PinWater"), wait(3.0), tap("Star2"), wait(1.0), walk(1, 0.5), wait(0.5),
                  pad(-1.45, low), wait(3.0), walk(1, 2.5)],
             [wait(0.5), walk(1, 0.5), wait(0.5), pad(-1.45, low), wait(3.0), walk(1, 2.5)])


def level_77():
    lv = Level("upside-down portal", "A portal hangs from the ceiling beyond the snapping plant. Turn gravity over, "
               "walk along the ceiling into it; the hero comes out in the chest's room still upside down and falls "
               "onto its ceiling. Walk him over the chest, away from the portal, and turn gravity back: he drops onto "
               "it. Walking on the floor feeds him to the plant.")
    # A flip turns a standing figure over about its feet: the rock under and over it must be thicker than he is tall.
    lv.frame(top=2.8, bottom=-4.2)
    floor, ceil = -2.4, 1.3
    lv.rock("Floor", -2.5, -4.2, 2.5, floor)
    lv.rock("Ceiling", -2.5, ceil, 2.5, 2.8)
    lv.rock("Wall", 0.7, floor, 0.9, ceil)
    lv.prefab("PlantSnap", "Plant", -0.4, floor)
    lv.prefab("GravitySwitch", "GravitySwitch", -2.1, 0.4)
    portal_pair(lv, "Portal", (0.35, ceil - 0.55), (1.3, floor + 0.55))
    lv.hero(-1.8, floor)
    lv.star(-1.8, -0.7)
    lv.star(-0.4, ceil - 0.45)
    lv.star(1.3, -0.4)
    lv.treasure(2.1, floor)
    lv.write(77, [wait(0.5), tap("GravitySwitch"), wait(2.0), walk(1, 3.0), wait(3.5), walk(1, 0.5), wait(0.3),
                  tap("GravitySwitch"), wait(2.5)],
             [wait(0.5), walk(1, 3.0), wait(2.0)])


def level_78():
    lv = Level("portal to the bubble", "A breather of two known friends: walk left into the blue portal, come out "
               "beside the bubble creature, let it blow you over the deep water and pop the bubble over the chest's "
               "floor. The pin over the creature holds lava.")
    lv.frame(top=TOP)
    shelf, floor = 0.4, -2.0
    lv.rock("Shelf", 0.5, 0.0, 2.5, shelf)
    lv.rock("FloorLeft", -2.5, -3.6, -0.5, floor)
    lv.rock("PitFloor", -0.5, -3.6, 0.8, -3.2)
    lv.water(-0.5, 0.8, -3.2, 4)
    lv.rock("FloorRight", 0.8, -3.6, 2.5, floor)
    portal_pair(lv, "Portal", (1.0, shelf + 0.55), (-2.0, floor + 0.55))
    blow = lv.marker("BlowAt", 1.35, -1.0)
    lv.prefab("BubbleCreature", "BubbleCreature", -1.1, floor, overrides={"SpawnBubble": {"positionBubble": blow}})
    lava_tank(lv, "PinLava", -2.5, -1.4, 0.5, rows=3, wall=-1.3)
    lv.hero(2.1, shelf)
    lv.star(1.5, shelf + 0.4)
    lv.star(1.35, -1.6)
    lv.star(-1.6, -0.3, hidden=True)
    lv.treasure(2.15, floor)
    lv.write(78, [wait(0.5), tap("Star2"), wait(0.5), walk(-1, 1.5), wait(3.0), walk(1, 1.5), wait(2.0),
                  tap("Bubble"), wait(1.5), walk(1, 1.5)],
             [wait(0.5), walk(-1, 1.5), wait(3.0), tap("PinLava"), wait(4.0)])


def level_79():
    lv = Level("the grand crossing", "The first chapter's last cave. Open the gate, walk through the pipe, pour the "
               "tank on the lava below, then pull the floor pin: the hero drops onto the lower ledge, walks over the "
               "stone onto the flying lotus, and the lotus carries him over the deep water to the chest. The pin "
               "over his head holds lava; dropped before the water, he walks into the lava.")
    lv.frame(top=TOP)
    top, low = 0.2, -2.4
    lv.rock("TopFloor", -2.5, -0.2, 1.7, top)
    lava_tank(lv, "PinLava", -2.5, -1.5, 1.3, rows=2, wall=-1.4)
    vpin(lv, "PinGate", -1.15, top, 0.85)
    lv.rock("PipeWall", -0.3, top, -0.1, TOP)
    pipe(lv, "Pipe", -0.55, top)
    hpin(lv, "PinFloor", 1.55, 2.6, top - 0.17, out=-1)
    lv.rock("ChestLedge", -2.5, -3.6, -1.6, low)
    lv.rock("PoolFloor", -1.6, -3.6, 0.2, -3.2)
    lv.water(-1.6, 0.2, -3.2, 4)
    lv.rock("LedgeRight", 0.2, -3.6, 0.6, low)
    lv.rock("DipFloor", 0.6, -3.6, 1.5, low - 0.45)
    lv.rock("LedgeFar", 1.5, -3.6, 2.5, low)
    lv.lava(0.6, 1.5, low - 0.45, 3)
    water_tank(lv, "PinWater", 0.6, 1.5, -1.1, rows=2)
    carrier(lv, "Lotus", -0.25, low, [[(-0.25, low), (-0.25, -1.6), (-1.12, -1.6), (-1.12, low)]])
    lv.hero(-2.1, top)
    lv.star(-1.55, top + 0.4)
    lv.star(-0.7, -1.0)
    lv.star(2.2, -1.0, hidden=True)
    lv.treasure(-2.05, low)
    steps = [wait(0.5), tap("PinGate"), wait(0.8), walk(1, 2.0), wait(2.5), walk(1, 2.0), wait(0.3)]
    lv.write(79, steps + [tap("PinWater"), wait(3.0), tap("Star2"), wait(1.0), tap("PinFloor"), wait(1.5),
                          walk(-1, 1.85), wait(0.5), pad(-0.25, low), wait(3.0), walk(-1, 1.5)],
             steps + [tap("PinFloor"), wait(1.5), walk(-1, 2.0), wait(2.0)])


LEVELS = {57: level_57, 58: level_58, 59: level_59, 60: level_60, 61: level_61, 62: level_62, 63: level_63,
          64: level_64, 65: level_65, 66: level_66, 67: level_67, 68: level_68, 69: level_69, 70: level_70, 71: level_71, 72: level_72, 73: level_73, 74: level_74, 75: level_75, 76: level_76, 77: level_77, 78: level_78, 79: level_79}


if __name__ == "__main__":
    for i in ([int(a) for a in sys.argv[1:]] or sorted(LEVELS)):
        LEVELS[i]()
