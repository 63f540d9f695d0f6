#include "economy/score_manager.h"

namespace tumbrix {

void ScoreManager::applyEnemyHitScore(engine::Vec3) {}

void ScoreManager::applyEnemyKillScore(engine::Vec3) {}

void ScoreManager::applyBossHitScore(engine::Vec3) {}

void ScoreManager::applyBossKillScore(engine::Vec3) {}

void ScoreManager::increaseScore(int) {}

void ScoreManager::resetScore() {}

void ScoreManager::refreshScoreText() {}

void ScoreManager::refreshHiScoreText() {}

void ScoreManager::refreshAndStartBonusTimer() {}

void ScoreManager::stopBonusTimer() {}

void ScoreManager::setBonusText() {}

void ScoreManager::addAndupdateHiScore(int) {}

void ScoreManager::checkIfHiScore2() {}

}  // namespace tumbrix
