#pragma once

#include "lib/base/notifier.h"

#include <QPointer>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

namespace qor {

// One piece of the briefing room that is built from the room's state: it
// builds its content anew only when its signature (a text naming everything
// the content shows) changes, so the room's many notifications (laser
// frames, presence counts) do not rebuild controls the user is working
// with. An empty build result hides the part.
class RoomPart : public QWidget {
 public:
  using Signature = std::function<QString()>;
  using Build = std::function<QWidget*()>;

  RoomPart(Notifier* source, Signature signature, Build build, QWidget* parent = nullptr)
      : QWidget(parent), signature_(std::move(signature)), build_(std::move(build)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (source) connect(source, &Notifier::changed, this, [this] { refresh(); });
    refresh();
  }

  // Builds again when the signature changed (or `force`).
  void refresh(bool force = false) {
    const QString now = signature_();
    if (!force && built_ && now == last_) return;
    last_ = now;
    built_ = true;
    if (content_) {
      content_->hide();
      content_->deleteLater();
    }
    content_ = build_();
    if (content_) {
      layout()->addWidget(content_);
      content_->show();
    }
    // A part without a parent yet is shown with it; showing it alone would
    // make it a window of its own.
    if (!content_) {
      hide();
    } else if (parentWidget()) {
      show();
    }
    updateGeometry();
  }

  QWidget* content() const { return content_; }

 private:
  Signature signature_;
  Build build_;
  QString last_;
  bool built_ = false;
  QPointer<QWidget> content_;
};

}  // namespace qor
