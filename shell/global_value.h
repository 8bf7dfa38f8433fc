#pragma once

namespace jv {

// The host's three interface flags, kept in stored settings. Reading a flag
// stores its default first, so the key exists from its first use on.
class GlobalValue {
public:
    static int VideoAppear();
    static void SetVideoAppear(int v);
    static int UITpyeAppear();
    static void SetUITpyeAppear(int v);
    static int CommentAppear();
    static void SetCommentAppear(int v);
};

}  // namespace jv
