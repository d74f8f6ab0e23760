#!/usr/bin/env bash
# The player's process and the table tool on broken copies of the packaged content: content that
# cannot be used ends the run with exit 4 naming the file and the reason, the table check runs at
# load, and the tool names what it wants. Usage: data_check.sh QUENMARK QM_TABLE_CHECK CONTENT_DIR
set -uo pipefail
player=$1
tool=$2
content=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

# broken NAME PYTHON: a copy of the content changed by the Python lines (`root` is its folder).
broken() {
  rm -rf "$work/$1"
  cp -r "$content" "$work/$1"
  python3 - "$work/$1" <<PY || { echo "FAIL: fixture $1 not made"; fail=1; }
import json, os, sys
root = sys.argv[1]
def load(rel):
    with open(os.path.join(root, rel)) as f: return json.load(f)
def save(rel, value):
    with open(os.path.join(root, rel), "w") as f: json.dump(value, f)
$2
PY
}

# run CODE PATTERN DATA ARGS...: the player on DATA must exit CODE with a line matching PATTERN.
run() {
  local want=$1 pattern=$2 data=$3
  shift 3
  local out code
  out=$(timeout 300 "$player" --data "$data" --persistent "$work/p$RANDOM$RANDOM" "$@" 2>&1)
  code=$?
  if [ "$code" -ne "$want" ] || ! grep -qE -- "$pattern" <<<"$out"; then
    echo "FAIL: quenmark --data $(basename "$data") $* -> exit $code (want $want, and a line matching \"$pattern\")"
    grep -E "error|summary" <<<"$out" | head -n 5 | sed 's/^/    /'
    fail=1
  fi
}

# check CODE PATTERN FOLDER: the table tool.
check() {
  local out code
  out=$("$tool" "$3" 2>&1)
  code=$?
  if [ "$code" -ne "$1" ] || ! grep -qE -- "$2" <<<"$out"; then
    echo "FAIL: qm_table_check $3 -> exit $code (want $1, and a line matching \"$2\")"
    tail -n 3 <<<"$out" | sed 's/^/    /'
    fail=1
  fi
}

battle=(--mode GAME_SCENE --chapter 1 -n 600)
level=Levels/LevelBuild_1chapter_re.json

