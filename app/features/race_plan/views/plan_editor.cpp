/*
 * Edits a stage's race plan and saves it as a draft or publishes it. start() takes a view and sets
 * the working copy plan_, the fingerprint saved_ and the version base_ from it. A change goes
 * through edit(), which replaces plan_ and has render() build a whole new card from the current
 * state. Saving and publishing go through run(), which holds busy_ while requests are out and
 * turns a failure into error_. Sheets and requests are coroutines, so after each wait they check a
 * QPointer before touching the editor.
 */
#include "app/features/race_plan/views/plan_editor.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_styles.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/stale_save_error.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/unsaved_changes_guard.h"
#include "app/features/race_plan/services/race_plan_service.h"
#include "app/features/race_plan/views/plan_dial_control.h"
#include "app/features/race_plan/views/plan_profile_strip.h"
#include "app/features/race_plan/views/plan_read_parts.h"
#include "app/features/race_plan/views/plan_sheets.h"
#include "app/features/race_plan/views/plan_tiles.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {

namespace {

constexpr char16_t kAddIcon = 0xe145;   // add
constexpr char16_t kSendIcon = 0xe163;  // send
constexpr char16_t kMoreIcon = 0xe5d4;  // more_vert, the three-dot menu
constexpr char16_t kEditIcon = 0xe3c9;  // edit

// A Material icon as a tool button's icon, at the button's pixel ratio; an
// empty icon where no icon font is installed.
QIcon glyphIcon(const QWidget* on, char16_t codepoint, int size, const QColor& color) {
  // The pixmap is made in device pixels and then told its ratio, so drawing stays in logical
  // units: at a ratio of 1.5 a 20 px icon gets a 30 x 30 pixmap. It must be cleared first, as a
  // new pixmap has undefined content.
  const qreal ratio = on->devicePixelRatioF();
  QPixmap pixmap(QSize(size, size) * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  if (!drawMaterialIcon(painter, QRectF(0, 0, size, size), codepoint, size, color)) return QIcon();
  // Painting has to end before the pixmap is handed to the icon.
  painter.end();
  return QIcon(pixmap);
}
// These limits work through what buildCard offers: "Add phase" is disabled at 12 phases, and the
// row of moment buttons is left out at 24 moments. The sheets' results are not counted again.
constexpr int kMaxPhases = 12;
constexpr int kMaxMoments = 24;
constexpr int kMaxSuggestions = 10;

const QString kStaleText = QStringLiteral(
    "Someone else saved this plan since you opened it. Reload to see their changes (yours are not saved).");

// The button is made without a parent; it gets one when buildCard lays its parts into the card.
// The key becomes the object name, which render() uses to find the focused control again.
QPushButton* button(const QString& text, const QString& key, QorButtonKind kind) {
  auto* b = new QPushButton(text);
  b->setObjectName(key);
  qorSetButtonKind(b, kind);
  b->setMinimumHeight(44);
  return b;
}

// One role's row: its label in a 96 px column, the instruction on at most two
// lines (or "Tap to write"), a chevron; the whole row answers taps.
class RoleRow : public QWidget {
 public:
  // A missing text means nothing is written yet. buildCard also passes blank instructions as
  // missing, so the row doesn't have to tell the two apart.
  RoleRow(RaceRole role, const std::optional<QString>& text, std::function<void()> onTap)
      : role_(role), text_(text), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("plan-role-") + raceRoleKey(role));
    setAccessibleName(raceRoleLabel(role) + QStringLiteral(": ") + text.value_or(QStringLiteral("Tap to write")));
    setMinimumHeight(44);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
  }
  QSize sizeHint() const override { return {320, 52}; }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    // The release must land inside the row, so dragging off it cancels the tap.
    if (isEnabled() && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onTap_();
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(QorType::font(14, 700));
    p.setPen(QorColors::textPrimary());
    p.drawText(QRect(0, 0, 96, height()), Qt::AlignLeft | Qt::AlignVCenter, raceRoleLabel(role_));
    // Leaves 104 px for the role's label and 24 px at the right for the chevron, which is centred
    // 10 px from the edge.
    const QRect text(104, 4, width() - 104 - 24, height() - 8);
    p.setFont(QorType::font(14));
    p.setPen(text_ ? QorColors::textSecondary() : QorColors::textMuted());
    // simplified() turns line breaks and runs of spaces into single spaces, so the split below
    // works on one plain line.
    const QString shown = text_ ? text_->simplified() : QStringLiteral("Tap to write");
    // Two lines at most, the second cut with an ellipsis.
    const QFontMetrics m = p.fontMetrics();
    QString first = shown, second;
    if (m.horizontalAdvance(shown) > text.width()) {
      // Finds the longest start that fits, then steps back to the last space at or before the cut
      // so that a word stays whole. If 15 characters of "Stay near the front" fit, the cut moves
      // back to 13: "Stay near the" and "front". A first word too long for the line has no such
      // space and is cut where it stops fitting.
      int cut = shown.size();
      while (cut > 0 && m.horizontalAdvance(shown.left(cut)) > text.width()) --cut;
      const int space = shown.lastIndexOf(QLatin1Char(' '), cut);
      if (space > 0) cut = space;
      first = shown.left(cut);
      second = m.elidedText(shown.mid(cut).trimmed(), Qt::ElideRight, text.width());
    }
    const int lh = m.height();
    // Centres the text block: one line starts half a line height above the middle, two lines start
    // a full line height above it.
    const int top = text.center().y() - (second.isEmpty() ? lh / 2 : lh);
    p.drawText(QRect(text.left(), top, text.width(), lh), Qt::AlignLeft | Qt::AlignVCenter, first);
    if (!second.isEmpty()) p.drawText(QRect(text.left(), top + lh, text.width(), lh), Qt::AlignLeft, second);
    const QPointF c(width() - 10, height() / 2.0);
    p.setPen(QPen(QorColors::textMuted(), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF{{c.x() - 3, c.y() - 5}, {c.x() + 2, c.y()}, {c.x() - 3, c.y() + 5}});
  }

 private:
  RaceRole role_;
  std::optional<QString> text_;
  std::function<void()> onTap_;
};

// The card's own decoration.
class EditorCard : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QorStyles::card().paint(p, QRectF(rect()));
  }
};

}  // namespace

