#pragma once

#include "app/core/feedback/broadcast/reveal_data.h"
#include "app/core/zwift/zwift_zrl_results.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace qor {

class ResultRevealGate;
class ZwiftDataService;

// Results read at most a week ago (and not stamped in the future) are fresh
// enough to be revealed.
bool zrlResultsAreFresh(const ZrlRoundResults& results, const QDateTime& now);
// "result_reveal:zrl:<event id>:<category>".
QString zrlRevealKey(const QString& eventId, const QString& category);
// The classification of the team's category (its first rider's in server
// order, else the first row's): the first ten places, counted in full.
std::optional<RevealData> zrlRevealData(const ZrlRoundResults& results, const QString& title,
                                        const std::optional<QString>& teamId,
                                        const std::optional<QString>& teamName);

// One line of the finisher list: a category header or a finisher.
struct ZrlResultLine {
  enum class Tone { own, app, outside };
  bool header = false;
  QString category;
  qint64 position = 0;
  QString place;  // "1st"
  QString name;   // "Rider" without one, "Not in the app" for outsiders
  Tone tone = Tone::app;
  std::optional<QString> time;  // the finish time or the gap to the category's winner
};
// The rows shown: all of them up to 15 or when asked, else only the team's.
QList<ZrlRiderResult> zrlListedRows(const QList<ZrlRiderResult>& rows, bool showAll);
// The lines of the listed rows in server order, a header wherever the
// category changes; a gap is counted from the category's listed winner.
QList<ZrlResultLine> zrlResultLines(const QList<ZrlRiderResult>& listed);

// Where staff paste the race's ZwiftPower event (a link or the bare id);
// "Save" may be refused because results were already read, and staff who
// may force a new read are asked first.
class ZrlEventIdRow : public QWidget {
  Q_OBJECT
 public:
  ZrlEventIdRow(ZrlRoundResults results, std::function<void()> onSaved, ZwiftDataService* service = nullptr,
                QWidget* parent = nullptr);

  bool editing() const { return editing_; }
  bool busy() const { return busy_; }
  const std::optional<QString>& error() const { return error_; }
  QString fieldText() const;

  void startEdit();
  void cancel();
  void save();

 private:
  static QCoro::Task<> runSave(QPointer<ZrlEventIdRow> self, bool force);
  void rebuild();

  ZrlRoundResults results_;
  std::function<void()> onSaved_;
  ZwiftDataService* service_;
  bool editing_ = false;
  bool busy_ = false;
  std::optional<QString> error_;
  QString typed_;
  QVBoxLayout* layout_ = nullptr;
  QWidget* body_ = nullptr;
  QLineEdit* field_ = nullptr;
};

// The riders' results of one ZRL race as ZwiftPower gave them: every
// finisher by category, the team's riders in bold, the event link row for
// staff, and the reveal of the team's category once per user while fresh.
// A failed read says so with Retry once the race has started.
class ZrlRiderResultsSection : public QWidget {
  Q_OBJECT
 public:
  struct Args {
    QString eventId;
    bool started = false;
    QString title;
    std::optional<QString> teamId;
    std::optional<QString> teamName;
  };

  explicit ZrlRiderResultsSection(Args args, ZwiftDataService* service = nullptr, QWidget* parent = nullptr);

  // New arguments; another event clears what was read and reads again.
  void setArgs(Args args);
  void reload();
  const std::optional<ZrlRoundResults>& results() const { return results_; }
  bool loading() const { return loading_; }
  bool showAll() const { return showAll_; }
  ResultRevealGate* gate() const { return gate_; }
  // Whether it has a card to show (it hides itself otherwise).
  bool hasCard() const { return shown_ != nullptr; }

 Q_SIGNALS:
  void settled();

 private:
  static QCoro::Task<> load(QPointer<ZrlRiderResultsSection> self);
  void rebuild();
  QWidget* card();

  Args args_;
  ZwiftDataService* service_;
  std::optional<ZrlRoundResults> results_;  // none until loaded and after a failed load
  bool loading_ = false;
  bool showAll_ = false;
  int generation_ = 0;
  QVBoxLayout* layout_ = nullptr;
  QWidget* shown_ = nullptr;
  ResultRevealGate* gate_ = nullptr;
};

}  // namespace qor
