#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace qor {

// The line that tells a team's editors whether the team's public page is on
// and offers "Copy link" while it is live. The sharing area installs the
// builder; until it does, make() gives nothing, as the line itself shows
// nothing while the page's status is unknown.
class PublicPageLine {
 public:
  using Builder = std::function<QWidget*(const QString& teamId)>;
  static void install(Builder builder);
  static bool isInstalled();
  static QWidget* make(const QString& teamId);
};

}  // namespace qor
