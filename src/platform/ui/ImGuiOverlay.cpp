// Backend of ImGuiOverlay: Dear ImGui's SDL2 platform backend for a window, and our own renderer
// backend that draws ImGui's lists through the RenderDevice (the package's SDL-renderer backend
// is not built into its library, and this way headless screenshots show ImGui too).
//
// [SECTION] Set-up and teardown
// [SECTION] Panels and state
// [SECTION] Frame
// [SECTION] Drawing ImGui's lists

#include "platform/ui/ImGuiOverlay.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/render/Display.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"

namespace pepper {

// State of one overlay, which owns its own ImGui context. Methods that call ImGui make that
// context current first and put the earlier one back, so other contexts in the process are not
// disturbed.
struct ImGuiOverlay::Impl {
    ImGuiContext* context = nullptr;
    bool hooked = false;
    bool sdlBackend = false;
    // Read by the display's event hook, which may outlive this overlay.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    std::shared_ptr<Texture> fontTexture;
    // The device the font texture was made on; it is only compared, to notice that another device
    // is drawing.
    RenderDevice* fontDevice = nullptr;

    struct Panel {
        std::string name;
        std::function<void()> draw;
    };
    std::vector<Panel> panels;
    bool fpsVisible = false;
    // The rate shown, and the time and frames gathered since it was last worked out.
    float fps = 0;
    float fpsTime = 0;
    int fpsFrames = 0;

    std::vector<Rect> windowRects;  // drawing pixels, last frame
    // Copied from ImGui at the end of DrawFrame, so WantsPointer and WantsKeyboard can answer
    // between frames without switching context.
    bool wantCaptureMouse = false, wantCaptureKeyboard = false, anyActive = false;

