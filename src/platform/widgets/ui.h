#pragma once
// Screen-space UI: canvases, pointer hits, clicks, focus, drags and layout, in reference
// pixels (origin bottom-left) on the 1080 × 1920 reference screen.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/scene/obj_ref.h"
#include "platform/widgets/rect_quad.h"

namespace engine {

class Scene;
class Canvas;
class RectTransform;
class Button;
class Graphic;
class InputField;
class ScrollView;
class Slider;

/// One object of a canvas tree as the drawer sees it, in draw order.
struct UiNode {
    GameObject* object = nullptr;
    /// Its rect, or none for an object without one.
    RectTransform* rect = nullptr;
    /// Screen rect, scaled and turned by the object and its parents (for an object without a
    /// rect: its position, zero-sized).
    RectQuad quad{};
    /// Axis-aligned screen rect around `quad` (the rect itself when nothing is turned).
    Rect world{};
    /// World rotation in degrees about the rect's pivot.
    float rotation = 0;
    /// Where the drawing is clipped by RectMasks above it (when `clipped`). Clips stay axis
    /// aligned: a turned mask clips to the rect around it.
    Rect clip{};
    bool clipped = false;
    /// Depth below the canvas object (the canvas is 0).
    int depth = 0;
};

/// Where a press at a screen point goes, as the hit rules below decide.
struct PressTarget {
    /// A layer over the scene (a full-screen ad) takes it before the UI.
    bool overlay = false;
    /// The topmost raycast target under the point, or none (the press goes to the game).
    Graphic* graphic = nullptr;
    /// The object whose Button, InputField, Slider or ScrollView takes the press; none when the
    /// graphic has none of them.
    ObjRef taker;
    /// What the press lands on, for messages: "the layer over the screen", the path of the
    /// taker (else of the graphic's object), or "nothing (the game field)".
    std::string describe() const;
};

/// The answer to "would a finger pressing this widget reach it?".
struct Reach {
    bool reached = false;
    /// The widget is drawn (alive, shown, with a rect): it has a centre.
    bool onScreen = false;
    /// The widget's centre on the screen, where the press goes.
    Vec2 at{};
    /// What a press there lands on when it is not the widget (or why there is no centre).
    std::string landed;
};

/// The scene's UI system. Run by the loop right after input and before update.
///
/// Hit rules. Draw order is: canvases by sortingOrder (then enable order), each tree depth
/// first with a parent before its children and siblings in order; the topmost is the one
/// drawn last. A press goes to the topmost graphic under the pointer that is a raycast target,
/// enabled, on an object active in the hierarchy, and inside every RectMask above it. That
/// graphic takes the press whatever it is: the press then goes to the nearest Button (or
/// InputField, Slider, ScrollView) on its object or its ancestors. A non-interactable button
/// takes the press and never clicks; nothing beneath it gets it. Hidden objects and graphics
/// that are not raycast targets take nothing, so presses pass through them to what lies
/// beneath. A click is a release over the same button that was pressed, still interactable
/// and active; a press on one button and a release on another clicks neither. Graphics are
/// hit inside their turned rect (where they are drawn); masks, like the drawing's clips,
/// pass what lies in the axis-aligned rect around theirs.
class Ui {
  public:
    explicit Ui(Scene& scene);
    ~Ui();
    Ui(const Ui&) = delete;
    Ui& operator=(const Ui&) = delete;

    /// The loop: lays out, replays this frame's pointer and key events, fires clicks.
    void processInput();
    /// Resolves every rect and applies changed layouts (drawers call it before drawing so
    /// rects made during update are in place).
    void refreshLayout();

    /// The pointer is over a raycast target (checked at the first query of a frame).
    bool pointerOverUi() const;
    /// This frame's press landed on the UI (game input should ignore it).
    bool pressConsumedByUi() const { return pressConsumed_; }
    /// The press being held (or released this frame) started on the UI.
    bool pressStartedOnUi() const { return pressOnUi_; }

    /// Topmost raycast-target graphic at `screen`, or none.
    Graphic* hitTest(Vec2 screen) const;
    /// Where a press at `screen` goes: the input overlay, else the UI, else the game.
    PressTarget pressTarget(Vec2 screen) const;
    /// Centre of the object's rect on the screen as drawn; none when it is missing, hidden or
    /// has no rect.
    std::optional<Vec2> screenCentre(const ObjRef& object) const;
    /// Whether a press at the centre of `widget` would go to it (its Button, InputField,
    /// Slider or ScrollView takes it).
    Reach reach(const ObjRef& widget) const;
    /// The button the last click through the pointer went to, and the frame it came in.
    ObjRef lastClicked() const { return lastClicked_; }
    uint64_t lastClickFrame() const { return lastClickFrame_; }
    /// Canvases that stack on their own, bottom first (the draw order).
    std::vector<Canvas*> canvasesInOrder() const;
    /// Visits every active object of the canvas trees in draw order, with its resolved screen
    /// rect and clip (one walk, no lookups up the tree: the way to draw a frame).
    void forEachNode(const std::function<void(const UiNode&)>& visit) const;

    /// Clicks `button` (an object with a Button) when it is alive, active in the hierarchy,
    /// enabled and interactable; true if the listeners ran. Occlusion is not checked: players,
    /// drivers and tests press through the pointer (pressTarget, reach); this is for replaying
    /// older tapes that recorded clicks by name.
    bool click(ObjRef button);
    /// Same for the first active button object of that name (found through findButton).
    bool click(std::string_view name);
    /// Active object of that name that carries an enabled Button, searched through the
    /// canvas trees from the top of the draw order down; none if absent.
    ObjRef findButton(std::string_view name) const;

    /// The input field being typed into, if any.
    InputField* focusedInputField() const;
    /// Focus moves to `field` (none: nothing focused); the old field ends its edit.
    void focus(InputField* field);
    /// The button held down by the current press, if any.
    Button* pressedButton() const;

    // Used by Canvas.
    void addCanvas(Canvas* c);
    void removeCanvas(Canvas* c);

  private:
    void pointerDown(Vec2 p);
    void pointerMove(Vec2 p);
    void pointerUp(Vec2 p);
    struct Pose {
        Vec2 pos{};
        float rot = 0;
        Vec2 scale{1, 1};
    };
    static Pose childPose(const Pose& parent, const GameObject& g);
    static Pose rootPose(const GameObject& canvasObject);
    static RectQuad quadFrom(const Pose& pose, RectTransform& rt);
    void walk(GameObject& g, RectTransform* parentRt, const Pose& parentPose, UiNode node,
              const std::function<void(const UiNode&)>& visit) const;
    Graphic* hitIn(GameObject& g, RectTransform* parentRt, const Pose& parentPose, Vec2 p) const;
    void layoutIn(GameObject& g, RectTransform* parentRt);
    /// The button a press at `p` would go to (none when the topmost hit has no button).
    Button* buttonAt(Vec2 p) const;
    void dragSlider(Vec2 p);

    Scene& scene_;
    std::vector<Canvas*> canvases_;
    uint64_t nextSerial_ = 1;

    mutable bool pointerOverUi_ = false;
    mutable uint64_t pointerOverFrame_ = ~0ull;
    bool pressConsumed_ = false;
    bool pressOnUi_ = false;
    bool held_ = false;
    Vec2 pressPos_{};
    Vec2 dragPos_{};
    ObjRef pressedButton_;
    ObjRef pressedSlider_;
    ObjRef pressedScroll_;
    ObjRef focused_;
    ObjRef lastClicked_;
    uint64_t lastClickFrame_ = 0;
};

}  // namespace engine
