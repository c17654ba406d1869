#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace qor {

// The "Full CV" link other areas place under a rider's name ["rider-full-cv"]:
// a tap pushes the rider's CV (riderCvRoute, the id encoded). `closeFirst`,
// when given, is handed the push to run once the caller's own layer (the
// rider sheet that holds the link) has closed; such a link serves one tap,
// and the taps while its layer closes do nothing. Null for an empty id.
using RiderCvLinkCloser = std::function<void(std::function<void()> push)>;
QWidget* makeRiderCvLink(const QString& riderId, RiderCvLinkCloser closeFirst = {}, QWidget* parent = nullptr);

}  // namespace qor
