#pragma once
// The leaderboard screen, the player's world rank and the nickname dialog.

#include <functional>
#include <string>
#include <vector>

#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/obj_ref.h"

namespace engine {
class ScrollView;
class Text;
}  // namespace engine

namespace tumbrix {

struct ScoreResult;
struct ScoreItem;

/// Shows the leaderboard and the rank, and asks for a nickname first.
class RankManager : public engine::Component {
  public:
    /// The main menu's rank line.
    engine::Ref<engine::Text> mainRankText;
    /// The rank line of the rank-showing level-end panel.
    engine::Ref<engine::Text> levelEndRankText;
    engine::ObjRef rankUp;
    engine::ObjRef rankDown;
    /// Parent of the list rows.
    engine::ObjRef container;
    /// Template of one list row.
    engine::ObjRef scoreBoardContent;
    engine::ObjRef loadingScoreBoard;
    engine::ObjRef failedScoreBoard;
    /// The nickname dialog.
    engine::ObjRef nickArea;
    /// The leaderboard panel.
    engine::ObjRef scoreboardArea;
    /// Template of the separator row after the top ten.
    engine::ObjRef scoreAyrac;
    /// This level end should show the rank.
    bool showRank = false;
    /// Server fetches made for the list in the current cycle.
    int connectServerAttemptCount = 0;
    /// The 10-second fetch block runs.
    bool connectServerBlocked = false;
    engine::RoutineHandle csBlocker;
    /// The rank shown last in this run.
    int oldRank = 0;

    /// Clears the show-rank mark.
    void start() override;
    /// The rank button: opens the nickname dialog or the list.
    void rankButtonClickAction();
    /// Opens the rank at a level end when it is due.
    void showRanks();
    /// The dialog's save button.
    void enterNickButtonAction();
    /// Closes the dialog and opens the list after the first save.
    void enterNickReturnAction();
    /// Sends the score unless the nickname is empty.
    void saveHiScore(int score);
    /// Fetches the rank unless the nickname is empty.
    void checkMainRank();
    /// Shows a fresh rank answer.
    void fillScoreBoard(const ScoreResult& sResult);
    /// Updates the arrows, the stored rank and the rank texts.
    void setRank(const ScoreResult& scoreResult);
    /// Shows the stored board and maybe fetches a fresh one.
    void initList();
    /// Rebuilds the list rows.
    void initList(const ScoreResult& scoreResult);
    /// Closes the nickname dialog.
    void closeNickArea();
    /// Closes the leaderboard.
    void closeScoreBoardArea();
    /// Waits `time` seconds of game time, then runs `call`.
    engine::Routine WaitAndDo(float time, std::function<void()> call);
    /// The 10-second fetch block.
    engine::Routine msgAttemptTimer();
    /// Removes every list row.
    void clearInbox();
    /// Scrolls to a row after a short wait.
    engine::Routine snapToWithWaitProc(engine::ObjRef target, float scrollCons);
    /// Scrolls the list to a row.
    void SnapTo(engine::ObjRef target);

    /// A row's score: whole thousands, "." and the hundreds digit, "k" from 1000 on.
    static std::string scoreText(int score);
    /// A row's name: whole when shorter than 12 characters, else 12 and "..".
    static std::string nameText(const std::string& nick);

  private:
    void openNickArea(const std::string& message);
    void openScoreBoard();
    engine::ObjRef addRow(const ScoreItem& entry, const std::string& rankText, int medal);
    /// The entry's place is one of the top ten's.
    static bool inTopTen(const ScoreItem& entry, const std::vector<ScoreItem>& top10);
    float snapOffset(engine::ScrollView& scroll, const engine::ObjRef& target);
};

}  // namespace tumbrix
