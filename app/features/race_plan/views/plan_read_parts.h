#pragma once

#include "app/features/race_plan/models/race_plan.h"
#include "app/features/race_plan/models/stage_plan_view.h"

#include <QDateTime>
#include <QStringList>
#include <QWidget>

#include <optional>

class QAbstractButton;

namespace qor {

// "EEE d MMM, HH:mm" in local time.
QString planTimeLabel(const QDateTime& time);
// "", "A", "A or B", "A, B or C".
QString planWriterNames(const QStringList& names);

// What each role does: the rider's own role first (highlighted, "· YOUR
// ROLE"), then every other role with an instruction in role order; "No role
// instructions yet." without any. Boxes keyed "role-instruction-<key>".
class RoleInstructionsView : public QWidget {
  Q_OBJECT
 public:
  RoleInstructionsView(const RoleInstructions& instructions, std::optional<RaceRole> myRole,
                       QWidget* parent = nullptr);
};

// The staff's notes, one paragraph per blank-line-separated part, with the
// light inline mark-up. Key "plan-notes".
class PlanNotesView : public QWidget {
  Q_OBJECT
 public:
  explicit PlanNotesView(const QString& text, QWidget* parent = nullptr);
  // At most this many characters of the notes are shown; a longer text is
  // cut there and ends with "…".
  static constexpr qsizetype kShownNoteLength = 20'000;
  // The paragraphs shown.
  static QStringList paragraphs(const QString& text);
};

// One read-only dial control per set dial, or "No team dials set.".
class PlanDialSummary : public QWidget {
  Q_OBJECT
 public:
  explicit PlanDialSummary(const DialMap& dials, QWidget* parent = nullptr);
};

// A heavy caption filling the row, with a trailing text button when given.
class PlanSectionLabel : public QWidget {
  Q_OBJECT
 public:
  explicit PlanSectionLabel(const QString& text, QAbstractButton* trailing = nullptr, QWidget* parent = nullptr);
};

// The plan's status as a chip ("PUBLISHED · CHANGES" when changed). Key "plan-status-chip".
class PlanStatusChip : public QWidget {
  Q_OBJECT
 public:
  PlanStatusChip(PlanStatus status, bool changed, QWidget* parent = nullptr);
  QString text() const { return text_; }
  QColor tone() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PlanStatus status_;
  bool changed_;
  QString text_;
};

// A warning box with an icon and a line of text.
class PlanNotice : public QWidget {
  Q_OBJECT
 public:
  PlanNotice(const QString& text, const QString& icon, QWidget* parent = nullptr);
  const QString& text() const { return text_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
};

// The notice for a publish gate, keyed "plan-gate"; none for an unknown gate.
QWidget* planGateNotice(const QString& gate);
// What a publisher should know about telling the riders; none when nothing.
QWidget* planPublishNotice(const StagePlanView& view);

}  // namespace qor
