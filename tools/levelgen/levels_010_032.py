#!/usr/bin/env python3
"""Levels 10-33 (indexes 9-32): a rescue, then big stones, plates, stone bridges, levers, buttons and wheels.
Run from the repository root: python3 tools/levelgen/levels_010_032.py [INDEX...]"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from qlevel import Level, ref, tap, wait, walk  # noqa: E402

LEVELS = {}


def level(index):
    def register(fn):
        LEVELS[index] = fn
        return fn
    return register


def jail(lv, x, y):
    """The rescue's goal: the cage stands on the floor y."""
    return lv.prefab("Jail", "Jail", x, y)


@level(9)
def shield_the_cage():
    lv = Level("shield the cage",
               "Rescue: pour the water into the cage's basin and drop the lava into it, where it turns to stone; only "
               "then open the gate and let the hero jump down the emptied shaft onto the cage. The gate opened first "
               "drops the hero into the lava. A hidden star waits behind the hero.")
    lv.rock_poly("Rock", [(-2.8, -3.6), (2.8, -3.6), (2.8, 1.9), (2.45, 1.9), (2.45, -0.5), (1.25, -1.68),
                          (0.7, -1.9), (0.4, -1.9), (0.4, -3.0), (-0.8, -3.0), (-0.8, -1.3), (-0.6, -1.1),
                          (-0.6, 0.85), (-2.45, 0.85), (-2.45, 1.9), (-2.8, 1.9)])
    lv.rock("ShaftWall", 0.2, -1.15, 0.5, 1.9)
    lv.rock("TankWall", 1.0, 0.62, 1.2, 1.55)
    lv.lava(-0.6, 0.3, -0.88, 3)
    lv.water(1.2, 2.45, 0.62, 6, deep=False)
    lv.pin("PinWater", 1.27, 0.45)
    lv.pin("PinLava", -0.2, -1.05, rotation=180)
    # The gate stands on the ledge and slides down into the rock, its top under the star slots.
    lv.pin("PinGate", -1.05, 0.6, rotation=270, scale=[0.98, 1])
    lv.hero(-1.5, 0.85)
    lv.star(-0.2, 0.1)
    lv.star(-0.2, -1.5)
    lv.star(-2.1, 1.35, hidden=True)
    jail(lv, -0.2, -3.0)
    lv.write(9,
             [tap("Star2"), wait(1.0), walk(-1, 0.4), tap("PinWater"), wait(3.5), tap("PinLava"), wait(2.5),
              tap("PinGate"), wait(0.5), walk(1, 2.0)],
             [tap("PinGate"), wait(0.5), walk(1, 2.0), wait(2.0)])


@level(10)
def the_valve():
    lv = Level("the valve",
               "Push the tank's floor aside: the water pours over the chest's ledge into the lava bowl and turns it to "
               "stone; then walk left over it. Walking first drops the hero into the lava. The hidden star waits in "
               "the rock behind the hero.")
    lv.frame(top=1.6)
    # The bowl's sloped sides let the hero walk down onto the stone and up again.
    lv.rock_poly("Ground", [(-2.5, -3.6), (2.5, -3.6), (2.5, -1.6), (1.1, -1.6), (0.7, -2.2), (-0.3, -2.2),
                            (-0.7, -1.6), (-2.5, -1.6)])
    lv.rock("TankWall", -0.9, 0.57, -0.7, 1.5)
    lv.lava(-0.5, 0.9, -2.2, 3)
    lv.water(-2.5, -0.9, 0.57, 6, deep=False)
    lv.pin("PinValve", -1.5, 0.4, push=True)
    lv.hero(1.5, -1.6)
    lv.treasure(-1.9, -1.6)
    lv.star(0.2, -1.15)
    lv.star(2.25, -0.9, hidden=True)
    lv.star(-1.3, -1.2)
    lv.write(10,
             [tap("Star1"), wait(1.0), walk(1, 0.8), tap("PinValve"), wait(4.5), walk(-1, 6.5)],
             [walk(-1, 3.0), wait(1.0)])


@level(11)
def the_splitter():
    lv = Level("the splitter",
               "One tank over a rock wedge: pull its pin and the wedge splits the water into both lava pits; then walk "
               "across the stone. The hidden star in the rock above the hero drops behind him.")
    lv.frame(top=1.6)
    # Gentle slopes: the quenched stone sits lower than the floor and the hero walks down and up again.
    lv.rock_poly("Ground", [(-2.5, -3.6), (2.5, -3.6), (2.5, -1.8), (1.7, -1.8), (1.35, -2.25), (0.85, -2.25),
                            (0.5, -1.8), (-0.3, -1.8), (-0.65, -2.25), (-1.15, -2.25), (-1.5, -1.8), (-2.5, -1.8)])
    lv.rock_poly("Wedge", [(-0.55, -0.5), (0.75, -0.5), (0.1, 0.15)])
    lv.rock("TankLeft", -1.0, 0.57, -0.8, 1.5)
    lv.rock("TankRight", 1.0, 0.57, 1.2, 1.5)
    lv.lava(-1.35, -0.45, -2.25, 3)
    lv.lava(0.65, 1.55, -2.25, 3)
    lv.water(-0.8, 1.0, 0.57, 6, deep=False)
    lv.pin("PinTank", 0.1, 0.4)
    lv.hero(-2.0, -1.8)
    lv.treasure(2.05, -1.8)
    lv.star(-0.8, -1.3)
    lv.star(1.0, -1.3)
    lv.star(-2.25, 0.3, hidden=True)
    lv.write(11,
             [tap("Star2"), wait(1.5), walk(-1, 0.6), tap("PinTank"), wait(4.0), walk(1, 7.0)],
             [walk(1, 3.0), wait(1.0)])


