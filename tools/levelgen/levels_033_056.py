#!/usr/bin/env python3
"""Levels 34-57 (indexes 33-56): the enemies, each alone first, then with pins, liquids and the lever room.

Run from the repository root: python3 tools/levelgen/levels_033_056.py [index...]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import qlevel  # noqa: E402
from qlevel import Level, ref, tap, wait, walk  # noqa: E402

PIN_LEFT, PIN_RIGHT = 1.27, 1.43   # a pull pin reaches this far either side of its origin (ring on the right)


def tank(lv, name, x0, x1, floor_y, height, liquid=None, rows=2, pin=True, wall=0.18, left=False):
    """A cup of rock walls x0..x1 standing on a pull pin at floor_y; returns the pin's name.
    left: the pin slides out to the left, its ring on the left wall's side."""
    lv.rock(name + "WallL", x0 - wall, floor_y + 0.08, x0, floor_y + height)
    lv.rock(name + "WallR", x1, floor_y + 0.08, x1 + wall, floor_y + height)
    pin_name = "Pin" + name
    if pin and left:
        c = min(max((x0 + x1) / 2 + 0.08, qlevel.PLAY_X[0] + PIN_RIGHT), qlevel.PLAY_X[1] - PIN_LEFT)
        lv.pin(pin_name, round(c, 3), floor_y, rotation=180)
    elif pin:
        lv.pin(pin_name, round(min((x0 + x1) / 2 - 0.08, qlevel.PLAY_X[1] - PIN_RIGHT), 3), floor_y)
    if liquid == "lava":
        lv.lava(x0, x1, floor_y + 0.1, rows)
    elif liquid == "water":
        lv.water(x0, x1, floor_y + 0.1, rows, deep=False)
    return pin_name


INTERACTIVE = ("Pin", "PinPush", "Star", "StarHidden", "Hero", "Treasure", "PlantSnap", "PlantLurk", "SpiderOne",
               "SpiderTwo", "SpiderGroup", "Worm", "StoneMonster", "StoneBridge", "ButtonLever", "DoorButton",
               "PressurePlate", "Lever", "WheelLever", "WheelBridge")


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
            rot = o.get("rotation", 0)
            d = {0: (1, 0), 180: (-1, 0), 90: (0, 1), 270: (0, -1)}[rot]
            pts = [(x - d[0] * PIN_LEFT, y - d[1] * PIN_LEFT), (x + d[0] * PIN_RIGHT, y + d[1] * PIN_RIGHT)]
        bad += ["%s at (%.2f, %.2f)" % (o["name"], px, py) for px, py in pts if not on_screen(px, py)]
    if bad:
        raise SystemExit("level %d: off the play area: %s" % (index, ", ".join(bad)))
    # A star over a pin takes the pin's taps; a visible star in rock cannot be reached.
    for star in (o for o in lv.children if o.get("prefab") in ("Star", "StarHidden")):
        sx, sy = star["position"]
        for x0, y0, x1, y1, what in blockers(lv, rock=star["prefab"] == "Star"):
            if (min(max(sx, x0), x1) - sx) ** 2 + (min(max(sy, y0), y1) - sy) ** 2 < 0.25 ** 2:
                raise SystemExit("level %d: %s overlaps %s" % (index, star["name"], what))


def blockers(lv, rock):
    """Pins (with their rings) and, if asked, rock boxes, as (x0, y0, x1, y1, name)."""
    for o in lv.children:
        if o.get("prefab") in ("Pin", "PinPush"):
            x, y = o["position"]
            rot = o.get("rotation", 0)
            if rot in (0, 180):
                d = 1 if rot == 0 else -1
                a, b = x - d * PIN_LEFT, x + d * (PIN_RIGHT + 0.25)
                yield min(a, b), y - 0.17, max(a, b), y + 0.17, o["name"]
            else:
                d = 1 if rot == 90 else -1
                a, b = y - d * PIN_LEFT, y + d * (PIN_RIGHT + 0.25)
                yield x - 0.17, min(a, b), x + 0.17, max(a, b), o["name"]
        elif rock and o.get("tag") == "Ground" and "position" in o:
            for c in o["components"]:
                if c["type"] == "BoxCollider2D":
                    (w, h), (x, y) = c["fields"]["size"], o["position"]
                    yield x - w / 2, y - h / 2, x + w / 2, y + h / 2, o["name"]


def write(lv, index, solution, wrong):
    check_screen(lv, index)
    lv.write(index, solution, wrong)


def floor(lv, top, x0=-2.8, x1=2.8, name="Floor", bottom=-3.7):
    lv.rock(name, x0, bottom, x1, top)


def spider_tap(x, floor_y):
    """A tap on a spider's body: its origin sits on the floor's edge, where the rock would take the press."""
    return {"tap": ref(x, floor_y + 0.3)}


def stone_monster(lv, name, x, floor_y, width, sight=None):
    """A stone monster patrolling width around x; its sight as wide as the patrol unless told."""
    return lv.prefab("StoneMonster", name, x, floor_y,
                     overrides={"Zone:BoxCollider2D": {"size": [width, 1.4]},
                                "Sight:BoxCollider2D": {"size": [sight or width, 1.4]}})


def wheel_turns(x, y, pairs):
    """Chords across a wheel at (x, y), over the top left to right and under it right to left: clockwise."""
    c = ref(x, y)
    top = {"drag": {"from": [c[0] - 125, c[1] - 40], "by": [250, 0], "seconds": 0.25}}
    bottom = {"drag": {"from": [c[0] + 125, c[1] + 40], "by": [-250, 0], "seconds": 0.25}}
    return [top, bottom] * pairs


# ---------------------------------------------------------------------------------------------------------


