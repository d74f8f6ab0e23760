#!/usr/bin/env python3
"""Generates the game-balance table set: content/NewJson/common/*.json.

The tables are authored here, in one place, so that numbers that depend on each other (rooms and
their spawn sets, items and the drops, shops and rewards that name them, relic offers and the relic
table, text keys and their texts) stay coherent. Regular tables are built by rules; irregular ones
are written out as literal rows below. Texts live in table_texts.py.

Run:  python3 tools/gen_tables.py        (writes the assets, then runs the game's table check on them)

The table schema (each table's columns, in order, with their kinds) and the relic kind of each relic
number come from the game itself, through its table tool `qm_table_check` (tools/CMakeLists.txt): it
is found through QM_TABLE_CHECK, else in build/release/tools or build/sanitize/tools. The same tool
checks the written assets with the game's loader and table check, so the rules live in one place.

Index
  [Sounds] [Texts] [Enemies] [Chapters and rooms] [Challenges] [Equipment] [Characters]
  [Relics and offers] [Shop] [Quests] [System tables] [Assets]

Enemy numbers and the kinds of their object templates (one template per number):
  1001 Green Slime    pattern engine      1013 Flame Slime    Enemy_Slime_Fire
  1002 Blue Slime     pattern engine      1014 Bubble Slime   Enemy_Slime_Bubble
  1003 Red Slime      pattern engine      1015 Bomb Slime     Enemy_Slime_Bomb
  1004 Spin Slime     Enemy_Slime_Spin    1016 Green Tower    Enemy_Slime_Green_Tower (splits into 1021)
  1005 Buzz Slime     Enemy_Slime_Bumblebee 1017 Slime Queen  Enemy_Slime_Queen (summons 1021)
  1006 Zombie Slime   Enemy_Slime_Zombie (summon of 2006 only: it is invincible)
  1007 Stone Slime    Enemy_Slime_Stone   1018 Tentacle Slime Enemy_Slime_Tentacle
  1008 Brick Slime    Enemy_Slime_Brick   1019 Spring Slime   Enemy_Slime_Trampolin
  1009 Laser Slime    Enemy_Slime_Laser   1020 Aura Slime     Enemy_Slime_Aura
  1010 Orb Slime      Enemy_Slime_Orb     1021 Mini Slime     pattern engine (summons, split-offs)
  1011 Totem Slime    Enemy_Slime_Totem   1022 Sand Slime     pattern engine (PATROL HIDE)
  1012 Turret Slime   Enemy_Slime_Turret  1023 Ghost Slime    pattern engine (MOVE TELEPORT)
                                          1024 Cactus Slime   pattern engine
  2001 Megaphone Giant Enemy_Slime_Megaphone_Giant   2012 Shaman Giant   Enemy_Slime_Shaman_Giant
  2002 Sand Giant      Enemy_Slime_Sand_Giant        2013 Ghost Giant    Enemy_Slime_Ghost_Giant
  2003 Spin Giant      Enemy_Slime_Spin_Giant        2014 Basalt Giant   Enemy_Slime_Basalt_Giant
  2004 Pink Giant      Enemy_Slime_Pink_Giant        2015 Berserker Giant Enemy_Slime_Berserker_Giant
  2005 Tar Giant       Enemy_Slime_Tar_Giant         2016 Berserker Giant II Enemy_Slime_Berserker_Giant2
  2006 Zombie Giant    Enemy_Slime_Zombie_Giant (summons 1006)  2017 Tesla Giant Enemy_Slime_Tesla_Giant
  2007 Aura Giant      Enemy_Slime_Aura_Giant (wards use its record; they need no row)
  2008 Laser Giant     Enemy_Slime_Laser_Giant2      2018 TNT Giant      Enemy_Slime_TNT_Giant
  2009 Orb Giant       pattern engine (+ Enemy_Slime_Orb_Giant marker)  2019 Cactus Giant Enemy_Slime_Cactus_Giant
  2010 Totem Giant     Enemy_Slime_Totem_Giant       2020 Bomb Giant     Enemy_Slime_Bomb_Giant
  2011 Tower Giant     Enemy_Slime_Tower_Giant       2021 Barricade Giant Enemy_Slime_Barricade_Giant
                                                     2022 Rocket Giant   Enemy_Slime_Rocket_Giant
Attack columns follow the attack entries of each kind's pattern list: attack n of a row is the record
of the ATK0n entries; a range of -1 means "never started by range"; the speed is a dash speed
(units/s), a jump duration (s) or a turning speed, as the entry's type reads it.
"""
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)

import table_texts as TX  # noqa: E402

OUT_DIR = os.path.join(ROOT, "content", "NewJson", "common")


def table_check():
    """The path of the game's table tool."""
    given = os.environ.get("QM_TABLE_CHECK")
    found = [given] if given else [os.path.join(ROOT, "build", b, "tools", "qm_table_check") for b in ("release", "sanitize")]
    for path in found:
        if os.path.isfile(path) and os.access(path, os.X_OK):
            return path
    sys.exit("qm_table_check not found (looked at: " + ", ".join(found) + "); build it with "
             "`cmake --build build/release --target qm_table_check` or set QM_TABLE_CHECK")


_GAME = json.loads(subprocess.run([table_check(), "--schema"], check=True, capture_output=True, text=True).stdout)
# Column lists of the tables: key -> [(column, kind)], in column order; kinds: int, float, text, textlist.
SCHEMA = {key: [tuple(c) for c in cols] for key, cols in _GAME["tables"].items()}


def relic_kind(number):
    """GameDataDefine::_dicRelic: the kind of a relic number, -1 for NO_RELIC, None without a key."""
    return _GAME["relics"].get(number)

T = {key: [] for key in SCHEMA}  # the table set being built


def add(table, **values):
    """Appends a row; the values must be exactly the table's columns."""
    cols = SCHEMA[table]
    names = [c for c, _ in cols]
    if set(values) != set(names):
        raise KeyError(f"{table}: missing {set(names) - set(values)}, unknown {set(values) - set(names)}")
    row = {}
    for col, kind in cols:
        v = values[col]
        if kind == "int":
            if isinstance(v, float):
                assert v == int(v), (table, col, v)
                v = int(v)
        elif kind == "float":
            v = round(float(v), 6)
        row[col] = v
    T[table].append(row)
    return row


# [Sounds] --------------------------------------------------------------------------------------
BGM = ["bgm_intro", "bgm_lobby", "bgm_title", "bgm_chapter_tomb"]
FX = """fx_boss_warning fx_boss_reward fx_coin fx_material fx_equipment fx_heart fx_reward fx_portal_open
fx_portal_in fx_portal_out fx_lobby_transition fx_button fx_equip_upgrade fx_equip_fusion fx_reward_ui
fx_chapter_start fx_chapter_end fx_chapter_clear fx_equip_dismantle fx_box_open fx_char_unlock fx_char_levelup
fx_talent_allot fx_talent_reset fx_npc_devil fx_npc_store fx_npc_tombraider fx_npc_ad fx_relic fx_npc_doctor
fx_enemy_gen_wave fx_slime_landing fx_slime_landing_heavy fx_slime_mud_mudpad fx_slime_sand_burrow
fx_slime_sand_popup fx_slime_laser_aim fx_slime_aura_on fx_slime_aura_off fx_slime_barricade_beam
fx_slime_ice_icepad fx_slime_volcano_firepad fx_slime_basalt_burrow fx_slime_basalt_popup
fx_slime_poison_poisonpad fx_slime_zombie1 fx_slime_zombie2 fx_slime_taser_boom fx_slime_minimi_transform
fx_slime_minimi_boom fx_slime_granade_boom fx_slime_soundwave_note fx_skill_taser_boom fx_skill_minimi_transform
fx_skill_minimi_boom fx_skill_granade_boom fx_skill_soundwave_note fx_slime_melee fx_slime_jump fx_slime_shoot
fx_slime_spin_dash fx_slime_wing_dash fx_slime_shoot_howitzer fx_slime_boom fx_slime_sand_shoot
fx_slime_stone_rolling fx_slime_stone_shoot fx_slime_laser fx_slime_rocket_shoot fx_slime_megaphone_sonic
fx_slime_ice_shoot fx_slime_fire fx_slime_boomerang_shoot fx_slime_poison_dash fx_slime_cactus_shoot
fx_slime_tesla_shoot fx_slime_wave_shoot fx_slime_berserker_shoot fx_slime_green_death fx_slime_green_gen
fx_slime_shaman_warning fx_drone_atk_mine_boom fx_drone_atk_mine fx_drone_atk_revolve fx_drone_atk_fire
fx_drone_atk_laser fx_slime_ghost_shoot fx_slime_ghost_dash fx_slime_tentacle_pierce fx_slime_tentacle_dash
fx_slime_tar_dash fx_slime_tar_shoot fx_weapon_rl_boom fx_equipment_install fx_equipment_uninstall
fx_equipment_select fx_equipment_deselect fx_revive fx_skill_turret_railgun fx_relic_robot fx_relic_energebolt
fx_relic_laser fx_relic_missle fx_relic_chainlightning fx_relic_hammer fx_relic_turret fx_relic_turret_shoot
fx_relic_charkram fx_relic_sword fx_relic_spiralsaw fx_relic_buffbeacon fx_relic_laserfence fx_no_sound
fx_skill_turret fx_boss_dead fx_mail fx_slime_mini_spawn fx_button2 fx_button3 fx_weapon_sg_reload
fx_slime_impact_01 fx_slime_impact_02 fx_slime_impact_03 fx_wall_impact_01 fx_wall_impact_02 fx_wall_impact_03
fx_weapon_ar_01 fx_weapon_ar_02 fx_weapon_ar_03 fx_weapon_smg_01 fx_weapon_smg_02 fx_weapon_smg_03
fx_relic_frozendagger fx_slime_basalt_burrow2 fx_slime_jet_attack fx_slime_megaphone_sonic_big
fx_slime_berserker_stomp fx_slime_spin_bullet fx_slime_laser_short""".split()
assert len(FX) == 139 and FX[6] == "fx_reward" and FX[112] == "fx_no_sound"
QUIET_FX = {n for n in FX if n.startswith(("fx_weapon_", "fx_slime_impact", "fx_wall_impact", "fx_coin"))}

# [Texts] ---------------------------------------------------------------------------------------
JSON_TEXTS = {}  # table-field texts: key -> (en, ko, jp)


def text(key, triple):
    """Registers the texts of a table-column key and returns the key."""
    assert len(triple) == 3 and all(isinstance(s, str) and s for s in triple), key
    if key in JSON_TEXTS and JSON_TEXTS[key] != triple:
        raise ValueError(f"text key {key} given twice with different texts")
    JSON_TEXTS[key] = triple
    return key


def fmt(triple, *args):
    return tuple(s.format(*args) for s in triple)


def join(a, b, sep=(" ", " ", "")):
    return tuple(x + s + y for x, s, y in zip(a, sep, b))


# [Enemies] -------------------------------------------------------------------------------------
NO_ATK = (0, -1, 0, 0, 0)
DASH = lambda coe, rng, spd: (coe, rng, spd, 0, 0)            # noqa: E731  dash speed, units/s
JUMP = lambda coe, rng, dur: (coe, rng, dur, 0, 0)            # noqa: E731  jump duration, s
FIRE = lambda coe, rng, bspd, brng: (coe, rng, 1, bspd, brng)  # noqa: E731
TURN = lambda coe, rng, deg, brng: (coe, rng, deg, 0, brng)   # noqa: E731  turning fire, degrees/s

