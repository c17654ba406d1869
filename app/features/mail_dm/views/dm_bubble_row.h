#pragma once

#include "app/features/mail_dm/models/dm_message.h"
#include "lib/ui/list/list_row.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>

#include <optional>

namespace qor {

class DmThreadImages;

// Whether an attachment is shown as a picture in the thread: an image that
// the bucket of message files or the backend's own storage holds. Any other
// link is a file chip that opens only after a tap, and only over http(s).
bool dmAttachmentShownInline(const DmAttachment& attachment);

// Where the parts of one bubble sit inside its row, for painting and for
// finding what a click hit. Rows are laid out at the list's width.
struct DmBubbleGeometry {
  QRect bubble;
  QRect text;
  QList<QRect> attachments;
  QRect timeLine;
  QRect action;  // "Retry" / "Check again" of an own message not stored
  QList<QRect> reactions;
  QStringList reactionTexts;
  int height = 0;
};

// One message of the thread as a painted row: my messages at the right edge
// tinted with the primary colour, others' at the left; the body as plain
// text, pictures and file chips, the time line and the reaction chips.
class DmBubbleRow final : public ui::ListRow {
 public:
  enum class Standing { stored, sending, failed, unknown };

  DmBubbleRow(DmMessage message, bool mine, Standing standing, std::optional<QString> myRiderId,
              QPointer<DmThreadImages> images);

  static constexpr int kMaxBubbleWidth = 460;
  static constexpr int kPictureHeight = 220;
  static constexpr int kPictureWidth = 320;

  const DmMessage& message() const { return message_; }
  bool mine() const { return mine_; }
  Standing standing() const { return standing_; }
  DmBubbleGeometry geometry(int width) const;

  int height(int width) const override;
  void paint(QPainter& painter, const QRect& rect, const ui::ListRowState& state) const override;
  QString accessibleText() const override;
  QString key() const override { return message_.id; }

  // The time line's words: "5m ago", "5m ago (edited)", "Sending…", "Not sent · Retry", ...
  QString timeLineText() const;
  QString actionText() const;

 private:
  DmMessage message_;
  bool mine_;
  Standing standing_;
  std::optional<QString> me_;
  QPointer<DmThreadImages> images_;
};

}  // namespace qor