def level_33():
    lv = Level("The snapping plant",
               "A snapping plant guards the chest. Pull the lava pin so the lava falls on the plant, then pull the "
               "water pin to cool the lava to stone and walk over it. Walking in first feeds the hero to the plant; "
               "the water first cools the lava to stone in its cup, and falling stone does not hurt a plant. The "
               "hidden star drops beside the hero.")
    F = -2.2
    B = F - 0.4        # the plant's hollow holds the lava off the hero and the chest
    floor(lv, F, -2.8, -0.25, "FloorLeft")
    floor(lv, B, -0.25, 1.15, "Hollow")
    floor(lv, F, 1.15, 2.8, "FloorRight")
    lv.frame(top=1.5, bottom=F - 0.2)
    # One shaft from the ceiling: water over lava, both over the plant.
    lava_pin = tank(lv, "Lava", -0.15, 1.05, -0.6, 0.75, "lava", rows=3)
    water_pin = tank(lv, "Water", -0.15, 1.05, 0.55, 0.95, "water", rows=3)
    lv.prefab("PlantSnap", "Plant", 0.45, B)
    lv.hero(-1.9, F)
    lv.treasure(2.0, F)
    lv.star(-1.0, F + 0.45)
    lv.star(1.45, F + 0.5)
    lv.star(-2.2, 0.9, hidden=True)
    write(lv, 33,
             [wait(0.3), tap(lava_pin), wait(2.5), tap(water_pin), wait(3.5), tap("Star2"), wait(1.5),
              walk(-1, 0.8), walk(1, 6.5)],
             [wait(0.3), tap(water_pin), wait(2.5), tap(lava_pin), wait(3.5), walk(1, 5.0)])


def level_34():
    lv = Level("Don't drop in yet",
               "The hero stands on a pin right over the snapping plant. Send the lava down the chute onto the plant, "
               "the water after it to cool the lava, and only then pull the hero's pin; dropped first, he lands in "
               "the plant's jaws. A star waits in the shaft he falls through, the hidden one over his head.")
    F = -2.4
    B = F - 0.3
    floor(lv, F, -2.8, -1.85, "FloorLeft")
    floor(lv, B, -1.85, -0.65, "Hollow")
    floor(lv, F, -0.65, 2.8, "FloorRight")
    lv.frame(top=1.5, bottom=F - 0.2)
    # The hero's pocket: a pin floor between the left wall and a pillar.
    lv.rock("Pillar", -0.05, -0.45, 0.25, 1.5)
    hero_pin = "PinHero"
    lv.pin(hero_pin, -1.05, -0.3, rotation=180)
    lv.hero(-1.25, -0.3)
    # Water over lava in one shaft at the top right, emptying onto a chute that runs down to the hollow.
    lava_pin = tank(lv, "Lava", 0.75, 1.75, -0.05, 0.7, "lava", rows=3)
    water_pin = tank(lv, "Water", 0.75, 1.75, 0.95, 0.8, "water", rows=3)
    lv.rock_poly("Chute", [(-0.75, -1.45), (2.5, -0.55), (2.5, -0.25), (-0.75, -1.25)])
    lv.prefab("PlantSnap", "Plant", -1.25, B)
    lv.treasure(1.9, F)
    lv.star(-1.25, -1.5)
    lv.star(0.6, F + 0.5)
    lv.star(-1.25, 1.2, hidden=True)
    write(lv, 34,
             [wait(0.3), tap(lava_pin), wait(3.0), tap(water_pin), wait(3.5), tap("Star2"), wait(1.5),
              tap(hero_pin), wait(2.0), walk(1, 5.0)],
             [wait(0.3), tap(hero_pin), wait(3.0)])


def level_35():
    lv = Level("The lurking plant",
               "A lurking plant turns to watch the hero from its hollow. The lava over the hero's head runs down the "
               "slope onto it; the water over the hollow then cools the lava. Walking in first, the plant drags the "
               "hero under. The hidden star under the slope drops onto the way.")
    F = -2.3
    B = F - 0.3
    floor(lv, F, -2.8, 0.3, "FloorLeft")
    floor(lv, B, 0.3, 1.75, "Hollow")
    floor(lv, F, 1.75, 2.8, "FloorRight")
    lv.frame(top=1.5, bottom=F - 0.2)
    lava_pin = tank(lv, "Lava", -2.3, -1.3, 0.2, 0.8, "lava", rows=3, left=True)
    lv.rock_poly("Slope", [(-2.5, -0.35), (0.25, -1.2), (0.25, -0.98), (-2.5, -0.1)])
    water_pin = tank(lv, "Water", 0.5, 1.5, 0.5, 0.9, "water", rows=3)
    lv.prefab("PlantLurk", "Plant", 0.9, B)
    lv.hero(-2.0, F)
    lv.treasure(2.2, F)
    lv.star(-0.6, F + 0.45)
    lv.star(0.9, F + 0.7)
    lv.star(-1.2, -1.3, hidden=True)
    write(lv, 35,
             [wait(0.3), tap(lava_pin), wait(3.5), tap(water_pin), wait(3.5), tap("Star2"), wait(1.0),
              walk(1, 5.5)],
             [wait(0.3), walk(1, 4.0), wait(1.0)])


def level_36():
    lv = Level("Two mouths",
               "A snapping plant and a lurking plant share one trench. Each has its own lava pin; burn both, then "
               "pull the wide water pin to cool the whole trench and walk over it. Water after one lava leaves the "
               "other plant waiting with its mouth open.")
    F = -2.2
    B = F - 0.3
    floor(lv, F, -2.8, -1.3, "FloorLeft")
    floor(lv, B, -1.3, 1.5, "Trench")
    floor(lv, F, 1.5, 2.8, "FloorRight")
    lv.frame(top=1.5, bottom=F - 0.2)
    near = tank(lv, "LavaNear", -1.05, -0.25, -0.45, 0.7, "lava", rows=3, left=True)
    far = tank(lv, "LavaFar", 0.45, 1.25, -0.85, 0.7, "lava", rows=3)
    water = tank(lv, "Water", -1.15, 1.35, 0.6, 0.8, "water", rows=3)
    lv.prefab("PlantSnap", "PlantNear", -0.65, B)
    lv.prefab("PlantLurk", "PlantFar", 0.85, B)
    lv.hero(-2.0, F)
    lv.treasure(2.2, F)
    lv.star(-0.65, F + 0.6)
    lv.star(0.85, F + 0.6)
    lv.star(-2.2, 0.9, hidden=True)
    write(lv, 36,
             [wait(0.3), tap(near), wait(2.0), tap(far), wait(2.5), tap(water), wait(4.0), tap("Star2"),
              wait(1.5), walk(1, 6.0)],
             [wait(0.3), tap(near), wait(2.5), tap(water), wait(4.0), walk(1, 5.0)])


