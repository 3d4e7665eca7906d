/*
 * Turns anchors, pivot and offsets into the Transform's local position, and reads the canvas rect
 * back from the Transform. The local position is shared with code that moves the object directly,
 * so the last reference and the last position written are remembered to tell such a move from the
 * layout's own. Sizes are worked out on demand up the chain of parent rects.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
Vec2 mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

RectTransform* RectTransform::parentRect() const {
  Transform* p = transform().parent();
  return p ? p->gameObject().getComponent<RectTransform>() : nullptr;
}

Vec2 RectTransform::size() const {
  RectTransform* parent = parentRect();
  if (!parent) return sizeDelta_;
  // Anchors 0 and 1 under a parent 1080 wide with a delta of -40 give 1040. Without a parent rect
  // the anchors have no effect.
  return mul(anchorMax_ - anchorMin_, parent->size()) + sizeDelta_;
}

Vec2 RectTransform::anchorReference() const {
  RectTransform* parent = parentRect();
  if (!parent) return {};
  Vec2 ps = parent->size();
  Vec2 origin = -mul(parent->pivot(), ps);  // the parent's top-left, from its pivot
  Vec2 lo = origin + mul(anchorMin_, ps);
  Vec2 hi = origin + mul(anchorMax_, ps);
  // With both anchors equal this is the anchor itself; otherwise it lies between them at the
  // pivot's fraction.
  return lo + mul(hi - lo, pivot_);
}

void RectTransform::takeExternalMove() {
  Vec2 local = transform().localPosition().xy();
  // A position other than the one last written came from outside. It is measured against the old
  // reference, since the parent may have changed size meanwhile: a move to 130 with reference 100
  // becomes an offset of 30.
  if (laidOut_ && !(local == lastLocal_)) {
    anchoredPosition_ = local - lastReference_;
    lastLocal_ = local;
  }
}

Vec2 RectTransform::anchoredPosition() const {
  Vec2 local = transform().localPosition().xy();
  if (laidOut_ && !(local == lastLocal_)) return local - lastReference_;
  return anchoredPosition_;
}

void RectTransform::applyLayout() {
  takeExternalMove();
  Vec2 ref = anchorReference();
  Vec2 local = ref + anchoredPosition_;
  Vec3 current = transform().localPosition();
  // Written only on a difference; z is left as it was.
  if (!(current.xy() == local)) transform().setLocalPosition({local, current.z});
  lastReference_ = ref;
  lastLocal_ = local;
  laidOut_ = true;
}

void RectTransform::setAnchorMin(Vec2 a) {
  takeExternalMove();
  anchorMin_ = a;
  applyLayout();
}
void RectTransform::setAnchorMax(Vec2 a) {
  takeExternalMove();
  anchorMax_ = a;
  applyLayout();
}
void RectTransform::setAnchors(Vec2 min, Vec2 max) {
  takeExternalMove();
  anchorMin_ = min;
  anchorMax_ = max;
  applyLayout();
}
void RectTransform::setPivot(Vec2 p) {
  takeExternalMove();
  pivot_ = p;
  applyLayout();
}
void RectTransform::setSizeDelta(Vec2 s) {
  takeExternalMove();
  sizeDelta_ = s;
  applyLayout();
}
void RectTransform::setAnchoredPosition(Vec2 p) {
  // Must come before the assignment: applyLayout() would otherwise find the outside move itself
  // and overwrite the new position with it.
  takeExternalMove();
  anchoredPosition_ = p;
  applyLayout();
}

void RectTransform::place(Vec2 anchor, Vec2 size, Vec2 position, Vec2 pivot) {
  anchorMin_ = anchorMax_ = anchor;
  pivot_ = pivot;
  sizeDelta_ = size;
  anchoredPosition_ = position;
  laidOut_ = false;  // a fresh placement wins over any earlier move
  applyLayout();
}

void RectTransform::stretch(float left, float top, float right, float bottom) {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  // Margins of 20 left and 40 right with pivot 0.5 make the box 60 narrower and put its pivot 20 -
  // 30 = -10 from the parent's middle.
  sizeDelta_ = {-(left + right), -(top + bottom)};
  // The box spans the parent less the margins, whatever the pivot.
  anchoredPosition_ = {left - (left + right) * pivot_.x, top - (top + bottom) * pivot_.y};
  laidOut_ = false;
  applyLayout();
}

RectF RectTransform::canvasRect() const {
  Vec3 p = transform().position();
  Vec3 s = transform().lossyScale();
  Vec2 sz = size();
  RectF r{p.x - pivot_.x * sz.x * s.x, p.y - pivot_.y * sz.y * s.y, sz.x * s.x, sz.y * s.y};
  // A negative scale gives a negative width: x 300 with width -100 becomes x 200 with width 100.
  if (r.w < 0) {
    r.x += r.w;
    r.w = -r.w;
  }
  if (r.h < 0) {
    r.y += r.h;
    r.h = -r.h;
  }
  return r;
}

Vec2 RectTransform::canvasCentre() const {
  RectF r = canvasRect();
  return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

}  // namespace engine
