/*
 * Builds the tile that shows one stage in the race builder's list, from a stage row and an
 * optional console entry. The constructor stacks identity() and status() in one box layout and
 * puts actions() below, so the widgets are built once from the copies it holds. Static rules and
 * text functions decide which buttons work and what the chips say, and they can be called without
 * a tile. The layout switches between stacked and side by side as the width changes. Without a
 * console entry the parts that need it show a dash, fall back to the stage row or are left out.
 */
#include "app/features/race_builder/views/stage_console_tile.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_chip.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/features/race_builder/views/builder_view_parts.h"
#include "lib/ui/layout/layout_builder.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace qor {

namespace {

// Measured on the content without the padding: the tile itself must be 820 + 2 * 12 = 844 px wide
// before the blocks stand side by side, and at 843 px they are stacked.
constexpr int kSideBySideWidth = 820;
constexpr int kPadding = 12;

constexpr char16_t kPublish = 0xe255;
constexpr char16_t kUnpublish = 0xe8f5;  // visibility off
constexpr char16_t kEdit = 0xe3c9;
constexpr char16_t kResults = 0xe85d;  // assignment
constexpr char16_t kEventBusy = 0xe615;
constexpr char16_t kDelete = 0xe872;
constexpr char16_t kCheckCircle = 0xe86c;
constexpr char16_t kErrorOutline = 0xe001;

QColor warningInk() { return QorColors::legible(QorColors::warning()); }
QColor errorInk() { return QorColors::legible(QorColors::error()); }

// The callback is copied into the click handler, and the connection ends with `owner`. An empty
// hint sets no tool tip.
QPushButton* actionButton(const QString& label, const QString& key, char16_t icon, bool enabled,
                          const QString& hint, std::function<void()> onTap, QWidget* owner) {
  QPushButton* b = qorButton(label, key, QorButtonKind::text, QorButtonTone::accent, icon, 16);
  b->setEnabled(enabled);
  if (!hint.isEmpty()) setPlainToolTip(b, hint);
  QObject::connect(b, &QPushButton::clicked, owner, [onTap] {
    // An action the host left empty makes the click do nothing; calling an empty std::function
    // would throw std::bad_function_call.
    if (onTap) onTap();
  });
  return b;
}

}  // namespace

// Missing readiness does not block publishing: a draft without a console entry may be published,
// while one whose readiness says not ready may not. A published or cancelled stage is refused
// before readiness is looked at.
bool StageConsoleTile::canPublish(const BuilderStage& stage, const std::optional<StageConsoleInfo>& info) {
  if (stage.publishedAt || stage.cancelledAt) return false;
  if (!info || !info->readiness) return true;
  return info->readiness->ready;
}

// Here a missing console entry means no, the opposite of canPublish: without the entry nothing
// tells whether the stage may still be taken back. One stored result is also enough to refuse.
bool StageConsoleTile::canUnpublish(const BuilderStage& stage, const std::optional<StageConsoleInfo>& info) {
  return stage.publishedAt && !stage.cancelledAt && stage.resultCount == 0 && info && info->canUnpublish();
}

// The three checks are separate because a stage can be over without stored rows: a completed stage
// with resultCount 0 still cannot be cancelled.
bool StageConsoleTile::canCancel(const BuilderStage& stage) {
  return !stage.cancelledAt && stage.resultCount == 0 && !stage.scored && stage.status != u"completed";
}

// Cancellation wins over the status and drops the no-results suffix. A status outside the four
// known ones is shown as it is stored, so a new one stays visible until it gets a label here.
QString StageConsoleTile::statusLabel(const BuilderStage& stage) {
  if (stage.cancelledAt) return QStringLiteral("Cancelled");
  QString label = stage.status;
  if (stage.status == u"upcoming") label = QStringLiteral("Upcoming");
  else if (stage.status == u"lineup_open") label = QStringLiteral("Line-ups open");
  else if (stage.status == u"in_progress") label = QStringLiteral("Dizuro");
  else if (stage.status == u"completed") label = QStringLiteral("Completed");
  // Added to whichever label was chosen: a completed stage with the flag reads "Completed · no
  // results".
  if (stage.noResults) label += QStringLiteral(" · no results");
  return label;
}

