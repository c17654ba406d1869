#pragma once

namespace qor {

// Installs the welcome and season report heroes as the makers of the big
// moments' header art (QorMomentHeroes). Safe to call more than once.
void installMomentHeroViews();

}  // namespace qor
