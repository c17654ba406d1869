/*
 * Shows the modal sheets in which a phase, a key moment, a role's instruction or the briefing is
 * edited, each as a coroutine that ends when its sheet closes. Except for the role sheet, which
 * passes its text as the modal's result, a shared slot carries the answer: the sheet writes the
 * edit into it and then closes the modal with true, and the waiting coroutine reads it. Closing
 * without a result gives nullopt, meaning no change. Phase and moment sheets check their input
 * before they fill the slot. Nothing is saved here; the caller applies the returned edit.
 */
#include "app/features/race_plan/views/plan_sheets.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/graphemes.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/features/race_plan/views/plan_dial_control.h"
#include "app/features/race_plan/views/plan_read_parts.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/layout/see_through_scroll.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>

#include <algorithm>
#include <memory>

namespace qor {

namespace {

QLabel* fieldLabel(const QString& text) { return qorPlainLabel(text, QorType::captionStyle(QorColors::textMuted(), 700)); }

// Stops a line at `limit` characters a reader sees: an emoji, a flag or a
// letter with its accents is one, and a cut never falls inside one (a typed
// or pasted excess is cut off at the end).
QLineEdit* textField(const QString& key, const QString& text, int limit, const QString& hint = {}) {
  auto* edit = new QLineEdit;
  edit->setObjectName(key);
  // The opening text is cut here because the handler below is not connected yet and sees later
  // changes only.
  edit->setText(firstGraphemes(text, limit));
  edit->setPlaceholderText(hint);
  edit->setMinimumHeight(44);
  // setText emits textChanged again, but the nested call finds the text within the limit and
  // returns. The cursor is read first, as setText moves it to the end. With a limit of 3, typing X
  // into "abc" after the b gives "abXc" with the cursor at 3; the text becomes "abX" and the
  // cursor stays at 3.
  QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, limit](const QString& now) {
    if (graphemeCount(now) <= limit) return;
    const int at = edit->cursorPosition();
    const QString cut = firstGraphemes(now, limit);
    edit->setText(cut);
    edit->setCursorPosition(std::min<int>(at, int(cut.size())));
  });
  return edit;
}

// Only 0-9, "." and ","; the decimal keyboard.
QLineEdit* kmField(const QString& key, const QString& text) {
  auto* edit = textField(key, text, 12);
  edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  // The pattern only filters characters, so "1.2.3" or a lone comma can still be typed; readKm
  // decides whether the text is a number.
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), edit));
  return edit;
}

// A text area of `minLines` to `maxLines` lines that stops input at `limit`
// characters a reader sees, as a line does.
QPlainTextEdit* textArea(const QString& key, const QString& text, int limit, int minLines, int maxLines,
                         const QString& hint = {}) {
  auto* edit = new QPlainTextEdit;
  edit->setObjectName(key);
  edit->setPlainText(firstGraphemes(text, limit));
  edit->setPlaceholderText(hint);
  // Heights follow the font, with 16 pixels on top for the frame and margins. With a line spacing
  // of 20, two to five lines give 56 to 116 pixels; longer text scrolls inside the field.
  const int lh = edit->fontMetrics().lineSpacing();
  edit->setMinimumHeight(lh * minLines + 16);
  edit->setMaximumHeight(lh * maxLines + 16);
  // Works as in textField: the nested signal from setPlainText ends at the limit check. The
  // position is worked out before the text is replaced, since replacing it sends the cursor back
  // to the start, and it is held within the shortened text.
  QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, limit] {
    const QString text = edit->toPlainText();
    if (graphemeCount(text) <= limit) return;
    QTextCursor cursor = edit->textCursor();
    const QString cut = firstGraphemes(text, limit);
    const int at = std::min<int>(cursor.position(), int(cut.size()));
    edit->setPlainText(cut);
    cursor.setPosition(at);
    edit->setTextCursor(cursor);
  });
  return edit;
}

QPushButton* sheetButton(const QString& text, const QString& key, QorButtonKind kind) {
  auto* b = new QPushButton(text);
  b->setObjectName(key);
  b->setMinimumHeight(44);
  qorSetButtonKind(b, kind);
  return b;
}

