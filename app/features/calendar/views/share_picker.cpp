/*
 * Shows a sheet for one event with a single option that copies its link. showSharePicker() opens
 * the sheet and waits for it, SharePickerContent lays out the texts and the option, and a tap runs
 * copyLink(), which fills the clipboard, shows a message and closes the sheet. Closing is what
 * lets the waiting task finish.
 */
#include "app/features/calendar/views/share_picker.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/calendar/services/ical_service.h"
#include "lib/ui/clipboard.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>

namespace qor {

namespace {

constexpr char16_t kLinkIcon = 0xe157;  // link

// The option's icon in a small framed square.
class IconSquare : public QWidget {
 public:
  IconSquare() { setFixedSize(40, 40); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QorColors::borderSubtle(), 1));
    p.setBrush(QorColors::surfaceLight());
    // Moved in by half the 1 px pen so the frame falls on whole pixels and stays inside the
    // widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    drawMaterialIcon(p, QRectF(rect()), kLinkIcon, 20, QorColors::accent());
  }
};

// A wrapping label whose own text width is ignored by the layout: a long event title breaks onto
// more lines instead of widening the sheet.
QLabel* line(const QString& text, const QorTextStyle& style, const QString& key) {
  QLabel* label = qorPlainLabel(text, style, key);
  label->setWordWrap(true);
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return label;
}

}  // namespace

QCoro::Task<> showSharePicker(QWidget* context, CalendarEvent event) {
  // The event is copied into the builder, so the content does not depend on the caller's object
  // while the sheet is open.
  QorModal::Builder builder = [event](QorModal& modal) -> QWidget* { return new SharePickerContent(&modal, event); };
  co_await showQorSheet(context, std::move(builder));
}

SharePickerContent::SharePickerContent(QorModal* modal, CalendarEvent event, QWidget* parent)
    : QWidget(parent), modal_(modal), event_(std::move(event)) {
  using namespace ui;
  setObjectName(QStringLiteral("share-picker"));
  auto* title = line(QStringLiteral("Share Event"), QorType::headingStyle(QorColors::textPrimary()),
                     QStringLiteral("share-picker-title"));
  auto* eventTitle =
      line(event_.title, QorType::captionStyle(QorColors::textMuted()), QStringLiteral("share-picker-event"));
  auto* optionTitle = line(QStringLiteral("Copy Link"), QorType::bodyStyle(QorColors::textPrimary(), 600),
                           QStringLiteral("share-picker-copy-title"));
  auto* optionLine = line(QStringLiteral("Copy a link that opens this event in Qorvane Dizuro"),
                          QorType::captionStyle(QorColors::textMuted()), QStringLiteral("share-picker-copy-line"));
  // The text column takes the space left beside the icon, which gives the labels a width to wrap
  // in.
  QWidget* row = Row{padding(QorSpace::s8), gap(QorSpace::s12), align(new IconSquare, Qt::AlignVCenter),
                     align(grow(Column{gap(2), optionTitle, optionLine}.widget()), Qt::AlignVCenter)}
                     .widget();
  // The tap callback holds a guarded pointer, so a tap that arrives after the content is destroyed
  // is ignored.
  QPointer<SharePickerContent> self(this);
  auto* option = new TapTarget(
      row,
      [self] {
        if (self) self->copyLink();
      },
      {}, QStringLiteral("Copy Link"));
  option->setObjectName(QStringLiteral("share-picker-copy"));
  option->setFillsChild(true);
  // The row keeps this height whatever the length of its texts.
  option->setFixedHeight(64);
  Column{padding(QorSpace::s24, 0, QorSpace::s24, QorSpace::s24),
         gap(QorSpace::s12),
         align(makeSheetHandle(), Qt::AlignHCenter),
         Column{gap(QorSpace::s4), title, eventTitle}.widget(),
         option}
      .into(this);
  setMinimumWidth(300);
}

// The message is attached to window() before close() is called, so finding the window does not
// depend on what closing does to this widget. With a null modal the link is still copied and
// announced, and just the closing is skipped.
void SharePickerContent::copyLink() {
  clipboard().setText(calendarShareLink(event_));
  showSnackBar(window(), QStringLiteral("Link copied"));
  if (modal_) modal_->close();
}

}  // namespace qor
