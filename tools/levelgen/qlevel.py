"""Builder for level templates (assets/levels/<n>.json).

A level script describes its layout in world units around the origin (the hub places the root at y 0.8) and
writes the JSON the game loads. Run scripts from the repository root, e.g.
    python3 tools/levelgen/levels_010_032.py
and check the result with `build/quillo-levels validate|replay|thumbnail`.

Screen rules (9:16, the narrowest height a phone gives): the level spans x -2.8..2.8; interactive objects
(pins at every point of their slide, gates, levers, buttons, stars, figures, enemies) stay inside
PLAY_X and PLAY_Y and out of the top corners, where the pause, skip and hint buttons sit. Rock may run
under the HUD; nothing the player must see or touch may.
"""
import json
import os

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LEVELS = os.path.join(REPO, "assets", "levels")

# One set of screen numbers for the scripts and `quillo-levels validate`: assets/level_screen.json.
with open(os.path.join(REPO, "assets", "level_screen.json")) as _f:
    _SCREEN = json.load(_f)

PX = 192.0           # reference pixels per world unit (1920 / 10)
ROOT_Y = _SCREEN["rootY"]                # where the hub places a level's root
PLAY_X = tuple(_SCREEN["playX"])
PLAY_Y = tuple(_SCREEN["playY"])         # below: walk and action buttons; above: star slots and portrait
CORNER = tuple(_SCREEN["corner"])        # |x| > CORNER[0] and y > CORNER[1]: pause / skip / hint buttons

ROCK = {"fillColor": "#ffffff", "outlineColor": "#5e3720", "outlineWidth": 0.08, "orderInLayer": 1,
        "fillSprite": "rock_tile"}
ROCK_SHADED = dict(ROCK, fillColor="#cbbcb9")


def ref(x, y):
    """Reference-pixel point (1080 x 1920, origin top left) of a level point, for tap/drag by point."""
    return [round(540 + x * PX, 1), round(960 - (y + ROOT_Y) * PX, 1)]


def wait(s):
    return {"wait": s}


def tap(name):
    return {"tap": name}


def walk(direction, seconds):
    return {"hold": "RightButton" if direction > 0 else "LeftButton", "seconds": seconds}


class Level:
    def __init__(self, title, about):
        self.title, self.about = title, about
        self.children = []
        self.stars = []
        self.next_id = 100
        self.counts = {}

    def add(self, obj):
        self.next_id += 1
        obj.setdefault("id", self.next_id)
        self.children.append(obj)
        return obj["id"]

    # ---- terrain ----
    def rock(self, name, x0, y0, x1, y1, shaded=False):
        """An axis-aligned block of rock from corner (x0, y0) to (x1, y1)."""
        w, h = x1 - x0, y1 - y0
        pts = [[-w / 2, -h / 2], [w / 2, -h / 2], [w / 2, h / 2], [-w / 2, h / 2]]
        return self.add({"name": name, "tag": "Ground", "layer": 8, "position": [(x0 + x1) / 2, (y0 + y1) / 2],
                         "components": [
                             {"type": "BoxCollider2D", "fields": {"size": [w, h], "friction": 0.4}},
                             {"type": "ShapeRenderer", "fields": dict(ROCK_SHADED if shaded else ROCK,
                                                                      shape="Polygon", points=pts)}]})

    def rock_poly(self, name, points, shaded=False):
        """A rock polygon in level coordinates (counter-clockwise; concave shapes are split by the loader)."""
        pts = [[round(x, 3), round(y, 3)] for x, y in points]
        return self.add({"name": name, "tag": "Ground", "layer": 8,
                         "components": [
                             {"type": "PolygonCollider2D", "fields": {"points": pts, "friction": 0.4}},
                             {"type": "ShapeRenderer", "fields": dict(ROCK_SHADED if shaded else ROCK,
                                                                      shape="Polygon", points=pts)}]})

    def frame(self, top=1.6, bottom=-3.6, x=2.5):
        """The two side walls most levels stand between."""
        self.rock("WallLeft", -x - 0.3, bottom, -x, top)
        self.rock("WallRight", x, bottom, x + 0.3, top)

    # ---- objects ----
    def marker(self, name, x, y):
        return self.add({"name": name, "position": [x, y]})

    def prefab(self, prefab, name, x, y, **extra):
        o = {"prefab": prefab, "name": name, "position": [x, y]}
        o.update(extra)
        return self.add(o)

    def pin(self, name, x, y, rotation=0, push=False, **extra):
        """A pull-out pin slides out along its local +x (rotation 180: out to the left, 90: up, 270: down)."""
        if rotation:
            extra["rotation"] = rotation
        return self.prefab("PinPush" if push else "Pin", name, x, y, **extra)

    def hero(self, x, y, name="Hero"):
        return self.prefab("Hero", name, x, y)

    def treasure(self, x, y):
        """y is the floor the chest stands on."""
        return self.prefab("Treasure", "Treasure", x, y + 0.3)

    def star(self, x, y, hidden=False):
        """Stars in the order they are added are the level's star 0, 1, 2 (never reorder a shipped level)."""
        i = self.prefab("StarHidden" if hidden else "Star", "Star%d" % len(self.stars), x, y)
        self.stars.append(i)
        return i

    def _pool(self, prefab, stem, x0, x1, y0, rows):
        x, n = x0 + 0.09, self.counts.get(stem, 0)
        while x < x1 - 0.08:
            for r in range(rows):
                self.prefab(prefab, "%s%d" % (stem, n), round(x + (r % 2) * 0.04, 3), round(y0 + 0.09 + r * 0.15, 3))
                n += 1
            x += 0.17
        self.counts[stem] = n
        return y0 + 0.09 + rows * 0.15

    def water(self, x0, x1, y0, rows, deep=True):
        """Droplets filling x0..x1 from the floor y0; deep water drowns a figure that falls in."""
        top = self._pool("WaterDroplet", "WaterDrop", x0, x1, y0, rows)
        if deep:
            self.prefab("WaterDeepArea", "DeepWater%d" % len(self.children), (x0 + x1) / 2, (y0 + top) / 2,
                        scale=[(x1 - x0) / 2, top - y0])
        return top

    def lava(self, x0, x1, y0, rows):
        return self._pool("LavaDroplet", "LavaDrop", x0, x1, y0, rows)

    # ---- output ----
    def write(self, index, solution, wrong):
        self.prefab("LiquidSurface", "LiquidSurfaces", 0, 0)
        doc = {"name": "Level %d: %s" % (index + 1, self.title), "_about": self.about,
               "solution": solution, "wrongOrder": wrong,
               "root": {"id": 1, "name": "Level",
                        "components": [{"type": "LevelManager", "fields": {"l_Star": self.stars}}],
                        "children": self.children}}
        with open(os.path.join(LEVELS, "%d.json" % index), "w") as f:
            json.dump(doc, f, indent=1)
            f.write("\n")


