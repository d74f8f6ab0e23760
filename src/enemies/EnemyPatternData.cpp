/*
 * Turns a pattern entry of an enemy into the list of states it runs through, and steps along that
 * list. SetState builds the list, after which GetCurrentEnemyState reads the state at iStateCount
 * and IsEnemyStateEnd tells whether it is the last; advancing iStateCount is left to the caller.
 * Name tables translate enum values to text and, for patterns and their types, back again.
 * ValidatePatternList checks a whole list by building each entry's states on a copy and testing
 * the values and fire points it needs.
 */
#include "enemies/EnemyPatternData.hpp"

#include <array>
#include <utility>

namespace qm {

namespace {

// Gives an empty view for a value not in the table; ValidatePatternList relies on this to
// recognise unknown patterns and types.
template <typename E, std::size_t N>
std::string_view Lookup(const std::array<std::pair<E, std::string_view>, N>& table, E v) {
    for (const auto& [value, name] : table)
        if (value == v) return name;
    return {};
}

// The match is exact, upper case included; an unknown name gives nullopt and no default.
template <typename E, std::size_t N>
std::optional<E> Find(const std::array<std::pair<E, std::string_view>, N>& table, std::string_view name) {
    for (const auto& [value, n] : table)
        if (n == name) return value;
    return std::nullopt;
}

using P = EnemyPattern;
// The size must equal the number of rows: a larger one would add zero-filled rows with an empty
// name, which Find would match for empty text.
constexpr std::array<std::pair<P, std::string_view>, 9> kPattern{{{P::IDLE, "IDLE"},
                                                                   {P::PATROL, "PATROL"},
                                                                   {P::MOVE, "MOVE"},
                                                                   {P::ATK01, "ATK01"},
                                                                   {P::ATK02, "ATK02"},
                                                                   {P::ATK03, "ATK03"},
                                                                   {P::ATK04, "ATK04"},
                                                                   {P::ATK05, "ATK05"},
                                                                   {P::ATK06, "ATK06"}}};

using T = EnemyPatternType;
constexpr std::array<std::pair<T, std::string_view>, 22> kType{{{T::NONE, "NONE"},
                                                                 {T::STRAIGHT, "STRAIGHT"},
                                                                 {T::ALWAYS, "ALWAYS"},
                                                                 {T::HIDE, "HIDE"},
                                                                 {T::COER_HIDE, "COER_HIDE"},
                                                                 {T::COER_MOVE, "COER_MOVE"},
                                                                 {T::RANDOM_MOVE, "RANDOM_MOVE"},
                                                                 {T::DASH, "DASH"},
                                                                 {T::DASH_ALWAYS, "DASH_ALWAYS"},
                                                                 {T::DASH_JUMP, "DASH_JUMP"},
                                                                 {T::DASH_FIRE, "DASH_FIRE"},
                                                                 {T::FIRE, "FIRE"},
                                                                 {T::FIRE_ALWAYS, "FIRE_ALWAYS"},
                                                                 {T::FIRE_ROTATION, "FIRE_ROTATION"},
                                                                 {T::JUMP, "JUMP"},
                                                                 {T::IDLE_MOVE, "IDLE_MOVE"},
                                                                 {T::SUICIDE, "SUICIDE"},
                                                                 {T::DASH_THROUGH, "DASH_THROUGH"},
                                                                 {T::TELEPORT, "TELEPORT"},
                                                                 {T::DASH_MELEE, "DASH_MELEE"},
                                                                 {T::MELEE, "MELEE"},
                                                                 {T::MELEE_CHASE, "MELEE_CHASE"}}};

using S = EnemyState;
// Rows are searched by value, so their order here is free. The order that matters is that of the
// EnemyState enum itself, which PreAttack calculates with.
constexpr std::array<std::pair<S, std::string_view>, 42> kState{
    {{S::NONE, "NONE"},           {S::IDLE, "IDLE"},
     {S::PATROL, "PATROL"},       {S::MOVE, "MOVE"},
     {S::WALK, "WALK"},           {S::CHASE, "CHASE"},
     {S::HIT, "HIT"},             {S::HOLD, "HOLD"},
     {S::CASTING, "CASTING"},     {S::FIND, "FIND"},
     {S::JUMP_PRE, "JUMP_PRE"},   {S::JUMP, "JUMP"},
     {S::JUMP_END, "JUMP_END"},   {S::ATTACKHOLD, "ATTACKHOLD"},
     {S::DEAD, "DEAD"},           {S::STUN, "STUN"},
     {S::RETURN, "RETURN"},       {S::RETREAT, "RETREAT"},
     {S::PROJ_MOVE, "PROJ_MOVE"}, {S::PROJ_MOVE_END, "PROJ_MOVE_END"},
     {S::PRE_ATK01, "PRE_ATK01"}, {S::ATK01, "ATK01"},
     {S::ATK01_END, "ATK01_END"}, {S::PRE_ATK02, "PRE_ATK02"},
     {S::ATK02, "ATK02"},         {S::ATK02_END, "ATK02_END"},
     {S::PRE_ATK03, "PRE_ATK03"}, {S::ATK03, "ATK03"},
     {S::ATK03_END, "ATK03_END"}, {S::APPEARANCE, "APPEARANCE"},
     {S::APPEARANCE_IDLE, "APPEARANCE_IDLE"}, {S::APPEARANCE_IMME, "APPEARANCE_IMME"},
     {S::RANDOM_MOVE, "RANDOM_MOVE"}, {S::PRE_ATK04, "PRE_ATK04"},
     {S::ATK04, "ATK04"},         {S::ATK04_END, "ATK04_END"},
     {S::PRE_ATK05, "PRE_ATK05"}, {S::ATK05, "ATK05"},
     {S::ATK05_END, "ATK05_END"}, {S::PRE_ATK06, "PRE_ATK06"},
     {S::ATK06, "ATK06"},         {S::ATK06_END, "ATK06_END"}}};

using A = ENEMY_ANIM;
constexpr std::array<std::pair<A, std::string_view>, 30> kAnim{
    {{A::IDLE, "IDLE"},           {A::WALK, "WALK"},           {A::DEAD, "DEAD"},
     {A::HIT, "HIT"},             {A::PRE_ATK01, "PRE_ATK01"}, {A::ATK01, "ATK01"},
     {A::ATK01_END, "ATK01_END"}, {A::PRE_ATK02, "PRE_ATK02"}, {A::ATK02, "ATK02"},
     {A::ATK02_END, "ATK02_END"}, {A::PRE_ATK03, "PRE_ATK03"}, {A::ATK03, "ATK03"},
     {A::ATK03_END, "ATK03_END"}, {A::RUN, "RUN"},             {A::STUN, "STUN"},
     {A::APPEARANCE, "APPEARANCE"}, {A::RETURN, "RETURN"},     {A::JUMP_PRE, "JUMP_PRE"},
     {A::JUMP, "JUMP"},           {A::JUMP_END, "JUMP_END"},   {A::APPEARANCE_IMME, "APPEARANCE_IMME"},
     {A::PRE_ATK04, "PRE_ATK04"}, {A::ATK04, "ATK04"},         {A::ATK04_END, "ATK04_END"},
     {A::PRE_ATK05, "PRE_ATK05"}, {A::ATK05, "ATK05"},         {A::ATK05_END, "ATK05_END"},
     {A::PRE_ATK06, "PRE_ATK06"}, {A::ATK06, "ATK06"},         {A::ATK06_END, "ATK06_END"}}};

// The attack number (1 to 3) of an entry kind, 0 for any other.
int AttackNo(EnemyPattern p) {
    // ATK04 to ATK06 have names in the table but give 0 here, so such an entry builds no states
    // and ValidatePatternList reports it.
    switch (p) {
        case P::ATK01: return 1;
        case P::ATK02: return 2;
        case P::ATK03: return 3;
        default: return 0;
    }
}

// Relies on the enum running PRE_ATK01, ATK01, ATK01_END, PRE_ATK02 and so on without gaps, three
// values per attack. For n = 2 it adds 3 to PRE_ATK01 and lands on PRE_ATK02; a value inserted
// between them would shift the result.
EnemyState PreAttack(int n) { return static_cast<EnemyState>(static_cast<int>(S::PRE_ATK01) + 3 * (n - 1)); }

}  // namespace

std::string_view ToName(EnemyPattern v) { return Lookup(kPattern, v); }
std::string_view ToName(EnemyPatternType v) { return Lookup(kType, v); }
std::string_view ToName(EnemyState v) { return Lookup(kState, v); }
std::string_view ToName(ENEMY_ANIM v) { return Lookup(kAnim, v); }
std::optional<EnemyPattern> EnemyPatternFromName(std::string_view name) { return Find(kPattern, name); }
std::optional<EnemyPatternType> EnemyPatternTypeFromName(std::string_view name) { return Find(kType, name); }

void EnemyPatternData::SetState() {
    // Emptied first, so calling again rebuilds the list and does not append to it. iStateCount is
    // left as it is.
    _listState.clear();
    if (_bOnlyAtkRepeat) {
        SetState3();
        return;
    }
    // A repeat count of 0 or less still gives one pass. The whole sequence is repeated: ATK01 with
    // a count of 3 yields 9 states, pre, attack and end three times over.
    const int passes = _iRepeatCount <= 0 ? 1 : _iRepeatCount;
    for (int i = 0; i < passes; ++i) SetState2();
}

void EnemyPatternData::SetState2() {
    switch (_ePattern) {
        case P::IDLE: _listState.push_back(S::IDLE); return;
        case P::PATROL: _listState.push_back(S::PATROL); return;
        case P::MOVE: _listState.push_back(S::MOVE); return;
        default: break;
    }
    // The patterns above add one state per pass; an attack adds three, using the enum's order:
    // pre, then +1 for the attack and +2 for its end.
    if (const int n = AttackNo(_ePattern)) {
        const EnemyState pre = PreAttack(n);
        _listState.push_back(pre);
        _listState.push_back(static_cast<EnemyState>(static_cast<int>(pre) + 1));
        _listState.push_back(static_cast<EnemyState>(static_cast<int>(pre) + 2));
    }
}

void EnemyPatternData::SetState3() {
    const int n = AttackNo(_ePattern);
    // Repeating only the attack has no meaning for IDLE, PATROL or MOVE, so they leave the list
    // empty.
    if (!n) return;
    const EnemyState pre = PreAttack(n);
    _listState.push_back(pre);
    // Only the middle state is repeated, between one pre and one end: ATK02 with a count of 3
    // gives PRE_ATK02, three times ATK02, then ATK02_END, 5 states against 9 from full passes.
    if (_iRepeatCount >= 2)
        for (int i = 0; i < _iRepeatCount; ++i) _listState.push_back(static_cast<EnemyState>(static_cast<int>(pre) + 1));
    _listState.push_back(static_cast<EnemyState>(static_cast<int>(pre) + 2));
}

EnemyState EnemyPatternData::GetCurrentEnemyState() const {
    if (_listState.empty()) return S::NONE;
    // A single state is returned whatever iStateCount holds; with longer lists an index outside
    // the range gives NONE.
    if (_listState.size() == 1) return _listState[0];
    if (iStateCount < 0 || iStateCount >= static_cast<int>(_listState.size())) return S::NONE;
    return _listState[iStateCount];
}

bool EnemyPatternData::IsEnemyStateEnd() {
    if (_listState.size() == 1) return true;
    // Going past the last state is a wrap: the index returns to 0 so the entry can run again. With
    // 3 states, 0 and 1 give false and 2 gives true. The cast to int matters for an empty list,
    // where size minus 1 must be -1 and not a huge unsigned number; the answer is then true.
    if (iStateCount >= static_cast<int>(_listState.size()) - 1) {
        iStateCount = 0;
        return true;
    }
    return false;
}

std::string ValidatePatternList(const std::vector<EnemyPatternData>& list, int firePoints) {
    // Returns a message for the first problem found and an empty string when the list passes.
    if (list.empty()) return "empty pattern list";
    for (std::size_t i = 0; i < list.size(); ++i) {
        const EnemyPatternData& e = list[i];
        const std::string at = "entry " + std::to_string(i) + " (" + std::string(ToName(e._ePattern)) + " " +
                               std::string(ToName(e._ePatternType)) + "): ";
        if (ToName(e._ePattern).empty() || ToName(e._ePatternType).empty()) return at + "unknown pattern or type";
        // SetState changes the entry, so the trial run works on a copy and the caller's list stays
        // untouched.
        EnemyPatternData copy = e;
        copy.SetState();
        if (copy._listState.empty()) return at + "yields no state";
        // The index is zero-based, so needs(1) asks for at least two values.
        const auto needs = [&](std::size_t index) { return e._listValue.size() > index; };
        if ((e._bRandomPattern || e._bRandomPatternPersonal) && !needs(0)) return at + "random entry without its chance";
        // These combinations read value 0 as an offset, so it must be present; the same slot holds
        // the chance of a random entry and the pursuit time of DASH_ALWAYS.
        const bool hideLike = (e._ePattern == P::PATROL && e._ePatternType == T::HIDE) ||
                              (e._ePattern == P::MOVE && (e._ePatternType == T::COER_HIDE || e._ePatternType == T::TELEPORT));
        if (hideLike && !needs(0)) return at + "missing value 0 (offset)";
        if (AttackNo(e._ePattern)) {
            if (e._ePatternType == T::DASH_ALWAYS && !needs(0)) return at + "missing value 0 (pursuit time)";
            if (e._ePatternType == T::DASH_THROUGH && !needs(1)) return at + "missing value 1 (dash length)";
        }
        for (std::size_t f = 0; f < e._listFireClass.size(); ++f) {
            const FireClass& fc = e._listFireClass[f];
            // A negative firePoints skips this check, for callers that do not know the count. With
            // 3 fire points the valid numbers are 0 to 2.
            if (firePoints >= 0 && (fc._iFirePosNo < 0 || fc._iFirePosNo >= firePoints))
                return at + "fire " + std::to_string(f) + " has no fire point " + std::to_string(fc._iFirePosNo);
            // Zero bullets are accepted; only a negative count is refused.
            if (fc._iBulletCount < 0) return at + "fire " + std::to_string(f) + " has a negative count";
        }
    }
    return {};
}

}  // namespace qm
