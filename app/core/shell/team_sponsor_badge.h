#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

// One active sponsor of the user's own team ("team-sponsor-badge"): its
// logo at the given size (a business icon without one) and its name. Reads
// "team_sponsors" (name, logo_url, link_url, display_order; the team's
// active ones by display order, one row) for the team of the team context
// and reads again when that team changes. Takes no space without a team,
// without a sponsor or when the read fails.
class TeamSponsorBadge : public QWidget {
  Q_OBJECT
 public:
  struct Sponsor {
    QString name;
    QString logoUrl;
    bool operator==(const Sponsor&) const = default;
  };
  using Fetch = std::function<QCoro::Task<std::optional<Sponsor>>(QString teamId)>;

  explicit TeamSponsorBadge(int logoSize = 16, QWidget* parent = nullptr);

  const std::optional<Sponsor>& sponsor() const { return shown_; }

  // Tests: where the sponsor comes from, and forgetting what was read.
  static void setFetchForTesting(Fetch fetch);
  static void resetForTesting();

 protected:
  bool event(QEvent* event) override;

 private:
  void follow();
  void showSponsor(const std::optional<Sponsor>& sponsor);
  static QCoro::Task<> load(QPointer<TeamSponsorBadge> badge, QString teamId);

  int logoSize_;
  QString teamId_;
  std::optional<Sponsor> shown_;
  QPointer<QWidget> body_;
};

}  // namespace qor