// A closed plan wins over its status, so the reason for being read-only is shown even on a
// published one. The published text goes by view.dirty, which comes with the view; edits still
// unsaved in the editor don't change it.
QString planStatusText(const StagePlanView& view) {
  if (view.closed) return QStringLiteral("Read-only: ") + *view.closed + QLatin1Char('.');
  switch (view.status) {
    case PlanStatus::published: {
      QString text = QStringLiteral("Published");
      if (view.publishedAt) text += QLatin1Char(' ') + planTimeLabel(*view.publishedAt);
      return text + (view.dirty ? QStringLiteral(" · your changes since are a draft — publish again to share them.")
                                : QStringLiteral(" — the riders read this version."));
    }
    case PlanStatus::none: return QStringLiteral("No plan yet — the riders see nothing until you publish one.");
    case PlanStatus::draft:
    case PlanStatus::ready: return QStringLiteral("A draft — the riders see nothing until it is published.");
  }
  return QString();
}

PlanEditor::PlanEditor(Inputs inputs, QWidget* parent) : QWidget(parent), in_(std::move(inputs)) {
  setObjectName(QStringLiteral("plan-editor-guard"));
  // host_ stays for the editor's whole life inside the guard, and render() swaps just the card
  // within it. The guard therefore needs no new set-up when the card changes.
  host_ = new QWidget;
  auto* hostLayout = new QVBoxLayout(host_);
  hostLayout->setContentsMargins(0, 0, 0, 0);
  guard_ = new UnsavedChangesGuard(host_, this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(guard_);
  start(in_.view);
  render();
}

// Resets the working copy to the given view. busy_, error_ and message_ are left alone, so a
// message set just before the owner passes a new view is still shown after it.
void PlanEditor::start(const StagePlanView& view) {
  in_.view = view;
  // The team's defaults fill in only where the stage has no draft and no plan, and only if they
  // hold something. A plan that exists, even an empty draft, is taken as it is.
  const bool fromDefaults = !view.draft && view.status == PlanStatus::none && in_.defaults && !in_.defaults->isEmpty();
  fromDefaults_ = fromDefaults;
  plan_ = fromDefaults ? *in_.defaults : view.draft.value_or(RacePlan());
  // Taken from the stored draft, not from plan_: a plan started from the defaults is not stored
  // yet and must not pass for saved.
  saved_ = view.draft.value_or(RacePlan()).fingerprint();
  // The version this copy is based on. It goes out with the next save, so it must belong to the
  // same view as plan_.
  base_ = view.updatedAtText;
  publishedView_.reset();
}

// Replaces the working copy whole, so edits that were not saved are gone afterwards.
void PlanEditor::setView(const StagePlanView& view) {
  start(view);
  render();
}

// The plan comes by value because callers build it from plan_ itself. A success message is dropped
// as it no longer fits the changed plan, while an error stays until the next run().
void PlanEditor::edit(RacePlan plan) {
  plan_ = std::move(plan);
  message_.reset();
  render();
}

void PlanEditor::render() {
  QWidget* fresh = buildCard();
  // The control the user works keeps the focus in the new card: hidden with
  // the old one, Qt would pass it on as a Tab does, and the page would scroll
  // to wherever it landed (the "Save draft" just enabled, a screen down).
  QWidget* focused = QApplication::focusWidget();
  // On the first render there is no card yet, so the focus is left where it is.
  const bool focusInCard = card_ && focused && card_->isAncestorOf(focused);
  const QString focusName = focusInCard ? focused->objectName() : QString();
  host_->layout()->addWidget(fresh);
  fresh->show();
  if (focusInCard) {
    // Controls are matched by object name, so a name must stay the same from one card to the next.
    // The check for visibility works because the new card was shown above; a control that is now
    // missing or disabled leaves the focus to the card itself.
    QWidget* again = focusName.isEmpty() ? nullptr : fresh->findChild<QWidget*>(focusName);
    if (again && again->isVisible() && again->isEnabled() && again->focusPolicy() != Qt::NoFocus)
      again->setFocus(Qt::OtherFocusReason);
    else
      fresh->setFocus(Qt::OtherFocusReason);
  }
  // The old card goes last, after the focus has moved. It is often one of its own buttons or dials
  // that led here, so it has to live until that handler has returned: deleteLater, not delete.
  if (card_) {
    host_->layout()->removeWidget(card_);
    card_->hide();
    card_->deleteLater();
  }
  card_ = fresh;
  // Both plan_ and saved_ may have changed since the last render, so the guard is told anew each
  // time.
  guard_->setDirty(dirty());
}

// Builds the card from the current state and changes none of it. Handlers keep an index or a role
// rather than a pointer into plan_, since edit() replaces the plan; the indexes stay right because
// each edit also builds new tiles.
QWidget* PlanEditor::buildCard() {
  using namespace ui;
  const StagePlanView& view = in_.view;
  // Null when the facts or the profile are missing. Both point into in_, so they hold only as long
  // as those inputs are not replaced.
  const RouteFacts* route = in_.facts ? &*in_.facts : nullptr;
  const StageProfile* profile = in_.profile ? &*in_.profile : nullptr;
  QPointer<PlanEditor> self(this);

  auto* card = new EditorCard;
  card->setObjectName(QStringLiteral("plan-editor"));

  QFont headFont = QorType::font(12, 800);
  headFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
  QLabel* head = qorPlainLabel((QStringLiteral("Race plan · ") + in_.stageLabel).toUpper(),
                      QorType::captionStyle(QorColors::textMuted(), 800), QStringLiteral("plan-editor-title"));
  head->setFont(headFont);

  // The chip counts edits not yet saved as changes too, but only on a published plan; a draft has
  // no published version to differ from.
  const bool changed = view.dirty || (dirty() && view.status == PlanStatus::published);

  // Dials: two to a row where there is room, read-only while busy.
  std::vector<Item> dials;
  for (PlanDial dial : allPlanDials()) {
    PlanDialControl::Options options;
    options.dial = dial;
    const auto it = plan_.dials.find(dial);
    if (it != plan_.dials.end()) options.value = it->second;
    // Without a handler the dial is read-only, so leaving it out while busy turns the steps into a
    // plain bar.
    if (!busy_)
      options.onChanged = [this, dial](std::optional<int> step) {
        // Works on a copy and hands it to edit(), so the change passes through the one path that
        // renders. A missing step erases the entry instead of storing 0: tapping step 3 while 3 is
        // chosen leaves the dial unset.
        DialMap copy = plan_.dials;
        if (step)
          copy[dial] = *step;
        else
          copy.erase(dial);
        edit(plan_.copyWith({.dials = copy}));
      };
    dials.push_back(new PlanDialControl(options));
  }

  QPushButton* addPhase = button(QStringLiteral("Add phase"), QStringLiteral("plan-add-phase"), QorButtonKind::text);
  setMaterialButtonIcon(addPhase, kAddIcon, 18, QorColors::primary());
  addPhase->setEnabled(!busy_ && plan_.phases.size() < kMaxPhases);
  // No index means a new phase.
  connect(addPhase, &QPushButton::clicked, this, [this] { editPhase(std::nullopt); });

  std::vector<Item> phases;
  // Object names count from 0 and texts for the user from 1: the first phase is "plan-phase-0"
  // with the tooltip "Phase 1 actions".
  for (qsizetype i = 0; i < plan_.phases.size(); ++i) {
    const int index = int(i);
    auto* menuButton = new QToolButton;
    menuButton->setObjectName(QStringLiteral("plan-phase-%1-menu").arg(index));
    menuButton->setIcon(glyphIcon(menuButton, kMoreIcon, 20, QorColors::textSecondary()));
    menuButton->setIconSize(QSize(20, 20));
    menuButton->setToolTip(QStringLiteral("Phase %1 actions").arg(index + 1));
    menuButton->setMinimumSize(44, 44);
    menuButton->setPopupMode(QToolButton::InstantPopup);
    menuButton->setAutoRaise(true);
    menuButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    // While a save runs its answer replaces the working copy, so a move would be lost: the menu waits too.
    menuButton->setEnabled(!busy_);
    auto* menu = new QMenu(menuButton);
    menu->addAction(QStringLiteral("Edit"), this, [this, index] { editPhase(index); })
        ->setObjectName(QStringLiteral("plan-phase-menu-edit"));
    // Moves that would leave the list are not offered: the first phase has no "Move up", the last
    // no "Move down", and a single phase has just "Edit".
    if (index > 0)
      menu->addAction(QStringLiteral("Move up"), this, [this, index] { movePhase(index, -1); })
          ->setObjectName(QStringLiteral("plan-phase-menu-up"));
    if (index < plan_.phases.size() - 1)
      menu->addAction(QStringLiteral("Move down"), this, [this, index] { movePhase(index, +1); })
          ->setObjectName(QStringLiteral("plan-phase-menu-down"));
    menuButton->setMenu(menu);
    // The tile answers taps of its own, apart from the menu button, so it needs its own check for
    // busy_.
    auto* tile = new PhaseTile(index, plan_.phases[i], route, menuButton, [this, index] {
      if (!busy_) editPhase(index);
    });
    tile->setObjectName(QStringLiteral("plan-phase-%1").arg(index));
    phases.push_back(tile);
  }

  std::vector<Item> moments;
  for (qsizetype i = 0; i < plan_.keyMoments.size(); ++i) {
    const int index = int(i);
    auto* editButton = new QToolButton;
    editButton->setObjectName(QStringLiteral("plan-moment-%1-edit").arg(index));
    editButton->setIcon(glyphIcon(editButton, kEditIcon, 20, QorColors::textSecondary()));
    editButton->setIconSize(QSize(20, 20));
    editButton->setToolTip(QStringLiteral("Edit moment %1").arg(index + 1));
    editButton->setMinimumSize(44, 44);
    editButton->setAutoRaise(true);
    editButton->setEnabled(!busy_);
    connect(editButton, &QToolButton::clicked, this, [this, index] { editMoment(index); });
    auto* tile = new KeyMomentTile(index, plan_.keyMoments[i], profile, route, editButton, [this, index] {
      if (!busy_) editMoment(index);
    });
    tile->setObjectName(QStringLiteral("plan-moment-%1").arg(index));
    moments.push_back(tile);
  }

  std::vector<Item> chips;
  // A full list offers neither suggestions nor "Another km", and chips stays empty.
  if (plan_.keyMoments.size() < kMaxMoments) {
    int offered = 0;
    if (profile)
      for (const KeyMoment& suggestion : suggestedKeyMoments(*profile)) {
        // The limit counts what is offered, not what is looked at. Of 15 suggestions with 3
        // already in the plan, 12 remain and the first 10 become buttons.
        if (offered >= kMaxSuggestions) break;
        const bool inPlan = std::any_of(plan_.keyMoments.begin(), plan_.keyMoments.end(),
                                        [&](const KeyMoment& m) { return m.samePlace(suggestion); });
        if (inPlan) continue;
        ++offered;
        // The name is made of the kind, segment and lap, with 0 for a missing one, and not of the
        // position. Taking one suggestion therefore doesn't rename the others, and the focus can
        // find its way back.
        auto* chip = button(QStringLiteral("+ ") + suggestion.title(route),
                            QStringLiteral("plan-suggest-%1-%2-%3")
                                .arg(keyMomentKindKey(suggestion.kind))
                                .arg(suggestion.segmentOrd.value_or(0))
                                .arg(suggestion.lap.value_or(0)),
                            QorButtonKind::outlined);
        chip->setEnabled(!busy_);
        // The suggestion is captured by copy, as the loop's list is gone by the time of the click.
        connect(chip, &QPushButton::clicked, this, [this, suggestion] { editMoment(std::nullopt, suggestion); });
        chips.push_back(chip);
      }
    auto* another = button(QStringLiteral("Another km"), QStringLiteral("plan-add-moment"), QorButtonKind::outlined);
    another->setEnabled(!busy_);
    connect(another, &QPushButton::clicked, this, [this] { editMoment(std::nullopt, KeyMoment()); });
    chips.push_back(another);
  }

  std::vector<Item> roles;
  for (RaceRole role : allRaceRoles()) {
    if (role == RaceRole::roadCaptain) continue;  // a road captain's word is the line-up's
    const auto it = plan_.roleInstructions.find(role);
    std::optional<QString> text;
    // An instruction of nothing but spaces counts as none, so the row invites the user to write.
    if (it != plan_.roleInstructions.end() && !it->second.trimmed().isEmpty()) text = it->second;
    auto* row = new RoleRow(role, text, [this, role] { editRole(role); });
    row->setEnabled(!busy_);
    roles.push_back(row);
  }

  // Offered only when the save was refused as stale. After other errors the working copy can
  // simply be sent again.
  QPushButton* reload = nullptr;
  if (error_ && stale_) {
    reload = button(QStringLiteral("Reload the plan"), QStringLiteral("plan-reload"), QorButtonKind::text);
    connect(reload, &QPushButton::clicked, this, [this] {
      if (in_.onReload) in_.onReload();
    });
  }

  QPushButton* save = button(QStringLiteral("Save draft"), QStringLiteral("plan-save"), QorButtonKind::outlined);
  save->setMinimumWidth(120);
  save->setEnabled(!busy_ && dirty());
  connect(save, &QPushButton::clicked, this, [this] { this->save(); });
  QPushButton* publishButton = nullptr;
  // Stays null for someone who may not publish; the card then says at its foot who can.
  if (view.canPublish) {
    publishButton = button(view.status == PlanStatus::published ? QStringLiteral("Publish again")
                                                                : QStringLiteral("Publish to the riders"),
                           QStringLiteral("plan-publish"), QorButtonKind::filled);
    setMaterialButtonIcon(publishButton, kSendIcon, 18, QorColors::onPrimary());
    publishButton->setMinimumWidth(160);
    // Blocks publishing only when there is nothing at all: an empty plan on a stage that has none.
    // A stored plan that was emptied can still be published, which gives the riders the empty
    // version.
    publishButton->setEnabled(!busy_ && !(plan_.isEmpty() && view.status == PlanStatus::none));
    connect(publishButton, &QPushButton::clicked, this, [this] { publish(); });
  }
  // After a publish its own answer feeds the notice; otherwise the view does.
  QWidget* notice = planPublishNotice(publishedView_ ? *publishedView_ : view);
  const bool hasChips = !chips.empty();  // read before the chips move into their row

  const QorTextStyle muted = QorType::bodyStyle(QorColors::textMuted());
  // The arguments of when() are evaluated whatever its condition says. That is why optional values
  // go through value_or and pointers are checked again inside: a plain *view.updatedAt would be
  // read even with no date there.
  Column{padding(QorStyles::card().padding.left()),
         gap(QorSpace::s8),
         head,
         align(new PlanStatusChip(view.status, changed), Qt::AlignLeft),
         qorPlainLabel(planStatusText(view), QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("plan-status-text")),
         when(fromDefaults_, qorPlainLabel(QStringLiteral("Started from your team's default tactics (My Team → Tactics) — save "
                                                 "to keep them for this stage."),
                                  QorType::captionStyle(QorColors::textSecondary()),
                                  QStringLiteral("plan-defaults-notice"))),
         when(view.updatedBy && view.updatedAt,
              qorPlainLabel(QStringLiteral("Last saved by ") + view.updatedBy.value_or(QString()) + QStringLiteral(" · ") +
                       (view.updatedAt ? planTimeLabel(*view.updatedAt) : QString()),
                   QorType::captionStyle(QorColors::textMuted()), QStringLiteral("plan-last-saved"))),
         when(profile != nullptr, profile ? new PlanProfileStrip(*profile, plan_, route, 160) : nullptr),
         new PlanSectionLabel(QStringLiteral("TEAM DIALS")),
         Grid{gap(24, QorSpace::s12), minColumnWidth(300), maxColumns(2), std::move(dials)},
         new PlanSectionLabel(QStringLiteral("PHASES"), addPhase),
         when(plan_.phases.isEmpty(),
              qorPlainLabel(QStringLiteral("No phases: the dials above hold for the whole race. Add one to change them at a "
                                  "km, a segment or a lap."),
                   muted, QStringLiteral("plan-no-phases"))),
         std::move(phases),
         new PlanSectionLabel(QStringLiteral("KEY MOMENTS")),
         when(plan_.keyMoments.isEmpty(),
              qorPlainLabel(QStringLiteral("No key moments yet. Pick the sprints, climbs or the finish below and say what the "
                                  "team does there."),
                   muted, QStringLiteral("plan-no-moments"))),
         std::move(moments),
         when(hasChips, Wrap{gap(QorSpace::s8), std::move(chips)}),
         new PlanSectionLabel(QStringLiteral("WHAT EACH ROLE DOES")),
         qorPlainLabel(QStringLiteral("Roles are set per rider in the line-up above; this is what everyone in a role does."),
              QorType::captionStyle(QorColors::textMuted())),
         std::move(roles),
         when(error_.has_value(), qorPlainLabel(error_.value_or(QString()), QorType::bodyStyle(QorColors::error()),
                                       QStringLiteral("plan-error"))),
         when(reload != nullptr, align(reload, Qt::AlignLeft)),
         when(message_.has_value(), qorPlainLabel(message_.value_or(QString()), QorType::bodyStyle(QorColors::success()),
                                         QStringLiteral("plan-message"))),
         when(notice != nullptr, notice),
         Row{gap(QorSpace::s12), Stretch{}, save, when(publishButton != nullptr, publishButton)},
         when(!view.canPublish, qorPlainLabel(QStringLiteral("The DS, a manager or the owner publishes it to the riders."),
                                     QorType::captionStyle(QorColors::textMuted()), QStringLiteral("plan-publish-who")))}
      .into(card);
  return card;
}

// Refuses a move past either end, such as index 0 with step -1, and checks the index itself as
// well. The sheets are not involved, so the busy check has to be made here.
void PlanEditor::movePhase(int index, int step) {
  const int target = index + step;
  if (busy_ || target < 0 || target >= plan_.phases.size() || index < 0 || index >= plan_.phases.size()) return;
  QList<PlanPhase> copy = plan_.phases;
  copy.move(index, target);
  edit(plan_.copyWith({.phases = copy}));
}

// Each change to the moments made by the sheet ends here, so the list is kept in race order. A
// moment whose place was edited may come out at another index.
void PlanEditor::applyMoments(QList<KeyMoment> moments) {
  const StageProfile* profile = in_.profile ? &*in_.profile : nullptr;
  // By km on the profile; a moment that cannot be placed goes last; ties keep their order.
  std::stable_sort(moments.begin(), moments.end(), [profile](const KeyMoment& a, const KeyMoment& b) {
    const std::optional<double> ka = a.kmOn(profile), kb = b.kmOn(profile);
    // If just one has a km, that one goes first; if neither has, they count as equal, which the
    // sort needs to stay consistent. Moments at 120, nowhere and 45 come out as 45, 120, nowhere.
    if (!ka || !kb) return ka.has_value() && !kb.has_value();
    return *ka < *kb;
  });
  edit(plan_.copyWith({.keyMoments = moments}));
}

// The sheet runs on its own after this returns. It gets a QPointer because the editor may be gone
// before the user closes the sheet.
void PlanEditor::editPhase(std::optional<int> index) {
  if (busy_) return;
  startDetached(runPhaseSheet(QPointer<PlanEditor>(this), index));
}

void PlanEditor::editMoment(std::optional<int> index, std::optional<KeyMoment> fresh) {
  if (busy_) return;
  // An index picks an existing moment; without one, the suggestion or a blank moment is the
  // starting point. value() gives a blank moment for an index outside the list.
  const KeyMoment moment = index ? plan_.keyMoments.value(*index) : fresh.value_or(KeyMoment());
  startDetached(runMomentSheet(QPointer<PlanEditor>(this), index, moment));
}

void PlanEditor::editRole(RaceRole role) {
  if (busy_) return;
  startDetached(runRoleSheet(QPointer<PlanEditor>(this), role));
}

QCoro::Task<> PlanEditor::runPhaseSheet(QPointer<PlanEditor> self, std::optional<int> index) {
  const RacePlan& plan = self->plan_;
  // A new phase has nothing to show yet and takes the next free index: with 3 phases the sheet
  // gets 3.
  const std::optional<PlanPhase> phase = index ? std::optional<PlanPhase>(plan.phases.value(*index)) : std::nullopt;
  const std::optional<double> km = self->in_.profile ? std::optional<double>(self->in_.profile->totalKm) : std::nullopt;
  const std::optional<PhaseEdit> result =
      co_await showPhaseSheet(self, index.value_or(int(plan.phases.size())), self->in_.laps, phase, plan.dials,
                              self->in_.facts, km);
  // No result means the sheet was closed without an answer, so the plan stays as it is.
  if (!self || !result) co_return;
  // Read again after the wait, as the plan may have been replaced while the sheet was open. For
  // the same reason the index is checked against the present size before it is used.
  QList<PlanPhase> phases = self->plan_.phases;
  if (!index) {
    if (result->phase) phases.append(*result->phase);
  } else if (*index < phases.size()) {
    if (result->remove)
      phases.removeAt(*index);
    else if (result->phase)
      phases[*index] = *result->phase;
  }
  self->edit(self->plan_.copyWith({.phases = phases}));
}

// The moment comes by value, so the coroutine keeps its own copy while the sheet is open.
QCoro::Task<> PlanEditor::runMomentSheet(QPointer<PlanEditor> self, std::optional<int> index, KeyMoment moment) {
  const std::optional<MomentEdit> result =
      co_await showMomentSheet(self, index.has_value(), moment, self->in_.profile, self->in_.facts);
  if (!self || !result) co_return;
  QList<KeyMoment> moments = self->plan_.keyMoments;
  if (!index) {
    if (result->moment) moments.append(*result->moment);
  } else if (*index < moments.size()) {
    if (result->remove)
      moments.removeAt(*index);
    else if (result->moment)
      moments[*index] = *result->moment;
  }
  self->applyMoments(moments);
}

QCoro::Task<> PlanEditor::runRoleSheet(QPointer<PlanEditor> self, RaceRole role) {
  const auto it = self->plan_.roleInstructions.find(role);
  // The text is copied out before the wait, since the iterator would not survive a change of the
  // plan.
  const std::optional<QString> current =
      it != self->plan_.roleInstructions.end() ? std::optional<QString>(it->second) : std::nullopt;
  const std::optional<QString> text = co_await showRoleInstructionSheet(self, current, role);
  // No text means closed without an answer and changes nothing; an empty text is an answer and
  // removes the instruction below.
  if (!self || !text) co_return;
  RoleInstructions copy = self->plan_.roleInstructions;
  if (text->trimmed().isEmpty())
    copy.erase(role);
  else
    copy[role] = text->trimmed();
  self->edit(self->plan_.copyWith({.roleInstructions = copy}));
}

void PlanEditor::save() {
  if (busy_ || !dirty()) return;
  startDetached(run(&PlanEditor::onSave));
}

// Unlike save(), this does not ask for changes: a draft already stored can be published as it is.
void PlanEditor::publish() {
  if (busy_) return;
  startDetached(run(&PlanEditor::onPublish));
}

// Frames a save or a publish: clears the old outcome, locks the card, waits, then unlocks it and
// shows the result. The editor may be destroyed during the wait, so everything after it goes
// through self and not this.
QCoro::Task<> PlanEditor::run(std::function<QCoro::Task<>(QPointer<PlanEditor>)> action) {
  QPointer<PlanEditor> self(this);
  // busy_ must be set before render(), which is what disables the controls. Until the render at
  // the end the user can't start another edit from the card.
  busy_ = true;
  error_.reset();
  message_.reset();
  stale_ = false;
  render();
  try {
    co_await action(self);
  } catch (const std::exception& e) {
    // The action ends at the first failure, so a publish whose save fails is not sent. saved_ is
    // untouched then, and the edits remain in plan_ for another try.
    if (self) {
      self->stale_ = isStaleTacticsError(e);
      self->error_ = self->stale_ ? kStaleText : friendlyErrorText(e);
    }
  }
  if (!self) co_return;
  // Reached after success and failure alike; otherwise the card would stay locked.
  self->busy_ = false;
  self->render();
}

QCoro::Task<std::optional<StagePlanView>> PlanEditor::saveStep(QPointer<PlanEditor> self) {
  // A copy of what goes out, kept for the case below where the answer carries no plan and this has
  // to stand for the stored one.
  const RacePlan sent = self->plan_;
  const StagePlanView& view = self->in_.view;
  const std::optional<StagePlanView> answer =
      co_await self->in_.api->save(view.stageId, view.teamId, sent, self->base_);
  // The same empty result also stands for an answer without a view, so callers must check self to
  // tell the two apart.
  if (!self) co_return std::nullopt;
  self->fromDefaults_ = false;
  if (answer) {
    // The stored draft may differ from what was sent, so it replaces the working copy first and
    // the fingerprint is taken after that. In the other order an adjusted draft would at once look
    // unsaved.
    if (answer->draft) self->plan_ = *answer->draft;
    self->saved_ = self->plan_.fingerprint();
    if (answer->updatedAtText) self->base_ = answer->updatedAtText;
  } else {
    // The save went through but said nothing of the new version: what was
    // sent is what is stored, and a quiet reload fetches the base the next
    // save needs (the old one would be refused as stale).
    self->saved_ = sent.fingerprint();
    startDetached(quietReload(self));
  }
  co_return answer;
}

// Runs detached from the save that started it, with its own error handling because run() is no
// longer waiting for it.
QCoro::Task<> PlanEditor::quietReload(QPointer<PlanEditor> self) {
  if (!self) co_return;
  const StagePlanView view = self->in_.view;
  try {
    const std::optional<StagePlanView> fresh = co_await self->in_.api->plan(view.stageId, view.teamId);
    // Dropped if another save or publish is under way, as the view would then be replaced in the
    // middle of it.
    if (!self || !fresh || self->busy_) co_return;
    self->base_ = fresh->updatedAtText;
    if (self->in_.onChanged) self->in_.onChanged(*fresh);
  } catch (const std::exception&) {
    // Quiet: the next save shows what is wrong, if anything still is.
  }
}

QCoro::Task<> PlanEditor::onSave(QPointer<PlanEditor> self) {
  const std::optional<StagePlanView> answer = co_await saveStep(self);
  if (!self) co_return;
  // Set before the owner hears of the save: onChanged may pass a new view back or remove the
  // editor, and nothing is touched after it.
  self->message_ = QStringLiteral("Draft saved — the riders don't see it until it is published.");
  if (answer && self->in_.onChanged) self->in_.onChanged(*answer);
}

QCoro::Task<> PlanEditor::onPublish(QPointer<PlanEditor> self) {
  // The publish request names just the stage and the team, not the plan. Unsaved edits must
  // therefore be stored first, and so must a plan that doesn't exist yet.
  if (self->dirty() || self->in_.view.status == PlanStatus::none) {
    const std::optional<StagePlanView> saved = co_await saveStep(self);
    if (!self) co_return;
    if (saved && self->in_.onChanged) self->in_.onChanged(*saved);
  }
  // Read after the save, as the owner may have passed a new view in the meantime.
  const StagePlanView& view = self->in_.view;
  const std::optional<StagePlanView> answer = co_await self->in_.api->publish(view.stageId, view.teamId);
  if (!self) co_return;
  if (!answer) {
    // Published, but the answer says nothing of whom it told: no claim that
    // everyone already knew. The notice falls back to the view shown.
    log(u"PlanEditor", QStringLiteral("publish answered without a plan view"));
    self->publishedView_.reset();
    self->message_ = QStringLiteral("Published.");
    co_return;
  }
  self->publishedView_ = answer;
  const QString gate = answer ? answer->gate.value_or(QString()) : QString();
  const qint64 told = answer ? answer->notified.value_or(0) : 0;
  // With one of these gates the message gives no count and doesn't claim that anyone was told.
  // Otherwise the number decides: 1 gives "1 person was told.", 5 gives "5 people were told.", and
  // 0 says that everyone knew already.
  if (gate == u"seasons_on_hold" || gate == u"season_not_open" || gate == u"not_announced")
    self->message_ = QStringLiteral("Published — the riders can read it in the app.");
  else if (told != 0)
    self->message_ = QStringLiteral("Published — ") + QString::number(told) +
                     (told == 1 ? QStringLiteral(" person was") : QStringLiteral(" people were")) +
                     QStringLiteral(" told.");
  else
    self->message_ = QStringLiteral("Published — everyone had already been told about this plan.");
  if (answer && self->in_.onChanged) {
    // Kept aside because the owner may answer onChanged with setView, and start() then clears
    // publishedView_. The editor may also be gone after the call, hence the check before it is put
    // back.
    const std::optional<StagePlanView> published = self->publishedView_;
    self->in_.onChanged(*answer);
    if (self) self->publishedView_ = published;  // the notice speaks of this publish
  }
}

}  // namespace qor
