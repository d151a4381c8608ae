/*
 * Draws a frame with OpenGL ES 3.0 into an offscreen target and copies it to the window. Init has
 * to succeed first; a frame then runs from BeginFrame through DrawScene and DrawScreen calls to
 * EndFrame. DrawScene uploads the mesh instances once, fills the shadow map from them, then draws
 * meshes, particles and lines. Programs and meshes are built on first use and kept in maps,
 * textures are found by id, and Restore empties all three maps after a lost context. The passes
 * share the GL's global state, so their order matters and leftovers are reset between them.
 */
#include "platform/render/GlBackend.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/Shader.h"

namespace sp {

namespace {

constexpr GLuint kInstanceStride = sizeof(MeshInstance);
constexpr GLuint kParticleStride = sizeof(ParticleInstance);
// The attribute offsets below are written by hand, so a changed struct must stop the build here:
// 96 is six vec4s of 16 bytes, 48 is two vec4s, three floats and 4 bytes over, 20 is two float
// pairs and four bytes.
static_assert(sizeof(MeshInstance) == 96 && sizeof(ParticleInstance) == 48 && sizeof(ScreenVertex) == 20);

// While a buffer is bound to GL_ARRAY_BUFFER, the GL reads the pointer argument of
// glVertexAttribPointer as a byte offset into that buffer.
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Grows a stream buffer when needed and uploads `bytes` to its start (the old contents are
// dropped first, so the driver need not wait for the previous frame's draws).
void Upload(GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  // Half as much again is kept in reserve, so a slowly growing scene does not enlarge the buffer
  // each frame: 1000 bytes into a capacity of 400 makes it 1500. The capacity never shrinks here.
  if (bytes > capacity) capacity = bytes + bytes / 2;
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

void SetMatrix(GLint loc, const Matrix4x4& m) {
  // A location of -1 means that the program does not use the uniform. GL_FALSE means no
  // transposing, so the matrix data must lie column by column.
  if (loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, m.data());
}
void SetVector(GLint loc, Vector3 v) {
  if (loc >= 0) glUniform3f(loc, v.x, v.y, v.z);
}
void SetColor(GLint loc, Color c) {
  if (loc >= 0) glUniform4f(loc, c.r, c.g, c.b, c.a);
}
void SetFloat(GLint loc, float v) {
  if (loc >= 0) glUniform1f(loc, v);
}

}  // namespace

GlBackend::~GlBackend() {
  if (!ready_) return;
  programs_.clear();
  for (auto& [key, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  // The built-in white and particle textures are in this map too, so they need no deletion of
  // their own.
  for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
  GLuint buffers[] = {instanceBuffer_, particleCorners_, particleBuffer_, screenBuffer_, lineBuffer_};
  glDeleteBuffers(5, buffers);
  GLuint vaos[] = {particleVao_, screenVao_, lineVao_};
  glDeleteVertexArrays(3, vaos);
  glDeleteTextures(1, &shadowTexture_);
  glDeleteFramebuffers(1, &shadowFbo_);
  // The target is made by the first BeginFrame, so a backend that never began a frame has none.
  if (targetFbo_) {
    glDeleteFramebuffers(1, &targetFbo_);
    glDeleteRenderbuffers(1, &targetColor_);
    glDeleteRenderbuffers(1, &targetDepth_);
  }
}

bool GlBackend::Init(std::string& error) {
  GLint major = 0;
  // A context older than 3.0 does not know this query and leaves `major` at 0, which fails the
  // test as well.
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  if (major < 3) {
    error = "OpenGL ES 3.0 is needed";
    return false;
  }
  depthShader_ = Shader::TryLoad("Shader/Depth", &error);
  // Each load runs only if the one before it succeeded, so `error` keeps the reason of the first
  // failure and testing the last pointer covers all four.
  screenShader_ = depthShader_ ? Shader::TryLoad("Shader/Screen", &error) : nullptr;
  fallbackShader_ = screenShader_ ? Shader::TryLoad("Shader/Lit", &error) : nullptr;
  lineShader_ = fallbackShader_ ? Shader::TryLoad("Shader/Line", &error) : nullptr;
  if (!lineShader_) return false;

  glGenBuffers(1, &instanceBuffer_);

  // Particles: four corners of a unit quad, drawn as a strip per instance.
  const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
  glGenVertexArrays(1, &particleVao_);
  glBindVertexArray(particleVao_);
  glGenBuffers(1, &particleCorners_);
  glBindBuffer(GL_ARRAY_BUFFER, particleCorners_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, Offset(0));
  glGenBuffers(1, &particleBuffer_);
  // Attributes 1 to 3 advance once per instance instead of once per corner. Their pointers are
  // left unset here because DrawParticles sets them for each batch.
  for (GLuint a = 1; a <= 3; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }

  glGenVertexArrays(1, &screenVao_);
  glBindVertexArray(screenVao_);
  glGenBuffers(1, &screenBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, screenBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ScreenVertex), Offset(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ScreenVertex), Offset(8));
  glEnableVertexAttribArray(2);
  // The four bytes at offset 16 are normalized: 255 reaches the shader as 1.0. This layout is
  // recorded in the vertex array once, and DrawScreen only refills the buffer behind it.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ScreenVertex), Offset(16));

  glGenVertexArrays(1, &lineVao_);
  glBindVertexArray(lineVao_);
  glGenBuffers(1, &lineBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), Offset(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex), Offset(12));
  glBindVertexArray(0);

  // The shadow map: depth compared in the sampler, linear filtering for a soft edge.
  glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  GLenum none = GL_NONE;
  // This framebuffer has depth and no colour attachment, so colour writing and reading are both
  // switched off for it.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  bool shadowOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!shadowOk) {
    error = "the shadow map cannot be drawn into";
    return false;
  }

  // Must be set before the textures below are made: CreateTexture returns 0 while the backend is
  // not ready.
  ready_ = true;
  const uint8_t white[4] = {255, 255, 255, 255};
  whiteTexture_ = CreateTexture(1, 1, TextureFormat::Rgba8, white);
  constexpr int kSpot = 64;
  std::vector<uint8_t> spot(kSpot * kSpot * 4, 255);
  for (int y = 0; y < kSpot; ++y)
    for (int x = 0; x < kSpot; ++x) {
      // Texel centres are mapped to -1..1, and the alpha falls off as (1 - r²)², reaching 0 at the
      // circle's rim. At x = y = 32 both offsets are 0.0156, r² is about 0.0005 and the alpha byte
      // becomes 254; in the corner x = y = 0, r² is about 1.94 and the alpha is 0.
      float dx = (static_cast<float>(x) + 0.5f) / kSpot * 2 - 1,
            dy = (static_cast<float>(y) + 0.5f) / kSpot * 2 - 1;
      float r2 = dx * dx + dy * dy;
      float a = r2 >= 1 ? 0 : (1 - r2) * (1 - r2);
      spot[(y * kSpot + x) * 4 + 3] = static_cast<uint8_t>(a * 255);
    }
  particleTexture_ = CreateTexture(kSpot, kSpot, TextureFormat::Rgba8, spot.data());
  if (glGetError() != GL_NO_ERROR) {
    error = "the GL reported an error while setting up";
    return false;
  }
  return true;
}

bool GlBackend::Restore(std::string& error) {
  // The ids belong to the lost context, so they are zeroed before the map destroys the program
  // objects; otherwise they could be taken for objects of the new context.
  for (auto& [shader, program] : programs_)
    if (program) program->Abandon();
  programs_.clear();
  meshes_.clear();
  textures_.clear();  // nextTexture_ goes on counting: an id of the old generation finds nothing
  targetFbo_ = targetColor_ = targetDepth_ = shadowFbo_ = shadowTexture_ = 0;
  instanceBuffer_ = particleVao_ = particleCorners_ = particleBuffer_ = 0;
  screenVao_ = screenBuffer_ = lineVao_ = lineBuffer_ = 0;
  // Zero capacities go with the new, empty buffers: an old capacity would make the next Upload
  // allocate for a scene that may be long gone.
  instanceCapacity_ = particleCapacity_ = screenCapacity_ = lineCapacity_ = 0;
  width_ = height_ = 0;
  // Until Init sets this again, the drawing calls return early instead of using the zeroed object
  // names.
  ready_ = false;
  ++generation_;
  // The loss itself may still be reported once; it is no fault of the new objects.
  for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
  }
  // Init makes the built-in textures under fresh ids. If ids 1 to 4 were given out before the
  // loss, white becomes 5 and the particle spot 6.
  return Init(error);
}

bool GlBackend::Compile(const Shader& shader, std::string& error) {
  // A throwaway program, gone when this returns: nothing enters programs_, so a later draw with
  // the same shader builds it again.
  GlProgram p;
  return p.Build(shader, error);
}

GlProgram* GlBackend::ProgramFor(const Shader* shader) {
  auto it = programs_.find(shader);
  if (it != programs_.end()) return it->second.get();
  auto p = std::make_unique<GlProgram>();
  std::string error;
  if (!p->Build(*shader, error)) {
    Log::Error("shader '" + shader->path() + "' (" + shader->sourcePath() +
               ".glsl) does not build: " + error);
    p.reset();
  }
  // A failed build is stored as null, so the error is logged once and the shader is not compiled
  // again on every draw. Callers must check for null, and must pass a shader that is not null
  // themselves.
  return programs_.emplace(shader, std::move(p)).first->second.get();
}

GlBackend::GpuMesh& GlBackend::MeshFor(MeshKey key) {
  auto it = meshes_.find(key.Packed());
  if (it != meshes_.end()) return it->second;
  const Mesh& mesh = Mesh::Get(key);
  GpuMesh g;
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
               mesh.vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(12));
  glGenBuffers(1, &g.ibo);
  // The index buffer binding is part of the vertex array, so it must happen while g.vao is bound.
  // That is why the draws need only bind the vertex array, and why it is unbound before returning.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint16_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  // The per-instance attributes are switched on here, but PointInstances must aim them at a batch
  // before each draw.
  for (GLuint a = 2; a <= 7; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  g.indexCount = static_cast<int>(mesh.indices.size());
  glBindVertexArray(0);
  // References into a std::map stay valid when other meshes are added, so the caller may hold this
  // one while drawing.
  return meshes_.emplace(key.Packed(), g).first->second;
}

void GlBackend::ResizeTarget(int width, int height) {
  if (targetFbo_ && width == width_ && height == height_) return;
  // The names are generated once; a change of size only gives the two renderbuffers new storage,
  // whose contents are undefined until BeginFrame clears them.
  if (!targetFbo_) {
    glGenFramebuffers(1, &targetFbo_);
    glGenRenderbuffers(1, &targetColor_);
    glGenRenderbuffers(1, &targetDepth_);
  }
  width_ = width;
  height_ = height;
  glBindRenderbuffer(GL_RENDERBUFFER, targetColor_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, targetDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, targetColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, targetDepth_);
}

void GlBackend::BeginFrame(int width, int height, Color background) {
  if (!ready_) return;
  ++frame_;
  // A minimized window may report a size of 0, and a renderbuffer without area would leave the
  // framebuffer incomplete, so each side is at least 1.
  ResizeTarget(width > 0 ? width : 1, height > 0 ? height : 1);
  glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
  glViewport(0, 0, width_, height_);
  // glClear obeys both the depth mask and the scissor, so a mask left off or a clip left on would
  // clear only part of the target.
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(background.r, background.g, background.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlBackend::SetFrameUniforms(GlProgram& p, const DrawList& list, bool shadowsOn) {
  // Uniform values stay with a program when another is used, so once a frame is enough. The first
  // call after BeginFrame decides the values, `shadowsOn` included, for the rest of that frame.
  // frame_ is at least 1 by then, so a new program with frameSet 0 is always filled. The program
  // must be in use already, since glUniform acts on the current one.
  if (p.frameSet == frame_) return;
  p.frameSet = frame_;
  const FrameView& v = list.view;
  const FrameLight& l = list.light;
  SetMatrix(p.location(GlProgram::kViewProjection), v.viewProjection);
  SetVector(p.location(GlProgram::kCameraPosition), v.position);
  SetVector(p.location(GlProgram::kCameraRight), v.right);
  SetVector(p.location(GlProgram::kCameraUp), v.up);
  SetVector(p.location(GlProgram::kLightDirection), l.direction);
  SetColor(p.location(GlProgram::kLightColor), l.color);
  SetColor(p.location(GlProgram::kAmbient), l.ambient);
  SetMatrix(p.location(GlProgram::kShadowMatrix), l.shadowViewProjection);
  SetFloat(p.location(GlProgram::kShadowStrength), l.shadowStrength);
  SetFloat(p.location(GlProgram::kShadowsOn), shadowsOn ? 1.0f : 0.0f);
  SetFloat(p.location(GlProgram::kTime), v.time);
}

void GlBackend::ApplyState(const Shader& s) {
  if (s.blend() == Shader::Blend::Off) {
    glDisable(GL_BLEND);
  } else {
    glEnable(GL_BLEND);
    // Colour and alpha blend apart to keep the target's alpha whole: with alpha blending, 0.5 over
    // 1 gives 0.5 + 1 × 0.5 = 1, and the additive case leaves the target's alpha as it was.
    if (s.blend() == Shader::Blend::Alpha)
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  }
  if (s.cull() == Shader::Cull::Back) {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
  } else {
    glDisable(GL_CULL_FACE);
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // With depth writing off, the mask stays off after the draw, and would also stop the next depth
  // clear; DrawScene turns it on again at its end.
  glDepthMask(s.depthWrite() ? GL_TRUE : GL_FALSE);
}

void GlBackend::PointInstances(uint32_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // OpenGL ES 3.0 has no draw call with a first instance, so the pointers are moved instead. For
  // first = 10 the base is 960: the matrix columns start at 960, 976, 992 and 1008, the other two
  // vec4s at 1024 and 1040. The mesh's vertex array must be bound, as it records these pointers.
  size_t base = static_cast<size_t>(first) * kInstanceStride;
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, kInstanceStride, Offset(base + c * 16));
  glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, kInstanceStride, Offset(base + 64));
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, kInstanceStride, Offset(base + 80));
}

void GlBackend::DrawScene(const DrawList& list) {
  if (!ready_) return;
  // The shadow pass and the mesh batches index into this one upload, so it comes before both.
  Upload(instanceBuffer_, instanceCapacity_, list.instances.data(), list.instances.size() * kInstanceStride);

  bool shadows = list.light.shadows && list.light.shadowStrength > 0;
  if (shadows) DrawShadows(list);

  // DrawShadows leaves its own framebuffer and viewport set, so the frame target is put back here.
  glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
  glViewport(0, 0, width_, height_);
  // The shadow map sits on unit 1 and the surface texture on unit 0. Unit 0 is made active last
  // because later texture binds go to the active unit.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, textures_[whiteTexture_].id);
  // Opaque batches come first so that their depth hides what lies behind them; transparent batches
  // and particles then blend over the finished surfaces.
  DrawBatches(list.opaque, list, shadows);
  DrawBatches(list.transparent, list, shadows);
  DrawParticles(list);
  DrawLines(list);

  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
}

void GlBackend::DrawShadows(const DrawList& list) {
  GlProgram* p = ProgramFor(depthShader_);
  if (!p) return;
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);  // thin parts and planes cast from either side
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth away from the light, more on steep slopes, so that a lit surface does
  // not shadow itself through rounding.
  glPolygonOffset(2.0f, 4.0f);
  glUseProgram(p->id());
  // Set directly and not through SetFrameUniforms, which would put the camera's matrix here
  // instead of the light's.
  SetMatrix(p->location(GlProgram::kViewProjection), list.light.shadowViewProjection);
  for (const MeshBatch& b : list.opaque) {
    if (!b.castShadows) continue;
    GpuMesh& m = MeshFor(b.mesh);
    glBindVertexArray(m.vao);
    PointInstances(b.first);
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(b.count));
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlBackend::DrawBatches(const std::vector<MeshBatch>& batches, const DrawList& list, bool shadowsOn) {
  for (const MeshBatch& b : batches) {
    const Shader* s = b.shader && b.shader->kind() == Shader::Kind::Mesh ? b.shader : fallbackShader_;
    GlProgram* p = ProgramFor(s);
    // `s` is changed along with the program, so that ApplyState below uses the fallback's blending
    // and culling too. If the fallback has no program either, the batch is skipped.
    if (!p && s != fallbackShader_) p = ProgramFor(s = fallbackShader_);
    if (!p) continue;
    glUseProgram(p->id());
    SetFrameUniforms(*p, list, shadowsOn);
    ApplyState(*s);
    GpuMesh& m = MeshFor(b.mesh);
    glBindVertexArray(m.vao);
    PointInstances(b.first);
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(b.count));
  }
}

