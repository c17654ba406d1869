/*
 * Builds the row of bulk changes for the selected mails. The count and the busy state are read
 * once, in the constructor, so a new state needs a new bar. A click changes no mail here: it only
 * leaves as a signal, cancelled or chosen with the action's id, for the owner to act on.
 */
#include "app/features/mail/views/mail_bulk_bar.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/mail/views/mail_components.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

namespace qor {

MailBulkBar::MailBulkBar(qsizetype count, bool busy, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("mail-bulk-bar"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 4, 8, 4);
  row->setSpacing(0);
  QPushButton* cancel = mailIconButton(QStringLiteral("close"), QStringLiteral("Done selecting"),
                                       QStringLiteral("mail-bulk-cancel"), QorColors::textSecondary());
  connect(cancel, &QPushButton::clicked, this, &MailBulkBar::cancelled);
  row->addWidget(cancel);
  auto* text = new QorTextLine(QString::number(count) + QStringLiteral(" selected"));
  text->setObjectName(QStringLiteral("mail-bulk-count"));
  text->setTextFont(QorType::bodyStyle(std::nullopt, 700).font);
  text->setColor(&QorColors::textPrimary);
  row->addWidget(text, 1);
  struct Action {
    const char* id;
    const char* icon;
    const char* tip;
  };
  // Each id serves twice: it completes the button's object name, as in mail-bulk-pin, and it is
  // what chosen sends, so renaming one changes both.
  const Action actions[] = {{"read", "mark_email_read", "Mark read"},
                            {"unread", "mark_email_unread", "Mark unread"},
                            {"pin", "push_pin", "Pin"},
                            {"label", "bookmark_border", "Labels"},
                            {"archive", "archive", "Archive"},
                            {"hide", "delete", "Delete from my inbox"}};
  const bool enabled = count > 0 && !busy;
  for (const Action& a : actions) {
    const QString id = QLatin1String(a.id);
    QColor color = id == u"hide" ? QorColors::error() : QorColors::textPrimary();
    // Muted also replaces the error colour of hide. The cancel button above is not touched by
    // enabled and stays usable.
    if (!enabled) color = QorColors::textMuted();
    QPushButton* b =
        mailIconButton(QLatin1String(a.icon), QLatin1String(a.tip), QStringLiteral("mail-bulk-") + id, color);
    b->setEnabled(enabled);
    // id is captured by copy because the loop's local is gone by the time of a click.
    connect(b, &QPushButton::clicked, this, [this, id] { Q_EMIT chosen(id); });
    row->addWidget(b);
  }
}

void MailBulkBar::paintEvent(QPaintEvent*) {
  // A top border over the surface.
  QPainter p(this);
  p.fillRect(rect(), QorColors::surface());
  p.fillRect(QRect(0, 0, width(), 1), QorColors::border());
}

}  // namespace qor
