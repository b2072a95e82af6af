#!/usr/bin/env python3
"""Levels 117-126 (indexes 116-125): the middle of the game goes on, two or three known mechanics to a cave.
Run from the repository root: python3 tools/levelgen/levels_116_125.py [index...]"""
import sys

from qlevel import Level, ref, tap, wait, walk
from levels_165_192 import SPRING, bomb, carrier, hpin, on_pin, pad, pipe, portal_pair, spring, vpin  # noqa: F401

TOP = 2.4  # walls run up under the star slots
LEVELS = {}


def level(index):
    def register(fn):
        LEVELS[index] = fn
        return fn
    return register


def swipe(name, dx, dy=0):
    return {"drag": {"from": name, "by": [dx, dy], "seconds": 0.3}}


def lift(lv, x, low, high, lever_at):
    """A lever's lift resting at floor height low, raised to floor height high by a swipe right."""
    plank = lv.prefab("Platform", "Lift", x, low - 0.15)
    down = lv.marker("LiftDown", x, low - 0.15)
    up = lv.marker("LiftUp", x, high - 0.15)
    # Mirrored, so the handle leans the way the finger swipes.
    lv.prefab("Lever", "Lever", lever_at[0], lever_at[1], scale=[-1, 1],
              overrides={"lever": {"type": "X", "typebtn": "Down", "elevator": plank, "up": up, "down": down}})


def lava_dip(lv, name, x0, x1, floor, ramp=0.45, bottom=-3.6):
    """A hollow 0.45 deep holding three rows of lava; its far side is a ramp, since the hero climbs no step."""
    lv.rock(name + "Floor", x0, bottom, x1, floor - 0.45)
    lv.lava(x0, x1, floor - 0.45, 3)
    lv.rock_poly(name + "Ramp", [(x1, bottom), (x1 + ramp, bottom), (x1 + ramp, floor), (x1, floor - 0.45)])


# ---------------------------------------------------------------------------------------------------------------
@level(116)
def cool_the_top():
    lv = Level("cool the top", "The hero stands on the lever's lift at the bottom of a shaft; at the top, lava fills "
               "the dip between the landing and the chest. Pull the tank's pin first: the water turns the lava to "
               "stone. Then swipe the lever, ride up and walk over. Lifted first, he walks into the lava.")
    lv.frame(top=TOP)
    low, high = -2.6, -0.4
    lv.rock("Pit", -2.5, -3.6, -1.2, low - 0.3)
    lv.rock("ShaftWall", -1.2, -3.6, -0.6, high)
    lv.rock("Landing", -0.6, -3.6, -0.1, high)
    lava_dip(lv, "Dip", -0.1, 0.9, high)
    lv.rock("Top", 1.35, -3.6, 2.5, high)
    lv.rock("TankLeft", -0.3, 0.7, -0.1, 1.5)
    lv.rock("TankRight", 0.9, 0.7, 1.1, 1.5)
    hpin(lv, "PinWater", -0.2, 1.0, 0.8)
    lv.water(-0.1, 0.9, on_pin(0.8), 3, deep=False)
    lift(lv, -1.85, low, high, (1.6, high))
    lv.hero(-1.75, low)
    lv.star(-1.85, -1.3)
    lv.star(1.15, high + 0.4)
    lv.star(0.4, 1.8, hidden=True)
    lv.treasure(2.15, high)
    lv.write(116, [wait(0.5), tap("PinWater"), wait(4.0), tap("Star2"), wait(1.5), swipe("Lever", 220), wait(3.0),
                   walk(1, 4.0)],
             [wait(0.5), swipe("Lever", 220), wait(3.0), walk(1, 4.0), wait(2.0)])