// "12,5" -> 12.5; none for anything that is not a number.
std::optional<double> readKm(const QString& text) {
  QString t = text.trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double km = t.toDouble(&ok);
  return ok && !t.isEmpty() && std::isfinite(km) ? std::optional<double>(km) : std::nullopt;
}

QString oneDecimal(double km) { return QString::number(km, 'f', 1); }

// A sheet panel whose content scrolls when it is taller than 90 % of the window.
QWidget* scrolling(QWidget* content, const QString& key) {
  QScrollArea* scroll = ui::seeThroughScroll(content);
  scroll->setObjectName(key);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The sheet opens in the field the content names.
  if (QWidget* proxy = content->focusProxy()) scroll->setFocusProxy(proxy);
  return scroll;
}

// ---- the phase sheet ------------------------------------------------------

class PhaseSheet : public QWidget {
 public:
  // An empty phase means a new one: the sheet then has a default name, no delete button and the
  // title "New phase". index counts from 0 and is shown from 1.
  PhaseSheet(QorModal* modal, int index, int laps, const std::optional<PlanPhase>& phase, const DialMap& planDials,
             const std::optional<RouteFacts>& facts, std::optional<double> stageKm,
             std::shared_ptr<std::optional<PhaseEdit>> out)
      : modal_(modal), index_(index), stageKm_(stageKm), out_(std::move(out)) {
    using namespace ui;
    setObjectName(QStringLiteral("phase-sheet"));
    // A default trigger is the "start" one, so a new phase opens with that choice.
    const PhaseTrigger trigger = phase ? phase->trigger : PhaseTrigger();
    type_ = trigger.type;
    dials_ = phase ? phase->dials : DialMap();
    const QString defaultName = QStringLiteral("Phase ") + QString::number(index + 1);
    name_ = textField(QStringLiteral("phase-name"), phase ? phase->name : defaultName, 60);

    // Segment and lap are offered only where the route has segments or more than one lap. A stored
    // trigger of a type not offered still sets type_: no chip is checked, but its box is shown and
    // Done keeps its value until another chip is picked.
    QList<PhaseTriggerType> types{PhaseTriggerType::start, PhaseTriggerType::km, PhaseTriggerType::kmToGo};
    if (facts && !facts->segments.isEmpty()) types.append(PhaseTriggerType::segment);
    if (laps > 1) types.append(PhaseTriggerType::lap);
    std::vector<Item> chips;
    for (PhaseTriggerType type : types) {
      auto* chip = sheetButton(phaseTriggerTypeLabel(type), QStringLiteral("phase-trigger-") + phaseTriggerTypeKey(type),
                               QorButtonKind::outlined);
      chip->setCheckable(true);
      chip->setChecked(type == type_);
      connect(chip, &QPushButton::clicked, this, [this, type] { choose(type); });
      chips_.append(chip);
      chips.push_back(chip);
    }

    // Only a distance trigger fills the km field; a segment or lap value would be meaningless in
    // it.
    const bool kmTrigger = trigger.type == PhaseTriggerType::km || trigger.type == PhaseTriggerType::kmToGo;
    km_ = kmField(QStringLiteral("phase-km"), kmTrigger ? trigger.value.value_or(QString()) : QString());
    kmLabel_ = fieldLabel(QString());
    kmBox_ = Column{gap(QorSpace::s6), kmLabel_, km_,
                    when(stageKm.has_value(), qorPlainLabel(QStringLiteral("The stage is ") + oneDecimal(stageKm.value_or(0)) +
                                                       QStringLiteral(" km."),
                                                   QorType::captionStyle(QorColors::textMuted())))}
                 .widget();

    segment_ = new QComboBox;
    segment_->setObjectName(QStringLiteral("phase-segment"));
    segment_->setMinimumHeight(44);
    if (trigger.type == PhaseTriggerType::segment) segmentValue_ = trigger.value;
    if (facts)
      for (const SegmentOption& option : segmentTriggerOptions(*facts, laps)) segment_->addItem(option.label, option.value);
    // A combo box selects its first item by itself when items are added. Setting -1 clears that,
    // so the box never looks chosen while segmentValue_ is empty. A stored segment that is not in
    // the list also shows blank, but its value is kept.
    segment_->setCurrentIndex(segmentValue_ ? segment_->findData(*segmentValue_) : -1);
    // activated fires for a user's pick only, so setting the index in code leaves segmentValue_
    // alone.
    connect(segment_, &QComboBox::activated, this, [this](int i) { segmentValue_ = segment_->itemData(i).toString(); });
    segmentBox_ = Column{gap(QorSpace::s6), fieldLabel(QStringLiteral("Segment")), segment_}.widget();

    lap_ = new QComboBox;
    lap_->setObjectName(QStringLiteral("phase-lap"));
    lap_->setMinimumHeight(44);
    // The item data is the text stored in the trigger. Three laps give "1", "2", "3" and "last";
    // the third lap and the last lap are separate choices with different stored values.
    for (int l = 1; l <= laps; ++l) lap_->addItem(QStringLiteral("Lap ") + QString::number(l), QString::number(l));
    lap_->addItem(QStringLiteral("Last lap"), QStringLiteral("last"));
    // A lap trigger without a value falls back to lap 1, while a phase with another trigger has
    // "last" ready in case the lap chip is picked.
    lapValue_ = trigger.type == PhaseTriggerType::lap ? trigger.value.value_or(QStringLiteral("1")) : QStringLiteral("last");
    lap_->setCurrentIndex(lap_->findData(lapValue_));
    connect(lap_, &QComboBox::activated, this, [this](int i) {
      const QString value = lap_->itemData(i).toString();
      lapValue_ = value.isEmpty() ? QStringLiteral("last") : value;
    });
    lapBox_ = Column{gap(QorSpace::s6), fieldLabel(QStringLiteral("Lap")), lap_}.widget();

    note_ = textArea(QStringLiteral("phase-note"), phase ? phase->note.value_or(QString()) : QString(), 1000, 2, 5,
                     QStringLiteral("e.g. \"Stay together until the KOM\""));

    std::vector<Item> dialControls;
    // value is set only if this phase overrides the dial, and planValue only if the plan sets it,
    // so the control can tell an override from the plan's own setting.
    for (PlanDial dial : allPlanDials()) {
      PlanDialControl::Options options;
      options.dial = dial;
      if (dials_.count(dial)) options.value = dials_.at(dial);
      if (planDials.count(dial)) options.planValue = planDials.at(dial);
      options.unsetLabel = QStringLiteral("As the plan");
      options.keyPrefix = QStringLiteral("phase-dial");
      // The sheet keeps its own copy of the phase's dials; the control shows each change.
      options.onChanged = [this, dial](std::optional<int> step) { setDial(dial, step); };
      auto* rebuilt = new PlanDialControl(options);
      dialControls_.append(rebuilt);
      dialControls.push_back(rebuilt);
    }

    error_ = qorPlainLabel(QString(), QorType::bodyStyle(QorColors::error()), QStringLiteral("phase-error"));
    error_->hide();
    auto* cancel = sheetButton(QStringLiteral("Cancel"), QStringLiteral("phase-cancel"), QorButtonKind::text);
    connect(cancel, &QPushButton::clicked, this, [this] { modal_->close(); });
    auto* done = sheetButton(QStringLiteral("Done"), QStringLiteral("phase-done"), QorButtonKind::filled);
    connect(done, &QPushButton::clicked, this, [this] { finish(); });
    QPushButton* remove = nullptr;
    if (phase) {
      remove = sheetButton(QStringLiteral("Delete phase"), QStringLiteral("phase-delete"), QorButtonKind::text);
      qorSetButtonTone(remove, QorButtonTone::danger);
      // The delete flag travels without a phase, so the caller must test it before reading the
      // phase. The slot has to be filled before close, as the coroutine reads it once the modal is
      // gone.
      connect(remove, &QPushButton::clicked, this, [this] {
        *out_ = PhaseEdit{true, std::nullopt};
        modal_->close(QVariant(true));
      });
    }

    Column{padding(QorSpace::s24, QorSpace::s16),
           gap(QorSpace::s12),
           qorPlainLabel(phase ? defaultName : QStringLiteral("New phase"), QorType::headingStyle(QorColors::textPrimary()),
                QStringLiteral("phase-title")),
           qorPlainLabel(QStringLiteral("From its start on, the team rides with this note and these dials."),
                QorType::bodyStyle(QorColors::textSecondary())),
           Column{gap(QorSpace::s6), fieldLabel(QStringLiteral("Name")), name_},
           new PlanSectionLabel(QStringLiteral("STARTS")),
           Wrap{gap(QorSpace::s8), std::move(chips)},
           kmBox_,
           segmentBox_,
           lapBox_,
           Column{gap(QorSpace::s6), fieldLabel(QStringLiteral("Note")), note_},
           new PlanSectionLabel(QStringLiteral("DIALS IN THIS PHASE")),
           qorPlainLabel(QStringLiteral("Leave a dial on the plan's value, or change it for this phase."),
                QorType::captionStyle(QorColors::textMuted())),
           std::move(dialControls),
           error_,
           Row{gap(QorSpace::s12), when(remove != nullptr, remove), Stretch{}, cancel, done}}
        .into(this);
    // Must come after the layout: it hides the boxes that don't belong to the trigger, and calling
    // setVisible(true) on a widget that has no parent yet would open it as a window of its own.
    choose(type_);
  }

