#pragma once

#include <string>

namespace jv {

// The four run maps, each built from its level file.
void BuildSampleScene();  // levels/run1.txt, the first and easiest
void BuildRunMap2();      // levels/run2.txt
void BuildRunMap3();      // levels/run3.txt
void BuildRunMap4();      // levels/run4.txt, the hardest

struct RunLevel;

// Builds a run scene from any level asset; a broken file is reported on
// stderr and leaves an empty course.
void BuildRunScene(const std::string& levelAsset);
// The scene for a parsed course (null: the match objects alone).
void BuildRunCourse(const RunLevel* level);

}  // namespace jv