GEN, DEATH = "fx_slime_green_gen", "fx_slime_green_death"

# no: (monster type, move type, HP, At, coin, [attacks], (sound 1, 2, 3), overrides)
#   monster type: 1 ordinary, 2 elite, 3 giant. move type 3: spawned at the room's second centre.
ENEMIES = {
    1001: (1, 1, 120, 12, 10, [DASH(1.0, 5, 14)], ("fx_slime_melee", "", ""), {}),
    1002: (1, 1, 100, 10, 10, [FIRE(1.0, 9, 8, 14)], ("fx_slime_shoot", "", ""), {}),
    1003: (1, 1, 140, 14, 11, [JUMP(1.3, 7, 0.8)], ("fx_slime_jump", "", ""), {}),
    1004: (1, 1, 150, 13, 12, [DASH(1.1, 8, 16)], ("fx_slime_spin_dash", "", ""), {}),
    1005: (1, 1, 130, 12, 12, [DASH(1.2, 7, 12)], ("fx_slime_wing_dash", "", ""), {}),
    1006: (1, 1, 60, 10, 0, [DASH(1.0, 2.5, 6)], ("fx_slime_zombie1", "fx_slime_zombie2", ""), {"Heal_Chance": 0.0}),
    1007: (1, 1, 260, 16, 14, [DASH(1.2, 6, 12), FIRE(1.0, 10, 7, 14)], ("fx_slime_stone_rolling", "fx_slime_stone_shoot", ""), {}),
    1008: (1, 1, 180, 12, 12, [FIRE(1.0, 10, 7, 16)], ("fx_slime_shoot", "", ""), {}),
    1009: (1, 1, 160, 14, 13, [FIRE(1.2, 12, 0, 20), TURN(1.0, 12, 90, 20)], ("fx_slime_laser_aim", "fx_slime_laser", ""), {}),
    1010: (1, 1, 170, 12, 13, [DASH(1.0, 6, 2), FIRE(1.0, 10, 9, 15)], ("fx_slime_shoot", "fx_slime_shoot", ""), {}),
    1011: (1, 3, 200, 13, 13, [FIRE(1.0, 14, 7, 18)], ("fx_slime_shoot", "", ""), {}),
    1012: (1, 3, 220, 10, 13, [TURN(0.8, 12, 360, 14), FIRE(1.0, 12, 8, 14)], ("fx_slime_shoot", "fx_slime_shoot", ""), {}),
    1013: (1, 1, 180, 15, 13, [FIRE(1.1, 5, 6, 6), TURN(0.6, 5, 120, 6)], ("fx_slime_fire", "fx_slime_fire", ""), {}),
    1014: (1, 1, 150, 11, 12, [DASH(1.0, 4, 10), FIRE(1.0, 9, 7, 13)], ("fx_slime_melee", "fx_slime_shoot", ""), {}),
    1015: (2, 1, 120, 18, 20, [DASH(1.2, 5, 13)], ("fx_slime_melee", "fx_slime_boom", ""), {}),
    1016: (2, 3, 400, 12, 25, [FIRE(1.0, 12, 7, 16)], ("fx_slime_shoot", "", ""), {}),
    1017: (2, 1, 450, 14, 28, [FIRE(1.0, 10, 7, 14), FIRE(0.0, 15, 6, 10)], ("fx_slime_shoot", "fx_slime_mini_spawn", ""), {}),
    1018: (1, 1, 300, 16, 15, [DASH(1.2, 4, 1), DASH(1.0, 5, 1), DASH(1.0, 8, 6)],
           ("fx_slime_tentacle_pierce", "fx_slime_tentacle_pierce", "fx_slime_tentacle_dash"), {}),
    1019: (1, 1, 160, 14, 13, [DASH(1.2, 8, 14)], ("fx_slime_jump", "", ""), {}),
    1020: (2, 1, 300, 8, 22, [FIRE(0.8, 10, 6, 12)], ("fx_slime_aura_on", "", ""), {}),
    1021: (1, 1, 50, 8, 4, [DASH(0.8, 4, 12)], ("fx_slime_melee", "", ""), {"Heal_Chance": 0.02}),
    1022: (1, 1, 170, 13, 13, [FIRE(1.0, 8, 8, 12)], ("fx_slime_sand_shoot", "", ""), {}),
    1023: (1, 1, 160, 14, 14, [FIRE(1.0, 9, 7, 13), DASH(1.2, 6, 14)], ("fx_slime_ghost_shoot", "fx_slime_ghost_dash", ""), {}),
    1024: (1, 1, 180, 13, 13, [FIRE(1.0, 9, 7, 12)], ("fx_slime_cactus_shoot", "", ""), {}),
    2001: (3, 1, 3000, 20, 200, [FIRE(1.0, 14, 6, 16), FIRE(1.5, 14, 5, 18), JUMP(1.5, 8, 1.0)],
           ("fx_slime_megaphone_sonic", "fx_slime_megaphone_sonic_big", "fx_slime_landing_heavy"), {}),
    2002: (3, 1, 3500, 22, 220, [FIRE(1.0, 12, 8, 14), JUMP(1.6, 9, 1.1), DASH(1.3, 10, 14)],
           ("fx_slime_sand_shoot", "fx_slime_landing_heavy", "fx_slime_melee"), {}),
    2003: (3, 1, 3800, 22, 230, [DASH(1.2, 10, 16), (1.0, 12, 14, 8, 14)], ("fx_slime_spin_dash", "fx_slime_spin_bullet", ""), {}),
    2004: (3, 1, 3200, 20, 200, [JUMP(1.5, 8, 1.0), DASH(1.4, 12, 18), FIRE(1.0, 12, 7, 14)],
           ("fx_slime_landing_heavy", "fx_slime_melee", "fx_slime_shoot"), {}),
    2005: (3, 1, 4200, 26, 250, [DASH(1.3, 10, 12), FIRE(1.0, 12, 7, 15)], ("fx_slime_tar_dash", "fx_slime_tar_shoot", ""), {}),
    2006: (3, 1, 3000, 22, 200, [DASH(1.5, 4, 1), FIRE(1.0, 12, 7, 14), JUMP(1.4, 8, 1.0)],
           ("fx_slime_zombie1", "fx_slime_shoot", "fx_slime_landing_heavy"), {}),
    2007: (3, 1, 4500, 24, 260, [(0.0, 30, 1, 0, 0), (0.0, 30, 1, 0, 0), DASH(1.5, 4.5, 1)], ("fx_slime_aura_on", "fx_slime_aura_on", "fx_slime_melee"), {}),
    2008: (3, 1, 5000, 28, 280, [FIRE(2.0, 30, 0, 30), FIRE(1.2, 14, 0, 20), TURN(1.0, 14, 60, 20)],
           ("fx_slime_laser", "fx_slime_laser_short", "fx_slime_laser_aim"), {}),
    2009: (3, 1, 4500, 24, 260, [DASH(1.0, 8, 2), FIRE(1.0, 12, 9, 16), FIRE(1.0, 12, 9, 16)], ("fx_slime_shoot", "fx_slime_shoot", "fx_slime_shoot"), {}),
    2010: (3, 3, 4800, 26, 270, [FIRE(1.0, 14, 8, 18), FIRE(0.8, 14, 8, 18)], ("fx_slime_shoot", "fx_slime_shoot", ""), {}),
    2011: (3, 3, 5200, 26, 280, [FIRE(1.0, 14, 8, 18), FIRE(1.0, 14, 8, 18), FIRE(1.2, 14, 6, 18)],
           ("fx_slime_shoot_howitzer", "fx_slime_shoot", "fx_slime_shoot_howitzer"), {}),
    2012: (3, 1, 5500, 28, 300, [(1.6, 20, 1, 0, 0), FIRE(1.0, 12, 7, 16)], ("fx_slime_shaman_warning", "fx_slime_shoot", ""), {}),
    2013: (3, 1, 6000, 30, 300, [FIRE(1.0, 12, 8, 16), DASH(1.3, 10, 16), FIRE(0.9, 14, 9, 18)],
           ("fx_slime_ghost_shoot", "fx_slime_ghost_dash", "fx_slime_ghost_shoot"), {}),
    2014: (3, 1, 7000, 32, 320, [(1.4, 10, 1, 0, 0), (1.8, 6, 1, 0, 0), FIRE(1.2, 14, 7, 18)],
           ("fx_slime_basalt_burrow", "fx_slime_basalt_popup", "fx_slime_boom"), {}),
    2015: (3, 1, 8000, 34, 350, [FIRE(1.0, 12, 8, 16), JUMP(1.8, 8, 1.0), DASH(1.4, 10, 18)],
           ("fx_slime_berserker_shoot", "fx_slime_berserker_stomp", "fx_slime_melee"), {}),
    2016: (3, 1, 9000, 36, 380, [FIRE(1.1, 12, 9, 16), JUMP(2.0, 8, 0.9), DASH(1.5, 10, 20)],
           ("fx_slime_berserker_shoot", "fx_slime_berserker_stomp", "fx_slime_melee"), {}),
    2017: (3, 1, 5000, 28, 280, [FIRE(1.0, 12, 9, 16), (1.5, 6, 1, 0, 0), DASH(1.3, 4, 1)],
           ("fx_slime_tesla_shoot", "fx_slime_taser_boom", "fx_slime_melee"), {}),
    2018: (3, 1, 6000, 30, 300, [FIRE(1.2, 12, 7, 16), JUMP(1.6, 9, 1.0), DASH(1.3, 10, 16)],
           ("fx_slime_granade_boom", "fx_slime_landing_heavy", "fx_slime_melee"), {}),
    2019: (3, 1, 4200, 26, 250, [FIRE(1.0, 12, 7, 14), FIRE(1.0, 12, 7, 14), JUMP(1.5, 8, 1.0)],
           ("fx_slime_cactus_shoot", "fx_slime_cactus_shoot", "fx_slime_landing_heavy"), {}),
    2020: (3, 1, 5800, 30, 300, [FIRE(1.3, 12, 6, 14), DASH(1.3, 10, 16), JUMP(1.6, 8, 1.0)],
           ("fx_slime_boom", "fx_slime_melee", "fx_slime_landing_heavy"), {}),
    2021: (3, 1, 6200, 30, 310, [(1.2, 14, 1, 0, 20), FIRE(1.0, 12, 8, 16)], ("fx_slime_barricade_beam", "fx_slime_shoot", ""), {}),
    2022: (3, 1, 6800, 32, 330, [FIRE(1.3, 16, 9, 20), FIRE(1.0, 12, 8, 16), JUMP(1.6, 8, 1.0)],
           ("fx_slime_rocket_shoot", "fx_slime_shoot", "fx_slime_landing_heavy"), {}),
}
GIANTS = [n for n, e in ENEMIES.items() if e[0] == 3]


