#pragma once
// A one-line UI text entry.

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/obj_ref.h"
#include "platform/widgets/listeners.h"

namespace engine {

/// Focused by a press on it, unfocused by a press elsewhere or by enter (then onEndEdit
/// runs). While focused, typed text and backspaces of the frame edit it. The label shows
/// the text; the placeholder object is shown only while the text is empty.
class InputField : public Component {
  public:
    /// Most characters (code points) kept; 0: no limit.
    int characterLimit = 0;
    bool interactable = true;
    bool readOnly = false;
    /// The Text that shows the content, and the object shown while empty.
    ObjRef textComponent;
    ObjRef placeholder;
    Listeners<const std::string&> onValueChanged;
    Listeners<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    /// Cut to the limit; listeners of onValueChanged run when it changes.
    void setText(std::string t);
    void setTextWithoutNotify(std::string t);
    bool isFocused() const { return focused_; }
    /// Focus or unfocus by code (the autopilot types this way).
    void activate();
    void deactivate();

    /// Applies typed text (UTF-8) and backspaces; done by the UI for the focused field.
    void type(const std::string& typed);
    void backspace();
    /// Enter: ends the edit.
    void submit() { deactivate(); }

    void onEnable() override { refreshLabel(); }
    void onDisable() override;
    /// Writes the text into the label and shows or hides the placeholder.
    void refreshLabel();

  private:
    friend class Ui;
    bool store(std::string t);
    std::string text_;
    bool focused_ = false;
};

}  // namespace engine