 private:
  // Only visibility and labels change, so what was entered in a hidden box is still there on
  // switching back. Both distance types share one field: 30 typed as "km from the start" stays 30
  // when the choice becomes "km to go".
  void choose(PhaseTriggerType type) {
    type_ = type;
    // A click on the chip that is already active unchecks it, so the state of each chip is set
    // again here. The match goes by object name, which must be formed as in the constructor.
    for (QPushButton* chip : std::as_const(chips_))
      chip->setChecked(chip->objectName() == QStringLiteral("phase-trigger-") + phaseTriggerTypeKey(type));
    const bool km = type == PhaseTriggerType::km || type == PhaseTriggerType::kmToGo;
    kmBox_->setVisible(km);
    kmLabel_->setText(type == PhaseTriggerType::kmToGo ? QStringLiteral("km to go") : QStringLiteral("km from the start"));
    segmentBox_->setVisible(type == PhaseTriggerType::segment);
    lapBox_->setVisible(type == PhaseTriggerType::lap);
  }

  // Removing the entry, not storing a special step, is how a dial goes back to the plan's value.
  void setDial(PlanDial dial, std::optional<int> step) {
    if (step)
      dials_[dial] = *step;
    else
      dials_.erase(dial);
    // Indexes by the enum's number, so allPlanDials must list the dials in enum order starting
    // from 0; a different order would update the wrong control.
    dialControls_[int(dial)]->setValue(step);
  }

