#!/usr/bin/env python3
"""Checks the table assets in content/NewJson/common without the game's code.

- Shape: each asset is one JSON object that starts with "{" and ends with "}" (nothing after it,
  not even a line break, because the game's loader joins the assets by cutting their first and
  last characters); every key is a table list; every table is given by exactly one asset; every
  row has exactly the columns of its table, with values of the column's type.
- Cross-references: the same rules as the game-side check (src/foundation/tables/TableCheck.cpp),
  so that a generator run can be validated before anything is built.

Usage: python3 tools/check_tables.py [content/NewJson/common]   (exit status 1 on any error)
"""
import json
import os
import sys

# Column lists of the 62 tables: key -> [(column, type)], in column order.
# Types: int (32-bit), long (64-bit), float, double, text, textlist.
_REWARD = [("Reward_Type", "int"), ("Reward_No", "text"), ("Reward_Qty", "int")]
_RELIC_TIMED = [("Mode", "int"), ("Chapter_No", "int"), ("Relic_No", "text"), ("Relic_Type", "int"),
                ("Unlock_Chapter", "int"), ("Chance", "float"), ("Own_Limit", "int")]
_POPUP_SHOP = [("Product_No", "text"), ("Group", "int"), ("Order", "int")]
_LOCALIZING = [("Key", "text"), ("ko", "text"), ("jp", "text"), ("en", "text"), ("ch_simp", "text"),
               ("ch_trad", "text")]
_LV_COST = [("Material", "int"), ("Coin", "int")]


def _attack(n):
    return [(f"At_Coe_{n}", "float"), (f"Attack_Range_{n}", "float"), (f"Attack_Speed_{n}", "float"),
            (f"Bullet_Speed_{n}", "float"), (f"Bullet_Range_{n}", "float")]