def level_37():
    lv = Level("The lone spider",
               "A spider comes up out of its hole in the middle of the way. Walk up to it, tap it, and it hides for "
               "four seconds: walk on past its hole. Walking on without a tap, it strikes. The hidden star drops "
               "behind the hero.")
    F = -2.1
    floor(lv, F)
    lv.frame(top=1.5, bottom=F - 0.2)
    lv.rock("Roof", -2.5, -0.55, 2.5, 1.5)
    lv.prefab("SpiderOne", "Spider", 0.2, F)
    lv.hero(-1.6, F)
    lv.treasure(2.0, F)
    lv.star(-0.8, F + 0.45)
    lv.star(1.1, F + 0.45)
    lv.star(-2.25, -1.1, hidden=True)
    write(lv, 37,
             [wait(0.5), tap("Star2"), wait(1.2), walk(-1, 0.5), walk(1, 0.9), wait(0.5), spider_tap(0.2, F),
              walk(1, 3.5)],
             [wait(0.5), walk(1, 3.0), wait(1.0)])


def level_38():
    lv = Level("The busy spider",
               "The hero waits on a pin right over a spider that keeps coming back. Tap it down, then pull the pin: "
               "he lands on its hole and has four seconds to walk clear. The pin first drops him into its legs. "
               "The hidden star lies in the bay behind the hole: fetch it and the spider is back, tap it again.")
    F = -2.2
    floor(lv, F)
    lv.frame(top=1.5, bottom=F - 0.2)
    lv.rock("Shelf", -2.5, -0.25, -1.75, 1.5)
    lv.rock("Pillar", -0.3, -0.25, 0.0, 1.5)
    hero_pin = "PinHero"
    lv.pin(hero_pin, -0.85, -0.4, rotation=180)
    lv.hero(-1.0, -0.4)
    lv.prefab("SpiderTwo", "Spider", -1.0, F)
    lv.treasure(2.0, F)
    lv.star(-1.0, -1.3)
    lv.star(0.9, F + 0.45)
    lv.star(-2.2, -1.0, hidden=True)
    write(lv, 38,
             [wait(0.5), spider_tap(-1.0, F), wait(0.3), tap(hero_pin), wait(0.8), tap("Star2"), walk(-1, 0.8),
              wait(3.0), spider_tap(-1.0, F), wait(0.3), walk(1, 4.0)],
             [wait(0.5), tap(hero_pin), wait(3.0)])


def level_39():
    lv = Level("The cave below",
               "A showpiece of everything so far. The lava pit in the hero's ledge has a pin for a floor: pull it and "
               "the lava falls through onto the snapping plant below. Pour the water down the same hole to cool it, "
               "then walk into the hole and land on the stone. Below, a spider guards the way to the chest: tap it "
               "and walk on. The star on the right below is a detour; the water first leaves the plant alive under "
               "stone.")
    F, U = -2.4, -0.5
    B = F - 0.3
    floor(lv, F, -2.8, -0.55, "FloorLeft")
    floor(lv, B, -0.55, 0.55, "Hollow")
    floor(lv, F, 0.55, 2.8, "FloorRight")
    lv.frame(top=1.5, bottom=F - 0.2)
    lv.rock("LedgeLeft", -2.5, U - 0.55, -0.5, U)
    lv.rock("LedgeRight", 0.5, U - 0.55, 0.9, U)
    pit = "PinPit"
    lv.pin(pit, -0.08, U - 0.45)
    lv.lava(-0.5, 0.5, U - 0.36, 2)
    water = tank(lv, "Water", -0.5, 0.5, 0.6, 0.8, "water", rows=3)
    lv.prefab("PlantSnap", "Plant", 0.0, B)
    lv.prefab("SpiderOne", "Spider", -1.2, F)
    lv.hero(-2.1, U)
    lv.treasure(-2.15, F)
    lv.star(-1.2, U + 0.45)
    lv.star(0.0, -1.4)
    lv.star(1.7, F + 0.45)
    write(lv, 39,
             [wait(0.3), tap(pit), wait(2.5), tap(water), wait(4.0), walk(1, 2.2), wait(1.0), walk(1, 1.0),
              walk(-1, 1.2), wait(0.3), spider_tap(-1.2, F), walk(-1, 3.0)],
             [wait(0.3), tap(water), wait(3.0), tap(pit), wait(3.0), walk(1, 2.2), wait(3.0)])


def level_40():
    lv = Level("Two spiders, one turn",
               "Two spiders share one turn: when one goes down, the other comes up. Tap the one on the ledge and walk "
               "past its hole to the trapdoor pin; the one below is up by then. Drop the hero, tap the lower spider "
               "and walk to the chest. The star under the ledge is a short way back while the lower one stays down.")
    F, U = -2.3, -0.3
    floor(lv, F)
    lv.frame(top=1.5, bottom=F - 0.2)
    lv.rock("Ledge", -2.5, U - 0.35, -0.3, U)
    lv.rock("LedgeEnd", 0.6, U - 0.1, 0.9, 1.5)
    trap = "PinTrapdoor"
    lv.pin(trap, 0.97, U - 0.17)
    lower = lv.prefab("SpiderGroup", "SpiderLow", 1.45, F)
    lv.prefab("SpiderGroup", "SpiderHigh", -1.0, U,
              overrides={"EnemyGroupSpider": {"typeSpider": "Frist", "Spider": lower}})
    lv.children[-2]["overrides"] = {"EnemyGroupSpider": {"Spider": lv.children[-1]["id"]}}
    lv.hero(-2.0, U)
    lv.treasure(2.25, F)
    lv.star(-1.0, U + 0.75)
    lv.star(0.15, -1.5)
    lv.star(-1.1, F + 0.45)
    write(lv, 40,
             [wait(1.0), spider_tap(-1.0, U), walk(1, 2.8), tap(trap), wait(1.0), spider_tap(1.45, F),
              walk(-1, 0.6), walk(1, 2.5)],
             [wait(1.0), spider_tap(-1.0, U), walk(1, 2.8), tap(trap), wait(1.0), walk(1, 2.0), wait(1.0)])


