#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace qor {

// A team's media gallery as one self-loading block, for a team id or none,
// with a target tile width and a number of visible rows. The gallery area
// installs the view (folders, upload, captions, lightbox); a page built
// without it (a test of another page) gets an empty block.
class TeamGalleryViews {
 public:
  using Builder = std::function<QWidget*(std::optional<QString> teamId, int tileWidth, int rows)>;
  static void install(Builder builder);
  static QWidget* make(std::optional<QString> teamId, int tileWidth, int rows);
};

}  // namespace qor
