#include "save_rules.h"

namespace tumbrix::server {

SaveVerdict judgeSave(const StoredRow& row, const SaveRequest& request) {
    const bool sentSecret = !request.secretHash.empty();
    if (!row.exists) return sentSecret ? SaveVerdict::WriteAndBind : SaveVerdict::Write;
    if (!row.secretHash.empty())
        return row.secretHash == request.secretHash ? SaveVerdict::Write : SaveVerdict::Refused;
    // No secret to check: the nick is the one thing the install that made the row knows and a
    // stranger who guessed the uid does not (boards never link a uid to its row).
    if (request.nick != row.nick) return SaveVerdict::Refused;
    return sentSecret ? SaveVerdict::WriteAndBind : SaveVerdict::Write;
}

}  // namespace tumbrix::server
