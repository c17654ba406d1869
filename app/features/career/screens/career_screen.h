#pragma once

#include "app/features/career/services/career_reads.h"

#include <QJsonObject>
#include <QPointer>
#include <QHash>
#include <QString>
#include <QWidget>

#include <array>
#include <exception>
#include <optional>

class QVBoxLayout;

namespace qor {

class CareerGallery;
class CareerMilestonesCard;
class QorCollapsibleSection;

// "/career": the signed-in rider's own record: the squad card, the profile
// with its counts, the attribute dossier, the milestones, age and health
// blocks, the team applications, then the contract history, race results,
// credit history and gallery sections, and "Export career CSV" in the app
// bar. Each part is read on its own: one that fails shows its own load
// error line ["career-error-<part>"], without a retry, while the others
// stand; a failure is never shown as "None yet", "No contracts yet" or
// "Unknown Rider". Only the newest read of
// a part applies its answer, and only for the rider it was started for.
// View keys: "career-screen", "career-export", "career-profile",
// "career-skeleton-profile", "career-name", "career-group-contracts",
// "career-group-races", "career-group-credits", "career-group-gallery",
// "career-applications", "career-transfer-status".
class CareerScreen : public QWidget {
  Q_OBJECT
 public:
  enum class Part { profile, contracts, results, ledger, applications };
  static constexpr int kParts = 5;

  explicit CareerScreen(QWidget* parent = nullptr);
  ~CareerScreen() override;

  // Until the first load has ended.
  bool isLoading() const { return loading_; }
  // Any read of a part is on its way.
  bool readsRunning() const { return running_ > 0; }
  // Reads every part again; what is shown stays until the answers come.
  void reload();
  // Reads one part again.
  void reread(Part part);
  // "Export career CSV": the contracts, race results and credit history the
  // lists hold, as CSV on the clipboard.
  void exportCsv();

  const std::optional<QJsonObject>& profile() const { return profile_; }
  const CareerRows& rows(Part part) const { return slots_[index(part)].rows; }
  std::exception_ptr failure(Part part) const { return slots_[index(part)].failure; }
  CareerGallery* gallery() const;
  CareerMilestonesCard* milestonesCard() const;

  static QString partName(Part part);

 Q_SIGNALS:
  // A read's answer was applied.
  void settled();

 private:
  struct Slot {
    CareerRows rows;
    std::exception_ptr failure;
    bool loaded = false;  // a read of the part has succeeded
    quint64 generation = 0;
  };
  struct Answer;

  static constexpr int index(Part part) { return static_cast<int>(part); }
  static QCoro::Task<> runLoad(QPointer<CareerScreen> self, QString riderId, QList<Part> parts,
                               std::array<quint64, kParts> generations);
  void start(QList<Part> parts);
  void apply(const Answer& answer);
  void withdraw(const QString& applicationId);
  static QCoro::Task<> runWithdraw(QPointer<CareerScreen> self, QString applicationId);

  void buildPage();
  void refreshAll();
  void fillProfile();
  void fillMilestones();
  void fillApplications();
  void fillSection(Part part);
  QWidget* sectionBody(Part part);
  QString summary(Part part) const;
  QWidget* errorLine(Part part, const QString& what);
  QWidget* rowsSkeleton(const QString& name, int rows, int lines, const QString& label);

  std::optional<QString> riderId_;
  bool loading_ = true;
  int running_ = 0;
  std::optional<QJsonObject> profile_;
  std::array<Slot, kParts> slots_;
  // The applications whose withdrawal runs, each with the generation of the
  // applications read that follows it (0 while the write itself runs): its
  // control stays locked until that read has answered.
  QHash<QString, quint64> withdrawing_;

  QVBoxLayout* column_ = nullptr;
  QWidget* exportButton_ = nullptr;
  QPointer<QWidget> profileSlot_;
  QPointer<QWidget> milestonesSlot_;
  QPointer<QWidget> applicationsSlot_;
  std::array<QPointer<QWidget>, kParts> bodies_;
  std::array<QPointer<QorCollapsibleSection>, kParts> sections_;
  QPointer<CareerGallery> gallery_;
  QPointer<CareerMilestonesCard> milestones_;
};

}  // namespace qor