@level(117)
def over_the_burrow():
    lv = Level("over the burrow", "A breather: a worm waits in its burrow between the hero and the chest's ledge. "
               "Step onto the spring pad and pull its handle: the hero flies over the burrow and lands at the "
               "chest. Walking on, he is dragged down. A star hangs in the arc, one waits just past the pad: fetch it and come back.")
    lv.frame(top=TOP)
    floor, high = -2.0, -1.2
    lv.rock("Floor", -2.5, -3.6, 1.0, floor)
    lv.rock("Ledge", 1.0, -3.6, 2.5, high)
    lv.rock_poly("Slope", [(0.3, floor), (1.0, floor), (1.0, high)])
    lv.prefab("Worm", "Worm", 0.0, floor)
    spring(lv, -1.3, floor, (1.3, high), (-2.1, floor))
    lv.hero(-2.05, floor)
    lv.star(-0.75, floor + 0.4)
    lv.star(0.2, 0.2)
    lv.star(-2.2, 0.9, hidden=True)
    lv.treasure(2.1, high)
    lv.write(117, [wait(0.5), tap("Star2"), wait(1.5), walk(1, 0.45), wait(0.5), SPRING, wait(3.0)],
             [wait(0.5), walk(1, 4.0), wait(2.0)])


def bomb_shelf(lv, name, x, y, width=0.75):
    """A bomb resting on a pin between two posts high over x; the pin slides out right and the bomb drops."""
    lv.rock(name + "PostLeft", x - width / 2 - 0.15, y - 0.1, x - width / 2, y + 0.65)
    lv.rock(name + "PostRight", x + width / 2, y - 0.1, x + width / 2 + 0.15, y + 0.65)
    hpin(lv, name, x - width / 2 - 0.1, x + width / 2 + 0.1, y)
    bomb(lv, "Bomb", x, y + 0.3)


@level(118)
def bomb_before_the_ferry():
    lv = Level("bomb before the ferry", "The gate button ferries the hero over the lava to the far ledge, where a "
               "worm waits in front of the chest. Pull the bomb's pin first: the bomb drops onto the worm. Then press "
               "the button, ride over and walk on. Ferried first, he walks into the worm.")
    lv.frame(top=TOP)
    floor = -1.2
    lv.rock("LedgeLeft", -2.5, -3.6, -1.0, floor)
    lv.rock("PitFloor", -1.0, -3.6, 0.9, -2.3)
    lv.lava(-1.0, 0.9, -2.3, 3)
    lv.rock("LedgeRight", 0.9, -3.6, 2.5, floor)
    plank = lv.prefab("Platform", "Ferry", -0.85, floor - 0.15)
    home = lv.marker("FerryHome", -0.85, floor - 0.15)
    there = lv.marker("FerryThere", 0.15, floor - 0.15)
    lv.prefab("ButtonLever", "ButtonLever", -2.1, floor,
              overrides={"Buttonlever": {"lever": plank, "posOff": home, "posOpen": there}})
    lv.prefab("Worm", "Worm", 1.5, floor)
    bomb_shelf(lv, "PinBomb", 1.5, 0.3)
    lv.hero(-0.85, floor)
    lv.star(-1.5, floor + 0.45)
    lv.star(1.05, floor + 0.45)
    lv.star(0.0, 1.0, hidden=True)
    lv.treasure(2.15, floor)
    lv.write(118, [wait(0.5), tap("PinBomb"), wait(3.0), tap("Star2"), wait(1.0), tap("ButtonLever"), wait(2.5),
                   walk(1, 3.5)],
             [wait(0.5), tap("ButtonLever"), wait(2.5), walk(1, 3.5), wait(2.0)])


