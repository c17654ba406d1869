#pragma once

#include "lib/base/load_ticket.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedLayout;

namespace qor {

struct TeamSummary;
struct TeamLookPreview;

// The team look facts for the team look page's card preview, when the
// cached summary is this team's.
std::optional<TeamLookPreview> teamLookPreviewFor(const std::optional<TeamSummary>& summary, const QString& teamId);

// The owner's page for the team's own record ("/my-team/edit"): name, tag,
// texts, language, commitment and recruiting, the career winnings, the
// team's own trophies, the sponsor and team look links and the banner. The
// team is found by its owner, so anyone else gets an explanation and "Back".
// A save writes only the owner's undissolved team and fails when no row
// changed; it closes the page with true. Trophies reload after each add and
// delete; only the newest trophy load applies.
class EditTeamScreen : public QWidget {
  Q_OBJECT
 public:
  explicit EditTeamScreen(QWidget* parent = nullptr);

  const std::optional<QString>& teamId() const { return teamId_; }
  bool isLoading() const { return loading_; }
  bool isSaving() const { return saving_; }
  const QList<QJsonObject>& trophies() const { return trophies_; }
  bool trophiesLoading() const { return trophiesLoading_; }

  void save();
  void pickBanner();
  void addTrophy();
  void deleteTrophy(QString trophyId);
  QCoro::Task<> loadTrophies();

 Q_SIGNALS:
  void loaded();
  // A trophy add or delete ended, its reload included, either way.
  void trophiesSettled();
  void bannerSettled();
  void saveFailed();

 private:
  static QCoro::Task<> loadTeam(QPointer<EditTeamScreen> self);
  static QCoro::Task<> loadSponsors(QPointer<EditTeamScreen> self, QString teamId);
  static QCoro::Task<> runSave(QPointer<EditTeamScreen> self, QString teamId, QString ownerId, QJsonObject values);
  static QCoro::Task<> runBanner(QPointer<EditTeamScreen> self, QString teamId);
  static QCoro::Task<> runAddTrophy(QPointer<EditTeamScreen> self, QString teamId);
  static QCoro::Task<> runDeleteTrophy(QPointer<EditTeamScreen> self, QString teamId, QString trophyId);
  static QCoro::Task<> openTeamLook(QPointer<EditTeamScreen> self, QString teamId);

  QWidget* formBody();
  QWidget* errorState(const QString& text);
  void showForm();
  void fill(const QJsonObject& team);
  bool validate();
  void rebuildTrophies();
  void setTrophyBusy(bool busy);
  void close(bool saved);

  QStackedLayout* stack_ = nullptr;
  QLineEdit* name_ = nullptr;
  QLineEdit* tag_ = nullptr;
  QPlainTextEdit* description_ = nullptr;
  QPlainTextEdit* manifesto_ = nullptr;
  QLineEdit* language_ = nullptr;
  QLineEdit* winnings_ = nullptr;
  QComboBox* commitment_ = nullptr;
  QCheckBox* recruiting_ = nullptr;
  QLabel* nameError_ = nullptr;
  QLabel* tagError_ = nullptr;
  QLabel* saveError_ = nullptr;
  QPushButton* saveButton_ = nullptr;
  QPushButton* sponsorsButton_ = nullptr;
  QPushButton* addTrophyButton_ = nullptr;
  QWidget* trophyList_ = nullptr;

  std::optional<QString> teamId_;
  QString ownerId_;
  QString storedCommitment_ = QStringLiteral("regular");
  QList<QJsonObject> trophies_;
  std::optional<QString> trophyFailure_;  // the last trophy read failed with nothing shown
  QList<QJsonObject> sponsors_;
  bool sponsorsLoaded_ = false;
  bool trophiesLoading_ = false;
  bool trophyBusy_ = false;
  LoadTickets trophyLoads_;
  bool loading_ = true;
  bool saving_ = false;
};

}  // namespace qor
