#pragma once

#include "app/core/kit/kit_spec.h"
#include "app/core/team_identity/team_identity.h"
#include "app/features/team_look/widgets/kit_designer/kit_sponsor_callbacks.h"

#include <QByteArray>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace qor {

class QorStateText;
class QorTextLine;

// The form in which one kit sponsor is added or edited: its name (typed,
// taken from the team card's sponsor names or from a league sponsor deal),
// the places on the kit it covers (one to three, none another sponsor
// holds), whether the kit shows its logo or its name, and for a logo the
// picked or fetched image, made ready as a PNG of at most 512 KB and held in
// the sponsor until the team look is saved, with the permission to show it.
//
// "Add to the kit" (or "Done") checks the input and hands the new sponsor to
// `onDone`; nothing else leaves the sheet. Each logo intake (a pick, or a
// deal's logo) gets its own generation: only the newest one started puts its
// logo or its error in the sheet, and the pick and done buttons stay
// disabled while any intake runs.
//
// View keys: "designer-sponsor-sheet", "designer-sponsor-deal-<id>",
// "designer-sponsor-name", "designer-sponsor-card-<name>",
// "designer-sponsor-zone-<zone>", "designer-sponsor-kind" (its segments
// "designer-sponsor-kind-logo" and "designer-sponsor-kind-wordmark"),
// "designer-sponsor-pick", "designer-sponsor-logo-error",
// "designer-sponsor-permission", "designer-sponsor-error",
// "designer-sponsor-done".
class SponsorSheet : public QWidget {
  Q_OBJECT
 public:
  using Done = std::function<void(KitSponsor sponsor)>;
  // Where an intake's image bytes come from: none when there are none.
  using Source = std::function<QCoro::Task<std::optional<QByteArray>>()>;

  static constexpr int kNameMaxGraphemes = 40;
  static constexpr int kMaxZones = 3;
  static constexpr int kMaxCardSponsors = 3;

  // `position` is the edited kit sponsor's place in the kit's list, none
  // when adding; `deals` the league deals to offer (none or empty: no deal
  // chips). Only pickLogo, prepareLogo and fetchSponsorLogo are used.
  SponsorSheet(TeamIdentity identity, std::optional<int> position, std::optional<QList<LeagueSponsorDeal>> deals,
               KitSponsorCallbacks callbacks, Done onDone, QWidget* parent = nullptr);
  ~SponsorSheet() override;

  // The logo pick: an intake from pickLogo when it is given and no intake runs.
  void pick();
  // Fills the sheet from a league deal: its name and deal id, and, when it
  // has a logo address and fetchSponsorLogo is given, an intake of that logo.
  void fromDeal(const LeagueSponsorDeal& deal);
  // Checks the input; on the first failed check shows its text and stays,
  // else hands the sponsor to onDone.
  void done();

  // The logo intake of `source` (the sheet may go away meanwhile).
  static QCoro::Task<> runPipeline(QPointer<SponsorSheet> self, Source source);

  // What the sheet holds now.
  QString nameText() const;
  const QSet<KitSponsorZone>& zones() const { return zones_; }
  KitSponsorKind kind() const { return kind_; }
  const std::optional<QByteArray>& pendingPng() const { return pendingPng_; }
  const std::optional<QString>& logoUrl() const { return logoUrl_; }
  bool permission() const { return permission_; }
  const std::optional<QString>& dealId() const { return dealId_; }
  const std::optional<QString>& error() const { return error_; }
  const std::optional<QString>& logoError() const { return logoError_; }
  // An intake runs.
  bool isBusy() const { return running_ > 0; }

 Q_SIGNALS:
  // An intake ended, either way (tests wait for it).
  void intakeSettled();

 private:
  void buildZoneChips();
  void refresh();
  void refreshPreview();
  void setKind(KitSponsorKind kind);
  std::optional<QString> firstProblem(const QString& name) const;
  bool isKitName(const QString& name) const;

  TeamIdentity identity_;
  std::optional<int> position_;
  std::optional<KitSponsor> initial_;
  QList<LeagueSponsorDeal> deals_;
  KitSponsorCallbacks callbacks_;
  Done onDone_;

  // Kit sponsors other than the edited one: the zones they hold, by name.
  QHash<KitSponsorZone, QString> taken_;
  QStringList kitNames_;
  QStringList cardNames_;

  QSet<KitSponsorZone> zones_;
  KitSponsorKind kind_ = KitSponsorKind::wordmark;
  std::optional<QByteArray> pendingPng_;
  std::optional<QString> logoUrl_;
  bool permission_ = false;
  std::optional<QString> dealId_;
  std::optional<QString> error_;
  std::optional<QString> logoError_;
  // Intakes started (the newest one's number) and still running.
  quint64 generation_ = 0;
  int running_ = 0;
  bool finished_ = false;

  QLineEdit* name_ = nullptr;
  QList<QPair<LeagueSponsorDeal, QPushButton*>> dealChips_;
  QList<QPair<KitSponsorZone, QPushButton*>> zoneChips_;
  QPushButton* logoSegment_ = nullptr;
  QPushButton* nameSegment_ = nullptr;
  QWidget* wordmarkNote_ = nullptr;
  QWidget* logoBlock_ = nullptr;
  QWidget* previewSlot_ = nullptr;
  QWidget* preview_ = nullptr;
  QString previewKey_;
  QPushButton* pickButton_ = nullptr;
  QWidget* pickSpinner_ = nullptr;
  QIcon pickIcon_;
  QorStateText* logoErrorLine_ = nullptr;
  QCheckBox* permissionBox_ = nullptr;
  QorStateText* errorLine_ = nullptr;
  QPushButton* doneButton_ = nullptr;
};

}  // namespace qor
