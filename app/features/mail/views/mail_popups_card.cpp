/*
 * Shows a card with one checkbox row per listed mail category and keeps it in step with
 * MailPopupPrefs. The constructor lays out the fixed heading and caption, then an empty rows_
 * layout that build() fills at once and refills after each change signal. The card keeps no switch
 * state of its own: build() reads it from isOn(), and a click only writes through set().
 */
#include "app/features/mail/views/mail_popups_card.h"

#include "app/core/moments/mail_popup_prefs.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/features/mail/models/mail_records.h"
#include "app/features/mail/views/mail_components.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace qor {

namespace {

class Icon : public QWidget {
 public:
  explicit Icon(QString name) : name_(std::move(name)) { setFixedSize(22, 22); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    drawMailIcon(p, rect(), name_, 20, QorColors::textSecondary());
  }

 private:
  QString name_;
};

// Plain text format stops Qt from reading markup into the string. The label has no parent yet; the
// layout it is added to gives it one.
QLabel* plain(const QString& text, const QorTextStyle& style) {
  auto* l = new QLabel(text);
  l->setTextFormat(Qt::PlainText);
  l->setWordWrap(true);
  style.applyTo(l);
  return l;
}

}  // namespace

MailPopupsCard::MailPopupsCard(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("mail-popups-card"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 16, 16, 12);
  column->setSpacing(4);
  column->addWidget(plain(QStringLiteral("Pop-ups in the app"), QorType::headingStyle(std::nullopt, 700)));
  column->addWidget(plain(QStringLiteral("Mail that matters announces itself while the app is open. It is always in Mail."),
                          QorType::captionStyle()));
  rows_ = new QVBoxLayout;
  rows_->setSpacing(0);
  column->addLayout(rows_);
  // Connected before load() is called, so a change announced during loading still reaches build().
  connect(&MailPopupPrefs::instance(), &Notifier::changed, this, [this] { build(); });
  build();
  QCoro::Task<> load = MailPopupPrefs::instance().load();
  Q_UNUSED(load);
}

void MailPopupsCard::build() {
  while (QLayoutItem* item = rows_->takeAt(0)) {
    // takeAt() hands over only the layout item, so the widget must be deleted separately. A click
    // on one of these checkboxes can lead back here through set() and the change signal;
    // deleteLater() keeps the sender alive until its handler has returned.
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  struct Row {
    MailCategory category;
    const char* title;
    const char* subtitle;
  };
  const Row rows[] = {
      {MailCategory::contracts, "Contracts", "A new offer to you, a counter to yours"},
      {MailCategory::results, "Results", "Your stage result is in"},
      {MailCategory::team, "Team", "A debrief or a note from your staff"},
  };
  for (const Row& r : rows) {
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 8, 0, 8);
    h->setSpacing(12);
    h->addWidget(new Icon(mailCategoryIcon(r.category)), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(plain(QLatin1String(r.title), QorType::bodyStyle(std::nullopt, 600)));
    texts->addWidget(plain(QLatin1String(r.subtitle), QorType::captionStyle()));
    h->addLayout(texts, 1);
    auto* toggle = new QCheckBox;
    toggle->setObjectName(QStringLiteral("mail-popups-") + mailCategoryId(r.category));
    toggle->setAccessibleName(QLatin1String(r.title));
    toggle->setChecked(MailPopupPrefs::instance().isOn(r.category));
    const MailCategory category = r.category;
    // clicked fires for the user's own clicks and not for setChecked(), so filling the rows never
    // writes a preference back. The category is captured by value because the rows array is gone
    // when build() returns.
    connect(toggle, &QCheckBox::clicked, this, [category](bool on) {
      QCoro::Task<> t = MailPopupPrefs::instance().set(category, on);
      Q_UNUSED(t);
    });
    h->addWidget(toggle);
    rows_->addWidget(row);
  }
}

void MailPopupsCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QorColors::cardBorder(), 1));
  p.setBrush(QorColors::cardBg());
  // The 1 px pen is centred on the path, so a half pixel inset keeps it inside: at a width of 100
  // the path runs from 0.5 to 99.5 and the border covers 0 to 100.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

}  // namespace qor
