#pragma once

#include "app/core/kit/kit_figure_painter.h"
#include "app/core/kit/kit_painter.h"
#include "lib/base/load_ticket.h"

#include <QHash>
#include <QSet>
#include <QWidget>

#include <qcoro/qcorotask.h>

namespace qor {

// What a live kit view shows.
struct KitLiveSettings {
  KitRendition rendition;
  KitLogos logos;
  QString monogram;
  std::optional<QString> logoUrl;
  std::optional<KitCrest> crest;
  KitSide side = KitSide::front;
  std::optional<KitFigureColors> figure;
  QList<KitSponsor> sponsors;
  QList<QColor> sponsorPalette;
};

// A kit painted live with the images it needs (the team logo for a logo
// crest, the sponsors' logos), loaded once per image key and kept while the
// key is wanted; the whole rider figure when figure colours are given.
class KitLive : public QWidget {
  Q_OBJECT

 public:
  explicit KitLive(KitLiveSettings settings, QWidget* parent = nullptr);

  void setSettings(KitLiveSettings settings);
  const KitLiveSettings& settings() const { return settings_; }
  // The decoded images held now (tests).
  bool hasLogo() const { return logo_.has_value(); }
  QStringList sponsorImageKeys() const { return sponsorImages_.keys(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void resolveLogo();
  void resolveSponsors();
  static QCoro::Task<> loadLogo(QPointer<KitLive> self, QString url, LoadTicket ticket);
  static QCoro::Task<> loadSponsor(QPointer<KitLive> self, QString key, KitSponsor sponsor);

  KitLiveSettings settings_;
  std::optional<QImage> logo_;
  LoadTickets logoLoads_;
  KitSponsorImages sponsorImages_;
  QSet<QString> listening_;
};

}  // namespace qor