# Level scenes.
broken level_cut "
p = os.path.join(root, '$level'); text = open(p).read(); open(p, 'w').write(text[: len(text) // 2])"
run 4 "error: the game content cannot be used .*LevelBuild_1chapter_re.*json" "$work/level_cut" "${battle[@]}"
broken level_gone "os.remove(os.path.join(root, '$level'))"
run 4 "error: the game content cannot be used .*$level is missing" "$work/level_gone" "${battle[@]}"
broken level_size "
l = load('$level'); l['blocks'][0]['rooms'][0]['walls'][0]['size'][0] = -1; save('$level', l)"
run 4 "error: the game content cannot be used .*room \"Stage_01\": a wall has no size" "$work/level_size" "${battle[@]}"
broken level_point "
l = load('$level'); l['blocks'][0]['rooms'][0]['points'][0]['type'] = 7; save('$level', l)"
run 4 "error: the game content cannot be used .*a point's type is not 0 to 3" "$work/level_point" "${battle[@]}"
broken level_type "
l = load('$level'); l['blocks'][0]['rooms'][0]['floors'] = 'wide'; save('$level', l)"
run 4 "error: the game content cannot be used .*LevelBuild_1chapter_re" "$work/level_type" "${battle[@]}"

broken level_vast "
l = load('$level'); l['blocks'][0]['rooms'][0]['floors'][0] = [-1e6, -1e6, 1e6, 1e6]; save('$level', l)"
run 4 "error: the game content cannot be used .*room \"Stage_01\": the floor spans more than 1000 m" "$work/level_vast" "${battle[@]}"

# A number far beyond its type (found by the level's fuzz target).
broken level_huge_type "
p = os.path.join(root, '$level'); l = load('$level'); l['blocks'][0]['rooms'][0]['points'][0]['type'] = 2.2e107; save('$level', l)"
run 4 "error: the game content cannot be used .*a point's type is not a whole number" "$work/level_huge_type" "${battle[@]}"

# Animation controllers.
broken anim_event "
c = load('Animation/Player.json'); c['clips'][0]['events'][0]['time'] = 99; save('Animation/Player.json', c)"
run 4 'error: the game content cannot be used .*"Animation/Player.*lies outside the clip' "$work/anim_event" "${battle[@]}"
broken anim_state "
c = load('Animation/Player.json'); c['layers'][0]['transitions'][0]['to'] = 'Nowhere'; save('Animation/Player.json', c)"
run 4 'error: the game content cannot be used .*unknown state "Nowhere"' "$work/anim_state" "${battle[@]}"

# Tables the table check refuses: the player refuses them at load, naming the first faults.
stage=NewJson/common/Table_Stage.json
broken stage_type "
t = load('$stage')
for r in t['listStageData']: r['Stage_Type'] = 9
save('$stage', t)"
run 4 "error: the game data fails its table check \(148 faults" "$work/stage_type" "${battle[@]}"
run 4 "listStageData row 0 column Stage_Type: 9 is not a room type" "$work/stage_type" "${battle[@]}"
check 1 "148 faults" "$work/stage_type/NewJson/common"
broken spawn_limit "
t = load('$stage')
for r in t['listStageInstantData']: r['Gen_Limit'] = 0
save('$stage', t)"
run 4 "error: the game data fails its table check" "$work/spawn_limit" "${battle[@]}"
broken big_wave "
t = load('$stage'); t['listStageWaveData'][0]['Gen_Enemy'] = 100000; save('$stage', t)"
run 4 "listStageWaveData row 0 column Gen_Enemy: 100000 is not 0 to 1000" "$work/big_wave" "${battle[@]}"
check 1 "listStageWaveData row 0 column Gen_Enemy: 100000" "$work/big_wave/NewJson/common"
# Enemy numbers no room can use: no HP (the room "clears" untouched), HP no run gets through,
# negative coin drops.
enemy=NewJson/common/Table_Enemy.json
broken enemy_hp "
t = load('$enemy')
for r in t['listEnemyData']: r['HP'] = 0
t['listEnemyData'][1]['HP'] = -100; t['listEnemyData'][2]['HP'] = 2147483647
t['listEnemyData'][3]['Coin_Qty'] = -2147483648
save('$enemy', t)"
run 4 "error: the game data fails its table check" "$work/enemy_hp" "${battle[@]}"
run 4 "Table_Enemy[^ ]*: listEnemyData row 0 column HP: 0 is not 1 to 1000000" "$work/enemy_hp" "${battle[@]}"
check 1 "Table_Enemy[^ ]*: listEnemyData row 1 column HP: -100 is not 1 to 1000000" "$work/enemy_hp/NewJson/common"
check 1 "listEnemyData row 2 column HP: 2147483647 is not 1 to 1000000" "$work/enemy_hp/NewJson/common"
check 1 "listEnemyData row 3 column Coin_Qty: -2147483648 is not 0 to 100000" "$work/enemy_hp/NewJson/common"
# A number too large for any type: file, table, row and column named, no crash.
broken huge "
p = os.path.join(root, '$stage'); text = open(p).read()
open(p, 'w').write(text.replace('\"Gen_Enemy\":3', '\"Gen_Enemy\":1e400', 1))"
where="Table_Stage.*table 'listStageWaveData', row 0, column 'Gen_Enemy'"
run 4 "error: the game data could not be loaded: .*$where" "$work/huge" "${battle[@]}"
check 1 "$where" "$work/huge/NewJson/common"

# Numbers near the limits of their types play without overflow (the sanitizer build stops on one):
# a chapter's HP and attack factors of 1e30 and an enemy's coin quantity at the table check's limit ...
broken huge_factors "
t = load('$stage')
for r in t['listChapterData']: r['HPChaptCoe'] = 1e30; r['AtChaptCoe'] = 1e30
save('$stage', t)
t = load('NewJson/common/Table_Enemy.json')
for r in t['listEnemyData']: r['Coin_Qty'] = 100000
save('NewJson/common/Table_Enemy.json', t)"
# (the player may die to such enemies or be cut off first: either way the run goes through)
out=$(timeout 300 "$player" --data "$work/huge_factors" --persistent "$work/huge_p" --mode GAME_SCENE --chapter 1 \
      --autoplay -n 1500 2>&1)
code=$?
if { [ "$code" -ne 0 ] && [ "$code" -ne 6 ]; } || ! grep -qE "^summary: (cut off|died), " <<<"$out"; then
  echo "FAIL: huge chapter factors and coin quantities -> exit $code"
  grep -E "runtime error|error|summary" <<<"$out" | head -n 3 | sed 's/^/    /'
  fail=1
fi
# ... and a run in progress whose experience, relic count and material counts are at the limit,
# resumed in its last room and settled.
cp -r "$(dirname "$0")/fixtures/run_near_limits" "$work/near_limits"
out=$(timeout 300 "$player" --data "$content" --persistent "$work/near_limits" --mode REPLAY --chapter 1 --autoplay -n 1200 2>&1)
code=$?
if [ "$code" -ne 0 ] || ! grep -q "summary: cleared" <<<"$out" || grep -q "runtime error" <<<"$out"; then
  echo "FAIL: a resumed run near the limits -> exit $code"
  grep -E "runtime error|error|summary" <<<"$out" | head -n 3 | sed 's/^/    /'
  fail=1
fi

# The tool given a folder that holds no tables says which folder it wants.
check 2 "no table assets .*give the folder of the table assets" "$content"
check 0 " 0 faults" "$content/NewJson/common"

[ "$fail" -eq 0 ] && echo "broken content: ok"
exit "$fail"
