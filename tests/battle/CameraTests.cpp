#include "battle/PlayerFixture.hpp"