SCHEMA = {
    "listAchievementData": [("No", "int"), ("Icon_Text_1", "text"), ("Icon_Text_2", "text"), ("Desc", "text"),
                            ("Type", "int"), ("Chap", "int"), ("Goal", "int"), ("Order", "int"),
                            ("Category", "int"), ("Is_Open", "int")],
    "listAchievementRewardData": [("Achievement_No", "int"), ("Index", "int")] + _REWARD,
    "listADRewardData": [("In_Room_Index", "int"), ("Relic_No", "text"), ("Unlock_Chapter", "int"),
                         ("Chance", "float"), ("Own_Limit", "int"), ("Relic_Type", "int")],
    "listBossRewardData": [("Reward_Set", "int"), ("Reward_Group", "int"), ("Reward_Type", "int"),
                           ("Unlock_Chapter", "int"), ("Reward_No", "text"), ("Reward_Qty", "int"),
                           ("Chance", "float"), ("Own_Limit", "int")],
    "listChapterData": [("No", "int"), ("Name", "text"), ("Type", "int"), ("MaxStage", "int"),
                        ("HPChaptCoe", "float"), ("HPStageCoe", "float"), ("AtChaptCoe", "float"),
                        ("AtStageCoe", "float"), ("HealChaptCoe", "float"), ("HealStageCoe", "float"),
                        ("IsOpen", "int"), ("BGM", "text"), ("Mode", "int")],
    "listCharacterData": [("No", "text"), ("Name", "text"), ("HP", "int"), ("At", "int"),
                          ("At_Speed_Rate", "float"), ("DR_Rate", "float"), ("Critical_Chance", "float"),
                          ("Dodge_Chance", "float"), ("Desc", "text"), ("Unlock_Desc", "text"),
                          ("Skill_No", "text"), ("HP_Up", "int"), ("At_Up", "int"), ("Default", "int"),
                          ("Order", "int"), ("Is_Buy", "int"), ("Cost_Type", "int"), ("Cost_No", "int"),
                          ("Cost_Qty", "int"), ("Damage_Sound", "text"), ("Death_Sound", "text"),
                          ("Is_Open", "int")],
    "listCharacterStatData": [("Char", "text"), ("Char_Level", "int"), ("Desc", "text"), ("HP", "int"),
                              ("At", "int"), ("HP_Rate", "float"), ("DR_Rate", "float"), ("At_Rate", "float"),
                              ("At_Speed_Rate", "float"), ("Critical_Chance", "float"),
                              ("Dodge_Chance", "float"), ("Skill_Time_Rate", "float"),
                              ("Skill_At_Rate", "float"), ("Stat_Reward", "int")],
    "listCharacterTalentData": [("Name", "text"), ("Desc", "text"), ("Max_Lv", "int"), ("Effect_Value", "float"),
                                ("Order", "int")],
    "listCharacterUpgradeData": [("Char_Level", "int")] + _LV_COST,
    "listCoeData": [("No", "int"), ("Var", "text"), ("Value", "float")],
    "listDevilRewardData": [("Index", "int"), ("Chance", "float"), ("Cost_Type", "int"), ("Cost_Rate", "float"),
                            ("Unlock_Chapter", "int"), ("Reward_Relic_A", "text"), ("Relic_A_Own_Limit", "int"),
                            ("Reward_Relic_B", "text"), ("Relic_B_Own_Limit", "int"), ("Relic_Type_A", "int"),
                            ("Relic_Type_B", "int")],
    "listDroneData": [("Equipment_No", "text"), ("Name", "text"), ("At", "int"), ("Orbit_Distance", "float"),
                      ("Move_Speed", "float"), ("Chase_Range", "float"), ("Chase_Speed", "float"),
                      ("Chase_Distance", "float"), ("Chase_Distance_Vari", "float"), ("Attack_Range", "float"),
                      ("Attack_Speed", "float"), ("Bullet_Speed", "float"), ("Bullet_Range", "float"),
                      ("Attack_Cooltime", "float"), ("Return_Range", "float"), ("Attack_Sound", "text")],
    "listDropEquipData": [("Chapter_No", "int"), ("Index", "int"), ("Equip_No", "text"), ("Chance", "double"),
                          ("ChanceAgain", "double"), ("Mode", "int")],
    "listDropMaterialData": [("Chapter_No", "int"), ("Index", "int"), ("Material_No", "text"),
                             ("Chance", "double"), ("ChanceAgain", "double"), ("Min_Qty", "int"),
                             ("Max_Qty", "int"), ("Mode", "int")],
    "listEnemyData": [("No", "int"), ("Name", "text"), ("Monster_Type", "int"), ("Move_Type", "int"), ("HP", "int"),
                      ("At", "int"), ("Knock_Back_Rate", "float"), ("Hold_Time", "float"),
                      ("Move_Distance", "float"), ("Move_Distance_Vari", "float"), ("Move_Speed", "float"),
                      ("Chase_Range", "float"), ("Chase_Speed", "float"), ("Chase_Distance", "float"),
                      ("Chase_Distance_Vari", "float")] + _attack(1) + _attack(2) + _attack(3)
                     + [("Coin_Qty", "int"), ("Heal_Chance", "float"), ("Heal_Min", "int"), ("Heal_Max", "int"),
                        ("Gen_Sound", "text"), ("Death_Sound", "text"), ("Attack_Sound_1", "text"),
                        ("Attack_Sound_2", "text"), ("Attack_Sound_3", "text"), ("Move_Chance", "float"),
                        ("Move_Min", "int"), ("Move_Max", "int")],
    "listEquipOptionData": [("Group", "int"), ("Class", "int"), ("Option_Type", "int"), ("Option_Value", "float")],
    "listEquipDismantleClassData": [("Equipment_Class", "int")] + _LV_COST,
    "listEquipDismantleLvData": [("Equipment_Lv", "int")] + _LV_COST,
    "listEquipmentData": [("No", "text"), ("Item_Name", "text"), ("Equip_Part", "int"), ("Group", "int"),
                          ("Class", "int"), ("Weapon_Type", "int"), ("Max_Lv", "int"), ("HP", "int"),
                          ("HP_Up", "int"), ("HP_Rate", "float"), ("At", "int"), ("At_Up", "int"),
                          ("At_Rate", "float"), ("At_Speed", "float"), ("At_Speed_Rate", "float"),
                          ("DR_Rate", "float"), ("Critical_Chance", "float"), ("Dodge_Chance", "float"),
                          ("Heal_HP_Rate", "float"), ("Projectile_Speed", "float"), ("Projectile_Range", "float"),
                          ("Reaction_Distance", "float"), ("Range", "float"), ("Material", "text"),
                          ("Item_Desc", "text"), ("Option_Desc", "text"), ("Weapon_Sound", "text")],
    "listEquipmentUpgradeCost": [("Equipment_Lv", "int")] + _LV_COST,
    "listMaterialData": [("No", "text"), ("Item_Name", "text"), ("Item_Desc", "text"), ("Order", "int"),
                         ("Time_Reward", "int")],
    "listPopupShopDailyData": _POPUP_SHOP,
    "listPopupShopLimitData": _POPUP_SHOP,
    "listPopupShopWeeklyData": _POPUP_SHOP,
    "listPopupShopFirstData": _POPUP_SHOP,
    "listShopProductData": [("Product_No", "text"), ("Name", "text"), ("Buy_Limit", "int"), ("Time_Limit", "float"),
                            ("Reward_Count", "int"), ("Cost_Type", "int"), ("Cost_No", "int"), ("Cost_Qty", "int")],
    "listPushData": [("Seconds", "long"), ("Title", "text"), ("Text", "text"), ("No", "int")],
    "listRelicData": [("No", "text"), ("Relic", "text"), ("Type", "int"), ("Rank", "int"), ("Type_enum", "int"),
                      ("Desc", "text"), ("Accu_Desc", "text"), ("Unlock_Chapter", "int"), ("Own_Limit", "int")],
    "listRelicRewardData": [("Chapter_No", "int"), ("Room_Group", "int"), ("Unlock_Chapter", "int"),
                            ("Relic_No", "text"), ("Chance", "float"), ("Own_Limit", "int"), ("Relic_Type", "int")],
    "listSeasonData": [("Group", "int"), ("Type", "int"), ("Tier", "int"), ("Goal", "int")],
    "listSeasonRewardData": [("Group", "int"), ("Tier", "int"), ("Pass_Type", "int")] + _REWARD,
    "listShopBoxData": [("Chest_No", "int"), ("Is_Item", "int"), ("Item_No", "int"), ("Item_Qty", "int"),
                        ("One_Cost_Type", "int"), ("One_Cost_No", "int"), ("One_Cost_Qty", "int"),
                        ("One_More_Cost_Type", "int"), ("One_More_Cost_No", "int"), ("One_More_Cost_Qty", "int"),
                        ("Ten_Cost_Type", "int"), ("Ten_Cost_No", "int"), ("Ten_Cost_Qty", "int"),
                        ("Ten_More_Cost_Type", "int"), ("Ten_More_Cost_No", "int"), ("Ten_More_Cost_Qty", "int")],
    "listShopBoxRewardData": [("Chest_No", "int"), ("Index", "int"), ("Rate", "float")] + _REWARD,
    "listShopProductRewardData": [("Product_No", "text"), ("Index", "int"), ("Lv", "int")] + _REWARD,
    "listShopRandomRewardData": [("Random_Reward_No", "text"), ("Index", "int"), ("Rate", "float"),
                                 ("Reward_Type", "int"), ("Reward_No", "text")],
    "listSoundData": [("type", "int"), ("name", "text"), ("volume", "float"), ("loop", "int")],
    "listStageEnemyMajor": [("Chapter_No", "int"), ("Stage_No", "int"), ("Gen_Order", "int"), ("Monster_No", "int"),
                            ("Locator", "int"), ("Reward_Set", "int"), ("Mode", "int")],
    "listStageEnemyNormal": [("Chapter_No", "int"), ("Stage_No", "int"), ("Enemy_No", "int"), ("Gen_Rate", "float"),
                             ("Mode", "int")],
    "listStageData": [("Chapter_No", "int"), ("Stage_No", "int"), ("Stage_Type", "int"), ("Enemy_Set", "int"),
                      ("Relic_Exp_Const", "int"), ("Relic_Exp_Coe", "int"), ("NPC", "int"), ("Mode", "int")],
    "listStageWaveData": [("Enemy_Set", "int"), ("Wave_No", "int"), ("Wave_Time", "float"), ("Gen_Enemy", "int")],
    "listStageInstantData": [("Enemy_Set", "int"), ("Gen_Limit", "int"), ("Enemy_Total", "int")],
    "listStageBossData": [("Enemy_Set", "int"), ("Gen_Limit", "int"), ("Respawn_Delay", "float")],
    "listStoreRewardData": [("Chapter_No", "int"), ("index", "int"), ("Chance", "float"), ("Reward_Type", "int"),
                            ("Reward_No", "text"), ("Reward_Qty", "int"), ("Cost_Type", "int"), ("Cost_No", "int"),
                            ("Cost_Qty", "int")],
    "listTimeRewardData": [("Lv", "int"), ("Coin_Qty", "int"), ("Coin_Chance", "float"), ("Material_Qty", "int"),
                           ("Material_Chance", "float"), ("Saphire_Qty", "int"), ("Saphire_Chance", "float")],
    "listTombRewardData": [("Index", "int"), ("Chance", "float"), ("Unlock_Chapter", "int"), ("Reward_Relic", "text"),
                           ("Own_Limit", "int"), ("Relic_Type", "int"), ("Reward_Qty", "int")],
    "listUserLvData": [("Level", "int"), ("XP", "long"), ("Exp_Sum", "long"), ("Reward_Jewel", "int")],
    "listCharacterSkillData": [("No", "text"), ("Skill_Charge", "float"), ("Skill_At", "int"), ("Skill_Name", "text"),
                               ("Skill_Desc", "text"), ("Skill_Sound", "text")],
    "listStartRewardData": [("Reward_Set", "int"), ("Reward_Group", "int"), ("Reward_Type", "int"),
                            ("Reward_No", "int"), ("Reward_Qty", "int"), ("Unlock_Chapter", "int"),
                            ("Chance", "float"), ("Own_Limit", "int"), ("Relic_Type", "int")],
    "listTutorialData": [("No", "int"), ("Desc", "textlist")],
    "listNPCChanceData": [("Mode", "int"), ("Chapter", "int"), ("NPC", "int"), ("Chance", "float")],
    "listADChanceData": [("Mode", "int"), ("Chapter", "int"), ("Chance", "float")],
    "listDoctorRewardData": [("Relic_No", "text"), ("Relic_Type", "int"), ("Chance", "float"),
                             ("Unlock_Chapter", "int"), ("Own_Limit", "int")],
    "listErrorCodeData": [("Name", "text"), ("Code", "text"), ("Comment", "text"), ("Output_Type", "text"),
                          ("Error_Desc", "text"), ("Button_1", "text"), ("Button_2", "text")],
    "listSlimeBookData": [("Monster_No", "int"), ("Order", "int"), ("Name", "text"), ("Desc", "text")] + _REWARD
                         + [("IsOpen", "int")],
    "listTimeAttackRelicData": _RELIC_TIMED,
    "listTimeAttackGradeData": [("Chapter_No", "int"), ("Stage_No", "int"), ("Grade", "int"), ("Time", "int")],
    "listTimeAttackRewardData": [("Chapter_No", "int"), ("Stage_No", "int"), ("grade", "int"), ("index", "int")]
                                + _REWARD,
    "listDailyDungeonRelicData": _RELIC_TIMED,
    "listDailyDungeonRewardData": [("Mode", "int"), ("Stage_No", "int"), ("index", "int")] + _REWARD,
    "listLocalizingData": _LOCALIZING,
    "listLocalizingData_JsonFile": _LOCALIZING,
    "listLocalizingData_Scene": _LOCALIZING,
}
assert len(SCHEMA) == 62

