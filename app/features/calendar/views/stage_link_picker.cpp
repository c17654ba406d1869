/*
 * Lets the user pick a stage or race from a sheet. The picker starts with a spinner and a detached
 * load; when the answer arrives, the spinner gives way to either an error text or the cards,
 * grouped into stages and weekday races. A click on a row closes the modal with that card, which
 * is how the choice travels back through showStageLinkPicker(). Since the load can outlast the
 * widget, it works through a guarded pointer.
 */
#include "app/features/calendar/views/stage_link_picker.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/calendar/calendar_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/unhandled.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kStar = 0xe838;

// One card of the picker: its title on one line, its local start day below,
// a star for the team's own.
class PickerRow : public QAbstractButton {
 public:
  PickerRow(const StageCard& card) : card_(card) {
    setObjectName(QStringLiteral("stage-link-row-") + card.id);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // The width comes from the column, so a long title is shortened when painted and does not
    // stretch the sheet.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setAccessibleName(card.title());
    // Holds the two text lines painted below: the title from 6 to 28 and the date from 28 to 46.
    setFixedHeight(52);
  }
  const StageCard& card() const { return card_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (underMouse() || hasFocus()) {
      p.setPen(Qt::NoPen);
      p.setBrush(QorColors::surfaceLight());
      p.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    // Room kept on the right for the star. In a 300 px row the text ends at 268 and the star's box
    // runs from 272 to 292, leaving 4 px between them.
    const int right = card_.mine ? 32 : 8;
    const QFont titleFont = QorType::font(14, 600);
    p.setFont(titleFont);
    p.setPen(QorColors::textPrimary());
    const QString title = QFontMetrics(titleFont).elidedText(card_.title(), Qt::ElideRight, width() - 8 - right);
    p.drawText(QRect(8, 6, width() - 8 - right, 22), Qt::AlignVCenter | Qt::AlignLeft, title);
    p.setFont(QorType::font(12));
    p.setPen(QorColors::textMuted());
    p.drawText(QRect(8, 28, width() - 8 - right, 18), Qt::AlignVCenter | Qt::AlignLeft,
               eventFormDateText(card_.startsAt.toLocalTime().date()));
    // Without the icon font the star is left out, while the text keeps its shorter width.
    if (card_.mine)
      if (const std::optional<QFont> star = materialIconFont(18)) {
        p.setFont(*star);
        p.setPen(QorColors::primary());
        p.drawText(QRect(width() - 28, 0, 20, height()), Qt::AlignCenter, QString(QChar(kStar)));
      }
  }

 private:
  StageCard card_;
};

QWidget* caption(const QString& text, const QString& key) {
  QFont font = QorType::font(11, 700);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
  return qorParagraph(text, font, &QorColors::textMuted, key);
}

}  // namespace

QString eventFormDateText(const QDate& date) {
  // A fixed English locale keeps the wording the same on every system, as in "Sat, Mar 1".
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  return english.toString(date, QStringLiteral("ddd, MMM d"));
}

StageLinkPicker::StageLinkPicker(QorModal& modal, QWidget* parent) : QWidget(parent), modal_(&modal) {
  setObjectName(QStringLiteral("stage-link-picker"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(16, 16, 16, 16);
  column_->setSpacing(4);
  spinner_ = new QorSpinner(24);
  column_->addWidget(spinner_, 0, Qt::AlignHCenter);
  // The one place here that starts a load, so another try after a failure takes a new picker.
  startDetached(load(QPointer<StageLinkPicker>(this)));
}

QCoro::Task<> StageLinkPicker::load(QPointer<StageLinkPicker> self) {
  // Read once so both ends of the window, a day back and 120 days ahead, are measured from the
  // same moment.
  const QDateTime now = clock().nowDateTime();
  QJsonObject args{{QStringLiteral("p_from"), calendarWindowParam(now.addDays(-1))},
                   {QStringLiteral("p_to"), calendarWindowParam(now.addDays(120))}};
  auto read = SupabaseService::client().rpc(QStringLiteral("fn_stage_cards"), std::move(args));
  const Settled<QJsonValue> answer = co_await settle(std::move(read));
  // The sheet may have been closed during the wait. This check has to stay ahead of any use of
  // self.
  if (!self) co_return;
  // Returning here matters for the code below, which reads answer.value without a further check.
  if (answer.failure) {
    self->showFailure();
    co_return;
  }
  QList<StageCard> cards;
  // Cancelled cards are dropped before showCards(), so a list with nothing else in it leads to the
  // "no stage or race" text.
  for (const StageCard& card : stageCardsFromResponse(*answer.value))
    if (!card.cancelled()) cards.append(card);
  self->showCards(cards);
}

void StageLinkPicker::showFailure() {
  spinner_->hide();
  column_->addWidget(qorParagraph(QStringLiteral("Could not load the stages. Try again."), QorType::font(13),
                                  &QorColors::error, QStringLiteral("stage-link-error")));
}

void StageLinkPicker::showCards(const QList<StageCard>& cards) {
  spinner_->hide();
  column_->addWidget(qorParagraph(QStringLiteral("Link to a stage or race"), QorType::font(16, 700),
                                  &QorColors::textPrimary, QStringLiteral("stage-link-heading")));
  if (cards.isEmpty()) {
    column_->addWidget(qorParagraph(QStringLiteral("No stage or race in the next 120 days."), QorType::font(13),
                                    &QorColors::textMuted, QStringLiteral("stage-link-empty")));
    return;
  }
  // Splits the cards in one pass, which keeps the given order within each group. The kind is
  // tested first: a race marked as mine stays among the races, though its row still gets the star.
  QList<StageCard> mine, others, races;
  for (const StageCard& card : cards) {
    if (!card.isStage())
      races.append(card);
    else if (card.mine)
      mine.append(card);
    else
      others.append(card);
  }
  QPointer<StageLinkPicker> self(this);
  const auto addRow = [&](const StageCard& card) {
    auto* row = new PickerRow(card);
    // The row outlives the lists it is built from, so the click handler carries its own copy of
    // the card.
    const StageCard picked = card;
    connect(row, &QAbstractButton::clicked, this, [self, picked] {
      if (self && self->modal_) self->modal_->close(QVariant::fromValue(picked));
    });
    column_->addWidget(row);
  };
  // A caption appears when its group has rows. The team's own stages come before the others under
  // one shared caption.
  if (!mine.isEmpty() || !others.isEmpty()) {
    column_->addWidget(caption(QStringLiteral("STAGES"), QStringLiteral("stage-link-stages")));
    for (const StageCard& card : mine) addRow(card);
    for (const StageCard& card : others) addRow(card);
  }
  if (!races.isEmpty()) {
    column_->addWidget(caption(QStringLiteral("WEEKDAY RACES"), QStringLiteral("stage-link-races")));
    for (const StageCard& card : races) addRow(card);
  }
}

QCoro::Task<std::optional<StageCard>> showStageLinkPicker(QWidget* context) {
  // The type named here is the one a row's click wraps in the QVariant for close(); the two have
  // to stay the same for the pick to come through.
  return showQorSheet<StageCard>(context, [](QorModal& modal) -> QWidget* { return new StageLinkPicker(modal); });
}

}  // namespace qor
