/*
 * Draws a scene's UI by walking the canvases' object trees depth first and turning images and
 * texts into triangles, rectangles and textures for the batch. draw() prepares the frame's state,
 * node() works out an object's pixel rect, zoom, turn and clip, then hands images to image() and
 * texts to text(). Turned objects are computed in their unturned rect and turned as their vertices
 * go out, through the shared member turn_, so node() must set it before the drawing methods run.
 * Text layouts and the textures of turned labels are kept between frames by Text address, and
 * draw() drops those long unused.
 */
#include "platform/sdl/ui_drawer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/shape_mesh_cache.h"
#include "platform/render/text_renderer.h"
#include "platform/scene/scene.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/text_painter.h"
#include "platform/widgets/button.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/image.h"
#include "platform/widgets/input_field.h"
#include "platform/widgets/rect_mask.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/scroll_view.h"
#include "platform/widgets/text.h"
#include "platform/widgets/ui.h"

namespace engine {

namespace {

// Component-wise product, alpha included, so a half-transparent tint halves the alpha of whatever
// it is applied to.
Color mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The image's shape → a shape key in output pixels (w × h).
ShapeKey imageKey(const Image& img, float w, float h, float k, bool& outlineOnly) {
    ShapeKey key;
    key.shape = img.shape;
    key.size = {w, h};
    outlineOnly = false;
    switch (img.shape) {
        case Shape::RoundedRect:
            // Without a radius of its own the corner takes a fifth of the shorter side: a 100 x 40
            // image gets 8 pixels.
            key.cornerRadius = img.cornerRadius > 0 ? img.cornerRadius * k : 0.2f * std::min(w, h);
            break;
        case Shape::Ring:
            // A ring without a thickness has no hole, so it is drawn as a filled ellipse.
            if (img.thickness <= 0) key.shape = Shape::Ellipse;
            key.thickness = img.thickness * k;
            break;
        case Shape::Star:
            key.points = 5;
            key.innerRatio = 0.5f;
            break;
        case Shape::Polygon:
            key.sides = img.sides;
            break;
        case Shape::Spikes:
            key.spikes = 5;
            break;
        case Shape::Custom:
            // Replaced before the key is used, so that the mesh cache is not asked for a custom
            // shape without points.
            key.shape = Shape::Rect;  // an image carries no points
            break;
        default:
            break;
    }
    // A ring's thickness is already part of its mesh. For other shapes a thickness means that the
    // caller strokes the mesh's outlines instead of filling it.
    if (img.thickness > 0 && key.shape != Shape::Ring) outlineOnly = true;
    // Taken from the real pixel size, before the size below is replaced by the unit size, so large
    // shapes are still divided by how big they appear.
    key.segments = ShapeMesh::segmentsFor(0.5f * std::max(w, h));
    if (ShapeMesh::scalesWithSize(key.shape)) {
        // One unit mesh serves different sizes; image() stretches it to w by h.
        key.size = {1, 1};
    } else {
        // Half-pixel steps keep a size tween from making a mesh per frame.
        key.size = {std::round(w * 2) / 2, std::round(h * 2) / 2};
        // Stepped like the size: a radius of 10.3 becomes 10.5, so close values share a mesh.
        key.cornerRadius = std::round(key.cornerRadius * 2) / 2;
        key.thickness = std::round(key.thickness * 2) / 2;
    }
    return key;
}

// Characters that build() turns into tokens of their own, so a line may break on either side of
// them. Besides ideographs the ranges take in Hangul syllables (0xAC00 to 0xD7AF) and full-width
// forms (0xFF00 to 0xFFEF).
bool isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x3000 && c <= 0x303F);
}

}  // namespace

// The incoming rect has y up and the result has y down, so the top-left pixel corner comes from
// the low x and the high y. Needs box_, which draw() sets before the walk starts.
Rect UiDrawer::toPixels(Rect r, const Zoom& z) const {
    Vec2 lo = z.apply({r.x, r.y}), hi = z.apply({r.x + r.w, r.y + r.h});
    Vec2 tl = box_->toWindow({lo.x, hi.y}), br = box_->toWindow({hi.x, lo.y});
    return {tl.x, tl.y, br.x - tl.x, br.y - tl.y};
}

// Draws one frame. With no canvases it returns before frame_ advances, so the caches do not age
// during such calls.
void UiDrawer::draw(Scene& scene, const Letterbox& box, const PixelRect& view) {
    Ui& ui = scene.ui();
    std::vector<Canvas*> canvases = ui.canvasesInOrder();
    if (canvases.empty()) return;
    // Must come before the walk, which reads the rects that the layout produces.
    ui.refreshLayout();
    // Borrowed, not owned: the letterbox has to stay alive while this call runs.
    box_ = &box;
    time_ = scene.time().unscaledTime();
    // The clock of both caches: layout() and turnedText() stamp their entries with it on use.
    ++frame_;
    // Both collections hold raw object pointers from the previous frame, so they are rebuilt
    // before anything looks them up.
    viewports_.clear();
    caretLabels_.clear();
    for (Canvas* c : canvases) {
        // Gathered ahead of the walk, so node() can recognise a viewport by its address without
        // searching for the scroll view it belongs to.
        for (ScrollView* sv : c->gameObject().getComponentsInChildren<ScrollView>()) {
            GameObject* vp = sv->viewport.get();
            // A scroll view with no viewport set clips its children to its own rect.
            viewports_.insert(vp ? vp : &sv->gameObject());
        }
    }
    // Holds one entry at the most, the label of the focused field; node() uses it to tell text()
    // where a caret belongs.
    if (InputField* f = ui.focusedInputField())
        if (GameObject* label = f->textComponent.get()) caretLabels_[label] = f;
    // Later canvases paint over earlier ones. Each walk starts from the full view and an identity
    // zoom.
    for (Canvas* c : canvases) node(c->gameObject(), view, Zoom{});
    // The walk leaves the clip of the last object drawn, so the whole view is put back for
    // whatever is drawn next.
    batch_.setClip(&view);
    // Layouts of texts that are gone.
    if (frame_ % 120 == 0) {
        // The Text pointers serve as keys here and are not followed, so entries of destroyed texts
        // can be removed. At frame 360 an entry last used in frame 239 goes (121 > 120) and one
        // used in frame 240 stays.
        std::erase_if(layouts_,
                      [this](const auto& kv) { return frame_ - kv.second.usedFrame > 120; });
        // Same age rule, but as an explicit loop, because the texture has to be destroyed before
        // its entry is erased.
        for (auto it = baked_.begin(); it != baked_.end();) {
            if (frame_ - it->second.usedFrame <= 120) {
                ++it;
                continue;
            }
            dropBaked(it->second);
            it = baked_.erase(it);
        }
    }
}

