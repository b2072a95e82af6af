#!/usr/bin/env python3
"""Levels 81-108 (indexes 80-107): the second chapter, two known mechanics in each level.
Run from the repository root: python3 tools/levelgen/levels_080_107.py [index...]"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import qlevel  # noqa: E402
from qlevel import Level, hole_pair, hpin, pipe, portal_pair, ref, tap, vpin, wait, walk  # noqa: E402

TOP = 2.4  # walls run up under the star slots
LEVELS = {}


PIN_BACK, PIN_RING = 1.27, 1.43  # a pull pin of scale 1 reaches this far behind and ahead of its origin
INTERACTIVE = ("Pin", "PinPush", "Star", "StarHidden", "Hero", "Treasure", "PlantSnap", "PlantLurk", "SpiderOne",
               "SpiderTwo", "SpiderGroup", "Worm", "StoneMonster", "StoneBridge", "ButtonLever", "DoorButton",
               "PressurePlate", "Lever", "WheelLever", "WheelBridge", "FlyingLotus", "SpringPad", "GravitySwitch",
               "BubbleCreature", "Portal", "Pipe", "Jail")


def on_screen(x, y):
    (x0, x1), (y0, y1), (cx, cy) = qlevel.PLAY_X, qlevel.PLAY_Y, qlevel.CORNER
    return x0 - 1e-6 <= x <= x1 + 1e-6 and y0 <= y <= y1 and not (abs(x) > cx and y > cy)


def check_screen(lv, index):
    """Every interactive object (a pin along its whole start span) inside the play area, out of the HUD corners."""
    bad = []
    for o in lv.children:
        if o.get("prefab") not in INTERACTIVE:
            continue
        x, y = o["position"]
        pts = [(x, y)]
        if o["prefab"] in ("Pin", "PinPush"):
            s = o.get("scale", [1, 1])[0]
            d = {0: (1, 0), 180: (-1, 0), 90: (0, 1), 270: (0, -1)}[o.get("rotation", 0)]
            pts = [(x - d[0] * PIN_BACK * s, y - d[1] * PIN_BACK * s), (x + d[0] * PIN_RING * s, y + d[1] * PIN_RING * s)]
        bad += ["%s at (%.2f, %.2f)" % (o["name"], px, py) for px, py in pts if not on_screen(px, py)]
    if bad:
        raise SystemExit("level %d: off the play area: %s" % (index, ", ".join(bad)))


def write(lv, index, solution, wrong):
    check_screen(lv, index)
    lv.write(index, solution, wrong)


def level(index):
    def register(fn):
        LEVELS[index] = fn
        return fn
    return register


def on_pin(y):
    """Floor a liquid stands on when it rests on a pin at height y."""
    return y + 0.17


def spider_tap(x, floor_y):
    """A tap on a spider's body: its origin sits on the floor's edge, where the rock would take the press."""
    return tap(ref(x, floor_y + 0.3))


def swipe(name, dx, dy=0):
    return {"drag": {"from": name, "by": [dx, dy], "seconds": 0.3}}


def lift(lv, x, low, high, lever_at):
    """A lever's lift resting in a shaft at floor height low, raised to floor height high by a swipe right."""
    plank = lv.prefab("Platform", "Lift", x, low - 0.15)
    down = lv.marker("LiftDown", x, low - 0.15)
    up = lv.marker("LiftUp", x, high - 0.15)
    # Mirrored, so the handle leans the way the finger swipes.
    lv.prefab("Lever", "Lever", lever_at[0], lever_at[1], scale=[-1, 1],
              overrides={"lever": {"type": "X", "typebtn": "Down", "elevator": plank, "up": up, "down": down}})


@level(80)
def up_to_the_spider():
    lv = Level("up to the spider",
               "The chapter opens with two old friends: step onto the lift over the lava, swipe the lever and ride up "
               "to the high ledge, where a lone spider guards the way. Tap it and walk past its hole while it hides. "
               "Lifted empty, the lift leaves the hero the lava. A star waits behind the hero.")
    lv.frame(top=TOP)
    low, high = -2.2, -0.2
    lv.rock("FloorRight", 0.9, -3.6, 2.5, low)
    lv.rock("PitFloor", -0.5, -3.6, 0.9, -3.1)
    lv.lava(-0.5, 0.9, -3.1, 3)
    lv.rock("LedgeLeft", -2.5, -3.6, -0.5, high)
    lv.rock("LeverShelf", 1.4, 0.0, 2.5, 0.25)
    lift(lv, 0.2, low, high, (1.95, 0.25))
    lv.prefab("SpiderOne", "Spider", -1.2, high)
    lv.hero(1.6, low)
    lv.treasure(-2.05, high)
    lv.star(0.2, -1.0)
    lv.star(2.25, low + 0.45)
    lv.star(-0.55, high + 0.45)
    write(lv, 80,
             [wait(0.3), walk(1, 1.0), walk(-1, 2.2), wait(0.3), swipe("Lever", 220), wait(2.8),
              spider_tap(-1.2, high), walk(-1, 3.0)],
             [wait(0.3), swipe("Lever", 220), wait(2.8), walk(-1, 3.0)])


