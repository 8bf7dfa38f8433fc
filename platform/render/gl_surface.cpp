/*
 * Provides what drawing needs from GL besides the drawing itself: a context without a display,
 * framebuffers to draw into and read back, and linked shader programs. An off-screen surface makes
 * the shared headless context current before it creates its objects, and again before it deletes
 * them. Shader building asks the current context which language to use, so a context has to be
 * current first. Failures come back as an error string or a zero name, not as exceptions.
 */
#include "platform/render/gl_surface.h"

#include <algorithm>
#include <cstring>
#include <iostream>

#include <epoxy/egl.h>
#include <epoxy/gl.h>

namespace jv {

namespace {

// A context of EGL_NO_CONTEXT marks failure, with error giving the reason. The display may still
// be set then, so callers test the context.
struct Headless {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    std::string error;
};

Headless Open() {
    Headless h;
    // Asked with no display, because support for the platform must be known before a display is
    // requested from it.
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
        h.error = "EGL has no surfaceless platform (scripts/deps installs libegl-mesa0 and libgl1-mesa-dri)";
        return h;
    }
    h.display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (h.display == EGL_NO_DISPLAY || !eglInitialize(h.display, &major, &minor)) {
        h.error = "cannot initialise EGL's surfaceless display";
        h.display = EGL_NO_DISPLAY;
        return h;
    }
    // Has to come before eglCreateContext: EGL's default API is OpenGL ES, and the attributes
    // below ask for a desktop core profile.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        h.error = "EGL cannot bind desktop OpenGL";
        return h;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    // Surfaceless: no config and no surface; frames go to framebuffer objects.
    h.context = eglCreateContext(h.display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (h.context == EGL_NO_CONTEXT) {
        h.error = "EGL cannot create a GL 3.3 core context";
        return h;
    }
    return h;
}

}  // namespace

bool MakeHeadlessContextCurrent(std::string& error) {
    // Open runs once per process. A failure is remembered too, so later calls report the same
    // error without trying again.
    static Headless h = Open();
    if (h.context == EGL_NO_CONTEXT) {
        error = h.error;
        return false;
    }
    if (eglGetCurrentContext() != h.context &&
        !eglMakeCurrent(h.display, EGL_NO_SURFACE, EGL_NO_SURFACE, h.context)) {
        error = "cannot make the headless GL context current";
        return false;
    }
    return true;
}

void DefaultFramebuffer::Bind() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w_, h_);
}

OffscreenSurface::OffscreenSurface(int width, int height) : w_(std::max(1, width)), h_(std::max(1, height)) {
    // An early return leaves fbo_ at 0, which is what ok() tests.
    if (!MakeHeadlessContextCurrent(error_)) return;
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w_, h_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w_, h_);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error_ = "the off-screen framebuffer is incomplete";
        // The renderbuffers stay for the destructor; clearing fbo_ makes ok() false.
        glDeleteFramebuffers(1, &fbo_);
        fbo_ = 0;
    }
}

// Object names belong to the context that made them, so it is made current before deleting. If
// that fails, no GL call is made.
OffscreenSurface::~OffscreenSurface() {
    std::string ignored;
    if (!MakeHeadlessContextCurrent(ignored)) return;
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colour_) glDeleteRenderbuffers(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
}

void OffscreenSurface::Bind() {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, w_, h_);
}

std::vector<std::uint8_t> OffscreenSurface::ReadPixels() {
    // A surface that is not ok yields a buffer of the full size filled with zeros.
    std::vector<std::uint8_t> rows(static_cast<size_t>(w_) * h_ * 4);
    if (!ok()) return rows;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w_, h_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL's first row is the bottom one.
    std::vector<std::uint8_t> out(rows.size());
    const size_t pitch = static_cast<size_t>(w_) * 4;
    // With three rows, output rows 0, 1 and 2 come from GL rows 2, 1 and 0.
    for (int y = 0; y < h_; ++y)
        std::memcpy(&out[static_cast<size_t>(y) * pitch], &rows[static_cast<size_t>(h_ - 1 - y) * pitch], pitch);
    for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
    return out;
}

std::uint32_t OffscreenSurface::Rgb(int x, int y) {
    // Outside the picture the answer is 0, which a caller cannot tell from black.
    if (!ok() || x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
    std::uint8_t px[4] = {};
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glReadPixels(x, h_ - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    return (std::uint32_t{px[0]} << 16) | (std::uint32_t{px[1]} << 8) | px[2];
}

// The version directive has to open the source, so shader bodies carry none. ES fragment shaders
// have no default precision for floats or shadow samplers, hence the two extra lines there.
const char* GlslHeader() {
    return epoxy_is_desktop_gl() ? "#version 330 core\n"
                                 : "#version 300 es\nprecision highp float;\nprecision mediump sampler2DShadow;\n";
}

namespace {

unsigned Compile(const char* name, GLenum kind, const std::string& body) {
    std::string src = std::string(GlslHeader()) + body;
    const char* text = src.c_str();
    GLuint s = glCreateShader(kind);
    // GL copies the source during this call, so src need not outlive the function.
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        std::cerr << "jollyvale: the " << name << " shader does not compile: " << log << '\n';
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

unsigned BuildProgram(const char* name, const std::string& vertexBody, const std::string& fragmentBody) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexBody);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentBody);
    // Both stages are compiled before this test, so errors in both are printed in one run.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        std::cerr << "jollyvale: the " << name << " shaders do not link: " << log << '\n';
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace jv
