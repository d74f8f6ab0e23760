/*
 * Translates sound enum values to their string names and back, with one constant table per enum.
 * An enum value is used directly as an index into its table, so the order of the names is the
 * mapping itself. The public functions only choose the table; the bounds check and the search live
 * in two shared templates. Nothing here is built at run time or changed later, so no call order is
 * needed. The returned views point at string literals and stay valid for the whole run.
 */
#include "foundation/audio/SoundName.hpp"

#include <array>

namespace qm {

namespace {
// The position of a name must equal the number of its enumerator: "fx_boss_warning" is 0 and
// "fx_button" is 11. A name inserted in the middle without the same change in the enum shifts
// every later sound. More names than END do not compile, but fewer do, and the entries left over
// are then empty views.
constexpr std::array<std::string_view, static_cast<std::size_t>(SoundNameFX::END)> kFX = {
    "fx_boss_warning", "fx_boss_reward", "fx_coin",
    "fx_material", "fx_equipment", "fx_heart",
    "fx_reward", "fx_portal_open", "fx_portal_in",
    "fx_portal_out", "fx_lobby_transition", "fx_button",
    "fx_equip_upgrade", "fx_equip_fusion", "fx_reward_ui",
    "fx_chapter_start", "fx_chapter_end", "fx_chapter_clear",
    "fx_equip_dismantle", "fx_box_open", "fx_char_unlock",
    "fx_char_levelup", "fx_talent_allot", "fx_talent_reset",
    "fx_npc_devil", "fx_npc_store", "fx_npc_tombraider",
    "fx_npc_ad", "fx_relic", "fx_npc_doctor",
    "fx_enemy_gen_wave", "fx_slime_landing", "fx_slime_landing_heavy",
    "fx_slime_mud_mudpad", "fx_slime_sand_burrow", "fx_slime_sand_popup",
    "fx_slime_laser_aim", "fx_slime_aura_on", "fx_slime_aura_off",
    "fx_slime_barricade_beam", "fx_slime_ice_icepad", "fx_slime_volcano_firepad",
    "fx_slime_basalt_burrow", "fx_slime_basalt_popup", "fx_slime_poison_poisonpad",
    "fx_slime_zombie1", "fx_slime_zombie2", "fx_slime_taser_boom",
    "fx_slime_minimi_transform", "fx_slime_minimi_boom", "fx_slime_granade_boom",
    "fx_slime_soundwave_note", "fx_skill_taser_boom", "fx_skill_minimi_transform",
    "fx_skill_minimi_boom", "fx_skill_granade_boom", "fx_skill_soundwave_note",
    "fx_slime_melee", "fx_slime_jump", "fx_slime_shoot",
    "fx_slime_spin_dash", "fx_slime_wing_dash", "fx_slime_shoot_howitzer",
    "fx_slime_boom", "fx_slime_sand_shoot", "fx_slime_stone_rolling",
    "fx_slime_stone_shoot", "fx_slime_laser", "fx_slime_rocket_shoot",
    "fx_slime_megaphone_sonic", "fx_slime_ice_shoot", "fx_slime_fire",
    "fx_slime_boomerang_shoot", "fx_slime_poison_dash", "fx_slime_cactus_shoot",
    "fx_slime_tesla_shoot", "fx_slime_wave_shoot", "fx_slime_berserker_shoot",
    "fx_slime_green_death", "fx_slime_green_gen", "fx_slime_shaman_warning",
    "fx_drone_atk_mine_boom", "fx_drone_atk_mine", "fx_drone_atk_revolve",
    "fx_drone_atk_fire", "fx_drone_atk_laser", "fx_slime_ghost_shoot",
    "fx_slime_ghost_dash", "fx_slime_tentacle_pierce", "fx_slime_tentacle_dash",
    "fx_slime_tar_dash", "fx_slime_tar_shoot", "fx_weapon_rl_boom",
    "fx_equipment_install", "fx_equipment_uninstall", "fx_equipment_select",
    "fx_equipment_deselect", "fx_revive", "fx_skill_turret_railgun",
    "fx_relic_robot", "fx_relic_energebolt", "fx_relic_laser",
    "fx_relic_missle", "fx_relic_chainlightning", "fx_relic_hammer",
    "fx_relic_turret", "fx_relic_turret_shoot", "fx_relic_charkram",
    "fx_relic_sword", "fx_relic_spiralsaw", "fx_relic_buffbeacon",
    "fx_relic_laserfence", "fx_no_sound", "fx_skill_turret",
    "fx_boss_dead", "fx_mail", "fx_slime_mini_spawn",
    "fx_button2", "fx_button3", "fx_weapon_sg_reload",
    "fx_slime_impact_01", "fx_slime_impact_02", "fx_slime_impact_03",
    "fx_wall_impact_01", "fx_wall_impact_02", "fx_wall_impact_03",
    "fx_weapon_ar_01", "fx_weapon_ar_02", "fx_weapon_ar_03",
    "fx_weapon_smg_01", "fx_weapon_smg_02", "fx_weapon_smg_03",
    "fx_relic_frozendagger", "fx_slime_basalt_burrow2", "fx_slime_jet_attack",
    "fx_slime_megaphone_sonic_big", "fx_slime_berserker_stomp", "fx_slime_spin_bullet",
    "fx_slime_laser_short",
};
// The same position rule holds here: value 1 gives "bgm_lobby".
constexpr std::array<std::string_view, static_cast<std::size_t>(SoundNameBGM::END)> kBGM = {
    "bgm_intro", "bgm_lobby", "bgm_title", "bgm_chapter_tomb"};

// Looks a value up by position; E is deduced, so one body serves both enums.
template <typename E, std::size_t N>
std::string_view Name(const std::array<std::string_view, N>& names, E value) {
    // A negative value wraps to a huge index here, so the single upper bound check also catches
    // it.
    auto i = static_cast<std::size_t>(value);
    // END itself equals N and yields "END", as does any other value outside the table.
    return i < N ? names[i] : std::string_view("END");
}
// The reverse lookup. E cannot be deduced from the arguments, so callers name it explicitly.
template <typename E, std::size_t N>
std::optional<E> Parse(const std::array<std::string_view, N>& names, std::string_view name) {
    // A linear scan over exact, case-sensitive names; the first match wins if a name stands twice.
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<E>(i);
    // "END" is not in either table, so the text Name gives for an invalid value does not parse
    // back.
    return std::nullopt;
}
}  // namespace

std::string_view ToString(SoundNameFX name) { return Name(kFX, name); }
std::string_view ToString(SoundNameBGM name) { return Name(kBGM, name); }
std::optional<SoundNameFX> SoundNameFXFromString(std::string_view name) { return Parse<SoundNameFX>(kFX, name); }
std::optional<SoundNameBGM> SoundNameBGMFromString(std::string_view name) { return Parse<SoundNameBGM>(kBGM, name); }

}  // namespace qm
