#pragma once

#include "app/features/rider_notes/models/rider_notes.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace qor {

class QorModal;
class QorTextLine;

// The development notes about one rider (key "rider-notes"): the header,
// then the notes as the backend lets the reader see them, the field to add
// one where it may, and a remove button on the notes it may retire. Answers
// that arrive after the sheet has closed are dropped.
class RiderNotesView : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMaxLength = 1000;
  static constexpr int kMinLength = 3;

  RiderNotesView(QorModal* modal, QString riderId, QString riderName, QWidget* parent = nullptr);

  void load();
  void add();
  void retire(const RiderNote& note);
  bool isSaving() const { return saving_; }
  bool isLoading() const { return loading_; }

 Q_SIGNALS:
  void settled();

 private:
  static QCoro::Task<> runLoad(QPointer<RiderNotesView> self);
  static QCoro::Task<> runAdd(QPointer<RiderNotesView> self, QString text);
  static QCoro::Task<> runRetire(QPointer<RiderNotesView> self, RiderNote note);
  void rebuild();
  void applyEnabled();
  QWidget* noteCard(const RiderNote& note, bool severalTeams);

  QPointer<QorModal> modal_;
  QString riderId_;
  QString riderName_;
  bool loading_ = true;
  bool saving_ = false;
  std::optional<RiderNotes> notes_;
  std::optional<QString> error_;
  QorTextLine* heading_ = nullptr;
  QWidget* body_ = nullptr;
  QVBoxLayout* bodyLayout_ = nullptr;
  QPlainTextEdit* field_ = nullptr;  // kept across reloads
  QPushButton* addButton_ = nullptr;
};

}  // namespace qor
