#pragma once

namespace qor::test {

class FakeBackend;

// The sponsors' logos as the hosted storage holds them: every row of the
// fake-only table "team_sponsor_demo_logos" ({"path", "png_base64"}) becomes
// a PNG in the public bucket "team-assets", and a sponsor row whose
// "logo_url" is "@team-assets/" and such a path reads as that object's public
// address on this backend. The address is made when the sponsors are read,
// once the backend listens on its port.
void installFakeSponsorLogos(FakeBackend& backend);

}  // namespace qor::test