@level(119)
def up_bomb_and_over():
    lv = Level("up, bomb and over", "A showpiece of three steps: a worm waits where the spring lands, beyond the deep "
               "water. Pull the bomb's pin to drop the bomb on it; swipe the lever and ride the lift up the shaft; "
               "step onto the spring pad and pull its handle to fly over the water to the chest. Thrown before the "
               "bomb, the hero lands in front of the worm.")
    lv.frame(top=TOP)
    low, high, far = -2.7, -0.6, -1.6
    lv.rock("Pit", -2.5, -3.6, -1.2, low - 0.3)
    lv.rock("High", -1.2, -3.6, 0.0, high)
    lv.rock("PoolFloor", 0.0, -3.6, 0.8, -3.2)
    lv.water(0.0, 0.8, -3.2, 4)
    lv.rock("Far", 0.8, -3.6, 2.5, far)
    lv.rock("LeverShelf", -2.5, 0.6, -1.9, 0.8)
    lift(lv, -1.85, low, high, (-2.2, 0.8))
    spring(lv, -0.6, high, (1.1, far), (-1.0, high))
    lv.prefab("Worm", "Worm", 1.6, far)
    bomb_shelf(lv, "PinBomb", 1.6, -0.3)
    lv.hero(-1.85, low)
    lv.star(-1.85, -1.6)
    lv.star(-0.05, 0.9)
    lv.star(-1.55, 1.2, hidden=True)
    lv.treasure(2.2, far)
    lv.write(119, [wait(0.5), tap("PinBomb"), wait(3.0), tap("Star2"), wait(1.0), swipe("Lever", 220), wait(3.0),
                   walk(1, 0.8), wait(0.5), SPRING, wait(3.0), walk(1, 2.5)],
             [wait(0.5), swipe("Lever", 220), wait(3.0), walk(1, 0.8), wait(0.5), SPRING, wait(3.0), walk(1, 2.5),
              wait(2.0)])


@level(120)
def cool_then_drop():
    lv = Level("cool, then drop", "A breather: the hero waits on a pin high over the chest's room, whose floor is "
               "lava. Pull the tank's pin first: the water turns the lava to stone; then pull the hero's pin and "
               "walk to the chest. Dropped first, he falls into the lava.")
    lv.frame(top=TOP)
    floor = -2.6
    lv.rock("FloorLeft", -2.5, -3.6, -1.9, floor)
    lava_dip(lv, "Dip", -1.9, -0.3, floor)
    lv.rock("Floor", 0.15, -3.6, 2.5, floor)
    lv.rock("Ledge", -2.5, -0.6, -2.3, -0.1)
    hpin(lv, "PinHero", -2.4, -1.3, -0.27)
    lv.rock("TankLeft", -1.3, 0.5, -1.1, 1.3)
    lv.rock("TankRight", -0.3, 0.5, -0.1, 1.3)
    hpin(lv, "PinWater", -1.2, -0.2, 0.6)
    lv.water(-1.1, -0.3, on_pin(0.6), 3, deep=False)
    lv.hero(-1.8, -0.1)
    lv.star(-1.8, -1.3)
    lv.star(1.0, floor + 0.4)
    lv.star(1.6, 1.2, hidden=True)
    lv.treasure(2.1, floor)
    lv.write(120, [wait(0.5), tap("PinWater"), wait(4.0), tap("Star2"), wait(1.5), tap("PinHero"), wait(2.0),
                   walk(1, 4.0)],
             [wait(0.5), tap("PinHero"), wait(3.0)])


def hidden_platform(lv, name, x, y):
    """A plank drawn behind the rock, so it slides out of a ledge rather than through the air."""
    return lv.prefab("Platform", name, x, y, overrides={"Art:SpriteRenderer": {"orderInLayer": 0}})


@level(121)
def bridge_then_portal():
    lv = Level("bridge, then portal", "The blue portal sets the hero on a ledge over the deep water, the chest across "
               "it. Pull the pin over the pressure plate first: the big stone drops on it and the bridge slides out of "
               "the far ledge over the water. Then walk through the portal and across. Through first, he walks into "
               "the water.")
    lv.frame(top=TOP)
    low, high = -2.2, -0.6
    lv.rock("Room", -2.5, -3.6, -0.6, low)
    lv.rock("Wall", -0.8, low, -0.6, TOP)
    lv.rock("Landing", -0.6, -3.6, 0.2, high)
    lv.rock("PitFloor", 0.2, -3.6, 1.4, -3.2)
    lv.water(0.2, 1.4, -3.2, 4)
    lv.rock("LedgeRight", 1.4, -3.6, 2.5, high)
    portal_pair(lv, "Portal", (-1.1, low + 0.55), (-0.35, high + 0.55))
    lv.rock("PlateShelf", -2.5, 0.0, -1.3, 0.2)
    bridge = hidden_platform(lv, "PlateBridge", 2.2, high - 0.15)
    held = lv.marker("BridgeHeld", 0.8, high - 0.15)
    home = lv.marker("BridgeHome", 2.2, high - 0.15)
    lv.prefab("PressurePlate", "PressurePlate", -1.9, 0.2,
              overrides={"StockBtn": {"door": bridge, "posOff": held, "posOpen": home}})
    hpin(lv, "PinStone", -2.6, -1.3, 0.85)
    lv.prefab("StoneBig", "Stone", -1.9, 1.57, overrides={"StoneBig": {"type": "None"},
                                                          "Rigidbody2D": {"freezeRotation": True}})
    lv.hero(-2.1, low)
    lv.star(-1.6, low + 0.4)
    lv.star(0.8, 0.2)
    lv.star(1.9, 1.0, hidden=True)
    lv.treasure(2.15, high)
    lv.write(121, [wait(0.5), tap("PinStone"), wait(3.0), walk(1, 1.5), wait(1.5), walk(1, 1.0), tap("Star2"),
                   walk(1, 3.0)],
             [wait(0.5), walk(1, 1.5), wait(1.5), walk(1, 3.0), wait(2.0)])


