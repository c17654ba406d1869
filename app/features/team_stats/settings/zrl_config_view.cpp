/*
 * Shows the loaded settings of one season and sends the edits made to them to the backend. Each
 * collapsible section gets its body from a method of the view, and the controls in it write
 * straight into the shared ZrlConfigInputs, whose changed signal keeps the chips and the message
 * line in step. A save copies the inputs into a write, which start() hands to the static coroutine
 * run(). That awaits the write, stores the outcome as the message and reloads only on success.
 * run() holds the inputs and not the view, so it can finish after the view has been replaced.
 */
#include "app/features/team_stats/settings/zrl_config_view.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/core/widgets/qor_choice_chip.h"
#include "app/core/widgets/qor_drop_down.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/team_stats/services/team_stats_api.h"
#include "app/features/team_stats/settings/zrl_config_inputs.h"
#include "app/features/team_stats/views/ta_kit.h"
#include "app/features/team_stats/views/ta_marks.h"
#include "app/features/team_stats/views/ta_text.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QComboBox>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>

#include <exception>

namespace qor {

namespace {

constexpr char16_t kSave = 0xe161;

// Only a numeric 0 reads as Womens. A missing, null or text value becomes -1 and reads as Open.
QString genderText(const QJsonValue& gender) { return gender.toDouble(-1) == 0 ? QStringLiteral("Womens") : QStringLiteral("Open"); }

// A value of a settings row as it reads on the line: numbers without a
// fraction as whole numbers, texts as they came.
QString shownValue(const QJsonValue& value) {
  if (value.isDouble()) {
    const double d = value.toDouble();
    // 3.0 reads as "3" and 2.5 as "2.5". Whole numbers go through qint64 because QString::number
    // keeps six significant digits of a double, which would turn 1234567 into "1.23457e+06".
    if (d == double(qint64(d))) return QString::number(qint64(d));
    return QString::number(d);
  }
  if (value.isString()) return value.toString();
  if (value.isBool()) return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  // Null, undefined, array and object values leave their place in the line empty.
  return {};
}

QString leagueTimeLine(const QJsonObject& row) {
  // Round 2, code 11, gender 2, is_dev true and start "18:00" read as "Round 2 · 11 · Open Dev ·
  // 18:00 UTC". One arg() call fills all the places at once, so a "%1" inside a value is not
  // replaced again.
  return QStringLiteral("Round %1 · %2 · %3%4 · %5 UTC")
      .arg(shownValue(row.value(u"round")), shownValue(row.value(u"code")), genderText(row.value(u"gender")),
           row.value(u"is_dev").toBool(false) ? QStringLiteral(" Dev") : QString(),
           shownValue(row.value(u"starts_utc")));
}

QString ruleLine(const QJsonObject& row) {
  const QJsonValue round = row.value(u"round");
  const QJsonValue league = row.value(u"league_code");
  const QJsonValue teams = row.value(u"teams_in_division");
  // A null and a missing field read the same. With no round, gender 0, no league, category "B",
  // division 1, no team count, up 2 and down 1 the line is "Every round · Womens · every league ·
  // B1 · ? teams · up 2 · down 1".
  return QStringLiteral("%1 · %2 · %3 · %4%5 · %6 teams · up %7 · down %8")
      .arg(round.isNull() || round.isUndefined() ? QStringLiteral("Every round")
                                                 : QStringLiteral("Round ") + shownValue(round),
           genderText(row.value(u"gender")),
           league.isNull() || league.isUndefined() ? QStringLiteral("every league") : shownValue(league),
           shownValue(row.value(u"category")), shownValue(row.value(u"division_no")),
           teams.isNull() || teams.isUndefined() ? QStringLiteral("?") : shownValue(teams),
           shownValue(row.value(u"up_count")), shownValue(row.value(u"down_count")));
}

QJsonValue numberOrNull(const QString& text) {
  // Blank or non-numeric text becomes JSON null, so the row says "not given" and not 0.
  const std::optional<int> n = wholeNumberOf(text);
  return n ? QJsonValue(*n) : QJsonValue();
}

QWidget* labelled(const QString& label, QWidget* control) {
  using namespace ui;
  auto* caption = new QorTextLine(label);
  caption->setTextFont(QorType::font(12, 600));
  caption->setColor(&QorColors::textSecondary);
  return Column{gap(QorSpace::s4), caption, control}.widget();
}

// A labelled text field bound to one of the inputs.
QWidget* field(const QString& label, const QString& key, QString* value, QObject* context) {
  auto* edit = new QLineEdit(*value);
  edit->setObjectName(key);
  edit->setMinimumHeight(QorSize::control);
  edit->setFixedWidth(128);
  edit->setMaxLength(40);
  // value points into the inputs and has no guard, so the inputs must live as long as this
  // connection, which ends with the field or with context. Typing only stores the text and does
  // not call touch(), so no changed handler is asked to run per keystroke.
  QObject::connect(edit, &QLineEdit::textChanged, context, [value](const QString& text) { *value = text; });
  return labelled(label, edit);
}

QWidget* sectionBody(QList<QWidget*> lines, QWidget* editor) {
  using namespace ui;
  // Without an editor both trailing items are empty, so a reader gets the lines with no gap left
  // below them.
  return Column{gap(QorSpace::s8), padding(0, QorSpace::s8, 0, QorSpace::s8),
                each(lines, [](QWidget* w) { return w; }), editor ? Item(Space{QorSpace::s8}) : Item(),
                editor ? Item(editor) : Item()}
      .widget();
}

}  // namespace

std::optional<int> wholeNumberOf(const QString& text) {
  bool ok = false;
  // " 12 " gives 12 and "-3" gives -3, as the sign is not checked. Blank text, "2.5" and numbers
  // beyond the range of int give nullopt.
  const int n = text.trimmed().toInt(&ok);
  return ok ? std::optional<int>(n) : std::nullopt;
}

ZrlConfigView::ZrlConfigView(QString season, CompetitionConfig config, ZrlConfigInputs* inputs,
                             std::function<void()> reload, QWidget* parent)
    : QWidget(parent), season_(std::move(season)), config_(std::move(config)), inputs_(inputs),
      reload_(std::move(reload)) {
  using namespace ui;
  setObjectName(QStringLiteral("zrl-config-view"));
  // The segments open on the stored rule, so a save never overwrites it unseen.
  if (!inputs_->moveRuleRead) {
    // The flag lives in the inputs, not in the view, so a view rebuilt by a reload keeps a pick
    // that has not been saved yet. It is set even when no rule is stored, and the default of the
    // inputs then stands.
    inputs_->moveRuleRead = true;
    if (config_.moveRule) inputs_->moveRule = *config_.moveRule;
  }
  auto* message = qobject_cast<QorStateText*>(taSmall(inputs_->message.value_or(QString()), {}, std::nullopt,
                                                      QStringLiteral("zrl-config-message")));
  // The first state also comes from the inputs, so the outcome of a save still shows in the view
  // that the following reload builds.
  message->setVisible(inputs_->message.has_value());
  QPointer<QorStateText> messageView(message);
  connect(inputs_, &ZrlConfigInputs::changed, this, [this, messageView] {
    if (!messageView || !inputs_) return;
    messageView->setText(inputs_->message.value_or(QString()));
    messageView->setVisible(inputs_->message.has_value());
  });

  QorCollapsibleOptions times;
  times.title = QStringLiteral("League start times");
  times.subtitle = QStringLiteral("%1 entered for this season").arg(config_.leagueTimes.size());
  times.subtitleWhenOpen = true;
  times.initiallyOpen = true;
  times.body = [this] { return timesBody(); };
  auto* timesSection = new QorCollapsibleSection(std::move(times));
  timesSection->setObjectName(QStringLiteral("zrl-config-times"));

  QorCollapsibleOptions rules;
  rules.title = QStringLiteral("Promotion and relegation");
  rules.subtitle = QStringLiteral("%1 rules · unknown = no zone chip").arg(config_.divisionRules.size());
  rules.subtitleWhenOpen = true;
  rules.initiallyOpen = true;
  rules.body = [this] { return rulesBody(); };
  auto* rulesSection = new QorCollapsibleSection(std::move(rules));
  rulesSection->setObjectName(QStringLiteral("zrl-config-rules"));

  QorCollapsibleOptions moves;
  moves.title = QStringLiteral("Squad moves");
  moves.subtitle = QStringLiteral("From when a move between squads counts (default: the next round)");
  moves.subtitleWhenOpen = true;
  moves.body = [this] { return movesBody(); };
  auto* movesSection = new QorCollapsibleSection(std::move(moves));
  movesSection->setObjectName(QStringLiteral("zrl-config-moves"));

  Column{gap(QorSpace::s12),
         when(!config_.canEdit,
              new TaCard(taSmall(QStringLiteral("Only league admins can change these. You can read them.")), false,
                         QMargins(16, 16, 16, 16), QStringLiteral("zrl-config-read-only"))),
         message,
         timesSection,
         rulesSection,
         movesSection,
         new SourceTag(StatsSource::admin)}
      .into(this);
}

QWidget* ZrlConfigView::gender(const QString& key) {
  using namespace ui;
  auto* open = new QorChoiceChip(QStringLiteral("Open"), key + QStringLiteral("-open"));
  auto* womens = new QorChoiceChip(QStringLiteral("Womens"), key + QStringLiteral("-womens"));
  QPointer<ZrlConfigInputs> inputs(inputs_);
  // Any gender other than 0 selects Open, in line with genderText(). The chips are held as raw
  // pointers, which is why the connection below has a chip as its context: it ends when that chip
  // is deleted.
  const auto follow = [open, womens, inputs] {
    if (!inputs) return;
    open->setSelected(inputs->gender != 0);
    womens->setSelected(inputs->gender == 0);
  };
  follow();
  // The league-time and the rule editors show one gender: a pick in either moves both.
  connect(inputs_, &ZrlConfigInputs::changed, open, follow);
  // A click changes only the inputs. The chips take their new state from follow, here and in the
  // other editor, and not from the click itself.
  connect(open, &QAbstractButton::clicked, this, [inputs] {
    if (!inputs) return;
    inputs->gender = 2;
    inputs->touch();
  });
  connect(womens, &QAbstractButton::clicked, this, [inputs] {
    if (!inputs) return;
    inputs->gender = 0;
    inputs->touch();
  });
  return Row{gap(QorSpace::s8), open, womens}.widget();
}

QWidget* ZrlConfigView::saveAction(const QString& label, const QString& key, std::function<void()> action) {
  // No busy state: the action stays enabled while a save runs.
  return new TaAction(label, kSave, std::move(action), false, key);
}

QWidget* ZrlConfigView::timesBody() {
  using namespace ui;
  QList<QWidget*> lines;
  for (const QJsonObject& row : config_.leagueTimes)
    lines << taSmall(leagueTimeLine(row), {}, std::nullopt, QStringLiteral("zrl-config-time-line"));
  QWidget* editor = nullptr;
  // Without edit rights the editor stays null, and sectionBody() shows the stored rows alone.
  if (config_.canEdit && inputs_) {
    editor = Wrap{gap(QorSpace::s12),
                  field(QStringLiteral("Round"), QStringLiteral("zrl-config-round"), &inputs_->round, this),
                  field(QStringLiteral("League code"), QStringLiteral("zrl-config-code"), &inputs_->leagueCode, this),
                  field(QStringLiteral("Start (UTC)"), QStringLiteral("zrl-config-start"), &inputs_->start, this),
                  gender(QStringLiteral("zrl-config-time-gender")),
                  saveAction(QStringLiteral("Save time"), QStringLiteral("zrl-config-save-time"),
                             [self = QPointer<ZrlConfigView>(this)] {
                               if (self) self->saveTime();
                             })}
                 .widget();
  }
  return sectionBody(lines, editor);
}

QWidget* ZrlConfigView::rulesBody() {
  using namespace ui;
  QList<QWidget*> lines;
  for (const QJsonObject& row : config_.divisionRules)
    lines << taSmall(ruleLine(row), {}, std::nullopt, QStringLiteral("zrl-config-rule-line"));
  QWidget* editor = nullptr;
  if (config_.canEdit && inputs_) {
    QComboBox* category = qorDropDown(QStringLiteral("zrl-config-category"), 10);
    // A wrap gives a child the width it asks for; the kit's drop-down asks for none.
    category->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    category->setFixedWidth(160);
    for (const char* letter : {"A", "B", "C", "D"})
      category->addItem(QStringLiteral("Category ") + QLatin1String(letter), QString::fromLatin1(letter));
    // Looks up the stored letter in the item data, so "B" selects "Category B". A letter that is
    // not in the list gives -1, which leaves nothing selected.
    category->setCurrentIndex(category->findData(inputs_->category));
    QPointer<ZrlConfigInputs> inputs(inputs_);
    // activated fires for a pick by the user and not for setCurrentIndex(), so filling the list
    // does not write back into the inputs.
    connect(category, &QComboBox::activated, this, [inputs, category](int index) {
      if (!inputs) return;
      const QString letter = index >= 0 ? category->itemData(index).toString() : QString();
      inputs->category = letter.isEmpty() ? QStringLiteral("A") : letter;
    });
    editor = Wrap{gap(QorSpace::s12),
                  gender(QStringLiteral("zrl-config-rule-gender")),
                  labelled(QStringLiteral("Category"), category),
                  field(QStringLiteral("Division"), QStringLiteral("zrl-config-division"), &inputs_->division, this),
                  field(QStringLiteral("Teams"), QStringLiteral("zrl-config-teams"), &inputs_->teams, this),
                  field(QStringLiteral("Go up"), QStringLiteral("zrl-config-up"), &inputs_->up, this),
                  field(QStringLiteral("Go down"), QStringLiteral("zrl-config-down"), &inputs_->down, this),
                  saveAction(QStringLiteral("Save rule"), QStringLiteral("zrl-config-save-rule"),
                             [self = QPointer<ZrlConfigView>(this)] {
                               if (self) self->saveRule();
                             })}
                 .widget();
  }
  return sectionBody(lines, editor);
}

QWidget* ZrlConfigView::movesBody() {
  using namespace ui;
  auto* nextRound = new QorChoiceChip(QStringLiteral("Next round"), QStringLiteral("zrl-config-move-next-round"));
  auto* nextRace = new QorChoiceChip(QStringLiteral("Next race"), QStringLiteral("zrl-config-move-next-race"));
  QPointer<ZrlConfigInputs> inputs(inputs_);
  // Both chips read the one moveRule of the inputs, so at most one of them is selected at a time.
  const auto follow = [nextRound, nextRace, inputs] {
    if (!inputs) return;
    nextRound->setSelected(inputs->moveRule == MoveRuleEarliest::nextRound);
    nextRace->setSelected(inputs->moveRule == MoveRuleEarliest::nextRace);
  };
  follow();
  connect(inputs_, &ZrlConfigInputs::changed, nextRound, follow);
  const auto pick = [inputs](MoveRuleEarliest rule) {
    if (!inputs) return;
    inputs->moveRule = rule;
    inputs->touch();
  };
  connect(nextRound, &QAbstractButton::clicked, this, [pick] { pick(MoveRuleEarliest::nextRound); });
  connect(nextRace, &QAbstractButton::clicked, this, [pick] { pick(MoveRuleEarliest::nextRace); });
  QWidget* segments = Row{gap(QorSpace::s8), nextRound, nextRace, Stretch{}}.widget();
  // Without edit rights the chips still answer to clicks, but the pick stays in the inputs because
  // there is no action to save it.
  QWidget* save = config_.canEdit ? saveAction(QStringLiteral("Save the move rule"),
                                               QStringLiteral("zrl-config-save-move-rule"),
                                               [self = QPointer<ZrlConfigView>(this)] {
                                                 if (self) self->saveMoveRule();
                                               })
                                  : nullptr;
  return Column{gap(QorSpace::s12), padding(0, QorSpace::s8, 0, QorSpace::s8), segments,
                save ? Item(Row{save, Stretch{}}) : Item()}
      .widget();
}

QJsonArray ZrlConfigView::leagueTimeRows() const {
  if (!inputs_) return {};
  // Always a single row, without the round, which saveTime() passes separately. Code " 11 ",
  // gender 2 and start " 18:00 " give code 11, gender 2 and starts_utc "18:00"; a code that is not
  // a whole number is sent as null.
  return QJsonArray{QJsonObject{{QStringLiteral("code"), numberOrNull(inputs_->leagueCode)},
                                {QStringLiteral("gender"), inputs_->gender},
                                {QStringLiteral("starts_utc"), inputs_->start.trimmed()}}};
}

QJsonArray ZrlConfigView::divisionRuleRows() const {
  if (!inputs_) return {};
  // No round and no league code: the rule holds for every league and round.
  return QJsonArray{QJsonObject{{QStringLiteral("gender"), inputs_->gender},
                                {QStringLiteral("category"), inputs_->category},
                                {QStringLiteral("division_no"), numberOrNull(inputs_->division)},
                                {QStringLiteral("teams_in_division"), numberOrNull(inputs_->teams)},
                                {QStringLiteral("up_count"), wholeNumberOf(inputs_->up).value_or(0)},
                                {QStringLiteral("down_count"), wholeNumberOf(inputs_->down).value_or(0)}}};
}

namespace {

// The parameters are copies held in the coroutine frame, so the write does not depend on the
// lambda that started it.
QCoro::Task<> writeTimes(QString season, int round, QJsonArray rows) {
  co_await TeamStatsApi::instance().saveLeagueTimes(std::move(season), round, std::move(rows));
}
QCoro::Task<> writeRules(QString season, QJsonArray rows) {
  co_await TeamStatsApi::instance().saveDivisionRules(std::move(season), std::move(rows));
}

}  // namespace

void ZrlConfigView::saveTime() {
  if (!inputs_) return;
  // A blank or unreadable round is sent as 0.
  const int round = wholeNumberOf(inputs_->round).value_or(0);
  // The rows are built now, at the click, so text typed while the save runs does not change what
  // is sent.
  start([season = season_, round, rows = leagueTimeRows()] { return writeTimes(season, round, rows); },
        QStringLiteral("Start time saved."));
}

void ZrlConfigView::saveRule() {
  // Needs no check of its own: with the inputs gone the rows are empty, and start() returns before
  // the write is called.
  start([season = season_, rows = divisionRuleRows()] { return writeRules(season, rows); },
        QStringLiteral("Rule saved for every league and round."));
}

void ZrlConfigView::saveMoveRule() {
  if (!inputs_) return;
  start([season = season_, rule = inputs_->moveRule] { return TeamStatsApi::instance().saveMoveRule(season, rule); },
        QStringLiteral("Move rule saved."));
}

void ZrlConfigView::start(Write write, const QString& done) {
  if (!inputs_) return;
  // Hands over copies of the inputs pointer and of reload_, so the detached task needs nothing
  // from this view once it has started.
  startDetached(run(inputs_, std::move(write), done, reload_));
}

QCoro::Task<> ZrlConfigView::run(QPointer<ZrlConfigInputs> inputs, Write write, QString done,
                                 std::function<void()> reload) {
  // Catching everything keeps an exception of the write from leaving the detached task, and lets
  // success and failure share the code below.
  std::exception_ptr failure;
  try {
    // write is a parameter of this coroutine, so the function and its captures stay alive until
    // the awaited task is done.
    co_await write();
  } catch (...) {
    failure = std::current_exception();
  }
  // The inputs go with the screen: nothing to tell once it has gone.
  if (!inputs) co_return;
  // Set before reload(), since the view built after it reads the message in its constructor.
  inputs->message = failure ? friendlyErrorText(failure) : done;
  inputs->touch();
  // After a failure the loaded rows and the typed values stay as they are, so the user can try
  // again. No member is used here, because the view may already be gone.
  if (!failure && reload) reload();
}

}  // namespace qor
