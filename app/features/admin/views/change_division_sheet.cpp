/*
 * Shows the divisions a team may move to, collects a choice and a reason, and sends the move.
 * readOptions() fetches the options and submit() sends the choice; both are static coroutines that
 * hold the sheet by QPointer and check it again after waiting. They change the state fields and
 * call rebuild(), which replaces the whole content, while refreshConfirm() alone follows a pick or
 * typing. On success the modal closes with the new division's name; on failure the sheet stays
 * open with the error, the choice and the reason kept.
 */
#include "app/features/admin/views/change_division_sheet.h"

#include "app/core/analytics/posthog_service.h"
#include "app/core/economy/economy_service.h"
#include "app/core/errors/error_texts.h"
#include "app/core/feedback/qor_icon_button.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/admin_reason.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/overlay/overlay_hold.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/admin/views/admin_sheet_parts.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kFlag = u'\ue153';
constexpr char16_t kCheck = u'\ue86c';
constexpr char16_t kCross = u'\ue5c9';
constexpr char16_t kRadioOn = u'\ue837';
constexpr char16_t kRadioOff = u'\ue836';

// The current division is tested first, so it reads as the team's own even if it is also allowed.
// A roster range needs both bounds: 6 and 12 give "Available • roster 6–12", one bound alone just
// "Available". Of several reasons for refusal only the first is shown.
QString tileSubtitle(const DivisionChoice& c) {
  if (c.current) return QStringLiteral("The team's division");
  if (c.allowed) {
    if (c.minRosterSize && c.maxRosterSize)
      return QStringLiteral("Available • roster ") + QString::number(*c.minRosterSize) + QStringLiteral("–") +
             QString::number(*c.maxRosterSize);
    return QStringLiteral("Available");
  }
  return c.reasons.isEmpty() ? QStringLiteral("Not available") : c.reasons.first();
}

// One division choice: its leading mark, name and tier, subtitle and, for a
// choice that may be picked, a radio mark.
class DivisionTile : public QAbstractButton {
 public:
  // The tile keeps no selection of its own; it asks `selected` while painting. The sheet's
  // selected_ stays the single source, and tiles need an update() when it changes.
  DivisionTile(const DivisionChoice& choice, std::function<bool()> selected) : choice_(choice), selected_(std::move(selected)) {
    using namespace ui;
    setObjectName(QStringLiteral("change-div-") + choice.id);
    setCursor(choice.allowed ? Qt::PointingHandCursor : Qt::ArrowCursor);
    auto* title = adminLine(choice.name + QStringLiteral("  ·  Tier ") + QString::number(choice.tier),
                            QorType::font(14, 600), &QorColors::textPrimary, objectName() + QStringLiteral("-title"));
    const bool closed = !choice.current && !choice.allowed;
    auto* sub = adminLine(tileSubtitle(choice), QorType::font(12),
                          closed ? ColorSource(&QorColors::error) : ColorSource(&QorColors::textMuted),
                          objectName() + QStringLiteral("-subtitle"));
    setAccessibleName(title->text());
    // The side paddings leave room for the painted icons: the leading one covers x 12 to 34,
    // before the text at 44, and the radio mark starts 34 px from the right edge, inside the 40 px
    // kept there.
    Column{padding(44, 8, 40, 8), gap(2), title, sub}.into(this);
  }
  QSize sizeHint() const override { return layout()->sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (underMouse() && isEnabled() && choice_.allowed) {
      QPainterPath path;
      path.addRoundedRect(QRectF(rect()), QorRadius::md, QorRadius::md);
      p.fillPath(path, QorColors::surfaceLight());
    }
    // Centred vertically: in a tile 50 px high the 22 px icon starts at y 14.
    const QRectF lead(12, (height() - 22) / 2.0, 22, 22);
    // Same order of cases as tileSubtitle(), so icon and subtitle agree.
    if (choice_.current)
      drawMaterialIcon(p, lead, kFlag, 22, QorColors::accent());
    else if (choice_.allowed)
      drawMaterialIcon(p, lead, kCheck, 22, QorColors::success());
    else
      drawMaterialIcon(p, lead, kCross, 22, QorColors::error());
    if (choice_.allowed) {
      const bool on = selected_();
      drawMaterialIcon(p, QRectF(width() - 34, (height() - 22) / 2.0, 22, 22), on ? kRadioOn : kRadioOff, 22,
                       on ? QorColors::accent() : QorColors::textMuted());
    }
  }
  // The hover fill depends on underMouse(), so entering and leaving each ask for a repaint.
  void enterEvent(QEnterEvent* e) override {
    QAbstractButton::enterEvent(e);
    update();
  }
  void leaveEvent(QEvent* e) override {
    QAbstractButton::leaveEvent(e);
    update();
  }

