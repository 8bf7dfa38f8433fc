// The desktop's libraries (SDL2 with its image and font companions, and
// OpenAL) bring some seventy shared libraries with them; mapping and
// relocating those costs a headless run more than its whole game. The
// program does not link them: each function the game uses is defined here
// and opens its library the first time it is called, so `sim` never maps
// them while the window, `shot` and the tests get the same functions.
#include <AL/al.h>
#include <AL/alc.h>
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Never returns null: a library that cannot be opened ends the program with a message, so callers
// need no check. RTLD_NOW resolves its functions here, so a broken dependency shows at once and
// not in the middle of play.
void* Open(const char* soname) {
    // Global, so each companion library finds the SDL2 already open.
    void* lib = dlopen(soname, RTLD_NOW | RTLD_GLOBAL);
    if (!lib) {
        std::fprintf(stderr, "jollyvale: cannot open %s: %s\n", soname, dlerror());
        std::abort();
    }
    return lib;
}

// A static local is set once, even if several threads arrive together; later calls only return the
// handle. It is never closed, so pointers taken from it stay valid until the program ends.
void* Sdl() {
    static void* lib = Open("libSDL2-2.0.so.0");
    return lib;
}
void* Ttf() {
    // The comma runs Sdl() first and keeps only the second value, so SDL2 is already open when the
    // font library asks for it.
    static void* lib = (Sdl(), Open("libSDL2_ttf-2.0.so.0"));
    return lib;
}
void* Image() {
    // Same order as for fonts: SDL2 first, then its companion.
    static void* lib = (Sdl(), Open("libSDL2_image-2.0.so.0"));
    return lib;
}
void* Al() {
    // OpenAL needs nothing from SDL2, so a caller that uses only sound does not open SDL2 through
    // here.
    static void* lib = Open("libopenal.so.1");
    return lib;
}

// Looked up once per function; F is the function's own pointer type.
template <typename F>
F Lookup(void* lib, const char* name) {
    // The search has to go through the library's own handle. The functions below carry the same
    // names, and a search of the whole program could find the wrapper itself, which would then
    // call itself without end.
    void* f = dlsym(lib, name);
    if (!f) {
        std::fprintf(stderr, "jollyvale: %s is missing: %s\n", name, dlerror());
        std::abort();
    }
    // dlsym returns void* for functions and data alike. The cast trusts F, which the wrappers take
    // from the header's declaration.
    return reinterpret_cast<F>(f);
}

}  // namespace

// Each call site of Fn is its own function, so each keeps its own pointer.
#define Fn(F, LIB, NAME)                         \
    ([](void* lib) {                             \
        static const F f = Lookup<F>(lib, NAME); \
        return f;                                \
    }(LIB))