// Draws one object, then its children on top of it. clip and zoom are passed by value, so what a
// mask or button changes reaches its own subtree and not its siblings. An inactive object hides
// its whole subtree.
void UiDrawer::node(GameObject& g, PixelRect clip, Zoom zoom) {
    if (!g.activeInHierarchy()) return;
    // An object without a rect draws nothing itself, but its children are still visited with the
    // clip and zoom it was given.
    auto* rt = g.getComponent<RectTransform>();
    Color tint = Color::white();
    if (rt) {
        RectQuad q = rt->worldQuad();
        // The tint colours this object's own images and texts; children start again from white.
        // The zoom, in contrast, is handed down to them.
        if (auto* b = g.getComponent<Button>(); b && b->enabled()) {
            tint = b->tint();
            float f = b->visualScale();
            if (f != 1) {
                Vec2 c = zoom.apply(q.center());
                // Scales about the button's centre by keeping that point in place. With s 1,
                // offset 0, centre x 100 and f 0.9 the new offset is 10, and 0.9 * 100 + 10 is 100
                // again.
                zoom = {zoom.s * f, zoom.o * f + c * (1 - f)};
            }
        }
        // Pixels per reference pixel for sizes the rect does not carry (font size, corner
        // radius, line width): they follow the object's scale like its rect does.
        float k = box_->scale * zoom.s * std::fabs(g.lossyScale().y);
        // Everything is laid out in the unturned rect and turned on the way out; a zoom
        // about a point and a turn about the zoomed pivot give the same as the other way.
        Rect px = toPixels(q.rect(), zoom);
        // Reset for each rect, or an unturned object would be drawn with the turn of the one
        // before it.
        turn_ = {};
        // The pivot is stored in window pixels with the zoom applied, the same space as px, so the
        // turn can be applied to finished pixel positions.
        if (q.turned()) turn_ = {true, box_->toWindow(zoom.apply(q.pivot())), q.cos(), q.sin()};
        // Remembered so that bake(), which removes the clip while it draws into a texture, can put
        // it back.
        clip_ = clip;
        batch_.setClip(&clip);
        // Components paint in the order they sit on the object, so a later one covers an earlier
        // one.
        for (int i = 0, n = g.componentCount(); i < n; ++i) {
            Component* c = g.componentAt(i);
            if (!c || c->dead() || !c->enabled()) continue;
            if (auto* img = dynamic_cast<Image*>(c)) {
                image(*img, px, tint, k);
            } else if (auto* t = dynamic_cast<Text*>(c)) {
                auto it = caretLabels_.find(&g);
                text(*t, px, tint, k, it == caretLabels_.end() ? nullptr : it->second);
            }
        }
        // The mask is applied after the object's own components have been drawn, so it limits the
        // children and not the object itself.
        bool masks = (g.getComponent<RectMask>() && g.getComponent<RectMask>()->enabled()) ||
                     viewports_.count(&g);
        if (masks) {
            // A clip rectangle cannot turn, so a turned mask clips its children to the upright box
            // around it.
            Rect area = turn_.on ? turnedBounds(px) : px;
            // Edges are rounded outwards so partly covered pixels stay visible: x 10.4 with width
            // 20.2 runs from 10 to 31, a width of 21.
            PixelRect own{int(std::floor(area.x)), int(std::floor(area.y)),
                          int(std::ceil(area.x + area.w)) - int(std::floor(area.x)),
                          int(std::ceil(area.y + area.h)) - int(std::floor(area.y))};
            clip = clip.intersect(own);
            if (clip.w <= 0 || clip.h <= 0) return;  // nothing of the subtree shows
        }
    }
    for (GameObject* k : g.children()) node(*k, clip, zoom);
}

