#pragma once
// Small helpers that put together the game's screen-space widgets in one look.

#include <functional>
#include <string>

#include "platform/base/math.h"
#include "platform/render/shape_mesh.h"
#include "platform/scene/obj_ref.h"

namespace engine {
class Scene;
class Image;
class Text;
class Slider;
}  // namespace engine

namespace tumbrix::content {

/// Colours of a pressable button: its gradient face and the darker lip beneath.
struct ButtonStyle {
    engine::Color top;
    engine::Color bottom;
    engine::Color lip;

    static ButtonStyle green();
    static ButtonStyle orange();
    static ButtonStyle blue();
    static ButtonStyle purple();
    static ButtonStyle red();
    static ButtonStyle grey();
    static ButtonStyle gold();
};

/// The definitions below describe one widget each, by named fields with defaults, so a screen
/// reads as a list of `c.ui.button(card, {.name = "play", .pos = {0, -200}, ...})`. Positions
/// are offsets of the object's centre from an anchor point of its parent (its centre unless
/// given), on the 1080 × 1920 reference screen.

/// A bare rect.
struct RectDef {
    std::string name{};
    engine::Vec2 pos{};
    engine::Vec2 size{};
    engine::Vec2 anchor{0.5f, 0.5f};
};

/// A rect with a flat image on it (a Rect, RoundedRect, Circle, Star, Diamond, …); `sides` is
/// a Polygon's.
struct ShapeDef {
    std::string name{};
    engine::Vec2 pos{};
    engine::Vec2 size{};
    engine::Shape shape{engine::Shape::Rect};
    int sides = 6;
    engine::Color color{engine::Color::white()};
    float radius = 0;
};

/// A rect with an outlined label on it.
struct LabelDef {
    std::string name{};
    engine::Vec2 pos{};
    engine::Vec2 size{};
    std::string text{};
    int fontSize = 64;
    engine::Color color{engine::Color::white()};
    bool bold = true;
};

/// A rounded, pressable button with a caption; `onClick` runs on every click.
struct ButtonDef {
    std::string name{};
    engine::Vec2 pos{};
    engine::Vec2 size{};
    std::string caption{};
    int fontSize = 64;
    ButtonStyle style{ButtonStyle::green()};
    std::function<void()> onClick{};
};

/// A round button; `icon` draws its symbol into the child "icon".
struct RoundButtonDef {
    std::string name{};
    engine::Vec2 pos{};
    float diameter = 120;
    ButtonStyle style{ButtonStyle::green()};
    std::function<void()> onClick{};
    std::function<void(engine::ObjRef icon)> icon{};
};

/// A modal panel: a dimmed screen holding a card with a title ribbon (none when `title` is
/// empty).
struct ModalDef {
    std::string name{};
    std::string title{};
    engine::Vec2 cardSize{};
    engine::Vec2 cardPos{};
    ButtonStyle accent{ButtonStyle::blue()};
};

/// The gradient title ribbon over the top edge of a card `cardWidth` wide.
struct RibbonDef {
    std::string title{};
    float cardWidth = 0;
    ButtonStyle accent{ButtonStyle::blue()};
};

/// A rounded card with a soft edge.
struct CardDef {
    std::string name{};
    engine::Vec2 pos{};
    engine::Vec2 size{};
    float radius = 40;
};

/// A display bar filled with a gradient from `top` to `bottom`, at `value` (0 to 1).
struct BarDef {
    std::string name{};
    engine::Vec2 pos{};
    engine::Vec2 size{};
    engine::Color top{engine::Color::white()};
    engine::Color bottom{engine::Color::white()};
    float value = 0;
};

/// A pill with a coin and an amount.
struct CoinPillDef {
    std::string name{};
    engine::Vec2 pos{};
    engine::Vec2 size{};
    engine::Vec2 anchor{0.5f, 0.5f};
    std::string amount{};
};

/// A small drawn icon: a coin, a star, a fuel can, a video badge or a spinner. `size` is the
/// diameter of the round ones and the height of the can and the badge; `color` tints the star
/// and the spinner.
struct IconDef {
    std::string name{};
    engine::Vec2 pos{};
    float size = 0;
    engine::Color color{engine::Color::white()};
};

/// Builds the game's screen-space widgets, each from its definition.
class UiBuilder {
  public:
    using ObjRef = engine::ObjRef;
    using Vec2 = engine::Vec2;
    using Color = engine::Color;

    explicit UiBuilder(engine::Scene& scene) : scene_(scene) {}
    engine::Scene& scene() const { return scene_; }

    /// A root canvas over the whole screen; higher orders draw on top.
    ObjRef canvas(const std::string& name, int sortingOrder);
    ObjRef rect(ObjRef parent, const RectDef& def);
    /// A bare rect stretched over the parent, inset on every side.
    ObjRef stretched(const std::string& name, ObjRef parent, float inset = 0);
    /// Adds an image that takes no presses.
    engine::Image* image(ObjRef obj, engine::Shape shape, Color color, float radius = 0);
    /// Adds a two-colour vertical gradient image that takes no presses.
    engine::Image* gradient(ObjRef obj, engine::Shape shape, Color top, Color bottom,
                            float radius = 0);
    ObjRef shape(ObjRef parent, const ShapeDef& def);
    /// Adds a white, outlined label.
    engine::Text* text(ObjRef obj, const std::string& content, int fontSize, Color color,
                       bool bold = true);
    ObjRef label(ObjRef parent, const LabelDef& def);
    /// Lip, gradient face, gloss and an outlined caption (the child "label").
    ObjRef button(ObjRef parent, ButtonDef def);
    ObjRef roundButton(ObjRef parent, RoundButtonDef def);
    /// A full-screen shade that swallows presses.
    ObjRef dimmer(const std::string& name, ObjRef parent, Color color);
    /// Returns the panel root (its shade is the child "shade"); the card (child "card", its
    /// ribbon the card's child "title") is written to `card`.
    ObjRef modal(ObjRef parent, const ModalDef& def, ObjRef* card);
    ObjRef card(ObjRef parent, const CardDef& def);
    /// The ribbon is the card's child "title".
    ObjRef titleRibbon(ObjRef card, const RibbonDef& def);
    /// A dark well with a gradient fill (child "fill") driven by the slider.
    engine::Slider* bar(ObjRef parent, const BarDef& def);
    /// The amount label is the child "amount".
    ObjRef coinPill(ObjRef parent, const CoinPillDef& def);
    ObjRef coin(ObjRef parent, const IconDef& def);
    /// A five-pointed star.
    ObjRef star(ObjRef parent, const IconDef& def);
    ObjRef fuelCan(ObjRef parent, const IconDef& def);
    /// A rounded rect with a play triangle.
    ObjRef videoBadge(ObjRef parent, const IconDef& def);
    /// A ring of dots with a brightness running around it (a LoadingSpinner).
    ObjRef spinner(ObjRef parent, const IconDef& def);

  private:
    engine::Scene& scene_;
};

}  // namespace tumbrix::content
