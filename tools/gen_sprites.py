#!/usr/bin/env python3
"""Writes the packaged sprite atlases (content/Sprites/<atlas>.json) from the table set.

Every name that the icon naming rules of MyAtlasManager can produce for the table set's items,
materials, relics, rewards, characters, skills, chapters, achievements and log-book entries is
listed in its atlas, with the fixed icons and slot backgrounds. Run it after the tables change:

    python3 tools/gen_sprites.py            # write the manifests
    python3 tools/gen_sprites.py --check    # fail when a manifest is out of date
"""
import argparse
import json
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
TABLES = ROOT / "content" / "NewJson" / "common"
OUT = ROOT / "content" / "Sprites"
# The invitation popup's reward cards ("x" is the no-reward mark, not a sprite).
INVITE = ROOT / "content" / "lobby" / "Invite.cpp"

HELL_MODE = 2  # GameMode::HELL in the chapter table's Mode column
RANDOM_TYPES = {
    101: "icon_material_random",
    **{t: "item_weapon_random" for t in range(201, 207)},
    **{t: "item_armor_random" for t in range(301, 307)},
    **{t: "item_helmet_random" for t in range(401, 407)},
    **{t: "item_accessory_random" for t in range(501, 507)},
    **{t: "item_drone_random" for t in range(601, 607)},
    **{t: "item_equipment_random" for t in range(9901, 9907)},
}


def load_tables():
    tables = {}
    for path in sorted(TABLES.glob("*.json")):
        tables.update(json.loads(path.read_text(encoding="utf-8-sig")))
    return tables


def reward_rows(tables):
    """Every (type, number) pair of a reward column group in the table set."""
    for rows in tables.values():
        for row in rows if isinstance(rows, list) else []:
            if "Reward_Type" in row and "Reward_No" in row:
                yield int(row["Reward_Type"]), str(row["Reward_No"])
            if "Item_No" in row and "Is_Item" in row:
                yield (41 if row["Is_Item"] else 42), str(row["Item_No"])


def invite_rewards():
    """The reward numbers of the invitation popup's places (kRewardNo in its content file)."""
    found = re.search(r"kRewardNo\s*=\s*\{([^}]*)\}", INVITE.read_text(encoding="utf-8"))
    if not found:
        sys.exit(f"{INVITE.relative_to(ROOT)}: no kRewardNo list of the invitation rewards")
    return [no for no in re.findall(r'"([^"]*)"', found.group(1)) if no != "x"]


def build(tables):
    atlases = {name: set() for name in (
        "Relic", "Wealth", "Item", "Mat", "Character", "Etc", "ChapterImg", "AchieveIcon", "SlimeLogBook")}
    etc, item, mat = atlases["Etc"], atlases["Item"], atlases["Mat"]

    etc.update({"icon_gold", "icon_cash", "icon_stamina", "icon_energy", "bg_slot_material", "bg_slot_empty"})
    etc.update(f"bg_slot_class_{c}" for c in range(1, 7))
    etc.update(f"n_icon_quality{c}" for c in range(1, 7))  # the class marks of the equipment popups
    atlases["Wealth"].update({"icon_gold", "icon_cash", "icon_stamina"})

    for e in tables.get("listEquipmentData", []):
        no = str(e["No"])
        item.add(f"item_410{no[3:6]}01")  # one image per group
        item.add(f"item_{no}")            # reward type 41 names the full number
    for m in tables.get("listMaterialData", []):
        mat.add(f"icon_material_{m['No']}")
    for name in RANDOM_TYPES.values():
        (mat if name.startswith("icon_material") else item).add(name)

    for t, no in reward_rows(tables):
        if t == 41:
            item.add(f"item_{no}")
        elif t == 42:
            mat.add(f"icon_material_{no}")

    relic = atlases["Relic"]
    for r in tables.get("listRelicData", []):
        relic.add(f"Relic_{r['No']}")
        relic.add(f"Relic_Bg_{r['Rank']}")
        relic.add(f"bg_relic_script_{r['Rank']}")

    # The character atlas keeps its groups apart: the selection's portraits, their locked forms,
    # the full images, the invitation's portraits and its reward cards.
    characters = tables.get("listCharacterData", [])
    character_groups = [
        sorted(str(c["No"]) for c in characters),
        sorted(f"{c['No']}_lock" for c in characters),
        sorted(f"image_PC_{c['No']}" for c in characters),
        sorted(f"invite_{c['No']}" for c in characters),
        sorted(f"reward_{no}" for no in invite_rewards()),
    ]
    for c in characters:
        if str(c.get("Skill_No", "")):
            etc.add(f"icon_skill_{c['Skill_No']}")
    for s in tables.get("listCharacterSkillData", []):
        etc.add(f"icon_skill_{s['No']}")

    for ch in tables.get("listChapterData", []):
        prefix = "img_chapter_hell" if int(ch["Mode"]) == HELL_MODE else "img_chapter"
        atlases["ChapterImg"].add(f"{prefix}{int(ch['No'])}")

    for a in tables.get("listAchievementData", []):
        atlases["AchieveIcon"].add(f"icon_ac_{int(a['Type'])}")

    book = atlases["SlimeLogBook"]
    book.add("slime_unknown")
    for s in tables.get("listSlimeBookData", []):
        if int(s["Monster_No"]) != 0:
            book.add(f"slime_{int(s['Monster_No'])}")
    result = {name: sorted(sprites) for name, sprites in atlases.items()}
    result["Character"] = [name for group in character_groups for name in group]
    return result


def render(sprites):
    return json.dumps({"sprites": sprites}, ensure_ascii=False, indent=1) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    args = parser.parse_args()
    atlases = build(load_tables())
    stale = []
    OUT.mkdir(parents=True, exist_ok=True)
    for name, sprites in atlases.items():
        path = OUT / f"{name}.json"
        text = render(sprites)
        if args.check:
            if not path.exists() or path.read_text(encoding="utf-8") != text:
                stale.append(path.name)
        else:
            path.write_text(text, encoding="utf-8")
    if stale:
        print("out of date: " + ", ".join(stale) + " (run tools/gen_sprites.py)", file=sys.stderr)
        return 1
    if not args.check:
        print(f"wrote {len(atlases)} atlases, {sum(len(s) for s in atlases.values())} sprites")
    return 0


if __name__ == "__main__":
    sys.exit(main())
