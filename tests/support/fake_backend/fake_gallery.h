#pragma once

namespace qor::test {

class FakeBackend;

// The team gallery's files as the hosted storage holds them: every row of
// the fake-only table "team_gallery_demo_files" ({"bucket", "path",
// "content_type", "png_base64"}, the bytes base64-encoded) becomes an object
// of its bucket, made private "team-gallery" where the seed named none.
// The gallery's tables themselves are plain tables of the fake.
void installFakeGallery(FakeBackend& backend);

}  // namespace qor::test