// Upright box around the turned rect. All four corners are compared because the turn changes which
// one lies furthest out: a 100 x 20 rect turned by 90 degrees gives a box of 20 x 100.
Rect UiDrawer::turnedBounds(Rect px) const {
    Vec2 c[4] = {turn_.apply({px.x, px.y}), turn_.apply({px.x + px.w, px.y}),
                 turn_.apply({px.x + px.w, px.y + px.h}), turn_.apply({px.x, px.y + px.h})};
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void UiDrawer::image(const Image& img, Rect px, Color tint, float k) {
    Color c = mul(img.color, tint);
    // Gradient colours are multiplied with the image's colour and tint, so lowering either alpha
    // fades the gradient too.
    Color top = img.useGradient ? mul(img.gradientTop, c) : c;
    Color bottom = img.useGradient ? mul(img.gradientBottom, c) : c;
    // Both ends must be transparent to skip the image; a gradient that fades out at one end is
    // still drawn.
    if ((top.a <= 0 && bottom.a <= 0) || px.w <= 0 || px.h <= 0) return;
    float fill = img.fillMethod == FillMethod::None ? 1.0f : img.fillAmount();
    if (fill <= 0) return;
    // A full radial fill falls through to the ordinary mesh below, so only a partial one is built
    // by angle.
    if (img.fillMethod == FillMethod::Radial360 && fill < 1) {
        radial(img, px, bottom, top, k);
        return;
    }
    float w = px.w, h = px.h;
    // Draws a square on the shorter side, centred in the rect: 100 x 40 becomes 40 x 40.
    if (img.preserveAspect) w = h = std::min(px.w, px.h);
    bool outlineOnly = false;
    ShapeKey key = imageKey(img, w, h, k, outlineOnly);
    const ShapeMesh& mesh = meshes_.get(key);
    Vec2 centre{px.x + px.w / 2, px.y + px.h / 2};
    bool unit = ShapeMesh::scalesWithSize(key.shape);
    // The mesh lies around the origin with y up, hence the negative y factor. A unit mesh is
    // stretched to w by h; a mesh built at its real size is just flipped and moved to the centre.
    Affine m{unit ? w : 1, 0, 0, unit ? -h : -1, centre.x, centre.y};
    // Linear fills cut the drawn shape with the clip rectangle.
    bool cut = fill < 1 &&
               (img.fillMethod == FillMethod::Horizontal || img.fillMethod == FillMethod::Vertical);
    Rect part = px;
    if (cut) {
        // For a rect 200 wide at x 0 and a fill of 0.25, the kept part is 50 wide and runs from 0
        // to 50, or from 150 to 200 when the origin is 1.
        if (img.fillMethod == FillMethod::Horizontal) {
            part.w = px.w * fill;
            if (img.fillOrigin == 1) part.x = px.x + px.w - part.w;
        } else {
            part.h = px.h * fill;
            if (img.fillOrigin == 0) part.y = px.y + px.h - part.h;  // from the bottom
        }
    }
    if (turn_.on) {
        // A clip cannot turn: the cut is made on the triangles instead.
        const Rect* cutTo = cut ? &part : nullptr;
        if (outlineOnly) {
            // Outlines use the gradient's top colour for the whole band, here and in the unturned
            // path.
            float t = img.thickness * k;
            for (const auto& loop : mesh.outlines) {
                scratch_.clear();
                // Walked backwards for the same reason as in the unturned path. turnedStroke()
                // reads scratch_ while it emits triangles, so the code it calls must leave that
                // buffer alone.
                for (auto it = loop.rbegin(); it != loop.rend(); ++it)
                    scratch_.push_back(m.apply(*it));
                turnedStroke(scratch_, t, top, cutTo);
            }
        } else {
            turnedMesh(mesh, m, bottom, top, cutTo);
        }
        return;
    }
    if (cut) {
        // The two edges are rounded and subtracted, rather than rounding the width, so parts that
        // meet at an edge leave no gap. From x 10.4 with width 20.2 the edges are 10 and 31, a
        // width of 21.
        PixelRect cutRect{int(std::lround(part.x)), int(std::lround(part.y)),
                          int(std::lround(part.x + part.w)) - int(std::lround(part.x)),
                          int(std::lround(part.y + part.h)) - int(std::lround(part.y))};
        // Leaves before the clip is pushed, so the push and the pop stay paired.
        if (cutRect.w <= 0 || cutRect.h <= 0) return;
        batch_.pushClip(cutRect);
    }
    if (outlineOnly) {
        float t = img.thickness * k;
        for (const auto& loop : mesh.outlines) {
            scratch_.clear();
            // Reversed: the band grows inwards from the rect's edge.
            for (auto it = loop.rbegin(); it != loop.rend(); ++it) scratch_.push_back(m.apply(*it));
            batch_.strokeLoop(scratch_, t, top);
        }
    } else {
        batch_.fillMesh(mesh, m, bottom, top);
    }
    // Takes back the clip pushed above; without it the cut would also apply to what is drawn next.
    if (cut) batch_.popClip();
}

// Builds a partial radial fill in unturned pixels: it lists angles along the sweep, finds the edge
// point at each, and joins them into a fan around the centre or, for a ring, a band. The turn is
// applied as vertices are added.
void UiDrawer::radial(const Image& img, Rect px, Color bottom, Color top, float k) {
    float fill = img.fillAmount();
    float hw = px.w / 2, hh = px.h / 2;
    Vec2 c{px.x + hw, px.y + hh};
    // Angles counter-clockwise from +x with y up; origin 0 bottom, 1 right, 2 top, 3 left.
    static const float starts[4] = {-90, 0, 90, 180};
    // Origins outside 0 to 3 are clamped, which keeps the table index in range.
    float a0 = starts[std::clamp(img.fillOrigin, 0, 3)];
    // Clockwise is negative because angles grow counter-clockwise. Origin 2, clockwise, with a
    // fill of 0.25 runs from 90 to 0 degrees: the top right quarter.
    float sweep = 360 * fill * (img.fillClockwise ? -1.0f : 1.0f);
    // Shapes other than these three are traced along their rect while the fill is partial.
    bool round =
        img.shape == Shape::Circle || img.shape == Shape::Ellipse || img.shape == Shape::Ring;
    if (img.shape == Shape::Circle || img.preserveAspect) hw = hh = std::min(hw, hh);
    // Point where the ray at this angle meets the edge, moved inwards by shrink. For a rect the
    // nearer side wins: with hw 50, hh 20 and 45 degrees the distances are 70.7 and 28.3, so the
    // ray ends 20 right of and 20 above the centre. The 1e-6 tests avoid dividing by zero when the
    // ray runs along an axis.
    auto edge = [&](float deg, float shrink) {
        float a = deg * kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
        float rx = hw - shrink, ry = hh - shrink;
        if (round) return Vec2{c.x + rx * cs, c.y - ry * sn};
        float t = std::min(std::fabs(cs) > 1e-6f ? rx / std::fabs(cs) : 1e9f,
                           std::fabs(sn) > 1e-6f ? ry / std::fabs(sn) : 1e9f);
        return Vec2{c.x + t * cs, c.y - t * sn};
    };
    std::vector<float> angles;
    // Roughly one step per 4 degrees and at least 4 steps: a sweep of 90 gives 23 steps and so 24
    // angles, both ends included.
    int steps = std::max(4, int(std::ceil(std::fabs(sweep) / 4)));
    for (int i = 0; i <= steps; ++i) angles.push_back(a0 + sweep * float(i) / float(steps));
    if (!round) {
        // Keep the rect's corners sharp.
        for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
            // The diagonal's real angle depends on the rect's proportions: hw 50 and hh 20 give
            // 21.8 degrees, not 45, which is why the listed corners serve as labels here.
            float ca = std::atan2(hh, hw) * kRad2Deg;
            float cc = corner == 45    ? ca
                       : corner == 135 ? 180 - ca
                       : corner == 225 ? 180 + ca
                                       : 360 - ca;
            for (float base = -360; base <= 360; base += 360) {
                float a = cc + base;
                float lo = std::min(a0, a0 + sweep), hi = std::max(a0, a0 + sweep);
                if (a > lo && a < hi) angles.push_back(a);
            }
        }
        // The corner angles were appended at the end. The triangles join neighbours in the list,
        // so it must follow the sweep again, downwards when the sweep is clockwise.
        if (sweep < 0)
            std::sort(angles.begin(), angles.end(), std::greater<float>());
        else
            std::sort(angles.begin(), angles.end());
    }
    // A ring without a thickness leaves this at 0 and is drawn as a filled wedge.
    float thickness = img.shape == Shape::Ring ? img.thickness * k : 0;
    // Shades by height in the whole rect, 0 at the bottom and 1 at the top, so the gradient does
    // not shift as the fill changes. It takes unturned points, so the gradient turns with the
    // image.
    auto colorAt = [&](Vec2 p) {
        float t = px.h > 0 ? (px.y + px.h - p.y) / px.h : 0;
        return lerp(bottom, top, t);
    };
    if (thickness > 0) {
        // -1 marks that there is no previous pair yet; from the second angle on, two triangles
        // join each outer and inner pair to the one before.
        int prevO = -1, prevI = -1;
        for (float a : angles) {
            Vec2 o = edge(a, 0), in = edge(a, thickness);
            int io = batch_.vertex(turn_.apply(o), colorAt(o));
            int ii = batch_.vertex(turn_.apply(in), colorAt(in));
            if (prevO >= 0) {
                batch_.triangle(prevO, io, prevI);
                batch_.triangle(prevI, io, ii);
            }
            prevO = io;
            prevI = ii;
        }
        return;
    }
    // The centre is a single vertex shared by the triangles of the fan.
    int centre = batch_.vertex(turn_.apply(c), colorAt(c));
    int prev = -1;
    for (float a : angles) {
        Vec2 p = edge(a, 0);
        int i = batch_.vertex(turn_.apply(p), colorAt(p));
        if (prev >= 0) batch_.triangle(centre, prev, i);
        prev = i;
    }
}

