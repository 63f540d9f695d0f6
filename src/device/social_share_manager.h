#pragma once
// The two share buttons: recommend the game, or boast about the world rank.

#include <string>

#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/obj_ref.h"

namespace tumbrix {

/// Hands a plain-text message to the system share sheet (the clipboard on the desktop).
class SocialShareManager : public engine::Component {
  public:
    /// The app's store page, appended to every message (a release setting).
    std::string storeLink;
    /// A short notice shown for a moment after a share went through ("copied").
    engine::ObjRef shareNotice;
    /// How long the notice stays, in real seconds.
    float noticeSeconds = 2;

    /// Sets the store link from the build when the scene gave none.
    void awake() override;
    /// The game share button.
    void shareSocial();
    /// Logs "share_main" and shares the game.
    void OnAndroidTextSharingClick();
    /// The rank share button.
    void shareSocialQ();
    /// Logs "share_rank" and shares the rank.
    void OnAndroidTextSharingClickQ();

    /// The game message.
    std::string gameText() const;
    /// The rank message, with the rank shown last in this run.
    std::string rankText() const;

    /// Shares the game message at the end of the frame.
    engine::Routine ShareAndroidText();
    /// Shares the rank message at the end of the frame.
    engine::Routine ShareAndroidTextQ();

  private:
    void logEvent(const char* name);
    engine::Routine shareAtEndOfFrame(std::string text);
    engine::Routine hideNoticeLater();
    engine::RoutineHandle noticeTimer_;
};

}  // namespace tumbrix
