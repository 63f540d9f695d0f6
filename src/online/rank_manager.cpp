#include "online/rank_manager.h"

namespace tumbrix {

void RankManager::start() {}

void RankManager::rankButtonClickAction() {}

void RankManager::showRanks() {}

void RankManager::enterNickButtonAction() {}

void RankManager::enterNickReturnAction() {}

void RankManager::saveHiScore(int) {}

void RankManager::checkMainRank() {}

void RankManager::fillScoreBoard(const ScoreResult&) {}

void RankManager::setRank(const ScoreResult&) {}

void RankManager::initList() {}

void RankManager::initList(const ScoreResult&) {}

void RankManager::closeNickArea() {}

void RankManager::closeScoreBoardArea() {}

engine::Routine RankManager::WaitAndDo(float, std::function<void()>) {
    co_return;
}

engine::Routine RankManager::msgAttemptTimer() {
    co_return;
}

void RankManager::clearInbox() {}

engine::Routine RankManager::snapToWithWaitProc(engine::ObjRef, float) {
    co_return;
}

void RankManager::SnapTo(engine::ObjRef) {}

}  // namespace tumbrix