def level_41():
    lv = Level("Spider at the bridge's end",
               "A crumbling stone bridge crosses the water, and a busy spider waits where it lands. Tap the spider "
               "before stepping on: the bridge holds two seconds, and the hero must not wait on it for the spider.")
    F = -1.4
    lv.frame(top=1.5, bottom=-3.6)
    lv.rock("Roof", -2.5, 0.6, 2.5, 1.5)
    lv.rock_poly("Stalactite", [(-0.6, 0.6), (0.1, 0.6), (-0.3, 0.05)], shaded=True)
    floor(lv, F, -2.5, -0.8, "LedgeLeft")
    floor(lv, F, 0.8, 2.5, "LedgeRight")
    floor(lv, -2.9, -0.8, 0.8, "PitFloor")
    lv.water(-0.8, 0.8, -2.9, 4)
    lv.prefab("StoneBridge", "StoneBridge", 0.0, F - 0.16)
    lv.prefab("SpiderTwo", "Spider", 1.3, F)
    lv.hero(-1.55, F)
    lv.treasure(2.15, F)
    lv.star(-2.2, F + 0.45)
    lv.star(0.0, F + 0.55)
    lv.star(1.3, F + 0.75)
    write(lv, 41,
             [wait(0.5), walk(-1, 0.5), walk(1, 0.9), spider_tap(1.3, F), walk(1, 3.2)],
             [wait(0.5), walk(-1, 0.5), walk(1, 1.8), wait(1.0), spider_tap(1.3, F), walk(1, 3.2)])


def level_42():
    lv = Level("The worm",
               "A worm lies in its burrow between the hero and the chest and drags down whoever walks over it. Tip "
               "the lava down the ramp into the burrow, cool it with the water above, then walk left over the stone. "
               "The hidden star waits behind the hero.")
    F = -2.2
    B = F - 0.3
    floor(lv, F, -2.8, -0.9, "FloorLeft")
    floor(lv, B, -0.9, 0.3, "Burrow")
    floor(lv, F, 0.3, 2.8, "FloorRight")
    lv.frame(top=1.5, bottom=F - 0.2)
    lv.rock_poly("Ramp", [(0.25, -0.95), (2.5, -0.3), (2.5, -0.05), (0.25, -0.7)])
    lava_pin = tank(lv, "Lava", 0.9, 1.9, 0.45, 0.8, "lava", rows=3, left=True)
    water_pin = tank(lv, "Water", -1.3, -0.1, 0.9, 0.6, "water", rows=3, left=True)
    lv.prefab("Worm", "Worm", -0.3, B)
    lv.hero(1.7, F)
    lv.treasure(-2.0, F)
    lv.star(-0.3, F + 0.6)
    lv.star(-1.2, F + 0.45)
    lv.star(2.3, -1.2, hidden=True)
    write(lv, 42,
             [wait(0.3), tap(lava_pin), wait(3.0), tap(water_pin), wait(3.5), tap("Star2"), wait(1.0),
              walk(1, 0.6), walk(-1, 5.0)],
             [wait(0.3), walk(-1, 3.5), wait(1.0)])


def level_43():
    lv = Level("The stone monster",
               "A stone monster paces the cave floor and strikes whoever it sees. Pour the lava into the dip at the "
               "end of its walk: it walks into it and burns. Cool the lava with the water, then drop the hero "
               "and walk over the stone. Dropped first, the hero is seen and struck.")
    F = -2.3
    B = F - 0.3
    floor(lv, F, -2.8, 0.7, "FloorLeft")
    floor(lv, B, 0.7, 1.6, "Dip")
    floor(lv, F, 1.6, 2.8, "FloorRight")
    lv.frame(top=1.5, bottom=F - 0.2)
    lv.rock("Stopper", -1.35, -0.55, -1.05, 0.5)
    hero_pin = "PinHero"
    lv.pin(hero_pin, -1.27, -0.7, rotation=180)
    lv.hero(-1.95, -0.7)
    lava_pin = tank(lv, "Lava", 0.8, 1.5, -1.0, 0.75, "lava", rows=3)
    water_pin = tank(lv, "Water", 0.7, 1.6, 0.05, 0.9, "water", rows=3)
    stone_monster(lv, "StoneMonster", 0.15, F, 2.9)
    lv.treasure(2.35, F)
    lv.star(-1.95, -1.5)
    lv.star(1.15, F + 0.55)
    lv.star(-2.2, 0.9, hidden=True)
    write(lv, 43,
             [wait(0.3), tap(lava_pin), wait(3.5), tap(water_pin), wait(3.5), tap("Star2"), wait(1.0),
              tap(hero_pin), wait(1.5), walk(1, 4.0)],
             [wait(0.3), tap(hero_pin), wait(1.5), walk(1, 2.0), wait(3.0)])


def level_44():
    lv = Level("Drop the monster",
               "A stone monster paces a trapdoor pin over the lava pit. Pull the pin: it falls in and burns. Pour the "
               "water down the hole to cool the pit, then walk the hero off the ledge onto the stone and on to the "
               "chest. The water first gives the monster a floor to land on.")
    F, U = -2.4, -0.6
    B = F - 0.45
    floor(lv, F, -2.8, -0.7, "FloorLeft")
    floor(lv, B, -0.7, 0.9, "Pit")
    floor(lv, F, 0.9, 2.8, "FloorRight")
    lv.lava(-0.7, 0.9, B, 3)
    lv.frame(top=1.5, bottom=F - 0.2)
    lv.rock("LedgeLeft", -2.5, U - 0.5, -0.7, U)
    lv.rock("LedgeLip", 0.9, U - 0.5, 1.25, U)
    trap = "PinTrapdoor"
    lv.pin(trap, 0.57, U - 0.17)
    stone_monster(lv, "StoneMonster", 0.3, U, 0.4)
    water = tank(lv, "Water", -0.6, 0.8, 0.7, 0.75, "water", rows=3, left=True)
    lv.hero(-2.0, U)
    lv.treasure(2.1, F)
    lv.star(0.1, -1.5)
    lv.star(1.45, F + 0.45)
    lv.star(-2.25, 0.9, hidden=True)
    write(lv, 44,
             [wait(0.5), tap(trap), wait(4.0), tap(water), wait(4.0), tap("Star2"), wait(1.5), walk(1, 5.5)],
             [wait(0.5), tap(water), wait(4.0), tap(trap), wait(4.0), walk(1, 5.5), wait(2.0)])