@level(12)
def the_big_stone():
    lv = Level("the big stone",
               "Pull the pin under the big stone: it drops into the flooded pit and fills it, and the hero walks over "
               "it to the chest. Walking first drowns him. The hidden star waits in the rock behind the hero.")
    lv.frame(top=1.6)
    lv.rock("FloorLeft", -2.5, -3.6, -0.6, -1.0)
    lv.rock("FloorRight", 0.6, -3.6, 2.5, -1.0)
    lv.rock("PitFloor", -0.6, -3.6, 0.6, -2.15)
    lv.rock("ChuteLeft", -0.85, 0.2, -0.65, 1.6)
    lv.rock("ChuteRight", 0.65, 0.2, 0.85, 1.6)
    lv.water(-0.6, 0.6, -2.15, 3)
    lv.pin("PinStone", 0.0, 0.1)
    lv.prefab("StoneBig", "Stone", 0.0, 0.85, overrides={"StoneBig": {"type": "None"},
                                                         "Rigidbody2D": {"freezeRotation": True}})
    lv.hero(-1.6, -1.0)
    lv.treasure(1.9, -1.0)
    lv.star(0.0, -0.5)
    lv.star(1.15, -0.5)
    lv.star(-2.25, 0.0, hidden=True)
    lv.write(12,
             [tap("Star2"), wait(1.5), walk(-1, 0.8), tap("PinStone"), wait(2.0), walk(1, 5.0)],
             [walk(1, 3.0), wait(1.0)])


def hidden_platform(lv, name, x, y):
    """A plank waiting inside the rock (drawn behind it) until a lever, button or plate slides it out."""
    return lv.prefab("Platform", name, x, y, overrides={"Art:SpriteRenderer": {"orderInLayer": 0}})


@level(13)
def hold_it_down():
    lv = Level("hold it down",
               "The plate on the shelf slides the bridge over the water while something rests on it: pull the pin and "
               "the big stone drops onto the plate and holds the bridge for the hero. Walking first drowns him.")
    lv.frame(top=1.6)
    lv.rock("FloorLeft", -2.5, -3.6, -0.3, -1.0)
    lv.rock("Shelf", -2.5, -1.0, -1.3, -0.3)
    lv.rock("FloorRight", 1.0, -3.6, 2.5, -1.0)
    lv.rock("PitFloor", -0.3, -3.6, 1.0, -2.2)
    lv.rock("ChuteWall", -1.35, 0.72, -1.15, 1.6)
    lv.water(-0.3, 1.0, -2.2, 3)
    bridge = hidden_platform(lv, "PlateBridge", 1.85, -1.15)
    held = lv.marker("BridgeHeld", 0.35, -1.15)
    home = lv.marker("BridgeHome", 1.85, -1.15)
    lv.prefab("PressurePlate", "PressurePlate", -1.9, -0.3,
              overrides={"StockBtn": {"door": bridge, "posOff": held, "posOpen": home}})
    lv.pin("PinStone", -1.3, 0.55)
    lv.prefab("StoneBig", "Stone", -1.9, 1.27, overrides={"StoneBig": {"type": "None"},
                                                          "Rigidbody2D": {"freezeRotation": True}})
    lv.hero(-0.4, -1.0)
    lv.treasure(1.95, -1.0)
    lv.star(0.35, -0.5)
    lv.star(1.3, -0.5)
    lv.star(-1.05, -0.5)
    lv.write(13,
             [walk(-1, 0.6), tap("PinStone"), wait(2.5), walk(1, 4.5)],
             [walk(1, 3.0), wait(1.0)])


@level(14)
def dont_stop():
    lv = Level("don't stop",
               "The stone bridge over the lava breaks two seconds after the first step: pull the gate pin at its far "
               "end first, then walk across without stopping. Walking first stops the hero at the gate on the bridge, "
               "and it drops him into the lava.")
    lv.frame(top=1.6)
    lv.rock("FloorLeft", -2.5, -3.6, -0.8, -1.0)
    lv.rock("FloorRight", 0.8, -3.6, 2.5, -1.0)
    lv.rock("PitFloor", -0.8, -3.6, 0.8, -2.0)
    lv.lava(-0.8, 0.8, -2.0, 3)
    lv.prefab("StoneBridge", "StoneBridge", 0.0, -1.16)
    # The gate stands at the bridge's far end and slides down into the rock.
    lv.pin("PinGate", 0.9, 0.3, rotation=270, scale=[0.92, 1])
    lv.hero(-1.6, -1.0)
    lv.treasure(2.0, -1.0)
    lv.star(0.0, -0.5)
    lv.star(-2.2, -0.5)
    lv.star(1.35, -0.5)
    lv.write(14,
             [walk(-1, 0.6), tap("PinGate"), wait(1.0), walk(1, 4.5)],
             [walk(1, 3.5), wait(2.5)])


def swipe(name, dx, dy=0):
    return {"drag": {"from": name, "by": [dx, dy], "seconds": 0.3}}