// identity() picks the chip's colour by comparing this text, so a changed word here must be
// changed there too. Without a console entry a published stage reads "Published", since only the
// entry can say it was announced.
QString StageConsoleTile::publishLabel(const BuilderStage& stage, const std::optional<StageConsoleInfo>& info) {
  if (!stage.publishedAt) return QStringLiteral("Draft");
  if (info && info->announced()) return QStringLiteral("Announced");
  return QStringLiteral("Published");
}

// Parts that are missing or empty are skipped, so the separators never stand next to a gap. A
// single lap is not mentioned.
QString StageConsoleTile::routeLine(const BuilderStage& stage) {
  QStringList parts;
  if (stage.world && !stage.world->isEmpty()) parts << *stage.world;
  if (stage.routeName && !stage.routeName->isEmpty()) parts << *stage.routeName;
  if (stage.distanceKm) parts << builderview::shortDecimal(*stage.distanceKm) + QStringLiteral(" km");
  if (stage.elevationM) parts << QString::number(*stage.elevationM) + QStringLiteral(" m");
  if (stage.laps > 1) parts << QString::number(stage.laps) + QStringLiteral(" laps");
  // Checked before the origin is added; otherwise a stage with no route data would still read
  // "custom route".
  if (parts.isEmpty()) return {};
  parts << (stage.routeId ? QStringLiteral("Zwift route") : QStringLiteral("custom route"));
  return parts.join(QStringLiteral(" · "));
}

// The first division with the mapping's id gives the name. A mapping whose division is not in the
// list reads "Division", so the chip still shows its category and events.
QString StageConsoleTile::mappingText(const StageMapping& mapping, const QList<BuilderDivision>& divisions) {
  QString name = QStringLiteral("Division");
  for (const BuilderDivision& d : divisions)
    if (d.id == mapping.divisionId) {
      name = d.name;
      break;
    }
  // A mapping stored without a category says so, as the results panel does.
  const QString category = mapping.zpCategory.trimmed();
  QStringList parts{name + QStringLiteral(" = ") + (category.isEmpty() ? QStringLiteral("—") : category)};
  if (mapping.zpEventId && !mapping.zpEventId->isEmpty()) parts << QStringLiteral("ZP ") + *mapping.zpEventId;
  // Either form of the Zwift event is enough for the mark, because a mapping may carry a link, an
  // id or both.
  if ((mapping.zwiftEventUrl && !mapping.zwiftEventUrl->isEmpty()) ||
      (mapping.zwiftEventId && !mapping.zwiftEventId->isEmpty()))
    parts << QStringLiteral("Zwift \u2713");
  return parts.join(QStringLiteral(" · "));
}

StageConsoleTile::StageConsoleTile(BuilderStage stage, QList<BuilderDivision> divisions,
                                   std::optional<StageConsoleInfo> info, StageConsoleActions callbacks,
                                   QWidget* parent)
    : QWidget(parent),
      stage_(std::move(stage)),
      divisions_(std::move(divisions)),
      info_(std::move(info)),
      actions_(std::move(callbacks)) {
  // The members must be set before this body runs, since identity(), status() and actions() read
  // them while building.
  setObjectName(QStringLiteral("builder-stage-") + stage_.id);
  // A vertical Maximum policy keeps the tile at its natural height, so spare room in the list does
  // not stretch it.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
  outer->setSpacing(QorSpace::s8);
  blocks_ = new QBoxLayout(QBoxLayout::TopToBottom);
  blocks_->setContentsMargins(0, 0, 0, 0);
  // The factors 3 and 2 share out the width when the blocks stand side by side. Top alignment
  // keeps the shorter block from being centred against the taller one.
  blocks_->addWidget(identity(), 3, Qt::AlignTop);
  blocks_->addWidget(status(), 2, Qt::AlignTop);
  outer->addLayout(blocks_);
  outer->addWidget(actions());
  // Sets the first direction from the width the widget has before it is laid out; resizeEvent
  // corrects it once the real width is known.
  placeBlocks();
}