@level(81)
def the_spider_at_the_landing():
    lv = Level("the spider at the landing",
               "The hero stands on a plank over the lava: press the gate button and it ferries him to the far ledge, "
               "where a busy spider keeps coming up in front of the chest. Tap it down as the plank lands and walk "
               "off while it hides. Walking off at once, it strikes. A hidden star hangs over the lava; another "
               "waits on the button's ledge, behind the hero.")
    lv.frame(top=TOP)
    floor = -1.0
    lv.rock("LedgeLeft", -2.5, -3.6, -1.3, floor)
    lv.rock("PitFloor", -1.3, -3.6, 1.4, -2.1)
    lv.lava(-1.3, 1.4, -2.1, 3)
    lv.rock("LedgeRight", 1.4, -3.6, 2.5, floor)
    plank = lv.prefab("Platform", "Ferry", 0.6, floor - 0.15)
    home = lv.marker("FerryHome", 0.6, floor - 0.15)
    there = lv.marker("FerryThere", -0.5, floor - 0.15)
    lv.prefab("ButtonLever", "ButtonLever", 2.1, floor,
              overrides={"Buttonlever": {"lever": plank, "posOff": home, "posOpen": there}})
    lv.prefab("SpiderTwo", "Spider", -1.7, floor)
    lv.hero(0.9, floor)
    lv.treasure(-2.15, floor)
    lv.star(1.65, floor + 0.45)
    lv.star(-0.2, 0.6, hidden=True)
    lv.star(-1.2, floor + 0.45)
    write(lv, 81,
             [wait(0.3), walk(1, 0.6), wait(0.3), walk(-1, 0.5), wait(0.3), tap("Star1"), wait(1.5),
              tap("ButtonLever"), wait(2.4), spider_tap(-1.7, floor), walk(-1, 3.0)],
             [wait(0.3), tap("ButtonLever"), wait(2.4), walk(-1, 3.0)])


def hidden_platform(lv, name, x, y):
    """A plank waiting inside the rock (drawn behind it) until a lever, button or plate slides it out."""
    return lv.prefab("Platform", name, x, y, overrides={"Art:SpriteRenderer": {"orderInLayer": 0}})


@level(82)
def the_stone_goes_round():
    lv = Level("the stone goes round",
               "The big stone's cup has a spinning hole in its floor: pull the pin and the stone drops through, comes "
               "out over the right-hand ramp and rolls onto the pressure plate, which slides the bridge over the deep "
               "water. Walking first drowns the hero. One star waits behind him, one hides over the path.")
    lv.frame(top=TOP)
    floor = -1.6
    lv.rock("FloorLeft", -2.5, -3.6, -0.3, floor)
    lv.rock("PitFloor", -0.3, -3.6, 1.1, -3.1)
    lv.water(-0.3, 1.1, -3.1, 4)
    lv.rock("LedgeRight", 1.1, -3.6, 2.5, floor)
    lv.rock("CupFloor", -2.5, -0.6, -0.9, -0.35)
    lv.rock("CupWall", -0.9, -0.6, -0.7, 0.5)
    hpin(lv, "PinStone", -2.5, -0.9, 0.55)
    lv.prefab("StoneBig", "Stone", -1.7, 1.27)
    hole_pair(lv, "Hole", (-1.7, -0.1), (0.6, 1.0))
    lv.rock_poly("Ramp", [(0.25, 0.2), (1.45, -0.25), (1.45, 0.0), (0.25, 0.45)])
    lv.rock("PlateShelf", 1.45, -0.25, 2.5, 0.0)
    bridge = hidden_platform(lv, "PlateBridge", 1.85, floor - 0.15)
    held = lv.marker("BridgeHeld", 0.4, floor - 0.15)
    home = lv.marker("BridgeHome", 1.85, floor - 0.15)
    lv.prefab("PressurePlate", "PressurePlate", 1.95, 0.0,
              overrides={"StockBtn": {"door": bridge, "posOff": held, "posOpen": home}})
    lv.hero(-1.6, floor)
    lv.treasure(2.0, floor)
    lv.star(0.4, floor + 0.5)
    lv.star(-2.2, floor + 0.45)
    lv.star(-0.45, 1.35, hidden=True)
    write(lv, 82,
             [wait(0.3), walk(-1, 0.8), wait(0.3), tap("PinStone"), wait(3.0), tap("Star2"), wait(1.5),
              walk(1, 4.5)],
             [wait(0.3), walk(1, 3.0), wait(1.0)])


