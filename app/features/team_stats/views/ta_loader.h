#pragma once

#include "app/core/theme/qor_theme_changes.h"
#include "app/core/widgets/qor_data_section.h"
#include "app/features/team_stats/views/team_stats_refreshable.h"
#include "lib/base/notifier.h"

#include <QPointer>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>

namespace qor {

namespace ta_loader_detail {

template <class T>
struct IsOptional : std::false_type {};
template <class U>
struct IsOptional<std::optional<U>> : std::true_type {};

// The shared parts of every loader: the placeholder, the error view with
// Retry and the log line of a failure.
QWidget* loadingView(QWidget* parent);
QWidget* failedView(const std::exception_ptr& error, const QString& what, std::function<void()> retry,
                    QWidget* parent);
// Logs a failed load; a value kept on screen stays without a word.
void reportFailure(QWidget* view, const QString& what, const std::exception_ptr& error, bool dataKept);

}  // namespace ta_loader_detail

// Loads one value for a team stats view and shows it: two skeleton rows
// until the first answer, then what `builder` makes of the value (it is
// handed the reload), or, while nothing was loaded, the load-error view
// ("Could not load <what>. " and the friendly text, or the offline line)
// with Retry. The last value stays on screen while a reload runs and after
// one fails. A loader loads when made and again only through its reload (or
// Retry): a caller that wants a fresh load for new inputs makes a new loader.
// Only the newest load's answer applies. A palette change builds the content
// again without a load. For an optional value, an answer of none shows the
// load-error view with the generic line and the builder is not asked.
//
// `load` runs while the loader may go away: it must not be a coroutine lambda
// with captures (they end at its first suspension); give it one that calls a
// free coroutine or a service with its inputs by value.
template <class T>
class TaLoader : public QorDataSection<T>, public TeamStatsRefreshable {
 public:
  using Load = std::function<QCoro::Task<T>()>;
  using Reload = std::function<void()>;
  using Builder = std::function<QWidget*(QWidget* context, const T& data, Reload reload)>;

  TaLoader(Load load, Builder builder, QString what, QString key = {}, QWidget* parent = nullptr)
      : QorDataSection<T>(parent), load_(std::move(load)), builder_(std::move(builder)), what_(std::move(what)) {
    if (!key.isEmpty()) this->setObjectName(key);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    QObject::connect(&qorThemeChanges(), &Notifier::changed, this, [this] { present(); });
    reload();
  }

  // Loads again; the value shown stays until the answer.
  void reload() {
    const int ends = ends_;
    this->load();
    if (ends_ == ends) present();  // an answer at hand has been shown already
  }
  void refreshData() override { reload(); }
  // The view shown now (the placeholder, the error view or the built content).
  QWidget* shown() const { return shown_; }
  const QString& what() const { return what_; }

 protected:
  QCoro::Task<T> fetchData() override { return load_(); }
  void loadEnded() override {
    ++ends_;
    if (this->failure()) ta_loader_detail::reportFailure(this, what_, this->failure(), hasValue());
    present();
  }

 private:
  bool hasValue() const {
    if (!this->data()) return false;
    if constexpr (ta_loader_detail::IsOptional<T>::value) return this->data()->has_value();
    return true;
  }
  Reload reloader() {
    QPointer<TaLoader> self(this);
    return [self] {
      if (self) self->reload();
    };
  }
  void present() {
    if (shown_) {
      // Hidden now, deleted later: its own button may be what asked.
      shown_->hide();
      shown_->deleteLater();
    }
    if (hasValue())
      shown_ = builder_ ? builder_(this, *this->data(), reloader()) : nullptr;
    else if (this->loadRunning())
      shown_ = ta_loader_detail::loadingView(this);
    else
      shown_ = ta_loader_detail::failedView(this->failure(), what_, reloader(), this);
    if (shown_) layout_->addWidget(shown_);
  }

  Load load_;
  Builder builder_;
  QString what_;
  QVBoxLayout* layout_ = nullptr;
  QPointer<QWidget> shown_;
  int ends_ = 0;
};

}  // namespace qor
