#pragma once

namespace qor {

class FeatureRegistry;

// The support side of administration: the Zwift ID checks
// ("/admin/zwift-checks") and the support tickets ("/admin/tickets").
void installAdminSupport(FeatureRegistry& registry);

}  // namespace qor
