#pragma once

#include "app/core/widgets/qor_screen.h"

#include <memory>
#include <optional>

namespace qor {

// A screen that loads one value: fetchData() loads it, data() holds the
// newest kept one, showContent() shows it. fetchData() follows fetch()'s
// rule: no member touched after a co_await.
template <class Data>
class QorDataScreen : public QorScreen {
 public:
  using QorScreen::QorScreen;

  const std::optional<Data>& data() const { return data_; }

 protected:
  virtual QCoro::Task<Data> fetchData(LoadOptions options) = 0;
  virtual bool isEmptyData(const Data&) const { return false; }

  bool isEmpty() const final { return data_ && isEmptyData(*data_); }

 private:
  QCoro::Task<Keep> fetch(LoadOptions options) final {
    auto loaded = std::make_shared<Data>(co_await fetchData(options));
    // Only the pointer is taken here; it is used when the base keeps the result.
    co_return [self = this, loaded] { self->data_ = std::move(*loaded); };
  }

  std::optional<Data> data_;
};

}  // namespace qor