extern "C" {

// SDL2
SDL_Surface* SDL_CreateRGBSurfaceWithFormat(Uint32 flags, int width, int height, int depth, Uint32 format) {
    // The pattern for all the wrappers: the first call opens the library and finds the function,
    // later calls go straight to the stored pointer, and arguments and result pass unchanged.
    // decltype only reads the type and calls nothing. The name in quotes is not checked by the
    // compiler; a misspelt one aborts at the first call.
    return Fn(decltype(&SDL_CreateRGBSurfaceWithFormat), Sdl(), "SDL_CreateRGBSurfaceWithFormat")(flags, width, height,
                                                                                                 depth, format);
}
SDL_Surface* SDL_ConvertSurfaceFormat(SDL_Surface* src, Uint32 pixel_format, Uint32 flags) {
    return Fn(decltype(&SDL_ConvertSurfaceFormat), Sdl(), "SDL_ConvertSurfaceFormat")(src, pixel_format, flags);
}
SDL_Surface* SDL_CreateRGBSurfaceWithFormatFrom(void* pixels, int width, int height, int depth, int pitch,
                                                Uint32 format) {
    // The surface uses the caller's pixels in place, so they must outlive it.
    return Fn(decltype(&SDL_CreateRGBSurfaceWithFormatFrom), Sdl(), "SDL_CreateRGBSurfaceWithFormatFrom")(
        pixels, width, height, depth, pitch, format);
}
SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
    return Fn(decltype(&SDL_CreateWindow), Sdl(), "SDL_CreateWindow")(title, x, y, w, h, flags);
}
// The first delay also includes the time to find the function.
void SDL_Delay(Uint32 ms) { Fn(decltype(&SDL_Delay), Sdl(), "SDL_Delay")(ms); }
void SDL_DestroyWindow(SDL_Window* window) { Fn(decltype(&SDL_DestroyWindow), Sdl(), "SDL_DestroyWindow")(window); }
// Surfaces made by the image and font libraries are released here too, which works because they
// share this one SDL2.
void SDL_FreeSurface(SDL_Surface* surface) { Fn(decltype(&SDL_FreeSurface), Sdl(), "SDL_FreeSurface")(surface); }
SDL_GLContext SDL_GL_CreateContext(SDL_Window* window) {
    return Fn(decltype(&SDL_GL_CreateContext), Sdl(), "SDL_GL_CreateContext")(window);
}
void SDL_GL_DeleteContext(SDL_GLContext context) {
    Fn(decltype(&SDL_GL_DeleteContext), Sdl(), "SDL_GL_DeleteContext")(context);
}
void SDL_GL_GetDrawableSize(SDL_Window* window, int* w, int* h) {
    // Gives pixels, whereas SDL_GetWindowSize gives window units; on a high-density display the
    // two can differ.
    Fn(decltype(&SDL_GL_GetDrawableSize), Sdl(), "SDL_GL_GetDrawableSize")(window, w, h);
}
int SDL_GL_SetAttribute(SDL_GLattr attr, int value) {
    return Fn(decltype(&SDL_GL_SetAttribute), Sdl(), "SDL_GL_SetAttribute")(attr, value);
}
int SDL_GL_SetSwapInterval(int interval) {
    return Fn(decltype(&SDL_GL_SetSwapInterval), Sdl(), "SDL_GL_SetSwapInterval")(interval);
}
void SDL_GL_SwapWindow(SDL_Window* window) { Fn(decltype(&SDL_GL_SwapWindow), Sdl(), "SDL_GL_SwapWindow")(window); }
void SDL_GameControllerClose(SDL_GameController* gamecontroller) {
    Fn(decltype(&SDL_GameControllerClose), Sdl(), "SDL_GameControllerClose")(gamecontroller);
}
SDL_Joystick* SDL_GameControllerGetJoystick(SDL_GameController* gamecontroller) {
    // The joystick still belongs to the controller and goes away when that is closed.
    return Fn(decltype(&SDL_GameControllerGetJoystick), Sdl(), "SDL_GameControllerGetJoystick")(gamecontroller);
}
SDL_GameController* SDL_GameControllerOpen(int joystick_index) {
    return Fn(decltype(&SDL_GameControllerOpen), Sdl(), "SDL_GameControllerOpen")(joystick_index);
}
const char* SDL_GetCurrentVideoDriver(void) {
    return Fn(decltype(&SDL_GetCurrentVideoDriver), Sdl(), "SDL_GetCurrentVideoDriver")();
}
// Reports errors from SDL2 itself; a failed open or lookup never gets this far, because it aborts.
const char* SDL_GetError(void) { return Fn(decltype(&SDL_GetError), Sdl(), "SDL_GetError")(); }
Uint64 SDL_GetPerformanceCounter(void) {
    // The count means something only as a difference divided by SDL_GetPerformanceFrequency.
    return Fn(decltype(&SDL_GetPerformanceCounter), Sdl(), "SDL_GetPerformanceCounter")();
}
Uint64 SDL_GetPerformanceFrequency(void) {
    return Fn(decltype(&SDL_GetPerformanceFrequency), Sdl(), "SDL_GetPerformanceFrequency")();
}
char* SDL_GetPrefPath(const char* org, const char* app) {
    // SDL allocates the string, so the caller hands it back through SDL_free.
    return Fn(decltype(&SDL_GetPrefPath), Sdl(), "SDL_GetPrefPath")(org, app);
}
const char* SDL_GetScancodeName(SDL_Scancode scancode) {
    return Fn(decltype(&SDL_GetScancodeName), Sdl(), "SDL_GetScancodeName")(scancode);
}
Uint32 SDL_GetWindowFlags(SDL_Window* window) {
    return Fn(decltype(&SDL_GetWindowFlags), Sdl(), "SDL_GetWindowFlags")(window);
}
void SDL_GetWindowSize(SDL_Window* window, int* w, int* h) {
    Fn(decltype(&SDL_GetWindowSize), Sdl(), "SDL_GetWindowSize")(window, w, h);
}
// A negative result means SDL2 was found but could not start; a missing library does not return at
// all.
int SDL_Init(Uint32 flags) { return Fn(decltype(&SDL_Init), Sdl(), "SDL_Init")(flags); }
SDL_JoystickID SDL_JoystickInstanceID(SDL_Joystick* joystick) {
    return Fn(decltype(&SDL_JoystickInstanceID), Sdl(), "SDL_JoystickInstanceID")(joystick);
}
int SDL_PollEvent(SDL_Event* event) { return Fn(decltype(&SDL_PollEvent), Sdl(), "SDL_PollEvent")(event); }
// Shuts SDL2 down but leaves the library mapped. In a run that had not used SDL2 yet, this call
// would open it just to quit.
void SDL_Quit(void) { Fn(decltype(&SDL_Quit), Sdl(), "SDL_Quit")(); }
SDL_bool SDL_SetHint(const char* name, const char* value) {
    return Fn(decltype(&SDL_SetHint), Sdl(), "SDL_SetHint")(name, value);
}
int SDL_SetWindowFullscreen(SDL_Window* window, Uint32 flags) {
    return Fn(decltype(&SDL_SetWindowFullscreen), Sdl(), "SDL_SetWindowFullscreen")(window, flags);
}
void SDL_SetWindowMinimumSize(SDL_Window* window, int min_w, int min_h) {
    Fn(decltype(&SDL_SetWindowMinimumSize), Sdl(), "SDL_SetWindowMinimumSize")(window, min_w, min_h);
}
// Memory has to go back to the allocator it came from, so this must reach the same SDL2 that
// handed it out.
void SDL_free(void* mem) { Fn(decltype(&SDL_free), Sdl(), "SDL_free")(mem); }

