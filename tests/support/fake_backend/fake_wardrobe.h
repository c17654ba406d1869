#pragma once

namespace qor::test {

class FakeBackend;

// The wardrobe procedures as the hosted backend answers them, over two
// fake-only tables: "rider_wardrobe_items" (one row an item: "rider_id",
// "position" and the item object under "item") and "rider_profile_kits"
// ("rider_id", "profile_key"). "fn_rider_wardrobe" (p_rider) answers any
// signed-in user with {"items", "profile_key"}; "fn_set_my_profile_kit"
// (p_key) stores the signed-in rider's choice of one of their own items and
// answers {"profile_key"}, refusing a key they do not hold.
void installFakeWardrobe(FakeBackend& backend);

}  // namespace qor::test
