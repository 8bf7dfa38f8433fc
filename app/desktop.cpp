#include "app/desktop.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include "app/replay.h"
#include "platform/audio/openal_audio.h"
#include "platform/host/desktop_host.h"
#include "platform/input/sdl_devices.h"
#include "platform/render/camera.h"
#include "platform/render/gl_surface.h"
#include "platform/render/renderer.h"

namespace jv {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// After a stall (a dragged window, a debugger) the game does not race to
// catch up: at most this much real time is turned into frames at once.
constexpr double kMaxCatchUp = 0.25;

// The sound backend is installed for the session and taken away before it
// is destroyed, so no AudioSource outlives it.
struct AudioScope {
    std::unique_ptr<AudioBackend> backend;
    explicit AudioScope(std::unique_ptr<AudioBackend> b) : backend(std::move(b)) { Audio::SetBackend(backend.get()); }
    ~AudioScope() { Audio::SetBackend(nullptr); }
};

struct SdlScope {
    bool ok = false;
    explicit SdlScope(Uint32 flags) { ok = SDL_Init(flags) == 0; }
    ~SdlScope() {
        if (ok) SDL_Quit();
    }
};

void UseHostSettings(DesktopHost& host, const RunOptions& run) {
    host.videoFlag = run.hostVideo;
    host.uiType = run.hostUiType;
}

}  // namespace