  void fail(const QString& text) {
    error_->setText(text);
    error_->show();
  }

  // Turns the fields into a phase. Each failed check shows its message and returns with the slot
  // untouched and the sheet open, so the input can be corrected.
  void finish() {
    error_->hide();
    std::optional<PhaseTrigger> trigger;
    switch (type_) {
      case PhaseTriggerType::start: trigger = PhaseTrigger(); break;
      case PhaseTriggerType::km:
      case PhaseTriggerType::kmToGo: {
        const std::optional<double> km = readKm(km_->text());
        // A start at km 0 is valid, but 0 km to go is not. On a 180 km stage, 180 passes for both
        // types, 0 passes only from the start, and 181 gives "This stage is 180.0 km long."
        const bool inRange = km && (type_ == PhaseTriggerType::km ? *km >= 0 : *km > 0);
        // inRange is tested first because it is true only when a number was read, which makes *km
        // valid here. Without a known stage length there is no upper limit.
        if (inRange && stageKm_ && *km > *stageKm_) {
          fail(QStringLiteral("This stage is ") + oneDecimal(*stageKm_) + QStringLiteral(" km long."));
          return;
        }
        if (!inRange) {
          fail(QStringLiteral("Give a distance in km."));
          return;
        }
        trigger = type_ == PhaseTriggerType::km ? PhaseTrigger::km(*km) : PhaseTrigger::kmToGo(*km);
        break;
      }
      case PhaseTriggerType::segment:
        if (!segmentValue_) {
          fail(QStringLiteral("Pick a segment of the route."));
          return;
        }
        // The value is the item data made by segmentTriggerOptions, a segment's number with "@"
        // and the lap where one is needed.
        trigger = PhaseTrigger{PhaseTriggerType::segment, segmentValue_};
        break;
      case PhaseTriggerType::lap: trigger = PhaseTrigger{PhaseTriggerType::lap, lapValue_}; break;
    }
    PlanPhase phase;
    const QString name = name_->text().trimmed();
    // A cleared name gets the default again, so a phase is never returned nameless: index 2 gives
    // "Phase 3".
    phase.name = name.isEmpty() ? QStringLiteral("Phase ") + QString::number(index_ + 1) : name;
    phase.trigger = *trigger;
    const QString note = note_->toPlainText().trimmed();
    // A blank note stays unset and is not stored as an empty string.
    if (!note.isEmpty()) phase.note = note;
    phase.dials = dials_;
    *out_ = PhaseEdit{false, phase};
    modal_->close(QVariant(true));
  }

