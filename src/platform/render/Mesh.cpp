#include "platform/render/Mesh.h"

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>

#include "platform/core/Mathf.h"

namespace sp {

namespace {

constexpr int kSegments = 24;  // around the vertical axis
constexpr int kRings = 16;     // pole to pole on a sphere

struct Builder {
  Mesh m;
  uint16_t Vertex(Vector3 p, Vector3 n) {
    m.vertices.push_back({p, n.Normalized()});
    return static_cast<uint16_t>(m.vertices.size() - 1);
  }
  // Adds a triangle, winding it so that its outward side (the side its normals point to) is the
  // front: under the left-handed projection that is the side from which the corners appear
  // clockwise in right-handed terms, i.e. cross(b − a, c − a) points away from the normal.
  void Triangle(uint16_t a, uint16_t b, uint16_t c) {
    const auto& v = m.vertices;
    Vector3 face = Vector3::Cross(v[b].position - v[a].position, v[c].position - v[a].position);
    Vector3 n = v[a].normal + v[b].normal + v[c].normal;
    if (face.SqrMagnitude() < 1e-14f) return;  // a degenerate sliver at a pole
    if (Vector3::Dot(face, n) > 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
  }
  void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
};

// A ring of points of radius r at height y, with the normals given by `normal(angle)`.
template <typename N>
std::vector<uint16_t> Ring(Builder& b, float r, float y, N normal) {
  std::vector<uint16_t> ids;
  for (int i = 0; i <= kSegments; ++i) {
    float a = 2 * Mathf::PI * static_cast<float>(i) / kSegments;
    ids.push_back(b.Vertex({std::cos(a) * r, y, std::sin(a) * r}, normal(a)));
  }
  return ids;
}

void Cap(Builder& b, float r, float y, float up) {
  uint16_t centre = b.Vertex({0, y, 0}, {0, up, 0});
  auto ring = Ring(b, r, y, [&](float) { return Vector3(0, up, 0); });
  for (int i = 0; i < kSegments; ++i) b.Triangle(centre, ring[i], ring[i + 1]);
}

void Box(Builder& b) {
  for (int axis = 0; axis < 3; ++axis)
    for (float s : {-1.0f, 1.0f}) {
      Vector3 n, u, v;
      n[axis] = s;
      u[(axis + 1) % 3] = 0.5f;
      v[(axis + 2) % 3] = 0.5f;
      Vector3 c = n * 0.5f;
      uint16_t i0 = b.Vertex(c - u - v, n), i1 = b.Vertex(c + u - v, n), i2 = b.Vertex(c + u + v, n),
               i3 = b.Vertex(c - u + v, n);
      b.Quad(i0, i1, i2, i3);
    }
}

// A sphere of radius 0.5 split at the equator and pulled apart by `stretch` (a capsule's straight
// part; 0 for a plain sphere).
void Sphere(Builder& b, float stretch) {
  std::vector<std::vector<uint16_t>> rings;
  for (int r = 0; r <= kRings; ++r) {
    float phi = Mathf::PI * static_cast<float>(r) / kRings;  // 0 at the top
    float y = std::cos(phi) * 0.5f, rad = std::sin(phi) * 0.5f;
    float shift = (r <= kRings / 2 ? 0.5f : -0.5f) * stretch;
    auto ring = Ring(b, rad, y + shift, [&](float a) {
      return Vector3(std::cos(a) * std::sin(phi), std::cos(phi), std::sin(a) * std::sin(phi));
    });
    rings.push_back(std::move(ring));
    if (r == kRings / 2 && stretch > 0) {  // the equator twice: the straight side between
      rings.push_back(
          Ring(b, rad, y - 0.5f * stretch, [&](float a) { return Vector3(std::cos(a), 0, std::sin(a)); }));
    }
  }
  for (size_t r = 0; r + 1 < rings.size(); ++r)
    for (int i = 0; i < kSegments; ++i)
      b.Quad(rings[r][i], rings[r][i + 1], rings[r + 1][i + 1], rings[r + 1][i]);
}

void Cylinder(Builder& b) {
  auto side = [](float a) { return Vector3(std::cos(a), 0, std::sin(a)); };
  auto top = Ring(b, 0.5f, 0.5f, side), bottom = Ring(b, 0.5f, -0.5f, side);
  for (int i = 0; i < kSegments; ++i) b.Quad(bottom[i], bottom[i + 1], top[i + 1], top[i]);
  Cap(b, 0.5f, 0.5f, 1);
  Cap(b, 0.5f, -0.5f, -1);
}

void Cone(Builder& b) {
  // The side's normal leans up by the slope: radius 0.5 over height 1.
  auto side = [](float a) { return Vector3(std::cos(a), 0.5f, std::sin(a)); };
  auto base = Ring(b, 0.5f, -0.5f, side);
  for (int i = 0; i < kSegments; ++i) {
    float a = 2 * Mathf::PI * (static_cast<float>(i) + 0.5f) / kSegments;
    uint16_t apex = b.Vertex({0, 0.5f, 0}, side(a));
    b.Triangle(base[i], base[i + 1], apex);
  }
  Cap(b, 0.5f, -0.5f, -1);
}

void Plane(Builder& b) {
  Vector3 n{0, 1, 0};
  b.Quad(b.Vertex({-0.5f, 0, -0.5f}, n), b.Vertex({0.5f, 0, -0.5f}, n), b.Vertex({0.5f, 0, 0.5f}, n),
         b.Vertex({-0.5f, 0, 0.5f}, n));
}

void QuadShape(Builder& b) {
  Vector3 n{0, 0, -1};  // faces a camera that looks along +z
  b.Quad(b.Vertex({-0.5f, -0.5f, 0}, n), b.Vertex({0.5f, -0.5f, 0}, n), b.Vertex({0.5f, 0.5f, 0}, n),
         b.Vertex({-0.5f, 0.5f, 0}, n));
}

}  // namespace

Mesh Mesh::Build(MeshKey key) {
  Builder b;
  float capsuleHeight = static_cast<float>(key.ratio) / 20.0f;
  switch (key.shape) {
    case MeshShape::Box:
      Box(b);
      break;
    case MeshShape::Sphere:
      Sphere(b, 0);
      break;
    case MeshShape::Capsule:
      Sphere(b, capsuleHeight - 1);
      break;
    case MeshShape::Cylinder:
      Cylinder(b);
      break;
    case MeshShape::Cone:
      Cone(b);
      break;
    case MeshShape::Plane:
      Plane(b);
      break;
    case MeshShape::Quad:
      QuadShape(b);
      break;
  }
  Bounds bounds(b.m.vertices[0].position, Vector3::Zero());
  for (const MeshVertex& v : b.m.vertices) bounds.Encapsulate(v.position);
  b.m.bounds = bounds;
  return std::move(b.m);
}

const Mesh& Mesh::Get(MeshKey key) {
  static std::mutex lock;
  static std::map<uint32_t, std::unique_ptr<Mesh>> cache;
  std::lock_guard<std::mutex> guard(lock);
  auto& slot = cache[key.Packed()];
  if (!slot) slot = std::make_unique<Mesh>(Build(key));
  return *slot;
}

MeshKey Mesh::KeyFor(MeshShape shape, Vector3 size) {
  if (shape != MeshShape::Capsule) return {shape, 20};
  float width = std::fmax(std::fabs(size.x), std::fabs(size.z));
  float ratio = width > 1e-6f ? std::fabs(size.y) / width : 1;
  int steps = static_cast<int>(std::lround(ratio * 20));
  return {shape, steps < 20 ? 20 : (steps > 400 ? 400 : steps)};
}

Vector3 Mesh::ScaleFor(MeshKey key, Vector3 size) {
  if (key.shape != MeshShape::Capsule) return size;
  return {size.x, size.y / (static_cast<float>(key.ratio) / 20.0f), size.z};
}

Bounds Mesh::LocalBounds(MeshShape shape, Vector3 size, Vector3 center) {
  Vector3 s = Vector3::Abs(size);
  if (shape == MeshShape::Plane) s.y = 0;
  if (shape == MeshShape::Quad) s.z = 0;
  return Bounds(center, s);
}

Bounds TransformBounds(const Matrix4x4& m, const Bounds& local) {
  // Centre carried as a point, extents through the absolute values of the linear part.
  Vector3 c = m.MultiplyPoint(local.center), e = local.Extents();
  Vector3 out;
  for (int r = 0; r < 3; ++r)
    out[r] = std::fabs(m.m[0][r]) * e.x + std::fabs(m.m[1][r]) * e.y + std::fabs(m.m[2][r]) * e.z;
  return Bounds(c, out * 2);
}

}  // namespace sp
