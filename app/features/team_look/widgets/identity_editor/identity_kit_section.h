#pragma once

#include "app/core/kit/kit_enums.h"
#include "app/core/kit/zwift_kit_catalog.h"
#include "app/core/team_identity/team_identity.h"
#include "app/core/team_look/league_sponsor_deal.h"

#include <QByteArray>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;
class QPushButton;

namespace qor {

class KitChoiceChip;
class KitHero;
class KitSegmentedChoice;
class KitToggleRow;

struct IdentityKitSectionArgs {
  TeamIdentity identity;
  // The editor's update: every change is a whole new identity.
  std::function<void(const TeamIdentity&)> onChanged;
  std::function<QByteArray(const QByteArray& file)> prepareLogo;
  LeagueSponsorLoader leagueSponsors;
  SponsorLogoFetcher fetchSponsorLogo;
  // Shown under the kit summary; the section takes ownership. May be null.
  QWidget* extras = nullptr;
  // The editor's pick of an image file, handed to the kit designer (none when
  // cancelled). May be empty: the designer then offers no file pick.
  std::function<QCoro::Task<std::optional<QByteArray>>()> pickLogo;
};

// The "KIT" block of the team identity editor: the kit summary with its
// swatch, the Zwift kit picker and the kit designer, the logo slots, the
// large preview, the in-game confirmation and the full-figure switch. Keeps
// no identity of its own: the editor hands it each new working identity.
class IdentityKitSection : public QWidget {
  Q_OBJECT

 public:
  explicit IdentityKitSection(IdentityKitSectionArgs args, QWidget* parent = nullptr);
  ~IdentityKitSection() override;

  // Shows the editor's new working identity, keeping the section's own state
  // (the full-figure switch, scroll and focus).
  void setIdentity(const TeamIdentity& identity);
  const TeamIdentity& identity() const { return args_.identity; }
  // The league deals' loader that the kit designer is opened with from now on.
  void setLeagueSponsors(LeagueSponsorLoader loader) { args_.leagueSponsors = std::move(loader); }

  // Whether the large preview shows the whole rider (never saved).
  bool showsFullFigure() const { return fullFigure_; }
  // The summary's title and subtitle for an identity and the catalogue as it is.
  static QString titleFor(const TeamIdentity& identity, const ZwiftKitCatalog& catalog);
  static QString subtitleFor(const TeamIdentity& identity, const ZwiftKitCatalog& catalog);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void rebuild();
  void restyle();
  void placeSwatch();
  void placeHero();
  std::optional<ZwiftKit> zwiftKit() const;
  void report(const TeamIdentity& identity);
  void setSlot(KitLogoSlot slot, KitLogoKind kind);
  void useKitColours();
  void setFullFigure(bool on);
  static QCoro::Task<> change(QPointer<IdentityKitSection> self);
  static QCoro::Task<> design(QPointer<IdentityKitSection> self);

  IdentityKitSectionArgs args_;
  bool fullFigure_ = false;
  bool dialogOpen_ = false;
  std::optional<TeamIdentity> swatchShows_;
  std::optional<TeamIdentity> heroShows_;
  bool heroFigure_ = false;

  QWidget* swatchHolder_ = nullptr;
  QWidget* swatch_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* subtitle_ = nullptr;
  QPushButton* change_ = nullptr;
  QPushButton* design_ = nullptr;
  KitChoiceChip* colours_ = nullptr;
  QLabel* slotsTitle_ = nullptr;
  QLabel* slotsNote_ = nullptr;
  QList<QLabel*> slotLabels_;
  QHash<int, KitSegmentedChoice*> slots_;
  QWidget* heroHolder_ = nullptr;
  KitHero* hero_ = nullptr;
  QLabel* disclaimer_ = nullptr;
  KitToggleRow* confirm_ = nullptr;
  KitToggleRow* figure_ = nullptr;
};

}  // namespace qor
