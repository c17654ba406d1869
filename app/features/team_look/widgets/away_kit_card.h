#pragma once

#include "app/core/kit/kit_spec.h"
#include "app/core/team_identity/team_identity.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;

namespace qor {

// The team's optional second kit, for races in which its kit clashes with
// another's. Saved on its own as soon as it is designed or removed, apart
// from the team look's Save. Hides itself where the backend keeps no away
// kits, and after any failed first read, until the page is opened again:
// every card one opening of the page builds shares `hiddenOnPage` (none: a
// page of its own).
class AwayKitCard : public QWidget {
  Q_OBJECT

 public:
  // Opens the kit designer with the identity carrying the kit to start from;
  // answers the designed identity, or none when the designer was cancelled.
  using OpenDesigner = std::function<QCoro::Task<std::optional<TeamIdentity>>(TeamIdentity)>;

  AwayKitCard(QString teamId, TeamIdentity identity, OpenDesigner openDesigner,
              std::shared_ptr<bool> hiddenOnPage = {}, QWidget* parent = nullptr);

  // The editor's current identity, which the swatch shows the away kit with.
  void setIdentity(TeamIdentity identity);

  const std::optional<KitSpec>& awayKit() const { return awayKit_; }
  bool isLoaded() const { return loaded_; }
  bool isSupported() const { return supported_; }
  bool isBusy() const { return busy_; }

  // The kit a design starts from: the away kit, else the home kit with
  // sponsors whose logo waits for upload turned into name sponsors (nothing
  // would upload them with an away kit).
  static KitSpec startKit(const std::optional<KitSpec>& away, const KitSpec& home);

 private:
  static QCoro::Task<> load(QPointer<AwayKitCard> self);
  static QCoro::Task<> design(QPointer<AwayKitCard> self);
  static QCoro::Task<> store(QPointer<AwayKitCard> self, std::optional<KitSpec> kit, QString message);
  void rebuild();

  QString teamId_;
  TeamIdentity identity_;
  OpenDesigner openDesigner_;
  std::optional<KitSpec> awayKit_;
  bool loaded_ = false;
  bool supported_ = true;
  bool busy_ = false;
  std::shared_ptr<bool> hiddenOnPage_;
  QWidget* body_ = nullptr;
};

}  // namespace qor