def build_enemies():
    for order, (no, (mtype, move_type, hp, at, coin, atks, snd, over)) in enumerate(sorted(ENEMIES.items()), 1):
        giant = mtype == 3
        atks = list(atks) + [NO_ATK] * (3 - len(atks))
        row = dict(
            No=no, Name=text(f"enemy_name_{no}", TX.ENEMY_TEXTS[no][0]), Monster_Type=mtype, Move_Type=move_type,
            HP=hp, At=at, Knock_Back_Rate=0.1 if giant else (0.6 if mtype == 2 else 1.0),
            Hold_Time=1.5 if giant else 1.0,
            Move_Distance=5 if giant else 4, Move_Distance_Vari=2, Move_Speed=3 if giant else 3.5,
            Chase_Range=40 if giant else 30, Chase_Speed=4 if giant else 4.5,
            Chase_Distance=8 if giant else 6, Chase_Distance_Vari=2,
            Coin_Qty=coin, Heal_Chance=1.0 if giant else (0.08 if mtype == 2 else 0.05),
            Heal_Min=120 if giant else 20, Heal_Max=200 if giant else 40,
            Gen_Sound=GEN, Death_Sound=DEATH, Attack_Sound_1=snd[0], Attack_Sound_2=snd[1], Attack_Sound_3=snd[2],
            Move_Chance=0.5, Move_Min=1, Move_Max=3)
        for n, a in enumerate(atks, 1):
            row.update({f"At_Coe_{n}": a[0], f"Attack_Range_{n}": a[1], f"Attack_Speed_{n}": a[2],
                        f"Bullet_Speed_{n}": a[3], f"Bullet_Range_{n}": a[4]})
        row.update(over)
        add("listEnemyData", **row)
        # Monster log book: one-time reward by kind.
        rtype, qty = (21, 50) if giant else ((21, 20) if mtype == 2 else (11, 500))
        add("listSlimeBookData", Monster_No=no, Order=order, Name=row["Name"],
            Desc=text(f"enemy_desc_{no}", TX.ENEMY_TEXTS[no][1]), Reward_Type=rtype, Reward_No="0",
            Reward_Qty=qty, IsOpen=1)


# [Chapters and rooms] --------------------------------------------------------------------------
INSTANT, WAVE, BOSS = 1, 2, 3
NORMAL, HELL, TIME_ATTACK, GOLD, MAT, EQUIP = 1, 2, 3, 4, 5, 6
NPC_STORE, NPC_DOCTOR = 1, 4  # StageData::NPC = NPCType + 1

# chapter: rooms, boss rooms (room -> bosses), ordinary pool (enemy, weight), elites, boss-room minions
CHAPTERS = {
    1: dict(rooms=10, normals=[(1001, 40), (1002, 30), (1003, 20), (1014, 10)], elites=[1015, 1004],
            minions=[1001, 1021], bosses={NORMAL: {5: [2004], 10: [2006]}, HELL: {5: [2001], 10: [2007]}}),
    2: dict(rooms=12, normals=[(1001, 25), (1022, 25), (1024, 25), (1005, 15), (1004, 10)], elites=[1008, 1013],
            minions=[1022, 1024], bosses={NORMAL: {6: [2002], 12: [2019]}, HELL: {6: [2020], 12: [2021]}}),
    3: dict(rooms=12, normals=[(1009, 25), (1010, 25), (1012, 15), (1011, 15), (1019, 20)], elites=[1016, 1020],
            minions=[1019, 1010], bosses={NORMAL: {6: [2017], 12: [2008]}, HELL: {6: [2009], 12: [2012]}}),
    4: dict(rooms=15, normals=[(1013, 25), (1007, 20), (1015, 15), (1018, 20), (1003, 20)], elites=[1017, 1020],
            minions=[1013, 1003], bosses={NORMAL: {5: [2005], 10: [2003], 15: [2014]},
                                          HELL: {5: [2018], 10: [2020], 15: [2022]}}),
    5: dict(rooms=15, normals=[(1023, 25), (1018, 20), (1014, 15), (1010, 20), (1024, 20)], elites=[1017, 1016],
            minions=[1023, 1024], bosses={NORMAL: {5: [2013], 10: [2011], 15: [2015]},
                                          HELL: {5: [2010], 10: [2011], 15: [2016, 2015]}}),
}
LAST_CHAPTER = max(CHAPTERS)
BOSS_SETS = []  # (reward set, mode, chapter) of every placed boss, for the boss offers


def enemy_set(mode, chapter, room):
    return mode * 10000 + chapter * 100 + room


def chapter_row(no, mode, name_key, rooms, hp, hp_stage, at, at_stage, heal, heal_stage=0.0):
    add("listChapterData", No=no, Name=name_key, Type=mode, MaxStage=rooms, HPChaptCoe=hp, HPStageCoe=hp_stage,
        AtChaptCoe=at, AtStageCoe=at_stage, HealChaptCoe=heal, HealStageCoe=heal_stage, IsOpen=1,
        BGM="bgm_chapter_tomb", Mode=mode)