// Splits the runs into tokens, fills lines greedily, then merges the tokens into pieces that can
// be drawn as one string. A wrapWidth of 0 turns wrapping off, leaving explicit newlines as the
// only breaks.
void UiDrawer::build(Layout& out, const Text& t, float wrapWidth, float scale) {
    const std::vector<TextRun>& runs = t.runs();
    out.lines.assign(1, Line{});
    // A word, a single character, a space or a newline. run is an index into the text's runs and
    // supplies the size and weight for measuring.
    struct Token {
        std::string text;
        int run;
        bool space;
        bool newline;
    };
    std::vector<Token> tokens;
    for (int ri = 0; ri < int(runs.size()); ++ri) {
        std::string word;
        auto flush = [&] {
            if (!word.empty()) tokens.push_back({word, ri, false, false});
            word.clear();
        };
        for (char32_t cp : TextRenderer::decodeUtf8(runs[size_t(ri)].text)) {
            if (cp == '\n') {
                flush();
                tokens.push_back({"", ri, false, true});
            } else if (cp == ' ' || cp == '\t') {
                flush();
                // A tab counts as one space, and consecutive spaces stay separate tokens.
                tokens.push_back({" ", ri, true, false});
            } else if (isCjk(cp)) {
                // Chinese breaks between any two characters.
                flush();
                std::string one;
                TextRenderer::appendUtf8(one, cp);
                tokens.push_back({one, ri, false, false});
            } else {
                TextRenderer::appendUtf8(word, cp);
            }
        }
        // A run's end also closes the word, so a word whose letters belong to two runs becomes two
        // tokens and may be wrapped between them.
        flush();
    }
    // Greedy line filling by token widths.
    float x = 0;
    // Holds pointers into tokens, which must therefore not grow from here on.
    std::vector<std::vector<const Token*>> lines(1);
    for (const Token& tk : tokens) {
        if (tk.newline) {
            lines.emplace_back();
            x = 0;
            continue;
        }
        const TextRun& run = runs[size_t(tk.run)];
        float w = painter_.width(tk.text, float(run.size) * scale, run.bold);
        // At width 100 with 60 already used, a word of 50 starts a new line. The x > 0 test keeps
        // a token that is wider than the line from being pushed on forever: it stays uncut on a
        // line of its own. Spaces do not cause a wrap.
        if (wrapWidth > 0 && x > 0 && x + w > wrapWidth && !tk.space) {
            lines.emplace_back();
            x = 0;
        }
        // The test also holds after an explicit newline, while spaces at the start of the very
        // first line are kept.
        if (x == 0 && tk.space && lines.size() > 1) continue;  // no leading space after a wrap
        lines.back().push_back(&tk);
        x += w;
    }
    out.lines.clear();
    out.height = 0;
    // Height of a line without any pieces, from the text's own size, so blank lines still take up
    // room.
    float baseLine = painter_.lineHeight(float(t.fontSize) * scale) * t.lineSpacing;
    for (auto& toks : lines) {
        Line line;
        for (const Token* tk : toks) {
            const TextRun& run = runs[size_t(tk->run)];
            float px = float(run.size) * scale;
            // Neighbouring tokens of the same run go into one piece; a new piece starts where the
            // run changes.
            if (line.pieces.empty() || line.pieces.back().run != tk->run)
                line.pieces.push_back({"", tk->run, px, run.bold, 0, 0, painter_.lineHeight(px)});
            line.pieces.back().text += tk->text;
        }
        // Trailing spaces take no room at the line's end.
        while (!line.pieces.empty()) {
            std::string& s = line.pieces.back().text;
            while (!s.empty() && s.back() == ' ') s.pop_back();
            // Stops at the first piece with something left. A piece that held nothing but spaces
            // is removed, and the one before it is trimmed in turn.
            if (!s.empty()) break;
            line.pieces.pop_back();
        }
        float lh = 0;
        for (Piece& p : line.pieces) {
            p.x = line.width;
            // Measured again as a whole, since a joined string need not be as wide as the sum of
            // its tokens.
            p.width = painter_.width(p.text, p.px, p.bold);
            line.width += p.width;
            // The tallest piece decides the line's height; lines() then sets smaller ones on the
            // line's lower edge.
            lh = std::max(lh, p.height * t.lineSpacing);
        }
        line.height = line.pieces.empty() ? baseLine : lh;
        out.height += line.height;
        out.lines.push_back(std::move(line));
    }
}

