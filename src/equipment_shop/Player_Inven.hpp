#pragma once
// The lobby character model lives beside the item slot.
#include "equipment_shop/Inventory_Slot.hpp"
