#pragma once

#include "lib/base/load_ticket.h"

#include <QMargins>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

// One active sponsor of the team the user is looking at
// ("team-sponsor-badge"): the team an admin views the app as, else the own
// team. Its logo (a business icon without one, or when it fails to load)
// and its name. Reads "team_sponsors" (the team's active rows, highest
// display order first, one row) and reads again when the team context's
// team changes; an answer for a team the badge no longer shows is dropped.
// Takes no space without a team, without a sponsor or when the read fails.
// A logo loads only over https from this backend's public storage.
class TeamSponsorBadge : public QWidget {
  Q_OBJECT
 public:
  struct Sponsor {
    QString name;
    QString logoUrl;
    bool operator==(const Sponsor&) const = default;
  };
  using Fetch = std::function<QCoro::Task<std::optional<Sponsor>>(QString teamId)>;

  explicit TeamSponsorBadge(int logoSize = 16, QWidget* parent = nullptr)
      : TeamSponsorBadge(logoSize, true, QMargins(), parent) {}
  TeamSponsorBadge(int logoSize, bool showName, QMargins insets, QWidget* parent = nullptr);

  const std::optional<Sponsor>& sponsor() const { return shown_; }
  const QString& teamId() const { return teamId_; }
  bool isLoaded() const { return loaded_; }

  // Whether a logo address may be fetched: https (plain http only when the
  // backend itself is plain http on a loopback host, as the local one is),
  // below `backendUrl`'s "/storage/v1/object/public/" once dot segments are
  // resolved, with no user name.
  static bool isLoadableLogo(const QString& url, const QString& backendUrl);

  // Tests: where the sponsor comes from (the backend by default).
  static void setFetchForTesting(Fetch fetch);
  static void resetForTesting();

 Q_SIGNALS:
  void loadedChanged();

 protected:
  bool event(QEvent* event) override;

 private:
  void follow();
  void showSponsor(const std::optional<Sponsor>& sponsor);
  static QCoro::Task<> load(QPointer<TeamSponsorBadge> badge, LoadTicket ticket, QString teamId);

  int logoSize_;
  bool showName_;
  QMargins insets_;
  QString teamId_;
  bool loaded_ = false;
  std::optional<Sponsor> shown_;
  LoadTickets tickets_;
  QPointer<QWidget> body_;
};

}  // namespace qor
