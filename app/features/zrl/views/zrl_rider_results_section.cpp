/*
 * Shows the riders' results of one race as a card, with a row for linking the ZwiftPower event
 * where the user may set it. A finished load, changed arguments and the show-all toggle end in the
 * section's rebuild(), which drops the old card and builds a new one from args_, results_ and
 * showAll_. The free functions prepare the content without touching widgets: zrlListedRows() picks
 * the rows, zrlResultLines() adds headers and times, and zrlRevealData() fills the reveal that is
 * wrapped round the card. A saved event link calls back into reload(), so new results arrive by
 * the same path.
 */
#include "app/features/zrl/views/zrl_rider_results_section.h"

#include "app/core/errors/error_texts.h"
#include "app/core/feedback/broadcast/broadcast_look.h"
#include "app/core/feedback/broadcast/result_reveal_gate.h"
#include "app/core/feedback/broadcast/reveal_overlay.h"
#include "app/core/team_identity/team_badge_cache.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/confirm_sheet.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_card.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_button.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/zrl/zrl_result.h"
#include "app/core/zwift/zwift_data_service.h"
#include "app/core/zwift/zwift_data_texts.h"
#include "lib/backend/backend_errors.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {

namespace {

// Up to 15 rows are listed in full; from 16 on the list shrinks to the own team's rows until the
// toggle is used.
constexpr int kCollapseAbove = 15;
constexpr int kRevealRows = 10;
constexpr int kFieldMax = 300;

QString finisherName(const ZrlRiderResult& row) {
  if (row.notOnQor) return QStringLiteral("Not in the app");
  return row.name.value_or(QStringLiteral("Rider"));
}

// An exception_ptr cannot be inspected directly, so it is thrown again and caught by type. The
// match hangs on the backend's wording: if that text changes, runSave() shows a plain error and no
// longer offers to force. A null pointer or another exception type gives false.
bool alreadyFetched(const std::exception_ptr& error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const backend::RestError& e) {
    return e.message().contains(QStringLiteral("already fetched"));
  } catch (...) {
  }
  return false;
}

// Asked before a new event replaces one whose results were already read.
ConfirmDialogTexts forceTexts() {
  return {.dialogKey = QStringLiteral("zrl-event-id-force-dialog"),
          .heading = QStringLiteral("Change the ZwiftPower event?"),
          .text = QStringLiteral("Results were already fetched for this event — force to refetch. The places read for "
                                 "the old event are removed and the new event is read again."),
          .yes = QStringLiteral("Change and fetch again"),
          .yesKey = QStringLiteral("zrl-event-id-force"),
          .no = QStringLiteral("Keep it"),
          .noKey = QStringLiteral("zrl-event-id-keep")};
}

}  // namespace

bool zrlResultsAreFresh(const ZrlRoundResults& results, const QDateTime& now) {
  if (!results.fetchedAt || !results.fetchedAt->isValid()) return false;
  const QDateTime at = *results.fetchedAt;
  // The window is open at the old end: a fetch exactly 7 days ago is stale, one of 6 days and 23
  // hours is fresh. A time later than now does not count as fresh.
  return at <= now && at > now.addDays(-7);
}

// The category is part of the key: event 42 gives result_reveal:zrl:42:A and
// result_reveal:zrl:42:B, so the two are told apart.
QString zrlRevealKey(const QString& eventId, const QString& category) {
  return QStringLiteral("result_reveal:zrl:") + eventId + QLatin1Char(':') + category;
}