@level(15)
def the_lift():
    lv = Level("the lift",
               "The lift lies over the lava at the hero's feet: walk onto it first, then swipe the lever right and ride "
               "up to the chest's ledge. Lifted empty, it leaves the hero the lava.")
    lv.frame(top=1.6)
    lv.rock("FloorLeft", -2.5, -3.6, -0.7, -2.0)
    lv.rock("LedgeRight", 0.7, -3.6, 2.5, 0.0)
    lv.rock("PitFloor", -0.7, -3.6, 0.7, -3.0)
    lv.rock("LeverShelf", -2.5, -0.25, -1.3, 0.0)
    lv.lava(-0.7, 0.7, -3.0, 3)
    lift = lv.prefab("Platform", "Lift", 0.0, -2.15)
    down = lv.marker("LiftDown", 0.0, -2.15)
    up = lv.marker("LiftUp", 0.0, -0.15)
    # Mirrored, so the handle leans the way the finger swipes.
    lv.prefab("Lever", "Lever", -1.9, 0.0, scale=[-1, 1],
              overrides={"lever": {"type": "X", "typebtn": "Down", "elevator": lift, "up": up, "down": down}})
    lv.hero(-1.5, -2.0)
    lv.treasure(2.0, 0.0)
    lv.star(0.0, -0.9)
    lv.star(-2.2, -1.5)
    lv.star(1.3, 0.5)
    lv.write(15,
             [walk(-1, 0.8), walk(1, 3.0), swipe("Lever", 220), wait(2.8), walk(1, 3.0)],
             [swipe("Lever", 220), wait(2.8), walk(1, 3.0)])


@level(16)
def the_ferry():
    lv = Level("the ferry",
               "The hero stands on a plank over the lava: press the gate button and the plank carries him across in two "
               "seconds, then walk to the chest. Walking first drops him into the lava. Tap the hidden star over the "
               "plank before you go.")
    lv.frame(top=1.6)
    lv.rock("FloorLeft", -2.5, -3.6, -1.6, -1.2)
    lv.rock("FloorRight", 1.3, -3.6, 2.5, -1.2)
    lv.rock("PitFloor", -1.6, -3.6, 1.3, -2.2)
    lv.lava(-1.6, 1.3, -2.2, 3)
    plank = lv.prefab("Platform", "Ferry", -0.75, -1.35)
    home = lv.marker("FerryHome", -0.75, -1.35)
    there = lv.marker("FerryThere", 0.45, -1.35)
    lv.prefab("ButtonLever", "ButtonLever", -2.05, -1.2,
              overrides={"Buttonlever": {"lever": plank, "posOff": home, "posOpen": there}})
    lv.hero(-0.8, -1.2)
    lv.treasure(2.0, -1.2)
    lv.star(0.0, -0.6)
    lv.star(-1.25, 0.6, hidden=True)
    lv.star(1.05, -0.6)
    lv.write(16,
             [tap("Star1"), wait(2.0), tap("ButtonLever"), wait(2.6), walk(1, 3.0)],
             [walk(1, 2.0), wait(1.0)])


@level(17)
def open_and_shut():
    lv = Level("open and shut",
               "The round button slides the tank's trapdoor open: the water quenches the lava, but the open door hangs "
               "low over the ramp to the chest. Press again to shut it, then walk. Walking first drops the hero into the "
               "lava.")
    lv.frame(top=1.6)
    lv.rock_poly("Ground", [(-2.5, -3.6), (2.5, -3.6), (2.5, -0.8), (1.9, -0.8), (1.2, -1.2), (0.85, -1.6),
                            (-0.45, -1.6), (-0.8, -1.2), (-2.5, -1.2)])
    lv.rock("TankLeft", -0.7, 0.3, -0.5, 1.5)
    lv.rock("TankRight", 0.9, 0.3, 1.1, 1.5)
    lv.lava(-0.6, 1.0, -1.6, 3)
    door = lv.prefab("Platform", "Trapdoor", 0.2, 0.15)
    shut = lv.marker("TrapdoorShut", 0.2, 0.15)
    opened = lv.marker("TrapdoorOpen", 1.75, 0.15)
    lv.water(-0.5, 0.9, 0.3, 3, deep=False)
    lv.prefab("DoorButton", "DoorButton", -1.95, -0.85,
              overrides={"DoorBtn": {"door": door, "posOff": shut, "posOpen": opened}})
    lv.hero(-1.2, -1.2)
    lv.treasure(2.2, -0.8)
    lv.star(0.2, -0.8)
    lv.star(-2.25, -0.15)
    lv.star(1.5, -0.6)
    lv.write(17,
             [tap("DoorButton"), wait(4.5), tap("DoorButton"), wait(2.0), walk(-1, 1.0), walk(1, 9.0)],
             [walk(1, 3.0), wait(1.0)])


def turns(x, y, pairs, clockwise=True):
    """Chords across a wheel at level point (x, y): over its top left to right, then under it right to left."""
    c = ref(x, y)
    d = 1 if clockwise else -1
    top = {"drag": {"from": [c[0] - d * 125, c[1] - 40], "by": [d * 250, 0], "seconds": 0.25}}
    bottom = {"drag": {"from": [c[0] + d * 125, c[1] + 40], "by": [-d * 250, 0], "seconds": 0.25}}
    return [top, bottom] * pairs