def level_45():
    lv = Level("Two spiders in a row",
               "The gate pin lets the hero out of his nook into a corridor with two spiders, each on its own. Pull "
               "the gate, tap both spiders and walk past their holes to the chest while they keep down their four "
               "seconds. The hidden star in the roof drops between the two holes.")
    F = -2.2
    floor(lv, F)
    lv.frame(top=1.5, bottom=F - 0.2)
    lv.rock("Roof", -2.5, -0.5, 2.5, 1.5)
    gate = "PinGate"
    lv.pin(gate, -1.45, F + 1.3, rotation=90)
    a = lv.prefab("SpiderOne", "SpiderNear", -0.55, F)
    b = lv.prefab("SpiderOne", "SpiderFar", 1.05, F)
    lv.hero(-2.05, F)
    lv.treasure(2.1, F)
    lv.star(0.25, -0.2, hidden=True)   # in the roof between the two holes
    lv.star(-1.0, F + 0.45)
    lv.star(1.6, F + 0.45)
    write(lv, 45,
          [wait(1.0), tap("Star0"), tap(gate), wait(0.8), spider_tap(-0.55, F), spider_tap(1.05, F), walk(1, 4.5)],
          [wait(1.0), tap(gate), wait(0.8), walk(1, 0.6), spider_tap(-0.55, F), walk(1, 3.0), wait(1.0)])


def level_46():
    lv = Level("The stone on the plate",
               "A worm waits in its burrow under a lava cup whose floor is a sliding slab. Drop the big stone onto the "
               "pressure plate: the slab slides into the rock and the lava falls on the worm. Then pour the water to "
               "cool it and walk. The water first turns the lava to stone in its cup, and stone does not hurt a worm. "
               "The hidden star waits under the shelf.")
    F = -2.3
    B = F - 0.3
    floor(lv, F, -2.8, 0.25, "FloorLeft")
    floor(lv, B, 0.25, 1.35, "Burrow")
    floor(lv, F, 1.35, 2.8, "FloorRight")
    lv.frame(top=1.5, bottom=F - 0.2)
    # The stone's shelf, with the plate on it, over the hero's way.
    lv.rock("Shelf", -2.5, -0.85, -0.75, -0.45)
    lv.prefab("StoneBig", "Stone", -1.6, 1.0, overrides={"StoneBig": {"type": "None"}})
    stone_pin = "PinStone"
    lv.pin(stone_pin, -1.3, 0.35)
    # The lava cup: two walls and a slab for a floor that hides in the rock on the right when the plate is down.
    SLAB_Y = -0.75
    lv.rock("CupWallL", 0.15, SLAB_Y + 0.1, 0.3, 0.0)
    lv.rock("CupWallR", 1.3, SLAB_Y + 0.1, 1.45, 0.0)
    lv.rock("SlabHome", 1.55, SLAB_Y - 0.3, 2.5, SLAB_Y + 0.3)
    slab = lv.prefab("Platform", "Slab", 0.8, SLAB_Y, overrides={"Art:SpriteRenderer": {"orderInLayer": 0}})
    away = lv.marker("SlabAway", 2.4, SLAB_Y)
    home = lv.marker("SlabHome", 0.8, SLAB_Y)
    lv.prefab("PressurePlate", "PressurePlate", -1.6, -0.45,
              overrides={"StockBtn": {"door": slab, "posOff": away, "posOpen": home}})
    lv.lava(0.3, 1.3, SLAB_Y + 0.15, 3)
    water = tank(lv, "Water", 0.3, 1.3, 0.9, 0.6, "water", rows=3)
    lv.prefab("Worm", "Worm", 0.8, B)
    lv.hero(-2.0, F)
    lv.treasure(2.2, F)
    lv.star(-1.1, -1.2, hidden=True)   # under the stone's shelf
    lv.star(0.8, F + 0.65)
    lv.star(1.55, F + 0.45)
    write(lv, 46,
          [wait(0.3), tap(stone_pin), wait(3.0), tap(water), wait(4.0), tap("Star0"), wait(1.0), walk(1, 5.0)],
          [wait(0.3), tap(water), wait(3.0), tap(stone_pin), wait(3.0), walk(1, 5.0)])


def level_47():
    lv = Level("The lever's slab",
               "A lurking plant watches from its dip under a lava cup. The cup's floor is a slab on a lever: swipe the "
               "lever and the slab slides into the rock, dropping the lava on the plant. Cool it with the water and "
               "walk left to the chest. Swiped the wrong way, the lever does nothing.")
    F = -2.3
    B = F - 0.3
    floor(lv, F, -2.8, -0.4, "FloorLeft")
    floor(lv, B, -0.4, 0.6, "Dip")
    floor(lv, F, 0.6, 2.8, "FloorRight")
    lv.frame(top=1.5, bottom=F - 0.2)
    SLAB_Y = -0.8
    lv.rock("SlabHome", -2.5, SLAB_Y - 0.3, -0.55, SLAB_Y + 0.3)
    lv.rock("CupWallL", -0.5, SLAB_Y + 0.1, -0.35, 0.0)
    lv.rock("CupWallR", 0.6, SLAB_Y + 0.1, 0.75, 0.0)
    slab = lv.prefab("Platform", "Slab", 0.1, SLAB_Y, overrides={"Art:SpriteRenderer": {"orderInLayer": 0}})
    home = lv.marker("SlabHome", 0.1, SLAB_Y)
    away = lv.marker("SlabAway", -1.6, SLAB_Y)
    lv.lava(-0.35, 0.6, SLAB_Y + 0.15, 3)
    lv.rock("LeverShelf", 1.2, -0.95, 2.5, -0.6)
    lv.prefab("Lever", "Lever", 1.85, -0.6, scale=[-1, 1],
              overrides={"lever": {"type": "X", "typebtn": "Down", "elevator": slab, "up": away, "down": home}})
    water = tank(lv, "Water", -0.35, 0.6, 0.6, 0.7, "water", rows=3)
    lv.prefab("PlantLurk", "Plant", 0.1, B)
    lv.hero(2.0, F)
    lv.treasure(-2.1, F)
    lv.star(0.1, F + 0.7)
    lv.star(-1.3, F + 0.45)
    lv.star(1.2, -1.5, hidden=True)
    swipe = {"drag": {"from": "Lever", "by": [220, 0], "seconds": 0.3}}
    wrong_swipe = {"drag": {"from": "Lever", "by": [-220, 0], "seconds": 0.3}}
    write(lv, 47,
          [wait(0.3), swipe, wait(3.5), tap(water), wait(4.0), tap("Star2"), wait(1.0), walk(-1, 5.0)],
          [wait(0.3), wrong_swipe, wait(3.5), tap(water), wait(4.0), walk(-1, 5.0)])