// Covers a single category: that of the first own-team row, or of the first row when the own team
// has none. No rows gives no reveal.
std::optional<RevealData> zrlRevealData(const ZrlRoundResults& results, const QString& title,
                                        const std::optional<QString>& teamId,
                                        const std::optional<QString>& teamName) {
  if (results.rows.isEmpty()) return std::nullopt;
  QString category = results.rows.first().category;
  for (const ZrlRiderResult& r : results.rows)
    if (r.ownTeam) {
      category = r.category;
      break;
    }
  QList<ZrlRiderResult> rows;
  for (const ZrlRiderResult& r : results.rows)
    if (r.category == category) rows.append(r);
  // Sorted here so the places do not depend on the incoming order; stable, so finishers who share
  // a position keep theirs.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const ZrlRiderResult& a, const ZrlRiderResult& b) { return a.position < b.position; });

  std::optional<TeamIdentity> identity;
  QColor teamColor = QorColors::primary();
  if (teamId) {
    identity = TeamBadgeCache::instance().identityOf(*teamId, teamName);
    teamColor = broadcastTeamColor(*identity);
  }

  RevealData data;
  for (const ZrlRiderResult& r : rows) {
    // Only the rows are capped; countLine below uses the full list, so 23 finishers give 10 rows
    // and the text "23 finishers".
    if (data.rows.size() >= kRevealRows) break;
    RevealRow row;
    row.place = QString::number(r.position);
    row.name = finisherName(r);
    if (r.ownTeam) {
      row.teamName = teamName;
      row.teamId = teamId;
      if (identity) row.teamTag = identity->tag();
      row.teamColor = teamColor;
    } else {
      row.teamColor = QorColors::textMuted();
    }
    row.timeMs = r.finishTimeMs;
    if (r.points) row.extra = QString::number(*r.points) + QStringLiteral(" pts");
    row.highlight = r.ownTeam;
    data.rows.append(row);
  }
  data.onceKey = zrlRevealKey(results.eventId, category);
  data.eyebrow = QStringLiteral("ZRL · Category ") + category;
  data.title = title;
  data.countLine =
      rows.size() == 1 ? QStringLiteral("1 finisher") : QString::number(rows.size()) + QStringLiteral(" finishers");
  data.winnerCaption = QStringLiteral("Category ") + category + QStringLiteral(" winner");
  // rows cannot be empty here, because category was taken from one of them. A first place held by
  // someone not in the app leaves this false, as does a list that starts at place 2.
  data.hasWinner = rows.first().position == 1 && !rows.first().notOnQor;
  return data;
}

// With 16 rows, 3 of them ours, the collapsed list has 3; with none of ours it is empty.
QList<ZrlRiderResult> zrlListedRows(const QList<ZrlRiderResult>& rows, bool showAll) {
  if (showAll || rows.size() <= kCollapseAbove) return rows;
  QList<ZrlRiderResult> own;
  for (const ZrlRiderResult& r : rows)
    if (r.ownTeam) own.append(r);
  return own;
}

// Expects the rows of a category to stand together, because a header is added whenever the
// category differs from the row before: A, B, A would give three headers.
QList<ZrlResultLine> zrlResultLines(const QList<ZrlRiderResult>& listed) {
  QList<ZrlResultLine> out;
  std::optional<QString> category;
  std::optional<qint64> leader;
  for (const ZrlRiderResult& r : listed) {
    if (!category || *category != r.category) {
      category = r.category;
      // Gaps need the winner's time, and only the first listed row of a category can supply it. In
      // a collapsed list that starts at place 4, leader stays empty and full times are shown.
      leader = r.position == 1 ? r.finishTimeMs : std::nullopt;
      ZrlResultLine header;
      header.header = true;
      header.category = r.category;
      out.append(header);
    }
    ZrlResultLine line;
    line.category = r.category;
    line.position = r.position;
    line.place = zrlOrdinal(r.position);
    line.name = finisherName(r);
    line.tone = r.notOnQor ? ZrlResultLine::Tone::outside
                           : (r.ownTeam ? ZrlResultLine::Tone::own : ZrlResultLine::Tone::app);
    if (r.finishTimeMs) {
      const qint64 time = *r.finishTimeMs;
      // With a leader at 3600000 ms, a second place at 3605000 ms gets the gap of 5000 ms. The
      // winner, and a time below the leader's, get the full time, so a gap is never negative.
      line.time = (!leader || r.position < 2 || time < *leader) ? zrlFinishTime(time) : zrlGap(time - *leader);
    }
    out.append(line);
  }
  return out;
}

// ---- the event link row ----

ZrlEventIdRow::ZrlEventIdRow(ZrlRoundResults results, std::function<void()> onSaved, ZwiftDataService* service,
                             QWidget* parent)
    : QWidget(parent),
      results_(std::move(results)),
      onSaved_(std::move(onSaved)),
      service_(service ? service : &ZwiftDataService::instance()) {
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  rebuild();
}