QWidget* StageConsoleTile::identity() {
  using namespace ui;
  using builderview::text;
  const QString id = stage_.id;
  const bool cancelled = stage_.isCancelled();
  auto* heading = text(QStringLiteral("Stage ") + QString::number(stage_.stageNumber) + QStringLiteral(" · ") +
                           stage_.name,
                       14, 800, &QorColors::textPrimary, QStringLiteral("console-heading-") + id);
  heading->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  std::function<QColor()> statusTint = cancelled                        ? std::function<QColor()>(&QorColors::error)
                                       : stage_.status == u"completed" ? std::function<QColor()>(&QorColors::success)
                                                                        : std::function<QColor()>(&QorColors::info);
  auto* statusChip = new QorChip(statusLabel(stage_), statusTint);
  statusChip->setObjectName(QStringLiteral("console-status-") + id);
  // Kept as text because it serves both as the chip's label and as the key for its colour: warning
  // for a draft, success once announced, info in between.
  const QString publication = publishLabel(stage_, info_);
  auto* publishChip = new QorChip(
      publication, publication == u"Draft"       ? std::function<QColor()>(&QorColors::warning)
                   : publication == u"Announced" ? std::function<QColor()>(&QorColors::success)
                                                 : std::function<QColor()>(&QorColors::info));
  publishChip->setObjectName(QStringLiteral("console-published-") + id);

  const auto secondary = [](const QString& line, const QString& key = {}) {
    return text(line, 12, 400, &QorColors::textSecondary, key);
  };
  // The optional lines of this block start as null and are created only when there is something to
  // show; the column below adds each one under the same null test.
  QWidget* announceWait = nullptr;
  if (stage_.publishedAt && !cancelled && info_)
    if (const auto wait = announceWaitText(info_->announceWait))
      announceWait = secondary(QStringLiteral("Published · ") + *wait, QStringLiteral("console-announce-wait-") + id);
  QString date;
  if (!stage_.raceDate) date = QStringLiteral("No race date");
  else if (info_ && info_->raceDateLeague)
    date = QStringLiteral("League ") + *info_->raceDateLeague + QStringLiteral(" · you ") +
           builderview::localTime(*stage_.raceDate);
  else date = builderview::localTime(*stage_.raceDate);
  QWidget* deadline = nullptr;
  // The deadline is taken from the console entry alone, already as league text, so a tile without
  // an entry has no deadline line.
  if (info_ && info_->deadlineLeague)
    deadline = secondary(QStringLiteral("Line-up deadline ") + *info_->deadlineLeague,
                         QStringLiteral("console-deadline-") + id);
  const QString route = routeLine(stage_);
  QWidget* cancelLine = nullptr;
  if (cancelled) {
    QString line = QStringLiteral("Cancelled");
    if (stage_.cancelReason && !stage_.cancelReason->isEmpty()) line += QStringLiteral(": ") + *stage_.cancelReason;
    cancelLine = text(line, 12, 700, errorInk, QStringLiteral("console-cancelled-") + id);
  }
  QWidget* mappings = nullptr;
  if (stage_.mappings.isEmpty()) {
    mappings = text(QStringLiteral("No division mapped"), 12, 400, warningInk, QStringLiteral("console-no-mapping-") + id);
  } else {
    std::vector<Item> chips;
    for (const StageMapping& m : stage_.mappings) {
      auto* chip = new QorChip(mappingText(m, divisions_), std::function<QColor()>(&QorColors::textSecondary));
      // The chips of a stage all get the same object name, so a lookup by this name can find
      // several.
      chip->setObjectName(QStringLiteral("console-mapping-") + id);
      chips.push_back(chip);
    }
    mappings = Wrap{gap(QorSpace::s4, QorSpace::s4), chips}.widget();
  }
  return Column{gap(QorSpace::s4),
                Wrap{gap(QorSpace::s8, QorSpace::s4), heading, statusChip, publishChip},
                when(announceWait != nullptr, Item(announceWait)),
                secondary(date, QStringLiteral("console-date-") + id),
                when(deadline != nullptr, Item(deadline)),
                when(!route.isEmpty(), Item(secondary(route, QStringLiteral("console-route-") + id))),
                when(cancelLine != nullptr, Item(cancelLine)),
                mappings}
      .widget();
}