 private:
  DivisionChoice choice_;
  std::function<bool()> selected_;
};

}  // namespace

// `economy` is kept by reference and must outlive the sheet. body_ has to exist before rebuild(),
// which adds the content to it; with no options yet, that first content is the spinner.
ChangeDivisionSheet::ChangeDivisionSheet(QorModal& modal, std::optional<QString> currentDivisionName, QString teamId,
                                         EconomyService& economy)
    : modal_(&modal), currentName_(std::move(currentDivisionName)), teamId_(std::move(teamId)), economy_(economy) {
  setObjectName(QStringLiteral("change-division-sheet"));
  body_ = new QVBoxLayout(this);
  body_->setContentsMargins(QorSpace::s16, QorSpace::s16, QorSpace::s16, QorSpace::s16);
  rebuild();
  startDetached(readOptions(QPointer<ChangeDivisionSheet>(this)));
}

ChangeDivisionSheet::~ChangeDivisionSheet() = default;

QCoro::Task<std::optional<QString>> ChangeDivisionSheet::show(QWidget* context,
                                                              std::optional<QString> currentDivisionName,
                                                              QString teamId) {
  // The builder captures copies, so it does not depend on the caller's strings when the modal runs
  // it.
  QorModal::Builder builder = [currentDivisionName, teamId](QorModal& modal) -> QWidget* {
    return new ChangeDivisionSheet(modal, currentDivisionName, teamId, economyServiceProvider());
  };
  co_return co_await showQorSheet<QString>(context, std::move(builder));
}

// Serves both the first read and Retry. Clearing options and error first makes rebuild() fall
// through to the spinner.
QCoro::Task<> ChangeDivisionSheet::readOptions(QPointer<ChangeDivisionSheet> self) {
  if (!self) co_return;
  self->options_.reset();
  self->optionsError_ = nullptr;
  self->rebuild();
  Settled<DivisionChangeOptions> read = co_await settle(self->economy_.divisionChangeOptions(self->teamId_));
  // The sheet may have been closed while the read ran; nothing of it may be touched then.
  if (!self) co_return;
  if (read.failure)
    self->optionsError_ = read.failure;
  else
    self->options_ = *read.value;
  self->rebuild();
  Q_EMIT self->settled();
}

