#pragma once

#include "app/features/mail/models/mail_records.h"
#include "lib/ui/motion/animation.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

namespace qor {

class MailComposeState;
class MailRowItem;

// The cards of the compose page that show the working draft rather than
// edit it. Each is built from the state as it is now; the page builds them
// again on every change.

// "From" and "To" rows; `to` is the page's To field, placed in the second row.
QWidget* composeAddressCard(const MailComposeState& state, QWidget* to, QWidget* parent = nullptr);
// The mail a forward carries: caption, subject, sender and time, the start of its text.
QWidget* composeForwardedCard(const MailItem& source, QWidget* parent = nullptr);
// A contract offer's price: a caption, a progress bar, an error or the "What it costs" fold.
QWidget* composeCostCard(const MailComposeState& state, QWidget* parent = nullptr);
// The mail as the receiver will see it: its mail-list row, the offer card of
// an offer and a line on how it arrives.
QWidget* composePreview(const MailComposeState& state, QWidget* parent = nullptr);
// The wide page's right column: the preview under its caption, scrolling.
QWidget* composePreviewColumn(const MailComposeState& state, QWidget* parent = nullptr);

// The words the cards are made of, for the state as it is now.

// What follows the sender's name in the "From" row ("signed Mara Lind,
// Manager", a rider's role), or none.
std::optional<QString> composeFromDetail(const MailComposeState& state);
// The row's preview text: the first two non-blank lines of the trimmed
// letter joined by a space; none for a blank letter.
std::optional<QString> composePreviewText(const QString& letter);
// The mail-list item the preview row shows, timed now on the app clock.
MailListItem composePreviewItem(const MailComposeState& state);
// How the mail arrives ("… gets a pop-up in the app.", a quiet mail, or
// "Lands in their Mail at once.").
QString composeArrivalLine(const MailComposeState& state);

// One line of the cost fold's body: a label on the left, its value on the right.
struct ComposeCostLine {
  QString label;
  QString value;
  bool strong = false;
  bool operator==(const ComposeCostLine&) const = default;
};
// The price of a contract offer with a quote: the fold's summary and lines.
// A balance the answer did not give shows as "—", never as 0 LC.
struct ComposeCost {
  QString summary;
  QList<ComposeCostLine> lines;
  std::optional<QString> blockReason;
};
// None while there is no quote (or no recipient to price).
std::optional<ComposeCost> composeCost(const MailComposeState& state);

// The preview's mail-list row as a widget: painted as the mail list paints
// it, never selected and deaf to the pointer.
class ComposePreviewRow : public QWidget {
  Q_OBJECT
 public:
  explicit ComposePreviewRow(MailListItem item, QWidget* parent = nullptr);
  ~ComposePreviewRow() override;
  const MailListItem& item() const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::unique_ptr<MailRowItem> row_;
};

// A thin bar that runs while a price is read. Stands still with motion reduced.
class ComposeProgressLine : public QWidget {
  Q_OBJECT
 public:
  explicit ComposeProgressLine(QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  Animation run_;
};

}  // namespace qor
