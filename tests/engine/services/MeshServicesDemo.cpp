// Renders the mesh services for a look: a crate shattered into fragments, a log cut in two with red
// cut faces, then the store review overlay. Writes two PNGs (argument: output folder).
//   build/tests/engine/services/demo_mesh_services /tmp

#include <cstdio>
#include <string>

#include "engine/core/App.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/MeshCutter.h"
#include "engine/services/MeshShatter.h"
#include "engine/services/StoreReview.h"

using namespace engine;

namespace {
// Builds a fresh material on each call, so setting the colour of one shape leaves the others as
// they are. The scene creates the object, and the caller gets a plain pointer for further setup.
SceneObject* Shape(Scene& s, const char* name, std::shared_ptr<const Mesh> mesh, glm::vec4 colour, glm::vec3 at) {
    SceneObject* o = s.CreateObject(name);
    o->GetTransform().SetPosition(at);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    auto m = std::make_shared<Material>("Toon", name);
    m->SetColor(colour);
    r->SetSharedMaterial(m);
    return o;
}
// Carries no behaviour; StartCoroutine is called on a component, so the review coroutine needs one
// to run on.
struct Host : Component {};
}  // namespace

int main(int argc, char** argv) {
    std::string out = argc > 1 ? argv[1] : ".";
    std::string error;
    auto window = Window::Create({540, 960, true, false, "demo"}, &error);
    if (!window) {
        std::fprintf(stderr, "no window: %s\n", error.c_str());
        return 1;
    }
    // Deterministic time and a fixed seed are set before the scene is built, so that repeated runs
    // give comparable pictures.
    Time::SetDeterministic(true);
    Random::InitState(11);
    Scene scene("Demo");
    SceneObject* cam = scene.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    cam->GetTransform().SetPosition({0, 2.5f, -7});
    cam->GetTransform().LookAt({0, 0.5f, 0});
    scene.CreateObject("Sun")->AddComponent<Light>();
    scene.FindObjectOfType<Light>()->GetTransform().SetEulerAngles({50, -30, 0});
    SceneObject* ground = Shape(scene, "Ground", Mesh::Plane(), {0.55f, 0.8f, 0.45f, 1}, {0, 0, 0});
    ground->AddComponent<BoxCollider>()->SetSize({10, 0.02f, 10});

    SceneObject* crate = Shape(scene, "Crate", Mesh::Box(), {0.9f, 0.6f, 0.25f, 1}, {-1.3f, 1.2f, 0});
    SceneObject* log = Shape(scene, "Log", Mesh::Cylinder(), {0.6f, 0.4f, 0.25f, 1}, {1.4f, 1, 0});
    RunOneFrame(*window, 1.0f / 60);
    MeshShatter::Shatter(*crate);
    auto inside = std::make_shared<Material>("Toon", "Inside");
    inside->SetColor({0.95f, 0.15f, 0.2f, 1});
    // The plane passes 0.1 above the log's position, and its normal leans towards the camera at z
    // = -7. The normal need not have unit length: this one measures about 1.12.
    auto pieces = MeshCutter::Cut(*log, {1.4f, 1.1f, 0}, {0.3f, 1, -0.4f}, inside);
    // Two pieces mean the plane really split the log. The first is the log itself, now holding the
    // side the normal points to, so raising it from y = 1 to 1.35 and tilting it opens the gap and
    // shows the cut faces.
    if (pieces.size() == 2) {
        pieces[0]->GetTransform().SetPosition({1.4f, 1.35f, 0});
        pieces[0]->GetTransform().SetEulerAngles({-25, 0, 10});
    }
    // 14 frames at 1/60 s give the fragments about 0.23 s to fly apart before the picture is
    // taken.
    for (int i = 0; i < 14; ++i) RunOneFrame(*window, 1.0f / 60);
    bool ok = GraphicsDevice::Screenshot(out + "/mesh_services.png");

    App::SetHeadless(false);  // show the windowed overlay
    auto* host = scene.CreateObject("Kit")->AddComponent<Host>();
    host->StartCoroutine(StoreReview::CoRequestReview());
    RunOneFrame(*window, 1.0f / 60);
    // The &= keeps an earlier failure, so the exit code is 0 only if both screenshots succeeded.
    ok &= GraphicsDevice::Screenshot(out + "/store_review.png");
    std::printf("wrote %s/mesh_services.png and %s/store_review.png\n", out.c_str(), out.c_str());
    return ok ? 0 : 1;
}