QWidget* StageConsoleTile::status() {
  using namespace ui;
  using builderview::sectionLabel;
  using builderview::text;
  const QString id = stage_.id;
  const auto value = [](const QString& line, const QString& key = {}) {
    return text(line, 12, 400, &QorColors::textSecondary, key);
  };
  const QString lineups = info_ ? QString::number(info_->lineupTeams) + QStringLiteral(" of ") +
                                      QString::number(info_->racingTeams) + QStringLiteral(" teams")
                                : QStringLiteral("—");
  // Without a console entry only the row count is known, from the stage row; the other counts keep
  // their defaults.
  StageResultCounts counts;
  if (info_) counts = info_->results;
  else counts.rows = stage_.resultCount;
  QWidget* upload = nullptr;
  if (info_ && !info_->ingestions.isEmpty()) {
    // The first ingestion is shown as the last upload, so the list has to arrive newest first.
    const StageIngestion& last = info_->ingestions.first();
    QString line = QStringLiteral("Last upload ");
    if (last.fetchedAt) line += builderview::localTime(*last.fetchedAt);
    line += QStringLiteral(" · ") + last.summary();
    upload = text(line, 12, 400,
                  last.error ? std::function<QColor()>(errorInk) : std::function<QColor()>(&QorColors::textMuted),
                  QStringLiteral("console-last-upload-") + id);
  }
  std::vector<Item> readiness;
  // A dash stands for unknown readiness, which differs from a failed one; canPublish lets such a
  // draft through.
  if (!info_ || !info_->readiness) {
    readiness.push_back(value(QStringLiteral("—"), QStringLiteral("console-readiness-") + id));
  } else {
    const StageReadiness& r = *info_->readiness;
    auto* icon = new QorIconGlyph(r.ready ? kCheckCircle : kErrorOutline, 16,
                                  r.ready ? QorColors::success() : QorColors::error());
    auto* summary = text(r.summary(), 12, 700,
                         r.ready ? std::function<QColor()>(&QorColors::textPrimary) : std::function<QColor()>(errorInk),
                         QStringLiteral("console-readiness-") + id);
    readiness.push_back(Row{gap(QorSpace::s4), align(Item(icon), Qt::AlignTop), grow(summary)});
    // A cancelled stage keeps its summary line but does not list its failing checks. For other
    // stages each failing check gets its own line, in the error colour for level "error" and the
    // warning colour for other levels.
    if (!r.cancelled)
      for (const StageReadinessCheck& check : r.failing()) {
        auto* line = text(check.label() + QStringLiteral(": ") + check.detail, 12, 400,
                          check.level == u"error" ? std::function<QColor()>(errorInk)
                                                  : std::function<QColor()>(warningInk),
                          QStringLiteral("console-check-") + id);
        readiness.push_back(Row{padding(16, 0, 0, 0), grow(line)});
      }
  }
  return Column{gap(QorSpace::s4),
                sectionLabel(QStringLiteral("LINE-UPS")),
                value(lineups, QStringLiteral("console-lineups-") + id),
                sectionLabel(QStringLiteral("RESULTS")),
                value(counts.summary(), QStringLiteral("console-results-") + id),
                when(upload != nullptr, Item(upload)),
                Space{QorSpace::s8},
                sectionLabel(QStringLiteral("READINESS")),
                readiness}
      .widget();
}

