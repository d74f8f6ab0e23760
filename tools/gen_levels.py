#!/usr/bin/env python3
"""Writes the level scenes of the battle (content/Levels/<scene>.json) from the stage tables.

Every chapter of every mode in content/NewJson/common/Table_Stage.json gets its rooms: the
level of chapter n ("LevelBuild_{n}chapter_re") holds as many rooms as the most any mode
gives that chapter; the time attack level one room per difficulty and map number; each daily
dungeon level the rooms of its mode. Rooms share one layout family (floor, four walls, a few
buildings, start, gate, spawn points of types 0-3, camera box) varied per room, so each run
looks a little different while every room stays playable. Run it after changing the tables.
"""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLE = os.path.join(ROOT, "content", "NewJson", "common", "Table_Stage.json")
OUT = os.path.join(ROOT, "content", "Levels")

HALF_X, HALF_Z = 10.0, 16.0  # floor half extents
WALL_H, WALL_T = 3.0, 1.0
SPACING = 40.0  # rooms side by side along x
TIME_ATTACK_MAPS = (1, 2)
DAILY = {4: "Mode_DailyDungeon_Gold", 5: "Mode_DailyDungeon_Mat", 6: "Mode_DailyDungeon_Equip"}


def r(v):
    return round(v, 3)


def room(index, name, kind="Annihilation", difficulty=0, map_no=0):
    ox = index * SPACING
    # Buildings: two pillars whose places vary with the room; the middle lane stays open.
    shift = (index % 3) * 1.5
    buildings = [
        {"center": [-5.5 + shift * 0.3, WALL_H / 2, 2.0 + shift], "size": [2.0, WALL_H, 2.0]},
        {"center": [5.5 - shift * 0.3, WALL_H / 2, -3.0 + shift], "size": [2.0, WALL_H, 2.0]},
    ]
    walls = [
        {"center": [0, WALL_H / 2, HALF_Z + WALL_T / 2], "size": [2 * HALF_X + 2 * WALL_T, WALL_H, WALL_T]},
        {"center": [0, WALL_H / 2, -HALF_Z - WALL_T / 2], "size": [2 * HALF_X + 2 * WALL_T, WALL_H, WALL_T]},
        {"center": [HALF_X + WALL_T / 2, WALL_H / 2, 0], "size": [WALL_T, WALL_H, 2 * HALF_Z]},
        {"center": [-HALF_X - WALL_T / 2, WALL_H / 2, 0], "size": [WALL_T, WALL_H, 2 * HALF_Z]},
    ]
    points = [
        {"type": 0, "pos": [-6, 0, -6], "radius": 2},
        {"type": 0, "pos": [6, 0, -7], "radius": 2},
        {"type": 0, "pos": [-6, 0, 9], "radius": 2},
        {"type": 0, "pos": [6, 0, 9], "radius": 2},
        {"type": 1, "pos": [0, 0, 11], "radius": 2},
        {"type": 2, "pos": [-3, 0, 6], "radius": 1},
        {"type": 2, "pos": [3, 0, 6], "radius": 1},
        {"type": 3, "pos": [0, 0, 0], "radius": 1},
    ]
    out = {
        "name": name,
        "kind": kind,
        "origin": [r(ox), 0, 0],
        "floors": [[-HALF_X, -HALF_Z, HALF_X, HALF_Z]],
        "walls": walls,
        "buildings": [{"center": [r(c) for c in b["center"]], "size": b["size"]} for b in buildings],
        "start": [0, 0, -13],
        "gate": [0, 0, 13.5],
        "points": points,
        "offsetBox": {"center": [0, 0, 0], "size": [2 * HALF_X, 1, 2 * HALF_Z]},
    }
    if kind == "TimeAttack":
        out["difficulty"] = difficulty
        out["mapNo"] = map_no
    return out


def level(scene, rooms, shuffled):
    return {
        "scene": scene,
        "random": shuffled,
        "ambient": [0.55, 0.55, 0.6, 1],
        "ambientHell": [0.6, 0.25, 0.2, 1],
        "blocks": [{"rooms": rooms}],
    }


def main():
    with open(TABLE, encoding="utf-8") as f:
        stages = json.load(f)["listStageData"]
    rooms_of = {}
    for row in stages:
        key = (row["Mode"], row["Chapter_No"])
        rooms_of[key] = max(rooms_of.get(key, 0), row["Stage_No"])
    levels = {}
    chapters = sorted({c for (m, c) in rooms_of if m in (1, 2)})
    for c in chapters:
        n = max(rooms_of.get((1, c), 0), rooms_of.get((2, c), 0))
        scene = f"LevelBuild_{c}chapter_re"
        levels[scene] = level(scene, [room(i, f"Stage_{i + 1:02d}") for i in range(n)], shuffled=c > 0)
    ta = []
    for d in sorted(c for (m, c) in rooms_of if m == 3):
        for map_no in TIME_ATTACK_MAPS:
            ta.append(room(len(ta), f"TimeAttack_{d}_{map_no}", "TimeAttack", d, map_no))
    levels["Mode_TimeAttack"] = level("Mode_TimeAttack", ta, shuffled=False)
    for mode, scene in DAILY.items():
        n = rooms_of.get((mode, 1), 0)
        levels[scene] = level(scene, [room(i, f"Stage_{i + 1:02d}") for i in range(n)], shuffled=False)
    os.makedirs(OUT, exist_ok=True)
    for scene, data in sorted(levels.items()):
        with open(os.path.join(OUT, scene + ".json"), "w", encoding="utf-8") as f:
            json.dump(data, f, indent=1)
            f.write("\n")
    print(f"{len(levels)} level scenes written to {os.path.relpath(OUT, ROOT)}", file=sys.stderr)


if __name__ == "__main__":
    main()