@level(18)
def turn_the_wheel():
    lv = Level("turn the wheel",
               "Turn the wheel clockwise and the plank slides out of the rock over the water, a little at each turn; "
               "walk across once it reaches the far side. The hidden star drops behind the hero.")
    lv.frame(top=1.6)
    lv.rock("FloorLeft", -2.5, -3.6, -0.5, -1.0)
    lv.rock("FloorRight", 0.9, -3.6, 2.5, -1.0)
    lv.rock("PitFloor", -0.5, -3.6, 0.9, -2.2)
    lv.water(-0.5, 0.9, -2.2, 3)
    plank = hidden_platform(lv, "WheelPlank", 1.7, -1.15)
    home = lv.marker("PlankHome", 1.7, -1.15)
    out = lv.marker("PlankOut", 0.2, -1.15)
    lv.prefab("WheelLever", "WheelLever", -0.2, 0.8,
              overrides={"Lever_wheel": {"Lever": plank, "down": home, "up": out}})
    lv.hero(-1.2, -1.0)
    lv.treasure(2.0, -1.0)
    lv.star(0.2, -0.5)
    lv.star(-2.2, 1.0, hidden=True)
    lv.star(1.4, -0.5)
    lv.write(18,
             [tap("Star1"), wait(1.5), walk(-1, 1.0)] + turns(-0.2, 0.8, 6) + [wait(0.5), walk(1, 4.5)],
             [walk(1, 3.0), wait(1.0)])


@level(19)
def the_long_way():
    lv = Level("the long way",
               "Showpiece: two dangers on one road. The big stone dropped on the plate above the road holds the bridge "
               "over the water; the tank's side pin lets the water out onto the lava. Prepare both, then walk. The "
               "hidden star waits behind the hero.")
    lv.frame(top=1.6)
    lv.rock("FloorLeft", -2.5, -3.6, -1.5, -1.6)
    lv.rock_poly("Ground", [(-0.1, -3.6), (2.5, -3.6), (2.5, -1.6), (1.75, -1.6), (1.4, -2.15), (0.85, -2.15),
                            (0.5, -1.6), (-0.1, -1.6)])
    lv.rock("GapFloor", -1.5, -3.6, -0.1, -2.6)
    lv.water(-1.5, -0.1, -2.6, 3)
    lv.lava(0.65, 1.6, -2.15, 3)
    # The plate's shelf hangs over the road; the stone waits in its chute above.
    lv.rock("Shelf", -0.6, -0.3, 0.6, 0.0)
    lv.rock("ChuteLeft", -0.8, 0.62, -0.62, 1.6)
    lv.rock("ChuteRight", 0.62, 0.62, 0.8, 1.6)
    bridge = hidden_platform(lv, "PlateBridge", -2.3, -1.75)
    held = lv.marker("BridgeHeld", -0.8, -1.75)
    home = lv.marker("BridgeHome", -2.3, -1.75)
    lv.prefab("PressurePlate", "PressurePlate", 0.0, 0.0,
              overrides={"StockBtn": {"door": bridge, "posOff": held, "posOpen": home}})
    lv.pin("PinStone", -0.3, 0.45, rotation=180)
    lv.prefab("StoneBig", "Stone", 0.0, 1.17, overrides={"StoneBig": {"type": "None"},
                                                         "Rigidbody2D": {"freezeRotation": True}})
    # The tank on the right pours out sideways once its wall pin slides down.
    lv.rock("TankFloor", 1.2, -0.3, 2.5, 0.0)
    lv.water(1.2, 2.5, 0.0, 4, deep=False)
    lv.pin("PinTank", 1.15, 0.6, rotation=270, scale=[0.98, 1])
    lv.hero(-2.0, -1.6)
    lv.treasure(2.1, -1.6)
    lv.star(-0.8, -1.0)
    lv.star(-2.25, 0.4, hidden=True)
    lv.star(1.1, -1.0)
    lv.write(19,
             [tap("Star1"), wait(1.5), tap("PinStone"), wait(2.5), tap("PinTank"), wait(4.0), walk(1, 8.0)],
             [tap("PinTank"), wait(4.0), walk(1, 3.0), wait(1.0)])


@level(20)
def the_ramp():
    lv = Level("the ramp",
               "Turn the wheel clockwise, twice round: the draw bridge standing on the far side of the lava leans over "
               "until it rests on the hero's ledge, a ramp down to the chest. Half the turn leaves it short of the ledge.")
    lv.frame(top=1.6)
    lv.rock("LedgeLeft", -2.5, -3.6, -0.6, -0.8)
    lv.rock("FloorRight", 0.8, -3.6, 2.5, -1.6)
    lv.rock("MoatFloor", -0.6, -3.6, 0.8, -2.4)
    lv.lava(-0.6, 0.8, -2.4, 3)
    # Laid over at 61 degrees the plank's tip meets the ledge's corner.
    br = lv.prefab("DrawBridge", "DrawBridge", 0.8, -1.6)
    lv.prefab("WheelBridge", "WheelBridge", 0.1, 0.9, overrides={"Wheel": {"bridge_Main": br, "targetAngle": 61}})
    lv.hero(-1.8, -0.8)
    lv.treasure(2.0, -1.6)
    lv.star(0.1, -0.55)
    lv.star(-2.2, 0.9, hidden=True)
    lv.star(1.35, -1.1)
    lv.write(20,
             [tap("Star1"), wait(1.5), walk(-1, 0.6)] + turns(0.1, 0.9, 3) + [wait(0.5), walk(1, 5.0)],
             turns(0.1, 0.9, 1) + [wait(0.5), walk(1, 3.0), wait(1.0)])


