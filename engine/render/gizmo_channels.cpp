/*
 * Keeps the debug drawing channels in a vector searched from the front by exact name; Add lets no
 * name appear twice. A pointer from Find lasts only until the next Add of a new name, which may
 * move the storage.
 */
#include "engine/render/gizmo_channels.h"

namespace cb {

GizmoChannels::Channel* GizmoChannels::Find(std::string_view name) {
  for (Channel& c : channels_)
    if (c.name == name) return &c;
  return nullptr;
}

void GizmoChannels::Add(std::string name, DrawFunction draw) {
  if (Channel* c = Find(name)) {
    c->draw = std::move(draw);
    return;
  }
  // A new channel stays off until Set turns it on.
  channels_.push_back({std::move(name), std::move(draw), false});
}

bool GizmoChannels::Set(std::string_view name, bool on) {
  Channel* c = Find(name);
  if (!c) return false;
  c->on = on;
  return true;
}

bool GizmoChannels::IsOn(std::string_view name) const {
  for (const Channel& c : channels_)
    if (c.name == name) return c.on;
  return false;
}

void GizmoChannels::DrawEnabled(DebugDraw& draw) {
  // By index: a channel may add another while it draws.
  for (size_t i = 0; i < channels_.size(); ++i)
    if (channels_[i].on && channels_[i].draw) channels_[i].draw(scene(), draw);
}

}  // namespace cb