def level_48():
    lv = Level("The lava door",
               "Lava waits on a shelf over the chest, held by a door. Press the round button: the door slides up and "
               "the lava rolls off the shelf onto the snapping plant in its dip. Cool the lava with the water and "
               "walk to the chest. Walking in first feeds the hero to the plant. The hidden star hangs over the way.")
    F = -2.3
    B = F - 0.3
    floor(lv, F, -2.8, -0.15, "FloorLeft")
    floor(lv, B, -0.15, 0.95, "Dip")
    floor(lv, F, 0.95, 2.8, "FloorRight")
    lv.frame(top=1.5, bottom=F - 0.2)
    SHELF = -0.6
    lv.rock_poly("Shelf", [(1.05, SHELF - 0.4), (2.5, SHELF - 0.4), (2.5, SHELF + 0.4), (1.05, SHELF)])
    door = lv.prefab("Platform", "Door", 1.0, SHELF + 0.8, rotation=90)
    shut = lv.marker("DoorShut", 1.0, SHELF + 0.8)
    opened = lv.marker("DoorOpen", 1.0, SHELF + 1.7)
    lv.lava(1.2, 2.0, SHELF + 0.2, 3)
    lv.prefab("DoorButton", "DoorButton", -1.6, -0.4, overrides={"DoorBtn": {"door": door, "posOff": shut,
                                                                            "posOpen": opened}})
    water = tank(lv, "Water", -0.1, 0.9, 0.5, 0.8, "water", rows=3, left=True)
    lv.prefab("PlantSnap", "Plant", 0.4, B)
    lv.hero(-2.0, F)
    lv.treasure(2.0, F)
    lv.star(0.4, F + 0.7)
    lv.star(-0.9, -1.0, hidden=True)
    lv.star(1.45, F + 0.45)
    write(lv, 48,
          [wait(0.3), tap("DoorButton"), wait(4.0), tap(water), wait(4.0), tap("Star1"), wait(1.5), walk(1, 5.0)],
          [wait(0.3), walk(1, 4.0), wait(1.0)])


def level_49():
    lv = Level("One lava, two monsters",
               "A showpiece: one cup of lava serves a stone monster upstairs and a worm downstairs, in that order. "
               "Drop the lava into the dip in the upper floor and let the monster walk into it; pull the dip's pin so "
               "the lava falls on the worm below; pour the water after it; then walk the hero into the hole and on "
               "to the chest. The water before the dip's pin cools the lava upstairs and leaves the worm alive.")
    F, U = -2.5, -0.5
    B = F - 0.3
    floor(lv, F, -2.8, -0.5, "FloorLeft")
    floor(lv, B, -0.5, 0.5, "Burrow")
    floor(lv, F, 0.5, 2.8, "FloorRight")
    lv.frame(top=1.5, bottom=F - 0.2)
    lv.rock("UpperLeft", -2.5, U - 0.6, -0.5, U)
    lv.rock("UpperRight", 0.5, U - 0.6, 2.5, U)
    dip = "PinDip"
    lv.pin(dip, 0.77, U - 0.47)
    lava = tank(lv, "Lava", -0.5, 0.5, 0.45, 0.7, "lava", rows=3, left=True)
    water = tank(lv, "Water", -0.5, 0.5, 1.25, 0.6, "water", rows=3)
    stone_monster(lv, "StoneMonster", 0.45, U, 2.1)
    lv.prefab("Worm", "Worm", 0.0, B)
    lv.hero(-2.0, U)
    lv.treasure(2.1, F)
    lv.star(-1.2, U + 0.45)
    lv.star(0.0, -1.55)
    lv.star(1.3, F + 0.45)
    write(lv, 49,
          [wait(0.3), tap(lava), wait(9.0), tap(dip), wait(3.0), tap(water), wait(4.0), walk(1, 5.5)],
          [wait(0.3), tap(lava), wait(9.0), tap(water), wait(3.0), tap(dip), wait(3.0), walk(1, 5.5), wait(2.0)])


def level_50():
    lv = Level("Bridge over the worm",
               "A worm lives in the dry pit, tall enough to reach anyone on a bridge above it. Drop the lava on it "
               "first, then turn the wheel to lay the draw bridge over the pit and walk across. The bridge laid first "
               "catches the lava, or carries the hero over a live worm.")
    F = -1.8
    P = F - 0.8
    lv.frame(top=1.5, bottom=-3.6)
    floor(lv, F, -2.5, -0.8, "LedgeLeft")
    floor(lv, F, 0.8, 2.5, "LedgeRight")
    floor(lv, P, -0.8, 0.8, "PitFloor")
    bridge = lv.prefab("DrawBridge", "DrawBridge", 0.8, F - 0.15)
    WX, WY = -1.5, 0.7
    lv.prefab("WheelBridge", "WheelBridge", WX, WY, overrides={"Wheel": {"bridge_Main": bridge, "targetAngle": 90}})
    lava = tank(lv, "Lava", -0.6, 0.5, 0.0, 0.7, "lava", rows=2)
    lv.prefab("Worm", "Worm", 0.0, P)
    lv.hero(-2.0, F)
    lv.treasure(2.0, F)
    lv.star(0.0, F + 0.5)
    lv.star(1.35, F + 0.45)
    lv.star(-2.2, -0.4, hidden=True)
    write(lv, 50,
          [wait(0.3), tap(lava), wait(3.0)] + wheel_turns(WX, WY, 3) +
          [wait(0.8), tap("Star2"), wait(1.0), walk(-1, 0.5), walk(1, 4.5)],
          [wait(0.3)] + wheel_turns(WX, WY, 3) + [wait(0.8), walk(1, 4.5), wait(1.0)])