def spring(lv, x, floor, right, left):
    """A spring pad at x on floor; right and left are the landing points (x, y) for a hero facing each way."""
    r = lv.marker("LandRight", *right)
    l_ = lv.marker("LandLeft", *left)
    lv.prefab("SpringPad", "SpringPad", x, floor, overrides={"Rail/SpringHandle:SpringManager": {"posR": r, "posL": l_}})


SPRING = {"drag": {"from": "SpringHandle", "by": [0, 200], "seconds": 0.3}}


@level(83)
def open_the_sky():
    lv = Level("open the sky",
               "A door stands on the far ledge, in the spring's arc. Pull the pin and the big stone drops onto the "
               "pressure plate, which sinks the door into the rock; then step onto the pad facing the chest and pull "
               "the handle. Thrown first, the hero hits the door and falls into the water. A star waits behind him; tapped, the hidden one drops onto the landing.")
    lv.frame(top=TOP)
    low, land = -2.0, -1.0
    lv.rock("LedgeRight", 0.45, -3.6, 2.5, low)
    lv.rock("PitFloor", -0.8, -3.6, 0.45, -3.2)
    lv.water(-0.8, 0.45, -3.2, 4)
    lv.rock("LedgeLeft", -2.5, -3.6, -0.8, land)
    door = hidden_platform(lv, "Door", -1.0, -0.2)
    lv.children[-1]["rotation"] = 90
    shut = lv.marker("DoorShut", -1.0, -0.2)
    sunk = lv.marker("DoorSunk", -1.0, -1.85)
    lv.rock("PlateShelf", 1.3, -0.5, 2.5, -0.3)
    lv.prefab("PressurePlate", "PressurePlate", 1.9, -0.3,
              overrides={"StockBtn": {"door": door, "posOff": sunk, "posOpen": shut}})
    hpin(lv, "PinStone", 1.3, 2.6, 0.35, out=-1)
    lv.prefab("StoneBig", "Stone", 1.9, 1.07, overrides={"StoneBig": {"type": "None"},
                                                         "Rigidbody2D": {"freezeRotation": True}})
    spring(lv, 0.95, low, (2.1, low), (-1.25, land))
    lv.hero(1.65, low)
    lv.treasure(-2.1, land)
    lv.star(2.2, low + 0.45)
    lv.star(-0.1, 0.3)
    lv.star(-1.55, 1.2, hidden=True)
    write(lv, 83,
             [tap("Star2"), wait(1.0), walk(1, 0.5), wait(0.3), tap("PinStone"), wait(2.0), walk(-1, 0.9), wait(0.5),
              SPRING, wait(2.0), walk(-1, 1.5)],
             [wait(0.3), walk(-1, 0.8), wait(0.5), SPRING, wait(3.0)])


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


@level(84)
def down_into_the_den():
    lv = Level("down into the den",
               "The lotus carries the hero down from the high ledge, over the deep water, into the spider's tunnel. A "
               "lone spider waits by the landing: tap it as the lotus sets him down and walk past its hole to the "
               "chest. Stepping off at once, it strikes. Tap the hidden star before the flight; one more waits "
               "behind the hero.")
    lv.frame(top=TOP)
    high, low = 0.2, -1.6
    lv.rock("LedgeRight", 1.0, -3.6, 2.5, high)
    lv.rock("PoolFloor", -0.9, -3.6, 1.0, -3.2)
    lv.water(-0.9, 1.0, -3.2, 4)
    lv.rock("TunnelFloor", -2.5, -3.6, -0.9, low)
    lv.rock("TunnelRoof", -2.5, -0.35, -1.0, 0.6)
    carrier(lv, "Lotus", 0.55, high, [[(0.55, high), (-0.45, high), (-0.45, low)]])
    lv.prefab("SpiderOne", "Spider", -1.45, low)
    lv.hero(1.7, high)
    lv.treasure(-2.15, low)
    lv.star(-0.45, -0.7)
    lv.star(2.2, high + 0.45)
    lv.star(1.35, 1.3, hidden=True)
    write(lv, 84,
             [tap("Star2"), wait(1.2), walk(1, 0.6), wait(0.3), walk(-1, 1.1), wait(0.5), pad(0.55, high), wait(3.5),
              spider_tap(-1.45, low), walk(-1, 3.0)],
             [wait(0.3), walk(-1, 0.9), wait(0.5), pad(0.55, high), wait(3.5), walk(-1, 3.0)])