QString ZrlEventIdRow::fieldText() const { return field_ ? field_->text() : typed_; }

void ZrlEventIdRow::startEdit() {
  if (editing_) return;
  editing_ = true;
  // Set before rebuild(), which fills the new field from typed_. Text left from an abandoned edit
  // is thus replaced by the stored id.
  typed_ = results_.zpEventId.value_or(QString());
  error_.reset();
  rebuild();
  if (field_) field_->setFocus();
}

void ZrlEventIdRow::cancel() {
  if (busy_) return;
  editing_ = false;
  error_.reset();
  rebuild();
}

void ZrlEventIdRow::save() {
  if (!editing_ || busy_) return;
  startDetached(runSave(this, false));
}

// Sends the link and, when the backend refuses because results were already fetched, asks and runs
// itself once more with force set. That second run cannot ask again, since the question needs
// force to be false. self must be alive on entry and is checked again after a wait before it is
// used.
QCoro::Task<> ZrlEventIdRow::runSave(QPointer<ZrlEventIdRow> self, bool force) {
  const QString text = self->fieldText().trimmed();
  self->typed_ = self->fieldText();
  self->busy_ = true;
  self->error_.reset();
  self->rebuild();
  ZwiftDataService* service = self->service_;
  const Settled<void> done = co_await settle(service->setZrlEventId(self->results_.eventId, text, force));
  if (!self) co_return;
  self->busy_ = false;
  if (!done.failure) {
    // results_ still holds the old id at this point; the new one appears once onSaved_ has made
    // the section load again and build a new card.
    self->editing_ = false;
    self->rebuild();
    if (self->onSaved_) self->onSaved_();
    co_return;
  }
  if (!force && self->results_.canForce && alreadyFetched(done.failure)) {
    // Redrawn with busy_ cleared before the question, so declining leaves an open form with the
    // typed text and no error.
    self->rebuild();
    ConfirmDialogOptions options;
    const bool sure = co_await confirmInDialog(self, forceTexts(), std::move(options));
    if (!self) co_return;
    if (sure) co_await runSave(self, true);
    co_return;
  }
  self->error_ = friendlyErrorText(done.failure);
  self->rebuild();
}

void ZrlEventIdRow::rebuild() {
  using namespace ui;
  // Carries the typed text over to the next field, because the present one goes with its body.
  if (field_) typed_ = field_->text();
  // Deleted later, not now: a click on Save or Return in the field leads here while that widget's
  // signal is still being delivered.
  if (body_) body_->deleteLater();
  field_ = nullptr;
  body_ = new QWidget;
  QPointer<ZrlEventIdRow> self(this);
  if (!editing_) {
    body_->setObjectName(QStringLiteral("zrl-event-id-row"));
    auto* title = qorParagraph(QStringLiteral("ZwiftPower event"), QorType::font(14, 600), &QorColors::textPrimary);
    QString value;
    if (!results_.zpEventId)
      value = zwiftFetcherLive()
                  ? QStringLiteral("Not set — paste the event link so results arrive automatically")
                  : QStringLiteral("Not set — paste the ZwiftPower event link (results are not read automatically yet)");
    else
      value = QStringLiteral("Event ") + *results_.zpEventId;
    auto* valueLine =
        qorParagraph(value, QorType::font(12), &QorColors::textSecondary, QStringLiteral("zrl-event-id-value"));
    QPushButton* edit =
        qorTextButton(results_.zpEventId ? QStringLiteral("Change") : QStringLiteral("Paste link"),
                      QStringLiteral("zrl-event-id-edit"));
    connect(edit, &QPushButton::clicked, this, [self] {
      if (self) self->startEdit();
    });
    Row{gap(QorSpace::s8), grow(Column{gap(QorSpace::s2), title, valueLine}.widget()), edit}.into(body_);
  } else {
    body_->setObjectName(QStringLiteral("zrl-event-id-form"));
    field_ = new QLineEdit(typed_);
    field_->setObjectName(QStringLiteral("zrl-event-id-field"));
    field_->setMaxLength(kFieldMax);
    field_->setPlaceholderText(QStringLiteral("https://zwiftpower.com/events.php?zid=…"));
    field_->setAccessibleName(QStringLiteral("ZwiftPower event link or id"));
    auto* label =
        qorParagraph(QStringLiteral("ZwiftPower event link or id"), QorType::font(12, 600), &QorColors::textSecondary);
    connect(field_, &QLineEdit::returnPressed, this, [self] {
      if (self) self->save();
    });
    QWidget* errorLine = nullptr;
    if (error_)
      errorLine = qorParagraph(*error_, QorType::font(12), &QorColors::error, QStringLiteral("zrl-event-id-error"));
    QPushButton* cancelButton = qorTextButton(QStringLiteral("Cancel"), QStringLiteral("zrl-event-id-cancel"));
    cancelButton->setEnabled(!busy_);
    connect(cancelButton, &QPushButton::clicked, this, [self] {
      if (self) self->cancel();
    });
    QPushButton* saveButton = qorTextButton(QStringLiteral("Save"), QStringLiteral("zrl-event-id-save"));
    saveButton->setEnabled(!busy_);
    connect(saveButton, &QPushButton::clicked, this, [self] {
      if (self) self->save();
    });
    Column{gap(QorSpace::s4), label, field_, errorLine, Row{gap(QorSpace::s8), Stretch{}, cancelButton, saveButton}}
        .into(body_);
  }
  layout_->addWidget(body_);
}