void GlBackend::DrawParticles(const DrawList& list) {
  if (list.particles.empty()) return;
  Upload(particleBuffer_, particleCapacity_, list.particles.data(), list.particles.size() * kParticleStride);
  glBindVertexArray(particleVao_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, textures_[particleTexture_].id);
  for (const ParticleBatch& b : list.particleBatches) {
    if (!b.shader || b.shader->kind() != Shader::Kind::Particle) continue;
    GlProgram* p = ProgramFor(b.shader);
    if (!p) continue;
    glUseProgram(p->id());
    SetFrameUniforms(*p, list, false);
    ApplyState(*b.shader);
    // The same shift as in PointInstances, with 48 bytes a particle: first = 3 puts the three
    // attributes at 144, 160 and 176.
    size_t base = static_cast<size_t>(b.first) * kParticleStride;
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, kParticleStride, Offset(base));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kParticleStride, Offset(base + 16));
    // Rotation, aspect and solid, one after the other.
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, kParticleStride, Offset(base + 32));
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(b.count));
  }
}

void GlBackend::DrawLines(const DrawList& list) {
  if (list.lines.empty()) return;
  GlProgram* p = ProgramFor(lineShader_);
  if (!p) return;
  glUseProgram(p->id());
  SetFrameUniforms(*p, list, false);
  // ApplyState switches the depth test on, so switching it off has to come after it.
  ApplyState(*lineShader_);
  glDisable(GL_DEPTH_TEST);  // over the scene: colliders inside walls show too
  glBindVertexArray(lineVao_);
  // Upload may give the buffer new storage but keeps its name, so the pointers recorded in
  // lineVao_ by Init still hold.
  Upload(lineBuffer_, lineCapacity_, list.lines.data(), list.lines.size() * sizeof(LineVertex));
  // Two vertices make a line; clearing the lowest bit drops an unpaired last one, so 7 vertices
  // draw 6.
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(list.lines.size() & ~size_t{1}));
}