@level(85)
def everything_through_the_hole():
    lv = Level("everything through the hole",
               "Whatever slides down into the spinning hole drops out of its partner over the snapping plant's pit. "
               "Send the lava first, then the water to turn it to stone, and only then walk the hero down the slope "
               "into the hole: he lands on the stone and walks to the chest. Walked in first, he drops into the "
               "plant's jaws; the water first cools the lava in its cup and the plant lives.")
    lv.frame(top=TOP)
    # The upper floor is a funnel down into the hole.
    lv.rock_poly("SlopeLeft", [(-2.5, -0.1), (-1.35, -0.55), (-1.35, -0.3), (-2.5, 0.15)])
    lv.rock("FunnelFloor", -1.35, -0.8, -1.05, -0.55)
    lv.rock_poly("SlopeRight", [(-1.05, -0.55), (0.2, -0.05), (0.2, 0.2), (-1.05, -0.3)])
    lv.rock("LedgeRight", 0.2, -0.8, 2.5, 0.2)
    lv.rock("FunnelBase", -2.5, -0.8, 0.2, -0.55)
    hole_pair(lv, "Hole", (-1.2, -0.35), (0.95, -1.05))
    # Two cups in one shaft: the water waits over the lava and follows it down when its pin goes.
    lv.rock("CupWall", -1.6, 0.45, -1.4, 1.75)
    hpin(lv, "PinLava", -2.55, -1.5, 0.55)
    lv.lava(-2.5, -1.6, on_pin(0.55), 2)
    hpin(lv, "PinWater", -2.55, -1.5, 1.15)
    lv.water(-2.5, -1.6, on_pin(1.15), 3, deep=False)
    low, pit = -2.65, -3.3
    lv.rock("FloorLeft", -2.5, -3.6, 0.35, low)
    lv.rock("PitFloor", 0.35, -3.6, 1.55, pit)
    # What leaves the hole keeps its slide to the right: the wall turns it back into the pit.
    lv.rock("PitWall", 1.55, -3.6, 2.5, -1.5)
    lv.prefab("PlantSnap", "Plant", 0.95, pit)
    lv.hero(1.5, 0.2)
    lv.treasure(-2.1, low)
    lv.star(-0.45, 0.35)
    lv.star(-0.3, low + 0.45)
    lv.star(-1.2, -1.7, hidden=True)
    write(lv, 85,
             [wait(0.3), tap("PinLava"), wait(3.0), tap("PinWater"), wait(3.5), tap("Star2"), wait(1.5),
              walk(-1, 2.5), wait(2.0), walk(-1, 3.0)],
             [wait(0.3), walk(-1, 2.5), wait(3.0)])


@level(86)
def through_and_across():
    lv = Level("through and across",
               "A breather: the pipe takes the hero through the wall onto a crumbling stone bridge over the lava. Pull "
               "the gate pin at the bridge's far end first, then walk through and across without stopping. Walked "
               "first, he stops at the gate on the bridge and it drops him into the lava.")
    lv.frame(top=TOP)
    floor = -1.6
    lv.rock("FloorLeft", -2.5, -3.6, 0.1, floor)
    lv.rock("PipeWall", -0.5, floor, -0.3, TOP)
    pipe(lv, "Pipe", -0.75, floor)
    lv.rock("PitFloor", 0.1, -3.6, 1.6, -2.6)
    lv.lava(0.1, 1.6, -2.6, 3)
    lv.prefab("StoneBridge", "StoneBridge", 0.85, floor - 0.16)
    lv.rock("FloorRight", 1.6, -3.6, 2.5, floor)
    # The gate stands at the bridge's far end and slides down into the rock.
    lv.pin("PinGate", 1.7, floor + 1.3, rotation=270, scale=[0.65, 1])
    lv.hero(-1.7, floor)
    lv.treasure(2.15, floor)
    lv.star(-2.2, floor + 0.45)
    lv.star(0.85, floor + 0.5)
    lv.star(-1.3, 0.9, hidden=True)
    write(lv, 86,
             [wait(0.3), tap("Star2"), wait(1.2), walk(-1, 0.8), wait(0.3), tap("PinGate"), wait(1.0),
              walk(1, 3.5), walk(1, 3.0)],
             [wait(0.3), walk(1, 3.5), wait(0.5), walk(1, 3.0), wait(3.0)])


