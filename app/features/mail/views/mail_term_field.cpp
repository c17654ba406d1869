#include "app/features/mail/views/mail_term_field.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/features/mail/views/mail_cards.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace qor {

MailTermField::MailTermField(const QString& key, const QString& label, const QString& icon, QList<Option> options,
                             std::function<void(qint64)> onChosen, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), onChosen_(std::move(onChosen)), icon_(icon) {
  setObjectName(key);
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(4);
  head_ = new QHBoxLayout;
  QHBoxLayout* head = head_;
  head->setSpacing(6);
  iconView_ = mailIcon(icon, 18, QorColors::textMuted());
  head->addWidget(iconView_);
  label_ = mailPlainText(label, QorType::captionStyle(QorColors::textMuted(), 600), key + QStringLiteral("-label"));
  head->addWidget(label_, 1);
  l->addLayout(head);
  combo_ = new QComboBox;
  combo_->setObjectName(key + QStringLiteral("-field"));
  combo_->setAccessibleName(label);
  combo_->setMinimumHeight(44);
  combo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  combo_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  l->addWidget(combo_);
  caption_ = mailPlainText(QString(), QorType::captionStyle(QorColors::textMuted()), key + QStringLiteral("-caption"));
  caption_->hide();
  l->addWidget(caption_);
  connect(combo_, &QComboBox::activated, this, [this](int index) {
    if (index < 0) return;  // an empty choice keeps the value
    if (onChosen_) onChosen_(combo_->itemData(index).toLongLong());
  });
}

void MailTermField::show(std::optional<qint64> value, const std::optional<QString>& was,
                         const std::optional<QString>& hint) {
  changed_ = was.has_value();
  QList<Option> shown = options_;
  bool listed = false;
  for (const Option& o : shown) listed = listed || o.value == value;
  if (value && !listed) shown.prepend(Option{*value, QString::number(*value)});
  {
    const QSignalBlocker block(combo_);
    combo_->clear();
    for (const Option& o : shown) combo_->addItem(o.label, QVariant::fromValue(o.value));
    combo_->setCurrentIndex(value ? combo_->findData(QVariant::fromValue(*value)) : -1);
  }
  const QColor ink = changed_ ? QorColors::warning() : QorColors::textMuted();
  QorType::captionStyle(ink, 600).applyTo(label_);
  QorType::captionStyle(ink).applyTo(caption_);
  QWidget* icon = mailIcon(icon_, 18, ink);
  head_->replaceWidget(iconView_, icon);
  iconView_->deleteLater();
  iconView_ = icon;
  QColor fill = changed_ ? QorColors::warning() : QorColors::surface();
  if (changed_) fill.setAlphaF(0.06);
  combo_->setProperty("mailTermChanged", changed_);
  combo_->setStyleSheet(
      QStringLiteral("QComboBox { background:%1; color:%4; border:%2px solid %3; border-radius:8px; padding:0 12px; }"
                     "QComboBox::drop-down { border:none; width:28px; }")
          .arg(fill.name(QColor::HexArgb), changed_ ? QStringLiteral("1.5") : QStringLiteral("1"),
               (changed_ ? QorColors::warning() : QorColors::border()).name(), QorColors::textPrimary().name()));
  const std::optional<QString> line = changed_ ? std::optional<QString>(QStringLiteral("was ") + *was) : hint;
  caption_->setText(line.value_or(QString()));
  caption_->setVisible(line.has_value());
}

QString MailTermField::caption() const {
  return caption_->isVisibleTo(const_cast<MailTermField*>(this)) ? caption_->text() : QString();
}

}  // namespace qor