// Returns the kept layout of this Text, rebuilding it when the signature of its inputs has
// changed. Colours are not part of the signature: the layout stores run indices, and lines() reads
// the colours at draw time. A new input that affects line breaking or sizes has to be added here.
const UiDrawer::Layout& UiDrawer::layout(const Text& t, float w, float h, float k) {
    std::string sig = t.text();
    sig += '\0';
    // Appends the float's raw bytes, so even the smallest change of a value leads to a new layout.
    auto add = [&sig](float v) { sig.append(reinterpret_cast<const char*>(&v), sizeof v); };
    add(w);
    add(h);
    add(k);
    add(float(t.fontSize));
    add(t.lineSpacing);
    add(float(t.minSize));
    add(float(t.maxSize));
    // Packs the four switches into one byte: rich text with wrapping gives 1 + 4 = 5.
    sig += char((t.richText ? 1 : 0) | (t.bold ? 2 : 0) | (t.wrap ? 4 : 0) | (t.bestFit ? 8 : 0));
    Layout& l = layouts_[&t];
    // Stamped on a hit as well, or a text that never changes would be dropped while it is still on
    // screen.
    l.usedFrame = frame_;
    if (l.signature == sig) return l;
    l.signature = std::move(sig);
    float wrapWidth = t.wrap ? w : 0;
    // The fontSize test also protects the best-fit loop, which divides by it.
    if (!t.bestFit || t.fontSize <= 0) {
        build(l, t, wrapWidth, k);
        return l;
    }
    // Largest size from maxSize down to minSize that fits the rect.
    float hi = float(std::max(t.maxSize, t.minSize)), lo = float(std::max(1, t.minSize));
    // Shrinks by 8 percent, but at least 1, per try: 40, 36.8, 33.9 and so on, down to lo. The
    // last build stays in l, so at the smallest size the text is kept even if it overflows.
    for (float size = hi;; size = std::max(lo, size - std::max(1.0f, size * 0.08f))) {
        // Scales the runs in proportion: with fontSize 20, trying size 30 enlarges them all 1.5
        // times, so a run with its own size keeps its ratio to the rest.
        build(l, t, wrapWidth, k * size / float(t.fontSize));
        float widest = 0;
        for (const Line& ln : l.lines) widest = std::max(widest, ln.width);
        // Half a pixel of tolerance keeps rounding from rejecting a size that fits.
        if ((l.height <= h + 0.5f && widest <= w + 0.5f) || size <= lo) break;
    }
    return l;
}

// Positions the pieces and, if paint is set, draws them. Measuring and painting share this one
// walk, so the bounds and caret position it returns match what is drawn.
UiDrawer::Placed UiDrawer::lines(const Text& t, const Layout& l, Rect px, Color tint, float k,
                                 bool paint) {
    const std::vector<TextRun>& runs = t.runs();
    // The alignment counts along rows of three: 5 gives column 2 and row 1, which is right and
    // middle.
    int col = int(t.alignment) % 3, row = int(t.alignment) / 3;  // upper, middle, lower
    float top = row == 0 ? px.y : row == 1 ? px.y + (px.h - l.height) / 2 : px.y + px.h - l.height;
    float outlinePx = t.outline ? t.outlineWidth * k : 0;
    // The outline keeps its own rgb and follows just the alpha of the text and tint, so it fades
    // together with the glyphs.
    Color outline = t.outline ? mul(*t.outline, Color(1, 1, 1, std::min(1.0f, t.color.a * tint.a)))
                              : Color::clear();
    Placed out;
    // Starting values, which remain in place if the layout has no lines.
    out.caretX = px.x;
    out.caretTop = top;
    out.caretHeight = l.lines.empty() ? 0 : l.lines.back().height;
    out.left = out.right = px.x;
    out.top = out.bottom = top;
    float y = top;
    for (const Line& line : l.lines) {
        float x0 = col == 0   ? px.x
                   : col == 1 ? px.x + (px.w - line.width) / 2
                              : px.x + px.w - line.width;
        for (const Piece& p : line.pieces) {
            float pieceTop = y + line.height - p.height * t.lineSpacing;
            out.left = std::min(out.left, x0 + p.x);
            out.right = std::max(out.right, x0 + p.x + p.width);
            out.top = std::min(out.top, pieceTop);
            out.bottom = std::max(out.bottom, pieceTop + p.height);
            // The bounds are already updated at this point, so a measuring pass can skip the rest.
            if (!paint) continue;
            Color c = mul(runs[size_t(p.run)].color, tint);
            painter_.draw(p.text, p.px, p.bold, x0 + p.x, pieceTop, c, outlinePx, outline);
        }
        // Overwritten line by line, so after the loop the caret stands at the end of the last
        // line.
        out.caretX = x0 + line.width;
        out.caretTop = y;
        out.caretHeight = line.height;
        y += line.height;
    }
    return out;
}

