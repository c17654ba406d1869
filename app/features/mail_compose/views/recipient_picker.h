#pragma once

#include "app/features/mail_compose/models/recipient.h"
#include "lib/base/clock.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QAbstractButton;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace qor {

class QorStateText;
class RecipientDirectory;

namespace ui {
class FlowLayout;
class ListModel;
class PaintedList;
}  // namespace ui

// The searchable list of the league's riders that compose picks recipients
// from: the sender's team, recent recipients and everyone else, with role and
// competition filters, lookup by Zwift ID, and single or multiple choice.
class RecipientPickerView : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    RecipientDirectory* directory = nullptr;  // not owned; outlives the view
    QList<Recipient> initial;
    int maxPicks = 1;  // 1: a tap answers at once
    std::optional<QString> teamId;
    std::optional<QString> selfId;  // never offered
    bool teammatesOnly = false;
    QString title;
    bool compact = false;  // in a bottom sheet: the field does not take the focus
  };
  static constexpr int kMaxShown = 120;
  static constexpr Millis kSearchPause{250};
  static constexpr int kZwiftIdMinLength = 4;

  explicit RecipientPickerView(Config config, QWidget* parent = nullptr);
  ~RecipientPickerView() override;

  // What the list shows now, in order (tests, and the screen reader).
  const QList<Recipient>& visible() const { return visible_; }
  const QList<Recipient>& picks() const { return picks_; }
  // The row of a rider in the list; -1 when not shown.
  int rowOf(const QString& riderId) const;
  ui::PaintedList* list() const { return list_; }

  // The picker fills the box it is given and scrolls its list inside: its
  // height never follows the wrapping of its texts.
  bool hasHeightForWidth() const override { return false; }
  // The size a dialog gives it; the layout's own hint when none was set.
  void setPreferredSize(QSize size) { preferred_ = size; }
  QSize sizeHint() const override { return preferred_.isValid() ? preferred_ : QWidget::sizeHint(); }

 Q_SIGNALS:
  // The final choice: "Done", or a tap in single choice.
  void done(const QList<Recipient>& recipients);
  // The close button: leave without a result.
  void closeRequested();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QCoro::Task<> load();
  QCoro::Task<> lookUp(QString text, qint64 zwiftId);
  void searchEdited();
  void searchSettled();
  void rebuild();
  void rebuildPicks();
  void tapped(int index);
  void setRoleFilter(std::optional<RecipientRole> role);
  void setCompetitionFilter(std::optional<QString> competition);
  bool multiple() const { return config_.maxPicks >= 2; }

  Config config_;
  QString query_;
  std::optional<RecipientRole> roleFilter_;
  std::optional<QString> competitionFilter_;
  QList<Recipient> picks_;
  QList<Recipient> everyone_;
  QStringList recentIds_;
  std::optional<Recipient> zwiftHit_;
  bool loading_ = true;
  bool failed_ = false;
  QList<Recipient> visible_;
  QList<int> rowToVisible_;  // list row -> index in visible_, -1 for a header
  TimerHandle searchTimer_;
  bool focused_ = false;
  QSize preferred_;

  QLineEdit* search_ = nullptr;
  QList<QAbstractButton*> roleChips_;
  QList<QAbstractButton*> competitionChips_;
  QWidget* picked_ = nullptr;
  ui::FlowLayout* pickedFlow_ = nullptr;
  QStackedWidget* body_ = nullptr;
  QorStateText* message_ = nullptr;
  ui::PaintedList* list_ = nullptr;
  ui::ListModel* model_ = nullptr;
  QorStateText* count_ = nullptr;
  QPushButton* done_ = nullptr;
};

// Opens the picker over `context`'s window: a draggable bottom sheet in a
// compact window, else a dialog at most 560 x 640. The chosen list, or none
// when it was closed without an answer.
QCoro::Task<std::optional<QList<Recipient>>> showRecipientPicker(QWidget* context, RecipientDirectory* directory,
                                                                 int maxPicks, std::optional<QString> selfId,
                                                                 std::optional<QString> teamId,
                                                                 QList<Recipient> initial, bool teammatesOnly,
                                                                 QString title);

}  // namespace qor
