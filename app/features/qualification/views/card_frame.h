#pragma once

#include <QWidget>

#include <optional>

namespace qor {

// The box of the qualification views: the house card (or, with a tone, a
// box on the surface colour with a 1 px border of the tone at 50 %, or of
// the subtle border colour), painted behind what its layout holds.
class CardFrame : public QWidget {
  Q_OBJECT
 public:
  enum class Look { card, surface };

  explicit CardFrame(Look look = Look::card, std::optional<QColor> border = std::nullopt, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Look look_;
  std::optional<QColor> border_;
};

}  // namespace qor
