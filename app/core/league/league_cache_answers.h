#pragma once

#include <QJsonObject>

#include <qcoro/qcorotask.h>

namespace qor {

// Two answers the league cache keeps whole for the screens that read them;
// the cache itself reads none of their fields. The home and transfer
// features parse `answer` (or install their own loaders in the cache).

// The manager home board ("fn_my_home_board"): to-dos, next stage, capabilities.
struct HomeBoard {
  QJsonObject answer;

  // Nobody signed in: no request, an empty board.
  static HomeBoard empty() { return {}; }
  bool operator==(const HomeBoard&) const = default;
};

// The signed-in user's transfer hub ("fn_transfer_hub").
struct TransferHub {
  QJsonObject answer;

  static TransferHub empty() { return {}; }
  bool operator==(const TransferHub&) const = default;
};

// "fn_my_home_board" without parameters; the empty board without a request
// when nobody is signed in; an answer that is not an object gives the empty
// board. Failures reach the caller.
QCoro::Task<HomeBoard> fetchHomeBoard();
// "fn_transfer_hub" without parameters; an answer that is not an object
// gives the empty hub. Failures reach the caller.
QCoro::Task<TransferHub> fetchTransferHub();

}  // namespace qor