@level(21)
def roll_it_in():
    lv = Level("roll it in",
               "The big stone waits on the ramp behind a pin: pull it and the stone rolls down into the flooded pit, "
               "filling it for the hero. Walking first drowns him.")
    lv.frame(top=1.6)
    lv.rock("FloorLeft", -2.5, -3.6, -0.3, -1.0)
    lv.rock_poly("Ramp", [(0.9, -3.6), (2.5, -3.6), (2.5, -0.6), (0.9, -1.0)])
    lv.rock("PitFloor", -0.3, -3.6, 0.9, -2.15)
    lv.water(-0.3, 0.9, -2.15, 3)
    lv.pin("PinStone", 0.8, 0.5, rotation=270, scale=[0.95, 1])
    lv.prefab("StoneBig", "Stone", 1.5, -0.28)
    lv.hero(-1.5, -1.0)
    lv.treasure(2.3, -0.65)
    lv.star(0.3, -0.5)
    lv.star(1.5, -0.4)
    lv.star(-2.2, -0.5)
    lv.write(21,
             [walk(-1, 0.8), tap("PinStone"), wait(3.0), walk(1, 5.5)],
             [walk(1, 3.0), wait(1.0)])


@level(22)
def step_on_it():
    lv = Level("step on it",
               "The plate behind the hero opens the tank over the lava while someone stands on it: step back onto it, "
               "let the water out, then walk over the stone to the chest. Walking first drops the hero into the lava.")
    lv.frame(top=1.6)
    lv.rock_poly("Ground", [(-2.5, -3.6), (2.5, -3.6), (2.5, -1.2), (1.2, -1.2), (0.85, -1.6), (-0.45, -1.6),
                            (-0.8, -1.2), (-2.5, -1.2)])
    lv.rock("TankLeft", -0.7, 0.3, -0.5, 1.5)
    lv.rock("TankRight", 0.9, 0.3, 1.1, 1.5)
    lv.lava(-0.6, 1.0, -1.6, 3)
    floor = lv.prefab("Platform", "TankFloor", 0.2, 0.15)
    shut = lv.marker("TankShut", 0.2, 0.15)
    opened = lv.marker("TankOpen", 1.75, 0.15)
    lv.water(-0.5, 0.9, 0.3, 3, deep=False)
    lv.prefab("PressurePlate", "PressurePlate", -2.0, -1.2,
              overrides={"StockBtn": {"door": floor, "posOff": opened, "posOpen": shut}})
    lv.hero(-1.0, -1.2)
    lv.treasure(2.25, -1.2)
    lv.star(0.2, -0.8)
    lv.star(1.6, -0.6)
    lv.star(-2.2, 0.6, hidden=True)
    lv.write(22,
             [tap("Star2"), wait(1.0), walk(-1, 1.5), wait(3.5), walk(1, 8.0)],
             [walk(1, 3.0), wait(1.0)])


@level(23)
def two_stones():
    lv = Level("two stones",
               "Two lava pits, two big stones on their pins: drop each stone into its pit, where it sits in the lava as "
               "a step, then walk across both. One stone is not enough. The hidden star waits behind the hero.")
    lv.frame(top=1.6)
    lv.rock("FloorLeft", -2.5, -3.6, -1.2, -1.0)
    lv.rock("FloorMiddle", 0.0, -3.6, 0.5, -1.0)
    lv.rock("FloorRight", 1.7, -3.6, 2.5, -1.0)
    lv.rock("PitFloorA", -1.2, -3.6, 0.0, -2.15)
    lv.rock("PitFloorB", 0.5, -3.6, 1.7, -2.15)
    lv.lava(-1.2, 0.0, -2.15, 3)
    lv.lava(0.5, 1.7, -2.15, 3)
    stone = {"StoneBig": {"type": "None"}, "Rigidbody2D": {"freezeRotation": True}}
    # Chutes keep each stone over its pit while its pin slides out from under it.
    lv.rock("ChuteA1", -1.32, 0.3, -1.2, 1.3)
    lv.rock("ChuteA2", 0.0, 0.3, 0.12, 1.3)
    lv.rock("ChuteB1", 0.4, 0.8, 0.52, 1.6)
    lv.rock("ChuteB2", 1.68, 0.8, 1.8, 1.6)
    lv.pin("PinStoneA", -0.8, 0.1, rotation=180)
    lv.prefab("StoneBig", "StoneA", -0.6, 0.82, overrides=stone)
    lv.pin("PinStoneB", 1.25, 0.6)
    lv.prefab("StoneBig", "StoneB", 1.1, 1.32, overrides=stone)
    lv.hero(-1.8, -1.0)
    lv.treasure(2.15, -1.0)
    lv.star(-0.6, -0.5)
    lv.star(1.1, -0.5)
    lv.star(-2.25, 0.3, hidden=True)
    lv.write(23,
             [tap("Star2"), wait(1.5), walk(-1, 0.6), tap("PinStoneB"), wait(1.0), tap("PinStoneA"), wait(2.5),
              walk(1, 5.5)],
             [tap("PinStoneA"), wait(2.5), walk(1, 4.0), wait(1.0)])