  QorModal* modal_;
  int index_;
  // Unset when the stage's length is not known; distances then have no upper limit.
  std::optional<double> stageKm_;
  // Shared with the waiting coroutine, so it outlives the sheet; it stays empty unless Done or
  // delete fills it.
  std::shared_ptr<std::optional<PhaseEdit>> out_;
  PhaseTriggerType type_ = PhaseTriggerType::start;
  DialMap dials_;
  // The chosen segment, kept apart from the combo box so that a stored value missing from the list
  // is not lost.
  std::optional<QString> segmentValue_;
  QString lapValue_;
  QLineEdit* name_ = nullptr;
  QLineEdit* km_ = nullptr;
  QLabel* kmLabel_ = nullptr;
  QWidget* kmBox_ = nullptr;
  QComboBox* segment_ = nullptr;
  QWidget* segmentBox_ = nullptr;
  QComboBox* lap_ = nullptr;
  QWidget* lapBox_ = nullptr;
  QPlainTextEdit* note_ = nullptr;
  QList<QPushButton*> chips_;
  // Looked up by the dial's enum number in setDial, so nothing may be inserted or reordered.
  QList<PlanDialControl*> dialControls_;
  QLabel* error_ = nullptr;
};

// ---- the key moment sheet -------------------------------------------------

