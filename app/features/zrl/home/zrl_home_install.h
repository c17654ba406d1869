#pragma once

#include "app/core/zrl/zrl_home_seams.h"

namespace qor {

class FeatureRegistry;

// The real ZRL home card, installed as the home's ZRL card.
ZrlHomeCard* makeZrlHomeCardView(ZrlHomeCardOptions options, QWidget* parent);
// Puts the "ZRL ROUNDS" section on the race desk.
void installZrlDeskSection(FeatureRegistry& registry);

}  // namespace qor
