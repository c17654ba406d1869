#pragma once

#include "app/core/theme/qor_theme_changes.h"
#include "app/core/widgets/qor_data_section.h"
#include "lib/base/notifier.h"

#include <QMargins>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

namespace qor {

// The frame of the rider and team blocks that load themselves for one id (a
// rider's or a team's): the first load when made, a new one when the id
// changes (the last id's answer and its loads still on their way are
// dropped, so an older answer never lands under a newer id), and, while
// loading, the placeholder when one was given, else nothing. Once loaded it
// shows what buildContent() makes inside the padding, or nothing when that
// is null; a palette change builds the content again without a new load.
//
// A subclass calls start() at the end of its constructor (fetchData is
// virtual) and rebuild() when something it shows changed after the load.
template <class Data>
class SelfLoadingBlock : public QorDataSection<Data> {
 public:
  SelfLoadingBlock(QString id, QMargins padding, QWidget* placeholder, QWidget* parent)
      : QorDataSection<Data>(parent), id_(std::move(id)), padding_(padding), placeholder_(placeholder) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (placeholder_) {
      placeholder_->setParent(this);
      column->addWidget(placeholder_);
    }
    // As tall as the content: a taller place leaves the room below it.
    column->addStretch(1);
    QObject::connect(&qorThemeChanges(), &Notifier::changed, this, [this] { rebuild(); });
  }

  const QString& itemId() const { return id_; }
  // Whether the newest load has ended (false again while a new id loads).
  bool isLoaded() const { return loaded_; }
  // The content shown once loaded; null while loading or when there is nothing to show.
  QWidget* content() const { return content_; }

 protected:
  // What the loaded block shows, or null for nothing; the block owns it.
  virtual QWidget* buildContent() = 0;
  // Runs when the newest load ended, before the content is built.
  virtual void afterLoad() {}
  // Runs when the id changed, before the new load starts.
  virtual void forgetItem() {}

  void start() {
    rebuild();
    this->load();
  }
  void changeId(QString id) {
    if (id == id_) return;
    id_ = std::move(id);
    loaded_ = false;
    this->forget();
    forgetItem();
    rebuild();
    this->load();
  }
  // Loads again for the same id (a retry): the block shows its loading state.
  void reload() {
    loaded_ = false;
    rebuild();
    this->load();
  }
  void rebuild() {
    if (content_) {
      content_->hide();
      content_->deleteLater();
      content_ = nullptr;
    }
    if (placeholder_) placeholder_->setVisible(!loaded_);
    QWidget* inner = buildContent();
    if (!inner) {
      this->updateGeometry();
      return;
    }
    content_ = new QWidget(this);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(padding_);
    column->setSpacing(0);
    column->addWidget(inner);
    auto* outer = static_cast<QVBoxLayout*>(this->layout());
    outer->insertWidget(outer->count() - 1, content_);
    content_->show();
  }

 private:
  void loadEnded() override {
    loaded_ = true;
    afterLoad();
    rebuild();
  }

  QString id_;
  QMargins padding_;
  QPointer<QWidget> placeholder_;
  QWidget* content_ = nullptr;
  bool loaded_ = false;
};

}  // namespace qor
