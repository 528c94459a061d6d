#pragma once
// The one place where a run's progress is written. Every way a run ends comes here, between
// two frames and never inside one: the frame limit of a timed run, the window closed, SIGINT,
// SIGTERM or SIGHUP, the app sent to the background on a phone. A platform that never quits (a
// browser tab) calls it where the page is hidden or left.
namespace cb {

class PrefsStore;
class Scene;

// The components' quit callbacks (Scene::Quit), which put the game's save into the store's
// memory, then the store's Save, which writes it in one transaction: the file holds the
// previous save or this one, whole. Throws StoreError when the write fails.
void QuitAndSave(Scene& scene, PrefsStore& store);

}  // namespace cb