@level(24)
def stepping_stones():
    lv = Level("stepping stones",
               "Breather: two crumbling bridges, water under the first and lava under the second, with a rock pillar "
               "between them. Cross each without stopping; rest only on rock. The hidden star drops onto the pillar.")
    lv.frame(top=1.6)
    lv.rock("FloorLeft", -2.5, -3.6, -1.85, -1.0)
    lv.rock("Pillar", -0.65, -3.6, 0.55, -1.0)
    lv.rock("FloorRight", 1.6, -3.6, 2.5, -1.0)
    lv.rock("PitFloorA", -1.85, -3.6, -0.65, -2.2)
    lv.rock("PitFloorB", 0.55, -3.6, 1.6, -2.0)
    lv.water(-1.85, -0.65, -2.2, 3)
    lv.lava(0.55, 1.6, -2.0, 3)
    lv.prefab("StoneBridge", "StoneBridgeA", -1.25, -1.16)
    lv.prefab("StoneBridge", "StoneBridgeB", 1.1, -1.16)
    lv.hero(-2.25, -1.0)
    lv.treasure(2.3, -1.0)
    lv.star(-1.25, -0.5)
    lv.star(1.1, -0.5)
    lv.star(-0.05, 1.0, hidden=True)
    lv.write(24,
             [tap("Star2"), wait(2.0), walk(1, 1.8), wait(3.0), walk(1, 3.0)],
             [walk(1, 1.0), wait(3.0)])


@level(25)
def the_piston():
    lv = Level("the piston",
               "The water stands in a cylinder over the lava, below its rim: swipe the lever and the cylinder's floor "
               "rises, lifting the water over the rim onto the lava. Then walk left over the stone to the chest. "
               "Walking first drops the hero into the lava.")
    lv.frame(top=1.6)
    lv.rock_poly("Ground", [(-2.5, -3.6), (2.5, -3.6), (2.5, -1.0), (0.7, -1.0), (0.35, -1.55), (-0.55, -1.55),
                            (-0.9, -1.0), (-2.5, -1.0)])
    lv.lava(-0.75, 0.55, -1.55, 3)
    lv.rock("CylinderLeft", -0.8, 0.15, -0.65, 1.3)
    lv.rock("CylinderRight", 0.45, 0.15, 0.6, 1.3)
    piston = lv.prefab("Platform", "Piston", -0.1, 0.15, scale=[0.7, 1])
    down = lv.marker("PistonDown", -0.1, 0.15)
    up = lv.marker("PistonUp", -0.1, 1.1)
    lv.water(-0.65, 0.45, 0.3, 5, deep=False)
    lv.prefab("Lever", "Lever", 2.1, -1.0, scale=[-1, 1],
              overrides={"lever": {"type": "X", "typebtn": "Down", "elevator": piston, "up": up, "down": down}})
    lv.hero(1.4, -1.0)
    lv.treasure(-2.0, -1.0)
    lv.star(-0.1, -0.6)
    lv.star(-1.3, -0.6)
    lv.star(2.25, 0.6, hidden=True)
    lv.write(25,
             [tap("Star2"), wait(1.5), walk(1, 0.8), swipe("Lever", 220), wait(5.0), walk(-1, 6.5)],
             [walk(-1, 3.0), wait(1.0)])


@level(26)
def no_way_back():
    lv = Level("no way back",
               "A crumbling bridge over the lava, then the water with the draw bridge still standing: turn the wheel "
               "twice round to lay it down first, then walk across both without stopping. Walking first leaves the "
               "hero no way on and the crumbling bridge drops him.")
    lv.frame(top=1.6)
    lv.rock("FloorLeft", -2.5, -3.6, -1.7, -1.0)
    lv.rock("Pillar", -0.3, -3.6, 0.2, -1.0)
    lv.rock("FloorRight", 1.75, -3.6, 2.5, -1.0)
    lv.rock("LavaPitFloor", -1.7, -3.6, -0.3, -2.0)
    lv.rock("WaterPitFloor", 0.2, -3.6, 1.75, -2.2)
    lv.lava(-1.7, -0.3, -2.0, 3)
    lv.water(0.2, 1.75, -2.2, 3)
    lv.prefab("StoneBridge", "StoneBridge", -1.0, -1.16)
    br = lv.prefab("DrawBridge", "DrawBridge", 1.75, -1.15)
    lv.prefab("WheelBridge", "WheelBridge", -0.1, 0.8, overrides={"Wheel": {"bridge_Main": br, "targetAngle": 90}})
    lv.hero(-2.2, -1.0)
    lv.treasure(2.15, -1.0)
    lv.star(-1.0, -0.5)
    lv.star(0.95, -0.5)
    lv.star(-2.25, 0.6, hidden=True)
    lv.write(26,
             [tap("Star2"), wait(2.0)] + turns(-0.1, 0.8, 3) + [wait(0.5), walk(1, 5.0)],
             [walk(1, 3.0), wait(3.0)])


@level(27)
def wind_it_up():
    lv = Level("wind it up",
               "Breather: step onto the platform over the lava shaft, then wind the wheel clockwise to raise it, a "
               "little at each turn, past the stars to the chest's ledge. Raised empty, it leaves the hero the lava.")
    lv.frame(top=1.6)
    lv.rock("FloorLeft", -2.5, -3.6, -0.7, -2.2)
    lv.rock("LedgeRight", 0.9, -3.6, 2.5, 0.5)
    lv.rock("ShaftFloor", -0.7, -3.6, 0.9, -3.3)
    lv.lava(-0.7, 0.9, -3.3, 3)
    lift = lv.prefab("Platform", "WheelLift", 0.1, -2.35)
    down = lv.marker("LiftDown", 0.1, -2.35)
    up = lv.marker("LiftUp", 0.1, 0.35)
    lv.prefab("WheelLever", "WheelLever", -1.5, 0.4, overrides={"Lever_wheel": {"Lever": lift, "down": down, "up": up}})
    lv.hero(-1.6, -2.2)
    lv.treasure(2.0, 0.5)
    lv.star(0.2, -1.1)
    lv.star(0.2, 1.0)
    lv.star(-2.25, -1.2, hidden=True)
    lv.write(27,
             [tap("Star2"), wait(1.5), walk(-1, 0.6), walk(1, 3.0)] + turns(-1.5, 0.4, 6) + [wait(0.5), walk(1, 3.0)],
             turns(-1.5, 0.4, 6) + [wait(0.5), walk(1, 3.0), wait(1.0)])