void GlBackend::DrawScreen(const ScreenVertex* vertices, size_t count, TextureId texture, ScreenBlend blend,
                           ScreenClip clip) {
  if (!ready_ || count == 0) return;
  GlProgram* p = ProgramFor(screenShader_);
  if (!p) return;
  // Id 0 asks for no texture and gets the white one. So does an id that is no longer known, such
  // as one from before a Restore.
  const Texture* t = FindTexture(texture ? texture : whiteTexture_);
  if (!t) t = FindTexture(whiteTexture_);
  glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
  glViewport(0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  if (blend == ScreenBlend::Alpha)
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  else
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  glUseProgram(p->id());
  if (p->location(GlProgram::kScreenSize) >= 0)
    glUniform2f(p->location(GlProgram::kScreenSize), static_cast<float>(width_), static_cast<float>(height_));
  SetFloat(p->location(GlProgram::kAlphaTexture), t->format == TextureFormat::Alpha8 ? 1.0f : 0.0f);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, t->id);
  if (!clip.whole) {
    glEnable(GL_SCISSOR_TEST);
    // The clip goes to the GL unchanged, so it counts in target pixels from the lower left corner.
    // A negative size would be a GL error that leaves the old scissor in place; as 0 it cuts
    // everything away.
    glScissor(clip.x, clip.y, std::max(0, clip.width), std::max(0, clip.height));
  }
  glBindVertexArray(screenVao_);
  Upload(screenBuffer_, screenCapacity_, vertices, count * sizeof(ScreenVertex));
  // Only whole triangles are drawn: of 8 vertices the last 2 are left out.
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count - count % 3));
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);  // the 3D pass and the next screen draw start uncut
}

