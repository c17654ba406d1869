#pragma once

#include "app/features/team_share/models/team_public_status.h"
#include "lib/base/load_ticket.h"

#include <QString>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QVBoxLayout;

namespace qor {

struct PublicListingSwitchState {
  std::optional<MyPublicListing> listing;  // none until loaded
  bool failed = false;                     // the first load failed: nothing shows
  bool busy = false;                       // a change is being saved
  std::optional<QString> error;            // why the last change failed
};

// Lets a rider choose whether their name and country may stand on their
// team's public page. Hides itself when the choice cannot be read; a failed
// change leaves the switch where it was and says why under it. Only the
// newest read or change lands.
class PublicListingSwitch : public QWidget {
  Q_OBJECT
 public:
  explicit PublicListingSwitch(QWidget* parent = nullptr);

  const PublicListingSwitchState& state() const { return state_; }
  QString subtitle() const;
  void set(bool on);
  // Reads the choice again from the start (another user signed in); an
  // answer for the earlier read or change is dropped.
  void reload();

 private:
  static QCoro::Task<> loadInto(QPointer<PublicListingSwitch> self, LoadTicket ticket);
  static QCoro::Task<> saveInto(QPointer<PublicListingSwitch> self, LoadTicket ticket, bool on);
  void rebuild();

  PublicListingSwitchState state_;
  std::optional<QString> userId_;
  LoadTickets tickets_;
  QVBoxLayout* layout_ = nullptr;
  QWidget* body_ = nullptr;
};

}  // namespace qor