// Shows the load error, else the spinner while options_ is empty, else the full form. All controls
// are made anew, so what must last between rebuilds lives in fields: selected_, reasonText_,
// error_ and busy_.
void ChangeDivisionSheet::rebuild() {
  using namespace ui;
  // The typed reason is saved before its field is dropped and put back into the new one below.
  // Without this a failed move would cost the user the text. The pointer is cleared because the
  // error and spinner branches create no new field.
  if (reason_) reasonText_ = reason_->text();
  reason_ = nullptr;
  if (content_) {
    body_->removeWidget(content_);
    // Deferred, since submit() and Retry get here from a click on a button inside the content
    // being replaced.
    content_->deleteLater();
  }
  content_ = new QWidget;
  QPointer<ChangeDivisionSheet> self(this);
  if (optionsError_) {
    auto* error = new LoadErrorView(optionsError_, QStringLiteral("the divisions"), [self] {
      if (self) startDetached(readOptions(self));
    });
    error->setObjectName(QStringLiteral("change-div-load-error"));
    Column{error}.into(content_);
    body_->addWidget(content_);
    return;
  }
  if (!options_) {
    auto* spinner = new QorSpinner(28);
    spinner->setObjectName(QStringLiteral("change-div-loading"));
    content_->setFixedHeight(200);
    Column{align(spinner, Qt::AlignCenter)}.into(content_);
    body_->addWidget(content_);
    return;
  }
  const DivisionChangeOptions& o = *options_;
  // Header.
  auto* title = adminLine(QStringLiteral("Change Division"), QorType::headingStyle().font, &QorColors::textPrimary,
                          QStringLiteral("change-div-title"));
  std::vector<Item> headText{title};
  // The name the server sent wins over the one passed by the opener. With neither, the line is
  // left out.
  const std::optional<QString> current = o.currentDivisionName ? o.currentDivisionName : currentName_;
  if (current) {
    QString line = QStringLiteral("Currently: ") + *current;
    if (o.seasonName) line += QStringLiteral(" · ") + *o.seasonName;
    headText.push_back(adminLine(line, QorType::font(13), &QorColors::textSecondary, QStringLiteral("change-div-current")));
  }
  auto* headCol = new QWidget;
  Column{gap(2), std::move(headText)}.into(headCol);
  auto* close = new QorIconButton(u'\ue5cd', 22, QorColors::textSecondary(), QStringLiteral("Close"));
  close->setObjectName(QStringLiteral("change-div-close"));
  close->setToolTip(QStringLiteral("Close"));
  close->setEnabled(!busy_);
  connect(close, &QAbstractButton::clicked, this, [self] {
    if (self && !self->busy_ && self->modal_) self->modal_->close();
  });
  auto* header = new QWidget;
  Row{gap(QorSpace::s8), grow(headCol), align(close, Qt::AlignTop)}.into(header);
  auto* divider = new QWidget;
  divider->setFixedHeight(1);
  // A plain QWidget paints its palette's Window colour only with auto fill on; without it the
  // divider would not show.
  divider->setAutoFillBackground(true);
  QPalette pal = divider->palette();
  pal.setColor(QPalette::Window, QorColors::borderSubtle());
  divider->setPalette(pal);

  std::vector<Item> bodyItems;
  if (o.visible) {
    for (const DivisionChoice& c : o.divisions) {
      // Captures the id by value, because `c` refers into options_, which a new read clears.
      auto* tile = new DivisionTile(c, [self, id = c.id] { return self && self->selected_ && self->selected_->id == id; });
      tile->setEnabled(!busy_);
      connect(tile, &QAbstractButton::clicked, this, [self, c] {
        // A division that is not allowed keeps an enabled tile, so its click arrives here and is
        // ignored.
        if (!self || self->busy_ || !c.allowed) return;
        self->selected_ = c;
        // All tiles repaint, not just the clicked one: after picking B, the earlier pick A must
        // lose its mark too.
        for (auto* t : self->findChildren<DivisionTile*>()) t->update();
        self->refreshConfirm();
      });
      bodyItems.push_back(tile);
    }
    bodyItems.push_back(qorFlowLabel(QStringLiteral("Moving rebuilds the team's season objectives for the new division. "
                                                    "The move and your reason are logged."),
                                     QorType::captionStyle(QorColors::textSecondary()), QStringLiteral("change-div-note")));
    reason_ = new AdminReasonField(false);
    // Filled before textChanged is connected, so restoring the text does not call refreshConfirm()
    // on a half-built form; the call at the end of rebuild() covers it.
    reason_->editor()->setPlainText(reasonText_);
    reason_->setEnabled(!busy_);
    connect(reason_, &AdminReasonField::textChanged, this, [self] {
      if (self) self->refreshConfirm();
    });
    bodyItems.push_back(reason_);
  } else {
    bodyItems.push_back(qorFlowLabel(QStringLiteral("A team changes division only while its next season is being "
                                                    "prepared (registration or pre-season), after Set up season has "
                                                    "placed it."),
                                     QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("change-div-closed")));
  }
  auto* bodyBox = new QWidget;
  Column{gap(QorSpace::s8), std::move(bodyItems)}.into(bodyBox);

  std::vector<Item> footer;
  auto* cancel = qorButton(o.visible ? QStringLiteral("Cancel") : QStringLiteral("Close"),
                           QStringLiteral("change-div-cancel"), QorButtonKind::text);
  cancel->setEnabled(!busy_);
  connect(cancel, &QPushButton::clicked, this, [self] {
    if (self && !self->busy_ && self->modal_) self->modal_->close();
  });
  footer.push_back(cancel);
  footer.push_back(Stretch{});
  // Stays null when no move is possible, and refreshConfirm() then has nothing to do.
  confirm_ = nullptr;
  if (o.visible) {
    // While sending, a spinner takes the place of the text. The accessible name still says what
    // the button is, and the minimum width keeps it from shrinking without its label.
    auto* confirm = qorButton(busy_ ? QString() : QStringLiteral("Move team"), QStringLiteral("change-div-confirm"),
                              QorButtonKind::filled);
    confirm->setAccessibleName(QStringLiteral("Move team"));
    if (busy_) {
      auto* spinner = new QorSpinner(16, QorColors::onPrimary());
      spinner->setObjectName(QStringLiteral("change-div-sending"));
      auto* l = new QHBoxLayout(confirm);
      l->setContentsMargins(0, 0, 0, 0);
      l->addWidget(spinner, 0, Qt::AlignCenter);
      confirm->setMinimumWidth(120);
    }
    connect(confirm, &QPushButton::clicked, this, [self] {
      if (self) startDetached(submit(self));
    });
    confirm_ = confirm;
    footer.push_back(confirm);
  }
  auto* footerBox = new QWidget;
  Row{gap(QorSpace::s8), std::move(footer)}.into(footerBox);

  std::vector<Item> items{header, divider, bodyBox};
  // Set by a failed submit() and kept over rebuilds until the next attempt clears it.
  if (error_)
    items.push_back(qorFlowLabel(*error_, QorType::bodyStyle(QorColors::error()), QStringLiteral("change-div-error")));
  items.push_back(footerBox);
  Column{gap(QorSpace::s12), std::move(items)}.into(content_);
  body_->addWidget(content_);
  // Must come last: it needs both the new reason field and the new button.
  refreshConfirm();
}