@level(87)
def land_on_the_hole():
    lv = Level("land on the hole",
               "The spring's landing on the chest's ledge is a busy spider's hole. Step onto the pad facing the chest, "
               "tap the spider down, then pull the handle at once: the hero lands while it hides and walks on. Thrown "
               "without the tap, he lands in its legs. A star waits behind the hero, one in the arc; tapped, the hidden "
               "one drops onto the ledge.")
    lv.frame(top=TOP)
    low, high = -2.2, -1.0
    lv.rock("FloorLeft", -2.5, -3.6, -0.6, low)
    lv.rock("PitFloor", -0.6, -3.6, 0.9, -3.2)
    lv.lava(-0.6, 0.9, -3.2, 3)
    lv.rock("LedgeRight", 0.9, -3.6, 2.5, high)
    spring(lv, -0.9, low, (1.4, high), (-2.2, low))
    lv.prefab("SpiderTwo", "Spider", 1.4, high)
    lv.hero(-0.9, low)
    lv.treasure(2.15, high)
    lv.star(-2.25, low + 0.45)
    lv.star(0.25, 0.1)
    lv.star(1.85, 0.9, hidden=True)
    write(lv, 87,
             [tap("Star2"), wait(1.2), walk(-1, 1.0), wait(0.3), walk(1, 0.95), wait(0.5), spider_tap(1.4, high),
              SPRING, wait(1.5), walk(1, 1.5)],
             [wait(0.5), SPRING, wait(3.0)])


@level(88)
def a_bubble_for_the_stone():
    lv = Level("a bubble for the stone",
               "The bubble creature takes big stones too. Pull the gate pin: the stone rolls down into the creature, "
               "which blows it away in a bubble over the far shelf; pop the bubble and the stone drops onto the "
               "pressure plate, which slides the bridge over the deep water. Walking first drowns the hero.")
    lv.frame(top=TOP)
    floor = -1.6
    lv.rock("FloorLeft", -2.5, -3.6, -0.5, floor)
    lv.rock("PitFloor", -0.5, -3.6, 0.9, -3.1)
    lv.water(-0.5, 0.9, -3.1, 4)
    lv.rock("FloorRight", 0.9, -3.6, 2.5, floor)
    lv.rock("Shelf", -2.5, -0.2, -0.3, 0.0)
    lv.rock_poly("ShelfSlope", [(-2.5, 0.0), (-1.2, 0.0), (-2.5, 0.5)])
    lv.prefab("StoneBig", "Stone", -1.9, 0.9)
    vpin(lv, "PinGate", -1.3, 0.0, 0.75)
    blow = lv.marker("BlowAt", 1.8, 0.95)
    lv.prefab("BubbleCreature", "BubbleCreature", -0.8, 0.0, overrides={"SpawnBubble": {"positionBubble": blow}})
    lv.rock("PlateShelf", 1.1, 0.0, 2.5, 0.2)
    # The roof holds the rising bubble in sight, under the HUD's buttons.
    lv.rock("PlateRoof", 1.1, 1.55, 2.5, 1.8)
    bridge = hidden_platform(lv, "PlateBridge", 1.75, floor - 0.15)
    held = lv.marker("BridgeHeld", 0.2, floor - 0.15)
    home = lv.marker("BridgeHome", 1.75, floor - 0.15)
    lv.prefab("PressurePlate", "PressurePlate", 1.8, 0.2,
              overrides={"StockBtn": {"door": bridge, "posOff": held, "posOpen": home}})
    lv.hero(-1.7, floor)
    lv.treasure(2.15, floor)
    lv.star(0.2, floor + 0.5)
    lv.star(-2.2, floor + 0.45)
    lv.star(-1.1, -0.45, hidden=True)
    write(lv, 88,
             [wait(0.3), tap("PinGate"), wait(2.5), tap("Bubble"), wait(2.0), tap("Star2"), wait(1.2),
              walk(-1, 0.6), wait(0.3), walk(1, 4.5)],
             [wait(0.3), walk(1, 3.0), wait(1.0)])


