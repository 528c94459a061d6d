/*
 * Prints a line only when inserting it into the set succeeds.
 */
#include "engine/anim/animation_reports.h"

#include <cstdio>

namespace cb {

void AnimationReports::Print(const std::string& line) {
  if (printed_.insert(line).second) std::fprintf(stderr, "animation: %s\n", line.c_str());
}

}  // namespace cb
