#pragma once
// Who may write a uid's row: the rules every store follows.
//
// A uid is bound to the first install secret saved with it; after that only that secret
// writes it. A row saved before secrets existed (or saved with none) has no such proof, so a
// save claims it only when it carries the row's own nick; until then rank reads of that uid
// answer as for an unknown player, so the row cannot be found from a guessed uid. Nobody else's
// uid is ever shown on a board.

#include <string>

#include "board.h"

namespace tumbrix::server {

/// The row a save meets; `exists` is false for a uid never saved.
struct StoredRow {
    bool exists = false;
    std::string nick;
    std::string secretHash;
};

enum class SaveVerdict {
    Refused,
    /// Write the row and keep its secret as it is.
    Write,
    /// Write the row and bind it to the save's secret.
    WriteAndBind,
};

SaveVerdict judgeSave(const StoredRow& row, const SaveRequest& request);

/// Whether a rank read of the row's uid may show where the row is.
inline bool showsRank(const StoredRow& row) {
    return row.exists && !row.secretHash.empty();
}

}  // namespace tumbrix::server
