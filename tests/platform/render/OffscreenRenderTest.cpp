// Pictures drawn offscreen with the real GL backend, checked by their properties with a
// tolerance. A test that fails writes its picture next to the test's temporary files.
// Skipped where no GL context can be made.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "../../support/OffscreenGraphics.h"
#include "platform/app/Screen.h"
#include "platform/content/Resources.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/DrawList.h"
#include "platform/render/GlBackend.h"
#include "platform/render/Graphics.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Shader.h"
#include "platform/render/Window.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"

namespace sp {
namespace {

// Pixels read back from the backend. With rows bottom-up, (0, 0) is the bottom-left pixel, the
// same origin as the camera's screen points, so those can be used as indices without flipping y.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows bottom-up
  // Four bytes a pixel. In a picture 540 wide, (270, 480) starts at byte (480 * 540 + 270) * 4 =
  // 1037880. There is no range check: x and y must lie inside the picture.
  const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
  // The low bar for red admits a dimly lit face, while the limits on green and blue keep out white
  // and grey.
  bool IsRed(int x, int y) const {
    const uint8_t* p = At(x, y);
    return p[0] > 90 && p[1] < 40 && p[2] < 40;
  }
  float Brightness(int x, int y) const {
    const uint8_t* p = At(x, y);
    return (p[0] + p[1] + p[2]) / 3.0f;
  }
};

// Graphics are started and stopped around each test, so frame counts and backend state do not
// carry over. Tests fill scene_ through AddCamera and AddMesh, call Draw, and inspect picture_,
// which also is what TearDown saves on a failure.
class OffscreenRender : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    if (!test::StartOffscreenGraphics(540, 960, error)) GTEST_SKIP() << "no GL context here: " << error;
  }
  // GoogleTest calls this after a skipped or failed test as well. The picture saved is the last
  // one read back, and a test that failed before reading one has nothing to save.
  void TearDown() override {
    if (HasFailure() && !picture_.rgba.empty()) {
      std::string path =
          testing::TempDir() + testing::UnitTest::GetInstance()->current_test_info()->name() + ".png";
      Screenshot::WritePng(path, picture_.width, picture_.height, picture_.rgba);
      std::printf("picture of the failed test: %s\n", path.c_str());
    }
    Graphics::Stop();
  }

  // Keeps the new camera in camera_, so that a test projects points with the same camera that
  // draws. Call it once per scene, or destroy the old camera first: of two cameras tagged
  // MainCamera the first in the hierarchy is the main one.
  SceneObject* AddCamera(Vector3 position, Quaternion rotation = Quaternion::Identity()) {
    SceneObject* o = scene_.CreateObject("Main Camera");
    o->SetTag("MainCamera");
    o->transform().SetPosition(position);
    o->transform().SetRotation(rotation);
    camera_ = o->AddComponent<Camera>();
    camera_->backgroundColor = Color(0.1f, 0.1f, 0.1f, 1);
    return o;
  }
  // The size goes to the mesh filter and the transform keeps its scale. Every object gets the name
  // "Mesh", by which a test can find and remove it. The renderer is returned so that the shader
  // can be changed later.
  MeshRenderer* AddMesh(MeshShape shape, Vector3 position, Vector3 size, Color color, const char* shader) {
    SceneObject* o = scene_.CreateObject("Mesh");
    o->transform().SetPosition(position);
    auto* f = o->AddComponent<MeshFilter>();
    f->shape = shape;
    f->size = size;
    auto* r = o->AddComponent<MeshRenderer>();
    r->material().color = color;
    r->material().shader = shader;
    return r;
  }
  // Runs one whole frame that advances time by the given seconds, then reads the pixels back. The
  // result refers to picture_, so a reference kept from an earlier call shows the newer picture
  // after the next one. The check is an EXPECT because ASSERT macros need a function returning
  // void.
  const Picture& Draw(float seconds = 1.0f / 30) {
    FrameLoop::RunFrame(scene_, seconds);
    EXPECT_TRUE(Graphics::backend().ReadPixels(picture_.rgba, picture_.width, picture_.height));
    return picture_;
  }

  Scene scene_;
  // Not owned: the camera belongs to its scene object, and the pointer is stale once that object
  // is destroyed, until AddCamera sets it again.
  Camera* camera_ = nullptr;
  Picture picture_;
};