// Enables the button only with a division picked, a reason that hasAdminReason() accepts and no
// move under way. submit() tests the same conditions again.
void ChangeDivisionSheet::refreshConfirm() {
  if (confirm_) confirm_->setEnabled(selected_ && reason_ && hasAdminReason(reason_) && !busy_);
}

QCoro::Task<> ChangeDivisionSheet::submit(QPointer<ChangeDivisionSheet> self) {
  if (!self || self->busy_ || !self->selected_ || !self->reason_ || !hasAdminReason(self->reason_)) co_return;
  // Choice and reason are copied before rebuild(), which replaces the reason field. The copies
  // belong to the coroutine, so they also outlast the sheet during the wait.
  const DivisionChoice choice = *self->selected_;
  const QString reason = self->reason_->trimmed();
  // Set before rebuild(), so the new tiles, reason field and buttons are created disabled, and
  // before the wait, so a second click returns at the guard above.
  self->busy_ = true;
  self->error_.reset();
  // Held for as long as the request runs, to keep the sheet from being dismissed before the
  // outcome is known.
  self->hold_ = std::make_unique<OverlayHold>(OverlayHold::of(self));
  self->rebuild();
  Settled<void> done = co_await settle(self->economy_.changeTeamDivision(self->teamId_, choice.id, reason));
  if (!self) co_return;
  // Busy flag and hold are both dropped before the outcome is handled, so the close or the rebuild
  // below finds the sheet free again.
  self->busy_ = false;
  self->hold_.reset();
  if (!done.failure) {
    // Started detached, so closing the sheet does not wait for the analytics call.
    startDetached(PostHogService::divisionChanged(choice.id));
    if (self->modal_) self->modal_->close(QVariant(choice.name));
    Q_EMIT self->settled();
    co_return;
  }
  // Stored before rebuild(), which places it above the footer. The selection and reason are
  // untouched, so the user can press "Move team" again at once.
  self->error_ = friendlyErrorText(done.failure);
  self->rebuild();
  Q_EMIT self->settled();
}

}  // namespace qor