class MomentSheet : public QWidget {
 public:
  // existing only decides whether there is a Remove button; a new moment can also come with
  // content to start from. The moment's kind decides which fields are shown.
  MomentSheet(QorModal* modal, bool existing, const KeyMoment& moment, const std::optional<StageProfile>& profile,
              const std::optional<RouteFacts>& facts, std::shared_ptr<std::optional<MomentEdit>> out)
      : modal_(modal), moment_(moment), out_(std::move(out)) {
    using namespace ui;
    setObjectName(QStringLiteral("moment-sheet"));
    custom_ = moment.kind == KeyMomentKind::custom;
    if (profile) stageKm_ = profile->totalKm;
    // Passed as null without a profile; the caption then has a distance only if kmOn can still
    // give one.
    const StageProfile* p = profile ? &*profile : nullptr;
    QString caption = keyMomentKindLabel(moment.kind);
    if (const std::optional<double> km = moment.kmOn(p)) caption += QStringLiteral(" · km ") + oneDecimal(*km);
    // km_ and mark_ exist only for a custom moment and stay null otherwise, so later code must
    // test custom_ before using them.
    if (custom_) {
      km_ = kmField(QStringLiteral("moment-km"), moment.km ? oneDecimal(*moment.km) : QString());
      mark_ = textField(QStringLiteral("moment-mark"), moment.kmMark.value_or(QString()), 40,
                        QStringLiteral("e.g. \"Tight bend\""));
    }
    desc_ = textArea(QStringLiteral("moment-description"), moment.description, 500, 2, 5,
                     QStringLiteral("e.g. \"Lead-out starts here\""));
    error_ = qorPlainLabel(QString(), QorType::bodyStyle(QorColors::error()), QStringLiteral("moment-error"));
    error_->hide();
    auto* cancel = sheetButton(QStringLiteral("Cancel"), QStringLiteral("moment-cancel"), QorButtonKind::text);
    connect(cancel, &QPushButton::clicked, this, [this] { modal_->close(); });
    auto* done = sheetButton(QStringLiteral("Done"), QStringLiteral("moment-done"), QorButtonKind::filled);
    connect(done, &QPushButton::clicked, this, [this] { finish(); });
    QPushButton* remove = nullptr;
    if (existing) {
      remove = sheetButton(QStringLiteral("Remove"), QStringLiteral("moment-delete"), QorButtonKind::text);
      qorSetButtonTone(remove, QorButtonTone::danger);
      connect(remove, &QPushButton::clicked, this, [this] {
        *out_ = MomentEdit{true, std::nullopt};
        modal_->close(QVariant(true));
      });
    }
    Column{padding(QorSpace::s24, QorSpace::s16),
           gap(QorSpace::s12),
           qorPlainLabel(custom_ ? QStringLiteral("A moment on the route") : moment.title(facts ? &*facts : nullptr),
                QorType::headingStyle(QorColors::textPrimary()), QStringLiteral("moment-title")),
           when(!custom_, qorPlainLabel(caption, QorType::captionStyle(QorColors::textMuted()), QStringLiteral("moment-kind"))),
           when(custom_, Column{gap(QorSpace::s6), fieldLabel(QStringLiteral("km from the start")), km_}),
           when(custom_, Column{gap(QorSpace::s6), fieldLabel(QStringLiteral("Name (optional)")), mark_}),
           Column{gap(QorSpace::s6), fieldLabel(QStringLiteral("What the team does")), desc_},
           error_,
           Row{gap(QorSpace::s12), when(remove != nullptr, remove), Stretch{}, cancel, done}}
        .into(this);
    // Here the description is the one field to fill in, so it takes the focus; a custom moment has
    // the distance and name before it and sets no proxy.
    if (!custom_) setFocusProxy(desc_);
  }

 private:
  void fail(const QString& text) {
    error_->setText(text);
    error_->show();
  }

  void finish() {
    error_->hide();
    const QString description = desc_->toPlainText().trimmed();
    // Checked before the distance, so a custom moment with both missing reports the description
    // first.
    if (description.isEmpty()) {
      fail(QStringLiteral("Say what the team does there."));
      return;
    }
    // For a moment that is not custom this is already the result: the moment passed in, with the
    // new description.
    KeyMoment result = moment_.copyWith(description);
    if (custom_) {
      const std::optional<double> km = readKm(km_->text());
      // The missing number is tested first so that *km can be read. Both ends are allowed: on a
      // 180 km stage 0 and 180 pass, while "180,5" gives "Give a km between 0 and 180.0."
      if (!km || *km < 0 || (stageKm_ && *km > *stageKm_)) {
        fail(stageKm_ ? QStringLiteral("Give a km between 0 and ") + oneDecimal(*stageKm_) + QLatin1Char('.')
                      : QStringLiteral("Give a km."));
        return;
      }
      // A custom moment is built from scratch, so only the fields set below survive; a new
      // KeyMoment field that should last through an edit must be copied here too.
      result = KeyMoment();
      result.kind = KeyMomentKind::custom;
      result.km = *km;
      const QString mark = mark_->text().trimmed();
      // Without a name the distance becomes the mark: 42.5 gives "km 42.5".
      result.kmMark = mark.isEmpty() ? QStringLiteral("km ") + oneDecimal(*km) : mark;
      result.description = description;
    }
    *out_ = MomentEdit{false, result};
    modal_->close(QVariant(true));
  }

