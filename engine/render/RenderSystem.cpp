/*
 * Draws a scene's cameras, lowest depth first, into their textures or the scene target, which is
 * composed once at the end. For each camera a shared Pipeline collects draws from the renderers,
 * renders the shadow map, binds and clears the target, then draws opaque meshes, sky, transparent
 * meshes and dynamic geometry in that order. Neighbouring draws with equal mesh and material
 * become instanced batches that index one matrix list, so that list and the batch starts must stay
 * in step. The sorted pointer lists refer into the camera's DrawList and hold only until the next
 * camera clears it.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <set>
#include <tuple>
#include <unordered_set>

#include "engine/core/App.h"
#include "engine/core/HierarchyStamp.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DeviceTargets.h"
#include "engine/render/Gpu.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Six clip planes taken from the rows of a view-projection matrix (the transpose turns glm's
// columns into rows). A point is inside when -w <= x, y, z <= w, hence last row plus or minus
// another. The planes are not normalised, so only the sign of a distance means anything.
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
    }
    // Tests, for each plane, the box corner farthest along its normal; if even that one is
    // outside, the whole box is. With normal (1,0,0) and w 5, a box whose max.x is -6 gives -1 and
    // is rejected. A box near a frustum corner may pass although it is outside, which costs a draw
    // but loses nothing visible.
    bool Intersects(const Bounds& b) const {
        for (auto& p : planes) {
            glm::vec3 n(p);
            glm::vec3 v(n.x >= 0 ? b.max.x : b.min.x, n.y >= 0 ? b.max.y : b.min.y,
                        n.z >= 0 ? b.max.z : b.min.z);
            if (glm::dot(n, v) + p.w < 0) return false;
        }
        return true;
    }
};

// A default-built setup means no shadows. The matrices are set only when `enabled` is true, so
// check it before reading them.
struct ShadowSetup {
    bool enabled = false;
    int cascades = 0;
    glm::mat4 viewProj[2];
    glm::mat4 sample[2];
    float split = 0, distance = 0, strength = 0;
    unsigned texture = 0;
};

// One instanced draw: consecutive items with the same mesh, material and shadow flag.
struct Batch {
    const Mesh* mesh;
    const Material* material;
    bool receiveShadows;
    // `first` indexes the matrix list the batch was built into. For opaque batches it indexes the
    // sorted draw list too, which OrderFrontToBack relies on.
    size_t first, count;
    float depth = 0;  // farthest view depth of its instances' bounds (opaque order)
};

struct PassUniforms {
    glm::mat4 viewProj;
    glm::vec3 cameraPos, cameraForward;
    glm::vec2 screenSize;
    glm::vec3 lightDir{0, 1, 0}, lightColor{0};
    // Has no default and is dereferenced by SetPassUniforms, so it must point to a setup that
    // outlives the draws.
    const ShadowSetup* shadow;
};

// The brightest active directional light of this scene, or null. On equal intensity the one
// created first stays.
Light* MainLight(Scene& scene) {
    Light* best = nullptr;
    Light::ForEach([&](Light* l) {
        if (!l->IsActiveAndEnabled() || l->type != LightType::Directional || &l->GetScene() != &scene) return;
        if (!best || l->intensity > best->intensity) best = l;
    });
    return best;
}

void SetPassUniforms(gpu::Program& p, const PassUniforms& u) {
    p.Set("u_ViewProj", u.viewProj);
    p.Set("u_CameraPos", u.cameraPos);
    p.Set("u_CameraForward", u.cameraForward);
    p.Set("u_ScreenSize", u.screenSize);
    p.Set("u_LightDir", u.lightDir);
    p.Set("u_LightColor", u.lightColor);
    p.Set("u_Ambient", glm::vec3(RenderSettings::AmbientLight()));
    const ShadowSetup& s = *u.shadow;
    p.Set("u_CascadeCount", s.enabled ? s.cascades : 0);
    if (s.enabled) {
        p.SetArray("u_ShadowMatrix", s.sample, 2);
        p.Set("u_CascadeSplit", s.split);
        p.Set("u_ShadowDistance", s.distance);
        p.Set("u_ShadowStrength", s.strength);
    }
    // Unit 0 always holds the shadow map so the sampler never reads an incomplete texture.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, s.texture);
    p.Set("u_ShadowMap", 0);
}

/// Makes `p` the current program, setting the pass uniforms only when it changes; a program just made
/// current forgets its last material so the next ApplyMaterial uploads everything.
void UseProgram(gpu::Program& p, gpu::Program*& current, const PassUniforms& u) {
    if (&p == current) return;
    glUseProgram(p.Id());
    SetPassUniforms(p, u);
    p.lastMaterial = nullptr;
    current = &p;
}

// `depthOnly` batches by mesh alone: the shadow pass ignores materials. Draws point into one list in
// collection order, so ties broken by address sort as a stable sort would, without its buffer.
void MakeBatches(std::vector<const MeshDraw*>& draws, std::vector<glm::mat4>& matrices,
                 std::vector<Batch>& batches, bool sortForState, bool depthOnly = false) {
    // `matrices` is not cleared here: Render appends the transparent batches behind the opaque
    // ones and uploads both together.
    batches.clear();
    if (depthOnly) {
        std::sort(draws.begin(), draws.end(), [](const MeshDraw* a, const MeshDraw* b) {
            if (a->mesh != b->mesh) return a->mesh < b->mesh;
            return a < b;
        });
        for (const MeshDraw* d : draws) {
            if (!batches.empty() && batches.back().mesh == d->mesh)
                ++batches.back().count;
            else
                batches.push_back({d->mesh, d->material, true, matrices.size(), 1});
            matrices.push_back(d->model);
        }
        return;
    }
    // Sorting brings equal state together, queue first because it decides draw order. Without it
    // the caller's order stands.
    if (sortForState)
        std::sort(draws.begin(), draws.end(), [](const MeshDraw* a, const MeshDraw* b) {
            if (a->material->renderQueue != b->material->renderQueue)
                return a->material->renderQueue < b->material->renderQueue;
            if (a->material->Shader() != b->material->Shader())
                return a->material->Shader() < b->material->Shader();
            if (a->material->Id() != b->material->Id()) return a->material->Id() < b->material->Id();
            if (a->mesh != b->mesh) return a->mesh < b->mesh;
            if (a->receiveShadows != b->receiveShadows) return a->receiveShadows < b->receiveShadows;
            return a < b;
        });
    // Merges a draw only into the batch just before it, so the draw order survives: meshes M, M,
    // N, M give batches of 2, 1 and 1.
    for (const MeshDraw* d : draws) {
        if (!batches.empty()) {
            Batch& b = batches.back();
            if (b.mesh == d->mesh && b.material == d->material && b.receiveShadows == d->receiveShadows) {
                ++b.count;
                matrices.push_back(d->model);
                continue;
            }
        }
        batches.push_back({d->mesh, d->material, d->receiveShadows, matrices.size(), 1});
        matrices.push_back(d->model);
    }
}

// Far view depth of a box: the largest of its corners' depths along the camera's forward.
float FarDepth(const Bounds& b, glm::vec3 eye, glm::vec3 forward) {
    glm::vec3 far(forward.x >= 0 ? b.max.x : b.min.x, forward.y >= 0 ? b.max.y : b.min.y,
                  forward.z >= 0 ? b.max.z : b.min.z);
    return glm::dot(far - eye, forward);
}

// Opaque batches nearest first within a render queue, so the depth test rejects what lies behind
// before it is shaded. Ordered by the far side of their boxes: the ground and backdrops, which reach
// past everything standing on them, come last. `draws` is in batch order (MakeBatches' sort).
void OrderFrontToBack(std::vector<Batch>& batches, const std::vector<const MeshDraw*>& draws, glm::vec3 eye,
                      glm::vec3 forward) {
    for (Batch& b : batches) {
        b.depth = -1e30f;
        for (size_t i = b.first; i < b.first + b.count; ++i)
            b.depth = std::max(b.depth, FarDepth(draws[i]->worldBounds, eye, forward));
    }
    // Only the batches move. Their matrices stay put, and each `first` still finds its own. The
    // last comparison settles equal depths by build order, so the result does not change from
    // frame to frame.
    std::sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) {
        if (a.material->renderQueue != b.material->renderQueue)
            return a.material->renderQueue < b.material->renderQueue;
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.first < b.first;
    });
}

// Owns the GPU buffers and per-camera scratch. Its methods share `list` and the sort buffers, so
// Render must finish one camera before it starts another.
class Pipeline {
  public:
    gpu::InstanceBuffer mainInstances, shadowInstances;
    gpu::DynamicBuffer dynamicBuffer;
    DrawList list;
    std::vector<DynamicVertex> sortedVertices;
    // Scratch kept from frame to frame, so a steady frame allocates nothing.
    std::vector<const MeshDraw*> casters, opaque, transparentMeshes;
    std::vector<const DynamicDraw*> dynamics;
    std::vector<glm::mat4> matrices, shadowMatrices;
    std::vector<Batch> batches, transparentBatches, shadowBatches;
    struct Run {
        const Material* material;
        size_t first, count;
    };
    std::vector<Run> runs;

    // What WarmUp drew, and the hierarchy stamps it goes by.
    std::unordered_set<const Material*> warmedMaterials;
    std::set<std::tuple<const gpu::Program*, BlendMode, bool>> warmedStates;
    uint64_t warmedStamp = 0;
    bool firstFrameDrawn = false;

    void WarmDraw(gpu::Program& p, const Material& m, bool dynamic, gpu::Program*& current,
                  const PassUniforms& u) {
        warmedStates.insert({&p, m.blend, m.zWrite});
        UseProgram(p, current, u);
        // UseProgram forgets the last material only when the program changes; here every warm draw
        // must upload its own, including the short-lived faded copy.
        p.lastMaterial = nullptr;
        p.ApplyMaterial(m);
        gpu::ApplyBlend(m);
        gpu::ApplyCull(m);
        if (dynamic) {
            sortedVertices.assign(3, DynamicVertex{});
            dynamicBuffer.Upload(sortedVertices);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        } else {
            Mesh::Box()->BindForDraw();
            mainInstances.BindAt(0);
            // One instance of a single triangle is enough, but it reads matrix 0, so the caller
            // must have uploaded at least one matrix.
            glDrawElementsInstanced(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr, 1);
        }
    }

    /// Draws each material of the scene's renderers not drawn before, shown or not (pooled effects,
    /// hidden props), into an empty scissor rectangle with the real target and state, and each Toon
    /// program once more faded (alpha blended, no depth writes: what a knocked-out enemy turns into).
    /// The driver compiles those program variants now instead of in the frame where they first
    /// appear in play: a software rasteriser runs LLVM for each, tens of milliseconds.
    void WarmUp(Scene& scene, const PassUniforms& u, bool meshesBound) {
        gpu::Program* current = nullptr;
        bool scissored = false;
        // Turns the empty scissor on at the first real warm draw, so a pass that finds nothing new
        // leaves the GL state alone.
        auto begin = [&] {
            if (scissored) return;
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, 0, 0, 0);
            scissored = true;
        };
        // Bounded: materials freed over many levels leave their addresses behind.
        if (warmedMaterials.size() > 4096) warmedMaterials.clear();
        Renderer::ForEach([&](Renderer* r) {
            if (&r->GetScene() != &scene) return;
            // A renderer that reports no materials is still asked for slot 0.
            for (size_t i = 0; i < std::max<size_t>(r->MaterialCount(), 1); ++i) {
                const Material& m = r->MaterialAt(i);
                if (warmedMaterials.count(&m)) continue;
                const std::string& shader = m.Shader();
                const bool dynamic = shader == "Particles" || shader == "Lines" || shader == "UI";
                // Skipped without being marked as warmed, so a later warm-up that has matrices
                // picks it up.
                if (!dynamic && !meshesBound) continue;
                gpu::Program* p = gpu::GetProgram(m);
                if (!p) continue;
                warmedMaterials.insert(&m);
                // The material is now marked, but it is drawn only if its program, blend mode and
                // depth-write flag form a new combination. Ten materials that share all three cost
                // one draw.
                if (warmedStates.count({p, m.blend, m.zWrite})) continue;
                begin();
                WarmDraw(*p, m, dynamic, current, u);
                // Fading out is a lit body's look (a knocked-out enemy); unlit props stay as they are.
                if (!p->Name().starts_with("Toon") || warmedStates.count({p, BlendMode::Alpha, false}))
                    continue;
                // Works on a copy, so the scene's own material keeps its blend mode and depth
                // writes.
                Material faded(m);
                faded.blend = BlendMode::Alpha;
                faded.zWrite = false;
                WarmDraw(*p, faded, false, current, u);
            }
        });
        // Left on, the empty rectangle would discard everything the camera draws next.
        if (scissored) glDisable(GL_SCISSOR_TEST);
    }

    // With `forced` set (the shadow pass), materials, blending and culling are left alone, so the
    // caller must have set that state. Batches whose program is missing are skipped.
    void DrawBatches(const std::vector<Batch>& batches, gpu::InstanceBuffer& instances, const PassUniforms& u,
                     gpu::Program* forced = nullptr) {
        // Starts from null on each call so the pass uniforms are sent again. The second cascade
        // uses the same program as the first but another view-projection.
        gpu::Program* current = nullptr;
        for (const Batch& b : batches) {
            gpu::Program* p = forced ? forced : gpu::GetProgram(*b.material);
            if (!p) continue;
            UseProgram(*p, current, u);
            if (!forced) {
                p->ApplyMaterial(*b.material);
                p->Set("u_ReceiveShadows", b.receiveShadows ? 1.0f : 0.0f);
                gpu::ApplyBlend(*b.material);
                gpu::ApplyCull(*b.material);
            }
            b.mesh->BindForDraw();
            instances.BindAt(b.first);
            GLsizei indexCount = static_cast<GLsizei>(b.mesh->Data().indices.size());
            glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(b.count));
            // Counts triangles over all instances: a 12-triangle mesh drawn 5 times adds 60.
            gpu::CountDraw(int(b.mesh->TriangleCount() * b.count));
            if (forced) ++GraphicsDevice::CurrentFrameStats().shadowDrawCalls;
        }
    }

    // Draws the casters in `list` into the shadow map, so it must run after the draws are
    // collected. It changes the framebuffer and viewport, which is why Render binds the camera's
    // target afterwards. It returns a disabled setup when there is no light, no cascade or no
    // depth range to cover.
    ShadowSetup RenderShadows(Scene& scene, Camera& cam) {
        ShadowSetup s;
        Light* light = MainLight(scene);
        int cascades = RenderSettings::ShadowCascades();
        float distance = std::min(RenderSettings::ShadowDistance(), cam.farClipPlane);
        if (!light || light->shadows == LightShadows::None || cascades == 0 || distance <= cam.nearClipPlane)
            return s;
        s.enabled = true;
        s.cascades = cascades;
        s.distance = distance;
        // With two cascades the first takes the nearest quarter of the range: near 1 and distance
        // 64 split at 1 + 63 * 0.25 = 16.75. A single cascade reaches the full distance.
        s.split = cascades > 1 ? cam.nearClipPlane + (distance - cam.nearClipPlane) * 0.25f : distance;
        s.strength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
        // No finer than the target it is drawn for: the pass costs the software rasteriser a fragment
        // per texel, and a map of 2048 for a 960-pixel screen has four texels to a pixel at most.
        int longSide = cam.targetTexture ? std::max(cam.targetTexture->Width(), cam.targetTexture->Height())
                                         : std::max(GraphicsDevice::SceneTargetWidth(),
                                                    GraphicsDevice::SceneTargetHeight());
        // Halves the size while the half still covers the target's long side: 2048 for a 960-pixel
        // target stops at 1024. A map of 256 or less is never reduced.
        int size = RenderSettings::ShadowMapSize();
        while (size > 256 && size / 2 >= longSide) size /= 2;
        s.texture = device::BindShadowTarget(size * cascades, size);
        // Depth writes must be on before the clear, since glClear respects the depth mask.
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);

        glm::vec3 dir = glm::normalize(light->Direction());
        // A light pointing almost straight up or down is nearly parallel to the y axis, which
        // cannot serve as its up vector, so z takes over.
        glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        // A pure rotation from world to light space, with z along the light's direction. The
        // light's position plays no part.
        glm::mat4 lightView = glm::mat4_cast(glm::conjugate(glm::quatLookAtLH(dir, up)));
        // Maps clip coordinates from -1..1 to the 0..1 of texture and depth lookups: -1 becomes 0
        // and 1 stays 1.
        const glm::mat4 bias =
            glm::translate(glm::mat4(1), glm::vec3(0.5f)) * glm::scale(glm::mat4(1), glm::vec3(0.5f));

        gpu::Program* depth = gpu::GetProgram("ShadowDepth");
        // `s` is already marked enabled here, so a fresh setup is returned to switch shadows off.
        if (!depth) return ShadowSetup{};
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depth away from the light, more on slopes, so that lit surfaces do not
        // shadow themselves.
        glPolygonOffset(1.5f, 4.0f);
        for (int c = 0; c < cascades; ++c) {
            float n = c == 0 ? cam.nearClipPlane : s.split, f = c == 0 ? s.split : distance;
            // Bounding sphere of the slice, so the map does not swim as the camera turns.
            glm::vec3 corners[8];
            // The bits of `i` choose the corner: bit 0 is x, bit 1 is y, bit 2 is near or far. So
            // 6 is (0, 1, f).
            for (int i = 0; i < 8; ++i)
                corners[i] = cam.ViewportToWorldPoint({float(i & 1), float((i >> 1) & 1), (i & 4) ? f : n});
            glm::vec3 centre(0);
            for (auto& p : corners) centre += p;
            centre /= 8.0f;
            float radius = 0;
            for (auto& p : corners) radius = std::max(radius, glm::length(p - centre));
            // Rounded up to the next sixteenth so that small numeric differences do not alter the
            // texel size: 10.01 becomes 10.0625.
            radius = std::ceil(radius * 16.0f) / 16.0f;
            // Snap the centre to whole shadow-map texels in light space.
            float texelWorld = 2 * radius / float(size);
            glm::vec3 lc = glm::vec3(lightView * glm::vec4(centre, 1));
            // With radius 16 and a 1024 map a texel is 0.03125 units, so x 1.05 snaps to 1.03125.
            // The map then moves in whole texels and shadow edges do not shimmer as the camera
            // moves.
            lc.x = std::floor(lc.x / texelWorld) * texelWorld;
            lc.y = std::floor(lc.y / texelWorld) * texelWorld;
            const float behind = 100;  // casters up to this far behind the slice still cast
            glm::mat4 proj = glm::orthoLH_NO(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius,
                                             lc.z - radius - behind, lc.z + radius);
            s.viewProj[c] = proj * lightView;
            // Squeezes the cascade into its own strip of the shared texture, matching the viewport
            // below. With two cascades, the second covers u from 0.5 to 1.
            glm::mat4 atlas = glm::translate(glm::mat4(1), glm::vec3(float(c) / cascades, 0, 0)) *
                              glm::scale(glm::mat4(1), glm::vec3(1.0f / cascades, 1, 1));
            s.sample[c] = atlas * bias * s.viewProj[c];

            Frustum lightFrustum(s.viewProj[c]);
            casters.clear();
            // Goes through the whole list, not just what the camera sees, because an object off
            // screen can cast into view. Materials from queue 2500 on, which Render treats as
            // transparent, cast nothing.
            for (auto& d : list.meshes)
                if (d.castShadows && d.material->renderQueue < 2500 && lightFrustum.Intersects(d.worldBounds))
                    casters.push_back(&d);
            shadowMatrices.clear();
            MakeBatches(casters, shadowMatrices, shadowBatches, true, true);
            shadowInstances.Upload(shadowMatrices);
            glViewport(c * size, 0, size, size);
            PassUniforms u{};
            u.viewProj = s.viewProj[c];
            // A disabled setup keeps the shadow texture unbound while it is being drawn into.
            ShadowSetup none;
            u.shadow = &none;
            DrawBatches(shadowBatches, shadowInstances, u, depth);
        }
        // Both matrices are uploaded whatever the cascade count, so the second must hold a value.
        if (cascades == 1) s.sample[1] = s.sample[0];
        glDisable(GL_POLYGON_OFFSET_FILL);
        return s;
    }

    void DrawDynamics(std::vector<const DynamicDraw*>& draws, const PassUniforms& u) {
        if (draws.empty()) return;
        // Copy the vertices in draw order so neighbours with one material merge into one call.
        sortedVertices.clear();
        runs.clear();
        for (const DynamicDraw* d : draws) {
            // A new run starts whenever the material differs from the previous draw's. Materials
            // A, A, B, A give three runs, since merging the last A would break the sorted order.
            if (runs.empty() || runs.back().material != d->material)
                runs.push_back({d->material, sortedVertices.size(), 0});
            sortedVertices.insert(sortedVertices.end(), list.vertices.begin() + d->first,
                                  list.vertices.begin() + d->first + d->count);
            runs.back().count += d->count;
        }
        if (!dynamicBuffer.Upload(sortedVertices)) return;
        gpu::Program* current = nullptr;
        for (const Run& r : runs) {
            gpu::Program* p = gpu::GetProgram(*r.material);
            if (!p) continue;
            UseProgram(*p, current, u);
            p->ApplyMaterial(*r.material);
            gpu::ApplyBlend(*r.material);
            glDisable(GL_CULL_FACE);
            dynamicBuffer.Bind();
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(r.first), static_cast<GLsizei>(r.count));
            gpu::CountDraw(int(r.count / 3));
        }
    }

    void DrawSky(Camera& cam, const glm::mat4& viewProj) {
        std::shared_ptr<const Material> sky;
        // The camera's own sky wins only if it is enabled and has a material; otherwise the global
        // one is used. With neither, the background colour from the clear remains.
        if (auto* box = cam.GetComponent<Skybox>(); box && box->IsActiveAndEnabled() && box->material)
            sky = box->material;
        else
            sky = RenderSettings::Skybox();
        if (!sky) return;
        gpu::Program* p = gpu::GetProgram("Sky");
        if (!p) return;
        glUseProgram(p->Id());
        p->lastMaterial = nullptr;
        p->ApplyMaterial(*sky);
        p->Set("u_InvViewProj", glm::inverse(viewProj));
        p->Set("u_CameraPos", cam.GetTransform().Position());
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        gpu::DrawFullScreen();
        // Depth writes go back on, as the sky only tests against depth and must leave it
        // unchanged.
        glDepthMask(GL_TRUE);
    }

    void Render(Scene& scene, Camera& cam) {
        Transform& ct = cam.GetTransform();
        list.Clear();
        // Set before any renderer is asked for draws, so that CollectDraws can use the camera's
        // position and axes.
        list.view = {ct.Position(), ct.Forward(), ct.Right(), ct.Up()};
        Renderer::ForEach([&](Renderer* r) {
            if (!r->IsActiveAndEnabled() || &r->GetScene() != &scene) return;
            // The mask keeps the shift below 32: layer 33 tests bit 1.
            if (!(cam.cullingMask & (1u << (r->Layer() & 31)))) return;
            r->CollectDraws(list);
        });
        gpu::ResetProgramState();
        ShadowSetup shadow = RenderShadows(scene, cam);

        // Target.
        glm::ivec2 size;
        if (cam.targetTexture) {
            device::ReleaseSceneTarget();
            glBindFramebuffer(GL_FRAMEBUFFER, cam.targetTexture->GlFramebuffer());
            size = {cam.targetTexture->Width(), cam.targetTexture->Height()};
            glViewport(0, 0, size.x, size.y);
        } else {
            size = device::BindSceneTarget();
        }
        glDepthMask(GL_TRUE);
        switch (cam.clearFlags) {
            // Also clears to the background colour, since DrawSky may find no sky to draw.
            case CameraClearFlags::Skybox:
            case CameraClearFlags::SolidColor: {
                glm::vec4 c = cam.backgroundColor;
                glClearColor(c.r, c.g, c.b, c.a);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            }
            case CameraClearFlags::Depth:
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClearFlags::Nothing:
                break;
        }

        glm::mat4 viewProj = cam.ViewProjectionMatrix();
        Frustum frustum(viewProj);
        PassUniforms u;
        u.viewProj = viewProj;
        u.cameraPos = ct.Position();
        u.cameraForward = ct.Forward();
        u.screenSize = glm::vec2(size);
        u.shadow = &shadow;
        if (Light* light = MainLight(scene)) {
            // Points towards the light, opposite to the way it shines. Without a light the
            // defaults stay: up, and black.
            u.lightDir = -glm::normalize(light->Direction());
            u.lightColor = glm::vec3(light->color) * light->intensity;
        }

        opaque.clear();
        transparentMeshes.clear();
        int culled = 0;
        for (auto& d : list.meshes) {
            if (!frustum.Intersects(d.worldBounds)) {
                ++culled;
                continue;
            }
            (d.material->renderQueue < 2500 ? opaque : transparentMeshes).push_back(&d);
        }
        GraphicsDevice::CurrentFrameStats().culled += culled;

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // Cleared once for both mesh lists. Opaque batches must be built first, while it is empty,
        // so that their indices also fit `opaque`.
        matrices.clear();
        MakeBatches(opaque, matrices, batches, true);
        OrderFrontToBack(batches, opaque, u.cameraPos, u.cameraForward);
        // Transparent meshes keep back-to-front order; only exact neighbours instance together.
        std::sort(transparentMeshes.begin(), transparentMeshes.end(),
                  [&](const MeshDraw* a, const MeshDraw* b) {
                      if (a->material->renderQueue != b->material->renderQueue)
                          return a->material->renderQueue < b->material->renderQueue;
                      if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
                      float da = glm::dot(a->worldBounds.Center() - u.cameraPos, u.cameraForward);
                      float db = glm::dot(b->worldBounds.Center() - u.cameraPos, u.cameraForward);
                      // The farther centre goes first, so nearer surfaces blend over it: depth 12
                      // is drawn before depth 5.
                      if (da != db) return da > db;
                      return a < b;
                  });
        MakeBatches(transparentMeshes, matrices, transparentBatches, false);
        mainInstances.Upload(matrices);
        // Whenever the scene's objects changed (a level was built, an effect spawned), before they
        // are drawn; but the process's first frame draws only what it shows, and warms the next.
        if (!cam.targetTexture) {
            const uint64_t stamp = HierarchyStamp();
            // The first screen frame leaves the stamp as it was, so the next one sees a difference
            // and warms up. This must come after the matrix upload, because warm mesh draws read
            // instance 0.
            if (stamp != warmedStamp && firstFrameDrawn) {
                WarmUp(scene, u, !matrices.empty());
                warmedStamp = stamp;
            }
            firstFrameDrawn = true;
        }
        DrawBatches(batches, mainInstances, u);

        if (cam.clearFlags == CameraClearFlags::Skybox) DrawSky(cam, viewProj);

        DrawBatches(transparentBatches, mainInstances, u);
        dynamics.clear();
        for (auto& d : list.dynamics) dynamics.push_back(&d);
        std::sort(dynamics.begin(), dynamics.end(), [](const DynamicDraw* a, const DynamicDraw* b) {
            if (a->material->renderQueue != b->material->renderQueue)
                return a->material->renderQueue < b->material->renderQueue;
            if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
            if (a->sortDepth != b->sortDepth) return a->sortDepth > b->sortDepth;
            return a < b;
        });
        DrawDynamics(dynamics, u);

        // Material state may have left depth writes off or blending on; both are reset for
        // whatever draws next.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
    }
};

}  // namespace

RenderSystem::RenderSystem(Scene& scene) : SceneSystem(scene) {}
RenderSystem::~RenderSystem() = default;

void RenderSystem::RenderCamera(Camera& camera) {
    if (!GraphicsDevice::Ready()) return;
    // Built on the first call that finds the device ready, then shared by every RenderSystem,
    // along with its record of warmed materials.
    static Pipeline pipeline;
    pipeline.Render(scene_, camera);
}

void RenderSystem::Render() {
    if (!GraphicsDevice::Ready()) return;
    GraphicsDevice::BeginFrame();
    static std::vector<Camera*> cameras;
    cameras.clear();
    Camera::ForEach([&](Camera* c) {
        if (c->IsActiveAndEnabled() && &c->GetScene() == &scene_) cameras.push_back(c);
    });
    // By depth, keeping the registration order of equals (insertion sort: a few cameras, no buffer).
    for (size_t i = 1; i < cameras.size(); ++i)
        for (size_t k = i; k > 0 && cameras[k]->depth < cameras[k - 1]->depth; --k)
            std::swap(cameras[k], cameras[k - 1]);
    bool screenDrawn = false;
    for (Camera* c : cameras) {
        RenderCamera(*c);
        if (!c->targetTexture) screenDrawn = true;
    }
    // Skipped when every camera drew into a texture. The volume may be null.
    if (screenDrawn) device::ComposeScene(PostProcessVolume::Active());
}

}  // namespace engine
