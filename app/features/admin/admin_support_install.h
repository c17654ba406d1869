#pragma once

namespace qor {

class FeatureRegistry;

// The support side of administration: the Zwift ID checks' page
// ("/admin/zwift-checks"). The support tickets are the admin console's
// Moderation part ("/admin?tab=tickets").
void installAdminSupport(FeatureRegistry& registry);

}  // namespace qor