@level(28)
def one_stone_two_jobs():
    lv = Level("one stone, two jobs",
               "The big stone dropped into the lava pit lands on the plate at its bottom: it is the hero's step over the "
               "lava, and its weight slides the bridge out over the water beyond. Walking first drops the hero into "
               "the lava.")
    lv.frame(top=1.6)
    lv.rock("FloorLeft", -2.5, -3.6, -1.3, -1.0)
    lv.rock("FloorMiddle", -0.1, -3.6, 0.5, -1.0)
    lv.rock("FloorRight", 1.9, -3.6, 2.5, -1.0)
    lv.rock("LavaPitFloor", -1.3, -3.6, -0.1, -2.15)
    lv.rock("WaterPitFloor", 0.5, -3.6, 1.9, -2.2)
    lv.lava(-1.3, -0.1, -2.15, 3)
    lv.water(0.5, 1.9, -2.2, 3)
    bridge = hidden_platform(lv, "PlateBridge", 2.65, -1.15)
    held = lv.marker("BridgeHeld", 1.2, -1.15)
    home = lv.marker("BridgeHome", 2.65, -1.15)
    lv.prefab("PressurePlate", "PressurePlate", -0.7, -2.15,
              overrides={"StockBtn": {"door": bridge, "posOff": held, "posOpen": home}})
    lv.rock("ChuteLeft", -1.42, 0.3, -1.3, 1.4)
    lv.rock("ChuteRight", -0.1, 0.3, 0.02, 1.4)
    lv.pin("PinStone", -0.9, 0.1, rotation=180)
    lv.prefab("StoneBig", "Stone", -0.7, 0.82, overrides={"StoneBig": {"type": "None"},
                                                          "Rigidbody2D": {"freezeRotation": True}})
    lv.hero(-2.0, -1.0)
    lv.treasure(2.2, -1.0)
    lv.star(-0.7, -0.6)
    lv.star(1.2, -0.5)
    lv.star(-2.25, 0.3, hidden=True)
    lv.write(28,
             [tap("Star2"), wait(1.5), walk(-1, 0.6), tap("PinStone"), wait(3.0), walk(1, 6.0)],
             [walk(1, 3.0), wait(1.0)])


@level(29)
def boga_in_the_tower():
    lv = Level("up to the cage",
               "Rescue showpiece: the cage waits on the ledge at the top. Pull the tank's pin to quench the lava in the "
               "cave, walk over the stone onto the lift, then swipe the lever and ride up to the cage. Walking first "
               "drops the hero into the lava; the lift sent up empty leaves him below. Tap the hidden star in the cave.")
    lv.frame(top=1.6)
    lv.rock_poly("Ground", [(-2.5, -3.6), (0.9, -3.6), (0.9, -2.2), (-0.15, -2.2), (-0.5, -2.75), (-1.3, -2.75),
                            (-1.65, -2.2), (-2.5, -2.2)])
    lv.rock("ShaftFloor", 0.9, -3.6, 2.5, -2.6)
    lv.lava(-1.45, -0.35, -2.75, 3)
    # The cave's ceiling carries the tank; its pin is the tank's floor.
    lv.rock("CeilingLeft", -2.5, -0.6, -1.5, -0.3)
    lv.rock("CeilingRight", -0.3, -0.6, 0.9, -0.3)
    lv.rock("TankLeft", -1.7, -0.3, -1.5, 0.6)
    lv.rock("TankRight", -0.3, -0.3, -0.1, 0.6)
    lv.rock("CageLedge", -0.1, 0.2, 0.9, 0.5)
    lv.pin("PinTank", -0.9, -0.45)
    lv.water(-1.5, -0.3, -0.28, 5, deep=False)
    lift = lv.prefab("Platform", "Lift", 1.7, -2.35)
    bottom = lv.marker("LiftBottom", 1.7, -2.35)
    top = lv.marker("LiftTop", 1.7, 0.35)
    lv.prefab("Lever", "Lever", 0.35, -2.2, scale=[-1, 1],
              overrides={"lever": {"type": "X", "typebtn": "Down", "elevator": lift, "up": top, "down": bottom}})
    lv.hero(-2.1, -2.2)
    jail(lv, 0.4, 0.5)
    lv.star(-0.9, -1.55)
    lv.star(1.7, -0.8)
    lv.star(-2.25, -1.1, hidden=True)
    lv.write(29,
             [tap("Star2"), wait(1.5), walk(-1, 0.5), tap("PinTank"), wait(4.0), walk(1, 6.0), swipe("Lever", 220),
              wait(3.0), walk(-1, 3.0)],
             [walk(1, 4.0), wait(1.0)])