# ---- element helpers the chapter scripts share ----

def hpin(lv, name, x0, x1, y, out=1, push=False):
    """A horizontal pin whose shaft spans x0..x1, its ring beyond the end it slides out by (out = +1 right)."""
    s = round((x1 - x0) / 2.25, 3)
    if out > 0:
        return lv.pin(name, round(x0 + 1.25 * s, 3), y, push=push, scale=[s, 1])
    return lv.pin(name, round(x1 - 1.25 * s, 3), y, rotation=180, push=push, scale=[s, 1])


def vpin(lv, name, x, y0, y1, push=False):
    """A vertical pin from y0 up to y1 that slides out upwards, its ring on top."""
    s = round((y1 - y0) / 2.25, 3)
    return lv.pin(name, x, round(y0 + 1.25 * s, 3), rotation=90, push=push, scale=[s, 1])


def portal_pair(lv, name, a, b):
    """A blue portal at a and its orange partner at b (each the portal's middle), one pair of ids."""
    ia, ib = lv.next_id + 1, lv.next_id + 2
    lv.add({"id": ia, "prefab": "Portal", "name": name + "In", "position": list(a),
            "overrides": {"Portal": {"Target": ib}}})
    lv.add({"id": ib, "prefab": "Portal", "name": name + "Out", "position": list(b),
            "overrides": {"Portal": {"Target": ia}, "Art:SpriteRenderer": {"sprite": "portal_orange"}}})


def hole_pair(lv, name, a, b):
    ia, ib = lv.next_id + 1, lv.next_id + 2
    lv.add({"id": ia, "prefab": "SpinHole", "name": name + "In", "position": list(a),
            "overrides": {"SpinPortal": {"positionOut": ib}}})
    lv.add({"id": ib, "prefab": "SpinHole", "name": name + "Out", "position": list(b),
            "overrides": {"SpinPortal": {"positionOut": ia}}})


def pipe(lv, name, x, floor, left=False):
    """A pipe end standing on floor; its mouth faces right (or left), where the hero steps out 0.7 further on."""
    extra = {"rotation": 180} if left else {}
    return lv.prefab("Pipe", name, x, floor + 0.35, **extra)


def bomb(lv, name, x, y):
    """A round black bomb (tag bomb): the worm and the stone monster die on it."""
    return lv.add({"name": name, "tag": "bomb", "position": [x, y], "components": [
        {"type": "Rigidbody2D", "fields": {"mass": 0.5, "freezeRotation": True}},
        {"type": "CircleCollider2D", "fields": {"radius": 0.14, "friction": 0.6}},
        {"type": "ShapeRenderer", "fields": {"shape": "Circle", "radius": 0.15, "fillColor": "#4e4959",
                                             "outlineColor": "#3b2418", "outlineWidth": 0.04, "orderInLayer": 6}}]})