// ---- the section ----

ZrlRiderResultsSection::ZrlRiderResultsSection(Args args, ZwiftDataService* service, QWidget* parent)
    : QWidget(parent), args_(std::move(args)), service_(service ? service : &ZwiftDataService::instance()) {
  setObjectName(QStringLiteral("zrl-rider-results-section"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  reload();
}

void ZrlRiderResultsSection::setArgs(Args args) {
  const bool otherEvent = args.eventId != args_.eventId;
  // The page rebuilds often; the same race keeps its card (and a reveal
  // that may be playing).
  if (!otherEvent && args.started == args_.started && args.title == args_.title && args.teamId == args_.teamId &&
      args.teamName == args_.teamName)
    return;
  args_ = std::move(args);
  if (otherEvent) {
    // Dropped at once, so that a rebuild() from the toggle while the new race loads cannot draw
    // the old race's results under the new arguments.
    results_.reset();
    reload();
  } else {
    rebuild();
  }
}

void ZrlRiderResultsSection::reload() { startDetached(load(this)); }

QCoro::Task<> ZrlRiderResultsSection::load(QPointer<ZrlRiderResultsSection> self) {
  // Numbers each load so that only the latest counts: if load 1 returns after load 2 has begun, 1
  // differs from generation_ and its result is dropped, with loading_ left to load 2.
  const int generation = ++self->generation_;
  const QString eventId = self->args_.eventId;
  self->loading_ = true;
  ZwiftDataService* service = self->service_;
  Settled<ZrlRoundResults> read = co_await settle(service->roundResults(eventId));
  if (!self || generation != self->generation_) co_return;
  self->loading_ = false;
  if (read.failure) {
    // A failed load leaves no results: the section hides, without an error text.
    log("ZrlRiderResults", QStringLiteral("results could not be read"));
    self->results_.reset();
  } else {
    self->results_ = std::move(read.value);
  }
  self->rebuild();
  Q_EMIT self->settled();
}

QWidget* ZrlRiderResultsSection::card() {
  using namespace ui;
  // results_ must hold a value; rebuild() calls card() only after testing it.
  const ZrlRoundResults& results = *results_;
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(QorSpace::s8);
  QPointer<ZrlRiderResultsSection> self(this);
  if (results.canSet)
    column->addWidget(new ZrlEventIdRow(
        results,
        [self] {
          if (self) self->reload();
        },
        service_));
  column->addWidget(qorParagraph(zrlFetchedLine(results).value_or(zrlResultsArriveAutomatically()), QorType::font(12),
                                 &QorColors::textMuted, QStringLiteral("zrl-rider-results-status")));
  if (args_.started && !results.rows.isEmpty()) {
    const QList<ZrlResultLine> lines = zrlResultLines(zrlListedRows(results.rows, showAll_));
    bool first = true;
    for (const ZrlResultLine& line : lines) {
      if (line.header) {
        if (!first) column->addSpacing(QorSpace::s4);
        auto* header = new QorTextLine(QStringLiteral("Category ") + line.category);
        header->setObjectName(QStringLiteral("zrl-rider-results-cat-") + line.category);
        header->setTextFont(QorType::font(12, 800));
        header->setColor(&QorColors::textSecondary);
        column->addWidget(header);
        first = false;
        continue;
      }
      first = false;
      auto* place = new QorTextLine(line.place);
      place->setTextFont(QorType::font(13, 600));
      place->setColor(line.tone == ZrlResultLine::Tone::outside ? &QorColors::textMuted : &QorColors::textPrimary);
      place->setTabular(true);
      // Fixed so that the names start at the same edge. The Ignored policy on name below lets a
      // long one give way to the time instead of widening the card.
      place->setFixedWidth(44);
      auto* name = new QorTextLine(line.name);
      name->setObjectName(QStringLiteral("zrl-rider-result-name"));
      name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
      switch (line.tone) {
        case ZrlResultLine::Tone::own:
          name->setTextFont(QorType::font(14, 700));
          name->setColor(&QorColors::textPrimary);
          break;
        case ZrlResultLine::Tone::app:
          name->setTextFont(QorType::font(14));
          name->setColor(&QorColors::textSecondary);
          break;
        case ZrlResultLine::Tone::outside:
          name->setTextFont(QorType::font(14));
          name->setColor(&QorColors::textMuted);
          break;
      }
      QorTextLine* time = nullptr;
      if (line.time) {
        time = new QorTextLine(*line.time);
        time->setObjectName(QStringLiteral("zrl-rider-result-time"));
        time->setTextFont(QorType::font(13));
        time->setColor(&QorColors::textSecondary);
        time->setTabular(true);
        time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      }
      QWidget* row = Row{gap(QorSpace::s8), place, grow(name), time}.widget();
      row->setObjectName(QStringLiteral("zrl-rider-result-%1-%2").arg(line.category).arg(line.position));
      column->addWidget(row);
    }
    // Counts all rows, not the listed ones, so the toggle is there whether the list is collapsed
    // or open.
    if (results.rows.size() > kCollapseAbove) {
      QPushButton* toggle = qorTextButton(showAll_ ? QStringLiteral("Show our riders only")
                                                   : QStringLiteral("Show all %1 finishers").arg(results.rows.size()),
                                          QStringLiteral("zrl-rider-results-all"));
      connect(toggle, &QPushButton::clicked, this, [self] {
        if (!self) return;
        // showAll_ sits on the section, so the choice outlives the card that rebuild() replaces.
        self->showAll_ = !self->showAll_;
        self->rebuild();
      });
      column->addWidget(toggle, 0, Qt::AlignLeft);
    }
  }
  auto* box = new QorCard(content, QStringLiteral("RIDER RESULTS"));
  box->setObjectName(QStringLiteral("zrl-rider-results"));
  return box;
}

void ZrlRiderResultsSection::rebuild() {
  if (shown_) {
    shown_->hide();
    // The toggle's click comes from inside this card, so the delete has to wait; hide() covers the
    // time until then.
    shown_->deleteLater();
  }
  shown_ = nullptr;
  gate_ = nullptr;
  // Before the start the card appears only where the event may be set, and card() then leaves the
  // rows out.
  if (results_ && (args_.started || results_->canSet)) {
    std::optional<RevealData> data;
    if (args_.started && !results_->rows.isEmpty())
      data = zrlRevealData(*results_, args_.title, args_.teamId, args_.teamName);
    // Results older than the 7 days still get their card; the gate is just not enabled for them.
    const bool enabled = data && zrlResultsAreFresh(*results_, clock().nowDateTime());
    gate_ = new ResultRevealGate(data, enabled, card());
    shown_ = gate_;
  }
  if (shown_) layout_->addWidget(shown_);
  // A hidden section takes no room in its parent's layout, so no gap stays when there is no card.
  setVisible(shown_ != nullptr);
  updateGeometry();
}

}  // namespace qor