def room_spawns(mode, chapter, room, total, normals, elites):
    """Ordinary pool of a room and its elites at fixed places of the spawn order."""
    for no, w in normals:
        add("listStageEnemyNormal", Chapter_No=chapter, Stage_No=room, Enemy_No=no, Gen_Rate=w, Mode=mode)
    places = []
    if elites and room >= 3 and total >= 6:
        places.append(total // 2)
    if elites and room >= 7 and total >= 10:
        places.append(total - 1)
    for k, place in enumerate(places):
        # Locator 2: an elite (not a boss; exempt from head shots).
        add("listStageEnemyMajor", Chapter_No=chapter, Stage_No=room, Gen_Order=place,
            Monster_No=elites[(room + k) % len(elites)], Locator=2, Reward_Set=0, Mode=mode)


def instant_room(mode, chapter, room, limit, total, normals, elites, exp, npc=0):
    s = enemy_set(mode, chapter, room)
    add("listStageData", Chapter_No=chapter, Stage_No=room, Stage_Type=INSTANT, Enemy_Set=s,
        Relic_Exp_Const=exp[0], Relic_Exp_Coe=exp[1], NPC=npc, Mode=mode)
    add("listStageInstantData", Enemy_Set=s, Gen_Limit=min(limit, total), Enemy_Total=total)
    room_spawns(mode, chapter, room, total, normals, elites)


def wave_room(mode, chapter, room, waves, wave_time, normals, elites, exp, npc=0):
    s = enemy_set(mode, chapter, room)
    add("listStageData", Chapter_No=chapter, Stage_No=room, Stage_Type=WAVE, Enemy_Set=s,
        Relic_Exp_Const=exp[0], Relic_Exp_Coe=exp[1], NPC=npc, Mode=mode)
    for w, count in enumerate(waves, 1):
        add("listStageWaveData", Enemy_Set=s, Wave_No=w, Wave_Time=wave_time, Gen_Enemy=count)
    room_spawns(mode, chapter, room, sum(waves), normals, elites)


def boss_room(mode, chapter, room, bosses, minions, extra, delay, exp, npc=0):
    s = enemy_set(mode, chapter, room)
    add("listStageData", Chapter_No=chapter, Stage_No=room, Stage_Type=BOSS, Enemy_Set=s,
        Relic_Exp_Const=exp[0], Relic_Exp_Coe=exp[1], NPC=npc, Mode=mode)
    add("listStageBossData", Enemy_Set=s, Gen_Limit=len(bosses) + extra, Respawn_Delay=delay)
    for k, boss in enumerate(bosses, 1):
        reward_set = mode * 1000 + chapter * 10 + len([b for b in BOSS_SETS if b[1:] == (mode, chapter)]) + 1
        BOSS_SETS.append((reward_set, mode, chapter))
        add("listStageEnemyMajor", Chapter_No=chapter, Stage_No=room, Gen_Order=k, Monster_No=boss,
            Locator=1, Reward_Set=reward_set, Mode=mode)
    for no in minions:
        add("listStageEnemyNormal", Chapter_No=chapter, Stage_No=room, Enemy_No=no, Gen_Rate=50, Mode=mode)


def build_chapters():
    # Tutorial battle: chapter 0 of mode 1 (not offered in the lobby). Its row comes first so that the
    # last mode-1 row is the last normal chapter. The tutorial battle starts spawning only in its
    # first room, so the chapter is that one room, and every tutorial step happens in it: the wave
    # routine of the tutorial waits for each wave to die; 60 % of 50 relic experience is three of the
    # tutorial's 10-point kills; the slimes are tough enough (about three hits each) for the skill
    # gauge to fill while some of the 18 are still alive, as the skill step needs a skill kill.
    chapter_row(0, NORMAL, text("chapter_name_0", TX.CHAPTER_NAMES[0]), 1, 1.5, 0.0, 0.4, 0.0, 1.0)
    wave_room(NORMAL, 0, 1, [3, 4, 5, 6], 30, [(1001, 70), (1002, 30)], [], (50, 10))

    for mode in (NORMAL, HELL):
        for c, ch in CHAPTERS.items():
            hell = mode == HELL
            hp = round((1.6 ** (c - 1)) * (4.0 if hell else 1.0), 3)
            at = round((1.35 ** (c - 1)) * (2.5 if hell else 1.0), 3)
            heal = round((0.7 if hell else 1.0) - 0.05 * (c - 1), 3)
            name = join(TX.CHAPTER_NAMES[c], ("(Hell)", "(지옥)", "（地獄）")) if hell else TX.CHAPTER_NAMES[c]
            chapter_row(c, mode, text(f"chapter_name_{c}" + ("_hell" if hell else ""), name), ch["rooms"],
                        hp, 0.2, at, 0.03, heal)
            boss_rooms = ch["bosses"][mode]
            last = ch["rooms"]
            for r in range(1, last + 1):
                exp = (int((40 + 4 * r + 10 * (c - 1)) * (1.2 if hell else 1.0)), 12 + 2 * c)
                if r in boss_rooms:
                    npc = NPC_DOCTOR if r != last else 0
                    boss_room(mode, c, r, boss_rooms[r], ch["minions"], 2 + (c >= 3), 8 - 0.5 * c, exp, npc)
                    continue
                npc = NPC_STORE if r == last - 1 else 0
                if r % 3 == 2:
                    waves = [3 + c // 2 + w for w in range(3 if c < 4 else 4)]
                    wave_room(mode, c, r, waves, 25 - c, ch["normals"], ch["elites"], exp, npc)
                else:
                    limit = min(3 + c // 2 + r // 5, 7)
                    total = 8 + 2 * c + r
                    instant_room(mode, c, r, limit, total, ch["normals"], ch["elites"], exp, npc)
            # Random NPC after a room: store, devil, tomb raider, doctor (in this order).
            for k, chance in enumerate([0.08, 0.06, 0.05, 0.06], 1):
                add("listNPCChanceData", Mode=mode, Chapter=c, NPC=k, Chance=chance)
            add("listADChanceData", Mode=mode, Chapter=c, Chance=0.3)


# [Challenges] ----------------------------------------------------------------------------------
TA_DIFFICULTIES = {1: TX.LOCAL["local0110"], 2: TX.LOCAL["local0111"], 3: TX.LOCAL["local0112"], 4: TX.LOCAL["local0113"]}
TA_MAPS = [1, 2]  # the map numbers the server's TIME_ATTACK row may name


def build_challenges():
    # Time attack: the run's chapter is the difficulty; each level holds one room per difficulty.
    pools = {1: [1], 2: [2, 3], 3: [3, 4], 4: [4, 5]}
    last_giant = {1: 2004, 2: 2017, 3: 2014, 4: 2015}
    for d, diff_name in TA_DIFFICULTIES.items():
        chapter_row(d, TIME_ATTACK, text(f"chapter_name_ta_{d}", join(TX.TIME_ATTACK_NAME, diff_name, (" - ", " - ", " - "))),
                    1, [1.5, 3.0, 6.0, 12.0][d - 1], 0.0, [1.3, 2.0, 3.0, 4.5][d - 1], 0.0, 1.0)
        s = enemy_set(TIME_ATTACK, d, 1)
        total = 30 + 10 * (d - 1)
        add("listStageData", Chapter_No=d, Stage_No=1, Stage_Type=INSTANT, Enemy_Set=s, Relic_Exp_Const=80,
            Relic_Exp_Coe=20, NPC=0, Mode=TIME_ATTACK)
        add("listStageInstantData", Enemy_Set=s, Gen_Limit=6 + d // 2, Enemy_Total=total)
        normals = {}
        for c in pools[d]:
            for no, w in CHAPTERS[c]["normals"]:
                normals[no] = normals.get(no, 0) + w
        for no, w in sorted(normals.items()):
            add("listStageEnemyNormal", Chapter_No=d, Stage_No=1, Enemy_No=no, Gen_Rate=w, Mode=TIME_ATTACK)
        elites = [e for c in pools[d] for e in CHAPTERS[c]["elites"]]
        for k, place in enumerate(range(10, total, 10)):
            add("listStageEnemyMajor", Chapter_No=d, Stage_No=1, Gen_Order=place, Monster_No=elites[k % len(elites)],
                Locator=2, Reward_Set=0, Mode=TIME_ATTACK)
        add("listStageEnemyMajor", Chapter_No=d, Stage_No=1, Gen_Order=total, Monster_No=last_giant[d],
            Locator=2, Reward_Set=0, Mode=TIME_ATTACK)
        # Grades: a clear faster than Time earns the grade (4 = S ... 1 = C).
        for m in TA_MAPS:
            s_time = int((150 + 45 * (d - 1)) * (1.0 if m == 1 else 1.1))
            for grade, factor in ((4, 1.0), (3, 1.35), (2, 1.8), (1, 2.5)):
                add("listTimeAttackGradeData", Chapter_No=d, Stage_No=m, Grade=grade, Time=int(s_time * factor))
            for grade in (1, 2, 3, 4):
                rewards = [(11, "0", 1000 * d * grade), (21, "0", 10 * d * grade)]
                if grade >= 3:
                    rewards.append((9900 + min(d + grade - 2, 5), str(9900 + min(d + grade - 2, 5)), 1))
                elif grade == 2:
                    rewards.append((42, "43002", d))
                for i, (rt, rno, qty) in enumerate(rewards, 1):
                    add("listTimeAttackRewardData", Chapter_No=d, Stage_No=m, grade=grade, index=i,
                        Reward_Type=rt, Reward_No=rno, Reward_Qty=qty)

    # Daily dungeons: chapter 1 of modes 4 to 6; a run has as many rooms as the player's final cleared
    # normal chapter, so every room number up to the last normal chapter has a row.
    daily_pools = {
        GOLD: [(1001, 40), (1002, 30), (1021, 30)],
        MAT: [(1007, 30), (1008, 30), (1022, 40)],
        EQUIP: [(1009, 30), (1012, 30), (1019, 40)],
    }
    daily_giants = {GOLD: 2004, MAT: 2002, EQUIP: 2017}
    for mode in (GOLD, MAT, EQUIP):
        chapter_row(1, mode, text(f"chapter_name_daily_{mode}", TX.DAILY_NAMES[mode]), LAST_CHAPTER,
                    2.0, 0.5, 1.0, 0.15, 1.0)
        for r in range(1, LAST_CHAPTER + 1):
            exp = (60 + 10 * r, 20)
            if r % 2 == 1:
                instant_room(mode, 1, r, 4 + r // 2, 10 + 3 * r, daily_pools[mode], [], exp)
            else:
                wave_room(mode, 1, r, [4 + r, 5 + r, 6 + r], 25, daily_pools[mode], [], exp)
                add("listStageEnemyMajor", Chapter_No=1, Stage_No=r, Gen_Order=15 + 3 * r, Monster_No=daily_giants[mode],
                    Locator=2, Reward_Set=0, Mode=mode)
            # Rewards of a run that cleared r rooms.
            if mode == GOLD:
                rewards = [(11, "0", 4000 * r), (42, "43002", 1 + r // 3)]
            elif mode == MAT:
                rewards = [(101, "101", 4 + 3 * r), (42, "43004", 5 * r), (42, "43001", 1)]
            else:
                rewards = [(9900 + min(r, 5), str(9900 + min(r, 5)), 1), (9900 + max(1, r - 1), str(9900 + max(1, r - 1)), 1)]
            for i, (rt, rno, qty) in enumerate(rewards, 1):
                add("listDailyDungeonRewardData", Mode=mode, Stage_No=r, index=i, Reward_Type=rt, Reward_No=rno,
                    Reward_Qty=qty)


# [Equipment] -----------------------------------------------------------------------------------
CLASSES = [1, 2, 3, 4, 5, 6]
STAT_MULT = {1: 1.0, 2: 1.6, 3: 2.4, 4: 3.5, 5: 5.0, 6: 7.0}    # attack and HP by class
RATE_MULT = {1: 1.0, 2: 1.3, 3: 1.6, 4: 2.0, 5: 2.5, 6: 3.0}    # rates and chances by class
MAX_LV = {1: 10, 2: 20, 3: 30, 4: 40, 5: 50, 6: 60}
PART_MATERIAL = {1: "42001", 2: "42002", 3: "42003", 4: "42004", 5: "42005"}

# group: part, kind, base stats
GROUPS = {
    101: dict(part=1, at=20, speed=2.0, range=9.0, pspeed=22, prange=12, react=0.3, sound="fx_weapon_ar_01"),
    102: dict(part=1, at=11, speed=4.0, range=7.5, pspeed=24, prange=10, react=0.15, sound="fx_weapon_smg_01"),
    # The shotgun's equipment attack counts one fifth (several pellets per shot).
    103: dict(part=1, at=110, speed=1.0, range=6.5, pspeed=20, prange=8, react=0.8, sound="fx_weapon_ar_02"),
    104: dict(part=1, at=40, speed=0.8, range=13.0, pspeed=40, prange=18, react=0.5, crit=0.1, sound="fx_weapon_ar_03"),
    105: dict(part=1, at=34, speed=0.9, range=10.0, pspeed=16, prange=12, react=1.0, sound="fx_weapon_rl_boom"),
    201: dict(part=2, hp=60, dr=0.02),
    202: dict(part=2, hp=100, dr=0.04),
    203: dict(part=2, hp=45, dr=0.01, dodge=0.02),
    301: dict(part=3, hp=40, dr=0.01),
    302: dict(part=3, hp=25, crit=0.02),
    303: dict(part=3, hp=25, dodge=0.02),
    401: dict(part=4, at=6, at_rate=0.02),
    402: dict(part=4, at=3, ats_rate=0.03),
    403: dict(part=4, hp=30, heal=0.05),
    501: dict(part=5, drone_at=15),
    502: dict(part=5, drone_at=30),
    503: dict(part=5, drone_at=8),
    504: dict(part=5, drone_at=20),
    505: dict(part=5, drone_at=45),
}
# Drone behaviour by group: orbit, move speed, chase (range, speed, distance, spread), attack range,
# attack speed, bullet (speed, range), cooldown, return range, sound.
DRONES = {
    501: (2.5, 6, (-1, 0, 0, 0), 8, 1, (20, 10), 0.8, 6, "fx_drone_atk_revolve"),
    502: (3.0, 5, (12, 8, 4, 1), 1.5, 1, (0, 0), 3.0, 10, "fx_drone_atk_mine"),
    503: (2.0, 6, (8, 7, 3, 1), 3.5, 1, (8, 4), 0.3, 8, "fx_drone_atk_fire"),
    504: (2.5, 6, (-1, 0, 0, 0), 10, 1, (0, 12), 2.0, 6, "fx_drone_atk_laser"),
    505: (2.0, 5, (-1, 0, 0, 0), 0, 1, (40, 30), 3.0, 6, "fx_weapon_ar_03"),
}
# Epic options: group -> [(class, option type, value)]
OPTIONS = {
    101: [(4, 1, 0.2), (5, 15, 0.3), (6, 14, 0.3)],
    102: [(4, 2, 1.0), (5, 17, 0.1), (6, 19, 0.1)],
    103: [(4, 13, 0.3), (5, 3, 1.0), (6, 1, 0.3)],
    104: [(4, 4, 1.0), (5, 15, 0.5), (6, 19, 0.15)],
    105: [(4, 5, 0.3), (5, 20, 0.2), (6, 18, 0.1)],
    201: [(4, 6, 0.03), (5, 7, 0.5), (6, 9, 0.3)],
    202: [(4, 8, 0.1), (5, 9, 0.5), (6, 6, 0.05)],
    203: [(4, 11, 0.1), (5, 8, 0.1), (6, 17, 0.1)],
    301: [(4, 10, 0.5), (5, 12, 0.3), (6, 11, 0.1)],
    302: [(4, 15, 0.2), (5, 1, 0.2), (6, 15, 0.3)],
    303: [(4, 11, 0.1), (5, 17, 0.05), (6, 11, 0.1)],
    401: [(4, 1, 0.1), (5, 15, 0.2), (6, 13, 0.2)],
    402: [(4, 17, 0.05), (5, 14, 0.2), (6, 19, 0.1)],
    403: [(4, 6, 0.03), (5, 18, 0.1), (6, 6, 0.05)],
    501: [(4, 18, 0.05), (5, 6, 0.02), (6, 15, 0.1)],
    502: [(4, 7, 0.5), (5, 18, 0.05), (6, 9, 0.3)],
    503: [(4, 17, 0.05), (5, 6, 0.02), (6, 13, 0.2)],
    504: [(4, 19, 0.05), (5, 14, 0.2), (6, 15, 0.1)],
    505: [(4, 15, 0.1), (5, 1, 0.2), (6, 19, 0.1)],
}
NO_WEAPON = "41010100"


def equip_no(group, cls):
    return f"410{group:03d}{cls:02d}"


def option_text(option_type, value):
    if option_type in (3, 4):
        return TX.OPTION_TEXTS[option_type]
    shown = value if option_type in (7, 10) else value * 100
    return fmt(TX.OPTION_TEXTS[option_type], f"{shown:g}")


def equip_row(no, group, cls, g, name_key):
    part = g["part"]
    m, rm = STAT_MULT.get(cls, 1.0), RATE_MULT.get(cls, 1.0)
    at, hp = g.get("at", 0), g.get("hp", 0)
    drone_at = g.get("drone_at", 0)
    opts = [o for o in OPTIONS.get(group, []) if o[0] == cls]
    option_desc = "x"
    if opts:
        option_desc = text(f"equip_option_{group}_{cls}", option_text(opts[0][1], opts[0][2]))
    add("listEquipmentData", No=no, Item_Name=name_key, Equip_Part=part, Group=group, Class=cls,
        Weapon_Type=group - 101 if part == 1 else 0, Max_Lv=MAX_LV.get(cls, 1),
        HP=round(hp * m), HP_Up=max(1, round(hp * 0.08 * m)) if hp else 0,
        HP_Rate=0.0, At=round(at * m), At_Up=max(1, round((at or drone_at) * 0.08 * m)) if (at or drone_at) else 0,
        At_Rate=g.get("at_rate", 0) * rm, At_Speed=g.get("speed", 0), At_Speed_Rate=g.get("ats_rate", 0) * rm,
        DR_Rate=g.get("dr", 0) * rm, Critical_Chance=(g.get("crit", 0) + (0.02 * (cls - 1) if group == 104 else 0)) * (1 if group == 104 else rm),
        Dodge_Chance=g.get("dodge", 0) * rm, Heal_HP_Rate=g.get("heal", 0) * rm,
        Projectile_Speed=g.get("pspeed", 0), Projectile_Range=g.get("prange", 0), Reaction_Distance=g.get("react", 0),
        Range=g.get("range", 0), Material=PART_MATERIAL[part], Item_Desc=f"equip_desc_{group}",
        Option_Desc=option_desc, Weapon_Sound=g.get("sound", ""))
    if part == 5:
        orbit, move, chase, arange, aspeed, bullet, cool, ret, sound = DRONES[group]
        add("listDroneData", Equipment_No=no, Name=TX.EQUIP_GROUP_TEXTS[group][0][0], At=round(drone_at * m),
            Orbit_Distance=orbit, Move_Speed=move, Chase_Range=chase[0], Chase_Speed=chase[1],
            Chase_Distance=chase[2], Chase_Distance_Vari=chase[3], Attack_Range=arange, Attack_Speed=aspeed,
            Bullet_Speed=bullet[0], Bullet_Range=bullet[1], Attack_Cooltime=cool, Return_Range=ret,
            Attack_Sound=sound)


def build_equipment():
    for group, (name, desc) in TX.EQUIP_GROUP_TEXTS.items():
        text(f"equip_desc_{group}", desc)
    # The stand-in for an empty weapon slot (group 100): never shown, never upgraded.
    equip_row(NO_WEAPON, 100, 0, dict(part=1, speed=2.0, range=8.0, pspeed=20, prange=10, react=0.2,
                                      sound="fx_weapon_ar_01"),
              text(f"equip_name_{NO_WEAPON}", TX.EQUIP_GROUP_TEXTS[100][0]))
    for group, g in GROUPS.items():
        for cls in CLASSES:
            no = equip_no(group, cls)
            equip_row(no, group, cls, g, text(f"equip_name_{no}", join(TX.CLASS_NAMES[cls], TX.EQUIP_GROUP_TEXTS[group][0])))
    for group, opts in OPTIONS.items():
        for cls, otype, value in opts:
            add("listEquipOptionData", Group=group, Class=cls, Option_Type=otype, Option_Value=value)
    for lv in range(1, MAX_LV[6]):
        add("listEquipmentUpgradeCost", Equipment_Lv=lv, Material=1 + (lv - 1) // 5, Coin=300 + 200 * (lv - 1))
    for cls, (mat, coin) in zip(CLASSES, [(1, 100), (3, 300), (6, 800), (12, 2000), (25, 5000), (50, 12000)]):
        add("listEquipDismantleClassData", Equipment_Class=cls, Material=mat, Coin=coin)
    for lv in range(1, MAX_LV[6] + 1):
        add("listEquipDismantleLvData", Equipment_Lv=lv, Material=(lv - 1) // 3, Coin=150 * (lv - 1))
    for order, (no, (name, desc)) in enumerate(TX.MATERIAL_TEXTS.items(), 1):
        add("listMaterialData", No=no, Item_Name=text(f"material_name_{no}", name),
            Item_Desc=text(f"material_desc_{no}", desc), Order=order, Time_Reward=1 if no.startswith("42") else 0)


def items_of(classes, parts=(1, 2, 3, 4, 5)):
    return [equip_no(g, c) for g, v in GROUPS.items() if v["part"] in parts for c in classes]


def build_drops():
    """Per-kill drop chances of normal, hell and time-attack chapters."""
    def drops(mode, chapter, classes, equip_total, mat_total, again=0.6):
        merged = {}
        for cls, w in classes:
            merged[cls] = merged.get(cls, 0) + w
        items = [(no, w) for cls, w in sorted(merged.items()) for no in items_of([cls])]
        wsum = sum(w for _, w in items)
        for i, (no, w) in enumerate(items, 1):
            add("listDropEquipData", Chapter_No=chapter, Index=i, Equip_No=no, Chance=equip_total * w / wsum,
                ChanceAgain=equip_total * again * w / wsum, Mode=mode)
        mats = [("42001", 3), ("42002", 2), ("42003", 2), ("42004", 2), ("42005", 1), ("43001", 0.3), ("43002", 0.2)]
        msum = sum(w for _, w in mats)
        for i, (no, w) in enumerate(mats, 1):
            big = no.startswith("42")
            add("listDropMaterialData", Chapter_No=chapter, Index=i, Material_No=no, Chance=mat_total * w / msum,
                ChanceAgain=mat_total * again * w / msum, Min_Qty=1, Max_Qty=(1 + chapter // 2) if big else 1, Mode=mode)
    for c in CHAPTERS:
        drops(NORMAL, c, [(max(1, c - 1), 3), (min(6, c), 2), (min(6, c + 1), 0.3)], 0.02, 0.08)
        drops(HELL, c, [(min(6, c + 1), 3), (min(6, c + 2), 1), (min(6, c + 3), 0.15)], 0.025, 0.1)
    for d in TA_DIFFICULTIES:
        drops(TIME_ATTACK, d, [(d, 3), (d + 1, 1)], 0.015, 0.05, 1.0)


# [Characters] ----------------------------------------------------------------------------------
# no: HP, At, attack-speed rate, DR, critical, dodge, skill, HP up, At up, default, cost type, cost
CHARACTERS = {
    "10001": (500, 35, 0.0, 0.0, 0.05, 0.03, "1", 12, 2, 1, 7, 0),
    "10002": (450, 38, 0.05, 0.0, 0.05, 0.05, "2", 10, 2, 0, 1, 20000),
    "10003": (600, 33, 0.0, 0.05, 0.03, 0.02, "8", 15, 2, 0, 1, 50000),
    "10004": (430, 42, 0.0, 0.0, 0.08, 0.04, "3", 10, 3, 0, 2, 500),
    "10005": (700, 30, 0.0, 0.08, 0.02, 0.02, "10", 18, 2, 0, 2, 800),
    "10006": (460, 40, 0.1, 0.0, 0.06, 0.04, "6", 11, 3, 0, 2, 1000),
    "10007": (480, 37, 0.0, 0.0, 0.05, 0.10, "4", 11, 2, 0, 1, 100000),
    "10008": (470, 44, 0.0, 0.0, 0.07, 0.03, "5", 11, 3, 0, 2, 1200),
    "10009": (520, 40, 0.05, 0.03, 0.06, 0.04, "9", 13, 3, 0, 7, 0),
    "10010": (540, 45, 0.05, 0.03, 0.10, 0.05, "7", 13, 3, 0, 7, 0),
}
# skill: gauge needed, power, sound
# skill: gauge needed, power, sound. A hit adds about 1 / (attacks per second) to the gauge, so the
# charge is roughly the seconds of steady fire the skill takes to fill.
SKILLS = {
    "1": (20, 6, "fx_relic_laser"), "2": (18, 4, "fx_skill_taser_boom"), "3": (25, 8, "fx_relic_laser"),
    "4": (20, 3, "fx_skill_minimi_transform"), "5": (22, 5, "fx_skill_granade_boom"),
    "6": (20, 5, "fx_skill_soundwave_note"), "7": (18, 7, "fx_weapon_rl_boom"), "8": (15, 6, "fx_skill_minimi_boom"),
    "9": (28, 4, "fx_skill_turret_railgun"), "10": (25, 1, "fx_relic_buffbeacon"),
}
# Level-step bonuses of every character: level -> (text, columns)
STAT_STEPS = {
    5: ("hp", dict(HP=30)), 10: ("at", dict(At=5)), 15: ("crit", dict(Critical_Chance=0.01)),
    20: ("rate", dict(HP_Rate=0.03, At_Rate=0.03)), 25: ("dodge", dict(Dodge_Chance=0.01)), 30: ("hp", dict(HP=60)),
    35: ("at", dict(At=10)), 40: ("crit", dict(Critical_Chance=0.02)), 45: ("dodge", dict(Dodge_Chance=0.02)),
    50: ("rate", dict(HP_Rate=0.05, At_Rate=0.05)),
}
TALENTS = [(20, 0.01), (20, 0.02), (20, 0.01), (20, 0.01), (10, 0.03), (10, 0.03), (10, 0.02), (10, 0.05)]
MAX_USER_LEVEL = 50


def build_characters():
    for order, (no, (hp, at, ats, dr, crit, dodge, skill, hp_up, at_up, default, cost_type, cost)) in enumerate(
            CHARACTERS.items(), 1):
        name, desc = TX.CHARACTER_TEXTS[no]
        unlock = text(f"char_unlock_{no}", TX.CHARACTER_UNLOCK_TEXTS[no]) if no in TX.CHARACTER_UNLOCK_TEXTS else "x"
        add("listCharacterData", No=no, Name=text(f"char_name_{no}", name), HP=hp, At=at, At_Speed_Rate=ats,
            DR_Rate=dr, Critical_Chance=crit, Dodge_Chance=dodge, Desc=text(f"char_desc_{no}", desc),
            Unlock_Desc=unlock, Skill_No=skill, HP_Up=hp_up, At_Up=at_up, Default=default, Order=order,
            Is_Buy=1 if cost_type in (1, 2) else 0, Cost_Type=cost_type, Cost_No=0, Cost_Qty=cost,
            Damage_Sound="fx_slime_impact_01", Death_Sound="fx_slime_impact_03", Is_Open=1)
        for lv, (kind, cols) in STAT_STEPS.items():
            base = dict(HP=0, At=0, HP_Rate=0, DR_Rate=0, At_Rate=0, At_Speed_Rate=0, Critical_Chance=0,
                        Dodge_Chance=0, Skill_Time_Rate=0, Skill_At_Rate=0)
            base.update(cols)
            add("listCharacterStatData", Char=no, Char_Level=lv, Desc=text(f"char_stat_{kind}", TX.CHARACTER_STAT_TEXTS[kind]),
                Stat_Reward=1, **base)
    for no, (charge, power, sound) in SKILLS.items():
        name, desc = TX.SKILL_TEXTS[no]
        add("listCharacterSkillData", No=no, Skill_Charge=charge, Skill_At=power,
            Skill_Name=text(f"skill_name_{no}", name), Skill_Desc=text(f"skill_desc_{no}", desc), Skill_Sound=sound)
    for order, ((max_lv, value), (name, desc)) in enumerate(zip(TALENTS, TX.TALENT_TEXTS), 1):
        add("listCharacterTalentData", Name=text(f"talent_name_{order}", name), Desc=text(f"talent_desc_{order}", desc),
            Max_Lv=max_lv, Effect_Value=value, Order=order)
    for lv in range(1, MAX_USER_LEVEL + 1):
        add("listCharacterUpgradeData", Char_Level=lv, Material=2 * lv, Coin=500 + 400 * (lv - 1))
    total = 0
    for lv in range(1, MAX_USER_LEVEL + 1):
        if lv < MAX_USER_LEVEL:
            xp = 200 + 150 * (lv - 1) + 10 * (lv - 1) ** 2
            total += xp
            add("listUserLvData", Level=lv, XP=xp, Exp_Sum=total, Reward_Jewel=10 + lv)
        else:
            add("listUserLvData", Level=lv, XP=0, Exp_Sum=0, Reward_Jewel=10 + lv)
        add("listTimeRewardData", Lv=lv, Coin_Qty=5 + lv, Coin_Chance=1.0, Material_Qty=1, Material_Chance=0.03,
            Saphire_Qty=1, Saphire_Chance=0.02)


# [Relics and offers] ---------------------------------------------------------------------------
# Categories (RelicData::Type): 1 attack, 2 defence and healing, 3 elements, 4 shots, 5 effect
# objects and procs, 6 run rules and trade-offs, 36 drone relics (need an equipped drone).
# number: (category, rank, own limit, unlock chapter)
RELICS = {
    "101": (1, 1, 5, 1), "102": (2, 1, 5, 1), "103": (1, 1, 5, 1), "104": (1, 1, 5, 1), "105": (2, 1, 5, 1),
    "106": (2, 1, 5, 1), "107": (3, 2, 3, 1), "108": (3, 2, 3, 1), "109": (3, 2, 3, 1), "110": (3, 1, 1, 1),
    "111": (3, 2, 3, 2), "112": (3, 2, 3, 2), "113": (3, 2, 3, 2), "114": (3, 1, 1, 2), "115": (2, 1, 99, 1),
    "116": (2, 1, 5, 1), "117": (2, 2, 3, 1), "118": (2, 1, 1, 1), "119": (4, 1, 1, 1), "120": (4, 1, 1, 1),
    "121": (4, 1, 1, 1), "122": (4, 1, 1, 1), "123": (4, 2, 3, 1), "124": (4, 2, 3, 1), "125": (4, 2, 3, 2),
    "126": (1, 3, 3, 3), "127": (2, 2, 3, 2), "128": (1, 2, 3, 2), "129": (2, 2, 3, 2), "130": (1, 2, 3, 2),
    "131": (1, 2, 3, 2), "132": (2, 2, 3, 2), "133": (6, 1, 3, 2), "134": (6, 3, 1, 1), "135": (6, 2, 3, 1),
    "136": (6, 2, 3, 1), "140": (5, 3, 3, 3), "144": (6, 1, 1, 1), "145": (5, 2, 3, 2), "146": (2, 1, 3, 1),
    "147": (5, 3, 3, 4), "148": (2, 1, 3, 1), "149": (1, 2, 3, 2), "150": (6, 1, 3, 1), "151": (5, 2, 3, 3),
    "152": (6, 1, 3, 1), "154": (6, 3, 2, 3), "155": (6, 3, 2, 3), "156": (6, 1, 2, 2), "157": (1, 2, 3, 2),
    "158": (36, 2, 3, 1), "159": (36, 2, 3, 1), "160": (5, 2, 3, 3), "161": (5, 2, 3, 2), "162": (5, 2, 3, 2),
    "163": (5, 2, 3, 3), "164": (5, 2, 3, 3), "165": (5, 2, 3, 2), "166": (1, 2, 3, 4), "167": (1, 2, 3, 4),
    "168": (1, 2, 3, 4), "169": (1, 2, 1, 3), "170": (1, 2, 1, 3), "171": (1, 2, 3, 2), "172": (1, 2, 3, 2),
    "173": (5, 3, 3, 3), "174": (1, 2, 3, 1), "175": (6, 3, 1, 4), "176": (6, 2, 2, 2), "177": (6, 3, 1, 3),
    "178": (6, 2, 2, 1), "179": (6, 2, 99, 1), "180": (6, 3, 2, 4), "181": (36, 3, 2, 3), "182": (5, 3, 3, 4),
    "183": (5, 3, 3, 5), "184": (5, 3, 3, 4), "185": (5, 2, 3, 3), "186": (5, 2, 3, 4), "187": (5, 2, 3, 4),
    "188": (5, 2, 3, 5), "189": (5, 2, 3, 3), "190": (5, 3, 3, 5), "191": (5, 3, 3, 5), "192": (5, 3, 3, 5),
    "193": (5, 2, 3, 4), "194": (2, 2, 3, 3), "195": (2, 2, 1, 2), "196": (6, 3, 1, 4), "197": (1, 2, 3, 5),
}
assert sorted(RELICS) == sorted(n for n in map(str, range(101, 198)) if relic_kind(n) >= 0)
NO_EFFECT = {"110", "114", "118", "119", "120", "121", "122", "144"}  # kinds the game gives no effect
OFFERABLE = [n for n in RELICS if n not in NO_EFFECT and n != "179"]   # the elixir is a devil's gift

# Accumulated-effect texts by how a kind stacks.
ACCU = {
    "flat": ("Each copy adds the full bonus again.", "사본마다 효과가 온전히 더해집니다.", "一つごとに効果がそのまま加わる。"),
    "extra": ("Further copies add a smaller share of the bonus.", "추가 사본은 효과의 일부를 더합니다.", "二つ目以降は効果の一部が加わる。"),
    "grow": ("Further copies strengthen the effect.", "추가 사본이 효과를 강화합니다.", "二つ目以降で効果が強まる。"),
    "rank3": ("Counts every rank-3 relic you hold.", "보유한 3등급 유물을 모두 셉니다.", "所持しているランク3の遺物をすべて数える。"),
    "once": ("Takes effect at once and does not stack.", "즉시 발동하며 중첩되지 않습니다.", "すぐに発動し、重ならない。"),
    "single": ("Does not stack.", "중첩되지 않습니다.", "重ならない。"),
    "none": ("Has no further effect.", "추가 효과가 없습니다.", "追加の効果はない。"),
}
ACCU_OF = {}
for _n in ("101", "102", "103", "104", "105", "106", "116", "126"):
    ACCU_OF[_n] = "flat"
for _k in (16, 32, 34, 35, 41, 42, 43, 45, 46, 47, 48, 49, 66, 68, 70, 72, 73, 22, 23, 24):
    ACCU_OF[str(_k + 101 if _k <= 35 else _k + 107 if _k <= 45 else _k + 108)] = "extra"
for _n in ("166", "167", "168", "197"):
    ACCU_OF[_n] = "rank3"
for _n in ("115", "179"):
    ACCU_OF[_n] = "once"
for _n in ("134", "196", "169", "170", "175", "177", "195"):
    ACCU_OF[_n] = "single"
for _n in NO_EFFECT:
    ACCU_OF[_n] = "none"
WEIGHT_BY_RANK = {1: 10, 2: 6, 3: 3}


def build_relics():
    for no, (cat, rank, limit, unlock) in RELICS.items():
        name, desc = TX.RELIC_TEXTS[no]
        accu = ACCU_OF.get(no, "grow")
        add("listRelicData", No=no, Relic=text(f"relic_name_{no}", name), Type=cat, Rank=rank,
            Type_enum=relic_kind(no), Desc=text(f"relic_desc_{no}", desc), Accu_Desc=text(f"relic_accu_{accu}", ACCU[accu]),
            Unlock_Chapter=unlock, Own_Limit=limit)
    # Relic experience bar.
    for no in OFFERABLE:
        cat, rank, limit, unlock = RELICS[no]
        weight = 2 if no in ("134", "177", "175", "196") else (4 if no == "115" else WEIGHT_BY_RANK[rank])
        add("listRelicRewardData", Chapter_No=unlock, Room_Group=1, Unlock_Chapter=unlock, Relic_No=no, Chance=weight,
            Own_Limit=limit, Relic_Type=cat)
    # Run-start offers: group 1 a relic, groups 2 and 3 reward cards; every group has chapter-1 rows.
    start_relics = ["101", "103", "104", "106", "107", "108", "109", "117", "123", "124", "134", "135", "136", "158",
                    "111", "128", "157", "162", "145", "140", "160", "182", "184", "190"]
    for no in start_relics:
        cat, rank, limit, unlock = RELICS[no]
        add("listStartRewardData", Reward_Set=1, Reward_Group=1, Reward_Type=0, Reward_No=int(no), Reward_Qty=1,
            Unlock_Chapter=unlock, Chance=WEIGHT_BY_RANK[rank], Own_Limit=limit, Relic_Type=cat)
    for c in range(1, LAST_CHAPTER + 1):
        for group, rt, no, qty, chance in ((2, 11, 0, 400 * c, 10), (2, 42, 42001, 2 + c, 5), (2, 42, 42002, 2 + c, 4),
                                           (3, 21, 0, 10 * c, 6), (3, 42, 43004, 3 * c, 6), (3, 42, 43001, 1, 2)):
            add("listStartRewardData", Reward_Set=1, Reward_Group=group, Reward_Type=rt, Reward_No=no, Reward_Qty=qty,
                Unlock_Chapter=c, Chance=chance, Own_Limit=0, Relic_Type=0)
    # Boss offers, one set per placed boss (named by StageEnemyMajor::Reward_Set).
    for reward_set, mode, chapter in BOSS_SETS:
        strong = [n for n in OFFERABLE if RELICS[n][1] >= 2 and RELICS[n][3] <= max(chapter, 1)][:12]
        for k, no in enumerate(strong):
            if k % 4 == reward_set % 4:
                add("listBossRewardData", Reward_Set=reward_set, Reward_Group=1, Reward_Type=0,
                    Unlock_Chapter=RELICS[no][3], Reward_No=no, Reward_Qty=1, Chance=WEIGHT_BY_RANK[RELICS[no][1]],
                    Own_Limit=RELICS[no][2])
        scale = max(chapter, 1) * (2 if mode == HELL else 1)
        for group, rt, no, qty in ((2, 11, "0", 800 * scale), (2, 21, "0", 20 * scale), (3, 101, "101", 3 + scale),
                                   (3, 42, "43004", 5 * scale)):
            add("listBossRewardData", Reward_Set=reward_set, Reward_Group=group, Reward_Type=rt,
                Unlock_Chapter=max(chapter, 1), Reward_No=no, Reward_Qty=qty, Chance=10, Own_Limit=0)
    # Challenge start picks: nine distinct rows per pick, so every list has many positive weights.
    for d in TA_DIFFICULTIES:
        for no in OFFERABLE:
            cat, rank, limit, unlock = RELICS[no]
            add("listTimeAttackRelicData", Mode=TIME_ATTACK, Chapter_No=d, Relic_No=no, Relic_Type=cat,
                Unlock_Chapter=unlock, Chance=WEIGHT_BY_RANK[rank], Own_Limit=limit)
    for mode in (GOLD, MAT, EQUIP):
        for no in OFFERABLE:
            cat, rank, limit, unlock = RELICS[no]
            add("listDailyDungeonRelicData", Mode=mode, Chapter_No=1, Relic_No=no, Relic_Type=cat,
                Unlock_Chapter=unlock, Chance=WEIGHT_BY_RANK[rank], Own_Limit=limit)


def relic_cols(no):
    return RELICS[no][0], RELICS[no][2], RELICS[no][3]


def build_npc_offers():
    # Store: three of these per visit, bought with the run's gold or cash.
    for c in range(1, LAST_CHAPTER + 1):
        offers = []
        for k, no in enumerate(items_of([max(1, c - 1), min(6, c)], parts=(1, 2, 3, 4))[::3][:6]):
            cls = int(no[-2:])
            offers.append((12, 41, no, 1, (10, 1000 * cls * cls) if k % 2 == 0 else (20, 40 * cls * cls)))
        for mat in ("42001", "42002", "42003", "42004", "42005"):
            offers.append((10, 42, mat, 3 + 2 * c, (10, 300 * c)))
        offers += [(6, 42, "43001", 1, (20, 60)), (6, 42, "43004", 5 * c, (10, 500 * c)), (4, 42, "43002", 1, (20, 80))]
        for i, (chance, rt, no, qty, (cost_type, cost)) in enumerate(offers, 1):
            add("listStoreRewardData", Chapter_No=c, index=i, Chance=chance, Reward_Type=rt, Reward_No=no,
                Reward_Qty=qty, Cost_Type=cost_type, Cost_No=0, Cost_Qty=cost)
    # Devil: relic A or relic B for free.
    devil = [("155", "178"), ("154", "156"), ("176", "133"), ("134", "178"), ("177", "156"), ("147", "176"),
             ("140", "133"), ("180", "155"), ("181", "180"), ("126", "154"), ("182", "177"), ("183", "180")]
    for i, (a, b) in enumerate(devil, 1):
        ta, la, ua = relic_cols(a)
        tb, lb, ub = relic_cols(b)
        add("listDevilRewardData", Index=i, Chance=10 if max(ua, ub) <= 2 else 6, Cost_Type=0, Cost_Rate=0.0,
            Unlock_Chapter=max(ua, ub), Reward_Relic_A=a, Relic_A_Own_Limit=la, Reward_Relic_B=b,
            Relic_B_Own_Limit=lb, Relic_Type_A=ta, Relic_Type_B=tb)
    # Tomb raider: all copies of one owned relic for up to Reward_Qty copies of this relic.
    tomb = [("101", 3), ("103", 3), ("104", 3), ("106", 3), ("107", 2), ("108", 2), ("117", 2), ("174", 2),
            ("161", 2), ("160", 2), ("184", 2), ("182", 2), ("190", 2)]
    for i, (no, qty) in enumerate(tomb, 1):
        cat, limit, unlock = relic_cols(no)
        add("listTombRewardData", Index=i, Chance=WEIGHT_BY_RANK[RELICS[no][1]], Unlock_Chapter=unlock, Reward_Relic=no,
            Own_Limit=limit, Relic_Type=cat, Reward_Qty=qty)
    # Doctor: relic "115" (healing) on one card, one of these on the other.
    for no in ("116", "117", "146", "145", "189", "195", "134", "106", "178", "194"):
        cat, limit, unlock = relic_cols(no)
        add("listDoctorRewardData", Relic_No=no, Relic_Type=cat, Chance=WEIGHT_BY_RANK[RELICS[no][1]],
            Unlock_Chapter=unlock, Own_Limit=limit)
    # Ad NPC: one relic for one watched ad.
    for i, no in enumerate(("101", "103", "104", "106", "117", "134", "136", "140", "158", "159", "162", "174",
                            "182", "184"), 1):
        cat, limit, unlock = relic_cols(no)
        add("listADRewardData", In_Room_Index=i, Relic_No=no, Unlock_Chapter=unlock,
            Chance=WEIGHT_BY_RANK[RELICS[no][1]], Own_Limit=limit, Relic_Type=cat)


# [Shop] ----------------------------------------------------------------------------------------
NORMAL_BOX, SPECIAL_BOX = 61001, 61002
RANDOM_PARTS = {2: 1, 3: 2, 4: 3, 5: 4, 6: 5}  # random reward code hundreds -> equipment part


def product(no, name, cost_type, cost, rewards, buy_limit=0, time_limit=0.0):
    add("listShopProductData", Product_No=no, Name=text(f"product_name_{no}", name), Buy_Limit=buy_limit,
        Time_Limit=time_limit, Reward_Count=len({r[0] for r in rewards}), Cost_Type=cost_type, Cost_No=0, Cost_Qty=cost)
    for index, lv, rt, rno, qty in rewards:
        add("listShopProductRewardData", Product_No=no, Index=index, Lv=lv, Reward_Type=rt, Reward_No=rno,
            Reward_Qty=qty)


def build_shop():
    # Equipment boxes: cash prices; a key opens one box.
    for chest, key, one in ((NORMAL_BOX, 43002, 150), (SPECIAL_BOX, 43003, 300)):
        add("listShopBoxData", Chest_No=chest, Is_Item=1, Item_No=key, Item_Qty=1, One_Cost_Type=20, One_Cost_No=0,
            One_Cost_Qty=one, One_More_Cost_Type=20, One_More_Cost_No=0, One_More_Cost_Qty=one, Ten_Cost_Type=20,
            Ten_Cost_No=0, Ten_Cost_Qty=one * 9, Ten_More_Cost_Type=20, Ten_More_Cost_No=0, Ten_More_Cost_Qty=one * 9)
    # The first box of each kind opened by key or ad gives a weapon of class 2 (normal) or 3 (special).
    for chest, weights in ((NORMAL_BOX, {1: 7000, 2: 2500, 3: 500}),
                           (SPECIAL_BOX, {2: 4500, 3: 3500, 4: 1500, 5: 450, 6: 50})):
        index = 0
        for cls, total in weights.items():
            items = items_of([cls])
            for no in items:
                index += 1
                part = int(no[3:6]) // 100
                add("listShopBoxRewardData", Chest_No=chest, Index=index,
                    Rate=round(total / len(items) * (1.5 if part == 1 else 1.0), 3), Reward_Type=41, Reward_No=no,
                    Reward_Qty=1)
    # Random rewards: "101" one upgrade material; "<p>0<c>" an item of part p and class c; "990<c>" any item of class c.
    for i, mat in enumerate(("42001", "42002", "42003", "42004", "42005"), 1):
        add("listShopRandomRewardData", Random_Reward_No="101", Index=i, Rate=20, Reward_Type=42, Reward_No=mat)
    for hundreds, part in RANDOM_PARTS.items():
        for cls in CLASSES:
            for i, no in enumerate(items_of([cls], parts=(part,)), 1):
                add("listShopRandomRewardData", Random_Reward_No=str(hundreds * 100 + cls), Index=i, Rate=10,
                    Reward_Type=41, Reward_No=no)
    for cls in CLASSES:
        for i, no in enumerate(items_of([cls]), 1):
            add("listShopRandomRewardData", Random_Reward_No=str(9900 + cls), Index=i, Rate=10, Reward_Type=41,
                Reward_No=no)

    # Products: gold for cash, scaled by account level (the shop tab); gems for an ad (the package
    # shop's daily tab); a starter pack (the shop tab).
    for no, label, cost, base in (("71001", ("Pouch", "주머니", "袋"), 100, 5000), ("71002", ("Sack", "자루", "大袋"), 450, 25000),
                                  ("71003", ("Chest", "금고", "金庫"), 900, 55000)):
        levels = [(1, 1.0), (10, 1.6), (20, 2.4), (30, 3.6), (40, 5.0)]
        name = (f"Gold {label[0]}", f"골드 {label[1]}", f"ゴールド{label[2]}")
        product(no, name, 20, cost, [(1, lv, 11, "0", int(base * f)) for lv, f in levels])
    product("71004", ("Free Gems", "무료 보석", "無料ジェム"), 81, 0, [(1, 1, 21, "0", 20)])
    product("71005", ("Starter Pack", "스타터 팩", "スターターパック"), 20, 300,
            [(1, 1, 41, equip_no(101, 3), 1), (2, 1, 42, "43002", 5), (3, 1, 11, "0", 20000)], buy_limit=1,
            time_limit=72)

    # Package shop. Daily: two packages per weekday group (1 Monday ... 7 Sunday).
    for day in range(1, 8):
        mat = f"4200{(day - 1) % 5 + 1}"
        key = "43003" if day >= 6 else "43002"
        a, b = f"72{day}01", f"72{day}02"
        product(a, ("Daily Energy", "일일 에너지", "デイリーエネルギー"), 20, 50, [(1, 1, 31, "0", 10)])
        product(b, ("Daily Supplies", "일일 보급", "デイリー補給"), 20, 120,
                [(1, 1, 42, mat, 10), (2, 1, 42, key, 1), (3, 1, 11, "0", 10000)])
        # Every day also offers the free gems for a watched ad.
        for order, p in enumerate((a, b, "71004"), 1):
            add("listPopupShopDailyData", Product_No=p, Group=day, Order=order)
    # Weekly: four weeks in rotation.
    for week in range(1, 5):
        a, b = f"730{week}1", f"730{week}2"
        product(a, ("Weekly Gear", "주간 장비", "ウィークリー装備"), 20, 300, [(1, 1, 9903, "9903", 1), (2, 1, 42, "43004", 30)])
        product(b, ("Weekly Treasure", "주간 보물", "ウィークリー財宝"), 20, 500,
                [(1, 1, 9904, "9904", 1), (2, 1, 42, "43003", 2), (3, 1, 42, f"4200{week}", 20)])
        for order, p in enumerate((a, b), 1):
            add("listPopupShopWeeklyData", Product_No=p, Group=week, Order=order)
    # Limited sales: the server's LIMIT_PACK row names the group on sale.
    for group in (1, 2):
        a, b = f"740{group}1", f"740{group}2"
        product(a, ("Legend Crate", "전설 상자", "レジェンドクレート"), 20, 800, [(1, 1, 9905, "9905", 1), (2, 1, 11, "0", 50000)])
        product(b, ("Sapphire Hoard", "사파이어 더미", "サファイアの山"), 20, 400, [(1, 1, 42, "43004", 100 * group)])
        for order, p in enumerate((a, b), 1):
            add("listPopupShopLimitData", Product_No=p, Group=group, Order=order)
    # First purchase, with its free bonus.
    product("75001", ("First Purchase Pack", "첫 구매 팩", "初回購入パック"), 20, 100,
            [(1, 1, 42, "43003", 3), (2, 1, 41, equip_no(102, 3), 1)], buy_limit=1)
    product("75002", ("First Purchase Bonus", "첫 구매 보너스", "初回購入ボーナス"), 99, 0, [(1, 1, 21, "0", 300)], buy_limit=1)
    for order, p in enumerate(("75001", "75002"), 1):
        add("listPopupShopFirstData", Product_No=p, Group=1, Order=order)


# [Quests] --------------------------------------------------------------------------------------
WEAPON_NAMES = {g: TX.EQUIP_GROUP_TEXTS[g][0] for g in (101, 102, 103, 104, 105)}


def build_quests():
    rows = []  # (category, type, chapter, goal, desc triple, rewards)

    def reach(c, hell):
        rooms, name = CHAPTERS[c]["rooms"], TX.CHAPTER_NAMES[c]
        if hell:
            return (f"Reach room {rooms} of {name[0]} in hell mode", f"지옥 모드 {name[1]}에서 {rooms}번 방 도달",
                    f"地獄モードの{name[2]}で部屋{rooms}に到達")
        return (f"Reach room {rooms} of {name[0]}", f"{name[1]}에서 {rooms}번 방 도달", f"{name[2]}で部屋{rooms}に到達")

    for c in CHAPTERS:
        rows.append((1, 1, c, CHAPTERS[c]["rooms"], reach(c, False), [(21, "0", 50 * c), (11, "0", 2000 * c)]))
    for c in CHAPTERS:
        rewards = [(21, "0", 100 * c), (42, "43003", c)]
        if c == LAST_CHAPTER:
            rewards.append((10000, "10010", 1))
        rows.append((1, 11, c, CHAPTERS[c]["rooms"], reach(c, True), rewards))
    for c in (1, 2, 3):
        name = TX.CHAPTER_NAMES[c]
        rows.append((1, 2, c, 15, (f"Clear {name[0]} within 15 minutes", f"{name[1]}을(를) 15분 안에 클리어",
                                   f"{name[2]}を15分以内にクリア"), [(21, "0", 50)]))
    for g, wname in WEAPON_NAMES.items():
        article = "an" if wname[0][0] in "AEIOU" else "a"
        rows.append((1, 10, 1, g, (f"Clear {TX.CHAPTER_NAMES[1][0]} with {article} {wname[0].lower()}",
                                   f"{wname[1]}(으)로 {TX.CHAPTER_NAMES[1][1]} 클리어",
                                   f"{wname[2]}で{TX.CHAPTER_NAMES[1][2]}をクリア"), [(21, "0", 30)]))
    for no in ("10001", "10002", "10003"):
        cname = TX.CHARACTER_TEXTS[no][0]
        rows.append((1, 13, 1, int(no), (f"Clear {TX.CHAPTER_NAMES[1][0]} as {cname[0]}",
                                         f"{cname[1]}(으)로 {TX.CHAPTER_NAMES[1][1]} 클리어",
                                         f"{cname[2]}で{TX.CHAPTER_NAMES[1][2]}をクリア"), [(21, "0", 30)]))
    rows.append((1, 12, 1, 101, (f"Clear {TX.CHAPTER_NAMES[1][0]} in hell mode with an assault rifle",
                                 f"지옥 모드에서 돌격 소총으로 {TX.CHAPTER_NAMES[1][1]} 클리어",
                                 f"地獄モードでアサルトライフルを使って{TX.CHAPTER_NAMES[1][2]}をクリア"), [(21, "0", 80)]))
    rows.append((1, 14, 1, 10001, (f"Clear {TX.CHAPTER_NAMES[1][0]} in hell mode as Rook",
                                   f"지옥 모드에서 루크로 {TX.CHAPTER_NAMES[1][1]} 클리어",
                                   f"地獄モードでルークを使って{TX.CHAPTER_NAMES[1][2]}をクリア"), [(21, "0", 80)]))
    counters = [
        (2, 3, [100, 500, 2000, 10000, 50000], ("Defeat {0} slimes", "슬라임 {0}마리 처치", "スライムを{0}体倒す")),
        (2, 4, [5, 20, 100, 500], ("Defeat {0} giants", "거인 {0}마리 처치", "ジャイアントを{0}体倒す")),
        (2, 17, [1, 10, 50], ("Clear the time attack {0} times", "타임 어택 {0}회 클리어", "タイムアタックを{0}回クリア")),
        (2, 18, [1, 10, 50], ("Clear daily dungeons {0} times", "일일 던전 {0}회 클리어", "デイリーダンジョンを{0}回クリア")),
        (3, 5, [1, 10, 50], ("Fuse items {0} times", "아이템 합성 {0}회", "アイテムを{0}回合成")),
        (3, 6, [10, 100, 500], ("Dismantle {0} items", "아이템 {0}개 분해", "アイテムを{0}個分解")),
        (3, 7, [10, 100, 500], ("Upgrade items {0} times", "아이템 강화 {0}회", "アイテムを{0}回強化")),
        (3, 8, [5, 25, 100], ("Level up characters {0} times", "캐릭터 레벨업 {0}회", "キャラクターを{0}回レベルアップ")),
        (3, 9, [5, 30, 100], ("Watch {0} ads", "광고 {0}회 시청", "広告を{0}回視聴")),
        (3, 15, [2, 5, 10], ("Own {0} characters", "캐릭터 {0}명 보유", "キャラクターを{0}人所持")),
        (3, 16, [1, 3, 10], ("Invite {0} friends", "친구 {0}명 초대", "友達を{0}人招待")),
    ]
    for cat, atype, goals, desc in counters:
        for step, goal in enumerate(goals, 1):
            rewards = [(21, "0", 20 * step * step)]
            if step >= 2:
                rewards.append((42, "43002" if step < 4 else "43003", step - 1))
            rows.append((cat, atype, 0, goal, fmt(desc, f"{goal:,}"), rewards))
    for no, (cat, atype, chap, goal, desc, rewards) in enumerate(rows, 1):
        add("listAchievementData", No=no, Icon_Text_1="", Icon_Text_2="", Desc=text(f"achievement_desc_{no}", desc),
            Type=atype, Chap=chap, Goal=goal, Order=no, Category=cat, Is_Open=1)
        for index, (rt, rno, qty) in enumerate(rewards, 1):
            add("listAchievementRewardData", Achievement_No=no, Index=index, Reward_Type=rt, Reward_No=rno, Reward_Qty=qty)

    # Season groups (the SEASON_PACK row's second value names the group): 20 kill goals and
    # 10 boss goals make 30 points, one tier each, with a reward on both tracks.
    for group in (1, 2):
        for tier in range(1, 21):
            add("listSeasonData", Group=group, Type=1, Tier=tier, Goal=(100 + 20 * (group - 1)) * tier)
        for tier in range(1, 11):
            add("listSeasonData", Group=group, Type=2, Tier=tier, Goal=3 * tier)
        for tier in range(1, 31):
            free = [(11, "0", 3000 * tier), (42, "43002", 2), (42, f"4200{tier % 5 + 1}", 10), (21, "0", 30)][tier % 4]
            second = [(21, "0", 50), (42, "43003", 1), (42, "43004", 20), (9903, "9903", 1)][tier % 4]
            if tier == 30:
                free = (9904, "9904", 1)
                second = (10000, "10009", 1) if group == 1 else (9905, "9905", 1)
            for pass_type, (rt, rno, qty) in ((0, free), (1, second)):
                add("listSeasonRewardData", Group=group, Tier=tier, Pass_Type=pass_type, Reward_Type=rt, Reward_No=rno,
                    Reward_Qty=qty)


# [System tables] -------------------------------------------------------------------------------
# What the server layer does with each code (read by nothing; kept for the designers).
ERROR_OUTPUT = {}
for _c in ("0", "97", "203", "204"):
    ERROR_OUTPUT[_c] = "none"
for _c in ("1", "11", "12", "13", "14", "15", "16", "17", "18", "19", "20", "41", "42", "43", "44", "95", "96",
           "101", "201", "202"):
    ERROR_OUTPUT[_c] = "restart"
for _c in ("22", "98"):
    ERROR_OUTPUT[_c] = "quit"
for _c in ("23", "24", "25", "x"):
    ERROR_OUTPUT[_c] = "retry"
for _c in ("401", "402", "403", "404", "405", "406", "407", "501", "502", "503", "504", "601"):
    ERROR_OUTPUT[_c] = "message"


def build_system():
    add("listCoeData", No=1, Var="CriticalDamage", Value=1.5)
    add("listCoeData", No=15, Var="OrbitOrbOffset", Value=1.2)
    add("listCoeData", No=27, Var="ShotgunReloadTime", Value=1.2)
    add("listCoeData", No=34, Var="RifleBurstDelay", Value=0.12)
    for no, lines in TX.TUTORIAL_TEXTS.items():
        add("listTutorialData", No=no, Desc=[text(f"tutorial_{no}_{i}", line) for i, line in enumerate(lines, 1)])
    for no, seconds in ((1, 0), (2, 86400), (3, 604800)):
        title, body = TX.PUSH_TEXTS[no]
        add("listPushData", Seconds=seconds, Title=text(f"push_title_{no}", title), Text=text(f"push_text_{no}", body),
            No=no)
    for code, (title, message) in TX.ERROR_TEXTS.items():
        key = text(f"error_{code}", message)
        add("listErrorCodeData", Name=key, Code=code, Comment=title, Output_Type=ERROR_OUTPUT[code], Error_Desc=key,
            Button_1="", Button_2="")
    for name in BGM:
        add("listSoundData", type=0, name=name, volume=0.7, loop=1)
    for name in FX:
        add("listSoundData", type=1, name=name, volume=0.6 if name in QUIET_FX else 1.0, loop=0)


def build_texts():
    for key, (en, ko, jp) in sorted(TX.LOCAL.items()):
        add("listLocalizingData", Key=key, ko=ko, jp=jp, en=en, ch_simp="", ch_trad="")
    for key, (en, ko, jp) in JSON_TEXTS.items():
        add("listLocalizingData_JsonFile", Key=key, ko=ko, jp=jp, en=en, ch_simp="", ch_trad="")
    for key, (en, ko, jp) in TX.SCENE.items():
        add("listLocalizingData_Scene", Key=key, ko=ko, jp=jp, en=en, ch_simp="", ch_trad="")


# [Assets] --------------------------------------------------------------------------------------
ASSETS = {
    "Table_Character": ["listCharacterData", "listCharacterStatData", "listCharacterTalentData",
                        "listCharacterUpgradeData", "listCharacterSkillData", "listUserLvData"],
    "Table_Challenge": ["listTimeAttackGradeData", "listTimeAttackRewardData", "listDailyDungeonRewardData"],
    "Table_Enemy": ["listEnemyData", "listSlimeBookData", "listDropEquipData", "listDropMaterialData"],
    "Table_Equipment": ["listEquipmentData", "listEquipOptionData", "listEquipmentUpgradeCost",
                        "listEquipDismantleClassData", "listEquipDismantleLvData", "listMaterialData", "listDroneData"],
    "Table_Quest": ["listAchievementData", "listAchievementRewardData", "listSeasonData", "listSeasonRewardData",
                    "listTimeRewardData"],
    "Table_Relic": ["listRelicData", "listRelicRewardData", "listStartRewardData", "listBossRewardData",
                    "listTimeAttackRelicData", "listDailyDungeonRelicData", "listStoreRewardData",
                    "listDevilRewardData", "listTombRewardData", "listDoctorRewardData", "listADRewardData"],
    "Table_Shop": ["listShopProductData", "listShopProductRewardData", "listShopBoxData", "listShopBoxRewardData",
                   "listShopRandomRewardData", "listPopupShopDailyData", "listPopupShopLimitData",
                   "listPopupShopWeeklyData", "listPopupShopFirstData"],
    "Table_Stage": ["listChapterData", "listCoeData", "listStageData", "listStageWaveData", "listStageInstantData",
                    "listStageBossData", "listStageEnemyMajor", "listStageEnemyNormal", "listNPCChanceData",
                    "listADChanceData"],
    "Table_System": ["listTutorialData", "listPushData", "listErrorCodeData", "listSoundData"],
    "Table_Text": ["listLocalizingData", "listLocalizingData_JsonFile", "listLocalizingData_Scene"],
}


def write_assets():
    listed = [k for keys in ASSETS.values() for k in keys]
    assert sorted(listed) == sorted(SCHEMA), set(SCHEMA) ^ set(listed)
    os.makedirs(OUT_DIR, exist_ok=True)
    for old in os.listdir(OUT_DIR):
        if old.endswith(".json") and old[:-5] not in ASSETS:
            os.remove(os.path.join(OUT_DIR, old))
    for name, keys in ASSETS.items():
        parts = []
        for key in keys:
            rows = ",\n".join(json.dumps(r, ensure_ascii=False, separators=(",", ":")) for r in T[key])
            parts.append(f'"{key}":[\n{rows}\n]' if rows else f'"{key}":[]')
        # One object that begins with "{" and ends with "}": the game's loader cuts the first and
        # last character of each asset when it joins them.
        body = "{\n" + ",\n".join(parts) + "\n}"
        with open(os.path.join(OUT_DIR, name + ".json"), "w", encoding="utf-8", newline="\n") as f:
            f.write(body)


def main():
    build_system()
    build_enemies()
    build_chapters()
    build_challenges()
    build_equipment()
    build_drops()
    build_characters()
    build_relics()
    build_npc_offers()
    build_shop()
    build_quests()
    build_texts()
    write_assets()
    print(f"wrote {len(ASSETS)} assets, {sum(len(v) for v in T.values())} rows")
    return subprocess.run([table_check(), OUT_DIR]).returncode


if __name__ == "__main__":
    sys.exit(main())
