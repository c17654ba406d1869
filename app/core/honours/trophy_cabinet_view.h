#pragma once

// The flat cabinet's former header name, kept while the CV's palmares moves
// to "trophy_cabinet.h"; the name TrophyCabinetView belongs to the 3D
// cabinet wrapper once it lands.
#include "app/core/honours/trophy_cabinet.h"

namespace qor {

using TrophyCabinetView = TrophyCabinet;

}  // namespace qor