// SDL2_image
SDL_Surface* IMG_Load(const char* file) { return Fn(decltype(&IMG_Load), Image(), "IMG_Load")(file); }
int IMG_SavePNG(SDL_Surface* surface, const char* file) {
    return Fn(decltype(&IMG_SavePNG), Image(), "IMG_SavePNG")(surface, file);
}

// SDL2_ttf
void TTF_CloseFont(TTF_Font* font) { Fn(decltype(&TTF_CloseFont), Ttf(), "TTF_CloseFont")(font); }
// Opens both SDL2 and the font library on first use; it has to succeed before fonts are opened.
int TTF_Init(void) { return Fn(decltype(&TTF_Init), Ttf(), "TTF_Init")(); }
TTF_Font* TTF_OpenFontIndex(const char* file, int ptsize, long index) {
    // The index picks one face from a file that holds several; 0 is the first.
    return Fn(decltype(&TTF_OpenFontIndex), Ttf(), "TTF_OpenFontIndex")(file, ptsize, index);
}
void TTF_Quit(void) { Fn(decltype(&TTF_Quit), Ttf(), "TTF_Quit")(); }
SDL_Surface* TTF_RenderUTF8_Blended(TTF_Font* font, const char* text, SDL_Color fg) {
    // Each call makes a new surface, which the caller frees with SDL_FreeSurface.
    return Fn(decltype(&TTF_RenderUTF8_Blended), Ttf(), "TTF_RenderUTF8_Blended")(font, text, fg);
}
void TTF_SetFontHinting(TTF_Font* font, int hinting) {
    Fn(decltype(&TTF_SetFontHinting), Ttf(), "TTF_SetFontHinting")(font, hinting);
}

