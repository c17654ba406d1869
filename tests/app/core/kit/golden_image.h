#pragma once

#include <QImage>
#include <QString>

namespace qor::test {

// Compares an image with the stored golden PNG of that name (beside this
// file, in golden/), allowing a small difference per pixel channel and a few
// pixels beyond it. With QOR_UPDATE_GOLDEN=1 the image is stored instead.
// Returns an empty text when it matches, else what differs.
QString compareWithGolden(const QImage& image, const QString& name, int channelTolerance = 24,
                          double pixelShare = 0.004);
// The same against the golden PNGs of another folder of the source tree
// (relative to its root, e.g. "tests/app/core/team_identity/crest/golden").
QString compareWithGoldenIn(const QString& folder, const QImage& image, const QString& name,
                            int channelTolerance = 24, double pixelShare = 0.004);

}  // namespace qor::test