void GlBackend::EndFrame() {
  if (!ready_ || !targetFbo_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, targetFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // The target keeps its picture after the copy, which lets ReadPixels work after EndFrame. Both
  // rectangles have the same size, so nothing is scaled.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GlBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  if (!ready_ || !targetFbo_) return false;
  width = width_;
  height = height_;
  rgba.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  GLint previous = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, targetFbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // The GL delivers the bottom row first. The caller's framebuffer binding for reading is put back
  // afterwards.
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
  return glGetError() == GL_NO_ERROR;
}

void GlBackend::Finish() {
  if (ready_) glFinish();
}

TextureId GlBackend::CreateTexture(int width, int height, TextureFormat format, const void* pixels) {
  if (!ready_) return 0;
  Texture t{0, format, width, height};
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  // Rows are packed without padding. With the default alignment of 4, an Alpha8 image 3 pixels
  // wide would be read as 4 bytes a row and come out skewed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (format == TextureFormat::Rgba8)
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  // The GL's default minifying filter expects mipmaps; as none are made, the texture would count
  // as incomplete without this.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Ids count up from 1 and are not reused, which leaves 0 free to mean no texture or a failed
  // creation.
  TextureId id = nextTexture_++;
  textures_[id] = t;
  return id;
}

void GlBackend::UpdateTexture(TextureId id, int x, int y, int width, int height, const void* pixels) {
  const Texture* t = FindTexture(id);
  if (!t || !pixels) return;
  glBindTexture(GL_TEXTURE_2D, t->id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // The rectangle must lie inside the texture, and the pixels must be in the format it was created
  // with.
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, t->format == TextureFormat::Rgba8 ? GL_RGBA : GL_RED,
                  GL_UNSIGNED_BYTE, pixels);
}

void GlBackend::DestroyTexture(TextureId id) {
  if (id == whiteTexture_ || id == particleTexture_) return;  // built in, kept for the backend's life
  auto it = textures_.find(id);
  // An unknown id is ignored, so a holder may still give back a texture from before a Restore
  // without hitting a newer one.
  if (it == textures_.end()) return;
  glDeleteTextures(1, &it->second.id);
  textures_.erase(it);
}

const GlBackend::Texture* GlBackend::FindTexture(TextureId id) const {
  auto it = textures_.find(id);
  return it == textures_.end() ? nullptr : &it->second;
}

}  // namespace sp