def level_51():
    lv = Level("Neighbours",
               "A lone spider and a lurking plant live side by side. Burn the plant with the lava and cool it with "
               "the water, then walk up to the spider, tap it and walk past both to the chest. The hidden star drops "
               "behind the hero.")
    F = -2.2
    B = F - 0.3
    floor(lv, F, -2.8, 0.45, "FloorLeft")
    floor(lv, B, 0.45, 1.45, "Dip")
    floor(lv, F, 1.45, 2.8, "FloorRight")
    lv.frame(top=1.5, bottom=F - 0.2)
    lava = tank(lv, "Lava", 0.45, 1.45, -0.7, 0.7, "lava", rows=3, left=True)
    water = tank(lv, "Water", 0.45, 1.45, 0.45, 0.8, "water", rows=3)
    lv.prefab("SpiderOne", "Spider", -0.6, F)
    lv.prefab("PlantLurk", "Plant", 0.95, B)
    lv.hero(-2.0, F)
    lv.treasure(2.15, F)
    lv.star(-2.25, -0.6, hidden=True)
    lv.star(0.15, F + 0.45)
    lv.star(0.95, F + 0.7)
    write(lv, 51,
          [wait(0.3), tap(lava), wait(3.0), tap(water), wait(4.0), tap("Star0"), wait(1.5), spider_tap(-0.6, F),
           walk(1, 4.5)],
          [wait(0.3), walk(1, 0.5), spider_tap(-0.6, F), walk(1, 4.0)])


def level_52():
    lv = Level("Press it twice",
               "A stone monster paces the bridge over the lava pit. Press the button: the bridge slides into the rock "
               "and the monster falls into the lava. Press it again and the bridge comes back for the hero. The "
               "hidden star over the pit falls onto the bridge once it is back, and into the lava before.")
    F = -2.3
    P = F - 1.0        # deep enough that the bridge slides back over the lava, not through it
    floor(lv, F, -2.8, -0.8, "FloorLeft")
    floor(lv, P, -0.8, 0.8, "PitFloor")
    floor(lv, F, 0.8, 2.8, "FloorRight")
    lv.lava(-0.8, 0.8, P, 2)
    lv.frame(top=1.5, bottom=F - 0.2)
    bridge = lv.prefab("Platform", "Bridge", 0.0, F - 0.15, overrides={"Art:SpriteRenderer": {"orderInLayer": 0}})
    over = lv.marker("BridgeOver", 0.0, F - 0.15)
    away = lv.marker("BridgeAway", 1.75, F - 0.15)
    lv.rock("ButtonShelf", -2.5, -0.95, -1.3, -0.6)
    lv.prefab("ButtonLever", "ButtonLever", -1.85, -0.6,
              overrides={"Buttonlever": {"lever": bridge, "posOff": over, "posOpen": away}})
    stone_monster(lv, "StoneMonster", 0.0, F, 0.4)
    lv.hero(-1.7, F)
    lv.treasure(2.1, F)
    lv.star(0.0, F + 0.55)
    lv.star(-2.25, F + 0.45)
    lv.star(0.0, 0.6, hidden=True)
    write(lv, 52,
          [wait(0.3), tap("ButtonLever"), wait(3.0), tap("ButtonLever"), wait(2.5), tap("Star2"), wait(1.5),
           walk(-1, 0.6), walk(1, 4.5)],
          [wait(0.3), tap("ButtonLever"), wait(3.0), walk(1, 3.0), wait(1.0)])


def level_53():
    lv = Level("Down past the spiders",
               "Two floors down, each landing a spider's hole, and the two spiders share one turn. Tap the upper one "
               "and drop the hero onto its hole, walk to the trapdoor and drop again; the lower spider is up by then, "
               "so tap it and walk left to the chest. Dropped without a tap, the hero lands in the upper one's legs.")
    F3, F2 = -2.4, -0.9
    floor(lv, F3)
    lv.frame(top=1.5, bottom=F3 - 0.2)
    lv.rock("Middle", -2.5, F2 - 0.3, 1.0, F2)
    lv.rock("Stopper", -0.75, 0.45, -0.45, 1.5)
    drop1 = "PinHero"
    lv.pin(drop1, -1.27, 0.3, rotation=180)
    drop2 = "PinTrapdoor"
    lv.pin(drop2, 1.23, F2 - 0.17, rotation=180)
    low = lv.prefab("SpiderGroup", "SpiderLow", 1.0, F3)
    lv.prefab("SpiderGroup", "SpiderHigh", -1.5, F2,
              overrides={"EnemyGroupSpider": {"typeSpider": "Frist", "Spider": low}})
    lv.children[-2]["overrides"] = {"EnemyGroupSpider": {"Spider": lv.children[-1]["id"]}}
    lv.hero(-1.5, 0.3)
    lv.treasure(-2.05, F3)
    lv.star(-1.5, -0.15)
    lv.star(1.9, -1.75)
    lv.star(-0.6, F3 + 0.45)
    write(lv, 53,
          [wait(1.0), spider_tap(-1.5, F2), wait(0.3), tap(drop1), wait(1.0), walk(1, 3.5), tap(drop2), wait(1.2),
           spider_tap(1.0, F3), walk(-1, 4.0)],
          [wait(1.0), tap(drop1), wait(3.0)])