INT32 = (-2**31, 2**31 - 1)
INT64 = (-2**63, 2**63 - 1)


def _type_ok(value, kind):
    if kind in ("int", "long"):
        lo, hi = INT32 if kind == "int" else INT64
        return isinstance(value, int) and not isinstance(value, bool) and lo <= value <= hi
    if kind in ("float", "double"):
        return isinstance(value, (int, float)) and not isinstance(value, bool)
    if kind == "text":
        return isinstance(value, str)
    if kind == "textlist":
        return isinstance(value, list) and all(isinstance(v, str) for v in value)
    raise ValueError(kind)


def check_shape(folder):
    """Returns (tables, errors): the merged tables and the shape errors."""
    errors, tables, owner = [], {}, {}
    names = sorted(n for n in os.listdir(folder) if not n.startswith("."))
    if not names:
        return tables, [f"{folder}: no assets"]
    for name in names:
        path = os.path.join(folder, name)
        raw = open(path, "rb").read()
        if not name.endswith(".json"):
            errors.append(f"{name}: not a JSON asset (the folder holds only table assets)")
            continue
        if raw.startswith(b"\xef\xbb\xbf") or not raw.startswith(b"{") or not raw.endswith(b"}"):
            errors.append(f"{name}: must begin with '{{' and end with '}}' (no byte-order mark, no final line break)")
        try:
            obj = json.loads(raw.decode("utf-8"))
        except (UnicodeDecodeError, json.JSONDecodeError) as e:
            errors.append(f"{name}: not valid JSON: {e}")
            continue
        if not isinstance(obj, dict):
            errors.append(f"{name}: not a JSON object")
            continue
        for key, rows in obj.items():
            if key not in SCHEMA:
                errors.append(f"{name}: '{key}' is not a table")
                continue
            if key in owner:
                errors.append(f"{name}: table {key} is also given by {owner[key]}")
            owner[key] = name
            if not isinstance(rows, list):
                errors.append(f"{key}: not a list of rows")
                continue
            columns = SCHEMA[key]
            want = [c for c, _ in columns]
            for i, row in enumerate(rows):
                if not isinstance(row, dict):
                    errors.append(f"{key} row {i}: not an object")
                    continue
                if list(row.keys()) != want:
                    missing = [c for c in want if c not in row]
                    extra = [c for c in row if c not in want]
                    if missing or extra:
                        errors.append(f"{key} row {i}: missing columns {missing}, unknown columns {extra}")
                    else:
                        errors.append(f"{key} row {i}: columns out of order")
                for col, kind in columns:
                    if col in row and not _type_ok(row[col], kind):
                        errors.append(f"{key} row {i} column {col}: {row[col]!r} is not a {kind}")
            tables[key] = rows
    for key in SCHEMA:
        if key not in tables:
            errors.append(f"{key}: missing (every table must be present)")
    return tables, errors