@level(89)
def up_and_through():
    lv = Level("up and through",
               "Showpiece. Step onto the lift over the lava shaft and swipe the lever to ride up; beyond the blue portal "
               "a gap in the floor lies under the water tank. Pull its pin first: the water falls through the gap onto "
               "the lava of the room below. Then walk into the portal: the orange one sets the hero down in that room "
               "and he walks over the stone to the chest. Through the portal first, he walks into the lava.")
    lv.frame(top=TOP)
    low, high = -2.2, 0.0
    lv.rock("FloorLeft", -2.5, -3.6, -1.6, low)
    lv.rock("ShaftFloor", -1.6, -3.6, -0.2, -3.2)
    lv.lava(-1.6, -0.2, -3.2, 3)
    lv.rock("ShaftWall", -0.2, -3.6, 0.0, high)
    lv.rock("LeverShelf", -2.5, -0.25, -1.75, 0.0)
    lift(lv, -0.9, low, high, (-2.0, 0.0))
    lv.rock("LedgeA", 0.0, -0.3, 0.75, high)
    lv.rock("LedgeB", 1.55, -0.3, 2.5, high)
    portal_pair(lv, "Portal", (0.3, high + 0.55), (0.35, low + 0.55))
    lv.rock("TankLeft", 0.6, 0.75, 0.8, 1.6)
    lv.rock("TankRight", 1.5, 0.75, 1.7, 1.6)
    hpin(lv, "PinWater", 0.7, 1.6, 0.85)
    lv.water(0.8, 1.5, on_pin(0.85), 3, deep=False)
    lv.rock("RoomFloor", 0.0, -3.6, 0.8, low)
    lv.rock("DipFloor", 0.8, -3.6, 1.55, low - 0.4)
    lv.rock("ChestFloor", 1.55, -3.6, 2.5, low)
    lv.lava(0.8, 1.55, low - 0.4, 2)
    lv.hero(-2.0, low)
    lv.treasure(2.15, low)
    lv.star(-0.9, -1.0)
    lv.star(1.15, low + 0.5)
    lv.star(-1.35, 0.9, hidden=True)
    write(lv, 89,
             [tap("Star2"), wait(1.5), walk(1, 1.0), wait(0.3), swipe("Lever", 220), wait(2.8), tap("PinWater"),
              wait(3.0), walk(1, 2.0), wait(1.0), walk(1, 3.0)],
             [wait(0.3), walk(1, 1.0), wait(0.3), swipe("Lever", 220), wait(2.8), walk(1, 2.0), wait(1.0),
              walk(1, 3.0)])


@level(90)
def ferry_to_the_portal():
    lv = Level("ferry to the portal",
               "A breather after the showpiece: the hero waits on a plank over the lava. Press the gate button and the "
               "plank carries him across to the blue portal; walk in and the orange one sets him down on the high "
               "shelf by the chest. Walking before the plank has carried him over drops him into the lava.")
    lv.frame(top=TOP)
    floor = -1.2
    lv.rock("FloorLeft", -2.5, -3.6, -1.6, floor)
    lv.rock("PitFloor", -1.6, -3.6, 1.3, -2.2)
    lv.lava(-1.6, 1.3, -2.2, 3)
    lv.rock("FloorRight", 1.3, -3.6, 2.5, floor)
    plank = lv.prefab("Platform", "Ferry", -0.75, floor - 0.15)
    home = lv.marker("FerryHome", -0.75, floor - 0.15)
    there = lv.marker("FerryThere", 0.45, floor - 0.15)
    lv.prefab("ButtonLever", "ButtonLever", -2.05, floor,
              overrides={"Buttonlever": {"lever": plank, "posOff": home, "posOpen": there}})
    portal_pair(lv, "Portal", (1.95, floor + 0.55), (0.1, 0.6 + 0.55))
    shelf = 0.6
    lv.rock("Shelf", -2.5, 0.3, 0.6, shelf)
    lv.hero(-0.8, floor)
    lv.treasure(-2.05, shelf)
    lv.star(-0.15, -0.6)
    lv.star(-0.95, shelf + 0.45)
    lv.star(1.45, 0.9, hidden=True)
    write(lv, 90,
             [wait(0.3), tap("ButtonLever"), wait(2.6), tap("Star2"), wait(1.5), walk(1, 2.5), wait(1.0),
              walk(-1, 3.0)],
             [wait(0.3), walk(1, 2.0), wait(2.0)])


if __name__ == "__main__":
    for i in (map(int, sys.argv[1:]) if len(sys.argv) > 1 else sorted(LEVELS)):
        LEVELS[i]()