// Draws a label and, for the focused input field, its caret. Empty text is still processed when it
// carries a caret.
void UiDrawer::text(const Text& t, Rect px, Color tint, float k, const InputField* caretOf) {
    if (t.text().empty() && !caretOf) return;
    const Layout& l = layout(t, px.w, px.h, k);
    // When turnedText() has drawn the label, lines() runs just to find the caret; when it returns
    // false, lines() paints the pieces itself.
    bool turned = turn_.on && !t.text().empty() && turnedText(t, l, px, tint, k);
    Placed at = lines(t, l, px, tint, k, !turned);
    // Shown during the first half of each second of unscaled time: at 12.3 it is visible, at 12.7
    // it is not.
    if (caretOf && std::fmod(time_, 1.0) < 0.5) {
        float lastX = at.caretX, lastTop = at.caretTop, lastH = at.caretHeight;
        // Empty text has no last character to follow, so the caret takes the height of one line at
        // the text's size and the place where the alignment would start it.
        if (l.lines.empty() || t.text().empty()) {
            int col = int(t.alignment) % 3, row = int(t.alignment) / 3;
            lastH = painter_.lineHeight(float(t.fontSize) * k);
            lastX = col == 0 ? px.x : col == 1 ? px.x + px.w / 2 : px.x + px.w;
            lastTop = row == 0 ? px.y : row == 1 ? px.y + (px.h - lastH) / 2 : px.y + px.h - lastH;
        }
        // Scales with the UI but does not get thinner than one pixel: at k 0.2 the 0.6 is raised
        // to 1.
        float cw = std::max(1.0f, 3 * k);
        Color c = mul(t.color, tint);
        // Leaves a gap of half the caret's width and uses the middle 80 percent of the line: at
        // height 40 it starts 4 down and is 32 tall.
        float x = lastX + cw / 2, y = lastTop + lastH * 0.1f, h = lastH * 0.8f;
        if (turn_.on) {
            // Built from single vertices so that its corners can be turned along with the label.
            int i0 = batch_.vertex(turn_.apply({x, y}), c);
            int i1 = batch_.vertex(turn_.apply({x + cw, y}), c);
            int i2 = batch_.vertex(turn_.apply({x + cw, y + h}), c);
            int i3 = batch_.vertex(turn_.apply({x, y + h}), c);
            batch_.triangle(i0, i1, i2);
            batch_.triangle(i0, i2, i3);
        } else {
            batch_.fillRect(x, y, cw, h, c, c);
        }
    }
}

// Draws a turned label as one textured quad, baking the texture when its key changes. False means
// that nothing was drawn and the caller has to paint the text; true includes the case where the
// tint is fully transparent.
bool UiDrawer::turnedText(const Text& t, const Layout& l, Rect px, Color tint, float k) {
    SDL_Renderer* r = batch_.renderer();
    if (!r) return false;
    // The texture holds the label as it is drawn unturned, rgb tint included; the tint's
    // alpha is applied when drawing so a fade costs no new texture.
    Color opaque = tint.withAlpha(1);
    // What the texture shows; the rect's size to a quarter pixel, as a moving rect's size
    // wobbles in the last float digits.
    std::string key = t.text();
    key += '\0';
    auto add = [&key](float v) { key.append(reinterpret_cast<const char*>(&v), sizeof v); };
    // 100.1 is stored as 100 and 100.2 as 100.25, so tiny wobbles mostly keep the key and the
    // texture.
    add(std::round(px.w * 4) / 4);
    add(std::round(px.h * 4) / 4);
    add(k);
    add(float(t.fontSize));
    add(t.lineSpacing);
    add(float(t.minSize));
    add(float(t.maxSize));
    add(float(int(t.alignment)));
    key += char((t.richText ? 1 : 0) | (t.bold ? 2 : 0) | (t.wrap ? 4 : 0) | (t.bestFit ? 8 : 0));
    for (float v : {opaque.r, opaque.g, opaque.b}) add(v);
    // Unlike a layout, the texture contains the colours, so a change of a run's colour has to make
    // a new one.
    for (const TextRun& run : t.runs())
        for (float v : {run.color.r, run.color.g, run.color.b, run.color.a}) add(v);
    if (t.outline) {
        for (float v : {t.outline->r, t.outline->g, t.outline->b, t.outline->a}) add(v);
        add(t.outlineWidth);
        // The outline's alpha in lines() depends on the text's alpha, so that belongs to the key
        // as well.
        add(std::min(1.0f, t.color.a));
    }
    Baked& b = baked_[&t];
    b.usedFrame = frame_;
    if (b.key != key) {
        // The old texture no longer matches, and bake() overwrites the pointer without freeing it,
        // so it is released first.
        dropBaked(b);
        b.key = std::move(key);  // kept on failure too: no new attempt every frame
        // The texture's box from the rect's top-left corner: the rect and the lines, with
        // room for outlines and glyphs that reach past their advance.
        Placed at = lines(t, l, px, opaque, k, false);
        float lineH = l.lines.empty() ? 0 : l.lines.front().height;
        // With an outline of 2 at k 1.5 and a line height of 24 this is 3 + 2 + 6 = 11 pixels on
        // each side.
        float margin = std::ceil((t.outline ? t.outlineWidth * k : 0) + 2 + 0.25f * lineH);
        // Offsets from the rect's corner, rounded outwards to whole pixels. The box contains the
        // rect even where the text is smaller, and x0 and y0 are negative because of the margin.
        float x0 = std::floor(std::min(at.left - px.x, 0.0f) - margin);
        float y0 = std::floor(std::min(at.top - px.y, 0.0f) - margin);
        float x1 = std::ceil(std::max(at.right - px.x, px.w) + margin);
        float y1 = std::ceil(std::max(at.bottom - px.y, px.h) + margin);
        b.w = int(x1 - x0);
        b.h = int(y1 - y0);
        b.origin = {x0, y0};
        // A box above 4096 on either side gets no texture, so the function returns false below.
        // bake() receives the rect shifted by -x0 and -y0, which puts the box's corner at the
        // texture's origin.
        if (b.w > 0 && b.h > 0 && b.w <= 4096 && b.h <= 4096)
            bake(b, t, l, {-x0, -y0, px.w, px.h}, opaque, k);
    }
    if (!b.texture) return false;
    float alpha = std::clamp(tint.a, 0.0f, 1.0f);
    if (alpha <= 0) return true;
    // Shapes collected so far have to go out first, so that they stay beneath the label.
    batch_.flush();
    Vec2 o{px.x + b.origin.x, px.y + b.origin.y};
    Vec2 corner[4] = {o, o + Vec2{float(b.w), 0}, o + Vec2{float(b.w), float(b.h)},
                      o + Vec2{0, float(b.h)}};
    static const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
    SDL_Vertex quad[4];
    // At alpha 0.5, a is 128. Premultiplied pixels need their colour scaled by the same 128;
    // straight ones keep 255 and are scaled by the blending.
    uint8_t a = uint8_t(std::lround(alpha * 255)), c = b.premultiplied ? a : 255;
    for (int i = 0; i < 4; ++i) {
        Vec2 p = turn_.apply(corner[i]);
        quad[i].position = {p.x, p.y};
        quad[i].color = {c, c, c, a};
        quad[i].tex_coord = {u[i], v[i]};
    }
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    batch_.texturedGeometry(b.texture, quad, 4, indices, 6);
    return true;
}

