#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace qor {

// The team views area's tabs that My Team hosts (tactics, training board,
// numbers), each built for a team id, full size for My Team's tabs or
// compact for the pages that embed one (the data hub's numbers, the
// performance page's training board). A seam: until that area installs a
// builder, make() gives nothing and the host shows its own line.
enum class TeamTabView { tactics, training, numbers };

class TeamTabViews {
 public:
  using Builder = std::function<QWidget*(const QString& teamId, bool compact)>;
  static void install(TeamTabView view, Builder builder);
  static QWidget* make(TeamTabView view, const QString& teamId, bool compact = false);
};

}  // namespace qor
