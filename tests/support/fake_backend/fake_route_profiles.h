#pragma once

namespace qor::test {

class FakeBackend;

// "fn_admin_set_route_profile" (p_route, p_profile, p_meta) as the hosted
// backend runs it over "zwift_routes": league admins only ("42501"); an
// unknown route is "P0002"; a profile must be null (clear: source back to
// "none", no profile, no meta) or 2 to 5,000 [km, m] rows of rising km
// ("22023"); a stored ride sets "profile_source" to "ride".
void installFakeRouteProfiles(FakeBackend& backend);

}  // namespace qor::test
