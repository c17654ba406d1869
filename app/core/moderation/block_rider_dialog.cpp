#include "app/core/moderation/block_rider_dialog.h"

#include "app/core/moderation/report_route.h"
#include "app/core/moderation/rider_block_writer.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "lib/base/async.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

QLabel* plainLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  label->setWordWrap(true);
  label->setFont(font);
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, color);
  label->setPalette(pal);
  return label;
}

// A panel painted on the surface colour with rounded corners.
class DialogPanel : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QorColors::surface());
    p.drawRoundedRect(QRectF(rect()), 16, 16);
  }
};

}  // namespace

QString blockDisplayName(const std::optional<QString>& name) {
  const QString trimmed = name.value_or(QString()).trimmed();
  return trimmed.isEmpty() ? QStringLiteral("this rider") : trimmed;
}

BlockRiderDialog::BlockRiderDialog(QWidget* window, const QString& name) : QWidget(window) {
  setObjectName(QStringLiteral("block-dialog"));
  setFocusPolicy(Qt::StrongFocus);
  panel_ = new DialogPanel(this);
  panel_->setObjectName(QStringLiteral("block-dialog-panel"));
  auto* column = new QVBoxLayout(panel_);
  column->setContentsMargins(24, 24, 24, 16);
  column->setSpacing(12);
  auto* title =
      plainLabel(QStringLiteral("Block ") + name + u'?', QorType::font(18, 700), QorColors::textPrimary(), panel_);
  title->setObjectName(QStringLiteral("block-dialog-title"));
  column->addWidget(title);
  column->addWidget(
      plainLabel(QStringLiteral("They won't be able to DM you, apply to your team, or see private content. "
                                "You can unblock them from their profile in the Peloton at any time."),
                 QorType::font(14), QorColors::textSecondary(), panel_));
  auto* row = new QHBoxLayout();
  row->addStretch(1);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), panel_);
  cancel->setObjectName(QStringLiteral("block-dialog-cancel"));
  cancel->setFlat(true);
  cancel->setMinimumSize(64, 44);
  QPalette cancelPalette = cancel->palette();
  cancelPalette.setColor(QPalette::ButtonText, QorColors::primary());
  cancel->setPalette(cancelPalette);
  auto* block = new QPushButton(QStringLiteral("Block"), panel_);
  block->setObjectName(QStringLiteral("block-dialog-block"));
  block->setMinimumSize(80, 44);
  QPalette pal = block->palette();
  pal.setColor(QPalette::ButtonText, QorColors::error());
  pal.setColor(QPalette::Button, QorColors::surface());
  block->setPalette(pal);
  row->addWidget(cancel);
  row->addWidget(block);
  column->addLayout(row);
  connect(cancel, &QPushButton::clicked, this, [this] { finish(false); });
  connect(block, &QPushButton::clicked, this, [this] { finish(true); });
  window->installEventFilter(this);
  place();
  show();
  raise();
  setFocus();
}

void BlockRiderDialog::place() {
  setGeometry(parentWidget()->rect());
  const int w = std::min(400, width() - 32);
  panel_->setFixedWidth(std::max(w, 200));
  panel_->adjustSize();
  panel_->move((width() - panel_->width()) / 2, (height() - panel_->height()) / 2);
}

bool BlockRiderDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) place();
  return QWidget::eventFilter(watched, event);
}

void BlockRiderDialog::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QorColors::scrim());
}

void BlockRiderDialog::mousePressEvent(QMouseEvent* event) {
  if (!panel_->geometry().contains(event->position().toPoint())) finish(false);
}

void BlockRiderDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    finish(false);
    return;
  }
  QWidget::keyPressEvent(event);
}

void BlockRiderDialog::finish(bool confirmed) {
  if (done_) return;
  done_ = true;
  hide();
  Q_EMIT closed(confirmed);
  deleteLater();
}

QCoro::Task<bool> BlockRiderDialog::answer() {
  Completer<bool> result;
  connect(this, &BlockRiderDialog::closed, this, [result](bool confirmed) mutable { result.complete(confirmed); });
  connect(this, &QObject::destroyed, this, [result]() mutable { result.complete(false); });
  co_return co_await result;
}

QCoro::Task<bool> confirmAndBlockRider(QWidget* context, std::optional<QString> name, QString riderId) {
  const auto viewer = moderationViewerId();
  if (!viewer || *viewer == riderId || !context) co_return false;
  auto* dialog = new BlockRiderDialog(context->window(), blockDisplayName(name));
  const bool confirmed = co_await dialog->answer();
  if (!confirmed) co_return false;
  co_return co_await writeRiderBlock(riderId);
}

}  // namespace qor