@level(30)
def open_the_dam():
    lv = Level("open the dam",
               "The draw bridge stands as a dam holding back the pond on the chest's side: turn the wheel twice round "
               "and the dam becomes the bridge over the lava, the pond running out over it. Then walk across and up "
               "to the chest. Walking first drops the hero into the lava.")
    lv.frame(top=1.6)
    lv.rock_poly("Ground", [(-2.5, -3.6), (2.5, -3.6), (2.5, -0.7), (2.05, -0.7), (1.7, -1.0), (0.4, -1.0),
                            (0.05, -1.55), (-0.85, -1.55), (-1.2, -1.0), (-2.5, -1.0)])
    lv.lava(-1.05, 0.2, -1.55, 3)
    lv.water(0.6, 1.75, -1.0, 3, deep=False)
    br = lv.prefab("DrawBridge", "DrawBridge", 0.45, -1.15)
    lv.prefab("WheelBridge", "WheelBridge", -1.3, 0.7, overrides={"Wheel": {"bridge_Main": br, "targetAngle": 90}})
    lv.hero(-2.0, -1.0)
    lv.treasure(2.28, -0.7)
    lv.star(-0.4, -0.5)
    lv.star(1.2, -0.1)
    lv.star(-2.25, 0.6, hidden=True)
    lv.write(30,
             [tap("Star2"), wait(2.0)] + turns(-1.3, 0.7, 3) + [wait(3.0), walk(1, 6.0)],
             [walk(1, 3.0), wait(1.0)])


@level(31)
def call_the_ferry():
    lv = Level("call the ferry",
               "The ferry waits on the far side of the lava: press the gate button to call it over, step on, press "
               "again to ride across. Walking first drops the hero into the lava. The hidden star falls onto the "
               "ferry's way.")
    lv.frame(top=1.6)
    lv.rock("FloorLeft", -2.5, -3.6, -1.5, -0.9)
    lv.rock("FloorRight", 1.5, -3.6, 2.5, -0.9)
    lv.rock("PitFloor", -1.5, -3.6, 1.5, -2.0)
    lv.lava(-1.5, 1.5, -2.0, 4)
    there = lv.marker("FerryThere", 0.7, -1.05)
    here = lv.marker("FerryHere", -0.7, -1.05)
    plank = lv.prefab("Platform", "Ferry", 0.7, -1.05)
    lv.prefab("ButtonLever", "ButtonLever", -2.0, -0.9,
              overrides={"Buttonlever": {"lever": plank, "posOff": there, "posOpen": here}})
    lv.hero(-1.7, -0.9)
    lv.treasure(2.05, -0.9)
    lv.star(0.0, -0.35)
    lv.star(1.35, 0.3)
    lv.star(-0.5, 0.8, hidden=True)
    lv.write(31,
             [tap("ButtonLever"), wait(2.6), tap("Star2"), wait(1.0), walk(1, 1.3), wait(1.0), tap("ButtonLever"),
              wait(2.6), walk(1, 3.0)],
             [walk(1, 2.0), wait(1.0)])


@level(32)
def three_keys():
    lv = Level("three keys",
               "Three things to set before the walk: press the gate button to slide the bridge out over the water, "
               "stand on the plate behind the hero to open the tank over the lava, and once the lava is stone, walk "
               "over both to the chest. Walking first drops the hero into the lava.")
    lv.frame(top=1.6)
    lv.rock_poly("Ground", [(-2.5, -3.6), (0.5, -3.6), (0.5, -1.2), (0.3, -1.2), (-0.05, -1.6), (-0.75, -1.6),
                            (-1.1, -1.2), (-2.5, -1.2)])
    lv.rock("FloorRight", 1.9, -3.6, 2.5, -1.2)
    lv.rock("WaterPitFloor", 0.5, -3.6, 1.9, -2.4)
    lv.lava(-0.95, 0.15, -1.6, 3)
    lv.water(0.5, 1.9, -2.4, 3)
    lv.rock("TankLeft", -1.1, 0.3, -0.9, 1.4)
    lv.rock("TankRight", 0.1, 0.3, 0.3, 1.4)
    floor = lv.prefab("Platform", "TankFloor", -0.4, 0.15, scale=[0.75, 1])
    shut = lv.marker("TankShut", -0.4, 0.15)
    opened = lv.marker("TankOpen", -1.75, 0.15)
    lv.water(-0.9, 0.1, 0.3, 4, deep=False)
    lv.prefab("PressurePlate", "PressurePlate", -2.2, -1.2,
              overrides={"StockBtn": {"door": floor, "posOff": opened, "posOpen": shut}})
    bridge = hidden_platform(lv, "Bridge", 2.7, -1.35)
    home = lv.marker("BridgeHome", 2.7, -1.35)
    out = lv.marker("BridgeOut", 1.2, -1.35)
    lv.rock("ButtonShelf", 0.7, 0.0, 1.7, 0.3)
    lv.prefab("ButtonLever", "ButtonLever", 1.2, 0.3,
              overrides={"Buttonlever": {"lever": bridge, "posOff": home, "posOpen": out}})
    lv.hero(-1.45, -1.2)
    lv.treasure(2.2, -1.2)
    lv.star(-0.4, -0.7)
    lv.star(1.2, -0.6)
    lv.star(-2.2, 0.9, hidden=True)
    lv.write(32,
             [tap("Star2"), wait(1.5), tap("ButtonLever"), wait(2.5), walk(-1, 1.2), wait(3.5), walk(1, 8.0)],
             [walk(1, 3.0), wait(1.0)])


def main(argv):
    wanted = [int(a) for a in argv] or sorted(LEVELS)
    for i in wanted:
        LEVELS[i]()


if __name__ == "__main__":
    main(sys.argv[1:])