  QorModal* modal_;
  KeyMoment moment_;
  std::shared_ptr<std::optional<MomentEdit>> out_;
  bool custom_ = false;
  std::optional<double> stageKm_;
  QLineEdit* km_ = nullptr;
  QLineEdit* mark_ = nullptr;
  QPlainTextEdit* desc_ = nullptr;
  QLabel* error_ = nullptr;
};

}  // namespace

QList<SegmentOption> segmentTriggerOptions(const RouteFacts& facts, int laps) {
  QList<SegmentOption> options;
  // No laps means nothing to ride, so there are no options.
  if (laps < 1) return options;
  QList<RouteSegment> segments;
  // The stored value is made from ord, so a segment without one can't be referred to and is left
  // out. This is also what makes *s.ord valid below.
  for (const RouteSegment& s : facts.segments)
    if (s.ord) segments.append(s);
  // Sorts by where a segment starts; a missing start counts as 0 and comes early. The stable sort
  // keeps segments with the same start in the order the route lists them.
  std::stable_sort(segments.begin(), segments.end(), [](const RouteSegment& a, const RouteSegment& b) {
    return a.fromKm.value_or(0) < b.fromKm.value_or(0);
  });
  const double leadIn = facts.leadInKm.value_or(0);
  // Laps form the outer loop, so the options follow the order in which the segments are ridden.
  for (int lap = 1; lap <= laps; ++lap)
    for (const RouteSegment& s : std::as_const(segments)) {
      // A segment belongs to the lead-in if it ends within it; the tiny margin absorbs rounding
      // when both distances are meant to be equal. One without an end counts as part of the lap.
      const bool inLeadIn = leadIn > 0 && s.toKm && *s.toKm <= leadIn + 1e-9;
      // The lead-in is ridden once, before the laps, so its segments are offered on the first pass
      // only.
      if (inLeadIn && lap > 1) continue;
      const QString name = s.name.value_or(QStringLiteral("Segment"));
      const QString ord = QString::number(*s.ord);
      // With a 5 km lead-in and two laps, segment A (ord 1, ending at km 4) gives "A" with value
      // "1", and B (ord 2, ending at km 12) gives "B · lap 1" with "2@1" and "B · lap 2" with
      // "2@2". With one lap B is just "2".
      if (inLeadIn || laps == 1)
        options.append({name, ord});
      else
        options.append({name + QStringLiteral(" · lap ") + QString::number(lap), ord + QLatin1Char('@') + QString::number(lap)});
    }
  return options;
}

QCoro::Task<std::optional<PhaseEdit>> showPhaseSheet(QWidget* context, int index, int laps,
                                                     std::optional<PlanPhase> phase, DialMap planDials,
                                                     std::optional<RouteFacts> facts, std::optional<double> stageKm) {
  // The builder copies this pointer and hands it to the sheet, so sheet and coroutine share one
  // slot. The other arguments are copied too, which keeps them independent of the caller while the
  // coroutine is suspended.
  auto out = std::make_shared<std::optional<PhaseEdit>>();
  QorModal::Builder builder = [=](QorModal& modal) -> QWidget* {
    return scrolling(new PhaseSheet(&modal, index, laps, phase, planDials, facts, stageKm, out),
                     QStringLiteral("phase-sheet-scroll"));
  };
  const std::optional<bool> closed = co_await showQorSheet<bool>(context, std::move(builder), true);
  // The slot starts empty, so even a sheet closed with a result but no edit would return nullopt.
  co_return closed ? *out : std::nullopt;
}

QCoro::Task<std::optional<MomentEdit>> showMomentSheet(QWidget* context, bool existing, KeyMoment moment,
                                                       std::optional<StageProfile> profile,
                                                       std::optional<RouteFacts> facts) {
  auto out = std::make_shared<std::optional<MomentEdit>>();
  QorModal::Builder builder = [=](QorModal& modal) -> QWidget* {
    return scrolling(new MomentSheet(&modal, existing, moment, profile, facts, out),
                     QStringLiteral("moment-sheet-scroll"));
  };
  const std::optional<bool> closed = co_await showQorSheet<bool>(context, std::move(builder), true);
  co_return closed ? *out : std::nullopt;
}