# --- Cross-references -------------------------------------------------------------------------
def relic_kind(number):
    """GameDataDefine::_dicRelic: the kind of a relic number, -1 for NO_RELIC, None without a key."""
    if not number.isdigit():
        return None
    n = int(number)
    if str(n) != number:
        return None
    if 101 <= n <= 136:
        return n - 101
    if n == 140:
        return 36
    if 144 <= n <= 152:
        return n - 107
    if 154 <= n <= 197:
        return n - 108
    if n in (137, 138, 139, 141, 142, 143, 153):
        return -1
    return None


RANDOM_EQUIP_TYPES = set(range(201, 207)) | set(range(301, 307)) | set(range(401, 407)) \
    | set(range(501, 507)) | set(range(601, 607)) | set(range(9901, 9907))
RANDOM_TYPES = {101} | RANDOM_EQUIP_TYPES
REWARD_TYPES = {10, 11, 12, 20, 21, 22, 31, 41, 42, 10000} | RANDOM_TYPES
DRONE_RELIC_TYPE = 36


def check_refs(t):
    errors = []

    def err(table, i, col, msg):
        errors.append(f"{table} row {i} column {col}: {msg}")

    enemies = {r["No"] for r in t["listEnemyData"]}
    equipment = {r["No"]: r for r in t["listEquipmentData"]}
    materials = {r["No"] for r in t["listMaterialData"]}
    characters = {r["No"]: r for r in t["listCharacterData"]}
    skills = {r["No"] for r in t["listCharacterSkillData"]}
    relics = {r["No"]: r for r in t["listRelicData"]}
    random_sets = {r["Random_Reward_No"] for r in t["listShopRandomRewardData"]}
    products = {r["Product_No"]: r for r in t["listShopProductData"]}
    sounds = {r["name"] for r in t["listSoundData"]}
    texts_json = {r["Key"] for r in t["listLocalizingData_JsonFile"]}
    boss_sets = {r["Reward_Set"] for r in t["listBossRewardData"]}

    def reward(table, i, row, type_col="Reward_Type", no_col="Reward_No", qty_col="Reward_Qty"):
        rt, no = row[type_col], str(row[no_col])
        if rt not in REWARD_TYPES:
            err(table, i, type_col, f"{rt} is not a reward type")
        elif rt == 41 and no not in equipment:
            err(table, i, no_col, f"equipment '{no}' does not exist")
        elif rt == 42 and no not in materials:
            err(table, i, no_col, f"material '{no}' does not exist")
        elif rt == 10000 and no not in characters:
            err(table, i, no_col, f"character '{no}' does not exist")
        elif rt in RANDOM_TYPES and no not in random_sets:
            err(table, i, no_col, f"random reward '{no}' has no rows")
        if qty_col and row[qty_col] <= 0:
            err(table, i, qty_col, "amount must be positive")

    def relic(table, i, col, number, type_col=None, row=None, limit_col=None):
        kind = relic_kind(number)
        if kind is None:
            err(table, i, col, f"'{number}' is not a key of the relic-number dictionary")
        elif kind < 0:
            err(table, i, col, f"'{number}' maps to NO_RELIC")
        elif number not in relics:
            err(table, i, col, f"relic '{number}' has no relic row")
        elif type_col and row[type_col] != relics[number]["Type"]:
            err(table, i, type_col, f"{row[type_col]} differs from the relic's Type {relics[number]['Type']}")
        if limit_col and row[limit_col] <= 0:
            err(table, i, limit_col, "own limit must be positive")

    def weight(table, i, row, col):
        if row[col] < 0:
            err(table, i, col, "weight is negative")

    def text(table, i, col, key):
        if key not in ("", "x") and key not in texts_json:
            err(table, i, col, f"text key '{key}' has no row in listLocalizingData_JsonFile")

    # Chapters, rooms and spawns.
    chapters = {}
    for i, c in enumerate(t["listChapterData"]):
        chapters[(c["Mode"], c["No"])] = c
        text("listChapterData", i, "Name", c["Name"])
        if c["BGM"] not in sounds:
            err("listChapterData", i, "BGM", f"'{c['BGM']}' is not a sound")
    rooms = {}
    sets = {"wave": {}, "instant": {}, "boss": {}}
    for r in t["listStageWaveData"]:
        sets["wave"].setdefault(r["Enemy_Set"], []).append(r)
    for r in t["listStageInstantData"]:
        sets["instant"][r["Enemy_Set"]] = r
    for r in t["listStageBossData"]:
        sets["boss"][r["Enemy_Set"]] = r
    majors, normals = {}, {}
    for i, r in enumerate(t["listStageEnemyMajor"]):
        majors.setdefault((r["Mode"], r["Chapter_No"], r["Stage_No"]), []).append(r)
        if r["Monster_No"] not in enemies:
            err("listStageEnemyMajor", i, "Monster_No", f"enemy {r['Monster_No']} does not exist")
        if r["Reward_Set"] and r["Reward_Set"] not in boss_sets:
            err("listStageEnemyMajor", i, "Reward_Set", f"boss reward set {r['Reward_Set']} has no rows")
    for i, r in enumerate(t["listStageEnemyNormal"]):
        normals.setdefault((r["Mode"], r["Chapter_No"], r["Stage_No"]), []).append(r)
        if r["Enemy_No"] not in enemies:
            err("listStageEnemyNormal", i, "Enemy_No", f"enemy {r['Enemy_No']} does not exist")
        weight("listStageEnemyNormal", i, r, "Gen_Rate")
    for i, s in enumerate(t["listStageData"]):
        key = (s["Mode"], s["Chapter_No"], s["Stage_No"])
        rooms.setdefault((s["Mode"], s["Chapter_No"]), []).append(s["Stage_No"])
        if (s["Mode"], s["Chapter_No"]) not in chapters:
            err("listStageData", i, "Chapter_No", f"chapter {s['Chapter_No']} of mode {s['Mode']} does not exist")
        if not 0 <= s["NPC"] <= 4:
            err("listStageData", i, "NPC", f"{s['NPC']} is not 0 to 4")
        kind = s["Stage_Type"]
        room_majors = sorted(majors.get(key, []), key=lambda m: m["Gen_Order"])
        bosses = [m for m in room_majors if m["Locator"] == 1]
        if kind == 1:
            row = sets["instant"].get(s["Enemy_Set"])
            if row is None:
                err("listStageData", i, "Enemy_Set", f"instant set {s['Enemy_Set']} has no StageInstantData row")
                continue
            total = row["Enemy_Total"]
            if not 2 <= row["Gen_Limit"] <= total and total > 1:
                err("listStageInstantData", s["Enemy_Set"], "Gen_Limit", "must lie from 2 to Enemy_Total")
        elif kind == 2:
            waves = sorted(sets["wave"].get(s["Enemy_Set"], []), key=lambda w: w["Wave_No"])
            if not waves:
                err("listStageData", i, "Enemy_Set", f"wave set {s['Enemy_Set']} has no StageWaveData rows")
                continue
            if [w["Wave_No"] for w in waves] != list(range(1, len(waves) + 1)):
                err("listStageWaveData", s["Enemy_Set"], "Wave_No", "waves must be numbered 1, 2, ...")
            total = sum(w["Gen_Enemy"] for w in waves)
        elif kind == 3:
            row = sets["boss"].get(s["Enemy_Set"])
            if row is None:
                err("listStageData", i, "Enemy_Set", f"boss set {s['Enemy_Set']} has no StageBossData row")
                continue
            if not bosses:
                err("listStageData", i, "Stage_Type", "a boss room needs a StageEnemyMajor row with Locator 1")
                continue
            if [m["Gen_Order"] for m in bosses] != list(range(1, len(bosses) + 1)):
                err("listStageEnemyMajor", i, "Gen_Order", "the bosses of a room must come first in Gen_Order")
            total = max(row["Gen_Limit"], len(bosses))
        else:
            err("listStageData", i, "Stage_Type", f"{kind} is not a room type")
            continue
        if kind != 3 and bosses:
            err("listStageData", i, "Stage_Type", "a room with a boss (Locator 1) must be a BOSS room")
        taken = {m["Gen_Order"] for m in room_majors if 1 <= m["Gen_Order"] <= total}
        room_normals = [n for n in normals.get(key, []) if n["Gen_Rate"] > 0]
        if len(taken) < total and not room_normals:
            err("listStageData", i, "Stage_No", "the room spawns ordinary enemies but has no StageEnemyNormal rows")
    for (mode, no), c in chapters.items():
        got = sorted(rooms.get((mode, no), []))
        if mode in (1, 2) and got != list(range(1, c["MaxStage"] + 1)):
            errors.append(f"listChapterData chapter {no} mode {mode}: rooms {got} do not match MaxStage {c['MaxStage']}")
        if not got:
            errors.append(f"listChapterData chapter {no} mode {mode}: no rooms")
    for i, d in enumerate(t["listDropEquipData"]):
        if d["Equip_No"] not in equipment:
            err("listDropEquipData", i, "Equip_No", f"equipment '{d['Equip_No']}' does not exist")
        weight("listDropEquipData", i, d, "Chance")
        weight("listDropEquipData", i, d, "ChanceAgain")
    for i, d in enumerate(t["listDropMaterialData"]):
        if d["Material_No"] not in materials:
            err("listDropMaterialData", i, "Material_No", f"material '{d['Material_No']}' does not exist")
        weight("listDropMaterialData", i, d, "Chance")
        weight("listDropMaterialData", i, d, "ChanceAgain")
        if not 0 < d["Min_Qty"] <= d["Max_Qty"]:
            err("listDropMaterialData", i, "Min_Qty", "amounts must satisfy 0 < Min_Qty <= Max_Qty")
    for table in ("listDropEquipData", "listDropMaterialData"):
        sums = {}
        for d in t[table]:
            k = (d["Mode"], d["Chapter_No"])
            sums[k] = (sums.get(k, (0, 0))[0] + d["Chance"], sums.get(k, (0, 0))[1] + d["ChanceAgain"])
        for k, (a, b) in sums.items():
            if a > 1 or b > 1:
                errors.append(f"{table} mode {k[0]} chapter {k[1]}: chances add up to more than 1")
    for i, e in enumerate(t["listEnemyData"]):
        text("listEnemyData", i, "Name", e["Name"])
        for col in ("Gen_Sound", "Death_Sound", "Attack_Sound_1", "Attack_Sound_2", "Attack_Sound_3"):
            if e[col] and e[col] not in sounds:
                err("listEnemyData", i, col, f"'{e[col]}' is not a sound")
        if not 0 <= e["Heal_Chance"] <= 1:
            err("listEnemyData", i, "Heal_Chance", "must lie from 0 to 1")
        if e["Move_Min"] > e["Move_Max"]:
            err("listEnemyData", i, "Move_Min", "must not exceed Move_Max")
    for i, b in enumerate(t["listSlimeBookData"]):
        if b["Monster_No"] not in enemies:
            err("listSlimeBookData", i, "Monster_No", f"enemy {b['Monster_No']} does not exist")
        text("listSlimeBookData", i, "Name", b["Name"])
        text("listSlimeBookData", i, "Desc", b["Desc"])
        reward("listSlimeBookData", i, b)

    # Characters, equipment, relics.
    for i, c in enumerate(t["listCharacterData"]):
        if c["Skill_No"] not in skills:
            err("listCharacterData", i, "Skill_No", f"skill '{c['Skill_No']}' does not exist")
        for col in ("Name", "Desc", "Unlock_Desc"):
            text("listCharacterData", i, col, c[col])
        for col in ("Damage_Sound", "Death_Sound"):
            if c[col] not in sounds:
                err("listCharacterData", i, col, f"'{c[col]}' is not a sound")
    if not any(c["Default"] == 1 and c["Is_Open"] == 1 for c in t["listCharacterData"]):
        errors.append("listCharacterData: no open character is owned by a new account (Default 1)")
    for i, s in enumerate(t["listCharacterStatData"]):
        if s["Char"] not in characters:
            err("listCharacterStatData", i, "Char", f"character '{s['Char']}' does not exist")
        text("listCharacterStatData", i, "Desc", s["Desc"])
    for i, s in enumerate(t["listCharacterSkillData"]):
        if s["Skill_Sound"] not in sounds:
            err("listCharacterSkillData", i, "Skill_Sound", f"'{s['Skill_Sound']}' is not a sound")
    for i, e in enumerate(t["listEquipmentData"]):
        no = e["No"]
        if len(no) != 8 or not no.isdigit() or int(no[-2:]) != e["Class"]:
            err("listEquipmentData", i, "No", "must be eight digits ending with the class")
        if e["Material"] not in materials:
            err("listEquipmentData", i, "Material", f"material '{e['Material']}' does not exist")
        for col in ("Item_Name", "Item_Desc", "Option_Desc"):
            text("listEquipmentData", i, col, e[col])
        if e["Weapon_Sound"] and e["Weapon_Sound"] not in sounds:
            err("listEquipmentData", i, "Weapon_Sound", f"'{e['Weapon_Sound']}' is not a sound")
        if e["Equip_Part"] == 5 and no not in {d["Equipment_No"] for d in t["listDroneData"]}:
            err("listEquipmentData", i, "No", "a drone item needs a DroneData row")
    for i, d in enumerate(t["listDroneData"]):
        if d["Equipment_No"] not in equipment or equipment[d["Equipment_No"]]["Equip_Part"] != 5:
            err("listDroneData", i, "Equipment_No", f"'{d['Equipment_No']}' is not a drone item")
        if d["Attack_Sound"] not in sounds:
            err("listDroneData", i, "Attack_Sound", f"'{d['Attack_Sound']}' is not a sound")
    for i, m in enumerate(t["listMaterialData"]):
        text("listMaterialData", i, "Item_Name", m["Item_Name"])
        text("listMaterialData", i, "Item_Desc", m["Item_Desc"])
    for i, r in enumerate(t["listRelicData"]):
        kind = relic_kind(r["No"])
        if kind is None or kind < 0:
            err("listRelicData", i, "No", f"'{r['No']}' does not map to a relic kind")
        elif r["Type_enum"] != kind:
            err("listRelicData", i, "Type_enum", f"{r['Type_enum']} differs from the dictionary's {kind}")
        for col in ("Relic", "Desc", "Accu_Desc"):
            text("listRelicData", i, col, r[col])
    for i, r in enumerate(t["listRelicRewardData"]):
        relic("listRelicRewardData", i, "Relic_No", r["Relic_No"], "Relic_Type", r, "Own_Limit")
        weight("listRelicRewardData", i, r, "Chance")
    for i, r in enumerate(t["listStartRewardData"]):
        weight("listStartRewardData", i, r, "Chance")
        if r["Reward_Group"] == 1:
            relic("listStartRewardData", i, "Reward_No", str(r["Reward_No"]), "Relic_Type", r)
        elif r["Reward_Type"] not in (11, 21, 42):
            err("listStartRewardData", i, "Reward_Type", "a start reward card must be gold 11, cash 21 or material 42")
        else:
            reward("listStartRewardData", i, r)
    for i, r in enumerate(t["listBossRewardData"]):
        weight("listBossRewardData", i, r, "Chance")
        if r["Reward_Group"] == 1:
            relic("listBossRewardData", i, "Reward_No", r["Reward_No"])
        else:
            reward("listBossRewardData", i, r)
    for table in ("listTimeAttackRelicData", "listDailyDungeonRelicData"):
        for i, r in enumerate(t[table]):
            relic(table, i, "Relic_No", r["Relic_No"], "Relic_Type", r, "Own_Limit")
            weight(table, i, r, "Chance")
    for i, r in enumerate(t["listStoreRewardData"]):
        weight("listStoreRewardData", i, r, "Chance")
        if r["Reward_Type"] not in (41, 42):
            err("listStoreRewardData", i, "Reward_Type", "the store sells equipment 41 or materials 42")
        reward("listStoreRewardData", i, r)
        if r["Cost_Type"] not in (10, 20) or r["Cost_Qty"] <= 0:
            err("listStoreRewardData", i, "Cost_Type", "price must be gold 10 or cash 20 with a positive amount")
    for i, r in enumerate(t["listDevilRewardData"]):
        weight("listDevilRewardData", i, r, "Chance")
        relic("listDevilRewardData", i, "Reward_Relic_A", r["Reward_Relic_A"], "Relic_Type_A", r, "Relic_A_Own_Limit")
        relic("listDevilRewardData", i, "Reward_Relic_B", r["Reward_Relic_B"], "Relic_Type_B", r, "Relic_B_Own_Limit")
    for i, r in enumerate(t["listTombRewardData"]):
        weight("listTombRewardData", i, r, "Chance")
        relic("listTombRewardData", i, "Reward_Relic", r["Reward_Relic"], "Relic_Type", r, "Own_Limit")
        if not 1 <= r["Reward_Qty"] <= r["Own_Limit"]:
            err("listTombRewardData", i, "Reward_Qty", "must lie from 1 to Own_Limit")
    for i, r in enumerate(t["listDoctorRewardData"]):
        weight("listDoctorRewardData", i, r, "Chance")
        relic("listDoctorRewardData", i, "Relic_No", r["Relic_No"], "Relic_Type", r, "Own_Limit")
    for i, r in enumerate(t["listADRewardData"]):
        weight("listADRewardData", i, r, "Chance")
        relic("listADRewardData", i, "Relic_No", r["Relic_No"], "Relic_Type", r, "Own_Limit")
    npc_sums = {}
    for i, r in enumerate(t["listNPCChanceData"]):
        weight("listNPCChanceData", i, r, "Chance")
        npc_sums.setdefault((r["Mode"], r["Chapter"]), []).append(r["Chance"])
    for k, chances in npc_sums.items():
        if len(chances) > 4 or sum(chances) > 1:
            errors.append(f"listNPCChanceData mode {k[0]} chapter {k[1]}: at most four rows whose chances add up to 1")
    ad_keys = {(r["Mode"], r["Chapter"]) for r in t["listADChanceData"]}
    for i, r in enumerate(t["listADChanceData"]):
        if not 0 <= r["Chance"] <= 1:
            err("listADChanceData", i, "Chance", "must lie from 0 to 1")
    for k in npc_sums:
        if k not in ad_keys:
            errors.append(f"listADChanceData: no row for mode {k[0]} chapter {k[1]}, where NPCs appear")

    # Shop.
    for i, p in enumerate(t["listShopProductData"]):
        text("listShopProductData", i, "Name", p["Name"])
        if p["Cost_Type"] not in (10, 20, 81, 99):
            err("listShopProductData", i, "Cost_Type", f"{p['Cost_Type']} is not a cost type")
    for i, r in enumerate(t["listShopProductRewardData"]):
        if r["Product_No"] not in products:
            err("listShopProductRewardData", i, "Product_No", f"product '{r['Product_No']}' does not exist")
        reward("listShopProductRewardData", i, r)
    for table in ("listPopupShopDailyData", "listPopupShopLimitData", "listPopupShopWeeklyData",
                  "listPopupShopFirstData"):
        for i, r in enumerate(t[table]):
            if r["Product_No"] not in products:
                err(table, i, "Product_No", f"product '{r['Product_No']}' does not exist")
    boxes = {r["Chest_No"] for r in t["listShopBoxData"]}
    for i, r in enumerate(t["listShopBoxRewardData"]):
        if r["Chest_No"] not in boxes:
            err("listShopBoxRewardData", i, "Chest_No", f"box {r['Chest_No']} does not exist")
        if r["Reward_Type"] != 41:
            err("listShopBoxRewardData", i, "Reward_Type", "a box gives equipment (41)")
        reward("listShopBoxRewardData", i, r)
        weight("listShopBoxRewardData", i, r, "Rate")
    for i, r in enumerate(t["listShopRandomRewardData"]):
        weight("listShopRandomRewardData", i, r, "Rate")
        reward("listShopRandomRewardData", i, r, qty_col=None)

    # Quests and rewards over time.
    achievements = {a["No"] for a in t["listAchievementData"]}
    for i, a in enumerate(t["listAchievementData"]):
        text("listAchievementData", i, "Desc", a["Desc"])
    for i, r in enumerate(t["listAchievementRewardData"]):
        if r["Achievement_No"] not in achievements:
            err("listAchievementRewardData", i, "Achievement_No", f"achievement {r['Achievement_No']} does not exist")
        reward("listAchievementRewardData", i, r)
    for table in ("listSeasonRewardData", "listTimeAttackRewardData", "listDailyDungeonRewardData"):
        for i, r in enumerate(t[table]):
            reward(table, i, r)
    for i, p in enumerate(t["listPushData"]):
        text("listPushData", i, "Title", p["Title"])
        text("listPushData", i, "Text", p["Text"])
    for i, tut in enumerate(t["listTutorialData"]):
        if not tut["Desc"]:
            err("listTutorialData", i, "Desc", "a tutorial needs at least one line")
        for key in tut["Desc"]:
            text("listTutorialData", i, "Desc", key)
    for i, e in enumerate(t["listErrorCodeData"]):
        text("listErrorCodeData", i, "Error_Desc", e["Error_Desc"])
    return errors


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "content", "NewJson", "common")
    tables, errors = check_shape(folder)
    if not errors:
        errors = check_refs(tables)
    for e in errors:
        print(e)
    print(f"{len(tables)} tables, {sum(len(v) for v in tables.values())} rows, {len(errors)} errors")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