// Draws the label unturned into a new texture of out.w by out.h and stores it in out. On failure
// out.texture stays null. The renderer's target, viewport, draw colour and blend mode are saved
// and put back, since the frame's drawing continues afterwards.
void UiDrawer::bake(Baked& out, const Text& t, const Layout& l, Rect px, Color tint, float k) {
    SDL_Renderer* r = batch_.renderer();
    int w = out.w, h = out.h;
    SDL_Texture* target =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) return;
    // Drawn now, into its own texture, even while the frame's drawing is deferred.
    batch_.suspend();
    ++bakes_;
    SDL_Texture* old = SDL_GetRenderTarget(r);
    SDL_Rect view;
    SDL_RenderGetViewport(r, &view);
    Uint8 cr, cg, cb, ca;
    SDL_GetRenderDrawColor(r, &cr, &cg, &cb, &ca);
    SDL_BlendMode mode;
    SDL_GetRenderDrawBlendMode(r, &mode);
    bool drawn = false;
    if (SDL_SetRenderTarget(r, target) == 0) {
        // The frame's clip is in window pixels and would cut the label at the wrong place inside
        // the texture.
        batch_.setClip(nullptr);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        // Starts from fully transparent pixels, so whatever the glyphs do not cover stays clear.
        SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
        SDL_RenderClear(r);
        lines(t, l, px, tint, k, true);
        // Sent out while the texture is still the target; later, pending shapes would end up in
        // the frame instead.
        batch_.flush();
        drawn = true;
    }
    // Blended over clear pixels, the colours came out multiplied by their alpha. Renderers
    // that blend such pixels as they are draw the target itself; the others get a copy with
    // the alpha divided out (read back once per change of the label).
    SDL_BlendMode premultiplied = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    if (drawn && SDL_SetTextureBlendMode(target, premultiplied) == 0) {
        out.texture = target;
        out.premultiplied = true;
        // The texture now belongs to out; clearing the local pointer keeps the cleanup below from
        // destroying it.
        target = nullptr;
    } else if (drawn) {
        pixels_.assign(size_t(w) * size_t(h), 0);
        // Reads the current render target, so it has to happen before the old target is restored.
        if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels_.data(), w * 4) ==
            0) {
            for (uint32_t& p : pixels_) {
                uint32_t a = p >> 24;
                // Also avoids the division by zero in the lambda below.
                if (a == 0) {
                    p = 0;
                    continue;
                }
                // Divides by the alpha with rounding: at alpha 128 a stored 64 becomes (64 * 255 +
                // 64) / 128 = 128. The cap covers a channel that rounding left above its alpha.
                auto un = [a](uint32_t c) {
                    return std::min<uint32_t>(255, (c * 255 + a / 2) / a);
                };
                p = (a << 24) | (un((p >> 16) & 255) << 16) | (un((p >> 8) & 255) << 8) |
                    un(p & 255);
            }
            SDL_Texture* copy =
                SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
            if (copy && SDL_UpdateTexture(copy, nullptr, pixels_.data(), w * 4) == 0) {
                SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
                out.texture = copy;
                out.premultiplied = false;
            } else if (copy) {
                SDL_DestroyTexture(copy);
            }
        }
    }
    if (out.texture) SDL_SetTextureScaleMode(out.texture, SDL_ScaleModeLinear);
    if (out.texture) batch_.markFresh(out.texture);
    // The target goes back first, because the viewport set next applies to whichever target is
    // current.
    SDL_SetRenderTarget(r, old);
    SDL_RenderSetViewport(r, &view);
    SDL_SetRenderDrawColor(r, cr, cg, cb, ca);
    SDL_SetRenderDrawBlendMode(r, mode);
    batch_.resume();
    // Still set when a copy was made or a step failed; in both cases the target is no longer
    // needed.
    if (target) SDL_DestroyTexture(target);
    // Puts back the clip that node() stored, which was removed for drawing into the texture.
    batch_.setClip(&clip_);
}