def level_54():
    lv = Level("The spider that won't stay down",
               "A spider that takes turns with no one: tapped, it is back in half a second. Burn it with the lava "
               "from the cup over its dip, cool the lava with the water and walk over the stone. Taps alone never "
               "get the hero past.")
    F = -2.2
    B = F - 0.3
    floor(lv, F, -2.8, -0.35, "FloorLeft")
    floor(lv, B, -0.35, 0.75, "Dip")
    floor(lv, F, 0.75, 2.8, "FloorRight")
    lv.frame(top=1.5, bottom=F - 0.2)
    lava = tank(lv, "Lava", -0.3, 0.7, -0.7, 0.7, "lava", rows=3)
    water = tank(lv, "Water", -0.3, 0.7, 0.45, 0.8, "water", rows=3, left=True)
    me = lv.prefab("SpiderGroup", "Spider", 0.2, B)
    lv.children[-1]["overrides"] = {"EnemyGroupSpider": {"typeSpider": "Frist", "Spider": me}}
    lv.hero(-1.9, F)
    lv.treasure(2.1, F)
    lv.star(-1.1, F + 0.45)
    lv.star(0.2, F + 0.7)
    lv.star(1.4, F + 0.45)
    write(lv, 54,
          [wait(1.0), tap(lava), wait(3.0), tap(water), wait(4.0), walk(1, 5.0)],
          [wait(1.0), walk(1, 1.0), spider_tap(0.2, B), walk(1, 3.0), wait(1.0)])


def level_55():
    lv = Level("The stone holds the bridge",
               "The bridge over the water comes out only while the pressure plate on the shelf is held down, and a "
               "busy spider waits where it lands. Drop the big stone onto the plate, tap the spider and walk across. "
               "Walking in first, there is no bridge.")
    F = -1.8
    lv.frame(top=1.5, bottom=-3.6)
    floor(lv, F, -2.5, -0.8, "LedgeLeft")
    floor(lv, F, 0.8, 2.5, "LedgeRight")
    floor(lv, -3.0, -0.8, 0.8, "PitFloor")
    lv.water(-0.8, 0.8, -3.0, 4)
    bridge = lv.prefab("Platform", "Bridge", 1.65, F - 0.15, overrides={"Art:SpriteRenderer": {"orderInLayer": 0}})
    held = lv.marker("BridgeHeld", 0.0, F - 0.15)
    home = lv.marker("BridgeHome", 1.65, F - 0.15)
    lv.rock("Shelf", -2.5, -0.3, -1.0, 0.0)
    lv.prefab("PressurePlate", "PressurePlate", -1.75, 0.0,
              overrides={"StockBtn": {"door": bridge, "posOff": held, "posOpen": home}})
    lv.prefab("StoneBig", "Stone", -1.75, 1.05, overrides={"StoneBig": {"type": "None"},
                                                         "Rigidbody2D": {"freezeRotation": True}})
    stone_pin = "PinStone"
    lv.pin(stone_pin, -1.27, 0.4)
    lv.prefab("SpiderTwo", "Spider", 1.4, F)
    lv.hero(-1.55, F)
    lv.treasure(2.15, F)
    lv.star(-2.25, F + 0.45)
    lv.star(0.0, F + 0.55)
    lv.star(1.4, F + 0.75)
    write(lv, 55,
          [wait(0.3), tap(stone_pin), wait(2.5), walk(-1, 0.5), walk(1, 1.3), spider_tap(1.4, F), walk(1, 3.0)],
          [wait(0.3), walk(1, 3.0), wait(1.5)])


def level_56():
    lv = Level("Three keepers",
               "The last of the enemies at once, on one road: a lone spider, a lurking plant in its dip and a stone "
               "monster on the bridge over the lava. Press the button twice to drop the monster and bring the bridge "
               "back, burn the plant and cool its dip, then walk: tap the spider as the hero reaches it and cross to "
               "the chest. Missing any one of them ends the walk.")
    F = -2.2
    B = F - 0.3
    P = F - 1.0
    floor(lv, F, -2.8, -0.9, "FloorLeft")
    floor(lv, B, -0.9, -0.1, "Dip")
    floor(lv, F, -0.1, 0.2, "FloorMiddle")
    floor(lv, P, 0.2, 1.6, "PitFloor")
    floor(lv, F, 1.6, 2.8, "FloorRight")
    lv.lava(0.2, 1.6, P, 2)
    lv.frame(top=1.5, bottom=F - 0.2)
    lava = tank(lv, "Lava", -0.9, -0.1, -0.85, 0.6, "lava", rows=3, left=True)
    water = tank(lv, "Water", -0.9, -0.1, 0.15, 0.6, "water", rows=3, left=True)
    lv.prefab("SpiderOne", "Spider", -1.45, F)
    lv.prefab("PlantLurk", "Plant", -0.5, B)
    bridge = lv.prefab("Platform", "Bridge", 0.9, F - 0.15, overrides={"Art:SpriteRenderer": {"orderInLayer": 0}})
    over = lv.marker("BridgeOver", 0.9, F - 0.15)
    away = lv.marker("BridgeAway", 2.6, F - 0.15)
    lv.rock("ButtonShelf", 0.9, -0.3, 2.5, 0.0)
    lv.prefab("ButtonLever", "ButtonLever", 1.5, 0.0,
              overrides={"Buttonlever": {"lever": bridge, "posOff": over, "posOpen": away}})
    stone_monster(lv, "StoneMonster", 0.9, F, 0.4)
    lv.hero(-2.2, F)
    lv.treasure(2.15, F)
    lv.star(-1.45, F + 0.85)
    lv.star(-0.5, F + 0.75)
    lv.star(0.9, F + 0.55)
    write(lv, 56,
          [wait(1.0), tap("ButtonLever"), wait(3.0), tap("ButtonLever"), wait(2.5), tap(lava), wait(3.0), tap(water),
           wait(4.0), spider_tap(-1.45, F), walk(1, 4.5)],
          [wait(1.0), tap(lava), wait(3.0), tap(water), wait(4.0), spider_tap(-1.45, F), walk(1, 4.5), wait(1.0)])


LEVELS = {int(name[len("level_"):]): fn for name, fn in list(globals().items()) if name.startswith("level_")}

if __name__ == "__main__":
    wanted = [int(a) for a in sys.argv[1:]] or sorted(LEVELS)
    for i in wanted:
        LEVELS[i]()
