#pragma once

#include "app/core/rider/rider_attributes.h"
#include "app/core/widgets/rider_blocks/self_loading_block.h"
#include "lib/base/load_ticket.h"

#include <QMap>
#include <QMargins>
#include <QString>

#include <optional>

namespace qor {

// What the dossier of one rider places: the radar's side, the padding round
// the whole dossier, a placeholder while loading, and whether the ratings
// are compared with those this device remembered ("attrs:<rider id>") to
// show what changed.
struct RiderAttributeDossierOptions {
  double radarSize = 220;
  QMargins padding;
  QWidget* placeholder = nullptr;  // owned by the dossier once given
  bool rememberChanges = false;
};

// One rider's attribute dossier ("rider-attribute-dossier"), read from the
// rider's row of "rider_attributes": the caption "ATTRIBUTES", the change
// badges ("attribute-changes", one "attribute-change-<key>" a rating that
// changed since this device remembered it), the radar, the groups, and the
// caption "CAPACITIES" over the seven capacities. A rider without a row,
// and a failed read, show nothing. setRiderId() starts over for another
// rider; an answer for the rider shown before is dropped.
class RiderAttributeDossierLoader : public SelfLoadingBlock<std::optional<RiderAttributes>> {
  Q_OBJECT
 public:
  using Options = RiderAttributeDossierOptions;

  RiderAttributeDossierLoader(QString riderId, Options options, QWidget* parent = nullptr);

  void setRiderId(QString riderId) { changeId(std::move(riderId)); }
  const QString& riderId() const { return itemId(); }
  // The ratings shown (none before the load, without a row, after a failed first read).
  std::optional<RiderAttributes> attributes() const;
  // Each changed rating's difference (now minus then), empty when none.
  const QMap<QString, double>& changes() const { return changes_; }

 private:
  QCoro::Task<std::optional<RiderAttributes>> fetchData() override;
  QWidget* buildContent() override;
  void afterLoad() override;
  void forgetItem() override;
  static QCoro::Task<> compare(QPointer<RiderAttributeDossierLoader> self, LoadTicket ticket, QString riderId,
                               RiderAttributes attributes);

  Options options_;
  QMap<QString, double> changes_;
  LoadTickets memory_;
};

}  // namespace qor
