#pragma once

#include "app/features/season_admin/models/season_basics.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace qor {

class BuilderStepper;
class QorStateText;

// The time zones the basics offer, in order, and the season's own last when
// it is none of them.
QStringList basicsTimeZones(const QString& current);

// The builder's first step: a working copy of the season's name, dates,
// league time zone and line-up rules, settings copied from another season,
// and the save that hands the copy to `onSave` (which talks to the backend;
// the step never does). A new season's save reads "Create season".
//
// `clockProblem` is the line shown when the league clock could not be read
// (the defaults stand in). `createAllowed` is asked before "Create season" is
// offered: false once a create went through whose season could not be read
// back, so the same season is never created twice.
//
// View keys "basics-name", "basics-start", "basics-end", "basics-timezone",
// "basics-clock-problem", the steppers' ("Line-up size-plus", ...),
// "basics-lineup-scoring", "basics-copy-from", "basics-copy", "basics-save",
// "basics-progress", "basics-message".
class BasicsStep : public QWidget {
  Q_OBJECT
 public:
  using OnSave = std::function<QCoro::Task<>(SeasonBasics)>;
  // Asks for a date as pickQorDate does: the help text, the earliest and
  // latest allowed and the first date offered; none when the picker closed
  // without a choice.
  using PickDate = std::function<QCoro::Task<std::optional<QDate>>(QWidget* context, QString help, QDate first,
                                                                   QDate last, QDate initial)>;

  BasicsStep(SeasonBasics season, QList<SeasonBasics> otherSeasons, OnSave onSave,
             std::optional<QString> clockProblem = std::nullopt, std::function<bool()> createAllowed = {},
             QWidget* parent = nullptr);
  ~BasicsStep() override;

  const SeasonBasics& workingCopy() const { return s_; }
  bool isBusy() const { return busy_; }
  const std::optional<QString>& message() const { return message_; }
  bool messageIsError() const { return messageIsError_; }

  // Replaces the kit date picker (tests).
  void setDatePicker(PickDate pick) { pick_ = std::move(pick); }

  // "EEE d MMM y" in fixed English.
  static QString fmt(const QDate& date);

  static QCoro::Task<> pick(QPointer<BasicsStep> self, bool end);
  static QCoro::Task<> save(QPointer<BasicsStep> self);
  void copy();

 private:
  void refresh();

  SeasonBasics s_;
  QList<SeasonBasics> others_;
  OnSave onSave_;
  std::function<bool()> createAllowed_;
  PickDate pick_;
  std::optional<QString> copyFrom_;
  bool busy_ = false;
  std::optional<QString> message_;
  bool messageIsError_ = false;

  QLineEdit* name_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* end_ = nullptr;
  QComboBox* zone_ = nullptr;
  BuilderStepper* lineup_ = nullptr;
  BuilderStepper* reserves_ = nullptr;
  BuilderStepper* deadline_ = nullptr;
  QCheckBox* scoring_ = nullptr;
  QComboBox* copyBox_ = nullptr;
  QPushButton* copyButton_ = nullptr;
  QPushButton* saveButton_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QorStateText* messageLine_ = nullptr;
};

}  // namespace qor
