#pragma once

#include "app/core/team_card/kit_card/kit_card_facts.h"
#include "app/core/team_card/kit_card/kit_card_settings.h"
#include "app/core/team_identity/team_identity.h"
#include "app/features/card_designer/views/kit_card_designer.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QPushButton;
class QStackedLayout;

namespace qor {

class QorSaveBar;
class UnsavedChangesGuard;
struct PelotonTeamEntry;
struct TeamRosterEntry;
struct TeamZrlLine;
class PelotonExtras;
class PelotonStatsMap;

// The team's roster as the cards show it.
struct KitCardPeople {
  QList<KitCardPerson> riders;
  QList<KitCardPerson> staff;
};

// The staff roles that get a staff card, in the order they are looked for.
bool kitCardStaffRole(const QString& role);
// One rider card per roster member who rides and one staff card per staff
// role, in roster order. A rider's number shows only when it was given for
// `teamId`; the team's place, points and tier come from its standing row.
KitCardPeople kitCardPeopleOf(const TeamIdentity& identity, const QString& teamId,
                              const QList<TeamRosterEntry>& roster, const PelotonExtras& extras,
                              const PelotonStatsMap& stats, const std::optional<PelotonTeamEntry>& entry,
                              const std::optional<KitCardZrlLine>& zrl);
// The ZRL entry as a card labels it.
KitCardZrlLine kitCardZrlLineOf(const TeamZrlLine& line);

// The page at "/my-team/cards/<team id>" on which a team's staff design the
// team's cards: it loads the identity and its card settings, gathers the
// facts the cards show (standing, ZRL line, roster with each rider's
// numbers), keeps the working settings apart from the saved ones and saves
// them into the identity, merged over the stored "kit_card" object. The page
// checks no rights: the backend's procedure refuses whom it must. Leaving with
// unsaved changes asks first; leaving while a save runs does not, and a save
// that answers after the page has gone shows nothing. The designer stays
// usable while a save runs; an edit made meanwhile stays unsaved.
class KitCardDesignerScreen : public QWidget {
  Q_OBJECT
 public:
  explicit KitCardDesignerScreen(QString teamId, QWidget* parent = nullptr);

  const QString& teamId() const { return teamId_; }
  bool loading() const { return loading_; }
  bool saving() const { return saving_; }
  const std::optional<QString>& errorText() const { return errorText_; }
  const std::optional<TeamIdentity>& identity() const { return identity_; }
  const KitCardSettings& savedSettings() const { return saved_; }
  const KitCardSettings& workingSettings() const { return working_; }
  const KitCardPeople& people() const { return people_; }
  // Unsaved changes: not saving, and the working settings differ from the saved ones.
  bool isDirty() const;
  KitCardDesigner* designer() const { return designer_; }
  KitCardFacts teamFacts() const;

  void setWorkingSettings(KitCardSettings settings);
  void save();

 Q_SIGNALS:
  void loaded();
  void factsLoaded();
  void saveEnded();

 private:
  static QCoro::Task<> load(QPointer<KitCardDesignerScreen> self, int generation);
  static QCoro::Task<> loadFacts(QPointer<KitCardDesignerScreen> self, int generation);
  static QCoro::Task<> runSave(QPointer<KitCardDesignerScreen> self, KitCardSettings sent);
  void rebuild();
  void refreshBar();
  void refreshDesigner();

  QString teamId_;
  int generation_ = 0;
  bool loading_ = true;
  bool saving_ = false;
  std::optional<QString> errorText_;
  std::optional<TeamIdentity> identity_;
  KitCardSettings saved_;
  KitCardSettings working_;
  std::optional<int> place_;
  std::optional<qint64> points_;
  std::optional<int> rosterSize_;
  std::optional<int> tier_;
  std::optional<KitCardZrlLine> zrl_;
  KitCardPeople people_;

  QorSaveBar* saveBar_ = nullptr;
  QStackedLayout* stack_ = nullptr;
  QPointer<QWidget> body_;
  QPointer<KitCardDesigner> designer_;
  UnsavedChangesGuard* guard_ = nullptr;
};

}  // namespace qor
