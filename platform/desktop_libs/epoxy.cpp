// libepoxy and the hundreds of symbols it binds at load time are the
// renderer's: a headless run never draws. Like the desktop libraries, the
// program does not link it; each GL and EGL entry point the renderer uses
// is a pointer defined here that opens libepoxy on its first call and
// takes over epoxy's own pointer, which resolves the driver's function as
// epoxy always does.
#include <dlfcn.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>

namespace {

void* Epoxy() {
    static void* lib = [] {
        void* l = dlopen("libepoxy.so.0", RTLD_NOW | RTLD_GLOBAL);
        if (!l) {
            std::fprintf(stderr, "jollyvale: cannot open libepoxy.so.0: %s\n", dlerror());
            std::abort();
        }
        return l;
    }();
    return lib;
}

void* Symbol(const char* name) {
    void* s = dlsym(Epoxy(), name);
    if (!s) {
        std::fprintf(stderr, "jollyvale: %s is missing: %s\n", name, dlerror());
        std::abort();
    }
    return s;
}

// The first call through a pointer puts epoxy's pointer of the same name in
// its place and goes on through it.
template <class F>
struct Lazy;
template <class R, class... A>
struct Lazy<R (*)(A...)> {
    template <R (**Slot)(A...), const char* Name>
    static R First(A... a) {
        *Slot = *static_cast<R (**)(A...)>(Symbol(Name));
        return (*Slot)(a...);
    }
};

}  // namespace

#define JV_LAZY(var)                                 \
    namespace {                                      \
    constexpr char var##_name[] = #var;              \
    }                                                \
    extern "C" {                                     \
    decltype(var) var = Lazy<decltype(var)>::First<&var, var##_name>; \
    }

JV_LAZY(epoxy_eglBindAPI)
JV_LAZY(epoxy_eglCreateContext)
JV_LAZY(epoxy_eglGetCurrentContext)
JV_LAZY(epoxy_eglGetPlatformDisplayEXT)
JV_LAZY(epoxy_eglInitialize)
JV_LAZY(epoxy_eglMakeCurrent)
JV_LAZY(epoxy_glActiveTexture)
JV_LAZY(epoxy_glAttachShader)
JV_LAZY(epoxy_glBindBuffer)
JV_LAZY(epoxy_glBindFramebuffer)
JV_LAZY(epoxy_glBindRenderbuffer)
JV_LAZY(epoxy_glBindTexture)
JV_LAZY(epoxy_glBindVertexArray)
JV_LAZY(epoxy_glBlendFuncSeparate)
JV_LAZY(epoxy_glBufferData)
JV_LAZY(epoxy_glCheckFramebufferStatus)
JV_LAZY(epoxy_glClear)
JV_LAZY(epoxy_glClearColor)
JV_LAZY(epoxy_glCompileShader)
JV_LAZY(epoxy_glCreateProgram)
JV_LAZY(epoxy_glCreateShader)
JV_LAZY(epoxy_glCullFace)
JV_LAZY(epoxy_glDeleteBuffers)
JV_LAZY(epoxy_glDeleteFramebuffers)
JV_LAZY(epoxy_glDeleteProgram)
JV_LAZY(epoxy_glDeleteRenderbuffers)
JV_LAZY(epoxy_glDeleteShader)
JV_LAZY(epoxy_glDeleteTextures)
JV_LAZY(epoxy_glDeleteVertexArrays)
JV_LAZY(epoxy_glDepthFunc)
JV_LAZY(epoxy_glDepthMask)
JV_LAZY(epoxy_glDisable)
JV_LAZY(epoxy_glDrawArrays)
JV_LAZY(epoxy_glDrawBuffers)
JV_LAZY(epoxy_glDrawElements)
JV_LAZY(epoxy_glEnable)
JV_LAZY(epoxy_glEnableVertexAttribArray)
JV_LAZY(epoxy_glFinish)
JV_LAZY(epoxy_glFramebufferRenderbuffer)
JV_LAZY(epoxy_glFramebufferTexture2D)
JV_LAZY(epoxy_glFrontFace)
JV_LAZY(epoxy_glGenBuffers)
JV_LAZY(epoxy_glGenFramebuffers)
JV_LAZY(epoxy_glGenRenderbuffers)
JV_LAZY(epoxy_glGenTextures)
JV_LAZY(epoxy_glGenVertexArrays)
JV_LAZY(epoxy_glGetIntegerv)
JV_LAZY(epoxy_glGetProgramInfoLog)
JV_LAZY(epoxy_glGetProgramiv)
JV_LAZY(epoxy_glGetShaderInfoLog)
JV_LAZY(epoxy_glGetShaderiv)
JV_LAZY(epoxy_glGetUniformLocation)
JV_LAZY(epoxy_glLinkProgram)
JV_LAZY(epoxy_glPixelStorei)
JV_LAZY(epoxy_glPolygonOffset)
JV_LAZY(epoxy_glReadBuffer)
JV_LAZY(epoxy_glReadPixels)
JV_LAZY(epoxy_glRenderbufferStorage)
JV_LAZY(epoxy_glShaderSource)
JV_LAZY(epoxy_glTexImage2D)
JV_LAZY(epoxy_glTexParameteri)
JV_LAZY(epoxy_glUniform1f)
JV_LAZY(epoxy_glUniform1i)
JV_LAZY(epoxy_glUniform2f)
JV_LAZY(epoxy_glUniform3f)
JV_LAZY(epoxy_glUniform4f)
JV_LAZY(epoxy_glUniformMatrix3fv)
JV_LAZY(epoxy_glUniformMatrix4fv)
JV_LAZY(epoxy_glUseProgram)
JV_LAZY(epoxy_glVertexAttribPointer)
JV_LAZY(epoxy_glViewport)

extern "C" {
bool epoxy_is_desktop_gl(void) {
    static auto f = reinterpret_cast<bool (*)(void)>(Symbol("epoxy_is_desktop_gl"));
    return f();
}
bool epoxy_has_egl_extension(EGLDisplay dpy, const char* extension) {
    static auto f = reinterpret_cast<bool (*)(EGLDisplay, const char*)>(Symbol("epoxy_has_egl_extension"));
    return f(dpy, extension);
}
}
