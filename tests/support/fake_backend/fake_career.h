#pragma once

namespace qor::test {

class FakeBackend;

// The career page's pictures as the hosted backend serves them: every row of
// the fake-only table "rider_gallery_demo_files" ({"path", "content_type",
// "png_base64"}) becomes an object of the public bucket "rider-gallery", and
// a "rider_gallery" row whose picture is such an object gets the public URL
// of this backend as it listens when the row is read (the seed cannot know
// its address, nor the procedures the port it listens on). The other tables the
// page reads are plain tables of the fake.
void installFakeCareer(FakeBackend& backend);

}  // namespace qor::test
