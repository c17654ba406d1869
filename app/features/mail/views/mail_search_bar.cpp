/*
 * Provides the search line above the mail list and the row of removable filter chips. Both are
 * filled once from the text and filters they are given and change neither: the search line reports
 * typing, return, clearing and the filter button as signals, while each chip calls the remove
 * callback with the one change that drops its filter. Showing other filters takes new widgets.
 */
#include "app/features/mail/views/mail_search_bar.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/features/mail/views/mail_components.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace qor {

namespace {

// The count of the filters in force, a small pill at the filter icon's top right.
class FilterBadge : public QWidget {
 public:
  // The parent must not be null and must already have its final width, because the badge is placed
  // once from that width and sits in no layout.
  FilterBadge(int count, QWidget* parent) : QWidget(parent), text_(QString::number(count)) {
    setObjectName(QStringLiteral("mail-filter-badge"));
    // Clicks on the badge pass through to the filter button under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(text_);
    // A text 5 px wide gives the minimum of 16, a circle at this height; one 12 px wide gives 20.
    // The position then leaves 2 px to the parent's right edge.
    const int w = std::max(16, QFontMetrics(QorType::font(10, 700)).horizontalAdvance(text_) + 8);
    setGeometry(parent->width() - w - 2, 2, w, 16);
  }
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QorColors::accent());
    p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    p.setFont(QorType::font(10, 700));
    p.setPen(QorColors::onPrimary());
    p.drawText(rect(), Qt::AlignCenter, text_);
  }

 private:
  QString text_;
};

}  // namespace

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
  QPushButton* filter = mailIconButton(QStringLiteral("tune"), QStringLiteral("Filter mail"),
                                       QStringLiteral("mail-filter"),
                                       filters.isEmpty() ? QorColors::textMuted() : QorColors::accent());
  // The badge is a child of the button, which owns it and deletes it.
  if (active > 0) new FilterBadge(active, filter);
  row->addWidget(filter);
  // textEdited fires for the user's edits but not for setText(). Code that fills the field through
  // field() therefore emits nothing and leaves the clear button as it was.
  connect(field, &QLineEdit::textEdited, this, [this, clear](const QString& t) {
    clear->setVisible(!t.isEmpty());
    Q_EMIT edited(t);
  });
  connect(field, &QLineEdit::returnPressed, this, &MailSearchBar::submitted);
  // The click is only reported; the field keeps its text until the listener acts.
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
  // Lets the row fill the viewport, with the stretch at its end holding the chips to the left.
  // Chips wider than the viewport scroll sideways.
  scroll->setWidgetResizable(true);
  auto* inner = new QWidget;
  auto* row = new QHBoxLayout(inner);
  row->setContentsMargins(16, 0, 16, 0);
  row->setSpacing(8);
  const auto chip = [&](const QString& text, const QString& key, MailListFilters::Changes change) {
    QPushButton* b = mailOutlined(text + QStringLiteral("  ✕"), key);
    b->setToolTip(QStringLiteral("Remove"));
    // Both are captured by value, as the click comes long after the constructor. remove is called
    // unchecked, so it must hold a function.
    connect(b, &QPushButton::clicked, this, [remove, change] { remove(change); });
    row->addWidget(b);
  };
  // A sender of nothing but spaces gets no chip.
  if (filters.from && !filters.from->trimmed().isEmpty())
    chip(QStringLiteral("From ") + *filters.from, QStringLiteral("mail-chip-from"), {.clearFrom = true});
  // Three states: unset gives no chip, true gives "Unread" and false gives "Read".
  if (filters.unread)
    chip(*filters.unread ? QStringLiteral("Unread") : QStringLiteral("Read"), QStringLiteral("mail-chip-unread"),
         {.clearUnread = true});
  if (filters.since)
    chip(mailDateRangeLabel(mailDateRangeOf(filters.since)), QStringLiteral("mail-chip-date"), {.clearSince = true});
  if (filters.label) {
    // The fallback shown when the filter's id is not among the given labels, so the filter can
    // still be removed.
    QString name = QStringLiteral("Label");
    for (const MailLabel& l : labels)
      if (l.id == *filters.label) name = l.name;
    chip(name, QStringLiteral("mail-chip-label"), {.clearLabel = true});
  }
  row->addStretch(1);
  scroll->setWidget(inner);
}

}  // namespace qor
