#pragma once

#include "lib/base/notifier.h"

#include <QJsonObject>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

namespace qor {

class AdminLoader;

// The preview lines of trophies awarded again: "<team>: <award> (<change>)",
// or the line that nothing changes.
QStringList awardPreviewLines(const QJsonObject& answer);
// The preview lines of a season scored again: the stages scored, then
// "<team>: <before> → <after> pts (place <before> → <after>)" ("—" for a missing value).
QStringList rescorePreviewLines(const QJsonObject& answer);

// League admins score a season again, or award a finished season's
// trophies again; each shows what would change before it runs.
class AdminSeasonToolsView : public QWidget {
  Q_OBJECT
 public:
  AdminSeasonToolsView(ValueNotifier<int>* refresh, bool leagueAdmin, QWidget* parent = nullptr);
  AdminLoader* loader() const { return loader_; }

 private:
  AdminLoader* loader_ = nullptr;
};

// League admins take a wrongly awarded trophy back (and give it back), and
// give special kits to riders picked by name.
class AdminHonoursView : public QWidget {
  Q_OBJECT
 public:
  AdminHonoursView(ValueNotifier<int>* refresh, bool leagueAdmin, QWidget* parent = nullptr);
  AdminLoader* loader() const { return loader_; }

 private:
  AdminLoader* loader_ = nullptr;
};

void installAdminHonoursTools();

}  // namespace qor