int RunWindow(const WindowOptions& options) {
    WindowOptions o = options;
    if (!o.replayPath.empty()) {
        if (!o.run.scriptPath.empty()) {
            std::cerr << "jollyvale: give --replay or --script, not both\n";
            return 2;
        }
        o.run.scriptPath = o.replayPath;
    }
    // The window runs until it is closed unless a length was asked for.
    if (!o.run.secondsGiven) o.run.seconds = 1e9;
    o.run.memoryStore = false;
    o.width = std::clamp(o.width, 320, 8192);
    o.height = std::clamp(o.height, 180, 8192);

    DesktopHost host;  // outlives the session, whose objects may call it while going away
    UseHostSettings(host, o.run);
    // A script brings its own video answers; the overlay must not add more.
    host.answerVideos = o.run.scriptPath.empty();

    Session session;
    std::string error;
    if (!session.Prepare(o.run, error)) {
        std::cerr << "jollyvale: " << error << '\n';
        return 2;
    }
    InputRecorder recorder;
    if (!o.recordPath.empty() && !recorder.Open(o.recordPath, session.seed(), error)) {
        std::cerr << "jollyvale: " << error << '\n';
        return 2;
    }

    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SdlScope sdl(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    if (!sdl.ok) {
        std::cerr << "jollyvale: no display (" << SDL_GetError() << "); use 'jollyvale sim' or 'jollyvale shot'\n";
        return 2;
    }
    {
        // SDL falls back to an invisible driver when there is no display;
        // a window nobody sees is only wanted when asked for by name.
        std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
            std::cerr << "jollyvale: no display; use 'jollyvale sim' or 'jollyvale shot'\n";
            return 2;
        }
    }
    // The renderer's GL: 3.3 core, the subset OpenGL ES 3.0 shares.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (o.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_Window* window =
        SDL_CreateWindow("Jollyvale", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!window) {
        std::cerr << "jollyvale: cannot open the window: " << SDL_GetError() << '\n';
        return 2;
    }
    SDL_SetWindowMinimumSize(window, 320, 180);
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (!gl) {
        std::cerr << "jollyvale: cannot draw in the window (no OpenGL 3.3 core context): " << SDL_GetError() << '\n';
        SDL_DestroyWindow(window);
        return 2;
    }
    // Vsync where the driver offers it; the loop below sleeps otherwise.
    if (SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
    DefaultFramebuffer screen(o.width, o.height);
    auto drawableSize = [&]() {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        screen.Resize(std::max(1, w), std::max(1, h));
    };
    drawableSize();

    int exitCode = 0;
    {
        AudioScope audio(CreateOpenALAudio());
        Host::SetActivity(&host);
        auto renderer = std::make_unique<Renderer>(screen);
        {
            int w = 0, h = 0;
            screen.Size(w, h);
            CameraManager::SetScreenSize(w, h);
        }
        if (!session.Start(error)) {
            std::cerr << "jollyvale: " << error << '\n';
            exitCode = 2;
        } else {
            World& world = session.world();
            SdlDevices devices(world);
            bool inFrame = false;
            if (recorder.isOpen()) {
                devices.onEvent = [&](const InputEvent& e) { recorder.RecordInput(world, e); };
                host.onLateAnswer = [&](const std::string& m, const std::string& t) {
                    if (inFrame) recorder.RecordHostDuringFrame(world, m, t);
                    else recorder.RecordHost(world, m, t);
                };
            }
            devices.onBack = [&]() {
                if (host.Dismiss()) return true;
                // Nothing to go back to: the phone's back key would reach the
                // host activity, which asks the game to exit (honoured only
                // on the front menu).
                if (!SdlDevices::HasBackTarget(world)) {
                    Host::Post("GameExit");
                    if (recorder.isOpen()) recorder.RecordHost(world, "GameExit", "");
                }
                return false;
            };

            const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
            Uint64 last = SDL_GetPerformanceCounter();
            // JOLLYVALE_FRAME_STATS=1 prints the frame times when the window closes.
            const bool frameStats = std::getenv("JOLLYVALE_FRAME_STATS") != nullptr;
            std::vector<double> drawMs, frameMs;
            Uint64 lastShown = last;
            double owed = 0;
            bool running = true;
            while (running && !session.finished()) {
                int ww = 0, wh = 0;
                SDL_GetWindowSize(window, &ww, &wh);
                devices.blockPointers = host.BlocksInput();
                SDL_Event e;
                while (SDL_PollEvent(&e)) {
                    if (e.type == SDL_QUIT) running = false;
                    if (e.type == SDL_KEYDOWN && !e.key.repeat &&
                        (e.key.keysym.scancode == SDL_SCANCODE_F11 ||
                         (e.key.keysym.scancode == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
                        bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                        SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                        continue;
                    }
                    devices.HandleEvent(e, ww, wh);
                }
                Uint64 now = SDL_GetPerformanceCounter();
                owed = std::min(kMaxCatchUp, owed + static_cast<double>(now - last) / freq);
                last = now;
                // Every frame is 1/60 s of game time, however fast the screen is.
                while (owed >= kFrameSeconds && !session.finished()) {
                    devices.Frame();
                    inFrame = true;
                    session.Frame();
                    inFrame = false;
                    owed -= kFrameSeconds;
                }
                drawableSize();
                Uint64 drawStart = SDL_GetPerformanceCounter();
                renderer->Draw(world);
                renderer->DrawOverlays(host.overlays());
                if (frameStats) {
                    glFinish();  // the drawing itself, without the hand-over to the screen
                    drawMs.push_back(static_cast<double>(SDL_GetPerformanceCounter() - drawStart) / freq * 1000.0);
                }
                SDL_GL_SwapWindow(window);
                if (frameStats) {
                    Uint64 shown = SDL_GetPerformanceCounter();
                    frameMs.push_back(static_cast<double>(shown - lastShown) / freq * 1000.0);
                    lastShown = shown;
                }
                // Without vsync, sleep until the next frame is due.
                double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
                double idle = kFrameSeconds - owed - spent;
                if (idle > 0.002) SDL_Delay(static_cast<Uint32>(idle * 1000.0) - 1);
            }
            if (frameStats && frameMs.size() > 1) {
                auto report = [](const char* what, std::vector<double> v) {
                    std::sort(v.begin(), v.end());
                    std::cerr << "jollyvale: " << what << " ms median " << v[v.size() / 2] << ", 95th "
                              << v[v.size() * 95 / 100] << ", worst " << v.back() << '\n';
                };
                std::cerr << "jollyvale: " << frameMs.size() << " frames shown\n";
                report("draw", drawMs);
                report("frame", frameMs);
            }
        }
        renderer.reset();  // its textures and buffers belong to the GL context
    }
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    return exitCode;
}

int RunShot(const ShotOptions& options) {
    ShotOptions o = options;
    if (o.out.empty()) {
        std::cerr << "jollyvale shot: --out is required\n";
        return 2;
    }
    if (!std::isfinite(o.at) || o.at < 0) {
        std::cerr << "jollyvale shot: --at must be a non-negative number\n";
        return 2;
    }
    // Without a length, the run lasts until the moment of the picture.
    if (!o.run.secondsGiven) o.run.seconds = o.at;
    // Off-screen, whatever the machine has: no window is ever opened.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);

    DesktopHost host;
    UseHostSettings(host, o.run);
    host.answerVideos = false;  // the same game as 'sim': only a script answers videos

    Session session;
    std::string error;
    if (!session.Prepare(o.run, error)) {
        std::cerr << "jollyvale shot: " << error << '\n';
        return 2;
    }
    Host::SetActivity(&host);

    OffscreenSurface target(o.width, o.height);
    if (!target.ok()) {
        std::cerr << "jollyvale shot: " << target.error() << '\n';
        return 2;
    }
    int exitCode = 0;
    {
        Renderer renderer(target);
        CameraManager::SetScreenSize(o.width, o.height);
        if (!session.Start(error)) {
            std::cerr << "jollyvale shot: " << error << '\n';
            exitCode = 2;
        } else {
            const auto frames = static_cast<std::int64_t>(std::llround(o.at * 60.0));
            while (session.world().frameCount() < frames && !session.finished()) session.Frame();
            renderer.Draw(session.world());
            renderer.DrawOverlays(host.overlays());
            std::vector<std::uint8_t> pixels = target.ReadPixels();
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), o.width, o.height, 32, o.width * 4,
                                                                      SDL_PIXELFORMAT_RGBA32);
            if (!surface || IMG_SavePNG(surface, o.out.c_str()) != 0) {
                // A failed output stops like a bad input: one line, status 2.
                std::cerr << "jollyvale shot: cannot write " << o.out << ": " << IMG_GetError() << '\n';
                exitCode = 2;
            }
            if (surface) SDL_FreeSurface(surface);
        }
    }
    return exitCode;
}

}  // namespace jv
