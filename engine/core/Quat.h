#pragma once
// Quaternion rotations of the transform hierarchy, and the Euler angles of the level
// files. Apart from Math.h's vectors, which every event carries: what does not rotate
// does not rebuild when this changes.
// Angles are degrees; a positive z angle turns counter-clockwise as the player sees it.

#include <cmath>

#include "engine/core/Math.h"

namespace engine {

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quat identity() { return {}; }
  constexpr bool operator==(const Quat&) const = default;

  static Quat axisAngle(Vec3 axis, float degrees) {
    Vec3 a = axis.normalized();
    float h = degrees * kDegToRad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
  }
  static Quat fromZ(float degrees) { return axisAngle({0, 0, 1}, degrees); }
  // Euler angles in degrees, applied z first, then x, then y (about fixed world axes).
  static Quat euler(Vec3 degrees) {
    return axisAngle({0, 1, 0}, degrees.y) * axisAngle({1, 0, 0}, degrees.x) * axisAngle({0, 0, 1}, degrees.z);
  }

  constexpr Quat operator*(Quat b) const {
    return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y - x * b.z + y * b.w + z * b.x,
            w * b.z + x * b.y - y * b.x + z * b.w, w * b.w - x * b.x - y * b.y - z * b.z};
  }
  constexpr Vec3 operator*(Vec3 v) const {
    Vec3 q{x, y, z};
    Vec3 t = cross(q, v) * 2.0f;
    return v + t * w + cross(q, t);
  }
  constexpr Quat inverse() const { return {-x, -y, -z, w}; }
  float length() const { return std::sqrt(x * x + y * y + z * z + w * w); }
  Quat normalized() const {
    float l = length();
    return l > 1e-6f ? Quat{x / l, y / l, z / l, w / l} : Quat{};
  }
  // The heading of the rotated x axis in the xy plane, in degrees in (-180, 180].
  float zAngle() const {
    Vec3 r = (*this) * Vec3{1, 0, 0};
    float a = std::atan2(r.y, r.x) * kRadToDeg;
    return a <= -180.0f ? 180.0f : a;
  }
};

inline Quat slerp(Quat a, Quat b, float t) {
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  if (d > 0.9995f) {
    return Quat{lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.z, b.z, t), lerp(a.w, b.w, t)}.normalized();
  }
  float th = std::acos(d);
  float s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

inline bool isFinite(Quat q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace engine