@level(122)
def over_the_wall():
    lv = Level("over the wall", "A breather: a high wall stands between the hero and the chest down in the far pit, "
               "lava at its foot. Step onto the lotus and tap it: it lifts him over the wall and sets him down by the "
               "chest. Tapped before he steps on, it flies off alone and the lava waits. A star waits behind him, one over "
               "the wall.")
    lv.frame(top=TOP)
    floor, pit = -1.4, -2.4
    lv.rock("LedgeLeft", -2.5, -3.6, -1.0, floor)
    lv.rock("LavaFloor", -1.0, -3.6, 0.2, -2.7)
    lv.lava(-1.0, 0.2, -2.7, 3)
    lv.rock("Wall", 0.2, -3.6, 0.7, 0.5)
    lv.rock("PitFloor", 0.7, -3.6, 2.5, pit)
    carrier(lv, "Lotus", -0.4, floor, [[(-0.4, floor), (-0.4, 0.8), (1.35, 0.8), (1.35, pit)]])
    lv.hero(-1.7, floor)
    lv.star(-2.2, floor + 0.4)
    lv.star(0.45, 1.3)
    lv.star(1.0, -1.0, hidden=True)
    lv.treasure(2.2, pit)
    lv.write(122, [wait(0.5), walk(-1, 0.5), wait(0.3), tap("Star2"), wait(1.0), walk(1, 1.1), wait(0.5),
                   pad(-0.4, floor), wait(5.0), walk(1, 1.5)],
             [wait(0.5), pad(-0.4, floor), wait(2.0), walk(1, 3.0), wait(2.0)])


def spider_tap(x, floor_y):
    """A tap on a spider's body: its origin sits on the floor's edge, where the rock would take the press."""
    return tap(ref(x, floor_y + 0.3))


@level(123)
def the_spider_below():
    lv = Level("the spider below", "Two floors: lava fills the dip before the blue portal upstairs; the orange portal "
               "lets the hero out downstairs, where a lone spider guards the way to the chest. Pull the tank's pin so "
               "the water sets the lava, walk over and through; out below, tap the spider and walk past its hole "
               "while it hides. Walking first, he falls into the lava.")
    lv.frame(top=TOP)
    up, low = 0.0, -2.4
    lv.rock("FloorLow", -2.5, -3.6, 2.5, low)
    lv.rock("FloorUpLeft", -2.5, up - 1.0, -1.5, up)
    lava_dip(lv, "Dip", -1.5, -0.5, up, bottom=up - 1.0)
    lv.rock("FloorUpRight", -0.05, up - 1.0, 2.5, up)
    lv.rock("TankLeft", -1.7, 1.1, -1.5, 1.85)
    lv.rock("TankRight", -0.5, 1.1, -0.3, 1.85)
    hpin(lv, "PinWater", -1.6, -0.4, 1.2)
    lv.water(-1.5, -0.5, on_pin(1.2), 3, deep=False)
    portal_pair(lv, "Portal", (1.2, up + 0.55), (-1.9, low + 0.55))
    lv.prefab("SpiderOne", "Spider", -0.5, low)
    lv.hero(-2.0, up)
    lv.star(-1.0, up + 0.55)
    lv.star(0.8, low + 0.45)
    lv.star(0.4, 1.2, hidden=True)
    lv.treasure(2.1, low)
    lv.write(123, [wait(0.5), tap("PinWater"), wait(4.0), tap("Star2"), wait(1.0), walk(1, 3.0), wait(3.0),
                   spider_tap(-0.5, low), walk(1, 3.5)],
             [wait(0.5), walk(1, 3.0), wait(2.0)])


