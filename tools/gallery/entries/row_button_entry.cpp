// The kit's result rows (QorRowButton) as the admin's finder lists them: a
// user and a team that fit, and rows too long for the width, which read from
// their start and end in "…" (the narrow pictures cut more of them).
#include "tools/gallery/gallery_registry.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/qor_row_button.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPainter>

namespace qor::gallery {
namespace {

class Page : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QorColors::surface()); }
};

QWidget* rows() {
  using namespace ui;
  constexpr char16_t person = u'\ue7fd';
  constexpr char16_t group = u'\ue7ef';
  auto* page = new Page;
  Column{
      padding(16, 12),
      gap(4),
      new QorRowButton(QStringLiteral("Ann Berg · ann.berg@riders.demo.qorvane.test"), QStringLiteral("row-user"),
                       QorButtonTone::accent, person),
      new QorRowButton(QStringLiteral("Harbour Lights [HBL] · Division 2"), QStringLiteral("row-team"),
                       QorButtonTone::accent, group),
      new QorRowButton(QStringLiteral("Maximilian Oberhauser-Lindqvist · maximilian.oberhauser-lindqvist@riders.demo"
                                      ".qorvane.test · Meridian Cycling Collective · banned"),
                       QStringLiteral("row-long-user"), QorButtonTone::accent, person),
      new QorRowButton(QStringLiteral("Meridian Cycling Collective of the Northern Coast [MCC] · Continental Division"),
                       QStringLiteral("row-long-team"), QorButtonTone::accent, group),
      new QorRowButton(QStringLiteral("A row in the danger tone that is long enough to be cut at the narrow widths"),
                       QStringLiteral("row-danger"), QorButtonTone::danger),
      Stretch{}}
      .into(page);
  return page;
}

const GalleryRegistration rowButtonEntry{QStringLiteral("row-button"), rows, 280};

}  // namespace
}  // namespace qor::gallery
