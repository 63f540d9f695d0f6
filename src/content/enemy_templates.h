#pragma once
// Bullets, enemies, bosses and boss pairs built from the enemy table.

#include <vector>

#include "content/enemy_table.h"
#include "content/game_content.h"

namespace tumbrix::content {

/// The bullet templates (tag "bullet"), one per bullet style, in style order.
std::vector<engine::ObjRef> buildBulletTemplates(GameContent& c);

/// The named kinds, the enemy pool, the boss pool and the boss pairs, handed to the level
/// generator.
void buildEnemyTemplates(GameContent& c, const std::vector<engine::ObjRef>& bullets);

/// One enemy (tag "enemy") or boss (tag "enemyboss") made from a row: a template when
/// `parent` is none, else a live object under it.
engine::ObjRef buildEnemy(GameContent& c, const EnemyKind& kind, bool boss,
                          const std::vector<engine::ObjRef>& bullets, engine::ObjRef parent = {});

/// The tutorial's enemy area: a harmless enemy patrolling the top of the start view, hidden
/// until the practice flings are done.
void buildTutorialEnemyArea(GameContent& c, const std::vector<engine::ObjRef>& bullets);

}  // namespace tumbrix::content