QWidget* StageConsoleTile::actions() {
  using namespace ui;
  const QString id = stage_.id;
  std::vector<Item> buttons;
  // Publish and Unpublish are never shown together: a draft gets the first, a published stage that
  // is not cancelled the second, and one that is published and cancelled gets neither. A cancelled
  // draft shows Publish switched off, because canPublish refuses it.
  if (!stage_.publishedAt) {
    const bool ok = canPublish(stage_, info_);
    buttons.push_back(actionButton(QStringLiteral("Publish"), QStringLiteral("console-publish-") + id, kPublish,
                                   ok,
                                   ok ? QStringLiteral("Publish: riders see the stage; they are told once the season is open")
                                      : QStringLiteral("Fix the readiness errors before publishing"),
                                   actions_.onPublish, this));
  }
  if (stage_.publishedAt && !stage_.cancelledAt) {
    const bool ok = canUnpublish(stage_, info_);
    buttons.push_back(actionButton(QStringLiteral("Unpublish"), QStringLiteral("console-unpublish-") + id, kUnpublish,
                                   ok,
                                   ok ? QStringLiteral("Back to a draft (nobody has been told about it yet)")
                                      : QStringLiteral("Riders have been told about this stage: cancel it instead"),
                                   actions_.onUnpublish, this));
  }
  buttons.push_back(actionButton(QStringLiteral("Edit"), QStringLiteral("console-edit-") + id, kEdit,
                                 !stage_.cancelledAt, {}, actions_.onEdit, this));
  // Stays enabled in every state, unlike Edit, which a cancelled stage switches off.
  buttons.push_back(actionButton(QStringLiteral("Results"), QStringLiteral("console-results-btn-") + id, kResults, true,
                                 {}, actions_.onResults, this));
  const bool cancellable = canCancel(stage_);
  buttons.push_back(actionButton(QStringLiteral("Cancel"), QStringLiteral("console-cancel-") + id, kEventBusy,
                                 cancellable,
                                 cancellable ? QStringLiteral("Cancel stage")
                                             : QStringLiteral("Only a stage that has not been raced can be cancelled"),
                                 actions_.onCancel, this));
  // Only stored results prevent deletion. A completed stage marked as having no results, with
  // resultCount 0, can therefore be deleted although canCancel refuses it.
  const bool deletable = stage_.resultCount == 0;
  buttons.push_back(actionButton(QStringLiteral("Delete"), QStringLiteral("console-delete-") + id, kDelete,
                                 deletable,
                                 deletable ? QStringLiteral("Delete stage")
                                           : QStringLiteral("Stage has results: it cannot be deleted"),
                                 actions_.onDelete, this));
  return Wrap{gap(QorSpace::s4, QorSpace::s4), buttons}.widget();
}

// Turns the existing layout rather than rebuilding the widgets. It also records the side it chose,
// which resizeEvent compares with.
void StageConsoleTile::placeBlocks() {
  const bool side = width() - 2 * kPadding >= kSideBySideWidth;
  sideBySide_ = side;
  blocks_->setDirection(side ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
  blocks_->setSpacing(side ? QorSpace::s16 : QorSpace::s8);
}

void StageConsoleTile::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const bool side = width() - 2 * kPadding >= kSideBySideWidth;
  // The layout is touched only when the width crosses the limit, so going from 900 to 1000 px
  // changes nothing here. The choice rests on width alone, so the height change that follows a
  // switch cannot flip it back.
  if (side != sideBySide_) placeBlocks();
}

void StageConsoleTile::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  // Inset by half a pixel because the 1 px pen is centred on the path: the left edge at 0.5 paints
  // from 0 to 1, inside the widget, instead of losing half the line to clipping.
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  path.addRoundedRect(r, 12, 12);
  p.fillPath(path, QorColors::surface());
  QColor border = QorColors::border();
  // A cancelled stage keeps the normal surface and is marked by a half-transparent error border.
  if (stage_.isCancelled()) {
    border = QorColors::error();
    border.setAlphaF(0.5);
  }
  p.setPen(QPen(border, 1));
  p.drawPath(path);
}

}  // namespace qor