TEST_F(OffscreenRender, RedBoxShowsRedAtTheScreenPointOfItsCentre) {
  AddCamera({0, 0, -5});
  AddMesh(MeshShape::Box, {0.4f, -0.3f, 0}, Vector3::One(), Color::Red(), "Shader/Lit");
  const Picture& p = Draw();
  ASSERT_EQ(p.width, 540);
  ASSERT_EQ(p.height, 960);
  // The cast cuts off the fraction, which gives the pixel that contains the projected point.
  Vector3 s = camera_->WorldToScreenPoint({0.4f, -0.3f, 0});
  EXPECT_TRUE(p.IsRed(static_cast<int>(s.x), static_cast<int>(s.y)));
  EXPECT_FALSE(p.IsRed(5, 5)) << "the background is not red";
  EXPECT_FALSE(p.IsRed(535, 955));
}

// The box of the red pixels is the box of the projected corners, within a pixel and a half.
TEST_F(OffscreenRender, ProjectedCornersLandWhereTheBoxIsDrawn) {
  struct Case {
    const char* label;
    Vector3 cameraPosition;
    Vector3 cameraEuler;
    Vector3 boxCentre;
    Vector3 boxSize;
  };
  const Case cases[] = {
      {"up and to the right", {0, 0, -6}, {0, 0, 0}, {1.2f, 1.5f, 0}, {1, 1, 1}},
      {"down and to the left", {0, 0, -6}, {0, 0, 0}, {-1.0f, -2.0f, 1}, {0.8f, 1.4f, 0.6f}},
      {"camera looking down and turned", {0, 6, -7}, {35, 12, 0}, {1, 0.5f, 1}, {1.5f, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    scene_.DestroyImmediate(scene_.FindByName("Main Camera"));
    if (SceneObject* m = scene_.FindByName("Mesh")) scene_.DestroyImmediate(m);
    // The last round's camera and box have to be gone by now: an older tagged camera would stay
    // the main one, and a second box would widen the red area.
    AddCamera(c.cameraPosition, Quaternion::Euler(c.cameraEuler));
    // Unlit, so each visible face is plain red whatever its angle, and no dark side drops below
    // the limit in IsRed.
    AddMesh(MeshShape::Box, c.boxCentre, c.boxSize, Color::Red(), "Shader/Unlit");
    const Picture& p = Draw();

    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    Vector3 h = c.boxSize * 0.5f;
    for (int i = 0; i < 8; ++i) {
      // The three low bits of i choose the side on x, y and z. For i = 5, binary 101, that is +x,
      // -y, +z: the first case gives (1.7, 1.0, 0.5).
      Vector3 corner =
          c.boxCentre + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
      Vector3 s = camera_->WorldToScreenPoint(corner);
      // Dividing by a depth of zero or less would mirror the point or send it to infinity, and the
      // minimum and maximum would mean nothing.
      ASSERT_GT(s.z, 0) << "every corner is in front of the camera";
      minX = std::min(minX, s.x), maxX = std::max(maxX, s.x);
      minY = std::min(minY, s.y), maxY = std::max(maxY, s.y);
    }
    // Starts as an empty box turned inside out, so the first red pixel sets all four sides. A
    // redMaxX still at -1 means that none was found.
    int redMinX = p.width, redMinY = p.height, redMaxX = -1, redMaxY = -1;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        if (p.IsRed(x, y)) {
          redMinX = std::min(redMinX, x), redMaxX = std::max(redMaxX, x);
          redMinY = std::min(redMinY, y), redMaxY = std::max(redMaxY, y);
        }
    ASSERT_GE(redMaxX, 0) << "the box is drawn";
    // A pixel is covered when its centre is inside: the last red column ends at maxX.
    EXPECT_NEAR(redMinX, minX, 1.5f);
    // Pixel indices name the left edge of a column, so 1 is added to get the right edge: red
    // columns 100 to 199 cover the span from 100 to 200.
    EXPECT_NEAR(redMaxX + 1, maxX, 1.5f);
    EXPECT_NEAR(redMinY, minY, 1.5f);
    EXPECT_NEAR(redMaxY + 1, maxY, 1.5f);
  }
}

TEST_F(OffscreenRender, EveryShaderResourceBuilds) {
  // Compile is called on the concrete GL backend, hence the cast; any other backend ends the test
  // here.
  auto* gl = dynamic_cast<GlBackend*>(&Graphics::backend());
  ASSERT_NE(gl, nullptr);
  for (const char* path : {"Shader/Lit", "Shader/Unlit", "Shader/Transparent", "Shader/Dissolve",
                           "Shader/Particle", "Shader/ParticleAdditive", "Shader/Screen", "Shader/Depth"}) {
    std::string error;
    // EXPECT rather than ASSERT, so one broken shader does not hide the errors of those after it.
    EXPECT_TRUE(gl->Compile(Shader::Load(path), error)) << path << ": " << error;
  }
}

TEST_F(OffscreenRender, ScreenDrawsStayInsideTheirClipAndTheNextDrawIsWhole) {
  RenderBackend& b = Graphics::backend();
  // Two white triangles sharing a diagonal. quad(300, 700, 320, 720) gives (300, 720), (320, 720),
  // (320, 700) and then (320, 700), (300, 700), (300, 720).
  auto quad = [](float x0, float y0, float x1, float y1) {
    auto v = [](float x, float y) { return ScreenVertex{x, y, 0, 0, 255, 255, 255, 255}; };
    return std::vector<ScreenVertex>{v(x0, y1), v(x1, y1), v(x1, y0), v(x1, y0), v(x0, y0), v(x0, y1)};
  };
  // This test talks to the backend without a FrameLoop, so it has to begin the frame and clear it
  // to black itself.
  b.BeginFrame(540, 960, Color::Black());
  auto everything = quad(0, 0, 540, 960);
  b.DrawScreen(everything.data(), everything.size(), 0, ScreenBlend::Alpha,
               ScreenClip::Rect(100, 200, 60, 40));
  auto small = quad(300, 700, 320, 720);
  // Drawn second on purpose: it lies wholly outside the first clip, so a clip left switched on
  // would remove it.
  b.DrawScreen(small.data(), small.size(), 0, ScreenBlend::Alpha, ScreenClip::Whole());
  ASSERT_TRUE(b.ReadPixels(picture_.rgba, picture_.width, picture_.height));
  int inClip = 0, inSmall = 0, elsewhere = 0;
  for (int y = 0; y < 960; ++y)
    for (int x = 0; x < 540; ++x) {
      if (picture_.Brightness(x, y) < 200) continue;
      if (x >= 100 && x < 160 && y >= 200 && y < 240)
        ++inClip;
      else if (x >= 300 && x < 320 && y >= 700 && y < 720)
        ++inSmall;
      else
        ++elsewhere;
    }
  // The edges fall on whole pixels, so the counts can be exact. Were the clip counted from the
  // top, its rows would be 720 to 759 instead of 200 to 239, and its pixels would add to
  // elsewhere.
  EXPECT_EQ(inClip, 60 * 40) << "the clip counts from the bottom-left";
  EXPECT_EQ(inSmall, 20 * 20) << "a whole draw after a clipped one is not cut";
  EXPECT_EQ(elsewhere, 0);
}

TEST_F(OffscreenRender, DissolveBurnsTheObjectAwayOverItsDuration) {
  AddCamera({0, 0, -5});
  MeshRenderer* r = AddMesh(MeshShape::Box, {0, 0, 0}, Vector3::One() * 2, Color::Red(), "Shader/Lit");
  // A frame with the lit shader comes first, so the change to the dissolve shader happens on an
  // object that has already been drawn.
  Draw();
  r->material().shader = "Shader/Dissolve";
  float duration = Shader::Load("Shader/Dissolve").FloatProperty("duration", 0);
  // A missing property would give the default 0, and the time steps computed from it below would
  // not advance the burn.
  ASSERT_GT(duration, 0);
  EXPECT_TRUE(Draw().IsRed(270, 480)) << "whole at the start";
  int redAtHalf = 0, redAtStart = 0;
  // Samples every fourth pixel of a 200 by 200 square round the centre, 2500 points. The same grid
  // is used half way, so the two counts can be compared directly.
  for (int y = 380; y < 580; y += 4)
    for (int x = 170; x < 370; x += 4) redAtStart += picture_.IsRed(x, y);
  Draw(duration * 0.5f);
  for (int y = 380; y < 580; y += 4)
    for (int x = 170; x < 370; x += 4) redAtHalf += picture_.IsRed(x, y);
  EXPECT_LT(redAtHalf, redAtStart * 0.9f) << "partly gone half way";
  EXPECT_GT(redAtHalf, 0);
  // Together with the half before it this makes 1.1 times the duration, past the end with some
  // margin.
  Draw(duration * 0.6f);
  EXPECT_FALSE(picture_.IsRed(270, 480)) << "gone after the duration";
}

TEST_F(OffscreenRender, ABoxCastsAShadowOnTheGroundBelowIt) {
  AddCamera({0, 6, -7}, Quaternion::Euler(40, 0, 0));
  SceneObject* sun = scene_.CreateObject("Sun");
  // An unrotated object faces +z; a quarter turn about x points it along -y, so the shadow lands
  // right beneath the box.
  sun->transform().SetRotation(Quaternion::Euler(90, 0, 0));  // straight down
  sun->AddComponent<Light>()->shadowStrength = 0.8f;
  AddMesh(MeshShape::Plane, {0, 0, 0}, {20, 1, 20}, Color::White(), "Shader/Lit");
  AddMesh(MeshShape::Box, {0, 1.5f, 0}, {1, 1, 1}, Color::White(), "Shader/Lit");
  const Picture& p = Draw();
  // The box hangs from y = 1 to 2 and does not hide this point: the line from the camera to the
  // origin passes y = 1 at z = -1.17, in front of the box, whose near side is at z = -0.5. The
  // second point, at x = 3, is well clear of the shadow.
  Vector3 under = camera_->WorldToScreenPoint({0, 0, 0});
  Vector3 open = camera_->WorldToScreenPoint({3, 0, 0});
  float shaded = p.Brightness(static_cast<int>(under.x), static_cast<int>(under.y));
  float lit = p.Brightness(static_cast<int>(open.x), static_cast<int>(open.y));
  EXPECT_LT(shaded, lit * 0.75f) << "shaded " << shaded << ", lit " << lit;
}

TEST_F(OffscreenRender, ParticlesShowWhereTheyAreIn3DAndOnTheCanvas) {
  AddCamera({0, 0, -5});
  SceneObject* fx = scene_.CreateObject("Effect");
  auto* ps = fx->AddComponent<ParticleSystem>();  // played on awake with the defaults
  // Drops what the automatic start made with default settings; the values set below are then in
  // place before Play emits again.
  ps->Clear();
  ps->burst = 20;
  // Without speed the particles stay at the emitter, so the pixel to look at is known: the
  // picture's centre here, and (100, 200) for the canvas effect.
  ps->startSpeed = 0;
  ps->startSize = 0.8f;
  ps->startColor = ps->endColor = Color(1, 1, 0, 1);
  ps->Play();
  SceneObject* ui = scene_.CreateObject("Smoke");
  ui->transform().SetPosition({100, 200, 0});  // canvas pixels
  auto* smoke = ui->AddComponent<ParticleSystem>();
  smoke->Clear();
  smoke->ui = true;
  smoke->startSpeed = 0;
  smoke->startSize = 60;
  smoke->startColor = smoke->endColor = Color(0, 1, 1, 1);
  smoke->Play();

  const Picture& p = Draw();
  const uint8_t* centre = p.At(270, 480);
  EXPECT_GT(centre[0], 150);
  EXPECT_GT(centre[1], 150);
  EXPECT_LT(centre[2], 100) << "yellow 3D particles at the middle";
  const uint8_t* spot = p.At(100, 200);
  EXPECT_LT(spot[0], 100);
  EXPECT_GT(spot[1], 150);
  EXPECT_GT(spot[2], 150) << "cyan UI particles at their canvas position";
  // Exactly the burst of the first effect; particles of the second would raise the count if they
  // entered the 3D list.
  EXPECT_EQ(Graphics::lastDrawList().particles.size(), 20u) << "the UI effect is not drawn in 3D";
}

TEST_F(OffscreenRender, DebugLinesShowOverTheSceneForOneFrame) {
  AddCamera({0, 0, -5});
  AddMesh(MeshShape::Box, {0, 0, 0}, Vector3::One() * 3, Color::Red(), "Shader/Unlit");
  // The box is 3 wide, so its front face is at z = -1.5 and the line at z = 0 runs inside it,
  // sticking out by 0.5 at each end. With an ordinary depth test the centre would stay red.
  DebugDraw::Line({-2, 0, 0}, {2, 0, 0}, Color::Green());  // through the middle of the box
  const Picture& p = Draw();
  int green = 0;
  // The line is thin and may fall on a row next to 480, so seven rows are searched and one green
  // pixel is enough.
  for (int y = 477; y <= 483; ++y) green += p.At(270, y)[1] > 200 && p.At(270, y)[0] < 60;
  EXPECT_GE(green, 1) << "drawn in front of the box that hides it";
  EXPECT_TRUE(DebugDraw::Lines().empty()) << "forgotten once drawn";
  EXPECT_TRUE(Draw().IsRed(270, 480)) << "gone in the next frame";
}

TEST_F(OffscreenRender, TheDrawableSizeIsReadAgainAfterAResize) {
  AddCamera({0, 0, -5});
  AddMesh(MeshShape::Box, {0, 0, 0}, Vector3::One(), Color::Red(), "Shader/Unlit");
  ASSERT_NE(Graphics::window(), nullptr);
  Graphics::window()->SetSize(600, 800);
  EXPECT_TRUE(Graphics::PumpEvents());
  // Compared with the window's own drawable size and not with 600 and 800, because window units
  // and pixels can differ on high-density displays.
  EXPECT_EQ(Screen::width(), Graphics::window()->drawableWidth());
  EXPECT_EQ(Screen::height(), Graphics::window()->drawableHeight());
  // The test starts at a height of 960, so this shows that the size really changed and the
  // equalities above do not hold merely by staying put.
  EXPECT_NE(Screen::height(), 960);
  const Picture& p = Draw();
  EXPECT_EQ(p.width, Screen::width());
  EXPECT_EQ(p.height, Screen::height());
  EXPECT_TRUE(p.IsRed(p.width / 2, p.height / 2)) << "the camera's centre is the new picture's centre";
}

TEST_F(OffscreenRender, ScreenshotsArePngFilesOfTheFramesAskedFor) {
  AddCamera({0, 0, -5});
  // Reads the size from the PNG header: after the 8-byte signature and the 8 bytes of chunk length
  // and type come width at 16 and height at 20. A missing file or one shorter than 24 bytes leaves
  // the stream failed and gives false.
  auto pngSize = [](const std::string& path, int& w, int& h) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> head(24);
    in.read(reinterpret_cast<char*>(head.data()), 24);
    if (!in || head[1] != 'P' || head[2] != 'N' || head[3] != 'G') return false;
    auto be32 = [&](int at) {
      // Highest byte first: a width of 540 is stored as 0, 0, 2, 28, and 2 * 256 + 28 = 540.
      return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3];
    };
    w = be32(16);
    h = be32(20);
    return true;
  };
  std::string dir = testing::TempDir();
  std::string second = dir + "shot_frame2.png", third = dir + "shot_frame3.png", now = dir + "shot_now.png";
  // Files left by an earlier run would make the check for an early write fail and could let the
  // later checks pass without a new screenshot.
  for (const std::string& f : {second, third, now}) std::remove(f.c_str());
  // Frames count from 1, the first Draw of this test. Both requests are placed before it, so more
  // than one can be pending at a time.
  Graphics::ScreenshotAt(second, 2);
  Graphics::ScreenshotAt(third, 3);
  Draw();
  std::ifstream early(second);
  EXPECT_FALSE(early.good()) << "not written before its frame";
  Draw();
  Draw();
  // Taken on demand after the third frame, without a further Draw.
  ASSERT_TRUE(Graphics::SaveScreenshot(now));
  for (const std::string& f : {second, third, now}) {
    int w = 0, h = 0;
    ASSERT_TRUE(pngSize(f, w, h)) << f;
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    std::remove(f.c_str());
  }
}

}  // namespace
}  // namespace sp