// Clears the pointer after destroying the texture, so a second call does nothing. The key stays,
// and callers either replace it or erase the entry.
void UiDrawer::dropBaked(Baked& b) {
    if (b.texture) SDL_DestroyTexture(b.texture);
    b.texture = nullptr;
}

// Has to run while the SDL renderer still exists, because destroying a renderer also frees its
// textures.
UiDrawer::~UiDrawer() {
    for (auto& kv : baked_) dropBaked(kv.second);
}

// ---- turned shapes ----

Color UiDrawer::Shade::at(float y) const {
    // Nearly flat shapes would divide by almost zero, so they take the bottom colour. Otherwise y
    // grows downwards: with minY 10 and maxY 50, y 20 gives 0.75, close to the top colour.
    if (maxY - minY < 1e-3f) return bottom;
    return lerp(bottom, top, (maxY - y) / (maxY - minY));
}

namespace {

// Keeps the part of a convex polygon on one side of an axis line: coordinate `axis` of each
// point at least `v` (keepAbove) or at most `v`.
int clipSide(const Vec2* in, int n, Vec2* out, int axis, float v, bool keepAbove) {
    auto coord = [axis](Vec2 p) { return axis == 0 ? p.x : p.y; };
    auto inside = [&](Vec2 p) { return keepAbove ? coord(p) >= v : coord(p) <= v; };
    int m = 0;
    for (int i = 0; i < n; ++i) {
        // The last point is paired with the first, which closes the polygon.
        Vec2 a = in[i], b = in[(i + 1) % n];
        bool ia = inside(a), ib = inside(b);
        if (ia) out[m++] = a;
        if (ia != ib) {
            // Reached only if the ends lie on different sides, so the divisor is not zero. From 10
            // to 30 with v 15, t is 0.25.
            float t = (v - coord(a)) / (coord(b) - coord(a));
            out[m++] = a + (b - a) * t;
        }
    }
    return m;
}

}  // namespace

void UiDrawer::turnedTriangle(Vec2 a, Vec2 b, Vec2 c, const Shade& shade, const Rect* cut) {
    // Cutting a convex polygon along one line adds at most one point, so a triangle has no more
    // than 7 after four cuts and fits the arrays.
    Vec2 poly[16] = {a, b, c}, tmp[16];
    int n = 3;
    if (cut) {
        // The passes swap the two buffers; being four in number, they leave the result in poly,
        // which is read below. The cut happens before the turn, while the cut rect is still
        // parallel to the axes.
        n = clipSide(poly, n, tmp, 0, cut->x, true);
        n = clipSide(tmp, n, poly, 0, cut->x + cut->w, false);
        n = clipSide(poly, n, tmp, 1, cut->y, true);
        n = clipSide(tmp, n, poly, 1, cut->y + cut->h, false);
    }
    // Fewer than three points means that the triangle lies outside the cut.
    if (n < 3) return;
    int base = batch_.vertex(turn_.apply(poly[0]), shade.at(poly[0].y));
    for (int i = 1; i < n; ++i) batch_.vertex(turn_.apply(poly[i]), shade.at(poly[i].y));
    // A convex polygon splits into a fan from its first point: 5 points give 3 triangles. The
    // indices rely on the batch numbering consecutive vertices in sequence.
    for (int i = 1; i + 1 < n; ++i) batch_.triangle(base, base + i, base + i + 1);
}

// Fills a mesh with a vertical gradient and turns it. Vertices are first placed in unturned
// pixels, as both the gradient and the cut are defined there.
void UiDrawer::turnedMesh(const ShapeMesh& mesh, const Affine& m, Color bottom, Color top,
                          const Rect* cut) {
    if (mesh.indices.empty()) return;
    scratch_.clear();
    // Starts with an inverted range, so the first vertex sets both ends. The loop has to finish
    // before any colour is taken, since the gradient spans the mesh's full height.
    Shade shade{bottom, top, 1e30f, -1e30f};
    for (Vec2 v : mesh.vertices) {
        Vec2 p = m.apply(v);
        scratch_.push_back(p);
        shade.minY = std::min(shade.minY, p.y);
        shade.maxY = std::max(shade.maxY, p.y);
    }
    const std::vector<int>& idx = mesh.indices;
    // Cut triangles get vertices of their own, because the cut may add points; the uncut path
    // below shares vertices between triangles.
    if (cut) {
        for (size_t i = 0; i + 2 < idx.size(); i += 3)
            turnedTriangle(scratch_[size_t(idx[i])], scratch_[size_t(idx[i + 1])],
                           scratch_[size_t(idx[i + 2])], shade, cut);
        return;
    }
    int base = -1;
    for (size_t i = 0; i < scratch_.size(); ++i) {
        int v = batch_.vertex(turn_.apply(scratch_[i]), shade.at(scratch_[i].y));
        // The mesh counts its vertices from 0, so its indices are shifted by the batch index of
        // the first one.
        if (i == 0) base = v;
    }
    for (size_t i = 0; i + 2 < idx.size(); i += 3)
        batch_.triangle(base + idx[i], base + idx[i + 1], base + idx[i + 2]);
}

void UiDrawer::turnedStroke(const std::vector<Vec2>& loop, float width, Color color,
                            const Rect* cut) {
    // The batch's band, made here so it can be cut before the turn.
    strokeBand(loop, width, band_);
    if (band_.empty()) return;
    size_t n = loop.size();
    // With minY equal to maxY, the shade returns its bottom colour everywhere, giving an even
    // colour.
    Shade flat{color, color, 0, 0};
    for (size_t i = 0; i < n; ++i) {
        size_t j = (i + 1) % n;
        // The band holds two points per loop point, at 2i and 2i + 1. With 4 points, i 3 is joined
        // to j 0, which closes the band.
        Vec2 a = band_[2 * i], b = band_[2 * i + 1], c = band_[2 * j], d = band_[2 * j + 1];
        turnedTriangle(a, c, b, flat, cut);
        turnedTriangle(b, c, d, flat, cut);
    }
}

}  // namespace engine