    // Scratch space for DrawLists, kept here so its memory is reused from frame to frame.
    std::vector<RenderVertex> vertices;
    std::vector<int> indices;
};

// [SECTION] Set-up and teardown

ImGuiOverlay::ImGuiOverlay() : impl_(std::make_unique<Impl>()) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    impl_->context = ImGui::CreateContext();
    ImGui::SetCurrentContext(impl_->context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini beside the game
    io.LogFilename = nullptr;
    const std::string font = (Assets::root() / "fonts" / "OpenSans-Regular.ttf").string();
    std::error_code ec;
    // The error_code form does not throw when the path cannot be checked; ImGui's built-in font is
    // then used.
    if (std::filesystem::exists(font, ec)) {
        io.Fonts->AddFontFromFileTTF(font.c_str(), 18.f);
    } else {
        io.Fonts->AddFontDefault();
    }
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 8;
    style.FrameRounding = 6;
    style.GrabRounding = 6;
    style.WindowBorderSize = 0;
    // When no context was current before, this one stays current.
    ImGui::SetCurrentContext(previous ? previous : impl_->context);
}

// The order matters: the flag goes false first so the event hook stops using the context, the SDL
// backend shuts down while its context is current, and only then is the context destroyed.
ImGuiOverlay::~ImGuiOverlay() {
    *impl_->alive = false;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(impl_->context);
    // The SDL backend frees cursors; that needs SDL's video still running.
    if (impl_->sdlBackend && SDL_WasInit(SDL_INIT_VIDEO)) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(impl_->context);
    // If this context was the current one, null is set instead, since the old pointer is now
    // dangling.
    ImGui::SetCurrentContext(previous == impl_->context ? nullptr : previous);
}

// Hooks the overlay into the world's rendering and, when there is a native window, into the
// display's events. With a null display, or one without a window, DrawFrame feeds ImGui from Input
// instead.
ImGuiOverlay& ImGuiOverlay::Install(World& world, Display* display) {
    ImGuiOverlay& overlay = world.Module<ImGuiOverlay>();
    Impl& im = *overlay.impl_;
    // A later call changes nothing, even with another display; a second pass would draw the
    // overlay twice and chain the event hook twice.
    if (im.hooked) return overlay;
    im.hooked = true;
    ImGuiOverlay* self = &overlay;
    world.Module<RenderSystem>().AddOverlay(
        "ui.imgui", [self](RenderDevice& device) { self->DrawFrame(device); }, OVERLAY_ORDER);
    if (display && display->nativeWindow()) {
        ImGui::SetCurrentContext(im.context);
        if (ImGui_ImplSDL2_InitForSDLRenderer(static_cast<SDL_Window*>(display->nativeWindow()))) {
            im.sdlBackend = true;
            auto alive = im.alive;
            ImGuiContext* context = im.context;
            auto previous = display->eventHook;
            // Everything is captured by value because the hook can be called after the overlay is
            // gone. The earlier hook runs first and keeps running then; the context pointer is
            // used only while the shared flag is true.
            display->eventHook = [alive, context, previous](const void* event) {
                if (previous) previous(event);
                if (!*alive) return;
                ImGuiContext* before = ImGui::GetCurrentContext();
                ImGui::SetCurrentContext(context);
                ImGui_ImplSDL2_ProcessEvent(static_cast<const SDL_Event*>(event));
                ImGui::SetCurrentContext(before);
            };
        } else {
            Log::Warning("ImGui: the SDL2 backend could not start; the overlay reads the pointer only");
        }
    }
    return overlay;
}

ImGuiOverlay* ImGuiOverlay::current() {
    World* w = World::Current();
    return w ? w->GetModule<ImGuiOverlay>() : nullptr;
}

// [SECTION] Panels and state

void ImGuiOverlay::AddPanel(const std::string& name, std::function<void()> draw) {
    // A known name gets the new function in its old place, so the drawing order of the panels does
    // not change.
    for (auto& p : impl_->panels)
        if (p.name == name) {
            p.draw = std::move(draw);
            return;
        }
    impl_->panels.push_back({name, std::move(draw)});
}

void ImGuiOverlay::RemovePanel(const std::string& name) {
    std::erase_if(impl_->panels, [&](const Impl::Panel& p) { return p.name == name; });
}

bool ImGuiOverlay::HasPanel(const std::string& name) const {
    return std::any_of(impl_->panels.begin(), impl_->panels.end(),
                       [&](const Impl::Panel& p) { return p.name == name; });
}

void ImGuiOverlay::SetFpsVisible(bool visible) {
    impl_->fpsVisible = visible;
}
bool ImGuiOverlay::fpsVisible() const {
    return impl_->fpsVisible;
}
float ImGuiOverlay::fps() const {
    return impl_->fps;
}

bool ImGuiOverlay::WantsPointer() const {
    // An active item, such as a slider being dragged, keeps the pointer even when it has moved
    // outside the window.
    if (impl_->wantCaptureMouse || impl_->anyActive) return true;
    // ImGui's own flag is a frame late for a tap with no hover before it (a touch, a script).
    const Vec2 p = Input::mousePosition();
    // Both sides are in drawing pixels; DrawFrame scales the window rectangles before storing
    // them.
    return std::any_of(impl_->windowRects.begin(), impl_->windowRects.end(),
                       [&](const Rect& r) { return r.Contains(p); });
}

bool ImGuiOverlay::WantsKeyboard() const {
    return impl_->wantCaptureKeyboard;
}

// [SECTION] Frame

namespace {

// Declared early so DrawFrame can call it; the body is in the last section.
void DrawLists(ImDrawData* data, RenderDevice& device, Vec2 scale, std::vector<RenderVertex>& vertices,
               std::vector<int>& indices);

}  // namespace

// Runs one whole ImGui frame: font texture, input, panels, drawing, then the state that
// WantsPointer and WantsKeyboard report until the next frame.
void ImGuiOverlay::DrawFrame(RenderDevice& device) {
    Impl& im = *impl_;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(im.context);
    ImGuiIO& io = ImGui::GetIO();

    // Made on the first frame, when a device is known, and again if the device changes, since a
    // texture belongs to the device that created it.
    if (!im.fontTexture || im.fontDevice != &device) {
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        // ImGui gives bytes R, G, B, A; the device wants 0xRRGGBBAA values.
        std::vector<uint32_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (size_t i = 0; i < rgba.size(); ++i) {
            const unsigned char* p = pixels + i * 4;
            // Bytes 255, 255, 255, 128 become 0xFFFFFF80.
            rgba[i] =
                (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
        }
        im.fontTexture = device.CreateTexture(w, h, rgba.data());
        im.fontDevice = &device;
        // The ID is the bare Texture pointer, which DrawLists casts back; fontTexture must keep
        // the texture alive as long as ImGui uses it.
        io.Fonts->SetTexID(static_cast<ImTextureID>(const_cast<Texture*>(im.fontTexture.get())));
    }

    if (im.sdlBackend) {
        ImGui_ImplSDL2_NewFrame();
    } else {
        io.DisplaySize = {static_cast<float>(device.width()), static_cast<float>(device.height())};
        io.DisplayFramebufferScale = {1, 1};
        // ImGui needs a time step above zero, so a paused or first frame counts as one
        // millisecond.
        io.DeltaTime = std::max(Time::unscaledDeltaTime(), 1.f / 1000.f);
        const Vec2 p = Input::mousePosition();
        io.MousePos = {p.x, p.y};
        // The press query is included so that a press counts in the frame it begins, even if the
        // button is no longer held.
        io.MouseDown[0] = Input::GetMouseButton(0) || Input::GetMouseButtonDown(0);
        io.MouseWheel = Input::mouseScrollDelta().y;
        io.MouseWheelH = Input::mouseScrollDelta().x;
    }
    // A size of zero, as with a minimised window, would divide by zero below. Leaving before
    // NewFrame also avoids a frame that is never ended.
    if (io.DisplaySize.x <= 0 || io.DisplaySize.y <= 0) {
        ImGui::SetCurrentContext(previous);
        return;
    }
    // Drawing pixels per ImGui unit: a device 2560 wide over a display size of 1280 gives 2.
    const Vec2 scale{static_cast<float>(device.width()) / io.DisplaySize.x,
                     static_cast<float>(device.height()) / io.DisplaySize.y};

    if (Input::GetKeyDown(Key::F3)) im.fpsVisible = !im.fpsVisible;
    im.fpsTime += Time::unscaledDeltaTime();
    ++im.fpsFrames;
    // Averaged over at least half a second to keep the number steady: 30 frames in 0.5 s show 60.
    // Until the first average exists, the branch below estimates from a single frame.
    if (im.fpsTime >= 0.5f) {
        im.fps = static_cast<float>(im.fpsFrames) / im.fpsTime;
        im.fpsTime = 0;
        im.fpsFrames = 0;
    } else if (im.fps == 0 && Time::unscaledDeltaTime() > 0) {
        im.fps = 1.f / Time::unscaledDeltaTime();
    }

    ImGui::NewFrame();
    // By index over a copy: a panel may add or remove panels.
    const auto panels = im.panels;
    // A panel removed by another one during this loop is still drawn this frame, and one added
    // appears in the next.
    for (const auto& p : panels)
        if (p.draw) p.draw();
    if (im.fpsVisible) {
        const ImGuiViewport* vp = ImGui::GetMainViewport();
        // The pivot {1, 0} puts the counter's top right corner at this point, so it grows to the
        // left as its text widens.
        ImGui::SetNextWindowPos({vp->WorkPos.x + vp->WorkSize.x - 12, vp->WorkPos.y + 12}, ImGuiCond_Always,
                                {1, 0});
        ImGui::SetNextWindowBgAlpha(0.65f);
        const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                       ImGuiWindowFlags_NoSavedSettings |
                                       ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                                       ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoInputs;
        if (ImGui::Begin("##fps", nullptr, flags)) {
            ImGui::TextColored({1.f, 0.86f, 0.3f, 1.f}, "%.0f FPS", static_cast<double>(im.fps));
            ImGui::SameLine();
            ImGui::TextDisabled("%.1f ms", im.fps > 0 ? 1000.0 / static_cast<double>(im.fps) : 0.0);
        }
        // ImGui requires End after Begin whatever Begin returned, so it stands outside the if.
        ImGui::End();
    }
    ImGui::Render();
    // The draw data belongs to the current context and is complete only after Render, so it is
    // drawn before the context is switched back.
    DrawLists(ImGui::GetDrawData(), device, scale, im.vertices, im.indices);

    im.wantCaptureMouse = io.WantCaptureMouse;
    im.wantCaptureKeyboard = io.WantCaptureKeyboard;
    im.anyActive = ImGui::IsAnyItemActive();
    im.windowRects.clear();
    // Keeps the windows that can take the pointer. NoInputs windows, such as the frame counter,
    // let it through to the widgets, and child windows are covered by their parent.
    for (ImGuiWindow* w : im.context->Windows) {
        if (!w->WasActive || w->Hidden || (w->Flags & ImGuiWindowFlags_NoInputs) ||
            (w->Flags & ImGuiWindowFlags_ChildWindow))
            continue;
        im.windowRects.push_back(
            {w->Pos.x * scale.x, w->Pos.y * scale.y, w->Size.x * scale.x, w->Size.y * scale.y});
    }
    ImGui::SetCurrentContext(previous ? previous : im.context);
}

// [SECTION] Drawing ImGui's lists

namespace {

// Draws each list in ImGui's order, which is back to front. A list's vertices are converted once,
// then each command draws its own range of indices with its own clip and texture.
void DrawLists(ImDrawData* data, RenderDevice& device, Vec2 scale, std::vector<RenderVertex>& vertices,
               std::vector<int>& indices) {
    if (!data) return;
    // ImGui positions start at DisplayPos, so it is subtracted before scaling to make the device's
    // corner zero.
    const Vec2 origin{data->DisplayPos.x, data->DisplayPos.y};
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        vertices.resize(static_cast<size_t>(list->VtxBuffer.Size));
        for (int i = 0; i < list->VtxBuffer.Size; ++i) {
            const ImDrawVert& v = list->VtxBuffer[i];
            const ImU32 c = v.col;  // IM_COL32: A in the high byte, then B, G, R
            // Red is in the low byte: 0x80FF0000 gives red 0, green 0, blue 1 and alpha about 0.5.
            vertices[static_cast<size_t>(i)] = {
                {(v.pos.x - origin.x) * scale.x, (v.pos.y - origin.y) * scale.y},
                {static_cast<float>(c & 0xFF) / 255.f, static_cast<float>((c >> 8) & 0xFF) / 255.f,
                 static_cast<float>((c >> 16) & 0xFF) / 255.f, static_cast<float>((c >> 24) & 0xFF) / 255.f},
                {v.uv.x, v.uv.y}};
        }
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) {
                // ImDrawCallback_ResetRenderState is a marker value and not a real function, so
                // calling it would crash. It needs no action here, as each drawn command sets its
                // own clip and texture.
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
                continue;
            }
            // ClipRect holds left, top, right and bottom, while Rect takes a width and height.
            // With origin 0 and scale 2, x 100 and z 300 give left 200 and width 400.
            const Rect clip{(cmd.ClipRect.x - origin.x) * scale.x, (cmd.ClipRect.y - origin.y) * scale.y,
                            (cmd.ClipRect.z - cmd.ClipRect.x) * scale.x,
                            (cmd.ClipRect.w - cmd.ClipRect.y) * scale.y};
            if (clip.width <= 0 || clip.height <= 0 || cmd.ElemCount == 0) continue;
            device.SetClip(clip);
            indices.resize(cmd.ElemCount);
            for (unsigned k = 0; k < cmd.ElemCount; ++k)
                indices[k] = static_cast<int>(list->IdxBuffer[static_cast<int>(cmd.IdxOffset + k)]);
            // A command's indices count from its VtxOffset, so the vertex pointer moves forward
            // and the vertex count shrinks by the same amount; the indices stay as they are.
            const auto offset = static_cast<int>(cmd.VtxOffset);
            device.DrawTriangles(static_cast<const Texture*>(cmd.GetTexID()), vertices.data() + offset,
                                 list->VtxBuffer.Size - offset, indices.data(),
                                 static_cast<int>(indices.size()));
        }
    }
    // Lifts the last command's clip so it does not cut off whatever the device draws next.
    device.SetClip(std::nullopt);
}

}  // namespace

}  // namespace pepper
