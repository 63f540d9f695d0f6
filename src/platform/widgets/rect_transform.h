#pragma once
// Screen-space layout of a UI object: anchors in the parent rect, pivot, offset and size.

#include "platform/base/math.h"
#include "platform/scene/component.h"
#include "platform/widgets/rect_quad.h"

namespace engine {

class Canvas;
class Graphic;
class RectMask;
class Slider;
class VerticalLayoutGroup;

/// Rectangle of a UI object in reference pixels (origin bottom-left), laid out like this:
/// the anchors pick a point or a region of the parent rect (0..1 of its size); sizeDelta is
/// the size added to the anchor region; anchoredPosition is the pivot's offset from the
/// anchor reference point. The object's localScale scales the rect about the pivot.
///
/// The object's localPosition is kept in step with anchoredPosition: it is the pivot's
/// position relative to the parent's pivot. Moving the object by its transform (a position
/// tween, setPosition, a reparent that keeps the world position) is adopted as a new
/// anchoredPosition the next time the rect is resolved; otherwise anchoredPosition is held
/// and the object follows its anchors when the parent rect changes size.
///
/// The object's rotation turns the rect about its pivot; since the pivot sits at
/// localPosition, a child's pivot turns with every turned parent and the child's rect takes
/// the summed angle. Layout (anchors, sizes, stacks) happens in the unturned frame.
class RectTransform : public Component {
  public:
    RectTransform() = default;
    /// Copies the layout; caches start empty.
    RectTransform(const RectTransform& o);

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    /// Pivot offset from the anchor reference point, in parent units.
    Vec2 anchoredPosition();
    Vec2 sizeDelta() const { return sizeDelta_; }

    /// Setters keep anchoredPosition (so changing anchors or pivot moves the rect).
    void setAnchorMin(Vec2 a);
    void setAnchorMax(Vec2 a);
    void setAnchors(Vec2 min, Vec2 max);
    void setPivot(Vec2 p);
    void setAnchoredPosition(Vec2 p);
    void setSizeDelta(Vec2 s);
    /// Width and height of the rect in its own (unscaled) units.
    Vec2 size();
    /// Sets sizeDelta so the size becomes `s` with the current anchors.
    void setSize(Vec2 s);
    void setWidth(float w) { setSize({w, size().y}); }
    void setHeight(float h) { setSize({size().x, h}); }

    /// Shorthand: fixed-size rect anchored at one point of the parent.
    void place(Vec2 anchor, Vec2 pivot, Vec2 anchoredPosition, Vec2 size);
    /// Shorthand: stretched over the parent with edge insets (left, bottom, right, top).
    void stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    /// The rect in local units around the pivot (the pivot is the origin).
    Rect localRect();
    /// The rect on the screen in reference pixels, scaled and turned by the object and its
    /// parents: the unturned rect, the pivot point and the summed angle.
    RectQuad worldQuad();
    /// Axis-aligned screen rect around worldQuad() (the rect itself when nothing is turned).
    Rect worldRect() { return worldQuad().bounds(); }
    /// Screen point → point in this rect's local units (pivot origin, unturned).
    Vec2 screenToLocal(Vec2 screen);
    /// Inside the turned rect.
    bool containsScreenPoint(Vec2 screen) { return worldQuad().contains(screen); }

    /// Takes its place as soon as the object is active (inside a build: when it ends).
    void awake() override { resolve(); }
    /// Brings the object's localPosition in step (see the class note); worldRect calls it
    /// for the whole parent chain. The UI system runs it for every rect once a frame.
    void resolve();

    /// Parent rect this one lays out in, or none at the top of a tree (then the reference
    /// screen is the parent rect).
    RectTransform* parentRect() const;

    // For walks of the UI tree (parents before children).
    /// resolve() against `parent`, already resolved in this walk (none: top of a tree);
    /// returns the size.
    Vec2 resolveUnder(RectTransform* parent);
    /// Size as of the last resolve.
    Vec2 resolvedSize() const { return size_; }
    /// UI components on the same object (cached; components are never removed).
    Graphic* graphic() { return siblings().graphic; }
    RectMask* mask() { return siblings().mask; }
    VerticalLayoutGroup* layoutGroup() { return siblings().layout; }
    Canvas* canvas() { return siblings().canvas; }
    Slider* slider() { return siblings().slider; }

  private:
    struct Siblings {
        int count = -1;
        Graphic* graphic = nullptr;
        RectMask* mask = nullptr;
        VerticalLayoutGroup* layout = nullptr;
        Canvas* canvas = nullptr;
        Slider* slider = nullptr;
    };
    const Siblings& siblings();
    void sync(Vec2 ref);
    Vec2 screenSize() const;
    Vec2 parentSize() const;
    /// Anchor reference point relative to the parent's pivot, in parent units.
    Vec2 anchorReference() const;
    void writeLocal(Vec2 p);

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchored_{};
    Vec2 sizeDelta_{100, 100};
    // The localPosition this component last wrote; a different value means someone moved
    // the object by its transform.
    Vec2 written_{};
    bool wroteOnce_ = false;
    Vec2 size_{};
    Siblings siblings_;
};

}  // namespace engine
