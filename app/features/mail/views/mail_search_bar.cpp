#include "app/features/mail/views/mail_search_bar.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/features/mail/views/mail_components.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace qor {

MailSearchBar::MailSearchBar(const QString& text, const MailListFilters& filters, QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(16, 0, 8, 8);
  row->setSpacing(4);
  auto* field = new QLineEdit(text);
  field->setObjectName(QStringLiteral("mail-search"));
  field->setPlaceholderText(QStringLiteral("Search mail, people, clubs"));
  field->setClearButtonEnabled(false);
  field->setMinimumHeight(40);
  field->setFont(QorType::bodyStyle().font);
  row->addWidget(field, 1);
  QPushButton* clear = mailIconButton(QStringLiteral("close"), QStringLiteral("Clear search"),
                                      QStringLiteral("mail-search-clear"), QorColors::textSecondary());
  clear->setVisible(!text.isEmpty());
  row->addWidget(clear);
  const int active = filters.count();
  QPushButton* filter = mailIconButton(
      QStringLiteral("tune"),
      active > 0 ? QStringLiteral("Filter mail (") + QString::number(active) + u')' : QStringLiteral("Filter mail"),
      QStringLiteral("mail-filter"), filters.isEmpty() ? QorColors::textMuted() : QorColors::accent());
  filter->setProperty("badge", active);
  if (active > 0) filter->setText(QString::number(active));
  row->addWidget(filter);
  connect(field, &QLineEdit::textEdited, this, [this, clear](const QString& t) {
    clear->setVisible(!t.isEmpty());
    Q_EMIT edited(t);
  });
  connect(field, &QLineEdit::returnPressed, this, &MailSearchBar::submitted);
  connect(clear, &QPushButton::clicked, this, &MailSearchBar::cleared);
  connect(filter, &QPushButton::clicked, this, &MailSearchBar::filtersAsked);
  field_ = field;
}

MailFilterChips::MailFilterChips(const MailListFilters& filters, const QList<MailLabel>& labels, Remove remove,
                                 QWidget* parent)
    : QScrollArea(parent) {
  QScrollArea* scroll = this;
  scroll->setObjectName(QStringLiteral("mail-filter-chips"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setFixedHeight(44);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidgetResizable(true);
  auto* inner = new QWidget;
  auto* row = new QHBoxLayout(inner);
  row->setContentsMargins(16, 0, 16, 0);
  row->setSpacing(8);
  const auto chip = [&](const QString& text, const QString& key, MailListFilters::Changes change) {
    QPushButton* b = mailOutlined(text + QStringLiteral("  ✕"), key);
    b->setToolTip(QStringLiteral("Remove"));
    connect(b, &QPushButton::clicked, this, [remove, change] { remove(change); });
    row->addWidget(b);
  };
  if (filters.from && !filters.from->trimmed().isEmpty())
    chip(QStringLiteral("From ") + *filters.from, QStringLiteral("mail-chip-from"), {.clearFrom = true});
  if (filters.unread)
    chip(*filters.unread ? QStringLiteral("Unread") : QStringLiteral("Read"), QStringLiteral("mail-chip-unread"),
         {.clearUnread = true});
  if (filters.since)
    chip(mailDateRangeLabel(mailDateRangeOf(filters.since)), QStringLiteral("mail-chip-date"), {.clearSince = true});
  if (filters.label) {
    QString name = QStringLiteral("Label");
    for (const MailLabel& l : labels)
      if (l.id == *filters.label) name = l.name;
    chip(name, QStringLiteral("mail-chip-label"), {.clearLabel = true});
  }
  row->addStretch(1);
  scroll->setWidget(inner);
}

}  // namespace qor