QCoro::Task<std::optional<QString>> showRoleInstructionSheet(QWidget* context, std::optional<QString> current,
                                                             RaceRole role) {
  QorModal::Builder builder = [=](QorModal& modal) -> QWidget* {
    using namespace ui;
    auto* sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("role-instruction-sheet"));
    QPlainTextEdit* field =
        textArea(QStringLiteral("role-instruction-field"), current.value_or(QString()), 500, 2, 6);
    auto* done = sheetButton(QStringLiteral("Done"), QStringLiteral("role-instruction-done"), QorButtonKind::filled);
    // The text itself is the modal's result, so this sheet needs no shared slot. It goes back
    // untrimmed, which leaves blank text for the caller to deal with.
    QObject::connect(done, &QPushButton::clicked, sheet,
                     [&modal, field] { modal.close(QVariant(field->toPlainText())); });
    Column{padding(QorSpace::s24, QorSpace::s16),
           gap(QorSpace::s12),
           qorPlainLabel(QStringLiteral("What the ") + raceRoleLabel(role).toLower() + QStringLiteral(" does"),
                QorType::headingStyle(QorColors::textPrimary()), QStringLiteral("role-instruction-title")),
           qorPlainLabel(QStringLiteral("Every rider with this role reads it; a rider's own instructions are in the line-up."),
                QorType::bodyStyle(QorColors::textSecondary())),
           field,
           Row{Stretch{}, done}}
        .into(sheet);
    sheet->setFocusProxy(field);
    return sheet;
  };
  co_return co_await showQorSheet<QString>(context, std::move(builder), true);
}

QCoro::Task<std::optional<BriefingEdit>> showBriefingSheet(QWidget* context, std::optional<QString> notes,
                                                           std::optional<QString> strategy) {
  auto out = std::make_shared<std::optional<BriefingEdit>>();
  QorModal::Builder builder = [=](QorModal& modal) -> QWidget* {
    using namespace ui;
    auto* sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("briefing-sheet"));
    QLineEdit* headline = textField(QStringLiteral("briefing-strategy"), strategy.value_or(QString()), 200,
                                    QStringLiteral("e.g. \"Win the sprint with Bram\""));
    QPlainTextEdit* body = textArea(QStringLiteral("briefing-notes"), notes.value_or(QString()), 8000, 5, 14);
    auto* done = sheetButton(QStringLiteral("Done"), QStringLiteral("briefing-done"), QorButtonKind::filled);
    // BriefingEdit takes the notes first and the headline second, the reverse of their order on
    // the sheet. Both go back as typed, without trimming, and there is no check that could keep
    // the sheet open.
    QObject::connect(done, &QPushButton::clicked, sheet, [&modal, headline, body, out] {
      *out = BriefingEdit{body->toPlainText(), headline->text()};
      modal.close(QVariant(true));
    });
    Column{padding(QorSpace::s24, QorSpace::s16),
           gap(QorSpace::s12),
           qorPlainLabel(QStringLiteral("DS briefing"), QorType::headingStyle(QorColors::textPrimary()),
                QStringLiteral("briefing-title")),
           qorPlainLabel(QStringLiteral("Only your team reads it — the riders once you publish the plan. **bold**, *italic* "
                               "and links work."),
                QorType::bodyStyle(QorColors::textSecondary())),
           Column{gap(QorSpace::s6), fieldLabel(QStringLiteral("Headline")), headline},
           Column{gap(QorSpace::s6), fieldLabel(QStringLiteral("Notes")), body},
           Row{Stretch{}, done}}
        .into(sheet);
    return scrolling(sheet, QStringLiteral("briefing-sheet-scroll"));
  };
  const std::optional<bool> closed = co_await showQorSheet<bool>(context, std::move(builder), true);
  co_return closed ? *out : std::nullopt;
}

}  // namespace qor
