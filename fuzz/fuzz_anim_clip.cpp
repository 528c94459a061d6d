// Feeds bytes to the animation clip reader, and samples what it accepts at times in and out of
// the clip (NaN included): a refusal is an AssetError of one line; a crash or a sanitizer
// report is a finding.
#include <cmath>
#include <limits>

#include "engine/anim/animation_clip.h"
#include "engine/anim/register.h"
#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& scratch = cb::fuzz::ScratchFolder();
  scratch.Write("clip.json", cb::fuzz::Text(data, size));
  cb::AssetLibrary assets(scratch.path());
  cb::RegisterAnimAssets(assets);
  try {
    auto clip = assets.Load<cb::AnimationClip>("clip.json");
    for (const cb::ClipCurve& c : clip->curves)
      for (float t : {-1.0f, 0.0f, clip->length * 0.5f, clip->length, clip->length * 2,
                      std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        if (c.channel == cb::ClipChannel::Rotation) {
          cb::Quat q = c.SampleRotation(t);
          cb::fuzz::Check(std::isfinite(q.w), "a sampled rotation is not finite");
        } else {
          cb::Vec3 v = c.SampleVector(t);
          cb::fuzz::Check(std::isfinite(v.x), "a sampled key is not finite");
        }
      }
  } catch (const cb::AssetError& e) {
    cb::fuzz::CheckMessage(e.what());
  }
  return 0;
}