// OpenAL
void alBufferData(ALuint buffer, ALenum format, const ALvoid* data, ALsizei size, ALsizei freq) {
    // The size is in bytes, not samples: one second of 16-bit mono at 44100 Hz is 88200. OpenAL
    // copies the data, so the caller may free it afterwards.
    Fn(decltype(&alBufferData), Al(), "alBufferData")(buffer, format, data, size, freq);
}
void alDeleteBuffers(ALsizei n, const ALuint* buffers) {
    Fn(decltype(&alDeleteBuffers), Al(), "alDeleteBuffers")(n, buffers);
}
void alDeleteSources(ALsizei n, const ALuint* sources) {
    Fn(decltype(&alDeleteSources), Al(), "alDeleteSources")(n, sources);
}
void alGenBuffers(ALsizei n, ALuint* buffers) { Fn(decltype(&alGenBuffers), Al(), "alGenBuffers")(n, buffers); }
void alGenSources(ALsizei n, ALuint* sources) { Fn(decltype(&alGenSources), Al(), "alGenSources")(n, sources); }
// Reading the error also clears it, so a second call does not repeat the first answer.
ALenum alGetError(void) { return Fn(decltype(&alGetError), Al(), "alGetError")(); }
void alGetSourcei(ALuint source, ALenum param, ALint* value) {
    Fn(decltype(&alGetSourcei), Al(), "alGetSourcei")(source, param, value);
}
void alListenerf(ALenum param, ALfloat value) { Fn(decltype(&alListenerf), Al(), "alListenerf")(param, value); }
void alSourcePlay(ALuint source) { Fn(decltype(&alSourcePlay), Al(), "alSourcePlay")(source); }
void alSourceStop(ALuint source) { Fn(decltype(&alSourceStop), Al(), "alSourceStop")(source); }
void alSourcef(ALuint source, ALenum param, ALfloat value) {
    Fn(decltype(&alSourcef), Al(), "alSourcef")(source, param, value);
}
void alSourcei(ALuint source, ALenum param, ALint value) {
    // One entry point for several settings: the audio code passes buffer names, looping flags and
    // the relative flag through it.
    Fn(decltype(&alSourcei), Al(), "alSourcei")(source, param, value);
}
ALCboolean alcCloseDevice(ALCdevice* device) { return Fn(decltype(&alcCloseDevice), Al(), "alcCloseDevice")(device); }
ALCcontext* alcCreateContext(ALCdevice* device, const ALCint* attrlist) {
    return Fn(decltype(&alcCreateContext), Al(), "alcCreateContext")(device, attrlist);
}
void alcDestroyContext(ALCcontext* context) { Fn(decltype(&alcDestroyContext), Al(), "alcDestroyContext")(context); }
const ALCchar* alcGetString(ALCdevice* device, ALCenum param) {
    // The text belongs to OpenAL and must not be freed; the audio code copies it into a string.
    return Fn(decltype(&alcGetString), Al(), "alcGetString")(device, param);
}
ALCboolean alcMakeContextCurrent(ALCcontext* context) {
    // Null is a valid argument and detaches the current context, which the audio code does before
    // destroying it.
    return Fn(decltype(&alcMakeContextCurrent), Al(), "alcMakeContextCurrent")(context);
}
ALCdevice* alcOpenDevice(const ALCchar* devicename) {
    // The audio code's first OpenAL call, so this is where the library gets opened. A null result
    // means no device, which leads to the silent backend; a missing library aborts before that.
    return Fn(decltype(&alcOpenDevice), Al(), "alcOpenDevice")(devicename);
}

}  // extern "C"
