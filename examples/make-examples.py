#!/usr/bin/env python3
"""Writes the example levels' JSON: each screen as a level designer lays it
out in the editor (walls in the three wall rows, items in the gaps), linked
to its neighbours. `pimo-level encode` turns each into a level file and
`pimo-level render` draws its map; see examples/README.md."""
import json
import pathlib

ROWS = {1: 3, 2: 8, 3: 13}  # wall row -> cell row of its walls


def screen(number, up=0, right=0, down=0, left=0, colours=(2, 10, 3), water=False,
           walls=(), items=()):
    slots = [{"name": "ikWall", "col": col, "row": ROWS[row], "span": span}
             for row, col, span in walls]
    slots += [{"name": name, "col": col, "row": row} for name, col, row in items]
    return {"screen": number,
            "neighbours": {"up": up, "right": right, "down": down, "left": left},
            "colours": list(colours), "water": water, "slots": slots}


LEVELS = {
    # Four screens in a square: every kind of item somewhere, a victim on two.
    "first-steps": [
        screen(1, right=2, down=3, colours=(0, 10, 3),
               walls=[(1, 1, 6), (1, 12, 9), (1, 27, 6), (2, 8, 7), (2, 22, 4),
                      (3, 1, 4), (3, 18, 15)],
               items=[("ikPlayer", 2, 14), ("ikLight", 10, 1), ("ikKeyM", 16, 10),
                      ("ikMediKit", 24, 10), ("ikVictim", 29, 10)]),
        screen(2, left=1, down=4, colours=(2, 8, 5), water=True,
               walls=[(1, 1, 10), (1, 20, 13), (2, 1, 4), (2, 14, 6), (3, 1, 6), (3, 27, 6)],
               items=[("ikDoorM", 12, 3), ("ikSpider", 14, 1), ("ikBat", 24, 9),
                      ("ikSnake", 8, 12), ("ikRaft", 16, 17)]),
        screen(3, up=1, right=4, colours=(11, 6, 12),
               walls=[(1, 1, 3), (1, 9, 24), (2, 1, 9), (2, 16, 10), (3, 1, 32)],
               items=[("ikMoth", 3, 8), ("ikBarrier", 12, 8), ("ikScorpion", 20, 12),
                      ("ikGranade", 29, 9), ("ikKeyG", 5, 2)]),
        screen(4, up=2, left=3, colours=(7, 13, 14),
               walls=[(1, 1, 8), (1, 24, 9), (2, 1, 5), (2, 10, 23), (3, 1, 20), (3, 25, 8)],
               items=[("ikDoorG", 12, 3), ("ikKeyR", 18, 2), ("ikDoorR", 21, 13),
                      ("ikBarrierBlink", 7, 8), ("ikVictim", 28, 14)]),
    ],
    # A row of caves along a river, then a shaft down to a temple.
    "river-temple": [
        screen(1, right=2, colours=(10, 0, 8), water=True,
               walls=[(1, 1, 4), (1, 9, 24), (2, 1, 12), (2, 20, 13), (3, 1, 8), (3, 14, 19)],
               items=[("ikPlayer", 5, 1), ("ikLight", 16, 1), ("ikSnake", 24, 12),
                      ("ikRaft", 10, 17)]),
        screen(2, right=3, left=1, colours=(0, 0, 8), water=True,
               walls=[(1, 1, 14), (1, 19, 14), (2, 1, 6), (2, 11, 22), (3, 1, 3), (3, 24, 9)],
               items=[("ikBat", 16, 1), ("ikSpider", 7, 9), ("ikMediKit", 30, 12),
                      ("ikRaft", 14, 17)]),
        screen(3, down=4, left=2, colours=(0, 2, 3),
               walls=[(1, 1, 26), (2, 1, 4), (2, 9, 24), (3, 1, 14), (3, 19, 14)],
               items=[("ikKeyM", 29, 2), ("ikVictim", 5, 9), ("ikScorpion", 16, 16),
                      ("ikGranade", 30, 4)]),
        screen(4, up=3, left=5, colours=(4, 4, 6),
               walls=[(1, 1, 14), (1, 19, 14), (2, 1, 20), (2, 25, 8), (3, 1, 32)],
               items=[("ikDoorM", 16, 3), ("ikBarrier", 21, 8), ("ikMoth", 4, 8),
                      ("ikKeyG", 27, 10), ("ikKeyR", 10, 1)]),
        screen(5, right=4, down=6, colours=(11, 11, 12),
               walls=[(1, 1, 10), (1, 15, 18), (2, 1, 4), (2, 9, 24), (3, 1, 12), (3, 17, 16)],
               items=[("ikDoorG", 12, 3), ("ikBarrierBlink", 5, 8), ("ikLight", 20, 1)]),
        screen(6, up=5, colours=(13, 12, 14),
               walls=[(1, 1, 12), (1, 17, 16), (2, 1, 3), (2, 8, 25), (3, 1, 32)],
               items=[("ikDoorR", 14, 3), ("ikVictim", 24, 11), ("ikSpider", 4, 9)]),
    ],
    # Links as they often go wrong: a one-way link, a crossed pair, and a
    # screen whose place on the map is already taken. The map shows each.
    "loose-ends": [
        screen(1, right=2, down=3, colours=(2, 10, 3),
               walls=[(1, 1, 8), (1, 14, 19), (2, 1, 20), (3, 1, 32)],
               items=[("ikPlayer", 10, 1), ("ikVictim", 26, 9)]),
        screen(2, left=1, down=4, colours=(2, 10, 3),
               walls=[(1, 1, 32), (2, 6, 27), (3, 1, 12), (3, 20, 13)],
               items=[("ikSpider", 15, 14), ("ikKeyM", 3, 9)]),
        # Screen 1 links down here, but this screen has no link back up.
        screen(3, right=4, colours=(5, 5, 5),
               walls=[(1, 1, 12), (1, 18, 15), (2, 1, 32), (3, 1, 6), (3, 12, 21)],
               items=[("ikDoorM", 14, 3), ("ikLight", 28, 13)]),
        # Its Up link names screen 5, not screen 2 which links down to it.
        screen(4, up=5, left=3, colours=(6, 6, 6),
               walls=[(1, 1, 20), (1, 25, 8), (2, 1, 10), (2, 16, 17), (3, 1, 32)],
               items=[("ikBat", 22, 3), ("ikMediKit", 12, 12)]),
        screen(5, colours=(12, 12, 12),
               walls=[(1, 1, 32), (2, 1, 14), (2, 19, 14), (3, 1, 32)],
               items=[("ikMoth", 14, 8)]),
    ],
}

if __name__ == "__main__":
    here = pathlib.Path(__file__).resolve().parent
    for name, screens in LEVELS.items():
        (here / f"{name}.json").write_text(json.dumps({"screens": screens}, indent=1) + "\n")