@level(124)
def the_snail_and_the_spider():
    lv = Level("the snail and the spider", "The snail carries the hero through the deep water to the far shore, where "
               "a lone spider guards the chest. Walk onto the shell and tap the snail; as it lands, tap the spider and "
               "walk past its hole while it hides. Walking on without the tap, the spider takes him. A star waits "
               "behind the hero.")
    lv.frame(top=TOP)
    top, pit = -0.6, -1.6
    lv.rock("ShoreLeft", -2.5, -3.6, -0.6, top)
    lv.rock("PitFloor", -0.6, -3.6, 1.4, pit)
    lv.rock("LedgeRight", 1.4, -3.6, 2.5, top)
    lv.water(-0.6, 1.4, pit, 3)
    a = lv.marker("SnailStart", 0.9, pit)
    b = lv.marker("SnailEnd", -0.35, pit)
    lv.prefab("Snail", "Snail", 0.9, pit, overrides={"Snail": {"pathPoints": [a, b], "duration": 3.0}})
    lv.prefab("SpiderOne", "Spider", -1.35, top)
    lv.hero(1.6, top)
    lv.star(0.3, top + 0.55)
    lv.star(2.2, top + 0.4)
    lv.star(-1.9, 0.6, hidden=True)
    lv.treasure(-2.15, top)
    lv.write(124, [wait(0.5), tap("Star2"), wait(1.0), walk(1, 0.3), wait(0.3), walk(-1, 0.85), wait(0.3),
                   tap(ref(0.45, pit + 0.3)),
                   wait(3.5), spider_tap(-1.35, top), walk(-1, 2.5)],
             [wait(0.5), walk(-1, 0.5), wait(0.3), tap(ref(0.45, pit + 0.3)), wait(3.5), walk(-1, 2.5), wait(2.0)])


@level(125)
def cool_the_far_room():
    lv = Level("cool the far room", "A breather: the pipe leads through the wall into a room with a lava dip before "
               "the chest. Pull the tank's pin first: the water sets the lava to stone; then walk through the pipe and "
               "over. Through first, the hero walks into the lava. A star waits behind him.")
    lv.frame(top=TOP)
    floor = -1.4
    lv.rock("FloorLeft", -2.5, -3.6, 0.3, floor)
    lv.rock("Wall", -0.5, floor, -0.3, TOP)
    pipe(lv, "Pipe", -0.75, floor)
    lava_dip(lv, "Dip", 0.3, 1.2, floor)
    lv.rock("FloorRight", 1.65, -3.6, 2.5, floor)
    lv.rock("TankLeft", 0.1, 0.5, 0.3, 1.3)
    lv.rock("TankRight", 1.2, 0.5, 1.4, 1.3)
    hpin(lv, "PinWater", 0.2, 1.3, 0.6)
    lv.water(0.3, 1.2, on_pin(0.6), 3, deep=False)
    lv.hero(-1.5, floor)
    lv.star(-2.2, floor + 0.4)
    lv.star(0.75, floor + 0.55)
    lv.star(-1.2, 0.9, hidden=True)
    lv.treasure(2.15, floor)
    lv.write(125, [wait(0.5), tap("PinWater"), wait(4.0), tap("Star2"), wait(1.0), walk(1, 1.5), wait(2.5),
                   walk(1, 3.0)],
             [wait(0.5), walk(1, 1.5), wait(2.5), walk(1, 3.0), wait(2.0)])


if __name__ == "__main__":
    for i in ([int(a) for a in sys.argv[1:]] or sorted(LEVELS)):
        LEVELS[i]()
